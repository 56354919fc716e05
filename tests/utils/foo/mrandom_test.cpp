#include "utils/foo/mrandom.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Vectors computed independently from the published splitmix64 and xoshiro256** definitions and
// the mappings documented in mrandom.h.
TEST(MyRandom, PinnedVectors) {
    MyRandom r(20240601);
    const double fractions[] = {0.34945777584344884, 0.4932155852051766, 0.9009570926046381,
                                0.5762945321479694};
    for (double f : fractions)
        EXPECT_EQ(r.random(), f);

    struct Case {
        int64_t seed, lo, hi;
        std::vector<int64_t> draws;
    };
    const Case cases[] = {
        {20240601, 1, 100, {98, 42, 23, 25, 2, 25, 14, 44}},
        {-7, 1, 6, {5, 5, 6, 2, 2, 5, 3, 4}},
        {42, 1, 6, {1, 1, 6, 6, 5, 1}},
        // lo > hi draws from hi..lo.
        {42, 10, 3, {9, 9, 4, 4, 7, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "seed " << c.seed << " " << c.lo << ".." << c.hi);
        MyRandom g(c.seed);
        for (int64_t expected : c.draws)
            EXPECT_EQ(g.random(c.lo, c.hi), expected);
    }
}

TEST(MyRandom, OneArgumentFormAndEmptyRange) {
    MyRandom a(42), b(42);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(a.random(6), b.random(1, 6));
    // A one-value range consumes no draw, so the sequence is not shifted.
    MyRandom c(7), d(7);
    EXPECT_EQ(c.random(5, 5), 5);
    EXPECT_EQ(c.random(), d.random());
}

TEST(MyRandom, ReseedRestartsTheSequence) {
    MyRandom r(1);
    std::vector<int64_t> first;
    for (int i = 0; i < 10; ++i)
        first.push_back(r.random(1, 1000));
    r.randomseed(1);
    for (int64_t v : first)
        EXPECT_EQ(r.random(1, 1000), v);
}

TEST(MyRandom, CountsEveryCallSinceTheSeed) {
    MyRandom r(3);
    r.random();
    r.random(6);
    // A one-value range is a draw of the caller's, though it consumes nothing.
    r.random(4, 4);
    EXPECT_EQ(r.draws(), 3u);
    r.randomseed(3);
    EXPECT_EQ(r.draws(), 0u);
}

}  // namespace
