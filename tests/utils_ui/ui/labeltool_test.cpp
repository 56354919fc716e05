/*
 * Checks the label helpers: which font and size new labels get, how effects given by name are
 * filled in with defaults, and how they are taken off again. The effect test runs twice, once on a
 * plain label and once on a text widget whose inner label is inspected, so both kinds of node must
 * give the same result. The last test calls single effects directly, with absent values and with a
 * node that shows no text.
 */
#include "utils_ui/ui/labeltool.h"

#include <gtest/gtest.h>

#include "def/ui_def.h"
#include "engine/sprite.h"
#include "engine/ui/text.h"
#include "utils_ui/ui/ui_fixture.h"

namespace {

using engine::Color4B;
using engine::Label;
using engine::Vec2;

class LabeltoolTest : public UiFixture {};

TEST_F(LabeltoolTest, NewLabelsTakeTheGamesFontAndSize) {
    auto label = labeltool::newLabel("hello");
    EXPECT_EQ(label->getKind(), Label::Kind::TTF);
    EXPECT_EQ(label->getFontFile(), ui::FONT_PATH);
    EXPECT_DOUBLE_EQ(label->getFontSize(), ui::FONT_SIZE);
    auto text = labeltool::newText("hello", 20, "font/other.ttf");
    EXPECT_EQ(text->getFontName(), "font/other.ttf");
    EXPECT_DOUBLE_EQ(text->getFontSize(), 20);
    // Bitmap fonts accept a size as well: 50 is reported back as given.
    auto digits = labeltool::newLabelBMF("123", 50, "res/font/sample_digits.fnt");
    ASSERT_TRUE(digits);
    EXPECT_EQ(digits->getKind(), Label::Kind::BMFont);
    EXPECT_DOUBLE_EQ(digits->getFontSize(), 50);
    // The default font is no bitmap font.
    EXPECT_FALSE(labeltool::newLabelBMF("123"));
}

TEST_F(LabeltoolTest, EffectsByNameWithTheirDefaults) {
    for (bool widget : {false, true}) {
        SCOPED_TRACE(widget ? "text widget" : "label");
        Ref<engine::Node> node;
        // Points at the label that really carries the effects: the node itself, or the one inside
        // the text widget. It owns nothing; node keeps the object alive after t or l goes out of
        // scope.
        Label* label = nullptr;
        if (widget) {
            auto t = labeltool::newText("abc");
            label = t->getLabel();
            node = t;
        } else {
            auto l = labeltool::newLabel("abc");
            label = l.get();
            node = l;
        }
        // The entries come in the forms a caller may use: a bare value, a list, or a map that
        // gives only some of the settings. The unknown name must be passed over without disturbing
        // the others.
        labeltool::addEffect(*node,
                             makeMap({
                                 {"outline", makeMap({{"color", makeList({10, 20, 30})}})},
                                 {"shadow", makeMap({{"color", makeMap({{"r", 1}, {"a", 128}})}})},
                                 {"italic", true},
                                 {"bold", true},
                                 {"glow", makeList({5, 6, 7, 8})},
                                 {"kerning", 3},
                                 {"size", 44},
                                 {"color", makeList({200, 100, 50})},
                                 {"unknown", 1},
                             }));
        ASSERT_TRUE(label->getOutline());
        // A list of three channels gets alpha 255, while the four-channel glow list below keeps
        // its own alpha, 8.
        EXPECT_EQ(label->getOutline()->color, Color4B(10, 20, 30, 255));
        EXPECT_DOUBLE_EQ(label->getOutline()->size, ui::OUTLINE_SIZE);
        ASSERT_TRUE(label->getShadow());
        // In a colour given as a map, the missing channels g and b become 0.
        EXPECT_EQ(label->getShadow()->color, Color4B(1, 0, 0, 128));
        EXPECT_EQ(label->getShadow()->offset, Vec2(2, -2));
        EXPECT_DOUBLE_EQ(label->getShadow()->blur, 0);
        // Switched on with a plain true, italic falls back to a skew of 12.
        EXPECT_EQ(label->getItalicSkew(), 12.0);
        EXPECT_TRUE(label->isBold());
        EXPECT_EQ(label->getGlowColor(), Color4B(5, 6, 7, 8));
        EXPECT_DOUBLE_EQ(label->getAdditionalKerning(), 3);
        EXPECT_DOUBLE_EQ(label->getFontSize(), 44);
        EXPECT_EQ(label->getTextColor(), Color4B(200, 100, 50, 255));
        if (widget) {
            // The widget follows its label's new size.
            EXPECT_EQ(node->getContentSize(), label->getContentSize());
        }

        // Only the named effects go, so the shadow stays, and a name that is no effect is ignored.
        labeltool::delEffect(*node, {"outline", "bold", "nonsense"});
        EXPECT_FALSE(label->getOutline());
        EXPECT_FALSE(label->isBold());
        EXPECT_TRUE(label->getShadow());
        // Without names, the remaining shadow, glow and italic are removed together.
        labeltool::delEffect(*node);
        EXPECT_FALSE(label->getShadow());
        EXPECT_FALSE(label->getGlowColor());
        EXPECT_FALSE(label->getItalicSkew());
    }
}

TEST_F(LabeltoolTest, SizeAndKerningNeedAValueAndATextNode) {
    auto label = labeltool::newLabel("abc", 30);
    // An absent value means "leave as it is", not "back to the default": the label keeps the 30 it
    // was created with.
    labelEffect::size(*label, std::nullopt);
    labelEffect::kerning(*label, std::nullopt);
    EXPECT_DOUBLE_EQ(label->getFontSize(), 30);
    EXPECT_DOUBLE_EQ(label->getAdditionalKerning(), 0);
    auto sprite = engine::Sprite::create();
    // On a node without text these calls do nothing and raise no error.
    labelEffect::size(*sprite, 50);
    labelEffect::outline(*sprite, Color4B(), 3);
    // color tints nodes that show no text.
    labelEffect::color(*sprite, Color4B(1, 2, 3, 255));
    EXPECT_EQ(sprite->getColor(), engine::Color3B(1, 2, 3));
    // An unknown effect name is reported through the result, so a caller can tell it from one that
    // was applied.
    EXPECT_FALSE(labelEffect::apply(*label, "sparkle", Value()));
}

}  // namespace
