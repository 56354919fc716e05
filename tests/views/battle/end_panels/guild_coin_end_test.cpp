// The guild boss and coin trial result panels: their derived values and texts from good and bad
// arguments, the guild boss timeline and figure, the statistics overlay and the way back to the
// city with (guild boss) and without (coin trial) "onDungeonEnd".

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/skeleton_animation.h"
#include "engine/touch_injection.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/text.h"
#include "frame_pump.h"
#include "stub_views.h"
#include "utils/easy/config.h"
#include "views/battle/end_panels/cbdk_end.h"
#include "views/battle/end_panels/end_flow.h"
#include "views/battle/end_panels/guild_boss_end.h"
#include "views/battle/end_panels/posted_messages.h"
#include "views/city/city_fixture.h"

namespace {

// The limit of 36000 handed to the wait for the city, so that a return that never finishes fails
// the test and does not hang it.
constexpr int kWatchdog = 60 * 600;

struct ShareCase {
    double damage, hp;
    const char* share;
};

// The order of the sum matters in floating point: 57 / 100 * 100 comes out just below 57, whereas
// 57 * 100 / 100 is exact. The text keeps two decimals at most, drops closing zeros and is not
// held to 100%.
TEST(GuildBossValuesTest, SharesMultiplyFirstAndAreWrittenShort) {
    for (const ShareCase& c : std::vector<ShareCase>{{123, 10000, "1.23%"},
                                                     {1, 3, "33.33%"},
                                                     {57, 100, "57%"},
                                                     {0, 1, "0%"},
                                                     {300, 100, "300%"}})
        EXPECT_EQ(endpanel::damageShareText(c.damage, c.hp), c.share) << c.damage << "/" << c.hp;
    EXPECT_DOUBLE_EQ(endpanel::hpBarPercent(57, 100), 57.0);
    // The bar is cut to one decimal, coarser than the two decimals of the damage share.
    EXPECT_DOUBLE_EQ(endpanel::hpBarPercent(1, 3), 33.3);
    EXPECT_DOUBLE_EQ(endpanel::hpBarPercent(0, 100), 0);
}

TEST(GuildBossValuesTest, TheTimelineStartsItsStepsOnTime) {
    std::vector<double> starts;
    double at = 0;
    // Each delay is counted from the start of the previous step, so the sums give the times since
    // opening.
    for (const endpanel::Step& s : endpanel::guildBossSteps())
        starts.push_back(at += s.delay);
    // The panel test further down compares its step log with these same ten times; a changed delay
    // has to be changed in both places.
    const std::vector<double> want = {0, 0.17, 0.24, 0.57, 0.97, 1.17, 1.27, 1.47, 1.67, 2.07};
    ASSERT_EQ(starts.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(starts[i], want[i], 1e-9) << i;
}

// Wraps a guild boss row in the battle data the way the panel's code reads it, under battleExInfo.
// The scene id turns up again in the message posted on leaving.
Value bossData(Value row) {
    return makeMap(
        {{"sceneID", 130101}, {"battleExInfo", makeMap({{"guild_instance", std::move(row)}})}});
}

// The boss is the first id found, whether the monsters are a bare id, one entry, a list of entries
// or a list of lists. Later entries, like the one with 7, are ignored. Nil or an empty list gives
// no boss.
TEST(GuildBossValuesTest, BadArgumentsTakeTheDefaultsAndEveryMonsterShapeGivesTheBoss) {
    // One monster entry; its first number is the id, and the other four do not affect the boss id.
    const Value entry = makeList({1902, 1, 1, 50, 2});
    struct Case {
        const char* what;
        Value monsters;
        Value bossId;
    };
    for (const Case& c : std::vector<Case>{
             {"one entry", entry, Value(1902)},
             {"a list of entries", makeList({entry, makeList({7, 1})}), Value(1902)},
             {"a list of lists", makeList({makeList({entry})}), Value(1902)},
             {"an id", Value(1902), Value(1902)},
             {"none", Value(), Value()},
             {"an empty list", makeTable(), Value()},
         }) {
        // The result is empty and the row holds nothing but the monsters, so a failure points at
        // the shape alone.
        const endpanel::GuildBossValues v = endpanel::guildBossValues(
            makeTable(), bossData(makeMap({{"round1Monsters", c.monsters}})));
        EXPECT_EQ(v.bossId, c.bossId) << c.what;
    }
    // Absent, not numbers, or no whole records at all.
    for (const Value& result :
         {makeTable(), Value("x"),
          makeMap({{"bossHpNow", "9"}, {"records", makeMap({{"totalDamage", "lots"}})}})}) {
        // Numbers written as text are not converted here: "2" gives the default rate of 1, and "9"
        // leaves 0 health.
        const endpanel::GuildBossValues v = endpanel::guildBossValues(
            result, bossData(makeMap({{"scoreC", "2"}, {"hp", makeTable()}})));
        EXPECT_EQ(v.scoreRate, 1);
        EXPECT_EQ(v.bossHp, 1);
        EXPECT_EQ(v.hpLeft, 0);
        EXPECT_EQ(v.totalDamage, 0);
    }
    EXPECT_EQ(endpanel::guildBossValues(Value(), Value()).bossHp, 1);
    // Zero and negative health also become 1, since the full health is what the damage share and
    // the bar are divided by.
    for (double hp : {0.0, -5.0})
        EXPECT_EQ(endpanel::guildBossValues(makeTable(), bossData(makeMap({{"hp", hp}}))).bossHp, 1)
            << hp;
    const endpanel::GuildBossValues v = endpanel::guildBossValues(
        makeMap({{"bossHpNow", 57},
                 {"records", makeMap({{"totalDamage", makeMap({{"1", 43}, {"2", 9}})}})}}),
        bossData(makeMap({{"scoreC", 1.5}, {"hp", 100}})));
    EXPECT_EQ(v.hpLeft, 57);
    // Only the entry under "1" counts: 43, not the 52 that both entries would add up to.
    EXPECT_EQ(v.totalDamage, 43);
    EXPECT_EQ(v.scoreRate, 1.5);
}

// Builds the part of the battle data the star bonus is read from: one unit for each given star,
// all placed under key 1 of "cards". Stars may be of any kind, so that bad ones can be tested too.
Value wave(const std::vector<Value>& stars) {
    Value units = makeTable();
    int64_t id = 1;
    for (const Value& s : stars)
        units.set(id++, makeMap({{"cardId", id}, {"star", s}}));
    return makeMap({{"roleData", makeMap({{"cards", makeMap({{int64_t{1}, units}})}})}});
}

// Either map may be nil or malformed; it is put in as given, to test how the texts cope with it.
Value coinReply(Value base, Value total) {
    return makeMap(
        {{"data", makeMap({{"baseDamageReward", std::move(base)}, {"damageReward", total}})}});
}

TEST(CoinTextsTest, TheStarBonusAndRewardsAreWrittenShortAndBadMapsShowZero) {
    const Value five = wave({3, 3, 3, 3, 3});
    const Value damage = makeMap({{"records", makeMap({{"totalDamage", makeMap({{1, 8800}})}})}});
    endpanel::CoinTexts t = endpanel::coinTexts(
        damage, five, coinReply(makeMap({{"10001", 1200}}), makeMap({{"10001", 1380}})),
        Value(0.01));
    EXPECT_EQ(t.totalDamage, "8800");
    EXPECT_EQ(t.baseReward, "1200");
    EXPECT_EQ(t.starBonus, "15%");
    EXPECT_EQ(t.totalReward, "1380");
    EXPECT_EQ(endpanel::coinTexts(damage, five, Value(), Value()).starBonus, "0%")
        << "no config row";
    // Stars that are no numbers add nothing and do not spoil the others: 3 + 2 = 5 gives 5%.
    EXPECT_EQ(
        endpanel::coinTexts(damage, wave({3, "x", makeTable(), 2}), Value(), Value(0.01)).starBonus,
        "5%");
    // The same bad value stands in for both rewards. Even a map with the right key shows 0 when
    // its amount is text.
    for (const Value& bad : {Value(), makeTable(), Value("10001"), makeMap({{"10001", "many"}})}) {
        t = endpanel::coinTexts(Value(), Value(), coinReply(bad, bad), Value(0.01));
        EXPECT_EQ(t.baseReward, "0") << bad.describe();
        EXPECT_EQ(t.totalReward, "0") << bad.describe();
        EXPECT_EQ(t.totalDamage, "0");
        EXPECT_EQ(t.starBonus, "0%");
    }
}

// --- The panels on the real view stack ------------------------------------------------------

class EndPanelsTest : public test::CityFixture {
protected:
    // The base fixture comes first, as the later steps build on it, and the city is opened last,
    // so each test starts from an open city with the config loaded.
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();
        startServer();
        openCity();
    }
    // The views go first, while everything they use is still there, then the lookups, and the base
    // fixture last.
    void TearDown() override {
        ui_->closeAllStackUI();
        easy::resetDerivedLookups();
        CityFixture::TearDown();
    }
    // Opens the panel over a fixed 150 damage. With the default row that gives 150 * 2 = 300
    // points and a share of 150 * 100 / 10000 = 1.5%. Any health left makes the result a "fail",
    // and 0 makes it a "win".
    GuildbossEndPanel& openGuild(int64_t hpLeft, int64_t star, bool test = false,
                                 Value row = Value()) {
        // Only a nil row is replaced. A row that is given is used as it stands, so fields it
        // leaves out take the panel's defaults.
        if (row.isNil())
            row = makeMap({{"round1Monsters", makeList({makeList({1902, 1, 1, 50, 2})})},
                           {"scoreC", 2},
                           {"hp", 10000}});
        Value battleData = bossData(row);
        battleData.set("gateID", 3);
        if (test) battleData.set("isTest", true);
        const Value result =
            makeMap({{"result", hpLeft > 0 ? "fail" : "win"},
                     {"star", star},
                     {"bossHpNow", hpLeft},
                     {"records", makeMap({{"totalDamage", makeMap({{int64_t{1}, 150}})}})}});
        ui_->stackUI(GuildbossEndPanel::kViewName, {result, battleData, makeTable(), Value()});
        auto* p = dynamic_cast<GuildbossEndPanel*>(ui_->getStackTopView());
        // An ASSERT cannot be used in a function that returns a value. The reference belongs to a
        // view on the stack, so it must not be used once that view has been closed.
        EXPECT_NE(p, nullptr);
        return *p;
    }
    // The reply is the fourth argument and holds the rewards; the star bonus rate is not passed
    // in, so the panel has to find it by itself.
    CbdkEndPanel& openCoin() {
        const Value result =
            makeMap({{"records", makeMap({{"totalDamage", makeMap({{int64_t{1}, 8800}})}})}});
        Value battleData = wave({3, 3, 3, 3, 3});
        battleData.set("sceneID", 40101);
        ui_->stackUI(CbdkEndPanel::kViewName,
                     {result, battleData, makeTable(),
                      coinReply(makeMap({{"10001", 1200}}), makeMap({{"10001", 1380}}))});
        auto* p = dynamic_cast<CbdkEndPanel*>(ui_->getStackTopView());
        EXPECT_NE(p, nullptr);
        return *p;
    }
    // The panels mix two kinds of text node, so both are tried before giving up with "?".
    std::string text(ViewBase& p, std::string_view path) {
        engine::Node* n = p.getResourceNode(path);
        if (auto* t = dynamic_cast<engine::Text*>(n)) return t->getString();
        if (auto* t = dynamic_cast<engine::TextBMFont*>(n)) return t->getString();
        return "?";
    }
    // A tap at the node's centre, fed through the touch dispatcher as a finger's is.
    static void tapNode(ViewBase& p, std::string_view path) {
        engine::Node* node = p.getResourceNode(path);
        ASSERT_NE(node, nullptr) << path;
        engine::touch::tap(engine::touch::centreOf(*node));
    }
    // Both conditions are needed, as the root view alone does not say that the loading screen has
    // gone. Callers first check that this screen is up, so that the wait cannot succeed before the
    // return has begun.
    bool backInCity() {
        return test::pumpUntil(
            [&] {
                return !ui_->messageLayer().getChildByName("common.preloading") &&
                       ui_->getUIRootName() == "city.view";
            },
            kWatchdog);
    }
};

// Health 0 makes the boss fall. The panel is stepped at 60 frames a second, so that the logged
// times can be compared with the timeline.
TEST_F(EndPanelsTest, AFallenBossPlaysDieOnceWithAnEmptyBarAndTheValuesShowInTurn) {
    GuildbossEndPanel& p = openGuild(0, 3);
    EXPECT_FALSE(p.getResourceNode("panel_dmg")->isVisible());
    EXPECT_FALSE(p.getResourceNode("panel_dmg.img_monizhan")->isVisible());
    EXPECT_TRUE(p.isOpening());
    // Ten logged steps are the full timeline. The limit of 600 frames is 10 s, far beyond the last
    // step at 2.07 s.
    ASSERT_TRUE(test::pumpUntil([&] { return p.stepLog().size() == 10; }, 600, 1.0 / 60));
    EXPECT_TRUE(p.isOpening()) << "until the leave controls have faded in";
    const std::vector<double> want = {0, 0.17, 0.24, 0.57, 0.97, 1.17, 1.27, 1.47, 1.67, 2.07};
    // A step can only start on a frame, so its time may be off by up to a frame and a half.
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(p.stepLog()[i].second, want[i], 1.5 / 60) << p.stepLog()[i].first;
    // Half a second more lets the leave controls fade in, which ends the opening.
    test::pumpFrames(30, 1.0 / 60);
    EXPECT_FALSE(p.isOpening());
    auto* figure = dynamic_cast<engine::SkeletonAnimation*>(p.bossFigure());
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->getCurrentAnimationName(), "die");
    ASSERT_NE(figure->getCurrent(), nullptr);
    // The fall is played once and not repeated, unlike the celebration of a boss that still
    // stands.
    EXPECT_FALSE(figure->getCurrent()->getLoop());
    // Facing the other way at resultScale 0.8, at offset {20, -10} times it.
    EXPECT_DOUBLE_EQ(figure->getScaleX(), -0.8);
    EXPECT_DOUBLE_EQ(figure->getScaleY(), 0.8);
    EXPECT_DOUBLE_EQ(figure->getPositionX(), 16);
    EXPECT_DOUBLE_EQ(figure->getPositionY(), -8);
    auto* bar = dynamic_cast<engine::LoadingBar*>(p.getResourceNode("node_guild_boss_hp.bar_hp"));
    ASSERT_NE(bar, nullptr);
    EXPECT_DOUBLE_EQ(bar->getPercent(), 0);
    EXPECT_EQ(text(p, "node_guild_boss_hp.lab_percent"), "0/10000");
    EXPECT_EQ(text(p, "node_guild_boss_hp.lab_score_rate"), "2");
    EXPECT_EQ(text(p, "panel_dmg.lab_dmg"), "150");
    EXPECT_EQ(text(p, "panel_show.lab_jifen"), "300");
    EXPECT_EQ(text(p, "panel_show.lab_shanghaibili"), "1.5%");
    EXPECT_FALSE(p.getResourceNode("node_guild_boss_hp.node_head")->getChildren().empty());
    EXPECT_TRUE(p.getResourceNode("panel_show.node_back")->isVisible());
}

