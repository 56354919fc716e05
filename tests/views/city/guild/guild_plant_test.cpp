// The guild farm: the land states at their boundary seconds from record entries, and the farm
// and fertiliser screens on the real view stack against the loopback server (the harvest's tip,
// the fertilisers above the technology, planting without a choice and planting).

#include "views/city/guild/guild_plant.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/touch_injection.h"
#include "engine/ui/check_box.h"
#include "engine/ui/text.h"
#include "uieasy/guild_easy.h"
#include "utils/easy/config.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"
#include "views/city/city_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Checks the farm in two layers: guild_plant::land is called directly with fixed seconds, and the
// two views are opened on the stack and tapped. For the views, member() and lands() merge a guild,
// its technology and the land records into the player's data before open() builds a screen. A tap
// then either stops at a tip or sends a request; settle() waits for the reply that startServer()
// was given, and sent() and toasts() show which of the two happened.
constexpr int64_t kT0 = 1767225600;
// Four hours, 14400 s, from planting to ripeness. The second at half of it, 7200 s, is the last of
// state 2.
constexpr int64_t kGrowth = 240 * 60;
// Eight hours, 28800 s, counted from the harvest and not from the planting.
constexpr int64_t kRest = 480 * 60;

class GuildPlantFixture : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();
        // Guild data is held outside the fixture, so it is reset on both sides of a test; a guild
        // left by another test could otherwise answer for this one.
        uieasy::resetGuildData();
        ui_->switchUI("test.plain");
    }
    void TearDown() override {
        uieasy::resetGuildData();
        CityFixture::TearDown();
        easy::resetDerivedLookups();
    }
    // A member of guild 5 whose technology tree 1 has the skills at those levels.
    void member(const Value& skills) {
        // This stamina of 50 plus the harvest's reward of 30 makes the 80 that the harvest reply
        // stores.
        setPlayer({{"guildId", 5}, {"guildCoin", 1000}, {"pveStamina", 50}});
        merge(makeMap(
            {{"autoStore",
              makeMap({{"6", makeMap({{"guildId", 5}, {"name", "G"}, {"level", 3}})},
                       {"5", makeMap({{"11", makeMap({{"level", makeMap({{"1", 3}})},
                                                      {"skillLevel",
                                                       makeMap({{"1", skills}})}})}})}})}}));
    }
    // The record maps a land number to a list: fertiliser, second planted, second harvested. A
    // zero in the last place means that the crop has not been harvested.
    void lands(const Value& record) {
        merge(makeMap({{"autoStore", makeMap({{"3", makeMap({{"62", record}})}})}}));
    }
    template <class T>
    T& open(std::string_view name, std::vector<Value> args = {}) {
        ui_->stackUI(name, std::move(args));
        advance(0.5);
        auto* v = dynamic_cast<T*>(ui_->getStackViewByName(name));
        EXPECT_NE(v, nullptr);
        return *v;
    }
    std::string tip(const char* key) const { return langtool::getStr(Value(key)); }
};

