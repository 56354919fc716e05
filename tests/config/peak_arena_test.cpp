/*
 * Checks how a match moves the star, which tier reward is offered next, which opponent teams are
 * hidden, and how a star is drawn. The fixture tests read the pvp_peak_star table, so their
 * expected numbers depend on its rows. The last test uses a small handmade table and an empty one
 * to reach absent cells, gaps in the keys and missing rewards.
 */
#include "config/peak_arena.h"

#include <gtest/gtest.h>

#include "shipped_tables.h"

namespace {

using config::MatchResult;

class PeakRules : public ShippedTables {
protected:
    static Value stars() { return table("pvp_peak_star"); }
};

// A loss takes one star and a win adds one, or two when the streak is above 3: from 10, streak 3
// gives 11 and streak 4 gives 12. Results stay within 0 and 20, so 19 with a double win stops at
// 20. Star 4 is kept on a loss while 12 is not, so protection can't be worked out as every fourth
// star.
TEST_F(PeakRules, StarAfterAMatch) {
    const struct {
        const char* what;
        int64_t star;
        MatchResult result;
        int64_t streak;
        int64_t after;
    } cases[] = {
        {"a loss at a tier's first star keeps it", 4, MatchResult::Lost, 0, 4},
        {"a loss below it takes one", 5, MatchResult::Lost, 0, 4},
        {"a loss at star 0", 0, MatchResult::Lost, 0, 0},
        {"a loss at star 12 is not protected", 12, MatchResult::Lost, 0, 11},
        {"a win", 10, MatchResult::Won, 3, 11},
        {"a win after a streak above 3", 10, MatchResult::Won, 4, 12},
        {"held at the top", 19, MatchResult::Won, 4, 20},
        {"a win at the top", 20, MatchResult::Won, 9, 20},
        {"a loss at the top", 20, MatchResult::Lost, 0, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(config::peakStarAfterMatch(stars(), c.star, c.result, c.streak), c.after);
    }
}

// The reward offered is the lowest one not yet claimed, whether reached or not, and claimable then
// tells if the star is high enough. At star 10 with 4 claimed, 8 is offered and can be taken; with
// 8 claimed too, 12 is offered but out of reach. An offered star of 0 means nothing is left.
TEST_F(PeakRules, TierRewardToOffer) {
    const struct {
        const char* what;
        int64_t star;
        const char* claimed;
        int64_t offered;
        bool claimable;
    } cases[] = {
        {"none reached yet", 2, "[]", 4, false},
        {"the first reached", 5, "[]", 4, true},
        {"the first not claimed", 10, "[4]", 8, true},
        {"the next beyond the claimed", 10, "[4, 8]", 12, false},
        {"claimed as a set", 10, R"({"4": true, "8": true})", 12, false},
        {"at the star itself", 12, "[4, 8]", 12, true},
        {"every reward claimed", 20, "[4, 8, 12, 16, 20]", 0, false},
        {"a star beyond the table", 1000000000000, "[4, 8, 12, 16]", 20, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = config::peakTierReward(stars(), c.star, fixture::table(c.claimed));
        EXPECT_EQ(r.star, c.offered);
        EXPECT_EQ(r.claimable, c.claimable);
        EXPECT_EQ(r.refusalTip, c.claimable ? "" : "dfyw_no_awards_get_tip2");
    }
}

// Teams are hidden from the last one back: a count of 1 hides team 3, and 2 hides teams 2 and 3.
TEST_F(PeakRules, OpponentTeamsHiddenByTheOwnStar) {
    const struct {
        int64_t star;
        int64_t sealed;
        bool hidden[3];
    } cases[] = {
        {0, 0, {false, false, false}},  {8, 1, {false, false, true}},   {9, 2, {false, true, true}},
        {10, 3, {true, true, true}},    {11, 0, {false, false, false}},  // the table's 4 hides none
        {20, 0, {false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.star);
        const int64_t sealed = config::peakSealedTeams(stars(), c.star);
        EXPECT_EQ(sealed, c.sealed);
        // Teams count from 1 and the array from 0, hence team - 1.
        for (int64_t team = 1; team <= 3; ++team)
            EXPECT_EQ(config::peakTeamSealed(sealed, team), c.hidden[team - 1]) << team;
    }
}

TEST_F(PeakRules, TierAndLitStarsShown) {
    // The tier number falls as the star rises, from 5 at the bottom to 0 at the top. Lit stars
    // start again in a new tier: star 3 lights 3 in tier 5, star 5 lights 1 in tier 4.
    const struct {
        int64_t star;
        int64_t tier;
        int64_t lit;
    } cases[] = {
        {0, 5, 0},  {3, 5, 3},  {5, 4, 1},
        {19, 1, 3}, {20, 0, 0}, {21, 5, 1},  // no row: drawn as star 1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.star);
        auto shown = config::peakStarShown(stars(), c.star);
        EXPECT_EQ(shown.tier, c.tier);
        EXPECT_EQ(shown.litStars, c.lit);
    }
    EXPECT_EQ(config::peakTopStar(stars()), 20);
}

TEST(PeakTable, TopStarAndDefaultsOfASmallTable) {
    // The keys have gaps and are out of order, so the top star has to be the highest key, 7, and
    // neither the row count of 3 nor the last row written.
    Value stars = fixture::table(R"({"0": {"level": 2}, "7": {}, "3": {"showStar": 2}})");
    EXPECT_EQ(config::peakTopStar(stars), 7);
    EXPECT_EQ(config::peakTopStar(makeTable()), 0);
    // A row without a tier is the lowest tier; without star 1 the fallback row is empty too.
    EXPECT_EQ(config::peakStarShown(stars, 7).tier, 5);
    EXPECT_EQ(config::peakStarShown(stars, 9).tier, 5);
    EXPECT_EQ(config::peakStarShown(stars, 3).litStars, 2);
    // Without rewards in the table nothing is offered.
    auto r = config::peakTierReward(stars, 7, makeTable());
    EXPECT_EQ(r.star, 0);
    EXPECT_FALSE(r.claimable);
    // With no rows there is no star to change.
    EXPECT_EQ(config::peakStarAfterMatch(makeTable(), 0, MatchResult::Won, 5), 0);
}

}  // namespace
