// The sweep dialog: counts and buttons by dungeon type, the stamina check and `itemNum` of a
// sweep, the staged reveal on the virtual clock, and the chaos regrouping.

#include "views/common/sweep_panel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "config/tsv.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "stub_views.h"
#include "utils/easy/config.h"
#include "utils/message.h"
#include "views/city/city_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Drives the sweep dialog against a scripted server, then calls its rule functions directly. In
// the dialog cases serve starts the server and the city, open stacks the panel, and a tap, or the
// opening itself for some dungeons, sends a request. After settle the reply is in and advance
// moves the clock through the reveal. Results are read back as node names, visibility and the
// count of requests the server received. The SweepRules cases need no screen, server or clock.
constexpr std::string_view kSweep = "common.sweep";
constexpr std::string_view kExchange = "city.chongzhi.jiaoyisuo";
constexpr int64_t kNormal = 10102;  // cost 6
constexpr int64_t kElite = 20101;

// Builds a successful reply whose runs are numbered from 1, run k granting 100 * k of "10001":
// runs(2) holds 100 under 1 and 200 under 2.
Value runs(int n) {
    Value show = makeTable();
    for (int k = 1; k <= n; ++k)
        show.set(Value(k), makeMap({{"10001", 100 * k}}));
    return makeMap({{"code", 0}, {"data", makeMap({{"rewardShow", show}})}});
}

class SweepPanelTest : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();
        // Enough for ten sweeps of kNormal, 10 * 6 = 60; a case that needs a shortage sets its own
        // value after serve.
        setPlayer({{"pveStamina", 78}});
    }
    // Has to run before open. With no actions given, no replies are scripted, which suits cases
    // that only look at the buttons.
    void serve(Value actions = makeTable()) {
        startServer(actions);
        openCity();
    }
    // Gives null when the top view is not a sweep panel, so callers assert on it first. The
    // pointer does not own the panel.
    SweepPanel* open(int64_t id, Value params = Value()) {
        ui_->stackUI(kSweep, {Value(id), params});
        advance(0.02);
        return dynamic_cast<SweepPanel*>(ui_->getStackTopView());
    }
    engine::Node* part(SweepPanel& p, std::string_view name) {
        return p.getChildByPath("resNode.panel_box." + std::string(name));
    }
    // A missing node or one of another type reads as "?", so a label check fails with a message
    // instead of crashing.
    std::string label(SweepPanel& p, std::string_view button) {
        auto* t = dynamic_cast<engine::Text*>(part(p, std::string(button) + ".txt_times"));
        return t ? t->getString() : "?";
    }
    // Names in list order. A missing list gives an empty vector too.
    std::vector<std::string> entries(SweepPanel& p) {
        std::vector<std::string> names;
        auto* list = dynamic_cast<engine::ListView*>(part(p, "list_result"));
        if (list)
            for (engine::Widget* w : list->getItems())
                names.push_back(w->getName());
        return names;
    }
    long sent(std::string_view action) const {
        // Held in a local so that begin and end come from the same vector.
        const std::vector<std::string> all = received();
        return std::count(all.begin(), all.end(), action);
    }
    // Writes the used fights of kElite alone, under the same id 10072 as the function_times row
    // that holds the allowance.
    void usedFights(int64_t used) {
        setRecord(
            ModulesRecord::timesModule,
            makeMap({{"10072", makeMap({{"4", makeMap({{std::to_string(kElite), used}})}})}}));
    }
};

TEST_F(SweepPanelTest, ButtonsFollowTheFightsLeft) {
    serve();
    struct Case {
        int64_t id;
        int64_t used;
        bool one, more;
        std::string moreLabel;
        int64_t allowance = 3;
    };
    // With an allowance of 3, two used fights leave one, so only the single sweep shows; none used
    // leaves three and "Sweep 3"; three used hide both buttons. kNormal is untouched by usedFights
    // and offers ten.
    for (const Case& c :
         {Case{kElite, 2, true, false, ""}, Case{kElite, 0, true, true, "Sweep 3"},
          Case{kElite, 3, false, false, ""}, Case{kNormal, 0, true, true, "Sweep 10"},
          Case{kElite, 0, true, true, "Sweep 10", 12}}) {
        SCOPED_TRACE(std::to_string(c.id) + " used " + std::to_string(c.used));
        // An allowance raised to 12 (guild technology): the larger count stops at 10.
        Value row = tsv::commonRow("function_times", 10072);
        // Each VIP column gets the same allowance, so the player's VIP level cannot change the
        // outcome. The row is not written back: the case relies on it sharing its table with the
        // loaded config.
        for (int vip = 0; vip <= 20; ++vip)
            row.set("timesVip" + std::to_string(vip), c.allowance);
        usedFights(c.used);
        SweepPanel* p = open(c.id);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(part(*p, "btn_sweep_one")->isVisible(), c.one);
        EXPECT_EQ(part(*p, "btn_sweep_more")->isVisible(), c.more);
        if (c.one) {
            EXPECT_EQ(label(*p, "btn_sweep_one"), "Sweep 1");
        }
        if (c.more) {
            EXPECT_EQ(label(*p, "btn_sweep_more"), c.moreLabel);
        }
        EXPECT_FALSE(part(*p, "panel_target")->isVisible());
        // Closed before the next round, which would otherwise stack its panel on top of this one.
        ui_->closeAllStackUI();
        advance(0.1);
    }
}

