/*
 * Checks text helpers that count, cut, split, fill and classify UTF-8 strings. Limits and
 * positions are in bytes, yet cuts must fall between characters, so many cases mix one-, two- and
 * three-byte characters whose byte and character counts differ. Positions count from 1, with 0 for
 * not found. The later tests cover templates and number forms, where unsuitable input is returned
 * as it was or gives an empty optional.
 */
#include "utils/foo/str.h"

#include <gtest/gtest.h>

namespace {

using Strings = std::vector<std::string>;

const char* const kZhong = "\xE4\xB8\xAD";  // a three-byte character
const char* const kE = "\xC3\xA9";          // a two-byte character

// Builds texts of a known byte length: n copies of a three-byte character take 3 * n bytes.
std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

TEST(Str, ByteLengths) {
    struct Case {
        int byte;
        int len;
    };
    // The lead byte alone decides the length. A continuation byte such as 0x80 counts as 1, and a
    // negative number gives 0.
    const Case lens[] = {{-1, 0}, {0x41, 1}, {0x80, 1}, {0xC3, 2}, {0xE4, 3}, {0xF0, 4}, {0xFF, 4}};
    for (const Case& c : lens)
        EXPECT_EQ(string::utf8charlen(c.byte), c.len) << c.byte;

    const std::string two = repeat(kZhong, 2);
    EXPECT_EQ(string::utf8len(two), 6u);
    EXPECT_EQ(string::utf8len("\xE4"), 3u);  // cut short: its announced length
    // The second character would end at byte 6, so a limit of 4 keeps one character, and a limit
    // of 2 has room for none.
    EXPECT_EQ(string::utf8limit(two, 4), kZhong);
    EXPECT_EQ(string::utf8limit(two, 6), two);
    EXPECT_EQ(string::utf8limit(two, 2), "");
    // The mail list clips a long subject to 27 bytes.
    const std::string subject = repeat(kZhong, 10);
    EXPECT_EQ(string::utf8limit(subject, 27), repeat(kZhong, 9));

    // Two characters take 6 of the 8 bytes and a third does not fit, so ten characters make five
    // pieces.
    EXPECT_EQ(string::utf8limitArray(subject, 8), Strings(5, repeat(kZhong, 2)));
    EXPECT_EQ(string::utf8limitArray("abc", 80), Strings{"abc"});
    // A limit of 3 is refused even for a text that would fit it.
    EXPECT_THROW(string::utf8limitArray("abc", 3), std::invalid_argument);

    const std::string aeb = std::string("a") + kE + "b";
    EXPECT_EQ(string::str2CharArray(aeb), (Strings{"a", kE, "b"}));
    // Positions mark the last byte of each character: the two-byte one fills bytes 2 and 3, hence
    // 1, 3, 4.
    EXPECT_EQ(string::str2CharArrayPos(aeb), (std::vector<int64_t>{1, 3, 4}));
}

TEST(Str, Clipping) {
    struct Case {
        std::string text;
        size_t max;
        std::string expected;
    };
    // The limit counts bytes, so four two-byte characters are parted after the second. A text of
    // exactly the limit gets no space.
    const Case cases[] = {
        {"abcdef", 4, "abcd ef"},
        {"abcde", 4, "abcd e"},
        {"abcd", 4, "abcd"},
        {repeat(kE, 4), 4, repeat(kE, 2) + " " + repeat(kE, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(string::utf8ClipLongStrWithSpace(c.text, c.max), c.expected);
    }
    // Words are measured one by one, and the existing runs of spaces are kept.
    EXPECT_EQ(string::checkNoCNWordsTooLong("abcdef gh  ijklm", 4), "abcd ef gh  ijkl m");
}

TEST(Str, Splitting) {
    struct Case {
        const char* text;
        const char* sep;
        std::optional<Strings> expected;
    };
    // Pieces are growing prefixes of the text, not the parts between separators; the last is the
    // whole text. An empty separator gives no result.
    const Case cases[] = {
        {"a b c", " ", Strings{"a", "a b", "a b c"}},
        {"abc", ",", Strings{"abc"}},
        {"ab,", ",", Strings{"ab", "ab,"}},
        {"a--b", "--", Strings{"a", "a--b"}},
        {"abc", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(string::split2(c.text, c.sep), c.expected);
    }
    // Empty parts are kept, so an empty text still yields one part.
    EXPECT_EQ(string::split("a,,b", ","), (Strings{"a", "", "b"}));
    EXPECT_EQ(string::split("", ","), Strings{""});
    EXPECT_EQ(string::trim(" \t x y \n"), "x y");
    EXPECT_EQ(string::findlastof("a/b/c", "/"), 4);
    EXPECT_EQ(string::findlastof("a/b/c", "_"), 0);
    // Overlapping matches count: "aa" is found last at position 2 of "aaa".
    EXPECT_EQ(string::findlastof("aaa", "aa"), 2);
    EXPECT_EQ(string::caption("hero"), "Hero");
}

TEST(Str, Formatex) {
    // A leading table fills the named fields and is then skipped for the % placeholders, so %d
    // takes 7. A false value or a missing name leaves the braces as written.
    Value names = makeMap({{"name", "Ann"}, {"n", 3}, {"off", false}});
    Value args[] = {names, Value(7)};
    EXPECT_EQ(string::formatex("{name} has {n} of {off}{x} and %d", Args(args)),
              "Ann has 3 of {off}{x} and 7");
    // Without a leading table the first argument goes to the first % placeholder.
    Value plain[] = {Value("x"), Value(2)};
    EXPECT_EQ(string::formatex("%s=%d", Args(plain)), "x=2");
}

TEST(Str, CharacterClasses) {
    struct Case {
        std::string text;
        bool allCN;
    };
    // Byte length does not decide the answer: of the two-byte texts, the one ending in 0xA1 passes
    // and the one ending in 0xA0 does not. One failing character fails the whole text, and an
    // empty text passes.
    const Case cases[] = {
        {"", true},
        {repeat(kZhong, 3), true},
        {std::string(kZhong) + "a", false},
        {"\xC2\xA1", true},
        {"\xC2\xA0", false},
        {"\xE2\x80\x8F", false},
        {"\xF0\x9F\x98\x80", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(string::checkIsAllCNWords(c.text), c.allCN) << c.text;
}

TEST(Str, HexForms) {
    struct Case {
        Value n, base;
        Value expected;
    };
    // Base 16 is padded to two digits, base 2 is not. A text, a fraction or a nil base returns the
    // first argument unchanged.
    const Case cases[] = {
        {5, 16, "05"}, {0, 16, "00"},  {256, 16, "100"}, {255, 16, "FF"},
        {5, 2, "101"}, {"x", 16, "x"}, {5, Value(), 5},  {2.5, 16, 2.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n.describe());
        EXPECT_EQ(string::Dec2Hex(c.n, c.base), c.expected);
    }

    struct Code {
        Value c;
        std::optional<std::string> expected;
    };
    const Code codes[] = {
        {"4E2D", "0xE4B8AD"},
        {"\\u4E2D", "0xE4B8AD"},
        {"41", "0x41"},
        {41, "0x41"},
        {"7FF", "0xDFBF"},
        {"1F600", "0xF09F9880"},
        {"3FFFFFF", "0xFBBFBFBFBF"},
        {"7FFFFFFF", "0xFDBFBFBFBFBF"},
        {"zz", std::nullopt},
        {"80000000", std::nullopt},
    };
    for (const Code& c : codes) {
        SCOPED_TRACE(c.c.describe());
        EXPECT_EQ(string::unicode_to_utf8(c.c), c.expected);
    }
}

}  // namespace
