/*
 * Checks the numeric helpers mainly at their edges: range ends, piece borders, rounding, number
 * shortening, grid positions and time-seeded random numbers. Most are plain functions of their
 * arguments. Two fixtures replace state that outlives a test, the short-number locale and the
 * device time source, and put the empty setting back in TearDown.
 */
#include "utils/foo/math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "base/clock.h"

namespace {

TEST(Easymath, ClampsAndPieces) {
    // The two bounds may come in either order.
    EXPECT_TRUE(easymath::isInClamp(5, 10, 0));
    EXPECT_TRUE(easymath::isInClamp(10, 0, 10));
    // Both ends belong to the range unless OpenEnd::Yes is passed.
    EXPECT_FALSE(easymath::isInClamp(10, 0, 10, easymath::OpenEnd::Yes));
    EXPECT_FALSE(easymath::isInClamp(-1, 0, 10));
    // Gives how much of the range 10..20 the number has covered: nothing at 5, 15 - 10 = 5, and at
    // most the full width of 10.
    EXPECT_EQ(easymath::clampCut(5, 10, 20), 0);
    EXPECT_EQ(easymath::clampCut(15, 10, 20), 5);
    EXPECT_EQ(easymath::clampCut(25, 10, 20), 10);

    // A piece is a start and the rate applied from there on. 100 gives 50 * 1 + 30 * 0.5 + 20 *
    // 0.1 = 67, and 60 gives 50 + 10 * 0.5 = 55. A number below the first start comes back
    // unchanged.
    const easymath::Piece crit[] = {{0, 1}, {50, 0.5}, {80, 0.1}};
    EXPECT_DOUBLE_EQ(easymath::piecewiseAdd(crit, 100), 67);
    EXPECT_DOUBLE_EQ(easymath::piecewiseAdd(crit, 60), 55);
    EXPECT_DOUBLE_EQ(easymath::piecewiseAdd(crit, -3), -3);

    const double t[] = {0, 35, 40, 45};
    struct Case {
        double x;
        int64_t idx;
    };
    // The index counts the thresholds reached, equality included, so 35 gives 2. Reaching the last
    // one jumps to 5, one more than the four thresholds.
    const Case cases[] = {{-1, 0}, {0, 1}, {35, 2}, {40, 3}, {44.9, 3}, {45, 5}, {100, 5}};
    for (const Case& c : cases)
        EXPECT_EQ(easymath::countPieceIdx(t, c.x), c.idx) << c.x;
}

TEST(Easymath, PreciseDecimal) {
    struct Case {
        double x;
        int d;
        easymath::HalfUp halfUp;
        double expected;
    };
    // HalfUp::No rounds down, not towards zero, so -1.25 becomes -1.3. The sum 0.1 + 0.2 lies
    // slightly above 0.3 in binary and must still come out as 0.3.
    const Case cases[] = {
        {12.3456, 1, easymath::HalfUp::No, 12.3}, {12.35, 1, easymath::HalfUp::Yes, 12.4},
        {-1.25, 1, easymath::HalfUp::No, -1.3},   {2.7, 0, easymath::HalfUp::No, 2},
        {2.5, 0, easymath::HalfUp::Yes, 3},       {0.1 + 0.2, 1, easymath::HalfUp::No, 0.3},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(easymath::getPreciseDecimal(c.x, c.d, c.halfUp), c.expected) << c.x;
}

class ShortNumber : public testing::Test {
protected:
    void TearDown() override { easymath::setShortNumberLocale({}); }
    void use(const char* language) {
        easymath::setShortNumberLocale(
            {language, [](std::string_view key) { return "<" + std::string(key) + ">"; }});
    }
};

TEST_F(ShortNumber, ByLanguage) {
    struct Case {
        const char* language;
        Value n;
        int d;
        Value expected;
    };
    // The language decides the units and where shortening starts: 123456 is 12.3 units of 10000
    // under "cn" but stays a number under "vn". Digits are cut, not rounded: 2.5 becomes 2 and
    // 999.99 becomes 999. Numbers below the first unit and texts come back as they are.
    const Case cases[] = {
        {"cn", 123456, 1, "12.3<unit_wan>"},
        {"cn", 9999, 1, 9999},
        {"cn", 250000000, 0, "2<unit_yi>"},
        {"en", int64_t{2500000000}, 0, "25<unit_shiyi>"},
        {"en", 999999999, 0, "999<unit_baiwan>"},
        {"en", 999999, 0, 999999},
        {"vn", int64_t{2500000000}, 1, "2500<unit_baiwan>"},
        {"vn", 123456, 0, 123456},
        {"cn", "abc", 0, "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.language << " " << c.n.describe());
        use(c.language);
        EXPECT_EQ(easymath::getShortNumber(c.n, c.d), c.expected);
        EXPECT_EQ(easymath::getShortNumberForItem(c.n, c.d), c.expected);
    }
}

TEST(Easymath, GridAndAngles) {
    // Positions above 100 have 100 taken off first: 105 is the fifth place, row 2 column 1 with
    // four columns.
    EXPECT_EQ(easymath::rowcolInForce(105, 4, 100), (easymath::RowCol{2, 1}));
    EXPECT_EQ(easymath::rowcolInForce(3, 4, 100), (easymath::RowCol{1, 3}));
    // Columns run from 1 to 4, so 8 ends row 2 instead of starting row 3; 0 gives row 0, column 4.
    // getIndex goes back: (2 - 1) * 4 + 4 = 8.
    EXPECT_EQ(easymath::getRowCol(8, 4), (easymath::RowCol{2, 4}));
    EXPECT_EQ(easymath::getRowCol(0, 4), (easymath::RowCol{0, 4}));
    EXPECT_EQ(easymath::getIndex(2, 4, 4), 8);
    // The angle is that of the direction from the first point to the second; equal points have no
    // direction and give 0.
    EXPECT_DOUBLE_EQ(easymath::getAngle({0, 0}, {0, 1}), std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(easymath::getAngle({1, 1}, {0, 1}), std::numbers::pi);
    EXPECT_EQ(easymath::getAngle({3, 4}, {3, 4}), 0);
    EXPECT_TRUE(easymath::isEqual(1, 1.000009));
    EXPECT_FALSE(easymath::isEqual(1, 1.0001));
}

class ScreenRandom : public testing::Test {
protected:
    void SetUp() override {
        // The source captures the fixture, so it has to be removed before the fixture is
        // destroyed.
        clocks::setDeviceTimeSource([this] { return now; });
    }
    void TearDown() override { clocks::setDeviceTimeSource({}); }
    double now = 1700000123;
};

TEST_F(ScreenRandom, SeedFollowsTheClock) {
    // The seed takes the clock's digits from the end, so 1700000123 starts 321. An offset is added
    // before that: ...128 starts 821.
    EXPECT_EQ(easymath::screenRandomSeed(), 3210000);
    EXPECT_EQ(easymath::screenRandomSeed(5), 8210000);
    double a = easymath::getRandomInRange(10, 20);
    // The same second, range and offset repeat the same number; changing the offset or the clock
    // gives another.
    EXPECT_EQ(easymath::getRandomInRange(10, 20), a);
    EXPECT_GT(a, 10);
    EXPECT_LE(a, 20);
    EXPECT_NE(easymath::getRandomInRange(10, 20, 1), a);
    now += 1;
    EXPECT_NE(easymath::getRandomInRange(10, 20), a);
    for (int offset = 0; offset < 50; ++offset) {
        // The upper bound is not reached: 1 and 7 give positions 1 to 6.
        int64_t pos = easymath::getIntRandomInRange(1, 7, offset);
        EXPECT_GE(pos, 1);
        EXPECT_LE(pos, 6);
    }
}

}  // namespace