TEST_F(SweepPanelTest, ShortStaminaOpensTheExchangeInsteadOfSending) {
    test::StubViews stubs({std::string(kExchange)});
    serve(makeMap({{"instance/swipe", runs(1)}}));
    setPlayer({{"pveStamina", 25}});
    SweepPanel* p = open(kNormal);
    ASSERT_NE(p, nullptr);
    // The panel must open the exchange and send nothing, as only 25 is held.
    p->tapMore();  // 60 needed
    ASSERT_EQ(stubs.opened().size(), 1u);
    EXPECT_EQ(stubs.opened()[0].name, kExchange);
    EXPECT_EQ(stubs.opened()[0].args.at(0), Value(10003));
    p->tapOne();
    ASSERT_TRUE(settle());
    // One sweep costs 6 of the 25 and goes out. A total of one also proves that the earlier
    // tapMore sent nothing.
    EXPECT_EQ(sent("instance/swipe"), 1);
}

TEST_F(SweepPanelTest, TheRunsAreRevealedOneByOneAndTapsWaitForTheEnd) {
    serve(makeMap({{"instance/swipe", runs(3)}}));
    SweepPanel* p = open(kNormal);
    ASSERT_NE(p, nullptr);
    p->tapMore();
    ASSERT_TRUE(settle());
    ASSERT_TRUE(p->revealing());
    // Counted from here, nothing shows at 0.28, the first run by 0.32, the second by 0.52 and the
    // third by 0.72. The closing item_over comes by 0.82, and only then does revealing end.
    advance(0.28);
    EXPECT_THAT(entries(*p), IsEmpty());
    advance(0.04);
    EXPECT_THAT(entries(*p), ElementsAre("item_run_1"));
    p->tapOne();  // ignored while revealing
    advance(0.2);
    EXPECT_THAT(entries(*p), ElementsAre("item_run_1", "item_run_2"));
    advance(0.2);
    EXPECT_EQ(entries(*p).size(), 3u);
    EXPECT_TRUE(p->revealing());
    advance(0.1);
    EXPECT_THAT(entries(*p), ElementsAre("item_run_1", "item_run_2", "item_run_3", "item_over"));
    EXPECT_FALSE(p->revealing());
    EXPECT_EQ(sent("instance/swipe"), 1);
}

TEST_F(SweepPanelTest, ClosingStopsTheReveal) {
    serve(makeMap({{"instance/swipe", runs(10)}}));
    SweepPanel* p = open(kNormal);
    ASSERT_NE(p, nullptr);
    // Keeps the panel alive past onClose, since it is still read afterwards.
    Ref<ViewBase> keep(p);
    p->tapMore();
    ASSERT_TRUE(settle());
    advance(0.4);
    EXPECT_THAT(entries(*p), ElementsAre("item_run_1"));
    p->onClose();
    EXPECT_FALSE(p->revealing());
    // Longer than the nine remaining runs would take at 0.2 each, 1.8 in all, so a step still
    // scheduled would show up.
    advance(2.5);
    EXPECT_THAT(entries(*p), IsEmpty());
}

