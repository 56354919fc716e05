/*
 * Checks how a label turns text, font, box and alignment into line rectangles, letter nodes and a
 * content size, first with TrueType text and then with bitmap fonts. Setters are followed directly
 * by getters, with no frame run between them, so a label must have its new layout ready by the
 * next read. Frames are run only where a letter's action has to play. The last test needs no scene
 * and parses font descriptions straight from text.
 */
#include "engine/label.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/actions.h"
#include "engine/sprite.h"
#include "presentation_fixture.h"

namespace {

using engine::Color3B;
using engine::Label;
using engine::Size;
using engine::TextHAlignment;
using engine::Vec2;

class LabelTest : public PresentationFixture {};

TEST_F(LabelTest, ATrueTypeLabelTakesTheSizeOfItsLines) {
    auto l = Label::createWithTTF("hello world", "font.ttf", 20);
    EXPECT_EQ(l->getContentSize(), Size(110, 20));
    l->setMaxLineWidth(70);
    EXPECT_EQ(l->getStringNumLines(), 2);
    EXPECT_EQ(l->getContentSize(), Size(50, 40));
    l->setLineSpacing(6);
    EXPECT_EQ(l->getContentSize(), Size(50, 46));
    // A fixed box keeps its size and wraps at its width.
    l->setDimensions(Size(200, 100));
    // The limit of 70 was not reset, yet the box width of 200 decides: 110 fits, so the text is
    // one line again.
    EXPECT_EQ(l->getStringNumLines(), 1);
    EXPECT_EQ(l->getContentSize(), Size(200, 100));
    l->setString("");
    EXPECT_EQ(l->getStringNumLines(), 0);
}

TEST_F(LabelTest, AlignmentPlacesTheLinesAndLettersInTheBox) {
    auto l = Label::createWithTTF("ab", "", 20, Size(100, 60));
    struct Case {
        TextHAlignment h;
        engine::TextVAlignment v;
        Vec2 firstLetter;  // centre of the first letter
        engine::Rect line;
    };
    // The line is 20 x 20 in a box of 100 x 60 and y counts up from the bottom, so top gives 60 -
    // 20 = 40 and centre gives (60 - 20) / 2 = 20. The first letter's centre is the line's corner
    // plus (5, 10).
    const Case cases[] = {
        {TextHAlignment::Left, engine::TextVAlignment::Top, {5, 50}, {0, 40, 20, 20}},
        {TextHAlignment::Center, engine::TextVAlignment::Center, {45, 30}, {40, 20, 20, 20}},
        {TextHAlignment::Right, engine::TextVAlignment::Bottom, {85, 10}, {80, 0, 20, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.h));
        l->setHorizontalAlignment(c.h);
        l->setVerticalAlignment(c.v);
        ASSERT_TRUE(l->getLetter(0));
        EXPECT_EQ(l->getLetter(0)->getPosition(), c.firstLetter);
        EXPECT_EQ(l->getLineRect(0), c.line);
    }
    EXPECT_EQ(l->getLineRect(1), engine::Rect());
}

TEST_F(LabelTest, EffectsAreKeptAndSwitchedOffOneByOne) {
    auto l = Label::createWithTTF("x", "", 20);
    l->enableOutline(engine::Color4B(1, 2, 3, 255), 2);
    l->enableShadow(engine::Color4B(0, 0, 0, 128), Vec2(2, -2), 0);
    l->enableGlow(engine::Color4B(255, 255, 0, 255));
    l->enableBold();
    l->enableItalics(12);
    // Dropping one effect must leave the others as they were.
    l->disableEffect(engine::LabelEffect::Shadow);
    EXPECT_FALSE(l->getShadow());
    ASSERT_TRUE(l->getOutline());
    EXPECT_EQ(l->getOutline()->size, 2);
    EXPECT_TRUE(l->isBold());
    l->disableEffect(engine::LabelEffect::All);
    EXPECT_FALSE(l->getOutline() || l->getGlowColor() || l->getItalicSkew() || l->isBold());
}

TEST_F(LabelTest, BitmapFontLettersKeepTheirOwnColoursScalesAndActions) {
    auto l = Label::createWithBMFont("res/font/sample_digits.fnt", "1230");
    ASSERT_TRUE(l);
    // Advances of 20 each, with the font's kerning of -2 between two ones absent here.
    EXPECT_EQ(l->getContentSize(), Size(80, 36));
    scene().addChild(l);
    // A white tint changes nothing, so the displayed colours below must equal the letters' own.
    l->setColor(Color3B(255, 255, 255));
    const Color3B colours[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {10, 20, 30}};
    for (int i = 0; i < 4; ++i)
        l->getLetter(i)->setColor(colours[i]);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(l->getLetter(i)->getDisplayedColor(), colours[i]);
    }
    // The label's tint shows on top of each letter's own.
    l->setColor(Color3B(0, 0, 0));
    EXPECT_EQ(l->getLetter(0)->getDisplayedColor(), Color3B(0, 0, 0));
    EXPECT_EQ(l->getLetter(0)->getColor(), colours[0]);

