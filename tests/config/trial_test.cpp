/*
 * Checks the trial rules against the shipped damage_reward and chaos_1 tables: the next damage
 * goal for a best score, the chaos table a record's type selects, when a bandit shows, and how
 * many bandits lie on the way to a position. The expected numbers are those of the shipped rows,
 * so a change to these tables can fail the tests without a change to the code.
 */
#include "config/trial.h"

#include <gtest/gtest.h>

#include "shipped_tables.h"

namespace {

class TrialShipped : public ShippedTables {};

TEST_F(TrialShipped, NextDamageGoal) {
    struct Case {
        double best;
        int64_t hurt;
        int64_t gold;
    };
    // A goal must lie above the best: 19999.5 still aims at 20000, while exactly 20000 moves on to
    // 40000. From 2060000 on no goal is left and both numbers are 0.
    const Case cases[] = {
        {0, 20000, 20},       {19999.5, 20000, 20},   {20000, 40000, 20}, {580000, 600000, 20},
        {600000, 620000, 40}, {2040000, 2060000, 40}, {2060000, 0, 0},    {5000000, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.best);
        auto g = config::nextDamageGoal(table("damage_reward"), c.best);
        EXPECT_EQ(g.hurt, c.hurt);
        EXPECT_EQ(g.gold, c.gold);
    }
    EXPECT_EQ(config::nextDamageGoal(Value(), 0).hurt, 0);
}

TEST(ChaosTable, NamedByTheRecordsType) {
    // A record without a type falls back to table 1.
    EXPECT_EQ(config::chaosTableName(Value()), "chaos_1");
    EXPECT_EQ(config::chaosTableName(Value(2)), "chaos_2");
}

TEST_F(TrialShipped, BanditVisibility) {
    // Bandit 13 shows once chest 3 is claimed, while fewer than 6 opponents are beaten.
    Value bandit = row("chaos_1", 13);
    // The cases below count on these two values, so a changed row stops the test here.
    ASSERT_EQ(bandit.getInt("beforeInstance"), 3);
    ASSERT_EQ(bandit.getInt("closeInstance"), 6);
    struct Case {
        const char* name;
        int64_t position;
        Value claimed;
        Value killed;
        int64_t enemyIdx;
        bool shows;
    };
    // The closing count is exclusive: 5 beaten still shows the bandit, 6 hides it. The killed list
    // holds positions, so 14 in it leaves bandit 13 alone.
    const Case cases[] = {
        {"chest claimed, 5 beaten", 13, makeList({1, 2, 3}), makeTable(), 5, true},
        {"chest claimed, 6 beaten", 13, makeList({1, 2, 3}), makeTable(), 6, false},
        {"chest not claimed", 13, makeList({1, 2}), makeTable(), 3, false},
        {"bandit beaten", 13, makeList({3}), makeList({13}), 4, false},
        {"another bandit beaten", 13, makeList({3}), makeList({14}), 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(config::banditShows(bandit, c.position, c.claimed, c.killed, c.enemyIdx),
                  c.shows);
    }
    EXPECT_FALSE(config::banditShows(row("chaos_1", 1), 1, makeList({0, 1}), makeTable(), 0));
}

TEST_F(TrialShipped, BanditsASweepMeets) {
    // The count runs from the start up to the given position.
    EXPECT_EQ(config::banditsUpTo(table("chaos_1"), 2), 0);
    EXPECT_EQ(config::banditsUpTo(table("chaos_1"), 5), 1);
    EXPECT_EQ(config::banditsUpTo(table("chaos_1"), 12), 3);
}

}  // namespace
