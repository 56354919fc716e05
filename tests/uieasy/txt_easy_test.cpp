/*
 * Checks how texts from the string table reach a label and how gained attributes float up as
 * short-lived texts. Plain text goes into the node's own label; markup, or a node that has no text
 * of its own, goes into one rich text child under a fixed name. Several tests write to the same
 * node repeatedly, because each call has to undo what the one before left there. The floating
 * texts are followed by stepping the director, so their times are those of the frame clock.
 */
#include "uieasy/txt_easy.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/clock.h"
#include "def/app_def.h"
#include "engine/label.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "presentation_fixture.h"
#include "store_fixture.h"
#include "uieasy/include.h"
#include "utils_ui/ui/labeltool.h"

namespace {

using engine::RichElement;
using engine::RichText;

// A picture of the package, which rich text would show if a code reached it.
constexpr const char* kPicture = "res/ui/Resources/common_yq/btn_blue.astc";

class UieasyTxt : public PresentationFixture {
protected:
    void SetUp() override {
        PresentationFixture::SetUp();
        // The language is global, so it is saved here and put back in TearDown. The string map
        // below has "cn" texts only, which is why the tests need this language.
        previousLanguage_ = app::LANGUAGE;
        app::LANGUAGE = "cn";
    }
    void TearDown() override {
        app::LANGUAGE = previousLanguage_;
        // An empty source takes away the fixed time that a test may have set, so that it does not
        // carry over into the next test.
        clocks::setDeviceTimeSource({});
        PresentationFixture::TearDown();
    }

    // Null when there is no child of that name or it is not a rich text, which lets a test check
    // that none was made.
    static RichText* richChild(const engine::Node& node) {
        return dynamic_cast<RichText*>(node.getChildByName(uieasy::kLabelRichChildName));
    }
    // The shown pieces of a rich text: texts, and pictures as "[picture]".
    static std::vector<std::string> pieces(const RichText& rich) {
        std::vector<std::string> out;
        for (const RichElement& e : rich.getElements())
            out.push_back(e.kind == RichElement::Kind::Image ? "[" + e.picture + "]" : e.text);
        return out;
    }
    static std::string labelText(const engine::Node& node) {
        return node.inspectText().value_or("<no text>");
    }