    l->getLetter(1)->runAction(engine::actions::scaleTo(0.5, 2));
    // Thirty frames are enough to finish the half-second action; the neighbouring letter must stay
    // at scale 1.
    director().runFrames(30);
    EXPECT_DOUBLE_EQ(l->getLetter(1)->getScale(), 2);
    EXPECT_DOUBLE_EQ(l->getLetter(2)->getScale(), 1);
    EXPECT_EQ(l->getLetter(4), nullptr);
    EXPECT_EQ(l->getLetter(-1), nullptr);
}

TEST_F(LabelTest, BitmapFontsScaleKernAndSkipCharactersTheyLack) {
    auto l = Label::createWithBMFont("res/font/sample_digits.fnt", "11");
    ASSERT_TRUE(l);
    EXPECT_EQ(l->getContentSize().width, 38);  // 20 + 20 - 2
    l->setFontSize(64);                        // twice the font's own 32
    EXPECT_EQ(l->getContentSize(), Size(76, 72));
    // Size 0 goes back to the font's own size. The lacking x then adds no width and also parts the
    // two ones, so no kerning applies: 20 + 20 = 40, not 38. It still keeps its index, which is
    // why letter 1 is null.
    l->setFontSize(0);
    l->setString("1x1");
    EXPECT_EQ(l->getContentSize().width, 40);
    EXPECT_NE(l->getLetter(0), nullptr);
    EXPECT_EQ(l->getLetter(1), nullptr);
    EXPECT_FALSE(Label::createWithBMFont("res/font/none.fnt", "1"));
}

TEST(BitmapFont, ParsesTheTextFormAndReportsTheBadLine) {
    // The size loses its sign, and the page's file name is taken relative to the folder of the
    // font's path.
    auto font = engine::BitmapFont::parse(
        "info face=\"A B\" size=-24\ncommon lineHeight=30 base=20\npage id=0 file=\"a.png\"\n"
        "char id=65 x=1 y=2 width=3 height=4 xoffset=-1 yoffset=2 xadvance=12 page=0\n"
        "kerning first=65 second=65 amount=-3\n",
        "fonts/a.fnt");
    ASSERT_TRUE(font) << font.error().message;
    EXPECT_EQ((*font)->getFace(), "A B");
    EXPECT_EQ((*font)->getSize(), 24);
    EXPECT_EQ((*font)->getLineHeight(), 30);
    EXPECT_EQ((*font)->getPages().at(0), "fonts/a.png");
    ASSERT_TRUE((*font)->glyph(U'A'));
    EXPECT_EQ((*font)->glyph(U'A')->xAdvance, 12);
    EXPECT_EQ((*font)->glyph(U'A')->xOffset, -1);
    EXPECT_EQ((*font)->kerning(U'A', U'A'), -3);

    struct Bad {
        const char* text;
        const char* message;
    };
    // Line numbers count from 1. The id 1114112 is 0x110000, one past the last Unicode code point.
    const Bad bad[] = {
        {"char x=1", "a.fnt:1: a char needs an id"},
        {"info size=3\nchar id=1114112", "a.fnt:2: bad char id"},
        {"char id=65 width=abc", "a.fnt:1: bad number in a char"},
        {"char id=65 width=-4", "a.fnt:1: negative char size"},
        {"page file=\"x.png\"", "a.fnt:1: a page needs an id and a file"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.text);
        auto r = engine::BitmapFont::parse(b.text, "a.fnt");
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error().message, b.message);
    }
}

}  // namespace