TEST_F(EndPanelsTest, AStandingBossLoopsCelebrateAndTheRiseTakesLongerWithoutStars) {
    GuildbossEndPanel& p = openGuild(5700, 0);
    engine::Node* parent = p.getResourceNode("node_3.node_parent");
    // Taken before any frame has run, since the rise moves this node and the later checks measure
    // from here.
    const double y0 = parent->getPositionY();
    // The rise starts at 0.97 s and lasts 0.4 s without stars: half way at about 1.17 s.
    test::pumpFrames(70, 1.0 / 60);
    EXPECT_GT(parent->getPositionY(), y0);
    EXPECT_LT(parent->getPositionY(), y0 + GuildbossEndPanel::kRise);
    ASSERT_TRUE(test::pumpUntil([&] { return p.stepLog().size() == 10; }, 600, 1.0 / 60));
    // By the last step the rise has to be complete, with the exact end position and scale and not
    // just close to them.
    EXPECT_DOUBLE_EQ(parent->getPositionY(), y0 + GuildbossEndPanel::kRise);
    EXPECT_DOUBLE_EQ(parent->getScale(), GuildbossEndPanel::kRiseScale);
    auto* figure = dynamic_cast<engine::SkeletonAnimation*>(p.bossFigure());
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->getCurrentAnimationName(), "celebrate");
    EXPECT_TRUE(figure->getCurrent()->getLoop());
    auto* bar = dynamic_cast<engine::LoadingBar*>(p.getResourceNode("node_guild_boss_hp.bar_hp"));
    // 5700 * 100 / 10000 = 57. The health left fills the bar, not the damage done.
    EXPECT_DOUBLE_EQ(bar->getPercent(), 57.0);
    EXPECT_EQ(text(p, "node_guild_boss_hp.lab_percent"), "5700/10000");
}

