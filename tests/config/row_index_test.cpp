/*
 * Checks that rows can be indexed by the values of their fields, filtered by one field, and
 * counted along unbroken keys. Whole numbers held as floats, such as 4.0, must match their integer
 * form.
 */
#include "config/row_index.h"

#include <gtest/gtest.h>

namespace {

TEST(RowIndex, NestedByFieldsWithDefaultsAndLaterRowsWinning) {
    Value table = makeMap({
        {2, makeMap({{"id", 4}, {"level", 2}, {"exp", 40}})},
        {3, makeMap({{"id", 4}, {"exp", 0}})},  // level absent: 1
        {4, makeMap({{"level", 3}})},           // id absent: skipped
        {5, makeMap({{"id", 4}, {"level", 2}, {"exp", 55}})},
        {6, makeMap({{"id", 4.0}, {"level", 3}, {"exp", 70}})},
    });
    // Rows 2 and 5 share id 4 and level 2, so exp 55 replaces 40. The single top key shows that 4
    // and 4.0 are one id.
    Value idx = config::indexRows(table, {{"id"}, {"level", 1}});
    EXPECT_EQ(idx.getPath({4, 1}).getInt("exp"), 0);
    EXPECT_EQ(idx.getPath({4, 2}).getInt("exp"), 55);
    EXPECT_EQ(idx.getPath({4, 3}).getInt("exp"), 70);
    EXPECT_EQ(idx.asTable().size(), 1u);
    EXPECT_TRUE(config::indexRows(Value(), {{"id"}}).asTable().empty());
}

TEST(RowIndex, RowsWithAFieldAndConsecutiveKeys) {
    Value table = makeMap(
        {{2, makeMap({{"id", 1}})}, {3, makeMap({{"id", 2}})}, {4, makeMap({{"id", 1.0}})}});
    EXPECT_EQ(config::rowsWith(table, "id", 1).asTable().length(), 2u);
    // Counting stops at the first gap, so the key 4 adds nothing.
    EXPECT_EQ(config::consecutiveFromOne(makeMap({{1, 1}, {2, 1}, {4, 1}})), 2);
    EXPECT_EQ(config::consecutiveFromOne(makeMap({{2, 1}})), 0);
}

}  // namespace
