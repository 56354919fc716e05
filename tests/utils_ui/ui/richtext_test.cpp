/*
 * Checks how marked-up text becomes runs and pictures, how those are cut to a width, and how a
 * stream reveals them a few characters at a time. Parsed elements are reduced to small comparable
 * values, so a table row can spell out a whole expected result, while widgets are judged by their
 * laid-out lines, sizes and positions. The expected numbers rest on a metric where a character is
 * half its font size wide and a line is as high as the font size. The fixture also sets a global
 * language, which decides who breaks the lines.
 */
#include "utils_ui/ui/richtext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/format.h"
#include "base/json.h"
#include "def/app_def.h"
#include "presentation_fixture.h"
#include "utils_ui/ui/richtextstream.h"

namespace {

using engine::Color3B;
using engine::RichElement;
using richtext::RichItems;
using richtext::RichRecord;

constexpr Color3B kWhite = Color3B::white();
constexpr Color3B kRed{255, 0, 0};
constexpr Color3B kGreen3{133, 236, 57};  // TEXT_COLOR entry 3

// What one element shows, in a form a table can spell out.
struct Shown {
    std::string text;  // "[picture]" for pictures
    Color3B color = kWhite;
    // For a picture this holds its width instead of a font size, and 0 stands for markup that gave
    // no width.
    double size = 20;
    uint32_t flags = 0;
    bool operator==(const Shown&) const = default;
};

// Lets gtest print a readable value when a comparison fails. The casts keep colour channels
// printing as numbers, since a byte-sized type would stream as a character.
std::ostream& operator<<(std::ostream& os, const Shown& s) {
    return os << '"' << s.text << "\" rgb(" << int(s.color.r) << ',' << int(s.color.g) << ','
              << int(s.color.b) << ") size " << s.size << " flags " << s.flags;
}

// Flattens elements for comparison. A picture has no colour or flags of its own here, so it gets
// white and 0, which lets a table row leave the flags out.
std::vector<Shown> shown(const std::vector<RichElement>& elements) {
    std::vector<Shown> out;
    for (const RichElement& e : elements) {
        if (e.kind == RichElement::Kind::Image) {
            out.push_back({"[" + e.picture + "]", kWhite, e.width, 0});
        } else {
            out.push_back({e.text, e.color, e.fontSize, e.flags});
        }
    }
    return out;
}

// Goes through shown(), so a picture appears under its own name, such as "[icon.png]", unlike in
// lines(), which writes the same "[picture]" for them all.
std::vector<std::string> texts(const std::vector<RichElement>& elements) {
    std::vector<std::string> out;
    for (const Shown& s : shown(elements))
        out.push_back(s.text);
    return out;
}

// The laid-out lines of a widget, pictures as "[picture]".
std::vector<std::string> lines(const engine::RichText& r) {
    // One string for each line, joined from its fragments, so a run that was split over two lines
    // shows up in both.
    std::vector<std::string> out;
    for (const auto& line : r.getLines()) {
        std::string s;
        for (const auto& f : line.fragments)
            s += f.kind == RichElement::Kind::Image ? "[picture]" : f.text;
        out.push_back(s);
    }
    return out;
}

// Size 20 with the test metric: every character 10 wide, lines 20 high.
class RichMarkupTest : public PresentationFixture {
public:
    // The base fixture is set up first and torn down last, so the language and the resources are
    // changed only while it is in place.
    void SetUp() override {
        PresentationFixture::SetUp();
        app::LANGUAGE = "en";
        // The manifest names two pictures outside the resource root as well: only the
        // confinement keeps markup from reaching them.
        auto doc = jsonDecode(R"({
            "pictures": {"icon.png": [30, 30], "wide.png": [300, 50],
                         "../outside.png": [10, 10], "/abs.png": [10, 10]},
            "sheets": {"s.plist": {"texture": "s.png", "size": [64, 64],
                                   "frames": {"frame_a": [0, 0, 20, 20]}}}})");
        // The manifest has to be loaded before the sheet is added, because "s.plist" is described
        // only inside it.
        ASSERT_TRUE(engine::ResourceManifest::instance().loadFromValue(*doc));
        ASSERT_TRUE(engine::SpriteFrameCache::instance().addSpriteFramesWithFile("s.plist"));
    }
    void TearDown() override {
        app::LANGUAGE.clear();
        PresentationFixture::TearDown();
    }
};

