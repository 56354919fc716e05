/*
 * Lays out runs of text and pictures as rich text and checks where the lines break and how large
 * the whole becomes. The fixture gives pictures and characters simple known sizes, so an expected
 * line or coordinate can be worked out by hand. Each test pushes elements, may fix a width, and
 * then reads the result back through getLines, either flattened to strings or as rectangles.
 */
#include "engine/ui/rich_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/json.h"
#include "presentation_fixture.h"

namespace {

using engine::Color3B;
using engine::RichElement;
using engine::RichText;
using engine::Size;

class RichTextTest : public PresentationFixture {
public:
    void SetUp() override {
        PresentationFixture::SetUp();
        // "none.png" is not listed, which makes it the missing image in the table of cases below.
        auto doc = jsonDecode(R"({"pictures": {"icon.png": [30, 30], "wide.png": [300, 50]}})");
        ASSERT_TRUE(engine::ResourceManifest::instance().loadFromValue(*doc));
    }
    // Text runs of size 20: every character 10 wide, lines 20 high.
    static RichElement text(std::string t, Color3B c = Color3B::white()) {
        return RichElement::makeText(0, c, 255, std::move(t), "", 20);
    }
    // One number sets both width and height, so a given size makes a square; 0 leaves the image at
    // its manifest size.
    static RichElement image(std::string p, double w = 0) {
        return RichElement::makeImage(0, Color3B::white(), 255, std::move(p),
                                      engine::PictureSource::File, w, w);
    }
    // An image shows as "[img]", so the comparison also covers its place among the texts of its
    // line.
    static std::vector<std::string> lineTexts(const RichText& r) {
        std::vector<std::string> out;
        for (const auto& line : r.getLines()) {
            std::string s;
            for (const auto& f : line.fragments)
                s += f.kind == RichElement::Kind::Image ? "[img]" : f.text;
            out.push_back(s);
        }
        return out;
    }
};

TEST_F(RichTextTest, RunsLayOutWithinTheWidth) {
    struct Case {
        const char* name;
        std::vector<RichElement> elements;
        double width;
        std::vector<std::string> lines;
    };
    // At width 80 "hello " takes 60 and "world" 50, so the word moves. "one two three" takes 130
    // and loses the space it breaks at. The image of 60 and four characters of 10 fill 100 exactly
    // and stay on one line.
    const Case cases[] = {
        {"natural width", {text("red "), text("plain")}, 0, {"red plain"}},
        {"a word moves to the next line whole",
         {text("hello "), text("world")},
         80,
         {"hello ", "world"}},
        {"a run breaks at its last space", {text("one two three")}, 80, {"one two", "three"}},
        {"a long word is cut by character", {text("abcdefghijkl")}, 50, {"abcde", "fghij", "kl"}},
        {"a line feed at the end of a run ends the line",
         {text("ab\n"), text("cd")},
         0,
         {"ab", "cd"}},
        {"spaces at a break before a line feed end the line once",
         {text("abcde \nfg")},
         50,
         {"abcde", "fg"}},
        {"a line-break element",
         {text("ab"), RichElement::makeNewLine(0, {}, 255), text("cd")},
         0,
         {"ab", "cd"}},
        {"an image that does not fit starts a line",
         {text("abcdef"), image("icon.png")},
         80,
         {"abcdef", "[img]"}},
        {"an image wider than the line stays alone",
         {text("ab"), image("wide.png"), text("cd")},
         100,
         {"ab", "[img]", "cd"}},
        {"a missing image takes no room",
         {text("ab"), image("none.png"), text("cd")},
         0,
         {"ab[img]cd"}},
        {"an image of a given size", {image("icon.png", 60), text("abcd")}, 100, {"[img]abcd"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = RichText::create();
        // Without a width, only line feeds and line-break elements end a line.
        if (c.width > 0) r->setContentSize(Size(c.width, 0));
        for (const auto& e : c.elements)
            r->pushBackElement(e);
        EXPECT_EQ(lineTexts(*r), c.lines);
    }
}

TEST_F(RichTextTest, TextIsShownExactlyAsGiven) {
    auto r = RichText::create();
    // The "\\n" is a backslash and a letter, not a line feed, so one line is expected.
    r->pushBackElement(text("#C0xFF0000#not a colour #R# \\n either"));
    EXPECT_EQ(r->inspectText(), "#C0xFF0000#not a colour #R# \\n either");
    EXPECT_EQ(r->getLines().size(), 1u);
}

TEST_F(RichTextTest, TheSizeFollowsTheLines) {
    auto r = RichText::create();
    r->pushBackElement(text("abc\n"));
    r->pushBackElement(RichElement::makeText(0, {}, 255, "de", "", 40));
    // Lines of 20 and 40, 6 apart; the widest line is 40 (two characters of size 40).
    r->setVerticalSpace(6);
    // The height is 20 + 6 + 40 = 66.
    EXPECT_EQ(r->getContentSize(), Size(40, 66));
    const auto& lines = r->getLines();
    ASSERT_EQ(lines.size(), 2u);
    // Bottoms are measured up from the lower edge, so the first line lies above the second: 40 + 6
    // = 46.
    EXPECT_EQ(lines[0].bottom, 46);
    EXPECT_EQ(lines[1].bottom, 0);

    // A fixed width with height 0: the height follows the lines; alignment within the width.
    r->setContentSize(Size(200, 0));
    r->setHorizontalAlignment(engine::TextHAlignment::Right);
    EXPECT_EQ(r->getContentSize(), Size(200, 66));
    // "abc" is 30 wide, and 200 - 30 = 170.
    EXPECT_EQ(r->getLines()[0].fragments[0].rect.origin.x, 170);

    r->removeAllElements();
    EXPECT_TRUE(r->getLines().empty());
    // The fixed width outlives the elements; only the height falls to 0.
    EXPECT_EQ(r->getContentSize(), Size(200, 0));
}

}  // namespace
