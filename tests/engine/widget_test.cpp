/*
 * Drives the UI widgets with injected touches and direct calls, then checks the events they
 * report, the pictures they show and the sizes they take. The fixture loads a manifest of picture
 * sizes, and the touch points and expected rectangles follow from those sizes. Handlers write into
 * a log or into locals captured by reference, so those locals have to outlive the touches. Actions
 * advance only through director().runFrames(), which keeps the timed checks repeatable.
 */
#include "engine/ui/widget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/json.h"
#include "engine/actions.h"
#include "engine/touch_injection.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "presentation_fixture.h"

namespace {

using engine::Button;
using engine::Size;
using engine::TouchEventType;
using engine::Vec2;
using engine::Widget;

class WidgetTest : public PresentationFixture {
public:
    void SetUp() override {
        // The base fixture is set up first, then the manifest is loaded, so that it is in place
        // before a test creates its widgets.
        PresentationFixture::SetUp();
        auto doc = jsonDecode(R"({"pictures": {"n.png": [100, 40], "p.png": [100, 40],
                                                "d.png": [100, 40], "bar.png": [200, 20]}})");
        // A fatal failure in SetUp() keeps the test body from running, so no test goes on without
        // the picture sizes.
        ASSERT_TRUE(engine::ResourceManifest::instance().loadFromValue(*doc));
    }
    // A button of 100 x 40 centred at (200, 200) that logs its events.
    Ref<Button> button() {
        auto b = Button::create("n.png", "p.png", "d.png");
        b->setPosition(200, 200);
        b->addTouchEventListener(
            [this](Widget&, TouchEventType t) { log_.push_back(engine::touchEventName(t)); });
        // Clicks have a listener of their own, apart from the touch events, so the log also shows
        // that a click follows "ended".
        b->addClickEventListener([this](Widget&) { log_.push_back("click"); });
        scene().addChild(b);
        return b;
    }
    std::vector<std::string> log_;
};

TEST_F(WidgetTest, ATouchOnAButtonBecomesEventsAndAClick) {
    struct Case {
        const char* name;
        std::vector<Vec2> moves;
        Vec2 end;
        std::vector<std::string> log;
    };
    // The button covers x 150..250 and y 180..220, so (210, 205) is inside and (400, 400) outside.
    // The place of release decides: leaving and coming back still clicks, while a release outside
    // gives "cancelled" and no click.
    const Case cases[] = {
        {"a tap", {}, {200, 200}, {"began", "ended", "click"}},
        {"a small move inside", {{210, 205}}, {210, 205}, {"began", "moved", "ended", "click"}},
        {"out and back in",
         {{400, 400}, {200, 200}},
         {200, 200},
         {"began", "moved", "moved", "ended", "click"}},
        {"released outside", {{400, 400}}, {400, 400}, {"began", "moved", "cancelled"}},
    };
    // One button serves all cases, so each touch must leave it ready for the next.
    auto b = button();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log_.clear();
        engine::touch::began(Vec2(200, 200));
        EXPECT_TRUE(b->isHighlighted());
        for (Vec2 m : c.moves)
            engine::touch::moved(m);
        engine::touch::ended(c.end);
        EXPECT_EQ(log_, c.log);
        EXPECT_FALSE(b->isHighlighted());
        // The began position stays at the first point, whatever moves and end came after it.
        EXPECT_EQ(b->getTouchBeganPosition(), Vec2(200, 200));
    }
}

TEST_F(WidgetTest, AButtonShowsThePictureOfItsState) {
    auto b = button();
    // Turns on the enlargement to 1.1 while pressed that is checked below, in addition to the
    // change of picture.
    b->setPressedActionEnabled(true);
    EXPECT_EQ(b->inspectPicture(), "n.png");
    engine::touch::began(Vec2(200, 200));
    EXPECT_EQ(b->inspectPicture(), "p.png");
    EXPECT_DOUBLE_EQ(b->getShownRenderer()->getScaleX(), 1.1);
    engine::touch::ended(Vec2(200, 200));
    EXPECT_DOUBLE_EQ(b->getShownRenderer()->getScaleX(), 1);

    b->setBright(false);
    EXPECT_EQ(b->inspectPicture(), "d.png");
    // Bright again first, so that the disabled picture in the next check can come only from
    // setEnabled(false).
    b->setBright(true);
    b->setEnabled(false);
    EXPECT_EQ(b->inspectPicture(), "d.png");
    log_.clear();
    engine::touch::tap(Vec2(200, 200));
    EXPECT_TRUE(log_.empty());  // a disabled button takes no touch
}

