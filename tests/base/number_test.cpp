/*
 * Runs tables of cases through the number reader and the number writers. A text is expected to
 * read as an integer, a real, an infinity, a NaN or no number at all. The writers are checked at
 * fourteen digits for display and at seventeen where doubles must stay apart.
 */
#include "base/number.h"

#include <gtest/gtest.h>

#include <cmath>

#include "base/value.h"

namespace {

TEST(Number, ReadsAsNumber) {
    enum Kind { Int, Real, NotNumber, Inf, NaN };
    struct Case {
        const char* text;
        Kind kind;
        double value;
    };
    const Case cases[] = {
        {"00123", Int, 123},
        {" 7 ", Int, 7},
        {"1e3", Real, 1000},
        {"0x10", Int, 16},
        {"0XfF", Int, 255},
        {"-0x10", Int, -16},
        {"-12", Int, -12},
        {"+5", Int, 5},
        {"2.5", Real, 2.5},
        {".5", Real, 0.5},
        {"5.", Real, 5},
        {"-1.25e-2", Real, -0.0125},
        {"\t\n42\r", Int, 42},
        {"9223372036854775807", Int, 9223372036854775807.0},
        {"9223372036854775808", Real, 9223372036854775808.0},
        {"-9223372036854775808", Int, -9223372036854775808.0},
        {"12abc", NotNumber, 0},
        {"", NotNumber, 0},
        {"1,5", NotNumber, 0},
        {"   ", NotNumber, 0},
        {"0x", NotNumber, 0},
        {"1e", NotNumber, 0},
        {"-", NotNumber, 0},
        {".", NotNumber, 0},
        {"1 2", NotNumber, 0},
        {"0x1g", NotNumber, 0},
        {"abc", NotNumber, 0},
        {"inf", Inf, 0},
        {"-Infinity", Inf, 0},
        {"nan", NaN, 0},
        {"1e999", Inf, 0},
    };
    // The text tells the kind as much as the value does: "1e3" and "5." are whole but read as
    // reals, while "0x10" reads as an integer.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto v = parseNumber(c.text);
        switch (c.kind) {
            case NotNumber:
                EXPECT_FALSE(v.has_value());
                break;
            case Int:
                ASSERT_TRUE(v.has_value());
                EXPECT_TRUE(v->isInt());
                // As a double, 9223372036854775807 rounds to 9223372036854775808, so the value
                // alone can't tell those two rows apart. The kind checked above does: one more
                // than the largest int64_t must fall back to a real.
                EXPECT_EQ(v->asNumber(), c.value);
                break;
            case Real:
                ASSERT_TRUE(v.has_value());
                EXPECT_TRUE(v->isReal());
                EXPECT_DOUBLE_EQ(v->asNumber(), c.value);
                break;
            case Inf:
                ASSERT_TRUE(v.has_value());
                EXPECT_TRUE(std::isinf(v->asNumber()));
                // Overflow is no parse error: "1e999" gives an infinity here, and
                // parseFiniteNumber is the reader that refuses it.
                EXPECT_FALSE(parseFiniteNumber(c.text).has_value());
                break;
            case NaN:
                ASSERT_TRUE(v.has_value());
                EXPECT_TRUE(std::isnan(v->asNumber()));
                EXPECT_FALSE(parseFiniteNumber(c.text).has_value());
                break;
        }
    }
}

TEST(Number, ToTextShortestWithFourteenDigits) {
    struct Case {
        double value;
        const char* text;
    };
    // Fifteen digits are one too many: 123456789012345 loses its last digit and turns to an
    // exponent, and 0.1 + 0.2 loses its error and reads "0.3".
    const Case cases[] = {
        {1.0 / 3, "0.33333333333333"},
        {2.5, "2.5"},
        {3.0, "3"},
        {0.1, "0.1"},
        {-0.5, "-0.5"},
        {1e15, "1e+15"},
        {123456789012345.0, "1.2345678901234e+14"},
        {0.1 + 0.2, "0.3"},
        {100, "100"},
        {1e-5, "1e-05"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(numberToText(c.value), c.text) << c.value;
    // An integer Value keeps its nineteen digits; the limit of fourteen is for reals.
    EXPECT_EQ(numberToText(Value(int64_t{1234567890123456789})), "1234567890123456789");
    EXPECT_EQ(numberToText(HUGE_VAL), "inf");

    // Seventeen digits tell every double apart.
    EXPECT_EQ(numberToText17(0.1), "0.10000000000000001");
    EXPECT_EQ(numberToText17(285.92), "285.92000000000002");
    EXPECT_EQ(numberToText17(285.91999999999996), "285.91999999999996");
    EXPECT_EQ(numberToText17(3.0), "3");
    EXPECT_EQ(numberToText17(-HUGE_VAL), "-inf");
}

}  // namespace