TEST_F(SweepPanelTest, TheChaosTrialSweepsOnOpeningAndARefusalRevealsNothing) {
    serve(makeMap({{"chaos/swipe", runs(2)},
                   {"instance/swipe", makeMap({{"code", 5}, {"message", "refused"}})}}));
    SweepPanel* chaos = open(80101, makeMap({{"times", 2}}));
    ASSERT_NE(chaos, nullptr);
    EXPECT_FALSE(chaos->getChildByPath("resNode.panel_box.btn_sweep_one")->isVisible());
    ASSERT_TRUE(settle());
    // No button was tapped: opening with times set sent the request. Two runs and the closing
    // entry fit in this wait.
    advance(0.8);
    EXPECT_THAT(entries(*chaos), ElementsAre("item_run_1", "item_run_2", "item_over"));
    EXPECT_EQ(sent("chaos/swipe"), 1);
    ui_->closeAllStackUI();
    advance(0.1);
    SweepPanel* p = open(kNormal, makeMap({{"targetId", "x"}, {"targetCount", -4}}));
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(part(*p, "panel_target")->isVisible());
    p->tapOne();
    ASSERT_TRUE(settle());
    // The same wait that completes a reveal above, so an empty list means the refusal and not a
    // reveal yet to start.
    advance(0.8);
    EXPECT_THAT(entries(*p), IsEmpty());
    EXPECT_FALSE(p->revealing());
    EXPECT_TRUE(part(*p, "btn_sweep_one")->isVisible());
}

TEST_F(SweepPanelTest, TheTowerSweepsOnOpeningAndARefusalShowsNothing) {
    // The two replies are used in turn, one for each opening, so their order must match the cases
    // below: runs first, then the refusal.
    serve(makeMap({{"tower/swipe", makeList({[] {
                                                 Value r = runs(2);
                                                 r.set("when", makeMap({{"type", 1}}));
                                                 return r;
                                             }(),
                                             makeMap({{"code", 5}, {"message", "refused"}})})}}));
    struct Counter {
        int refreshed = 0;
    } counter;
    // The counter's address is the registration's target, and the callback gets it back as its
    // first argument, so the lambda captures nothing.
    message::regMessage("refreshBattleUIOnTimesChange", &counter,
                        [](Counter& c, std::string_view, Args) { ++c.refreshed; });
    int& refreshed = counter.refreshed;
    struct Case {
        int64_t tower;
        std::vector<std::string> shown;
        int refreshes;
    };
    for (const Case& c : {Case{1, {"item_run_1", "item_run_2", "item_over"}, 1}, Case{2, {}, 0}}) {
        SCOPED_TRACE(c.tower);
        refreshed = 0;
        SweepPanel* p = open(120100, makeMap({{"id", c.tower}}));
        ASSERT_NE(p, nullptr);
        EXPECT_FALSE(part(*p, "btn_sweep_one")->isVisible());
        EXPECT_FALSE(part(*p, "btn_sweep_more")->isVisible());
        ASSERT_TRUE(settle());
        advance(0.8);
        EXPECT_EQ(entries(*p), c.shown);
        EXPECT_EQ(refreshed, c.refreshes);
        clearScreens();
    }
    EXPECT_EQ(sent("tower/swipe"), 2);
    // The counter lives on this stack frame, so its registration must not outlast it.
    message::unRegMessage("refreshBattleUIOnTimesChange", &counter);
}

TEST_F(SweepPanelTest, AnEliteLevelOutOfFightsOffersAResetFromTheDialog) {
    test::StubViews stubs({"common.message_box"});
    // The record after a reset: fights used in 10072 back to 0, and one reset bought in 10078.
    const Value times = makeMap({{"10072", makeMap({{"4", makeMap({{"20101", 0}})}})},
                                 {"10078", makeMap({{"4", makeMap({{"20101", 1}})}})}});
    serve(makeMap(
        {{"instance/reset",
          makeMap(
              {{"code", 0},
               {"data", makeMap({{"autoStore", makeMap({{"3", makeMap({{"40", times}})}})}})}})}}));
    // Successive reset prices, split by "|". With none bought the first applies, which is the 20
    // looked for in the box.
    merge(makeMap(
        {{"config",
          makeMap({{"price", makeMap({{"5", makeMap({{"priceId", "5"},
                                                     {"cost", "10002,20|10002,50"}})}})}})}}));
    setPlayer({{"pveStamina", 78}, {"gold", 500}});
    usedFights(3);
    SweepPanel* p = open(kElite);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->minTimes(), 0);
    p->tapOne();
    ASSERT_EQ(stubs.opened().size(), 1u);
    const Value box = stubs.opened()[0].args.at(0);
    EXPECT_THAT(box.get("content").describe(), ::testing::HasSubstr("20"));
    ASSERT_TRUE(box.get("yesCb").isFunction());
    EXPECT_EQ(sent("instance/reset"), 0);
    // The stub only records the box, so the case plays the confirm button itself. Until then no
    // reset may be sent.
    box.get("yesCb").call({});
    ASSERT_TRUE(settle());
    EXPECT_EQ(sent("instance/reset"), 1);
    // The reply's record, merged into the model, frees all three fights while the dialog stays
    // open. The reset alone must not start a sweep.
    EXPECT_EQ(p->maxTimes(), 3);
    EXPECT_TRUE(part(*p, "btn_sweep_more")->isVisible());
    EXPECT_EQ(sent("instance/swipe"), 0);

    // Every reset of the day bought: the tip alone.
    clearScreens();
    setRecord(ModulesRecord::timesModule,
              makeMap({{"10072", makeMap({{"4", makeMap({{"20101", 3}})}})},
                       {"10078", makeMap({{"4", makeMap({{"20101", 99}})}})}}));
    p = open(kElite);
    ASSERT_NE(p, nullptr);
    p->tapOne();
    // Still the one box from before, as the stub's list keeps counting across clearScreens.
    EXPECT_EQ(stubs.opened().size(), 1u);
    EXPECT_EQ(toasts(), (std::vector<std::string>{"No more resets can be bought today."}));
}