TEST_F(GuildPlantFixture, LandStatesAtTheirBoundarySeconds) {
    // The field open is the number of lands the technology gives. States: 0 locked, 1 free, 2 and
    // 3 the halves of growth, 4 ripe, 5 resting. The boundary second still belongs to the earlier
    // state: at kT0 + 14400 the land is in 3, at 14401 in 4. A land beyond the technology is
    // locked when it has no crop, but a crop already there goes on growing.
    struct Case {
        const char* name;
        int land;
        Value entry;
        double open;
        int64_t now;
        int state;
        int64_t showTime;
    } cases[] = {
        {"planted half the growth ago", 1, makeList({0, kT0, 0}), 4, kT0 + kGrowth / 2, 2,
         kT0 + kGrowth},
        {"a second later", 1, makeList({0, kT0, 0}), 4, kT0 + kGrowth / 2 + 1, 3, kT0 + kGrowth},
        {"planted the growth ago", 1, makeList({0, kT0, 0}), 4, kT0 + kGrowth, 3, kT0 + kGrowth},
        {"a second later, ripe", 1, makeList({0, kT0, 0}), 4, kT0 + kGrowth + 1, 4, 0},
        {"harvested the rest ago", 1, makeList({0, kT0 - kGrowth, kT0}), 4, kT0 + kRest, 5,
         kT0 + kRest},
        {"a second later, free", 1, makeList({0, kT0 - kGrowth, kT0}), 4, kT0 + kRest + 1, 1, 0},
        {"no entry", 2, Value(), 4, kT0, 1, 0},
        {"an entry that is not a list", 2, Value("x"), 4, kT0, 1, 0},
        {"a fertiliser without a row", 2, makeList({7, kT0, 0}), 4, kT0 + 1, 1, 0},
        {"beyond the technology", 3, Value(), 2, kT0, 0, 0},
        {"beyond the technology, growing", 3, makeList({1, kT0, 0}), 2, kT0 + 1, 2, kT0 + kGrowth},
        {"beyond the technology, ripe", 4, makeList({1, kT0, 0}), 2, kT0 + kGrowth + 1, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const guild_plant::Land l = guild_plant::land(c.land, c.entry, c.open, c.now);
        EXPECT_EQ(l.state, c.state);
        EXPECT_EQ(l.showTime, c.showTime);
    }
}

TEST_F(GuildPlantFixture, AHarvestRedrawsTheLandAndTipsTheStaminaGainedAndHeld) {
    member(makeMap({{"2", 2}}));
    const int64_t now = static_cast<int64_t>(timetool::getTime());
    lands(makeMap({{"1", makeList({1, now - kGrowth - 10, 0})}}));
    // The reply keeps the planting second and fills in the harvest second, which takes the land
    // from state 4 to 5.
    startServer(makeMap(
        {{GuildPlant::kHarvest,
          makeMap(
              {{"code", 0},
               {"data",
                makeMap(
                    {{"autoStore",
                      makeMap({{"0", makeMap({{"pveStamina", 80}})},
                               {"3", makeMap({{"62", makeMap({{"1", makeList({1, now - kGrowth - 10,
                                                                              now})}})}})}})},
                     {"reward", makeMap({{"10003", 30}})}})}})}}));
    GuildPlant& farm = open<GuildPlant>(GuildPlant::kViewName);
    ASSERT_EQ(farm.landState(1).state, 4);
    farm.tapPlant(1);    // a ripe land has no plant
    farm.tapHarvest(2);  // nor a free land a harvest
    EXPECT_THAT(sent(std::string(GuildPlant::kHarvest)), IsEmpty());
    farm.tapHarvest(1);
    ASSERT_TRUE(settle());
    advance(0.1);
    EXPECT_THAT(sent(std::string(GuildPlant::kHarvest)), ElementsAre(R"({"idx":1})"));
    EXPECT_EQ(farm.landState(1).state, 5);
    // 30 is the reply's reward and 80 the stamina merged from the same reply, so the tip has to be
    // built after the merge; before it the player held 50.
    EXPECT_THAT(toasts(), ElementsAre(langtool::formatStr("jtts_harvest_tip", 30, 80)));
}

TEST_F(GuildPlantFixture, FertilisersAboveTheTechnologyTipAndPlantingNeedsAChoice) {
    member(makeMap({{"2", 2}}));  // fertiliser technology {1, 3} at 0
    startServer(makeMap({{GuildPlantFei::kPlant, makeMap({{"code", 0}, {"data", makeTable()}})}}));
    GuildPlantFei& panel = open<GuildPlantFei>(GuildPlantFei::kViewName, {Value(2)});
    ASSERT_EQ(uieasy::getGuildTechnologValue(uieasy::guild::Tech{1, 3}), 0);
    EXPECT_EQ(panel.choice(), 0);

    // Box 1 is choice 0, so box 2 asks for level 1, which the technology at 0 does not reach.
    panel.tapBox(2);
    EXPECT_THAT(toasts(), ElementsAre(tip("jttt_use_feiliao_tip")));
    EXPECT_EQ(panel.choice(), 0);
    // A refused box must not stay ticked, or it would show a choice that choice() does not have.
    EXPECT_FALSE(dynamic_cast<engine::CheckBox*>(panel.getResourceNode("panel_box.checkbox2"))
                     ->isSelected());
    ui_->messageLayer().removeAllChildren();

    // Touching the chosen box clears the choice: planting then only tips.
    panel.tapBox(1);
    // No choice is -1 because 0 is a real one, the fertiliser of box 1.
    EXPECT_EQ(panel.choice(), -1);
    panel.plant();
    EXPECT_THAT(toasts(), ElementsAre(tip("jttt_plant_choose_tip")));
    EXPECT_THAT(sent(std::string(GuildPlantFei::kPlant)), IsEmpty());
    ui_->messageLayer().removeAllChildren();

    panel.tapBox(1);
    panel.plant();
    ASSERT_TRUE(settle());
    advance(0.5);
    EXPECT_THAT(sent(std::string(GuildPlantFei::kPlant)), ElementsAre(R"({"idx":2,"cfLevel":0})"));
    EXPECT_EQ(ui_->getStackViewByName(GuildPlantFei::kViewName), nullptr);
}

}  // namespace