TEST_F(WidgetTest, AListenerMayRemoveItsWidgetAndReplaceItself) {
    auto b = button();
    int clicks = 0;
    // The listener replaces itself while it is running and then takes its widget out of the scene.
    // The caller must therefore keep both alive until the call returns.
    b->addClickEventListener([&](Widget& w) {
        ++clicks;
        w.addClickEventListener(nullptr);
        w.removeFromParent();
    });
    WeakRef<Widget> weak(b);
    // From here the scene holds the button, so removing it in the listener destroys it once the
    // dispatch is over, and the weak reference turns empty.
    b.reset();
    engine::touch::tap(Vec2(200, 200));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(scene().getChildrenCount(), 0u);
    EXPECT_FALSE(weak);
    EXPECT_TRUE(errors_.empty());
}

TEST_F(WidgetTest, AClippingParentHidesTouchesOutsideIt) {
    auto panel = engine::Layout::create();
    panel->setContentSize(Size(100, 100));
    panel->setClippingEnabled(true);
    scene().addChild(panel);
    auto b = Button::create("n.png");
    // The button spans x 50..150, while the panel clips at x = 100. The touch at 120 hits the
    // button but not the panel and is ignored; the one at 80 lies inside both.
    b->setPosition(100, 50);  // half of it sticks out to the right
    int clicks = 0;
    b->addClickEventListener([&](Widget&) { ++clicks; });
    panel->addChild(b);
    engine::touch::tap(Vec2(120, 50));
    EXPECT_EQ(clicks, 0);
    engine::touch::tap(Vec2(80, 50));
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTest, FadingOrTintingAPanelShowsOnWhatItHolds) {
    auto panel = engine::Layout::create();
    scene().addChild(panel);
    auto b = Button::create("n.png");
    auto t = engine::Text::create("x", "", 20);
    panel->addChild(b);
    panel->addChild(t);
    panel->runAction(engine::actions::fadeOut(0.5));
    // Enough frames to finish the fade of 0.5 seconds. The checks then read the displayed opacity
    // of the inner renderers, since the fade runs on the panel and has to be passed down.
    director().runFrames(30);
    EXPECT_EQ(b->getShownRenderer()->getDisplayedOpacity(), 0);
    EXPECT_EQ(t->getLabel()->getDisplayedOpacity(), 0);
    panel->setColor(engine::Color3B(0, 0, 0));
    EXPECT_EQ(b->getShownRenderer()->getDisplayedColor(), engine::Color3B(0, 0, 0));
}

TEST_F(WidgetTest, ACloneIsIndependentOfItsSource) {
    auto panel = engine::Layout::create();
    panel->setName("template");
    panel->setContentSize(Size(300, 100));
    panel->setUserField("isOriginUINode_", true);
    auto label = engine::Text::create("x", "", 20);
    label->setName("lab_name");
    panel->addChild(label);
    auto b = Button::create("n.png");
    b->setName("btn");
    int clicks = 0;
    b->addClickEventListener([&](Widget&) { ++clicks; });
    panel->addChild(b);

    // clone() returns a more general type, so the result is cast back, and the assertion stops the
    // test if the copy is not a Layout.
    auto copy = refCast<engine::Layout>(panel->clone());
    ASSERT_TRUE(copy);
    auto* copiedLabel = dynamic_cast<engine::Text*>(copy->getChildByName("lab_name"));
    ASSERT_TRUE(copiedLabel);
    EXPECT_EQ(copiedLabel->getString(), "x");
    // Changing the copy and then reading the source shows that neither children nor size are
    // shared.
    copiedLabel->setString("changed");
    copy->setContentSize(Size(10, 10));
    EXPECT_EQ(label->getString(), "x");
    EXPECT_EQ(panel->getContentSize(), Size(300, 100));
    // Listeners and user fields stay with the source.
    EXPECT_FALSE(copy->hasUserField("isOriginUINode_"));
    auto* copiedButton = dynamic_cast<Button*>(copy->getChildByName("btn"));
    ASSERT_TRUE(copiedButton);
    EXPECT_FALSE(copiedButton->hasClickEventListener());
    EXPECT_EQ(copiedButton->inspectPicture(), "n.png");
    // The copy loses its click listener but still accepts touches, so a new listener is all it
    // needs.
    EXPECT_TRUE(copiedButton->isTouchEnabled());
}

