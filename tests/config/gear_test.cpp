/*
 * Pins the gem and equipment rules with exact numbers. The gem tests read rows through the
 * ShippedTables fixture, so a change to the shipped tables can fail them while the code stays the
 * same. The equipment recipe and one wash-target case use maps built in place, which keeps them
 * independent of that data.
 */
#include "config/gear.h"

#include <gtest/gtest.h>

#include "config/row_index.h"
#include "shipped_tables.h"

namespace {

using config::ItemCount;

class GearRules : public ShippedTables {};

TEST_F(GearRules, WashCostByLockedAttributes) {
    struct Case {
        int64_t gem;
        int64_t washable;
        int64_t locked;
        int64_t cost;
    };
    // Locking every washable attribute brings the cost to 0, for 4 of 4 as for 3 of 3; below that,
    // gem 70014 rises from 2 with no lock to 6 with two.
    const Case cases[] = {
        {70014, 4, 0, 2}, {70014, 4, 2, 6},  {70014, 4, 4, 0},  {70014, 3, 3, 0},
        {70012, 4, 1, 2}, {70016, 4, 3, 24}, {70015, 4, 2, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.gem) + " locked " + std::to_string(c.locked));
        EXPECT_EQ(config::gemWashCost(row("gem", c.gem), c.washable, c.locked),
                  (ItemCount{991, c.cost}));
    }
}

TEST_F(GearRules, GemExperienceInvestedAndNextTarget) {
    Value byQuality = config::indexRows(table("gem_levelup"), {{"id"}, {"level", 1}});
    auto p = config::gemProgress(byQuality.get(6), 3, 7, 10);
    // Level 3 has two finished steps behind it, 90 and 123, and the 7 held toward the next one is
    // added on top.
    EXPECT_EQ(p.invested, 90 + 123 + 7);
    ASSERT_TRUE(p.nextExp);
    EXPECT_EQ(*p.nextExp, 160);

    auto fresh = config::gemProgress(byQuality.get(2), 1, 0, 10);
    EXPECT_EQ(fresh.invested, 0);
    EXPECT_EQ(fresh.nextExp, 20);

    auto top = config::gemProgress(byQuality.get(4), 10, 0, row("gem", 70014).getInt("maxLevel"));
    // Level 10 sums nine steps, one for each level already left.
    EXPECT_EQ(top.invested, 40 + 55 + 70 + 90 + 110 + 130 + 155 + 180 + 205);
    EXPECT_FALSE(top.nextExp);
}

TEST_F(GearRules, WashTargetFallsBackToRowOne) {
    Value wash = table("gem_wash_gailv");
    EXPECT_EQ(config::gemWashTarget(wash, 1), 300);
    EXPECT_EQ(config::gemWashTarget(wash, 4), 2400);
    // Past the last row the screen reads row 1, which has none.
    EXPECT_EQ(config::gemWashTarget(wash, 5), 0);
    // A row 1 with a value makes the fallback visible: target 3 is absent, so row 1's 50 comes
    // back.
    Value withFirst = makeMap({{1, makeMap({{"washExp", 50}})}});
    EXPECT_EQ(config::gemWashTarget(withFirst, 3), 50);
}

TEST(EquipRecipe, FragmentsComponentsOrNone) {
    Value equip = makeMap({
        {201, makeMap({{"fusionFragmentNum", 0},
                       {"fusionCostItem1", 0},
                       {"fusionCostItem2", 0},
                       {"fusionCostItem3", 0},
                       {"fusionCostItem4", 0},
                       {"fusionSilver", 0}})},
        {211,
         makeMap({{"fusionFragmentNum", 12}, {"fusionCostItem1", 2211}, {"fusionSilver", 2000}})},
        {212, makeMap({{"fusionFragmentNum", 0},
                       {"fusionCostItem1", 202},
                       {"fusionCostItem2", 0},
                       {"fusionCostItem3", 201},
                       {"fusionCostItem4", 0},
                       {"fusionSilver", 3000}})},
    });
    auto none = config::equipRecipe(equip, 201, 0);
    ASSERT_TRUE(none);
    // Zeros in all columns still give a recipe, an empty one, unlike the unknown id 999 below,
    // which gives none.
    EXPECT_TRUE(none->items.empty());
    EXPECT_EQ(none->silver, 0);

    auto fromFragment = config::equipRecipe(equip, 2211, 211);  // a fragment names its piece
    ASSERT_TRUE(fromFragment);
    EXPECT_EQ(fromFragment->pieceId, 211);
    // Row 211 supplies both halves: the item from fusionCostItem1, the count from
    // fusionFragmentNum.
    EXPECT_EQ(fromFragment->items, (std::vector<ItemCount>{{2211, 12}}));
    EXPECT_EQ(fromFragment->silver, 2000);

    auto parts = config::equipRecipe(equip, 212, 0);
    ASSERT_TRUE(parts);
    // With no fragment count each component costs one piece; zero slots are skipped and column
    // order is kept, so 202 precedes 201.
    EXPECT_EQ(parts->items, (std::vector<ItemCount>{{202, 1}, {201, 1}}));
    EXPECT_EQ(parts->silver, 3000);

    EXPECT_FALSE(config::equipRecipe(equip, 999, 0));
}

}  // namespace
