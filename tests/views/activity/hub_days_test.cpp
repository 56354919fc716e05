// The recharge-day, exchange, notice and calendar pages of the hub on the real view stack: the
// tiers' days and chests, the daily targets and their grand prize, the exchange's limits and
// costs, the notices' numbers and the drop icons' slots, the calendar's times in the server zone.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activity_fixture.h"
#include "engine/ui/button.h"
#include "engine/ui/list_view.h"
#include "engine/ui/loading_bar.h"
#include "utils/foo/time.h"
#include "utils/message.h"
#include "utils_ui/ui/nodetool.h"
#include "views/activity/activity144.h"
#include "views/activity/activity29.h"
#include "views/activity/notice_pages.h"
#include "views/activity/recharge_days.h"

namespace {

using test::RawActivity;
using uieasy::RowState;

// The tests write activity rows, progress and owned items into the fixture's world, open the page
// on the view stack and read back its state, label texts, enabled buttons and child counts. The
// notice and calendar helpers are also called directly with plain values, without a page. Since
// the world and the view stack are shared within a test, data is written before the page opens,
// and screens are cleared before the same view opens again with other data.
constexpr double kDay = 86400;

class HubDaysPages : public test::ActivityFixture {
protected:
    void TearDown() override {
        clearScreens();
        ActivityFixture::TearDown();
    }
    double now() const { return timetool::getTime(); }
    // Null and nodes that are no Widget read as false, because dynamic_cast gives null for both. A
    // true result therefore also proves that the node exists.
    static bool enabled(engine::Node* n) {
        auto* w = dynamic_cast<engine::Widget*>(n);
        return w && w->isEnabled();
    }
    // Passes a missing row on as null, which enabled() reads as false, so a failed row lookup
    // becomes a failed check where true is expected and not a crash.
    static engine::Node* part(engine::Widget* row, std::string_view name) {
        return row ? nodetool::get(*row, name) : nullptr;
    }

    // Tier 1 of 30 with three daily rewards and chests of 2, 3 and 5 days; tier 2 of 98 with two
    // daily rewards and a chest of 2 days.
    void recharge89(double begin) {
        world().activity(RawActivity(89)
                             .begin(begin)
                             .end(now() + 3 * kDay)
                             .rows(makeList({
                                 makeList({"", "30", "1", "t1", "10001,2000|10003,10|969,1"}),
                                 makeList({"2", "", "1", "", "10011,50"}),
                                 makeList({"3", "", "1", "", "10011,100"}),
                                 makeList({"5", "", "1", "", "10011,200"}),
                                 makeList({"", "98", "2", "t2", "10001,5000|10003,20"}),
                                 makeList({"2", "", "2", "", "10011,100"}),
                             })));
        // Amounts are keyed by day: day 3 has no entry, and "x" is there to be skipped. Both
        // reward lists are empty, so nothing has been claimed yet.
        world().progress(89, R"({"recordRecharge": {"1": 30, "2": 10, "4": 60, "x": 99},
                                 "rewardLine": [], "todayRewardLine": []})");
    }
};