TEST_F(WidgetTest, ATextFieldLimitsInputInCharactersAndReportsTheInputMethod) {
    auto f = engine::TextField::create("name please", "", 20);
    f->setPosition(300, 300);
    f->setMaxLengthEnabled(true);
    f->setMaxLength(4);
    std::vector<std::string> events;
    f->addEventListener([&](engine::TextField&, engine::TextFieldEventType t) {
        events.push_back(engine::textFieldEventName(t));
    });
    scene().addChild(f);
    // With an empty string the field shows its placeholder.
    EXPECT_EQ(f->inspectText(), "name please");
    // Typing before the field is attached does nothing.
    EXPECT_EQ(f->insertText("ab"), "");
    engine::touch::tap(Vec2(300, 300));
    EXPECT_TRUE(f->isAttachedWithIME());
    EXPECT_EQ(f->insertText("日本"), "日本");
    // The limit counts characters, not bytes. Two of four places are taken, so two of the three
    // new characters fit, and insertText() returns just the part it accepted.
    EXPECT_EQ(f->insertText("語です"), "語で");
    EXPECT_EQ(f->getString(), "日本語で");
    EXPECT_EQ(f->getStringLength(), 4u);
    f->deleteBackward();
    EXPECT_EQ(f->getString(), "日本語");
    // x takes the fourth place, the line feed detaches the field from the input method, and y is
    // not kept.
    f->insertText("x\ny");
    EXPECT_FALSE(f->isAttachedWithIME());
    EXPECT_EQ(f->getString(), "日本語x");
    // There is one INSERT_TEXT for each accepted call, not for each character, and the call made
    // before attaching reports nothing.
    EXPECT_EQ(events,
              (std::vector<std::string>{"ATTACH_WITH_IME", "INSERT_TEXT", "INSERT_TEXT",
                                        "DELETE_BACKWARD", "INSERT_TEXT", "DETACH_WITH_IME"}));
    f->setPasswordEnabled(true);
    // One star stands for each character: four here, although three of them take several bytes.
    EXPECT_EQ(f->inspectText(), "****");
    // The limit holds for text set from code too: seven characters are cut to four.
    f->setString("abcdefg");
    EXPECT_EQ(f->getString(), "abcd");

    // Attaching a second field detaches the first.
    auto g = engine::TextField::create();
    f->attachWithIME();
    g->attachWithIME();
    EXPECT_FALSE(f->isAttachedWithIME());
    // The attached field is shared by all text fields, so at most one has the input at a time.
    EXPECT_EQ(engine::TextField::getAttachedField(), g.get());
}

TEST_F(WidgetTest, ACheckBoxTogglesOnTaps) {
    auto c = engine::CheckBox::create("n.png", "p.png");
    c->setPosition(100, 100);
    std::vector<engine::CheckBoxEventType> events;
    c->addEventListener(
        [&](engine::CheckBox&, engine::CheckBoxEventType t) { events.push_back(t); });
    scene().addChild(c);
    engine::touch::tap(Vec2(100, 100));
    EXPECT_TRUE(c->isSelected());
    EXPECT_TRUE(c->getCrossRenderer()->isVisible());
    engine::touch::tap(Vec2(100, 100));
    EXPECT_FALSE(c->isSelected());
    c->setSelected(true);  // from code: no event
    EXPECT_EQ(events,
              (std::vector<engine::CheckBoxEventType>{engine::CheckBoxEventType::Selected,
                                                      engine::CheckBoxEventType::Unselected}));
}

