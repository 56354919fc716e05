// The skill tab of the hero info hub on the real view stack with the shipped tables, a small
// player and the loopback server: the level rule, the merged raise and its refusal, the point
// label.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_net.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "models/card.h"
#include "mvc/ui_module.h"
#include "stub_views.h"
#include "uieasy/process_data_easy_lookups.h"
#include "utils/easy/config.h"
#include "views/city/card/card_info/card_info_panel.h"
#include "views/city/card/card_info/card_info_view.h"
#include "views/city/card/card_skill.h"
#include "views/city/city_fixture.h"

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The record is a positional list, so the order of the values is its whole format: the id comes
// first, the hero level fifth and the four skill levels seventh. A value added or dropped in front
// of these would shift them all, and the tests would read the wrong fields without any error here.
Value hero(int64_t id, int64_t level, const Value& skills) {
    return makeList({id, 3, 0, 3, level, "0", skills, makeList({-1, -1, -1, -1, -1, -1}), 1000,
                     makeTable(), makeList({0, 0, 0, 0, 0}), makeTable(), 0, 0});
}

// Wraps one hero in the nested store shape, under "2" and then the id written as a string. The
// same shape serves as starting data for merge and as the "data" of a server reply, so one helper
// covers both.
Value heroStore(int64_t id, const Value& card) {
    return makeMap({{"autoStore", makeMap({{"2", makeMap({{std::to_string(id), card}})}})}});
}

// Holds two heroes chosen for the level rule and a player with 5 points and 100000 silver. A test
// calls openTab first, which fills hub_, and then drives the panel through onUpSkill. Time moves
// only through advance, so the waits in the tests place each check before or after a send.
class CardSkillTest : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();
        posts_.listen({"MsgGuideClick", "card_info_show_cp"});
        // Replaces the source of Card's attributes with one that yields nil and an empty table. It
        // is set on the class and not on an object, so it outlives the test unless TearDown clears
        // it.
        Card::setAttrSource(
            {[] { return Value(); }, [](const Value&, const Value&) { return makeTable(); }});
        // A skill level of 0 is a locked slot, here slot 4 of hero 1. Hero 4 has all slots open
        // but stands at level 20, just too low for a raise in slot 3.
        merge(heroStore(1, hero(1, 30, makeList({1, 1, 1, 0}))));
        merge(heroStore(4, hero(4, 20, makeList({1, 1, 1, 1}))));
        setPlayer({{"skillPt", Value(5)}, {"silver", Value(100000)}, {"cp", Value(4321)}});
    }
    void TearDown() override {
        Card::setAttrSource({});
        CityFixture::TearDown();
        easy::resetDerivedLookups();
    }
    // The server is started with its replies before the city opens, and the hub is stacked on top
    // of the city. The null return for a missing hub or another tab is what the ASSERT_NE in each
    // test catches.
    CardSkill* openTab(Value actions = makeTable(), Value heroes = makeList({1, 4})) {
        startServer(std::move(actions));
        openCity();
        ui_->stackUI(CardInfoView::kViewName, {std::move(heroes), Value(1)});
        advance(0.6);
        hub_ = dynamic_cast<CardInfoView*>(ui_->getStackTopView());
        if (!hub_) return nullptr;
        hub_->onChangePage("btn_skill");
        advance(0.1);
        return tab();
    }
    // Asks the hub again at each call, so it gives null once another tab is the current view. hub_
    // must be set.
    CardSkill* tab() const { return dynamic_cast<CardSkill*>(hub_->infoPanel()->getCurView()); }
    std::string text(const CardSkill& panel, const std::string& path) const {
        auto* t = dynamic_cast<engine::Text*>(panel.getResourceNode(path));
        return t ? t->getString() : "<none>";
    }
    double player(const char* field) const { return CardSkill::playerNumber(field); }

    CardInfoView* hub_ = nullptr;
    MessageLog posts_;
};

