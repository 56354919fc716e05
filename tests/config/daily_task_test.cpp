/*
 * Checks which daily tasks a player is shown and in what order, how far each has come, what the
 * activity chests offer and when the red dot lights. Most tests build a small server record by
 * hand, pass it to daily_task or task_judgment together with a level and stage progress, and
 * compare the result with the shipped tables' values. The tests of the button and text key rules
 * need no tables and use rows made on the spot. Expected ids, targets and scores therefore follow
 * the shipped data and have to change with it.
 */
#include "config/daily_task.h"

#include <gtest/gtest.h>

#include "store_fixture.h"

namespace {

using daily_task::ChestState;

// Story progress with the given stages of dungeon type 1 passed: {chapter, place}.
Value passed(std::initializer_list<std::pair<int64_t, int64_t>> stages) {
    Value dungeon = makeTable();
    Value type1 = makeTable();
    // type1 goes into dungeon while still empty and is filled afterwards, so the helper relies on
    // both values referring to the same table.
    dungeon.set(1, type1);
    for (auto [chapter, place] : stages) {
        // The chapter's table is made only once. Without the test, {3, 3} would replace the table
        // that already holds {3, 2}, and the first stage would be lost.
        if (!type1.get(chapter).isTable()) type1.set(chapter, makeTable());
        // The entry itself marks the stage as passed, and 0 is enough: tasks 1, 3, 6 and 12 are
        // missing at level 90 without stages but present at level 12 with them.
        type1.get(chapter).set(place, 0);
    }
    return dungeon;
}

class DailyTaskShipped : public fixture::ShippedPack {};

TEST_F(DailyTaskShipped, ListFilteredThenCompleteFirstThenById) {
    const Value someStages = passed({{1, 7}, {2, 6}, {3, 2}, {3, 3}});
    struct Case {
        const char* what;
        int64_t level;
        Value dungeon;
        Value dailyRecord;
        std::vector<int64_t> expected;
    };
    // In the third case 1, 7 and 16 have reached their targets and lead in id order. Task 3 has
    // some progress but not enough, so it stays with the rest, again by id, and 8 is gone because
    // rewardLine names it.
    const Case cases[] = {
        {"a new player", 1, makeTable(), makeTable(), {8, 16, 18}},
        {"stages gate their tasks whatever the level",
         90,
         makeTable(),
         makeTable(),
         {7, 8, 9, 11, 14, 15, 16, 18, 19, 20, 21}},
        {"level and stages",
         12,
         someStages,
         makeMap({{"record", makeMap({{1, 10}, {3, 1}, {7, 1}, {16, 1}, {20, 0}})},
                  {"rewardLine", makeList({8})}}),
         {1, 7, 16, 3, 6, 11, 12, 18, 20}},
        {"claimed tasks leave the list",
         12,
         someStages,
         makeMap({{"rewardLine", makeList({1, 3, 6, 7, 8, 11, 12, 16, 18})}}),
         {20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int64_t> ids;
        for (auto& e : daily_task::dailyTaskList(c.level, c.dailyRecord, c.dungeon))
            ids.push_back(e.id);
        // Comparing whole vectors checks the order as well as the selection.
        EXPECT_EQ(ids, c.expected);
    }
}

TEST_F(DailyTaskShipped, ProgressAgainstTarget) {
    Value record = makeMap({{"record", makeMap({{18, 12}, {2, 4}})}});
    auto done = task_judgment::judgeDaily(18, tsv::commonRow("daily_task", 18), record);
    // Reaching the target exactly is enough: 12 of 12 is complete, while task 2 with 4 of 5 is
    // not.
    EXPECT_TRUE(done.complete);
    EXPECT_EQ(done.progress, 12);
    EXPECT_EQ(done.target, 12);
    auto part = task_judgment::judgeDaily(2, tsv::commonRow("daily_task", 2), record);
    EXPECT_FALSE(part.complete);
    EXPECT_EQ(part.progress, 4);
    EXPECT_EQ(part.target, 5);
    // A player without any record has progress 0 rather than an error.
    EXPECT_EQ(task_judgment::judgeDaily(3, tsv::commonRow("daily_task", 3), Value()).progress, 0);
}

TEST(DailyTaskRules, GoButtonAndTextKeys) {
    EXPECT_FALSE(daily_task::hasGoButton(49));  // the day's task count: task 18
    EXPECT_FALSE(daily_task::hasGoButton(40));  // spending a currency
    EXPECT_TRUE(daily_task::hasGoButton(47));
    EXPECT_TRUE(daily_task::hasGoButton(11));

    Value daily = makeMap({{"type", 47}, {"target", 10}});
    Value own = makeMap({{"type", 47}, {"name", "task_own_name"}, {"desc", "task_own_desc"}});
    // This row has no type, so its text key must come from recordType, 11, and not from taskId,
    // 10. Rows with a type use that number, unless they carry a name or desc of their own, which
    // wins.
    Value pool = makeMap({{"id", 1}, {"taskId", 10}, {"recordType", 11}});
    EXPECT_EQ(daily_task::taskNameKey(daily), "activity_task_name_47");
    EXPECT_EQ(daily_task::taskDescKey(daily), "activity_task_desc_47");
    EXPECT_EQ(daily_task::taskNameKey(own), "task_own_name");
    EXPECT_EQ(daily_task::taskDescKey(own), "task_own_desc");
    EXPECT_EQ(daily_task::taskDescKey(pool), "activity_task_desc_11");

    // The daily conditions are not one unbroken range: 20 lies between 1 and 153 and is refused.
    EXPECT_TRUE(task_judgment::isDailyCondition(153));
    EXPECT_TRUE(task_judgment::isDailyCondition(1));
    EXPECT_FALSE(task_judgment::isDailyCondition(20));
    EXPECT_FALSE(task_judgment::isDailyCondition(0));
}

TEST_F(DailyTaskShipped, ActivityChests) {
    struct Case {
        int64_t score;
        Value claimed;
        std::vector<ChestState> expected;
        double filled;
    };
    // The claimed list holds chest numbers counted from 1. At 90 points with chest 1 claimed, the
    // second chest is open but the third, which needs 135, is still locked. The last case claims
    // chest 2 alone, so claims need not follow the order of the chests.
    const Case cases[] = {
        {0,
         makeTable(),
         {ChestState::Locked, ChestState::Locked, ChestState::Locked, ChestState::Locked},
         0},
        {45,
         makeTable(),
         {ChestState::Claimable, ChestState::Locked, ChestState::Locked, ChestState::Locked},
         45.0 / 155},
        {90,
         makeList({1}),
         {ChestState::Claimed, ChestState::Claimable, ChestState::Locked, ChestState::Locked},
         90.0 / 155},
        // The tasks give 220 points: beyond 155 the bar stays full and every chest opens.
        {220,
         makeList({2}),
         {ChestState::Claimable, ChestState::Claimed, ChestState::Claimable, ChestState::Claimable},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        auto bar =
            daily_task::activityBar(makeMap({{"score", c.score}, {"scoreRewardLine", c.claimed}}));
        EXPECT_EQ(bar.maxNum, 155);
        EXPECT_DOUBLE_EQ(bar.filled, c.filled);
        std::vector<ChestState> states;
        for (auto& chest : bar.chests)
            states.push_back(chest.state);
        EXPECT_EQ(states, c.expected);
    }
    // An empty record still gives the whole bar, with its chests. 135 of 155 points is about 87.1
    // percent, and the position is expected to be exactly 87.
    auto bar = daily_task::activityBar(Value());
    ASSERT_EQ(bar.chests.size(), 4u);
    EXPECT_EQ(bar.chests[2].needNum, 135);
    EXPECT_DOUBLE_EQ(bar.chests[2].position, 87);
}

TEST_F(DailyTaskShipped, RedDotFromACompleteTaskOrAClaimableChest) {
    EXPECT_FALSE(daily_task::dailyRedDot(1, makeTable(), makeTable()));
    // Task 16 is on the list of a level 1 player and a single count completes it, so the dot
    // lights without any score.
    EXPECT_TRUE(daily_task::dailyRedDot(1, makeMap({{"record", makeMap({{16, 1}})}}), makeTable()));
    // Progress on a task the player cannot see yet does not count.
    EXPECT_FALSE(daily_task::dailyRedDot(1, makeMap({{"record", makeMap({{9, 1}})}}), makeTable()));
    // At 45 points the first chest can be claimed. Once it is in scoreRewardLine, as in the next
    // check, the dot goes out again.
    EXPECT_TRUE(daily_task::dailyRedDot(1, makeMap({{"score", 45}}), makeTable()));
    EXPECT_FALSE(daily_task::dailyRedDot(
        1, makeMap({{"score", 45}, {"scoreRewardLine", makeList({1})}}), makeTable()));
}

TEST_F(DailyTaskShipped, PassTasksByListAndNumber) {
    // Each entry is a task number with its progress and a flag. Task 3 has progress 1 with the
    // flag set and is expected as a complete 3 of 3, so the flag outweighs the count. Number 99
    // yields no task.
    Value offered = makeMap({
        {10, makeList({0, 0})},
        {1, makeList({10, 0})},
        {28, makeList({500, 0})},
        {3, makeList({1, 1})},
        {99, makeList({0, 0})},
    });
    struct Row {
        int64_t number, recordType, target, progress;
        bool complete;
    };
    std::vector<Row> got;
    for (auto& t : daily_task::passTasks(1, offered))
        got.push_back({t.taskNumber, t.recordType, t.target, t.progress, t.complete});
    // Task 10 of list 1 counts type 11: the number is the key within the list, not the type.
    const Row expected[] = {{10, 11, 1, 0, false},
                            {28, 40, 1000, 500, false},
                            {1, 1, 10, 10, true},
                            {3, 3, 3, 3, true}};
    // The loop below indexes got by the expected rows, so a shorter result has to stop the test
    // here. Unlike the daily list, the unfinished tasks 10 and 28 come before the complete 1 and
    // 3.
    ASSERT_EQ(got.size(), std::size(expected));
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(expected[i].number);
        EXPECT_EQ(got[i].number, expected[i].number);
        EXPECT_EQ(got[i].recordType, expected[i].recordType);
        EXPECT_EQ(got[i].target, expected[i].target);
        EXPECT_EQ(got[i].progress, expected[i].progress);
        EXPECT_EQ(got[i].complete, expected[i].complete);
    }
    // Number 10 means another task in list 2: type 13 with target 20, where list 1 has type 11
    // with target 1. The list number is part of the key.
    auto weekly = daily_task::passTasks(2, makeMap({{10, makeList({5, 0})}}));
    ASSERT_EQ(weekly.size(), 1u);
    EXPECT_EQ(weekly[0].recordType, 13);
    EXPECT_EQ(weekly[0].target, 20);
    EXPECT_EQ(weekly[0].exp, 150);
}

}  // namespace
