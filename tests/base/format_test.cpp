/*
 * Runs printf-like formats through formatChecked and compares both the text and the ok flag, since
 * a format with bad arguments still yields text. The case tables go from good conversions to
 * missing or unfit arguments, first in the default mode, then with MissingArg::Empty.
 */
#include "base/format.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Case {
    const char* fmt;
    std::vector<Value> args;
    const char* text;
    bool ok;
};

TEST(Format, Conversions) {
    // Arguments are converted where they can be: "12" serves %d and 2.7 loses its fraction. An
    // unknown %y or a lone % is copied through and is no error. 2.25 is exact in binary, so %5.1f
    // meets a tie and goes to the even digit, 2.2.
    const Case cases[] = {
        {"plain", {}, "plain", true},
        {"%s and %s", {"a", 2}, "a and 2", true},
        {"%d%%", {50}, "50%", true},
        {"%i", {-3}, "-3", true},
        {"%u", {7}, "7", true},
        {"%5d|%-5d|%05d", {42, 42, 42}, "   42|42   |00042", true},
        {"%+d", {5}, "+5", true},
        {"%.2f", {3.14159}, "3.14", true},
        {"%g", {0.5}, "0.5", true},
        {"%x %X", {255, 255}, "ff FF", true},
        {"%#x", {255}, "0xff", true},
        {"%5.1f", {2.25}, "  2.2", true},
        {"%.3s", {"abcdef"}, "abc", true},
        {"%-4s|", {"ab"}, "ab  |", true},
        {"%d", {"12"}, "12", true},
        {"%d", {2.7}, "2", true},
        {"%s", {2.5}, "2.5", true},
        {"%s", {Value()}, "nil", true},
        {"%s", {true}, "true", true},
        {"100%", {}, "100%", true},
        {"%y stays", {1}, "%y stays", true},
        {"%", {}, "%", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fmt);
        FormatResult r = formatChecked(c.fmt, c.args);
        EXPECT_EQ(r.text, c.text);
        EXPECT_EQ(r.ok(), c.ok) << r.error;
    }
}

TEST(Format, WrongArgumentsNeverReadMemory) {
    // A conversion that cannot be filled stays as written and clears ok, yet still uses up its
    // argument: "%d %s" with "x" and "y" gives "%d y". Surplus arguments are dropped without an
    // error.
    const Case cases[] = {
        {"%s %s", {"only"}, "only %s", false}, {"%d items", {}, "%d items", false},
        {"%d", {"abc"}, "%d", false},          {"%f", {makeTable()}, "%f", false},
        {"%x", {Value()}, "%x", false},        {"%s", {"a", "b", "c"}, "a", true},
        {"%d %s", {"x", "y"}, "%d y", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fmt);
        FormatResult r = formatChecked(c.fmt, c.args);
        EXPECT_EQ(r.text, c.text);
        EXPECT_EQ(r.ok(), c.ok) << r.error;
    }
}

TEST(Format, MissingArgumentsCanShowNothing) {
    // Empty changes only conversions with no argument left; "%d" given "abc" still stays. %y takes
    // no argument, so in "%y %s %s" the 1 goes to the first %s.
    const Case cases[] = {
        {"%s %s!", {"only"}, "only !", false}, {"%d items", {}, " items", false},
        {"%d", {"abc"}, "%d", false},          {"%y %s %s", {1}, "%y 1 ", false},
        {"%s", {"a", "b"}, "a", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fmt);
        FormatResult r = formatChecked(c.fmt, c.args, MissingArg::Empty);
        EXPECT_EQ(r.text, c.text);
        EXPECT_EQ(r.ok(), c.ok) << r.error;
    }
}

TEST(Format, VariadicForm) {
    EXPECT_EQ(formatText("%s lv.%d", "Hero", 12), "Hero lv.12");
}

}  // namespace