// The records posted with "card_info_show_cp".
struct PowerCounts {
    std::vector<Value> records;
    PowerCounts() {
        // The object's own address is the registration key, which the destructor uses to take the
        // handler out again. Without that, a later post would reach a destroyed local.
        message::regMessage("card_info_show_cp", this,
                            [](PowerCounts& self, std::string_view, Args a) {
                                // The copy keeps the record as it was when posted, even if the
                                // table is changed afterwards.
                                if (!a.empty()) self.records.push_back(a[0].deepCopy());
                            });
    }
    ~PowerCounts() { message::unRegTargetMessages(this); }
};

// The rows fit one rule: a raise is refused once skill level plus slot offset reaches the hero
// level, and the level asked is the hero's plus one. With offset 20, slot 3 at skill level 4 gives
// 24, below 25, and passes; at 5 it gives 25 and asks for 26.
TEST_F(CardSkillTest, TheLevelRuleAndTheCostBySlot) {
    const struct {
        int slot;
        int64_t skillLevel;
        int64_t heroLevel;
        std::optional<int64_t> need;
        double cost;
    } cases[] = {
        {3, 1, 20, 21, 10000},           {3, 5, 25, 26, 12000},
        {3, 4, 25, std::nullopt, 11500}, {1, 1, 30, std::nullopt, 100},
        {1, 2, 30, std::nullopt, 500},   {1, 3, 30, std::nullopt, 1000},
        {1, 30, 30, 31, 14500},          {4, 1, 40, 41, 20000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.slot << " " << c.skillLevel << " " << c.heroLevel);
        EXPECT_EQ(CardSkill::levelNeeded(c.slot, c.skillLevel, c.heroLevel), c.need);
        EXPECT_EQ(uieasy::getSkillLevelUpCost(Value(c.slot), Value(c.skillLevel)), c.cost);
    }
    // 125 seconds are 2 times 60 plus 5. A time already past is clamped to zero, so no minus sign
    // reaches the label.
    EXPECT_EQ(CardSkill::countdownText(125), "02:05");
    EXPECT_EQ(CardSkill::countdownText(-3), "00:00");
}

TEST_F(CardSkillTest, TheLevelRuleGreysTheButtonAndRefusesWithTheLevelNeeded) {
    CardSkill* panel = openTab();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(text(*panel, "node_skill_1.node_level.lab_price"), "100");
    EXPECT_EQ(text(*panel, "node_skill_1.lab_name"), "Cleaving Strike");
    // Slot 4 of hero 1 is locked.
    EXPECT_TRUE(panel->getResourceNode("node_skill_4.lab_limit_level")->isVisible());
    EXPECT_FALSE(panel->getResourceNode("node_skill_4.node_level")->isVisible());
    // Hero 4 at level 20: slot 3 (offset 20) is grey and refuses with 21.
    hub_->infoPanel()->changeHeroPage(1);
    ASSERT_EQ(panel->heroId(), 4);
    EXPECT_EQ(panel->getResourceNode("node_skill_3.node_level.btn_up_skill")->getColor().r, 130);
    EXPECT_EQ(panel->getResourceNode("node_skill_1.node_level.btn_up_skill")->getColor().r, 255);
    // Drops what opening the screens sent, so that the empty list below speaks of the refused
    // raise alone.
    server_.received.clear();
    panel->onUpSkill(3);
    EXPECT_THAT(toasts(), ElementsAre("Needs the hero at level 21."));
    // Longer than the wait after which the other tests see a raise go out, so a request queued by
    // mistake would have arrived.
    advance(1.5);
    EXPECT_THAT(received(), IsEmpty());
}

