#include "engine/text_metrics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::breakLines;

std::vector<std::string> texts(const std::vector<engine::TextLine>& lines) {
    std::vector<std::string> out;
    for (const auto& l : lines)
        out.push_back(l.text);
    return out;
}

// Every character 10 wide: the test metric at font size 20.
double tenWide(std::string_view) {
    return 10;
}

TEST(TextMetrics, TheTestMetricIsHalfTheFontSizePerCharacter) {
    EXPECT_EQ(engine::measureLine("abc", "", 20), 30);
    // Characters, not bytes: three two- and three-byte characters.
    EXPECT_EQ(engine::measureLine("äöü", "", 20), 30);
    EXPECT_EQ(engine::measureLine("中文字", "", 40), 60);
    EXPECT_EQ(engine::measureLine("abc", "", 20, 4), 38);
    EXPECT_EQ(engine::fontMetrics().lineHeight("", 20), 20);
}

TEST(TextMetrics, LinesBreakAtTheExpectedCharacter) {
    struct Case {
        const char* text;
        double width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"hello world", 0, {"hello world"}},
        {"hello world", 110, {"hello world"}},
        // The space at the break is dropped.
        {"hello world", 70, {"hello", "world"}},
        {"hello world", 50, {"hello", "world"}},
        // A word wider than the line is cut by character.
        {"abcdefghij", 45, {"abcd", "efgh", "ij"}},
        {"ab  cd", 30, {"ab", "cd"}},
        // Wide characters break anywhere, and next to Latin text.
        {"中文字测试", 30, {"中文字", "测试"}},
        {"ab中文", 30, {"ab中", "文"}},
        // Line feeds always break, also with no width and on empty lines.
        {"a\nb", 0, {"a", "b"}},
        {"a\n\nb", 0, {"a", "", "b"}},
        // A line keeps at least one character however narrow it is.
        {"abc", 5, {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.width));
        EXPECT_EQ(texts(breakLines(c.text, tenWide, c.width)), c.lines);
    }
}

TEST(TextMetrics, LetterSpacingCountsBetweenCharactersWhenBreaking) {
    // "abcd" is 40 + 3 x 5 = 55 wide; with spacing 5 only three fit into 50.
    auto lines = breakLines("abcd", tenWide, 50, 5);
    EXPECT_EQ(texts(lines), (std::vector<std::string>{"abc", "d"}));
    EXPECT_EQ(lines[0].width, 40);
}

}  // namespace
