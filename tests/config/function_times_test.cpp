/*
 * Checks how often a player may use a limited function, which VIP level next raises that number,
 * and how many uses are left. allowance picks the row's column for the VIP level and adds a guild
 * bonus where the id takes one; remaining subtracts the count that usedCount reads from the
 * counter record. The rows come from the shipped table, so the expected numbers follow its data.
 */
#include "config/function_times.h"

#include <gtest/gtest.h>

#include "store_fixture.h"

namespace {

class FunctionTimesShipped : public fixture::ShippedPack {};

TEST_F(FunctionTimesShipped, AllowanceByVipWithFallbackAndGuildBonus) {
    // All four bonuses differ, so a bonus added to the wrong id would show in the sum.
    function_times::GuildBonuses bonuses;
    bonuses.skillPointBuy = 2;
    bonuses.freeCommonDraw = 1;
    bonuses.eliteFights = 3;
    bonuses.skillPointCap = 10;
    struct Case {
        int64_t id, vip;
        bool withBonus;
        int64_t expected;
    };
    // Row 48 gives 5 up to VIP 9 and 10 from VIP 10 on. An unknown id or a VIP level below 0 gives
    // 0, and a bonus does not change that for id 0.
    const Case cases[] = {
        {10053, 0, false, 2},
        {10053, 2, false, 4},
        {10053, 20, false, 70},
        // Above the last column the highest one applies.
        {10053, 21, false, 70},
        {10053, 1000000, false, 70},
        // Only four ids take a guild bonus.
        {10053, 5, true, 10},
        {10055, 5, true, 7},
        {10066, 0, true, 6},
        {10072, 0, true, 6},
        {10085, 0, true, 30},
        // A row with only some columns falls back to the highest lower one.
        {48, 0, false, 5},
        {48, 9, false, 5},
        {48, 10, false, 10},
        {48, 21, false, 10},
        {10051, 7, false, 99999},
        {10052, 20, false, 1},
        {99999, 0, false, 0},
        {0, 0, true, 0},
        {10053, -1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " at VIP " + std::to_string(c.vip));
        EXPECT_EQ(function_times::allowance(c.id, c.vip,
                                            c.withBonus ? bonuses : function_times::GuildBonuses{}),
                  c.expected);
    }
}

TEST_F(FunctionTimesShipped, NextVipOfAnIncrease) {
    // Pairs of a VIP level and the next one that allows more, with 0 for none. From 1 the answer
    // is 3, because 2 brings nothing over 1.
    const std::pair<int64_t, int64_t> cases10053[] = {
        {0, 1}, {1, 3}, {2, 3}, {3, 5}, {9, 11}, {15, 17}, {16, 17}, {17, 0}, {20, 0}, {25, 0}};
    for (auto [vip, next] : cases10053)
        EXPECT_EQ(function_times::nextIncreaseVip(10053, vip), next) << "VIP " << vip;
    // Missing columns count as 0 here, without the allowance's fallback.
    EXPECT_EQ(function_times::nextIncreaseVip(48, 0), 10);
    EXPECT_EQ(function_times::nextIncreaseVip(48, 10), 0);
    EXPECT_EQ(function_times::nextIncreaseVip(10051, 0), 0);
    EXPECT_EQ(function_times::nextIncreaseVip(99999, 0), 0);
}

TEST_F(FunctionTimesShipped, RemainingAfterTheUsedCounts) {
    // The counter record as merged: id -> {used, ..., next reset, per-stage counts}.
    Value counters = makeMap({
        {10053, makeMap({{1, 3}, {3, 1700000000}})},
        {10072, makeMap({{1, 0}, {4, makeMap({{10101, 2}})}})},
        {10055, makeMap({{1, 4}})},
    });
    function_times::GuildBonuses elite;
    elite.eliteFights = 1;
    function_times::GuildBonuses skill;
    skill.skillPointBuy = 1;
    // At VIP 2 the allowance is 4, and 3 are used. At VIP 0 it is only 2, so the next check gives
    // -1: the result is not held at 0.
    EXPECT_EQ(function_times::remaining(10053, 2, counters), 1);
    EXPECT_EQ(function_times::remaining(10053, 0, counters), -1);  // the allowance fell
    EXPECT_EQ(function_times::remaining(10056, 0, counters), 2);   // no entry: nothing used
    // The last two arguments choose the count of one stage, field 4 and then 10101. The allowance
    // is 3 plus the bonus of 1, less 2 used there. Stage 10102 has no count and keeps all 4.
    EXPECT_EQ(function_times::remaining(10072, 0, counters, elite, 4, 10101), 2);
    EXPECT_EQ(function_times::remaining(10072, 0, counters, elite, 4, 10102), 4);
    EXPECT_EQ(function_times::remaining(10055, 3, counters, skill), 2);
    // The third argument names the field to read, here the reset time in field 3. Without it the
    // used count in field 1 is read.
    EXPECT_EQ(function_times::usedCount(counters, 10053, 3), 1700000000);
    EXPECT_EQ(function_times::usedCount(Value(), 10053), 0);
}

}  // namespace