// Two degrees of missing data: a boss with a card but no presentation row still gets a figure with
// plain defaults, while an unknown id gets none. In neither case may the rest of the panel be held
// up.
TEST_F(EndPanelsTest, ABossWithoutARowOrCardShowsNoFigureButTheOtherParts) {
    // Hero 1 has a card but no presentation row: origin, scale 1, no name picture.
    GuildbossEndPanel& p =
        openGuild(1, 3, false, makeMap({{"round1Monsters", makeList({1, 1})}, {"hp", 3}}));
    ASSERT_TRUE(test::pumpUntil([&] { return p.stepLog().size() == 10; }, 600, 1.0 / 60));
    ASSERT_NE(p.bossFigure(), nullptr);
    // The figure is mirrored even at the default scale of 1, hence -1.
    EXPECT_DOUBLE_EQ(p.bossFigure()->getScaleX(), -1);
    EXPECT_DOUBLE_EQ(p.bossFigure()->getPositionX(), 0);
    // 150 * 100 / 3 = 5000: a share above the boss's full health is shown as it is.
    EXPECT_EQ(text(p, "panel_show.lab_shanghaibili"), "5000%");
    // The first panel is gone from here on, so p must not be touched again.
    ui_->closeAllStackUI();
    GuildbossEndPanel& q =
        openGuild(1, 3, false, makeMap({{"round1Monsters", makeList({987654})}, {"hp", 3}}));
    ASSERT_TRUE(test::pumpUntil([&] { return q.stepLog().size() == 10; }, 600, 1.0 / 60));
    EXPECT_EQ(q.bossFigure(), nullptr);
    EXPECT_TRUE(q.getResourceNode("panel_show")->isVisible());
    EXPECT_EQ(text(q, "node_guild_boss_hp.lab_percent"), "1/3");
}