TEST_F(CardSkillTest, RaisesWithinTheWindowGoOutAsOneRequestAppliedAtOnce) {
    // The reply leaves slot 3 at 1 although the player raises it to 2. That difference is what
    // lets the last check tell the server's levels from the ones applied locally.
    const Value raised = heroStore(1, hero(1, 30, makeList({1, 3, 1, 0})));
    CardSkill* panel =
        openTab(makeMap({{"heros/skillLevelUp", makeMap({{"code", 0}, {"data", raised}})},
                         {"heros/evolution", makeMap({{"code", 0}, {"data", makeTable()}})}}));
    ASSERT_NE(panel, nullptr);
    // Hero 1's slot 4 is locked; slot 2 twice and slot 3 once, 0.5 s apart.
    PowerCounts counts;
    server_.received.clear();
    posts_.lines.clear();
    panel->onUpSkill(2);
    advance(0.5);
    panel->onUpSkill(2);
    // Changes the power between the second and the third raise, so the record's fromCp shows which
    // raise it was taken at: 4321 would mean an earlier one.
    setPlayer({{"cp", Value(4400)}});
    advance(0.5);
    panel->onUpSkill(3);
    EXPECT_THAT(panel->levels(), ElementsAre(1, 3, 2, 0)) << "applied at once";
    EXPECT_EQ(player("skillPt"), 2);
    // Slot 2 costs 100 at level 1 and 500 at level 2, slot 3 costs 10000 at level 1. Each raise is
    // priced at the level already applied, not at the level the server last confirmed.
    EXPECT_EQ(player("silver"), 100000 - 100 - 500 - 10000);
    EXPECT_EQ(text(*panel, "node_skill_2.node_level.lab_level"), "3");
    EXPECT_TRUE(panel->getResourceNode("lab_skill_up_attr_tip")->isVisible());
    // A request sent inside the window waits for the merged one.
    gGameNet->doServerLogic("heros/evolution", {}, {Value(1)});
    // By now 0.5 + 0.5 + 1.1 = 2.1 s have passed since the first raise and still nothing is sent,
    // so each raise restarts the wait.
    advance(1.1);
    EXPECT_THAT(received(), IsEmpty()) << "1.2 s after the last raise";
    advance(0.3);
    ASSERT_TRUE(settle());
    ASSERT_THAT(received(), ElementsAre("heros/skillLevelUp", "heros/evolution"));
    const Value sent = server_.received[0];
    EXPECT_EQ(sent.getInt("heroId"), 1);
    std::vector<int64_t> vector;
    // The list counts from 1, and it carries the number of raises per slot, not the levels
    // reached.
    for (int64_t i = 1; i <= 4; ++i)
        vector.push_back(sent.get("skillPoints").get(i).toInt());
    EXPECT_THAT(vector, ElementsAre(0, 2, 1, 0));
    advance(0.1);
    ASSERT_EQ(counts.records.size(), 1U);
    EXPECT_EQ(counts.records[0].getInt("cardId"), 1);
    EXPECT_EQ(counts.records[0].getNumber("fromCp"), 4400) << "the last raise's";
    EXPECT_THAT(panel->levels(), ElementsAre(1, 3, 1, 0)) << "the server's levels";

    // Two heroes raised in turn send two requests.
    server_.received.clear();
    // The reply held no points, so 2 are left, one for each hero. Both raises fall within one
    // window, and it is the change of hero that keeps them apart.
    panel->onUpSkill(1);
    hub_->infoPanel()->changeHeroPage(1);
    panel->onUpSkill(1);
    advance(1.4);
    ASSERT_TRUE(settle());
    EXPECT_THAT(received(), ElementsAre("heros/skillLevelUp", "heros/skillLevelUp"));
}

// The raises are applied before the server answers, so a refusal has to undo all of them: 2
// points, 2 times 100 silver and one level in each of two slots.
TEST_F(CardSkillTest, ARefusedRaiseGivesBackThePointsTheSilverAndTheLevels) {
    CardSkill* panel =
        openTab(makeMap({{"heros/skillLevelUp",
                          makeMap({{"code", 12}, {"message", "no"}, {"data", makeTable()}})}}));
    ASSERT_NE(panel, nullptr);
    panel->onUpSkill(1);
    panel->onUpSkill(2);
    EXPECT_EQ(player("skillPt"), 3);
    EXPECT_THAT(panel->levels(), ElementsAre(2, 2, 1, 0));
    advance(1.4);
    ASSERT_TRUE(settle());
    advance(0.1);
    EXPECT_EQ(player("skillPt"), 5);
    EXPECT_EQ(player("silver"), 100000);
    EXPECT_THAT(panel->levels(), ElementsAre(1, 1, 1, 0));
    // Checks the hero's stored data as well as the panel, since a panel redrawn alone would hide a
    // level left raised in the model.
    ASSERT_TRUE(CardSkill::heroOf(1));
    EXPECT_THAT(CardSkill::heroOf(1)->skills, ElementsAre(1, 1, 1, 0));
    EXPECT_EQ(text(*panel, "node_skill_1.node_level.lab_level"), "1");
}

