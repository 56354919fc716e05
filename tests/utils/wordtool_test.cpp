/*
 * Tests the name, length and forbidden-word checks of wordtool. The word table is taken from the
 * store at load(), while app::LANGUAGE is looked up at each check, so a test can switch languages
 * without a reload but must load again after it changes the store. Tests of the word filter
 * install a small table of their own, and the last one looks at the table that ships.
 */
#include "utils/wordtool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "def/app_def.h"
#include "store_fixture.h"

namespace {

using wordtool::FindAll;
using wordtool::Verdict;

// A forbidden-word table of our own: "ab" and "外挂" ("cheat") in their languages, a row without
// an English word and one with an empty English word.
constexpr std::string_view kWords = R"({
    "1": {"en": "ab", "cn": "外挂"},
    "2": {"cn": "代练"},
    "3": {"en": "", "cn": "坏"}
})";

class WordtoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        app::LANGUAGE = "en";
        wordtool::load();
    }
    void TearDown() override {
        app::LANGUAGE.clear();
        // The store goes first and load() follows, so the filter does not carry this test's words
        // into the next one.
        store_.reset();
        wordtool::load();
    }
    void installWords() {
        // The store has to exist before load(), which is when the filter takes its words.
        store_.emplace(fixture::Tables{}, fixture::Tables{{"forbidden_words", kWords}});
        wordtool::load();
    }
    // Optional because only some tests need a table, and so that TearDown() can destroy it before
    // its reload.
    std::optional<fixture::ScopedStore> store_;
};

