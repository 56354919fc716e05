/*
 * Checks the generator against known outputs, then that a seed fixes the sequence, then the bounds
 * of integer and fraction draws.
 */
#include "base/random.h"

#include <gtest/gtest.h>

#include <map>

namespace {

TEST(Random, XoshiroVectors) {
    // splitmix64(0) state, then the reference xoshiro256** sequence.
    Random r(0);
    const uint64_t expected[] = {0x99ec5f36cb75f2b4ULL, 0xbf6e1f784956452aULL,
                                 0x1a5f849d4933e6e0ULL, 0x6aa594f1262d2d2cULL};
    for (uint64_t e : expected)
        EXPECT_EQ(r.next(), e);
}

TEST(Random, SameSeedSameDraws) {
    Random a(12345), b(12345), c(12346);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        uint64_t x = a.next();
        EXPECT_EQ(x, b.next());
        // The |= evaluates c.next() on each turn, so all three generators stay in step.
        differs |= x != c.next();
    }
    EXPECT_TRUE(differs);
}

TEST(Random, RangesAndFractions) {
    Random r(7);
    std::map<int64_t, int> counts;
    for (int i = 0; i < 6000; ++i) {
        int64_t v = r.nextInt(1, 6);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 6);
        ++counts[v];
        double d = r.nextDouble();
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
    }
    // Each face is expected about 1000 times in 6000 draws; the fixed seed makes the counts repeat
    // from run to run.
    for (auto [v, n] : counts)
        EXPECT_GT(n, 800) << v;
    EXPECT_EQ(r.nextInt(5, 5), 5);
    EXPECT_EQ(r.nextInt(INT64_MIN, INT64_MIN), INT64_MIN);
}

}  // namespace
