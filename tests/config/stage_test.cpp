/*
 * Checks how a stage's monster cells are read into units and how many waves a stage has. Shipped
 * rows cover real stages, and handmade cells cover the list, the bare card id and unusable input.
 */
#include "config/stage.h"

#include <gtest/gtest.h>

#include "shipped_tables.h"

namespace {

class StageShipped : public ShippedTables {};

TEST_F(StageShipped, SingleEntryWaveIsOneUnit) {
    auto w = config::waveOf(row("instance", 10102).get("round1Monsters"));
    ASSERT_EQ(w.units.size(), 1u);
    EXPECT_TRUE(w.singleEntry);
    const auto& boss = w.units[0];
    EXPECT_EQ(boss.cardId, 1204);
    EXPECT_EQ(boss.star, 1);
    EXPECT_EQ(boss.quality, 2);
    EXPECT_EQ(boss.level, 5);
    EXPECT_TRUE(boss.boss);
    EXPECT_EQ(boss.placeNumber, 1);
    EXPECT_EQ(config::waveCount(row("instance", 10102)), 1);
    EXPECT_EQ(config::waveCount(row("instance", 10103)), 2);
    EXPECT_EQ(config::waveCount(row("instance", 10104)), 3);
}

TEST(Wave, FormsOfTheCell) {
    // The fifth value marks a boss, and 2 does so as well as 1. The sixth is x, and without it the
    // unit counts as not placed. Place numbers follow the order in the list, starting at 1.
    auto list = config::waveOf(makeList(
        {makeList({1201}), makeList({1202, 2, 3, 4, 1, 500}), makeList({1203, 1, 1, 1, 2})}));
    EXPECT_FALSE(list.singleEntry);
    ASSERT_EQ(list.units.size(), 3u);
    EXPECT_EQ(list.units[0].star, 1);  // defaults
    EXPECT_EQ(list.units[0].level, 1);
    EXPECT_FALSE(list.units[0].placed);
    EXPECT_TRUE(list.units[1].placed);  // x alone fixes the place, y 0
    EXPECT_EQ(list.units[1].x, 500);
    EXPECT_EQ(list.units[1].y, 0);
    EXPECT_EQ(list.units[2].placeNumber, 3);
    EXPECT_TRUE(list.units[2].boss);

    auto bare = config::waveOf(Value(1205));
    ASSERT_EQ(bare.units.size(), 1u);
    EXPECT_TRUE(bare.singleEntry);
    EXPECT_EQ(bare.units[0].cardId, 1205);
    // Text in place of a card id yields no unit at all, so the wave is empty.
    EXPECT_TRUE(config::waveOf(Value("x")).units.empty());
    EXPECT_TRUE(config::waveOf(makeList({makeList({"x"})})).units.empty());
}

}  // namespace