TEST_F(EndPanelsTest, ASimulatedGuildBattleShowsItsMarkAndReturnsPostingOnDungeonEnd) {
    // Made before the panel is left, so that it is already listening when the message is posted.
    test::PostedMessages posted;
    GuildbossEndPanel& p = openGuild(5700, 3, true);
    EXPECT_TRUE(p.getResourceNode("panel_dmg.img_monizhan")->isVisible());
    ASSERT_TRUE(test::pumpUntil([&] { return p.stepLog().size() == 10; }, 600, 1.0 / 60));
    test::pumpFrames(30, 1.0 / 60);
    p.backToCity();
    // The loading screen is looked for after a single frame, before the return has had time to
    // finish.
    test::pumpFrames(1);
    EXPECT_NE(ui_->messageLayer().getChildByName("common.preloading"), nullptr);
    ASSERT_TRUE(backInCity());
    // The message carries the scene id from bossData and false, because 5700 health left made the
    // result a "fail". Comparing the whole list also shows that it is posted once.
    EXPECT_EQ(posted.lines, (std::vector<std::string>{"onDungeonEnd 130101 false 3"}));
}

// The overlay is the PvP result view, given the panel's own four arguments and a fifth, true.
// Closing it has to bring back the same panel with its values intact.
TEST_F(EndPanelsTest, TheStatisticsButtonsStackTheOverlayWithTheFifthArgumentAndLeaveThePanel) {
    {
        // Takes the place of the PvP view and records the arguments it is opened with. The inner
        // block ends its life before the last part asks whether a real view of that name exists.
        test::StubViews stubs({std::string(battleview::kPvpEndPanel)});
        GuildbossEndPanel& p = openGuild(0, 3);
        ASSERT_TRUE(test::pumpUntil([&] { return p.stepLog().size() == 10; }, 600, 1.0 / 60));
        test::pumpFrames(30, 1.0 / 60);
        p.openStats();
        test::pumpFrames(2);
        ASSERT_EQ(stubs.opened().size(), 1u);
        EXPECT_EQ(stubs.opened()[0].args.size(), 5u);
        EXPECT_EQ(stubs.opened()[0].args[4], Value(true));
        ui_->getStackTopView()->onClose();
        test::pumpFrames(2);
        EXPECT_EQ(ui_->getStackTopView(), &p);
        EXPECT_EQ(text(p, "panel_show.lab_jifen"), "300");

        CbdkEndPanel& c = openCoin();
        test::pumpFrames(2);
        c.openStats();
        test::pumpFrames(2);
        ASSERT_EQ(stubs.opened().size(), 2u);
        EXPECT_EQ(stubs.opened()[1].args.size(), 5u);
        // The coin panel's reply has to arrive unchanged as the fourth argument, for the overlay
        // reads its data from there.
        EXPECT_EQ(stubs.opened()[1].args[3].getPath({"data", "damageReward", "10001"}),
                  Value(1380));
        ui_->closeAllStackUI();
    }
    // Runs only where no view is registered under that name; otherwise the button would open it
    // and there would be no toast to check.
    if (!mvc::findView(battleview::kPvpEndPanel)) {
        // Not built: its toast, and the panel stays.
        CbdkEndPanel& c = openCoin();
        test::pumpFrames(2);
        c.openStats();
        test::pumpFrames(2);
        EXPECT_EQ(ui_->getStackTopView(), &c);
        EXPECT_EQ(toasts(), (std::vector<std::string>{"Coming soon."}));
    }
}

