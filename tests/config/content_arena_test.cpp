// Content check of the shipped peak arena star table: one row per star from 0 to the top star,
// with the tiers, lit stars, protections, hidden teams and tier rewards as the game fixes them.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "shipped_tables.h"

namespace {

class ArenaContent : public ShippedTables {};

TEST_F(ArenaContent, PeakStarsAsGiven) {
    Value stars = table("pvp_peak_star");
    ASSERT_EQ(stars.asTable().size(), 21u);
    const std::set<int64_t> protectedStars = {0, 4, 8, 20}, tierRewards = {4, 8, 12, 16, 20};
    for (int64_t s = 0; s <= 20; ++s) {
        SCOPED_TRACE(s);
        Value r = row("pvp_peak_star", s);
        ASSERT_TRUE(r.isTable());
        const bool top = s == 20;
        const int64_t tier = top ? 0 : 5 - s / 4;
        EXPECT_EQ(r.getInt("level"), tier);
        EXPECT_EQ(r.getInt("showStar"), top ? 0 : s % 4);
        EXPECT_EQ(r.getInt("protectLower"), protectedStars.contains(s) ? 1 : 0);
        EXPECT_EQ(r.getInt("sealTeam"), s <= 7 ? 0 : s <= 16 ? s - 7 : 10);
        EXPECT_EQ(r.get("breakStarReward").isNil(), !tierRewards.contains(s));
        EXPECT_EQ(r.get("endReward").isNil(), top);
        EXPECT_EQ(r.getInt("needStar"), top ? 0 : 3);
        EXPECT_EQ(r.getInt("matchStarUp"), top ? 0 : tier >= 3 ? 5 : 10);
        EXPECT_EQ(r.getString("nameString"), "df_star_" + std::to_string(s));
        // Rewards are silver, gold and honor.
        for (const char* cell : {"dailyReward", "beFightWinReward", "breakStarReward", "endReward"})
            if (const Table* pairs = r.get(cell).tablePtr())
                pairs->forEachIndex([&](int64_t, const Value& p) {
                    const int64_t id = p.getInt(1);
                    EXPECT_TRUE(id == 10001 || id == 10002 || id == 10005) << cell << " " << id;
                });
    }
}

}  // namespace
