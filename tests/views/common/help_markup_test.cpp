#include "views/common/help_markup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using help::Element;
using help::ElementKind;

// The elements of a line as short texts: kind, then the fields that kind reads.
std::vector<std::string> describe(const help::Line& line) {
    std::vector<std::string> out;
    auto n = [](double v) {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
        return s;
    };
    for (const Element& e : line.elements) {
        switch (e.kind) {
            case ElementKind::Shift:
                out.push_back("shift " + n(e.shift));
                break;
            case ElementKind::Title:
                out.push_back("title " + e.text + " " + n(e.colour) + " " + n(e.size));
                break;
            case ElementKind::Text:
                out.push_back("text " + e.text + " " + n(e.colour) + " " + n(e.size));
                break;
            case ElementKind::Image:
                out.push_back("image " + e.text + " " + n(e.scale));
                break;
            case ElementKind::Item:
                out.push_back("item " + e.itemId.describe() + " " + n(e.count) + " " + n(e.scale));
                break;
            case ElementKind::Brackets:
                out.push_back("brackets " + e.text + " " + n(e.colour) + " " + n(e.size) + " " +
                              n(e.columnWidth));
                break;
        }
    }
    return out;
}

TEST(HelpMarkup, ALineBecomesItsElements) {
    struct Case {
        const char* line;
        std::vector<std::string> elements;
    };
    const Case cases[] = {
        {"plain words", {"text plain words 24 30"}},
        {"<c50>Hi\\5\\24</c>", {"text Hi 5 24"}},
        {"<c50>Hi</c>", {"text Hi 24 30"}},
        // An empty field takes its default.
        {"<c50>Hi\\\\40</c>", {"text Hi 24 40"}},
        // A closing tag of another number still closes the innermost one.
        {"<c50>A\\5</7>B", {"text A 5 30", "text B 24 30"}},
        {"x<c7>dropped</c>y", {"text x 24 30", "text y 24 30"}},
        {"x<c>no number</c>y", {"text x 24 30", "text y 24 30"}},
        {"<c0>40</c>moved", {"shift 40", "text moved 24 30"}},
        {"<c0>far</c>moved", {"shift 0", "text moved 24 30"}},
        {"<c10>Title\\3\\40</c>", {"title Title 3 40"}},
        {"<c10>Title</c>", {"title Title 1 30"}},
        {"<c101>help_yq/a.astc\\0.5</c>", {"image help_yq/a.astc 0.5"}},
        {"<c101>help_yq/a.astc</c>", {"image help_yq/a.astc 1"}},
        {"<c102>10002</c>", {"item 10002 1 0.6"}},
        {"<c102>10002\\5\\1</c>", {"item 10002 5 1"}},
        {"<c103>Rank %s</c>", {"brackets Rank %s 12 30 200"}},
        {"<c103>Rank %s\\3\\20\\unused\\300</c>", {"brackets Rank %s 3 20 300"}},
        {"<c104>a\\b\\c</c>", {}},
        // Nesting: the inner tag's piece, then the outer's again.
        {"<c50>out\\5<c10>T</c>back</c>", {"text out 5 30", "title T 1 30", "text back 24 30"}},
        // An unclosed tag lasts to the end of the line; a close with nothing open is ignored.
        {"<c50>tail", {"text tail 24 30"}},
        {"</c>untagged</c>", {"text untagged 24 30"}},
        // What is no tag is text.
        {"1 < 2 > 0", {"text 1 < 2 > 0 24 30"}},
        {"<b>bold</b>", {"text <b>bold</b> 24 30"}},
        {"<cx>", {"text <cx> 24 30"}},
        {"<>", {"text <> 24 30"}},
        {"<c50", {"text <c50 24 30"}},
        // An untagged piece keeps its "\".
        {"a\\b", {"text a\\b 24 30"}},
        // A tag-50 piece without text shows nothing.
        {"<c50>\\5</c>", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(describe(help::parseLine(c.line)), c.elements);
    }
}

TEST(HelpMarkup, Tag104NamesTheTabsAndTheLastOneCounts) {
    EXPECT_FALSE(help::parseLine("words").tabs);
    help::Line line = help::parseLine("<c104>a\\b\\c</c>");
    ASSERT_TRUE(line.tabs);
    EXPECT_EQ(*line.tabs, (std::vector<std::string>{"a", "b", "c"}));
    line = help::parseLine("<c104>a\\b</c>x<c104>\\d\\</c>");
    ASSERT_TRUE(line.tabs);
    EXPECT_EQ(*line.tabs, std::vector<std::string>{"d"});
    EXPECT_EQ(describe(line), std::vector<std::string>{"text x 24 30"});
}

TEST(HelpMarkup, DeepOrEndlessTagsNeverFail) {
    std::string deep;
    for (int i = 0; i < 20000; ++i)
        deep += "<c50>";
    deep += "bottom";
    for (int i = 0; i < 30000; ++i)
        deep += "</c>";
    deep += "after";
    EXPECT_EQ(describe(help::parseLine(deep)),
              (std::vector<std::string>{"text bottom 24 30", "text after 24 30"}));
    // A number too long for any tag drops its piece.
    EXPECT_EQ(describe(help::parseLine("<c99999999999999>x</c>y")),
              std::vector<std::string>{"text y 24 30"});
}

}  // namespace