// The other tests call backToCity() and openStats() directly; this one goes through real taps, so
// it also covers the wiring of the buttons.
TEST_F(EndPanelsTest, TappedButtonsOfBothPanelsTakeTheirWays) {
    struct Case {
        const char* panel;
        const char* button;
        bool leaves;  // else it stacks the statistics overlay
    };
    for (const Case& c : std::vector<Case>{
             {"guild", "panel_show.node_back.btn_back", true},
             {"guild", "panel_show.node_back.btn_stats", false},
             {"coin", "panel_box.btn_back", true},
             {"coin", "panel_box.btn_hurt_preview", false},
         }) {
        SCOPED_TRACE(std::string(c.panel) + " " + c.button);
        // A fresh stub for each case, so that the count of opened views starts at 0 every time.
        test::StubViews stubs({std::string(battleview::kPvpEndPanel)});
        const bool guild = std::string_view(c.panel) == "guild";
        // The cast gives both branches of the choice one common pointer type.
        ViewBase* p = guild ? static_cast<ViewBase*>(&openGuild(5700, 3)) : &openCoin();
        // Past the new view's touch block, and for the guild panel its timeline.
        test::pumpFrames(guild ? 160 : 30, 1.0 / 60);
        tapNode(*p, c.button);
        test::pumpFrames(1);
        if (c.leaves) {
            EXPECT_NE(ui_->messageLayer().getChildByName("common.preloading"), nullptr);
            EXPECT_TRUE(backInCity());
            // Leaving must not open the statistics on the way.
            EXPECT_TRUE(stubs.opened().empty());
        } else {
            ASSERT_EQ(stubs.opened().size(), 1u);
            EXPECT_EQ(stubs.opened()[0].args.size(), 5u);
        }
        // Clears the stack while the stub still exists, so that the next case starts without
        // leftovers.
        ui_->closeAllStackUI();
        test::pumpFrames(2);
    }
}

TEST_F(EndPanelsTest, TheCoinPanelShowsItsValuesOverTheDarkAndReturnsPostingNothing) {
    test::PostedMessages posted;
    CbdkEndPanel& c = openCoin();
    test::pumpFrames(2);
    EXPECT_EQ(text(c, "panel_box.lab_total_damage"), "8800");
    EXPECT_EQ(text(c, "panel_box.lab_base_reward"), "1200");
    EXPECT_EQ(text(c, "panel_box.lab_star_add"), "15%");
    // The total comes from the reply and is not worked out here, though it agrees with the other
    // lines: 1200 plus 15% is 1380.
    EXPECT_EQ(text(c, "panel_box.fnt_total_reward"), "1380");
    c.backToCity();
    test::pumpFrames(1);
    EXPECT_NE(ui_->messageLayer().getChildByName("common.preloading"), nullptr);
    ASSERT_TRUE(backInCity());
    // The listener was there during the whole return, so an empty list means that this panel posts
    // nothing, unlike the guild boss panel.
    EXPECT_TRUE(posted.lines.empty());
}

}  // namespace