TEST_F(HubDaysPages, TheRechargeDaysCountDaysOfTheTierAmountAndOpenTheirChests) {
    // Three and a half days after the start the page is expected on day 4, the day whose entry
    // holds 60.
    recharge89(now() - 3.5 * kDay);
    auto* page = openPage<Activity89>(Activity89::kViewName, 89);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->today(), 4);
    ASSERT_EQ(page->tiers().size(), 2u);
    const uieasy::DaysTierState s = page->tierState(1);
    EXPECT_EQ(s.todayAmount, 60);
    // 60 reaches the tier's 30 and no daily reward has been taken, hence claimable.
    EXPECT_EQ(s.daily, RowState::Claimable);
    EXPECT_EQ(s.countingDays, 2);  // a key that is no number is left out
    // The chests need 2, 3 and 5 days. Days 1 and 4 count, so only the first is open.
    EXPECT_EQ(s.chests,
              (std::vector<RowState>{RowState::Claimable, RowState::Locked, RowState::Locked}));
    EXPECT_EQ(s.maxDays, 5);
    auto* bar = dynamic_cast<engine::LoadingBar*>(page->getResourceNode("panel_progress.bar"));
    ASSERT_NE(bar, nullptr);
    // The bar runs to the longest chest: 2 of 5 days is 40 percent.
    EXPECT_EQ(bar->getPercent(), 40);
    EXPECT_EQ(textOf(page->getResourceNode("panel_day.lab_gold")), "60/30  USD");
    EXPECT_EQ(page->getResourceNode("panel_day.node_awards")->getChildrenCount(), 3u);

    // Tier 2: two daily rewards, 60 below 98, no counting day.
    tapNode(page->getResourceNode("panel_task_btns.btn_task_2"));
    advance(0.2);
    EXPECT_EQ(page->shownTier(), 2);
    // The icons of the tier shown before must be removed, not added to; otherwise the 3 of tier 1
    // and the 2 of tier 2 would make 5.
    EXPECT_EQ(page->getResourceNode("panel_day.node_awards")->getChildrenCount(), 2u);
    EXPECT_FALSE(enabled(page->getResourceNode("panel_day.btn_receive")));
    EXPECT_EQ(page->tierState(2).chests, (std::vector<RowState>{RowState::Locked}));
    // The bar pointer was taken before the tap, so this also relies on the page updating the same
    // bar node when the tier changes.
    EXPECT_EQ(bar->getPercent(), 0);
}

TEST_F(HubDaysPages, TheRechargeDaysStartAtDayZeroAndCountRechargedGoldForOtherIds) {
    recharge89(now());
    auto* page = openPage<Activity89>(Activity89::kViewName, 89);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->today(), 0);
    // The progress has no entry for day 0, so the amount falls back to 0.
    EXPECT_EQ(page->tierState(1).todayAmount, 0);
    EXPECT_FALSE(page->isLingShi());
    // Both activities use the same view name, so the page for 89 goes before the one for 90 is
    // opened.
    clearScreens();
    world().activity(RawActivity(90)
                         .begin(now() - kDay)
                         .rows(makeList({
                             makeList({"", "30", "1", "t1", "10001,2000"}),
                         })));
    auto* other = openPage<Activity89>(Activity89::kViewName, 90);
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(other->isLingShi());
    // Only the target part is checked, since the amount in front of it and the unit behind it are
    // not what this test fixes.
    EXPECT_NE(textOf(other->getResourceNode("panel_day.lab_gold")).find("/30 "), std::string::npos);
    // Every tab of the layout shows for an id other than 89.
    EXPECT_TRUE(shownNode(other->getResourceNode("panel_task_btns.btn_task_3")));
}

TEST_F(HubDaysPages, TheDailyTargetsMeetTheirDaysAndTheGrandPrize) {
    Value rows = makeTable();
    for (int day = 1; day <= 5; ++day)
        rows.asTable().append(makeList({std::to_string(day), "30", "", "", "10001,1000"}));
    // The row with day 0 is the grand prize: its second cell is a number of days, 3, where the
    // rows above hold an amount. It comes last and so becomes row 6.
    rows.asTable().append(makeList({"0", "3", "", "", "10011,300"}));
    world().activity(RawActivity(61).begin(now() - kDay).end(now() + 4 * kDay).rows(rows));
    world().progress(61, R"({"recordRecharge": {"1": 30, "2": 50, "3": 10, "4": 30}})");
    auto* page = openPage<Activity61>(Activity61::kViewName, 61);
    ASSERT_NE(page, nullptr);
    // Days 1, 2 and 4 reach 30; day 3 stops at 10 and day 5 has no entry.
    EXPECT_EQ(page->getRechargeDays(), 3);
    EXPECT_EQ(textOf(page->getResourceNode("lab_gold")), "3 d");
    EXPECT_EQ(page->currentDay(), 2);  // 86,400 s after the start
    EXPECT_EQ(textOf(page->getResourceNode("lab_day")), "2 d");
    // Row 4 is open although the current day is 2, so the button follows the recorded amount and
    // not the date. Row 6 opens because 3 days meet its 3.
    for (int64_t row : {1, 2, 3, 4, 5, 6})
        EXPECT_EQ(enabled(part(page->rowWidget(row), "btn_lingqu")), row != 3 && row != 5)
            << "row " << row;

    // A recharge on day 3 meets its target once the player record changes.
    world().progress(61, R"({"recordRecharge": {"1": 30, "2": 50, "3": 30, "4": 30}})");
    // The message is what makes the open page read the new record. No time is advanced before the
    // checks, so the refresh has to happen within the post itself.
    message::postMessage("currencyRefresh");
    EXPECT_TRUE(enabled(part(page->rowWidget(3), "btn_lingqu")));
    EXPECT_EQ(textOf(page->getResourceNode("lab_gold")), "4 d");
}