TEST_F(CardSkillTest, ThePointLabelByPointsAndTheWayToMorePoints) {
    CardSkill* panel = openTab();
    ASSERT_NE(panel, nullptr);
    const double most = panel->maxPoints();
    // Five points must be below the maximum, or the label would have no countdown to check.
    ASSERT_GT(most, 5);
    EXPECT_EQ(text(*panel, "lab_skill_point"),
              "Skill points: 5/" + numberToText(most) + ", the next in 00:00");
    EXPECT_TRUE(panel->timerRunning());
    setPlayer({{"skillPt", Value(most)}});
    panel->refreshSkillPoint();
    EXPECT_EQ(text(*panel, "lab_skill_point"),
              "Skill points: " + numberToText(most) + "/" + numberToText(most));
    EXPECT_FALSE(panel->getResourceNode("node_buy_point")->isVisible());
    EXPECT_FALSE(panel->timerRunning());
    // At zero the label gives way to the buy node, the third state after "filling" and "full".
    setPlayer({{"skillPt", Value(0)}});
    panel->refreshSkillPoint();
    EXPECT_FALSE(panel->getResourceNode("lab_skill_point")->isVisible());
    EXPECT_TRUE(panel->getResourceNode("node_buy_point")->isVisible());
    EXPECT_EQ(text(*panel, "node_buy_point.lab_countdown_time"), "00:00");
    EXPECT_EQ(text(*panel, "node_buy_point.lab_point_get"), "+1 skill point");
    // No point: item 914 leads to the bag's use dialog, without it the buy flow.
    merge(makeMap({{"autoStore", makeMap({{"1", makeMap({{"914", 2}})}})}}));
    server_.received.clear();
    panel->onUpSkill(1);
    EXPECT_TRUE(ui_->getStackViewByName("city.bag.bag_use"));
    EXPECT_THAT(toasts(), IsEmpty());
    EXPECT_THAT(received(), IsEmpty());
}

TEST_F(CardSkillTest, TheLevelUpTextOfADefaultRowIsTheCommonText) {
    // Level 60 opens slot 4 to a raise: 1 plus its offset of 40 is 41, still below 60.
    merge(heroStore(1, hero(1, 60, makeList({1, 1, 1, 1}))));
    CardSkill* panel = openTab();
    ASSERT_NE(panel, nullptr);
    panel->onUpSkill(4);
    EXPECT_EQ(text(*panel, "lab_skill_up_attr_tip"), "Damage +2 per skill level");
    // The second raise comes while the first text is still up and replaces it at once.
    panel->onUpSkill(2);
    EXPECT_EQ(text(*panel, "lab_skill_up_attr_tip"), "Damage +8%\nStun longer");
    advance(0.7);
    EXPECT_FALSE(panel->getResourceNode("lab_skill_up_attr_tip")->isVisible());
}

TEST_F(CardSkillTest, ATapOnAnIconShowsTheSkillTip) {
    test::StubViews stubs({"common.tips.tips_entrance"});
    CardSkill* panel = openTab();
    ASSERT_NE(panel, nullptr);
    // Goes through a real touch at the icon's centre, so the test also covers that the icon can be
    // hit.
    engine::touch::tap(engine::touch::centreOf(*panel->getResourceNode("node_skill_2.node_icon")));
    advance(0.1);
    ASSERT_EQ(stubs.opened().size(), 1U);
    const std::vector<Value>& args = stubs.opened()[0].args;
    ASSERT_GE(args.size(), 2U);
    EXPECT_EQ(args[1].getInt("cardId"), 1);
    EXPECT_EQ(args[1].getInt("index"), 2);
    EXPECT_EQ(args[1].getInt("star"), 3);
    EXPECT_EQ(args[1].getInt("skillId"), 1200);
    EXPECT_TRUE(args[1].get("comboType").isNil()) << "the skill has no combo type";
}

}  // namespace
