// The world boss lobby's four panels on the real view stack against the loopback server:
// hang-up's countdown and switch, the team-size chests and their claim, the guild fighters'
// rows and the rules' pages.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "badge_model.h"
#include "base/json.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/text.h"
#include "utils/easy/config.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"
#include "utils/message.h"
#include "views/city/city_fixture.h"
#include "views/city/world_boss/world_boss_guild_list.h"
#include "views/city/world_boss/world_boss_hang_up.h"
#include "views/city/world_boss/world_boss_qxjj.h"
#include "views/city/world_boss/world_boss_rule.h"

namespace {

using ::testing::Contains;
using ::testing::Not;

// Bad JSON fails the test but does not stop it: the caller goes on with a nil Value. EXPECT is
// used because gtest's fatal assertions compile only in functions that return void.
Value json(const char* text) {
    Result<Value> v = jsonDecode(text);
    EXPECT_TRUE(v) << text;
    return v ? *v : Value();
}

TEST(WorldBossHangUp, TheNextStrikeCountsFromTheStartInWholeIntervals) {
    struct Case {
        double now, start, left;
    };
    // At 1130, 130 s have run since the start; 130 mod 60 is 10, so 50 are left. Exactly on a
    // strike, as at 1120, the answer is a full 60 and not 0. A start still ahead, 990 against
    // 1000, counts down to the start itself.
    const Case cases[] = {
        {1130, 1000, 50}, {1120, 1000, 60}, {1000, 1000, 60}, {1001, 1000, 59}, {990, 1000, 10}};
    for (const Case& c : cases)
        EXPECT_EQ(WorldBossHUPanel::secondsToStrike(c.now, c.start, 60), c.left) << c.now;
}

TEST(WorldBossChests, StatesAndBarFollowKillsAndOpenedIds) {
    using S = WorldBossQXJJPanel::ChestState;
    // The opened list holds ids, not positions, and an id is the position plus 3. Id 4 is
    // therefore chest 1, and a count of 2 reaches chest 2, which is not yet opened.
    const Value opened = json("[4]");
    const std::vector<S> expected = {S::Opened, S::Ready,  S::Locked,
                                     S::Locked, S::Locked, S::Locked};
    for (int64_t n = 1; n <= 6; ++n)
        EXPECT_EQ(WorldBossQXJJPanel::chestState(n, 2, opened), expected[n - 1]) << n;
    // The values fit steps of 20 that begin at the first chest: a count of 2 gives 20 and 6 gives
    // 100. A count of 0 falls below zero, so callers must expect a negative percentage.
    EXPECT_EQ(WorldBossQXJJPanel::barPercent(2), 20);
    EXPECT_EQ(WorldBossQXJJPanel::barPercent(6), 100);
    EXPECT_LT(WorldBossQXJJPanel::barPercent(0), 0);
    // The badge: some chest ready.
    EXPECT_TRUE(WorldBossQXJJPanel::anyReady(2, opened));
    // A count of 1 reaches just chest 1, whose id 4 is already opened, so nothing is left to
    // claim. The next check passes nil for the opened ids, which must be accepted too.
    EXPECT_FALSE(WorldBossQXJJPanel::anyReady(1, opened));
    EXPECT_FALSE(WorldBossQXJJPanel::anyReady(0, Value()));
    // Ids 4 to 8 are chests 1 to 5, so with a count of 6 the last chest is still ready. Adding id
    // 9 opens that one as well and clears the badge.
    EXPECT_TRUE(WorldBossQXJJPanel::anyReady(6, json("[4, 5, 6, 7, 8]")));
    EXPECT_FALSE(WorldBossQXJJPanel::anyReady(6, json("[4, 5, 6, 7, 8, 9]")));
}

TEST(WorldBossGuildRows, ListsKeyedFromZeroOrOneGiveTheSameRows) {
    // The same three fighters come as a JSON array and as an object keyed "0" to "2". Rows must
    // keep their order in both forms, and the place must count from 1 whichever key the list
    // starts with.
    const auto fromOne = WorldBossGuildPanel::rows(
        json(R"([{"name": "A", "score": 30}, {"name": "B", "score": 20}, {"score": 5}])"));
    const auto fromZero = WorldBossGuildPanel::rows(json(
        R"({"0": {"name": "A", "score": 30}, "1": {"name": "B", "score": 20}, "2": {"score": 5}})"));
    // The sizes are fatal checks because the loop below indexes both vectors without a bound of
    // its own.
    ASSERT_EQ(fromOne.size(), 3u);
    ASSERT_EQ(fromZero.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(fromOne[i].name, fromZero[i].name);
        EXPECT_EQ(fromOne[i].damage, fromZero[i].damage);
        EXPECT_EQ(fromOne[i].place, static_cast<int>(i) + 1);
    }
    // The third fighter has no name and gets an empty string, while a missing score reads "0".
    // Damage is text, so the comparison is with "5" and not with a number.
    EXPECT_EQ(fromOne[2].name, "");
    EXPECT_EQ(fromOne[2].damage, "5");
    EXPECT_EQ(WorldBossGuildPanel::rows(json(R"([{"name": "C"}])"))[0].damage, "0");
}

TEST(WorldBossRules, RankRanges) {
    const std::string future = langtool::getStr("ui_help_future");
    // Equal bounds collapse to one number, and -1 as the upper bound means open-ended: [11, -1]
    // becomes 11 plus the translated suffix. A reversed pair or a bound that is no number yields
    // an empty string.
    const std::pair<const char*, std::string> cases[] = {
        {"[1, 1]", "1:"}, {"[2, 3]", "2-3:"},  {"[11, -1]", "11" + future + ":"},
        {"[3, 2]", ""},   {R"(["a", 2])", ""},
    };
    for (const auto& [row, text] : cases)
        EXPECT_EQ(WorldBossRulePanel::rankRange(json(row)), text) << row;
}

// Each test gets the event table and a listener for the two messages the panels post on closing.
// The record of module 21 is left out on purpose of SetUp, so a test can open a panel without it
// or add one with record().
class WorldBossPanels : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();
        test::BadgeModel model;
        // Rows 1 and 3 share the first field 1 with different hours. The rules test relies on this
        // to find two blocks on one page.
        model.serverTable("worldBoss", json(R"([[1, "12:00", "12:30", 2501], [2, "12:00",
                                                 "12:30", 2501], [1, "20:00", "20:30", 2501]])"));
        merge(model.reply());
        for (std::string_view name : {"world_boss_refresh_my_state", "world_boss_show_view"})
            message::regMessage(name, this, [](WorldBossPanels& self, std::string_view n, Args) {
                self.posted_.emplace_back(n);
            });
    }
    void TearDown() override {
        // The handlers were registered with this fixture as their target. Left in place, a later
        // message would write to posted_ after the fixture is destroyed.
        message::unRegTargetMessages(this);
        CityFixture::TearDown();
    }
    // Module 21 is the same place that the canned server replies fill through "autoStore", "3",
    // "21", so a test can set the state first and let a reply change it.
    void record(const Value& r) {
        test::BadgeModel model;
        model.module(21, r);
        merge(model.reply());
    }
    // The result is null when the view on top is not a T, for example because the panel closed
    // itself. The view stack keeps the view, so the pointer must not be used once the view has
    // closed.
    template <class T>
    T* open(std::string_view name, std::vector<Value> args) {
        ui_->stackUI(name, std::move(args));
        advance(0.6);
        return dynamic_cast<T*>(ui_->getStackTopView());
    }
    static std::string textAt(ViewBase& v, std::string_view path) {
        auto* t = dynamic_cast<engine::Text*>(v.getResourceNode(path));
        return t ? t->getString() : "<none>";
    }
    // A missing node counts as hidden, so a false result does not prove that the path exists.
    static bool shown(ViewBase& v, std::string_view path) {
        engine::Node* n = v.getResourceNode(path);
        return n && n->isVisible();
    }
    static Value rewards() {
        // The first two items are lists of rank bands, where [2, -1] runs from place 2 on. The
        // last item is keyed by chest id: key "5" holds the 40 that the claim's canned reply
        // grants for chest 2.
        return json(R"([[[1, 1, {"10002": 500}, {}], [2, -1, {"10001": 900}, {}]],
                        [[1, 1, {"10002": 300}, {}]],
                        [0, 0, {"10002": 50}], [0, 0, {"10001": 2000}],
                        {"4": [4, 0, {"10002": 20}], "5": [5, 0, {"10002": 40}],
                         "6": [6, 0, {"10002": 60}]}])");
    }
    std::vector<std::string> posted_;
};