TEST(SweepRules, RunsSkipBadKeysAndRuns) {
    const Value show = makeMap({{"2", makeMap({{"1", 1}})},
                                {"x", makeMap({{"1", 1}})},
                                {"1.5", makeMap({{"1", 1}})},
                                {"3", 7},
                                {"1", makeMap({{"1", 1}})}});
    std::vector<int64_t> numbers;
    for (const sweep::Run& r : sweep::runsOf(show))
        numbers.push_back(r.first);
    // "x" and "1.5" are not whole numbers and "3" holds no table, so those are dropped; the rest
    // come out in ascending order, not in the order given.
    EXPECT_THAT(numbers, ElementsAre(1, 2));
    EXPECT_THAT(sweep::runsOf(Value()), IsEmpty());
}

TEST(SweepRules, ChaosBanditsTakeTheirPlace) {
    // Stands in for the level table: 99 and 98 are bandits that follow levels 3 and 4, and other
    // levels have no row.
    const auto row = [](const Value& level) {
        if (level == Value(99)) return makeMap({{"mountainBandit", 1}, {"beforeInstance", 3}});
        if (level == Value(98)) return makeMap({{"mountainBandit", 1}, {"beforeInstance", 4}});
        return Value();
    };
    struct Case {
        std::vector<int64_t> levels;
        std::vector<int64_t> numbers;
        int64_t bandit;  // the number the bandit is shown under
        int64_t banditLevel;
    };
    // Bandit 99 goes after 3 and becomes 4, moving nothing. Bandit 98 goes after 4 and becomes 5,
    // which pushes level 5 on to 6.
    for (const Case& c :
         {Case{{1, 2, 3, 99}, {1, 2, 3, 4}, 4, 99}, Case{{4, 5, 98}, {4, 5, 6}, 5, 98}}) {
        Value show = makeTable();
        for (int64_t l : c.levels)
            show.set(Value(l), makeMap({{"level", l}}));
        std::vector<int64_t> numbers;
        int64_t bandit = 0;
        for (const sweep::Run& r : sweep::regroupChaos(show, row)) {
            numbers.push_back(r.first);
            // Runs are renumbered, so the level stored inside each one tells which was the bandit.
            // A bandit left at 0 means it was not found.
            if (r.second.getInt("level", 0) == c.banditLevel) bandit = r.first;
        }
        EXPECT_EQ(numbers, c.numbers);
        EXPECT_EQ(bandit, c.bandit);
    }
}

TEST(SweepRules, ItemNumAsksForWhatIsMissing) {
    // With 10 wanted and 7 held, 3 are missing. Once the held amount covers the wanted one, as
    // with 12 against 10 or 0 against 0, the first argument comes back, here 10 and 1. With no
    // wanted amount there is no result.
    EXPECT_EQ(sweep::storyItemNum(10, 10.0, 7), 3.0);
    EXPECT_EQ(sweep::storyItemNum(10, 10.0, 12), 10.0);
    EXPECT_EQ(sweep::storyItemNum(10, std::nullopt, 3), std::nullopt);
    EXPECT_EQ(sweep::storyItemNum(1, 0.0, 0), 1.0);
}

}  // namespace
