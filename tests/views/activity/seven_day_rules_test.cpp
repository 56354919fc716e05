// The seven-day screens' rules over small records: the day list and the day shown first, the
// day number at its edges, the claim and done tests of the row kinds, the offer's price, the
// chest states and bar, the task plan and the record comparison that refreshes the task page.

#include "views/activity/seven_day_rules.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "base/clock.h"
#include "base/json.h"
#include "utils/foo/time.h"

namespace {

using seven_day::ChestState;
using seven_day::GatheredRow;
using ::testing::ElementsAre;

// A text that does not parse fails the test but does not stop it: the caller goes on with an empty
// Value, and the failure prints the text.
Value json(std::string_view text) {
    auto v = jsonDecode(text);
    EXPECT_TRUE(v) << text;
    return v ? *v : Value();
}

TEST(SevenDayRules, DaysAreTheTabRowsDistinctDaysAndBadRowsAreLeftOut) {
    // Rows: day 3, day 1, no kind, day 3 again, no day.
    const std::vector<seven_day::Day> days = seven_day::readDays(
        json(R"([[3, 1, "a", 3], [1, 2, "b", [1, 2]], [2], [3, 3, "c", 3], ["", 1, "d", 1]])"));
    // The result is ordered by day, though day 3 comes first in the input. Tab rows keep their
    // original places counted from 1, so day 3 holds rows 1 and 4 even though row 3 was dropped in
    // between. The size is asserted because the lines below index into the list.
    ASSERT_EQ(days.size(), 2u);
    EXPECT_EQ(days[0].number, 1);
    EXPECT_THAT(days[0].tabRows, ElementsAre(2));
    EXPECT_EQ(days[1].number, 3);
    EXPECT_THAT(days[1].tabRows, ElementsAre(1, 4));
}

TEST(SevenDayRules, TheDayShownFirstIsTheLastOpenDayOrTheFirstUnchosen) {
    // Day numbers may have gaps. With today 4 the last listed day not after it is 3, so index 1 is
    // shown. With today 1 nothing is open yet, and index 0 comes back with open set to false.
    const std::vector<seven_day::Day> days = {{2, {1}}, {3, {2}}, {5, {3}}};
    struct Case {
        int64_t today;
        size_t index;
        bool open;
    };
    for (const Case& c : {Case{1, 0, false}, Case{2, 0, true}, Case{4, 1, true}, Case{5, 2, true},
                          Case{9, 2, true}}) {
        SCOPED_TRACE(c.today);
        const auto first = seven_day::firstShownDay(days, c.today);
        ASSERT_TRUE(first);
        EXPECT_EQ(first->index, c.index);
        EXPECT_EQ(first->open, c.open);
    }
    // Without days there is no index to give, so the result is empty and callers must test it
    // before reading it.
    EXPECT_FALSE(seven_day::firstShownDay({}, 3));
}

TEST(SevenDayRules, DayNumberIsOneBeforeTheBeginAndTwoAtExactlyOneDay) {
    constexpr double kBegin = 1767225600;
    // The day is the number of full days since the begin, plus one: 86399 seconds are still day 1
    // and 86400 make day 2. A time before the begin does not go below 1.
    for (const auto& [now, day] : std::vector<std::pair<double, int64_t>>{
             {kBegin - 5000, 1}, {kBegin, 1}, {kBegin + 86399, 1}, {kBegin + 86400, 2}}) {
        SCOPED_TRACE(now);
        // Both clocks are set to the same moment, so the result does not depend on which one the
        // day count reads.
        clocks::setServerTimeSource([now] { return now; });
        clocks::setDeviceTimeSource([now] { return now; });
        EXPECT_EQ(timetool::getTodayWhatDayByTimestamp(kBegin), day);
    }
    // The sources are global, so they are emptied here; otherwise the last fixed time would stay
    // in force for the tests that run after this one.
    clocks::setServerTimeSource({});
    clocks::setDeviceTimeSource({});
}

TEST(SevenDayRules, RowsClaimAndTurnDoneByTheirSource) {
    const Value login = json(R"({"recordDay": [1, 3], "rewardLine": [1]})");
    // The key is the row's index in its activity, not a day: row 2 reads 60 and is met, while row
    // 1 with the same tier finds no entry.
    const Value daily = json(R"({"recordRecharge": {"2": 60}})");
    const Value total = json(R"({"totalRecharge": 300})");
    const Value offers = json(R"({"exchange": [2]})");
    // Record keys as the merge writes them: numbers.
    Value counts = makeTable();
    counts.set(int64_t{2001}, 3);
    const Value counter = makeMap({{"record", counts}});
    struct Case {
        const char* name;
        // A gathered row is the source activity, the row's index there and its cells. The activity
        // decides which part of the progress the two tests read.
        GatheredRow row;
        Value progress;
        int64_t today;
        bool claimable;
        bool done;
    };
    // Claimable and done are separate answers. A claimed sign-in row and a bought offer give true
    // for both, so a caller has to ask for done first or it would offer the reward again.
    const Case cases[] = {
        {"login row of today, recorded", {162, 3, json(R"([3, 3])")}, login, 3, true, false},
        {"login row recorded but of another day",
         {162, 3, json(R"([3, 3])")},
         login,
         4,
         false,
         false},
        {"login row of today, not recorded", {162, 2, json(R"([2, 2])")}, login, 2, false, false},
        {"login row claimed", {162, 1, json(R"([1, 1])")}, login, 1, true, true},
        {"login row without a day", {162, 4, json(R"([])")}, login, 9999, false, false},
        {"daily tier met at its index", {163, 2, json(R"([60, 3])")}, daily, 3, true, false},
        {"daily tier at another index", {163, 1, json(R"([60, 1])")}, daily, 3, false, false},
        {"total tier met", {164, 1, json(R"([300, 3])")}, total, 3, true, false},
        {"total tier above", {164, 2, json(R"([600, 4])")}, total, 3, false, false},
        {"offer not bought", {165, 1, json(R"([[600, 300], 1])")}, offers, 1, true, false},
        {"offer bought", {165, 2, json(R"([[600, 300], 3])")}, offers, 3, true, true},
        {"counter met", {166, 1, json(R"([2001, 3])")}, counter, 1, true, false},
        {"counter without record never claims",
         {166, 2, json(R"([2002, 0])")},
         counter,
         1,
         false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(seven_day::rowClaimable(c.row, c.progress, c.today), c.claimable);
        EXPECT_EQ(seven_day::rowDone(c.row, c.progress), c.done);
    }
}

TEST(SevenDayRules, AnOfferPriceIsTwoNumbers) {
    const auto good = seven_day::offerPrice(json(R"([[600, 300], 1])"));
    ASSERT_TRUE(good);
    EXPECT_EQ(good->list, 600);
    EXPECT_EQ(good->offer, 300);
    // In turn: a plain number instead of a pair, a pair with one number missing, a text in place
    // of a number, and a row without cells.
    for (const char* bad : {R"([300, 1])", R"([[600], 1])", R"([["a", 300], 1])", R"([])"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(seven_day::offerPrice(json(bad)));
    }
}

TEST(SevenDayRules, ChestsAreClaimableFromTheirNeedOnAndTheBarIsCapped) {
    const std::set<double> claimed = {1};
    // Arguments are the chest's number, its need, the claimed numbers and the score. Claimed wins
    // over the score, and a score equal to the need is enough: 320 opens the chest at 320.
    EXPECT_EQ(seven_day::chestState(1, 100, claimed, 320), ChestState::Claimed);
    EXPECT_EQ(seven_day::chestState(2, 320, claimed, 320), ChestState::Claimable);
    EXPECT_EQ(seven_day::chestState(3, 600, claimed, 320), ChestState::Locked);
    // 320 of 600 is 53.3 percent, cut to 53. A score above the last need stops at 100, and a need
    // of 0 gives 0 instead of a division by zero.
    EXPECT_EQ(seven_day::chestBarPercent(320, 600), 53);
    EXPECT_EQ(seven_day::chestBarPercent(900, 600), 100);
    EXPECT_EQ(seven_day::chestBarPercent(0, 0), 0);
    // The chest is centred on its share of the bar: 300/600 of 1000 is 500, less half its width of
    // 100, gives 450. With a highest need of 0 the share is 0, which leaves -50.
    EXPECT_EQ(seven_day::chestX(300, 600, 1000, 100), 450);
    EXPECT_EQ(seven_day::chestX(0, 0, 1000, 100), -50);
}

TEST(SevenDayRules, TaskPlanGroupsTasksByDayAndTypeAndKeepsScoreRows) {
    const seven_day::TaskPlan plan = seven_day::readTaskPlan(json(R"([
        [1000, 2, "", 1, [[10001, 1]]], [2001, 5, "", 1], [1000, 4, "", 1],
        [0, 50, 1], [2002, 3, "", 2], [0, 120], [1003, 1, 30]])"));
    // A first cell of 0 marks a score row, here rows 4 and 6. Indices count all rows together, so
    // the tasks of type 1000 on day 1 are rows 1 and 3.
    EXPECT_THAT(plan.scoreRows, ElementsAre(4, 6));
    EXPECT_EQ(plan.dayCount(), 3);  // day 0 (no day), 1 and 2
    EXPECT_THAT(plan.days.at(1).at(1000), ElementsAre(1, 3));
    EXPECT_THAT(plan.days.at(1).at(2001), ElementsAre(2));
    EXPECT_THAT(plan.days.at(2).at(2002), ElementsAre(5));
    EXPECT_THAT(plan.days.at(0).at(1003), ElementsAre(7));
}

TEST(SevenDayRules, ARecordChangesWhenAnEntryIsNewOrDiffers) {
    const Value copy = json(R"({"0": 40, "2001": 1})");
    struct Case {
        const char* record;
        bool changed;
    };
    // The comparison runs over the entries of the new record. An entry that vanished is therefore
    // no change, an added entry is one even at 0, and a record that is not a table never counts.
    for (const Case& c :
         {Case{R"({"0": 40, "2001": 1})", false}, Case{R"({"0": 60, "2001": 1})", true},
          Case{R"({"0": 40, "2001": 1, "2002": 0})", true}, Case{R"({"0": 40})", false},
          Case{R"(7)", false}}) {
        SCOPED_TRACE(c.record);
        EXPECT_EQ(seven_day::recordChanged(json(c.record), copy), c.changed);
    }
    // Against an empty copy each entry is new, so a first record is reported as a change.
    EXPECT_TRUE(seven_day::recordChanged(json(R"({"0": 1})"), Value()));
}

TEST(SevenDayRules, TheTaskScoreIsRecordEntryZero) {
    // The score sits inside the record table under key 0. A record that is a bare number, or no
    // record at all, reads as 0.
    EXPECT_EQ(seven_day::taskScore(json(R"({"record": {"0": 60}})")), 60);
    EXPECT_EQ(seven_day::taskScore(json(R"({"record": 60})")), 0);
    EXPECT_EQ(seven_day::taskScore(json(R"({})")), 0);
}

}  // namespace