TEST_F(WordtoolTest, AccountNamesAndPasswords) {
    const struct {
        const char* text;
        Verdict expected;
    } cases[] = {
        {"abc_12X", {true, 0}},
        {"abcdef", {true, 0}},
        {"abc", {false, 3}},
        {"abc def", {false, 2}},
        {"abcdéf", {false, 2}},
        {"", {false, 1}},
        {"a2345678901234567890", {true, 0}},
        {"a23456789012345678901", {false, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The codes are 1 for empty, 2 for a character other than an ASCII letter, digit or
        // underscore, 3 for too short and 4 for too long. An empty text gives 1 although it is
        // also below the minimum of 6.
        EXPECT_EQ(wordtool::checkAccountValid(c.text, 6, 20), c.expected);
    }
}

TEST_F(WordtoolTest, CharacterCounts) {
    // Characters are counted, not bytes: this text takes nine bytes in UTF-8.
    EXPECT_EQ(wordtool::getWordNum("中文字"), 3u);
    EXPECT_EQ(wordtool::getWordNum("a中"), 2u);
    EXPECT_EQ(wordtool::getWordNum(""), 0u);

    const struct {
        const char* text;
        std::optional<size_t> min, max;
        Verdict expected;
    } cases[] = {
        {"中文", 2, 6, {true, 0}},
        {"中", 2, 6, {false, 1}},
        {"一二三四五六七", 2, 6, {false, 2}},
        {"一二三四五六七", 2, std::nullopt, {true, 0}},
        {"", std::nullopt, std::nullopt, {true, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Code 1 means too few and 2 too many. A bound without a value is not checked, so seven
        // characters pass when there is no maximum.
        EXPECT_EQ(wordtool::checkWordNum(c.text, c.min, c.max), c.expected);
    }
}

TEST_F(WordtoolTest, WhitelistByLanguage) {
    const struct {
        const char* language;
        const char* text;
        bool expected;
    } cases[] = {
        {"en", "Abc019xyZ", true},      {"en", "a_b", false},  {"en", "a b", false},
        {"en", "café", false},          {"en", "中文", false}, {"en", "", true},
        {"cn", "a_b 中文 café!", true}, {"vn", "a_b", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.language << " " << c.text);
        app::LANGUAGE = c.language;
        // Only "en" limits the characters here, to ASCII letters and digits; an empty text passes
        // too.
        EXPECT_EQ(wordtool::checkValidWord(c.text), c.expected);
    }
}

TEST_F(WordtoolTest, FindsAndMasksForbiddenWords) {
    installWords();
    const struct {
        const char* language;
        const char* text;
        const char* mask;
        const char* expected;
    } cases[] = {
        {"en", "xaby", "*", "x**y"},
        {"en", "xaby", "", "xy"},
        {"en", "xab", "*", "x**"},
        {"en", "xabz", "#", "x##z"},
        {"en", "abxab", "*", "**x**"},  // masking finds every occurrence
        {"en", "  xab ", "*", "  x** "},
        {"en", "clean", "*", "clean"},
        {"en", "   ", "*", "**"},
        {"en", "", "*", "**"},
        {"en", "12 34", "*", "12 34"},  // only "cn" refuses numbers
        {"cn", "用外挂", "*", "用**"},
        {"cn", "用外 挂的人", "*", "用* *的人"},
        {"cn", "外，挂。代-练", "*", "*，*。*-*"},
        {"cn", "外挂", "", ""},
        {"cn", "好人", "*", "好人"},
        {"cn", "12 34", "*", "**"},
        {"cn", "1.5", "*", "**"},
        {"cn", "a1", "*", "a1"},
        {"vn", "外挂 ab", "*", "外挂 ab"},  // no words in that language
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.language << " \"" << c.text << "\"");
        app::LANGUAGE = c.language;
        // The mask stands in for each character of a word, so an empty one deletes the word. In
        // "cn" spaces and punctuation inside a word do not hide it and stay in the result. A text
        // refused as a whole, being blank or in "cn" a number, becomes "**" whatever its length.
        // The row with an empty English word matches nothing, so "clean" is unchanged.
        EXPECT_EQ(wordtool::replacewordtool(c.text, c.mask), c.expected);
    }
}

TEST_F(WordtoolTest, MarksTheFirstOccurrenceUnlessAllAreAsked) {
    installWords();
    auto first = wordtool::checkStrValid("abxab");
    EXPECT_FALSE(first.ok);
    // One mark per character: "ab" at 0 gives 0 and 1, and the second one at 3 is added only when
    // all are asked for.
    EXPECT_EQ(first.marks, (std::vector<size_t>{0, 1}));
    auto all = wordtool::checkStrValid("abxab", FindAll::Yes);
    EXPECT_EQ(all.marks, (std::vector<size_t>{0, 1, 3, 4}));

    // Marks count in the trimmed text; in "cn" they are the places of the characters there.
    app::LANGUAGE = "cn";
    auto spaced = wordtool::checkStrValid("  外 挂外挂", FindAll::No);
    EXPECT_EQ(spaced.marks, (std::vector<size_t>{0, 4}));

    const struct {
        const char* text;
        bool ok;
    } verdicts[] = {{"好人", true}, {"12 34", false}, {"", false}, {"外挂", false}};
    for (const auto& v : verdicts) {
        SCOPED_TRACE(v.text);
        auto check = wordtool::checkStrValid(v.text);
        // ok is also false without a forbidden word, for an empty text and for a mere number.
        EXPECT_EQ(check.ok, v.ok);
    }
}

TEST_F(WordtoolTest, WithoutATableOnlyTheBasicChecksApply) {
    // The table is taken when the filter loads: a store installed later is not seen.
    app::LANGUAGE = "cn";
    fixture::ScopedStore late({}, {{"forbidden_words", kWords}});
    EXPECT_TRUE(wordtool::checkStrValid("外挂").ok);
    // The refusal of numbers in "cn" does not need the table.
    EXPECT_FALSE(wordtool::checkStrValid("007").ok);
    EXPECT_EQ(wordtool::replacewordtool("外挂"), "外挂");
}

class ShippedWords : public fixture::ShippedPack {};

TEST_F(ShippedWords, TheForbiddenWordsShip) {
    // Reads the shipped table instead of kWords, and asks for one row at least so that its content
    // can change freely.
    EXPECT_GE(tsv::data("forbidden_words").asTable().size(), 1u);
}

}  // namespace