TEST_F(RichMarkupTest, MarkupBecomesRunsAndPictures) {
    struct Case {
        const char* markup;
        std::vector<Shown> expected;
    };
    // A code with a bad number loses its hashes and shows its body, so "#C1x#after" gives "C1x"
    // and "after", while an unknown letter or an unclosed code stays as typed. Sizes from 0 to 100
    // are accepted, and 101 and -1 are not. A colour with a leading 0 is a packed value, so 0255
    // is blue 255, and other numbers pick a table entry, with black where there is none. A bad
    // flag value or picture code simply vanishes.
    const Case cases[] = {
        {"#C0xFF0000#red#R#plain", {{"red", kRed}, {"plain"}}},
        {"#C0255#blue", {{"blue", {0, 0, 255}}}},  // decimal with a leading 0
        {"#C 0255#x", {{"x", Color3B::black()}}},  // not led by 0: entry 255, which is none
        {"#C3#green", {{"green", kGreen3}}},
        {"#C99#none", {{"none", Color3B::black()}}},
        {"#C1x#after", {{"C1x"}, {"after"}}},
        {"#C#a", {{"C"}, {"a"}}},
        {"#F0#a#F100#b#F 35.5 #c", {{"a", kWhite, 0}, {"b", kWhite, 100}, {"c", kWhite, 35.5}}},
        {"#F101#a", {{"F101"}, {"a"}}},
        {"#F-1#a", {{"F-1"}, {"a"}}},
        {"#Z1#a", {{"#Z1#a"}}},
        {"a#C3", {{"a#C3"}}},
        {"##C3#a", {{"#"}, {"a", kGreen3}}},
        {"a\\nb", {{"a\nb"}}},
        {"#L4#under#C3#over", {{"under", kWhite, 20, 4}, {"over", kGreen3}}},
        {"#Lx#a", {{"a"}}},
        {"#C3##F30#a#Rjunk#b", {{"a", kGreen3, 30}, {"b"}}},
        {"a#Iicon.png#b", {{"a"}, {"[icon.png]", kWhite, 0}, {"b"}}},
        {"#Iicon.png|40#", {{"[icon.png]", kWhite, 40}}},
        {"#Iframe_a#", {{"[frame_a]", kWhite, 0}}},
        {"a#Inone.png#b", {{"a"}, {"b"}}},
        {"#Iicon.png|x#", {}},
        {"#I../outside.png#", {}},
        {"#I/abs.png#", {}},
        {"#I#", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        EXPECT_EQ(shown(richtext::parse(std::string(c.markup), 20)), c.expected);
    }
}

TEST_F(RichMarkupTest, PicturesKeepTheirSource) {
    // The two pictures differ in where they are found: "frame_a" is a frame of the loaded sheet,
    // and "icon.png" is a picture of its own.
    auto elements = richtext::parse(std::string("#Iframe_a##Iicon.png#"), 20);
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(elements[0].source, engine::PictureSource::Frame);
    EXPECT_EQ(elements[1].source, engine::PictureSource::File);
}

TEST_F(RichMarkupTest, ItemsStartFromTheDefaultsEach) {
    // A record's text is literal, so its "#C3#" stays visible, while a plain string is parsed as
    // markup. The green of "coded" must not leak into "plain", and a record without colour or size
    // falls back to white and 20. A record's picture follows its text, and is left out if it
    // cannot be found.
    RichItems items = {
        RichRecord{kRed, 30, "#C3#literal", "icon.png"},
        std::string("#C3#coded"),
        std::string("plain"),
        RichRecord{std::nullopt, std::nullopt, "record", "none.png"},
    };
    EXPECT_EQ(shown(richtext::parse(items, 20)), (std::vector<Shown>{{"#C3#literal", kRed, 30},
                                                                     {"[icon.png]", kWhite, 0},
                                                                     {"coded", kGreen3},
                                                                     {"plain"},
                                                                     {"record"}}));
}

TEST_F(RichMarkupTest, EscapedPlayerTextShowsAsTyped) {
    // Holds a bad code, valid ones and an escaped line feed. All of them would change or disappear
    // if the text were parsed as markup.
    const std::string typed = "#C1x# #C3#red? #Iicon.png# #R# a\\nb";
    struct Case {
        const char* name;
        std::string markup;
        std::vector<Shown> expected;
    };
    // In the third case the literal is split before "c" because a hex escape takes in every hex
    // digit that follows, so "\x0Ec" would be read as one longer escape.
    const Case cases[] = {
        {"between codes", "#C3#" + richtext::escape(typed) + "#R#!", {{typed, kGreen3}, {"!"}}},
        {"through a format text",
         formatText("#C3#%s#R# says hi", richtext::escape("#F99#big")),
         {{"#F99#big", kGreen3}, {" says hi"}}},
        // The bytes that delimit a literal run are dropped from what is wrapped, so typed text
        // cannot end its own run early.
        {"cannot close itself",
         richtext::escape("a\x0F#C3#b\x0E"
                          "c"),
         {{"a#C3#bc"}}},
        // An escape cut into a code's letters leaves no code behind.
        {"inside a picture code",
         "#I" + richtext::escape("icon.png") + "#",
         {{"#I"}, {"icon.png"}, {"#"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shown(richtext::parse(c.markup, 20)), c.expected);
    }
    // The widget reports the typed text without the delimiter bytes that wrapped it.
    auto widget = richtext::createByStr("#C3#" + richtext::escape("#C1x#"), 20);
    EXPECT_EQ(widget->inspectText(), "#C1x#");
}

TEST_F(RichMarkupTest, WrapsToTheWidth) {
    struct Case {
        const char* name;
        std::string markup;
        double width;
        std::vector<std::string> elements;  // after wrapping
        std::vector<std::string> lines;     // laid out at the width
    };
    // At 10 per character, "hello world" is 110 wide and must break at 80, after "hello ". A cut
    // piece ends in " \n", and the layout drops that space when it does not fit, as after
    // "abcdefghij", which already fills 100. The ten-letter word at 45 loses two letters at a time
    // until "ghij", 40 wide, fits. The small picture shares a line with its text because 20 + 30 +
    // 20 is 70, within 100.
    const Case cases[] = {
        {"two words", "hello world", 80, {"hello \n", "world"}, {"hello ", "world"}},
        {"the longest fitting head",
         "one two three four",
         100,
         {"one two \n", "three four"},
         {"one two ", "three four"}},
        {"a word that fits the line exactly",
         "abcdefghij klm",
         100,
         {"abcdefghij \n", "klm"},
         {"abcdefghij", "klm"}},
        {"a long word is cut two characters at a time",
         "abcdefghij",
         45,
         {"ab \n", "cd \n", "ef \n", "ghij"},
         {"ab ", "cd ", "ef ", "ghij"}},
        {"a run that fits nowhere on the line moves to the next",
         "#C3#hello #R#world",
         80,
         {"hello ", "\n", "world"},
         {"hello ", "world"}},
        {"a run used up by its cuts leaves the next line empty",
         "#C3#abcd #R#xyzuvw",
         40,
         {"abcd \n", "xy \n", "zuvw"},
         {"abcd", "xy ", "zuvw"}},
        {"a picture wider than the width stays alone",
         "ab#Iwide.png#cd",
         100,
         {"ab", "[wide.png]", "cd"},
         {"ab", "[picture]", "cd"}},
        {"a picture that fits follows the text",
         "ab#Iicon.png#cd",
         100,
         {"ab", "[icon.png]", "cd"},
         {"ab[picture]cd"}},
        {"line feeds stay", "ab\\ncd", 100, {"ab\ncd"}, {"ab", "cd"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto wrapped = richtext::wrap(richtext::parse(c.markup, 20), c.width);
        EXPECT_EQ(texts(wrapped), c.elements);
        // With the language set to "en" this wraps the markup itself, so the lines show the same
        // cuts after layout.
        auto block = richtext::createWithWidth(c.markup, 20, c.width);
        EXPECT_EQ(lines(*block.widget), c.lines);
        // The block reports the width asked for, even where its text is narrower.
        EXPECT_EQ(block.size.width, c.width);
    }
}

TEST_F(RichMarkupTest, WrapsSplitPiecesInTheRunsStyle) {
    // Both halves must keep the colour, size and flags of the run they were cut from, not just the
    // first one.
    auto wrapped = richtext::wrap(richtext::parse(std::string("#C3##L4#hello world"), 20), 80);
    EXPECT_EQ(shown(wrapped),
              (std::vector<Shown>{{"hello \n", kGreen3, 20, 4}, {"world", kGreen3, 20, 4}}));
}

TEST_F(RichMarkupTest, WrapEndsOnHopelessWidths) {
    // No character fits in these widths, so wrapping ends only because each cut still takes up to
    // two characters. "abc de" goes as "ab", "c " and "de", and the picture passes through whole.
    for (double width : {0.0, -5.0}) {
        SCOPED_TRACE(width);
        auto wrapped =
            richtext::wrap(richtext::parse(std::string("abc de#Iicon.png#f"), 20), width);
        EXPECT_EQ(texts(wrapped),
                  (std::vector<std::string>{"ab \n", "c  \n", "de \n", "[icon.png]", "f \n"}));
    }
}

TEST_F(RichMarkupTest, WhoWrapsDependsOnTheLanguage) {
    // "hello world" at 80: wrapped by us, the first line keeps the space before the cut.
    struct Case {
        const char* language;
        bool widthWraps;
        bool elementsWrap;
    };
    // In the first column the text is wrapped before layout for "en" and "vn", and in the second
    // for "en" alone.
    const Case cases[] = {
        {"en", true, true},
        {"vn", true, false},
        {"cn", false, false},
        {"tc", false, false},
    };
    // The two results differ by the trailing space, which the widget drops when it breaks the line
    // itself. That space is how the test tells who did the wrapping.
    const std::vector<std::string> ours = {"hello ", "world"};
    const std::vector<std::string> widgets = {"hello", "world"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        app::LANGUAGE = c.language;
        EXPECT_EQ(lines(*richtext::createWithWidth("hello world", 20, 80).widget),
                  c.widthWraps ? ours : widgets);
        // The chat variant gives the pre-wrapped lines whatever the language is.
        EXPECT_EQ(lines(*richtext::createWithWidth4Chat("hello world", 20, 80).widget), ours);
        // Two elements mean the text was cut into "hello \n" and "world", and one means it was
        // left whole for the widget.
        EXPECT_EQ(richtext::getElemsWithWidth("hello world", 20, kWhite, 80).size(),
                  c.elementsWrap ? 2u : 1u);
    }
}

TEST_F(RichMarkupTest, BlocksTakeWidthSpacingAndAlignment) {
    auto block =
        richtext::createWithWidth("hello world", 20, 80, kWhite, engine::TextHAlignment::Right, 6);
    // Two lines of 20 with a spacing of 6 between them make 46.
    EXPECT_EQ(block.size, engine::Size(80, 46));
    EXPECT_EQ(block.widget->getHorizontalAlignment(), engine::TextHAlignment::Right);
    // "world" is 50 wide, so aligning it to the right of 80 starts it at 30.
    EXPECT_EQ(block.widget->getLines()[1].fragments[0].rect.origin.x, 30);

    // "ab" takes 20 at size 20 and "cd" takes 40 at size 40, and the taller run sets the line's
    // height.
    EXPECT_EQ(richtext::createByStr("ab#F40#cd", 20)->getContentSize(), engine::Size(60, 40));
    auto natural = richtext::createByStr("ab cd", 20);
    EXPECT_EQ(natural->getContentSize(), engine::Size(50, 20));
    // Narrowing a widget from 50 to 30 lays it out again as two lines, so its height doubles to
    // 40.
    EXPECT_EQ(richtext::adjustWidth(*natural, 30), engine::Size(30, 40));

    // At a width of 50 the contents take one, two and one lines, so they are 20, 40 and 20 high.
    // Each starts where the one before ends, at 0, -20 and -60.
    auto stack = richtext::createMultiWithWidth(
        std::vector<richtext::RichContent>{"one", "two three", RichItems{RichRecord{.text = "x"}}},
        20, 50, kWhite, std::nullopt, std::nullopt, engine::Vec2(0, 1));
    const auto& children = stack.container->getChildren();
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[0]->getPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(children[1]->getPosition(), engine::Vec2(0, -20));
    EXPECT_EQ(children[2]->getPosition(), engine::Vec2(0, -60));
    EXPECT_EQ(children[2]->getAnchorPoint(), engine::Vec2(0, 1));
    // The height is negative because the stack grows downwards from 0.
    EXPECT_EQ(stack.height, -80);
}

TEST_F(RichMarkupTest, StreamRevealsCharacters) {
    struct Case {
        const char* markup;
        size_t n;
        std::vector<Shown> runs;
    };
    // The count is in characters, not bytes, so 2 shows two Chinese characters. A line feed is
    // free: 3 over "ab\ncd" reaches the "c". Pictures are left out of what is shown, and a count
    // past the end shows all the text.
    const Case cases[] = {
        {"ab\\ncd", 3, {{"ab\nc"}}},
        {"ab\\ncd", 2, {{"ab"}}},
        {"ab\\ncd", 0, {}},
        {"ab\\ncd", 99, {{"ab\ncd"}}},
        {"#C3#ab#R#cd", 3, {{"ab", kGreen3}, {"c"}}},
        {"a#Iicon.png#b", 5, {{"a"}, {"b"}}},
        {"中文字", 2, {{"中文"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.markup << " n=" << c.n);
        RichTextStream stream(std::string(c.markup), 20, 300);
        stream.showByLength(99);  // what was shown before is replaced
        stream.showByLength(c.n);
        EXPECT_EQ(shown(stream.getRichNode()->getElements()), c.runs);
    }

    // Wrapped before it is shown: the head's line break comes with it.
    RichTextStream stream(std::string("hello world"), 20, 80);
    // The first six characters are "hello " with its space, which leaves two for "wo" on the
    // second line.
    stream.showByLength(8);
    EXPECT_EQ(lines(*stream.getRichNode()), (std::vector<std::string>{"hello ", "wo"}));
    EXPECT_EQ(stream.getRichNode()->getContentSize(), engine::Size(80, 40));
    // Clearing empties the node but keeps its width of 80, so only the height falls to 0.
    stream.clear();
    EXPECT_TRUE(stream.getRichNode()->getElements().empty());
    EXPECT_EQ(stream.getRichNode()->getContentSize(), engine::Size(80, 0));
}

TEST_F(RichMarkupTest, StreamJoinsItsParent) {
    // Given just a parent, the stream uses the name "streamText" and anchors its node at the top
    // left.
    RichTextStream stream(std::string("ab"), 20, 100);
    auto parent = addNode("panel");
    stream.addToParent(*parent);
    EXPECT_EQ(parent->getChildByName("streamText"), stream.getRichNode().get());
    EXPECT_EQ(stream.getRichNode()->getAnchorPoint(), engine::Vec2(0, 1));

    RichTextStream other(std::string("cd"), 20, 100);
    // The optional arguments are the position, the drawing order and the name, in that order. A
    // name of its own keeps this node apart from the first one under the same parent.
    other.addToParent(*parent, 5, 7, 3, "story");
    EXPECT_EQ(other.getRichNode()->getPosition(), engine::Vec2(5, 7));
    EXPECT_EQ(other.getRichNode()->getLocalZOrder(), 3);
    EXPECT_EQ(other.getRichNode()->getName(), "story");
}

}  // namespace