    // "attack" and "hp" have no entry here while "crit" has one, so the floating texts show two
    // bare keys and one translated name.
    fixture::ScopedStore store_{{}, {{"string_map", R"({
        "a_s": {"cn": "A%s"}, "plain": {"cn": "plain"}, "rich": {"cn": "#C13#gold#R# %s"},
        "got": {"cn": "%s got %s"}, "won": {"cn": "#C13#%s#R# won %s"}, "lvl": {"cn": "lv %d %s"},
        "pct": {"cn": "100%d"}, "crit": {"cn": "Crit"}})"}}};
    std::string previousLanguage_;
};

TEST_F(UieasyTxt, PlainTextGoesIntoTheLabelAndMarkupIntoOneRichChild) {
    Ref<engine::Label> label = labeltool::newLabel("old");
    Value options = makeMap({{"fontSize", 20}, {"pos", makeList({3, 4})}});
    Value args[] = {Value(5), options};
    // Through the table, as callers by name use it: the record is the options, not an argument.
    uieasy::Table table;
    uieasy::addTxtEasy(table);
    table.call("setUILabelStr", Value::object(label), "a_s", args[0], args[1]);
    EXPECT_EQ(label->getString(), "A5");
    EXPECT_EQ(label->getChildrenCount(), 0u);

    uieasy::LabelStrOptions look;
    look.pos = {3, 4};
    look.anchorPoint = {0.5, 0.5};
    uieasy::setUILabelStr(label.get(), "rich", std::vector<Value>{Value("x")}, look);
    // The label's own text must be emptied, or "A5" from the earlier call would show together with
    // the child.
    EXPECT_EQ(label->getString(), "");
    RichText* rich = richChild(*label);
    ASSERT_NE(rich, nullptr);
    // The codes are used up: they split the text into two pieces and appear in neither.
    EXPECT_EQ(pieces(*rich), (std::vector<std::string>{"gold", " x"}));
    EXPECT_EQ(rich->getPosition(), engine::Vec2(3, 4));
    EXPECT_EQ(rich->getAnchorPoint(), engine::Vec2(0.5, 0.5));

    // Again with markup: still one child; then plain text takes the child away.
    uieasy::setUILabelStr(label.get(), "rich");
    EXPECT_EQ(label->getChildrenCount(), 1u);
    uieasy::setUILabelStr(label.get(), "plain");
    EXPECT_EQ(label->getString(), "plain");
    EXPECT_EQ(label->getChildrenCount(), 0u);

    // A key without a text shows itself; a text without "%s" is no format.
    uieasy::setUILabelStr(label.get(), "no_such_key", std::vector<Value>{Value(1)});
    EXPECT_EQ(label->getString(), "no_such_key");
    uieasy::setUILabelStr(label.get(), "pct", std::vector<Value>{Value(1)});
    EXPECT_EQ(label->getString(), "100%d");
}

TEST_F(UieasyTxt, ANodeWithoutTextOfItsOwnAlwaysGetsTheRichChild) {
    Ref<engine::Node> panel = engine::Node::create();
    uieasy::LabelStrOptions wrapped;
    wrapped.width = 200;
    uieasy::setUILabelStr(panel.get(), "plain", {}, wrapped);
    RichText* rich = richChild(*panel);
    ASSERT_NE(rich, nullptr);
    EXPECT_EQ(labelText(*rich), "plain");
    // The width option sets the width of the rich text itself, however short its text is.
    EXPECT_DOUBLE_EQ(rich->getContentSize().width, 200);
    // No anchor was given, so this is the default: left edge, middle height.
    EXPECT_EQ(rich->getAnchorPoint(), engine::Vec2(0, 0.5));
    uieasy::setUILabelStr(panel.get(), "a_s", std::vector<Value>{Value(7)});
    // The second text must not add a child beside the first, even though the options differ.
    ASSERT_EQ(panel->getChildrenCount(), 1u);
    EXPECT_EQ(labelText(*richChild(*panel)), "A7");
    // A null node is accepted; getting past this call is the whole check.
    uieasy::setUILabelStr(nullptr, "plain");
}

TEST_F(UieasyTxt, HostileArgumentsNeitherReadPastTheirCountNorOpenCodes) {
    const std::string picture = std::string("#I") + kPicture + "#";
    struct Case {
        const char* name;
        const char* key;
        std::vector<Value> args;
        std::string labelText;                         // a plain label's text
        // Empty means that no rich child may exist, which is checked as strictly as the pieces
        // are.
        std::optional<std::vector<std::string>> rich;  // else the rich child's pieces
    };
    // In "lvl" the text "abc" does not fit "%d", so the directive stays as written, yet the
    // argument is used up and the following "%s" shows nothing: "lv %d ". In the half code case
    // the arguments would join with the text between them into something like a code, so each has
    // to remain a piece of its own.
    const std::vector<Case> cases = {
        {"a placeholder without an argument shows nothing", "got", {"Ann"}, "Ann got ", {}},
        {"surplus arguments are dropped", "got", {1, 2, 3}, "1 got 2", {}},
        {"a directive without a fitting argument stays", "lvl", {"abc"}, "lv %d ", {}},
        {"a code in an argument of plain text shows as text",
         "got",
         {picture, "#C3#x"},
         picture + " got #C3#x",
         {}},
        {"a code in an argument of rich text shows as text",
         "won",
         {picture, "#F99#big#R#"},
         "",
         std::vector<std::string>{picture, " won ", "#F99#big#R#"}},
        {"so does a half code",
         "won",
         {"a#C", "3#b"},
         "",
         std::vector<std::string>{"a#C", " won ", "3#b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<engine::Text> label = labeltool::newText("");
        uieasy::setUILabelStr(label.get(), c.key, c.args);
        EXPECT_EQ(label->getString(), c.labelText);
        RichText* rich = richChild(*label);
        // Both must agree before the pieces are compared, since c.rich is read only where a child
        // was found.
        ASSERT_EQ(rich != nullptr, c.rich.has_value());
        if (rich) {
            EXPECT_EQ(pieces(*rich), *c.rich);
        }
    }
    // Nor on a node without a text of its own, which shows even plain text as rich text.
    Ref<engine::Node> panel = engine::Node::create();
    uieasy::setUILabelStr(panel.get(), "got", std::vector<Value>{Value(picture), Value("b")});
    ASSERT_NE(richChild(*panel), nullptr);
    EXPECT_EQ(pieces(*richChild(*panel)), (std::vector<std::string>{picture, " got b"}));

    // The same picture code in the string table's own text is a picture.
    uieasy::setUILabelStr(panel.get(), picture);
    ASSERT_NE(richChild(*panel), nullptr);
    EXPECT_EQ(pieces(*richChild(*panel)),
              (std::vector<std::string>{std::string("[") + kPicture + "]"}));
}

TEST_F(UieasyTxt, AttributeGainsFloatOneAfterAnotherOnTheFrameClock) {
    // The device time stands still, so texts that move and vanish below can be driven only by the
    // stepped frames.
    clocks::setDeviceTimeSource([] { return 1767225600.0; });
    Ref<engine::Node> parent = addNode("parent");
    // Nothing to show gives no duration and adds no child.
    EXPECT_FALSE(uieasy::showAttrChangeInfo(*parent, {}).has_value());
    EXPECT_EQ(parent->getChildrenCount(), 0u);

    uieasy::AttrChangeOptions options;
    options.pos = {100, 200};
    std::optional<double> seconds =
        uieasy::showAttrChangeInfo(*parent, {{"attack", 30}, {"crit", 12.7}, {"hp", -5}}, options);
    ASSERT_TRUE(seconds.has_value());
    // This is longer than the texts stay: the last one is gone by 1.55 seconds.
    EXPECT_DOUBLE_EQ(*seconds, 2.3);
    ASSERT_EQ(parent->getChildrenCount(), 3u);
    // These references keep the texts alive after they leave the parent, so they can still be
    // asked about it.
    std::vector<Ref<engine::Node>> texts = parent->getChildren();
    std::vector<std::string> shown;
    for (const Ref<engine::Node>& t : texts) {
        shown.push_back(labelText(*t));
        // All texts are made at once in the same place and stay hidden until their turn comes.
        EXPECT_FALSE(t->isVisible());
        EXPECT_EQ(t->getPosition(), engine::Vec2(100, 200));
        auto* text = dynamic_cast<engine::Text*>(t.get());
        ASSERT_NE(text, nullptr);
        EXPECT_DOUBLE_EQ(text->getFontSize(), 30);
        EXPECT_EQ(text->getTextColor(), engine::Color4B(0, 255, 18, 255));
        ASSERT_TRUE(text->getLabel()->getOutline());
        EXPECT_DOUBLE_EQ(text->getLabel()->getOutline()->size, 1);
    }
    // The order is that of the input. "crit" is shown as a percentage with its fraction cut off,
    // 12.7 becoming 12.
    EXPECT_EQ(shown, (std::vector<std::string>{"attack+30", "Crit+12%", "hp+-5"}));

    // Frame by frame: which texts show, how high the first stands, when each is gone.
    constexpr double kDt = 0.05;
    // Steps whole frames until the frame clock reaches t, an absolute time, so calls must go
    // forward. The half frame of slack keeps rounding in the summed steps of 0.05 from adding an
    // extra frame.
    auto at = [&](double t) {
        while (clocks::frameTime() + kDt / 2 < t)
            director().stepFrame(kDt);
    };
    auto visible = [&] {
        std::vector<bool> v;
        // A finished text is taken off the parent and its own flag may still say visible, so the
        // parent is checked first.
        for (const Ref<engine::Node>& t : texts)
            v.push_back(t->getParent() && t->isVisible());
        return v;
    };
    at(0.1);
    EXPECT_EQ(visible(), (std::vector<bool>{true, false, false}));
    at(0.25);
    EXPECT_DOUBLE_EQ(texts[0]->getScale(), 1.3);
    // From its start at 200 the first text has risen by 40 to 50 after a quarter of a second.
    EXPECT_GE(texts[0]->getPositionY(), 240);
    EXPECT_LE(texts[0]->getPositionY(), 250);
    at(0.45);
    // The second text starts while the first is still up, so their times overlap.
    EXPECT_EQ(visible(), (std::vector<bool>{true, true, false}));
    at(0.85);
    EXPECT_EQ(visible(), (std::vector<bool>{false, true, true}));
    EXPECT_EQ(texts[0]->getParent(), nullptr);
    at(1.55);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(UieasyTxt, TheTableOffersTheServerTextsOfTheDataMembers) {
    uieasy::load();
    EXPECT_EQ(uieasy::table().moduleOf("fmtServerPushStr"), "txt_easy");
    // The argument is a JSON list, the format first and its arguments after it. An argument with a
    // "#" comes back between the bytes 0x0E and 0x0F, while "a" comes back bare.
    EXPECT_EQ(uieasy::table().call("fmtServerPushStr", R"(["%s got %s", "a", "#b"])"),
              Value("a got \x0E#b\x0F"));
    // The table is shared by the whole process, so its members are removed again.
    uieasy::table().clear();
}

}  // namespace