TEST_F(HubDaysPages, TheDailyTargetsWithoutAnEndLeaveTheDayUnwritten) {
    world().activity(RawActivity(61)
                         .begin(now() - kDay)
                         .rows(makeList({
                             makeList({"1", "30", "", "", "10001,1000"}),
                             makeList({"0", "1", "", "", "10011,300"}),
                         })));
    auto* page = openPage<Activity61>(Activity61::kViewName, 61);
    ASSERT_NE(page, nullptr);
    // Waits more than a second, so that the empty day label is not just one read before a
    // once-a-second update had its turn.
    advance(1.5);
    EXPECT_TRUE(shownNode(page->getResourceNode("panel_time.sm_yongjiu_time")));
    EXPECT_EQ(textOf(page->getResourceNode("lab_day")), "");
}

TEST_F(HubDaysPages, TheExchangeChecksTheTotalThenTheRowThenTheCosts) {
    // One set-up with its expected page: exchanges made per row and items owned, both as JSON,
    // then the label texts and whether the button of row 1 is open.
    struct Case {
        const char* name;
        const char* exchange;
        const char* owned;
        const char* total;
        const char* row1;
        bool row1Enabled;
        const char* row2;
    };
    // The total left is the 5 in the first row less the exchanges of all rows: 3 + 2 leaves 0/5,
    // and 1 leaves 4/5. Row 1 allows 3 and costs two of item 901, so owning 2 opens it and owning
    // 1 does not. With 7 made, both the total and row 1 stop at 0 instead of going negative, while
    // row 2 keeps its own 2/2.
    const std::vector<Case> cases = {
        {"total used up", R"({"1": 3, "2": 2})", R"({"901": 99})", "0/5", "Exchanges left: 0/3",
         false, "Exchanges left: 0/2"},
        {"owns exactly the cost", R"({"1": 1})", R"({"901": 2})", "4/5", "Exchanges left: 2/3",
         true, "Exchanges left: 2/2"},
        {"one short", R"({"1": 1})", R"({"901": 1})", "4/5", "Exchanges left: 2/3", false,
         "Exchanges left: 2/2"},
        {"more made than allowed", R"({"1": 7})", R"({"901": 99})", "0/5", "Exchanges left: 0/3",
         false, "Exchanges left: 2/2"},
    };
    for (const Case& c : cases) {
        // Puts the case name into failure messages, as the checks in the loop share their lines.
        SCOPED_TRACE(c.name);
        world().activity(RawActivity(29)
                             .begin(now() - kDay)
                             .rows(makeList({
                                 makeList({"5", "3", "901,2", "", "10001,5000"}),
                                 makeList({"", "2", "901,3", "", "10003,20"}),
                                 makeList({"", "", "984,10", "", "10011,100"}),
                             })));
        world().progress(29, std::string(R"({"exchange": )") + c.exchange + "}");
        world().items(c.owned);
        auto* page = openPage<Activity29>(Activity29::kViewName, 29);
        ASSERT_NE(page, nullptr);
        advance(0.5);
        EXPECT_EQ(textOf(page->getResourceNode("lab_left_count")), c.total);
        EXPECT_EQ(textOf(part(page->rowWidget(1), "lab_desc")), c.row1);
        // In the two cases with 99 of item 901 the cost is covered many times over, so the closed
        // button there comes from the limits alone.
        EXPECT_EQ(enabled(part(page->rowWidget(1), "btn_lingqu")), c.row1Enabled);
        EXPECT_EQ(textOf(part(page->rowWidget(2), "lab_desc")), c.row2);
        // A row without a limit reads (0, 0) and never opens.
        EXPECT_EQ(textOf(part(page->rowWidget(3), "lab_desc")), "Exchanges left: 0/0");
        EXPECT_FALSE(enabled(part(page->rowWidget(3), "btn_lingqu")));
        clearScreens();
    }
}