TEST_F(WidgetTest, BarsClampTheirPercentage) {
    auto bar = engine::LoadingBar::create("bar.png");
    // NaN needs its own case: it compares false with both bounds, so a plain clamp would let it
    // through.
    for (auto [in, out] :
         std::vector<std::pair<double, double>>{{40, 40}, {-5, 0}, {130, 100}, {std::nan(""), 0}}) {
        SCOPED_TRACE(in);
        bar->setPercent(in);
        EXPECT_EQ(bar->getPercent(), out);
    }
    bar->setPercent(25);
    // 25 percent of the 200 wide picture is 50. Filling from the right, the shown part starts at
    // 200 - 50 = 150.
    EXPECT_EQ(bar->getShownRect(), engine::Rect(0, 0, 50, 20));
    bar->setDirection(engine::LoadingBar::Direction::Right);
    EXPECT_EQ(bar->getShownRect(), engine::Rect(150, 0, 50, 20));

    // A progress action drives a bar.
    scene().addChild(bar);
    // Runs from the 25 percent set above to 75 within one second, which the 60 frames complete.
    bar->runAction(makeRef<engine::ProgressTo>(1, 75));
    director().runFrames(60);
    EXPECT_DOUBLE_EQ(bar->getPercent(), 75);
}

TEST_F(WidgetTest, ASliderFollowsTheFinger) {
    auto s = engine::Slider::create();
    s->loadBarTexture("bar.png");
    s->setPosition(200, 100);  // spans x 100..300
    std::vector<double> seen;
    s->addEventListener([&](engine::Slider& sl, engine::SliderEventType t) {
        if (t == engine::SliderEventType::PercentChanged) seen.push_back(sl.getPercent());
    });
    scene().addChild(s);
    // The touch alone already sets the value: (150 - 100) / 200 is 25 percent.
    engine::touch::began(Vec2(150, 100));
    engine::touch::moved(Vec2(500, 100));  // past the end: clamped
    engine::touch::ended(Vec2(500, 100));
    // The release at the same point as the last move changes nothing, so it adds no third value.
    EXPECT_EQ(seen, (std::vector<double>{25, 100}));
    s->setPercent(130);
    EXPECT_EQ(s->getPercent(), 100);
}

TEST_F(WidgetTest, TextWidgetsFollowTheirTextUntilASizeIsSet) {
    auto t = engine::Text::create("abcd", "", 20);
    EXPECT_EQ(t->getContentSize(), Size(40, 20));
    t->setString("abcdef");
    EXPECT_EQ(t->getContentSize(), Size(60, 20));
    // At 10 per character, three fit into a width of 30, so the six characters take two lines. The
    // widget takes the size of the area, not of the text.
    t->setTextAreaSize(Size(30, 100));
    EXPECT_EQ(t->getContentSize(), Size(30, 100));
    EXPECT_EQ(t->getLabel()->getStringNumLines(), 2);
    // An empty size removes the fixed area, and the widget follows its text again.
    t->setTextAreaSize(Size());
    EXPECT_EQ(t->getContentSize(), Size(60, 20));
    t->setAdditionalKerning(2);
    // Spacing counts between characters only: 6 x 10 + 5 x 2 = 70.
    EXPECT_EQ(t->getContentSize(), Size(70, 20));

    auto bm = engine::TextBMFont::create("12", "res/font/sample_digits.fnt");
    EXPECT_EQ(bm->getContentSize(), Size(40, 36));
    ASSERT_TRUE(bm->getLetter(1));
    // A font file that cannot be found is no failure: the widget keeps its string and has an empty
    // size.
    auto missing = engine::TextBMFont::create("12", "res/font/none.fnt");
    EXPECT_EQ(missing->getString(), "12");
    EXPECT_EQ(missing->getContentSize(), Size());
}

}  // namespace