TEST_F(WorldBossPanels, HangUpCountsDownToTheNextStrikeAndSwitchesOff) {
    startServer(makeMap({{"worldBoss/closeHook", json(R"({"code": 0, "data": {"time": 1767225600,
                                   "autoStore": {"3": {"21": {"hook": false}}}}})")}}));
    openCity();
    const double now = timetool::getTime();
    // 130 s since the start are two strikes of 60 s plus 10 s, which leaves the 50 expected below.
    // The tolerance of 1 covers the time spent opening the panel.
    record(makeMap(
        {{"hook", true}, {"highDamage", 1200}, {"damage", 3000}, {"hookBeginTimer", now - 130}}));
    auto* v = open<WorldBossHUPanel>(WorldBossHUPanel::kViewName, {Value(0)});
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(shown(*v, "panel_damage.panel_settlement"));
    EXPECT_FALSE(shown(*v, "panel_damage.panel_cost"));
    EXPECT_EQ(textAt(*v, "panel_damage.panel_settlement.lab_damage"), "1200");
    EXPECT_EQ(textAt(*v, "panel_damage.panel_settlement.lab_total_damage"), "3000");
    ASSERT_TRUE(v->time());
    EXPECT_NEAR(*v->time(), 50, 1.0);
    // With the hook on, the same call that would start hanging up ends it. The reply stores hook
    // as false, and the panel must switch to its price without being reopened.
    v->hangUp();
    ASSERT_TRUE(settle());
    EXPECT_THAT(received(), Contains("worldBoss/closeHook"));
    // Off: the price, no countdown; the reply's time re-bases the offset.
    EXPECT_TRUE(shown(*v, "panel_damage.panel_cost"));
    EXPECT_FALSE(shown(*v, "panel_damage.panel_settlement"));
    // The reply's time sets the server clock, so the offset comes back to nothing.
    EXPECT_NEAR(v->subTime(), 0, 1.0);
    v->onClose();
    advance(0.3);
    EXPECT_THAT(posted_, Contains("world_boss_refresh_my_state"));
}

TEST_F(WorldBossPanels, HangUpRefusesWithoutDamageAndClosesWithoutItsState) {
    startServer();
    openCity();
    // No record has been merged yet, so the panel has nothing to show and must take itself off the
    // stack. The cast gives null both for an empty stack and for another view on top.
    ui_->stackUI(WorldBossHUPanel::kViewName, {Value(0)});
    advance(0.6);
    EXPECT_EQ(dynamic_cast<WorldBossHUPanel*>(ui_->getStackTopView()), nullptr);

    // Now the record exists but highDamage is 0, so the panel opens and refuses locally: a toast
    // appears and no request goes out.
    record(makeMap({{"hook", false}, {"highDamage", 0}}));
    auto* v = open<WorldBossHUPanel>(WorldBossHUPanel::kViewName, {Value(0)});
    ASSERT_NE(v, nullptr);
    v->hangUp();
    advance(0.2);
    EXPECT_THAT(toasts(), Contains(langtool::getStr("world_boss_hang_up_cant_open")));
    EXPECT_THAT(received(), Not(Contains("worldBoss/hook")));
    EXPECT_TRUE(shown(*v, "panel_damage.panel_cost"));
}

TEST_F(WorldBossPanels, ChestsPreviewLockedOnesAndClaimAReadyOneAtItsOpening) {
    startServer(makeMap(
        {{"worldBoss/getOpenHeroSiteReward", json(R"({"code": 0, "data": {"reward": {"10002": 40},
                                   "autoStore": {"3": {"21": {"rewardLine": [4, 5]}}}}})")}}));
    openCity();
    record(makeMap({{"rewardLine", json("[4]")}}));
    auto* v = open<WorldBossQXJJPanel>(WorldBossQXJJPanel::kViewName, {rewards(), Value(2)});
    ASSERT_NE(v, nullptr);
    auto animation = [&](int64_t n) {
        auto* s = dynamic_cast<engine::SkeletonAnimation*>(v->chestSkeleton(n));
        return s ? s->getCurrentAnimationName() : std::string("<none>");
    };
    // The suffix follows the state: 4 for opened, 2 for ready, 1 for locked. Id 4 is in
    // rewardLine, the count of 2 reaches chest 2, and chest 3 lies beyond it.
    EXPECT_EQ(animation(1), "baoxiang_4");
    EXPECT_EQ(animation(2), "baoxiang_2");
    EXPECT_EQ(animation(3), "baoxiang_1");
    EXPECT_EQ(textAt(*v, "panel_award.node_award_2.lab_no"),
              langtool::formatStr(Value("tip_number_person"), 5));
    // Locked: the preview, no request; opened: the tip.
    engine::touch::tap(engine::touch::centreOf(*v->getResourceNode("panel_award.node_award_3")));
    advance(0.6);
    ASSERT_EQ(ui_->getStackTopView()->getViewName(), "common.awards_display");
    ui_->getStackTopView()->onClose();
    advance(0.5);
    engine::touch::tap(engine::touch::centreOf(*v->getResourceNode("panel_award.node_award_1")));
    advance(0.6);
    EXPECT_THAT(toasts(), Contains(langtool::getStr("received")));
    EXPECT_THAT(received(), Not(Contains("worldBoss/getOpenHeroSiteReward")));
    ui_->messageLayer().removeAllChildren();
    advance(0.1);
    // Ready: the opening plays, the claim goes at its event.
    engine::touch::tap(engine::touch::centreOf(*v->getResourceNode("panel_award.node_award_2")));
    // Checked with no time passed since the tap: a claim sent directly from the touch handler
    // would fail here.
    EXPECT_THAT(received(), Not(Contains("worldBoss/getOpenHeroSiteReward")));
    advance(1.0);
    ASSERT_TRUE(settle());
    // The whole list is compared, so a claim sent twice fails as well. The request carries the
    // chest's id, 2 + 3 = 5, and not its position.
    EXPECT_EQ(sent("worldBoss/getOpenHeroSiteReward"), (std::vector<std::string>{R"({"idx":5})"}));
}

TEST_F(WorldBossPanels, WithoutTheirDataThePanelsClose) {
    startServer();
    openCity();
    // The chest panel gets a reward list that has two empty items and no chest table; the other
    // two get nil instead of their list.
    const std::pair<std::string_view, std::vector<Value>> cases[] = {
        {WorldBossQXJJPanel::kViewName, {json("[[], []]"), Value(2)}},
        {WorldBossGuildPanel::kViewName, {Value()}},
        {WorldBossRulePanel::kViewName, {Value()}},
    };
    for (const auto& [name, args] : cases) {
        ui_->stackUI(name, args);
        advance(0.6);
        ViewBase* top = ui_->getStackTopView();
        // Another view may lie on top once the panel has gone, so the name is compared instead of
        // asking for an empty stack.
        EXPECT_TRUE(!top || top->getViewName() != name) << name;
    }
}

TEST_F(WorldBossPanels, GuildFightersShowPlaceIconsOnTheFirstThree) {
    startServer();
    openCity();
    auto* v = open<WorldBossGuildPanel>(
        WorldBossGuildPanel::kViewName,
        {json(R"([{"name": "A", "score": 4}, {"name": "B", "score": 3}, {"name": "C", "score": 2},
                  {"name": "D", "score": 1}])")});
    ASSERT_NE(v, nullptr);
    engine::Node* list = v->getResourceNode("panel_bg.li_guild");
    ASSERT_NE(list, nullptr);
    engine::Node* third = list->getChildByPath("row_3");
    engine::Node* fourth = list->getChildByPath("row_4");
    ASSERT_TRUE(third && fourth);
    // Rows 3 and 4 are the two sides of the limit: up to place 3 the icon replaces the number, and
    // from place 4 the number replaces the icon.
    EXPECT_TRUE(third->getChildByName("img_no")->isVisible());
    EXPECT_FALSE(third->getChildByName("lab_no")->isVisible());
    EXPECT_FALSE(fourth->getChildByName("img_no")->isVisible());
    EXPECT_EQ(dynamic_cast<engine::Text*>(fourth->getChildByName("lab_no"))->getString(), "4");
}

TEST_F(WorldBossPanels, RulesHaveAPagePerTitleAndADayPageWithItsBosses) {
    startServer();
    openCity();
    auto* v = open<WorldBossRulePanel>(WorldBossRulePanel::kViewName, {rewards()});
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->pageCount(), 3u);
    EXPECT_EQ(v->currentPage(), 1u);
    engine::Node* content = v->getResourceNode("panel_bg.li_content");
    ASSERT_NE(content, nullptr);
    EXPECT_NE(content->getChildByPath("rule_text"), nullptr);
    // Pages count from 1. The blocks are looked up with no time advanced, so the page must be
    // built within this call.
    v->onChangePage(2);
    engine::Node* first = content->getChildByPath("panel_award_1");
    engine::Node* second = content->getChildByPath("panel_award_2");
    ASSERT_TRUE(first && second);
    auto label = [](engine::Node* block, const char* path) {
        auto* t = dynamic_cast<engine::Text*>(block->getChildByPath(path));
        return t ? t->getString() : std::string("<none>");
    };
    EXPECT_EQ(label(first, "panel_up.lab_time"), "12:00-12:30");
    EXPECT_EQ(label(second, "panel_up.lab_time"), "20:00-20:30");
    EXPECT_EQ(label(first, "panel_up.lab_week_num"), langtool::getStr("ui_help_day_1"));
    // The second band of the first reward list is [2, -1], hence "2" with the open-ended suffix.
    // The second list has a single band, so a mix-up of the two lists would show here.
    EXPECT_EQ(label(first, "panel_up.node_gr_rank_award.rank_2.lab_rank"),
              "2" + langtool::getStr("ui_help_future") + ":");
    v->onClose();
    advance(0.3);
    EXPECT_THAT(posted_, Contains("world_boss_show_view"));
}

}  // namespace