TEST_F(HubDaysPages, TheNoticesShowTheirNumbersInTheShortestForm) {
    EXPECT_EQ(notice::bonusPercent(1.5), "50");
    EXPECT_EQ(notice::bonusPercent(1), "0");
    // In floating point (1.2 - 1) * 100 comes out slightly below 20, so cutting off the fraction
    // would show 19; the result has to be rounded.
    EXPECT_EQ(notice::bonusPercent(1.2), "20");
    // Three icons: the first rightmost, the middle on the origin; two: one slot and 0.
    EXPECT_EQ(notice::dropIconX(3, 0, 100), 100);
    EXPECT_EQ(notice::dropIconX(3, 1, 100), 0);
    EXPECT_EQ(notice::dropIconX(3, 2, 100), -100);
    // All six values fit (count / 2 - index) * gap with whole-number division: for two icons 2 / 2
    // - 0 = 1 gives 100, and for one icon 1 / 2 = 0 gives 0. An even count is therefore not
    // centred on the origin.
    EXPECT_EQ(notice::dropIconX(2, 0, 100), 100);
    EXPECT_EQ(notice::dropIconX(2, 1, 100), 0);
    EXPECT_EQ(notice::dropIconX(1, 0, 100), 0);

    // The empty cell checks that a missing number reads as 0 and still gets its suffix.
    for (const auto& [value, shown] :
         std::vector<std::pair<const char*, const char*>>{{"2", "2x"}, {"1", "1x"}, {"", "0x"}}) {
        world().activity(RawActivity(43).begin(now() - kDay).rows(makeList({makeList({value})})));
        auto* page = openPage<Activity43>(Activity43::kViewName, 43);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(textOf(page->getResourceNode("lab_times")), shown);
        clearScreens();
    }
}

TEST_F(HubDaysPages, TheExtraDropsReadTheirRowsAndKeepOrLoadTheirPictures) {
    const Value rows =
        makeList({makeList({"2", "", "", "", "901,1|902,1|903,1"}),
                  makeList({"1", "", "", "", "984,1|969,1"}), makeList({"3", "", "", "", ""})});
    EXPECT_EQ(notice::dropRowText(182, 1, rows.get(1)), "Extra drops in the story chapters");
    EXPECT_EQ(notice::dropRowText(182, 2, rows.get(2)), "Extra drops in the elite chapters");
    // The first row reads as story chapters under 182 but as elite chapters here, so the activity
    // id takes part in the choice and not the row alone.
    EXPECT_EQ(notice::dropRowText(92, 1, rows.get(1)), "Extra drops in the elite chapters");
    EXPECT_FALSE(notice::dropLook(92).background);
    EXPECT_EQ(notice::dropLook(208).background, notice::dropLook(408).background);
    // Needed beside the comparison above, which two empty backgrounds would pass as well.
    EXPECT_TRUE(notice::dropLook(208).background);

    world().activity(RawActivity(92).begin(now() - kDay).rows(rows));
    auto* page = openPage<Activity92>(Activity92::kViewName, 92);
    ASSERT_NE(page, nullptr);
    auto* list = dynamic_cast<engine::ListView*>(page->getResourceNode("list"));
    ASSERT_NE(list, nullptr);
    // Two rows with items give a text row and an icon row each; the third its text alone.
    ASSERT_EQ(list->getItems().size(), 5u);
    // Items count from 0 and run text, icons, text, icons, text, so 1 and 3 are the icon rows,
    // with one child for each item of their data row.
    EXPECT_EQ(list->getItem(1)->getChildrenCount(), 3u);
    EXPECT_EQ(list->getItem(3)->getChildrenCount(), 2u);
}

