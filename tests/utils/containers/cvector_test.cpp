/*
 * Checks an array with positions counted from 1, first its slices and then its edits. text() joins
 * the elements so that a whole result compares as one string.
 */
#include "utils/containers/cvector.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string text(const CVector& v) {
    std::string out;
    for (const Value& x : v.data())
        out += x.describe();
    return out;
}

TEST(CVector, Slice) {
    const CVector abcd({"a", "b", "c", "d"});
    struct Case {
        int64_t from, to;
        std::optional<int64_t> step;
        const char* expected;
    };
    // Both ends are included, negative positions count from the end, and a walk past either end
    // wraps: 3 to 1 with step 1 gives c, d, a. Without a step, the direction comes from the
    // arguments as given: -1 to -2 runs backward (dc), -1 to 1 forward (da). Step 0 gives nothing.
    const Case cases[] = {
        {1, 2, std::nullopt, "ab"}, {-1, -2, std::nullopt, "dc"},
        {3, 1, 1, "cda"},           {-1, 1, std::nullopt, "da"},
        {2, 2, std::nullopt, "b"},  {1, 4, 2, "ac"},
        {5, 6, std::nullopt, "ab"}, {1, 2, 0, ""},
        {-2, -3, 1, "cdab"},        {2, 3, -1, "badc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " " << c.to);
        EXPECT_EQ(text(abcd.slice(c.from, c.to, c.step)), c.expected);
    }
    EXPECT_TRUE(CVector().slice(1, 3).empty());
}

TEST(CVector, Editing) {
    CVector v;
    v.push_back("b");
    v.push_front("a");
    // Position size + 1 appends; the next insert at 3 shifts d to 4. With four elements, 5 would
    // be the last valid position, so 6 throws.
    v.insert(3, "d");
    v.insert(3, "c");
    EXPECT_EQ(text(v), "abcd");
    EXPECT_THROW(v.insert(6, "x"), std::out_of_range);
    EXPECT_EQ(v.find("c"), 3);
    // 0 is never a position, so it can mean "not found".
    EXPECT_EQ(v.find("z"), 0);
    EXPECT_FALSE(v.erase(0));
    EXPECT_FALSE(v.erase(5));
    EXPECT_EQ(v.erase(2), Value("b"));
    EXPECT_EQ(v.at(2), Value("c"));
    EXPECT_TRUE(v.at(9).isNil());
    EXPECT_EQ(v.pop_front(), Value("a"));
    EXPECT_EQ(v.pop_back(), Value("d"));
    EXPECT_EQ(v.back(), Value("c"));
    EXPECT_TRUE(v == CVector({"c"}));
    EXPECT_FALSE(v == CVector({"c", "c"}));
    v.clear();
    EXPECT_TRUE(v.pop_back().isNil());
}

}  // namespace
