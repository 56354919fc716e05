/*
 * Checks the rules for promotion in rank, for the protected hours after a promotion, and for
 * tributes. The two table-driven tests feed rows of the guanpin and guanpin_worship tables to the
 * config functions and compare both the decision and the text key that goes with it, so a change
 * to those tables can fail them with no code touched. The protection test needs no table, only
 * times in seconds.
 */
#include "config/official_rank.h"

#include <gtest/gtest.h>

#include "shipped_tables.h"

namespace {

using config::TributeRefusal;

class RankRules : public ShippedTables {};

TEST_F(RankRules, PromotionChecks) {
    struct Case {
        const char* name;
        int64_t rank;
        int64_t level;
        int64_t renown;
        int64_t playerRank;
        bool protection;
        bool allowed;
    };
    const Case cases[] = {
        {"599 renown is short of rank 5", 5, 21, 599, 4, false, false},
        {"600 renown reaches rank 5", 5, 21, 600, 4, false, true},
        {"level 20 is short of rank 5", 5, 20, 600, 4, false, false},
        {"two ranks above", 6, 30, 5000, 4, false, false},
        // Protection guards only the promotion from rank 14 to 15.
        {"14 to 15 while protected", 15, 70, 5000000, 14, true, false},
        {"14 to 15 unprotected", 15, 70, 5000000, 14, false, true},
        {"13 to 14 while protected", 14, 63, 100000, 13, true, true},
        {"no row beyond the top", 16, 90, 99999999, 15, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = config::promotionCheck(table("guanpin"), c.rank, c.level, c.renown, c.playerRank,
                                        c.protection);
        EXPECT_EQ(r.allowed, c.allowed);
        EXPECT_EQ(r.textKey,
                  c.allowed ? "ui_military_jinsheng_ok" : "ui_military_jinsheng_condition");
    }
    // The cost is what a promotion takes out of the renown held: 600 less 120 leaves 480, and that
    // must equal the row's keepRenown.
    auto ok = config::promotionCheck(table("guanpin"), 5, 21, 600, 4, false);
    EXPECT_EQ(ok.costRenown, 120);
    EXPECT_EQ(600 - ok.costRenown, row("guanpin", 5).getInt("keepRenown"));
    // A refusal names the rank just below the one asked for, 5 - 1 = 4.
    auto refused = config::promotionCheck(table("guanpin"), 5, 21, 599, 4, false);
    EXPECT_EQ(refused.rankBelowName, "guanpin_name4");
}

TEST(RankProtection, RunsForTheSettingsHours) {
    const int64_t promoted = 1700000000;
    // The end is exclusive. Eight hours are 28800 seconds, so protection still runs at 1700028799
    // and is over at 1700028800.
    EXPECT_TRUE(config::rankProtectionRunning(promoted, 8, promoted + 8 * 3600 - 1));
    EXPECT_FALSE(config::rankProtectionRunning(promoted, 8, promoted + 8 * 3600));
    // A promotion time of 0 gives no protection, although second 100 would lie inside eight hours
    // counted from 0.
    EXPECT_FALSE(config::rankProtectionRunning(0, 8, 100));
}

TEST_F(RankRules, TributeChecks) {
    struct Case {
        const char* name;
        int64_t row;
        bool ownRank;
        int64_t silver;
        int64_t timesLeft;
        TributeRefusal expected;
        const char* tip;
    };
    // Row 2 is covered at exactly 66666 silver. A shortfall has an empty tip, unlike the other two
    // refusals, which name a text.
    const Case cases[] = {
        {"free row with no silver", 1, false, 0, 1, TributeRefusal::None, ""},
        {"paid row covered", 2, false, 66666, 1, TributeRefusal::None, ""},
        {"paid row short", 2, false, 66665, 1, TributeRefusal::CostNotCovered, ""},
        {"the player's own rank", 1, true, 0, 1, TributeRefusal::OwnRank,
         "ui_military_chaogong_not_ziji"},
        {"no tribute left today", 1, false, 0, 0, TributeRefusal::NoTimesLeft,
         "net_server_error_205"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only id 10001 reports the silver and other ids report 0, so the covered case passes only
        // if the check asks for that id.
        config::HeldCount held = [&](int64_t id) { return id == 10001 ? c.silver : 0; };
        auto r = config::tributeCheck(row("guanpin_worship", c.row), c.ownRank, held, c.timesLeft);
        EXPECT_EQ(r.refusal, c.expected);
        EXPECT_EQ(r.tipKey, c.tip);
        // Being free belongs to the row and not to the outcome: row 1 stays free even when the
        // tribute is refused.
        EXPECT_EQ(r.free, c.row == 1);
    }
}

}  // namespace