TEST_F(HubDaysPages, TheCalendarReadsItsTimesInTheServerZone) {
    // The expected times go through timetool as well, so the test does not depend on the time zone
    // of the machine it runs on.
    const int64_t start = timetool::getLocalTimestamp2(
        timetool::DateRecord{.year = 2027, .month = 5, .day = 1, .hour = 10, .min = 0, .sec = 0});
    const int64_t end = timetool::getLocalTimestamp2(
        timetool::DateRecord{.year = 2027, .month = 5, .day = 3, .hour = 10, .min = 0, .sec = 0});
    const Value text = makeList({"2027.5.1 10:00:00", "2027.5.3 10:00:00", "a.astc"});
    const calendar::EventTimes t = calendar::eventTimes(text, Value());
    ASSERT_TRUE(t.start && t.end);
    EXPECT_EQ(*t.start, start);
    EXPECT_EQ(*t.end, end);
    // One second before the start the text shows the start time itself and not a countdown.
    calendar::TimeTexts before = calendar::timeTexts(text, t, static_cast<double>(start - 1));
    EXPECT_EQ(before.phase, calendar::Phase::NotStarted);
    EXPECT_EQ(before.down, "2027.5.1 10:00:00");
    // The start second already belongs to the event. From there to the end is exactly 48 hours,
    // shown as 2 days and a zero clock.
    calendar::TimeTexts during = calendar::timeTexts(text, t, static_cast<double>(start));
    EXPECT_EQ(during.phase, calendar::Phase::Running);
    EXPECT_EQ(during.down, "Ends in 2 days 00:00:00");
    // The end second no longer belongs to it: the event runs from the start up to, but not
    // including, the end.
    EXPECT_EQ(calendar::phaseAt(t, static_cast<double>(end)), calendar::Phase::Ended);

    // Day numbers from the opening date, over the end of the month.
    const Value days = makeList({3, 5, "b.astc"});
    // The opening date is day 1, so from January 30 day 3 is February 1 and day 5 is February 3,
    // both at midnight.
    const calendar::EventTimes d = calendar::eventTimes(days, Value("2027-1-30"));
    ASSERT_TRUE(d.start && d.end);
    EXPECT_EQ(*d.start, timetool::getLocalTimestamp2(
                            timetool::DateRecord{.year = 2027, .month = 2, .day = 1}));
    EXPECT_EQ(*d.end, timetool::getLocalTimestamp2(
                          timetool::DateRecord{.year = 2027, .month = 2, .day = 3}));
    // The row holds only day numbers, so the text has to be built from the computed start.
    EXPECT_EQ(calendar::timeTexts(days, d, static_cast<double>(*d.start - 1)).down,
              "2027.2.1 00:00:00");

    // An end before the start reads ended once started; a bad date or day 0 reads ended.
    const Value backwards = makeList({"2027.5.3", "2027.5.1", "c.astc"});
    const calendar::EventTimes b = calendar::eventTimes(backwards, Value());
    // The start is tested before the end: one second earlier the event is still not started,
    // although its end has already passed.
    EXPECT_EQ(calendar::phaseAt(b, static_cast<double>(*b.start)), calendar::Phase::Ended);
    EXPECT_EQ(calendar::phaseAt(b, static_cast<double>(*b.start - 1)), calendar::Phase::NotStarted);
    // Time 0 lies long before any of these dates, so the ended phase must come from the unusable
    // start and not from an end that has passed.
    for (const Value& bad : {makeList({"soon", "2027.5.1"}), makeList({0, 5})})
        EXPECT_EQ(calendar::phaseAt(calendar::eventTimes(bad, Value("2027-1-30")), 0),
                  calendar::Phase::Ended);
}

}  // namespace
