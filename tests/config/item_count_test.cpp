/*
 * Checks that item costs written as one pair or as a list of pairs are read alike, and that a
 * stock covers them.
 */
#include "config/item_count.h"

#include <gtest/gtest.h>

namespace {

using config::ItemCount;
using Counts = std::vector<ItemCount>;

TEST(ItemCounts, PairOrListOfPairs) {
    EXPECT_EQ(config::itemCounts(makeList({10001, 500})), (Counts{{10001, 500}}));
    EXPECT_EQ(config::itemCounts(makeList({makeList({10001, 500}), makeList({601, 2})})),
              (Counts{{10001, 500}, {601, 2}}));
    // A pair without a count is skipped and the others are kept.
    EXPECT_EQ(config::itemCounts(makeList({makeList({10001}), makeList({601, 2})})),
              (Counts{{601, 2}}));
    EXPECT_TRUE(config::itemCounts(Value(0)).empty());
    EXPECT_EQ(config::firstItemCount(makeList({makeList({10002, 100}), makeList({1, 1})})),
              (ItemCount{10002, 100}));
    EXPECT_EQ(config::firstItemCount(makeList({10002, 100})), (ItemCount{10002, 100}));
    // With no complete pair there is no first item, so the result is empty.
    EXPECT_FALSE(config::firstItemCount(makeList({makeList({10002})})));
}

TEST(ItemCounts, Covered) {
    config::HeldCount held = [](int64_t id) { return id == 10001 ? 100 : 0; };
    // Holding exactly the amount is enough, and a count of 0 is covered by an item not held.
    EXPECT_TRUE(config::covered({{10001, 100}, {601, 0}}, held));
    EXPECT_FALSE(config::covered({{10001, 101}}, held));
}

}  // namespace
