/*
 * Runs toasts, message boxes and the scrolling notice bar through the uieasy calls that screens
 * use, on a real view stack. Toasts and boxes land on the shared message layer, while the notice
 * bar hangs on the layout of the screen it was asked for. Time moves only when a test steps it, in
 * frames of 0.01 s, so checks can sit just before and just after a deadline.
 */
#include "views/common/tip.h"

#include <gtest/gtest.h>

#include "app/game_ui_fixture.h"
#include "app/uieasy_link.h"
#include "engine/clipping_node.h"
#include "engine/touch_injection.h"
#include "engine/ui/text.h"
#include "settings/display.h"
#include "uieasy/box_easy.h"
#include "views/common/message_box.h"
#include "views/common/paomadeng.h"

namespace {

// The kit's toast and boxes through the application's screen host, on the real view stack.
class TipTest : public test::GameUIFixture {
public:
    void SetUp() override {
        GameUIFixture::SetUp();
        ui_->switchUI("test.plain");
        // The uieasy calls reach the view stack through this host, so it has to be installed
        // before a test shows anything.
        installScreenHost();
    }
    void advance(double seconds) {
        // Adding 0.5 before the cast rounds to the nearest frame; without it a product a hair
        // under 85 would be cut to 84 steps and shift the checks around a deadline.
        const int frames = static_cast<int>(seconds * 100 + 0.5);
        for (int i = 0; i < frames; ++i)
            engine::Director::instance().stepFrame(0.01);
    }
};

TEST_F(TipTest, AToastPopsOnTheMessageLayerAboveEveryScreenWithItsText) {
    Ref<engine::Node> tip = uieasy::showTip("hello");
    ASSERT_TRUE(dynamic_cast<Tip*>(tip.get()));
    EXPECT_EQ(tip->getParent(), &ui_->messageLayer());
    EXPECT_EQ(tip->getLocalZOrder(), 999);
    auto* text =
        dynamic_cast<engine::Text*>(tip->getChildByName("panel_tip")->getChildByName("lab_tip"));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->getString(), "hello");
    // An absent text shows an empty bar.
    Ref<ViewBase> empty = ui_->createView("common.tip", &ui_->messageLayer());
    empty->init();
    auto* none =
        dynamic_cast<engine::Text*>(empty->getChildByName("panel_tip")->getChildByName("lab_tip"));
    ASSERT_TRUE(none);
    EXPECT_EQ(none->getString(), "");
}

// The swallow layer takes every touch for 0.9 s, playing only the close sound; then taps reach
// the screen below.
TEST_F(TipTest, ATapIsSwallowedWithTheCloseSoundUntilTheLayerGoesAt0_9Seconds) {
    // A plain button of the screen beneath the toast counts the taps that get through.
    engine::Node* below = ui_->getUIRoot()->getResourceNode("btn_plain");
    auto* button = dynamic_cast<engine::Widget*>(below);
    ASSERT_TRUE(button);
    int reached = 0;
    button->addClickEventListener([&](engine::Widget&) { ++reached; });
    const engine::Vec2 at = engine::touch::centreOf(*below);

    Ref<engine::Node> tip = uieasy::showTip("hello");
    ASSERT_TRUE(tip->getChildByName(ViewBase::kSwallowLayerName));
    advance(0.85);
    // The count is taken just before the tap, so that only the sound this tap causes is measured.
    const int closes = played("ui/button_close");
    engine::touch::tap(at);
    EXPECT_EQ(reached, 0);
    EXPECT_EQ(played("ui/button_close"), closes + 1);
    // This brings the toast to 0.95 s, past the layer's 0.9 s but well before the toast itself
    // closes. The next tap reaches the button and adds no close sound.
    advance(0.1);
    engine::touch::tap(at);
    EXPECT_EQ(reached, 1);
    EXPECT_EQ(played("ui/button_close"), closes + 1);
}

TEST_F(TipTest, TwoToastsHalfASecondApartLieOneOverTheOtherAndCloseAt2And2_5Seconds) {
    Ref<engine::Node> first = uieasy::showTip("one");
    advance(0.5);
    Ref<engine::Node> second = uieasy::showTip("two");
    const auto& layer = ui_->messageLayer().getChildren();
    ASSERT_EQ(layer.size(), 2u);
    // The later toast is the later child, so it lies on top; the panels share one position because
    // a new toast does not push the older one aside.
    EXPECT_EQ(layer[1].get(), second.get());
    EXPECT_EQ(first->getChildByName("panel_tip")->getPosition(),
              second->getChildByName("panel_tip")->getPosition());
    // Counted from the first toast, the checks fall at 1.95 and 2.05 s around its end, then at
    // 2.45 and 2.55 s around the end of the second, which began at 0.5 s.
    advance(1.45);
    EXPECT_TRUE(first->getParent());
    advance(0.1);
    EXPECT_FALSE(first->getParent());
    EXPECT_TRUE(second->getParent());
    advance(0.4);
    EXPECT_TRUE(second->getParent());
    advance(0.1);
    EXPECT_FALSE(second->getParent());
}

TEST_F(TipTest, AMessageBoxIsADialogOfTheMessageLayer) {
    Ref<engine::Node> box = uieasy::showMessageBox(makeMap({{"content", "sure?"}}));
    auto* view = dynamic_cast<MessageBox*>(box.get());
    ASSERT_TRUE(view);
    EXPECT_EQ(box->getParent(), &ui_->messageLayer());
    // The box is counted as a dialog of the layer, on top of being its child.
    EXPECT_EQ(ui_->rootLayerCount("messageLayer"), 1);
    EXPECT_EQ(view->contentText(), "sure?");
}

TEST_F(TipTest, TheNoticeBarLivesOnTheScreenQueuesFiveAndScrollsThemInTurn) {
    uieasy::showPaoMaDengNoticeInView(nullptr, "x");  // no view: nothing
    ViewBase* root = ui_->getUIRoot();
    uieasy::showPaoMaDengNoticeInView(root, "one");
    engine::Node* layout = root->getResourceNode();
    auto* bar = dynamic_cast<Paomadeng*>(layout->getChildByName("view_pmd_warning"));
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->getLocalZOrder(), 999);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(bar->scrolling());
    // "one" is already scrolling and takes no place in the queue. Six more texts meet five places,
    // so the oldest waiting one is dropped to let "seven" in.
    for (const char* text : {"two", "three", "four", "five", "six", "seven"})
        uieasy::showPaoMaDengNoticeInView(root, text);
    EXPECT_EQ(bar->waiting(), 5u);  // "two" was dropped
    // Repeated notices must reuse the bar found by name; a second bar would scroll over the first.
    size_t bars = 0;
    for (const auto& c : layout->getChildren())
        bars += c->getName() == "view_pmd_warning";
    EXPECT_EQ(bars, 1u);

    engine::Node* window = bar->getChildByName("panel_window");
    auto line = [&] { return window->getChildByName("lab_notice"); };
    ASSERT_TRUE(line());
    const double width = line()->getContentSize().width;
    EXPECT_EQ(line()->getPositionX(), Paomadeng::kWindowWidth / 2);
    // After the 0.1 s start delay this is half the run. The label's left edge starts at half the
    // window width and has moved by half of window plus label, which puts it at minus half the
    // label's width.
    advance(0.1 + (Paomadeng::kWindowWidth + width) / Paomadeng::kSpeed / 2);
    EXPECT_NEAR(line()->getPositionX(), -width / 2, 2);
    advance(6);
    EXPECT_EQ(bar->waiting(), 4u);  // "three" scrolls now
    // Long enough for the remaining texts to run out, after which the bar hides itself.
    advance(120);
    EXPECT_FALSE(bar->scrolling());
    EXPECT_FALSE(bar->isVisible());
}

// The bar's geometry: the nine-slice picture of 1093 x 79 415 above the centre, the 1070 x 120
// window clipped by the same picture, the label at its lower left three quarters of its height
// below the centre line; a label stands for its run time, and the bar hides after the last and
// shows again with the next.
TEST_F(TipTest, TheNoticeBarRunsEachTextThroughItsWindowThenHidesUntilTheNext) {
    EXPECT_DOUBLE_EQ(Paomadeng::runSeconds(930), 20.3);
    ViewBase* root = ui_->getUIRoot();
    uieasy::showPaoMaDengNoticeInView(root, "a notice");
    auto* bar =
        dynamic_cast<Paomadeng*>(root->getResourceNode()->getChildByName("view_pmd_warning"));
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->getPositionY(), gDisplay.designCy + 415);
    engine::Node* picture = bar->getChildByName("img_bar");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->getContentSize(), (engine::Size{1093, 79}));
    auto* window = dynamic_cast<engine::ClippingNode*>(bar->getChildByName("panel_window"));
    ASSERT_TRUE(window);
    ASSERT_TRUE(window->getStencil());
    EXPECT_EQ(window->getStencil()->getContentSize(), (engine::Size{1070, 120}));
    engine::Node* line = window->getChildByName("lab_notice");
    ASSERT_TRUE(line);
    EXPECT_EQ(line->getAnchorPoint(), (engine::Vec2{0, 0}));
    EXPECT_DOUBLE_EQ(line->getPositionY(), -line->getContentSize().height * 3 / 4);

    // The run time depends on the label's measured width, so it is computed from the live label
    // and checked 0.05 s before and after its end.
    const double run = Paomadeng::runSeconds(line->getContentSize().width);
    advance(run - 0.05);
    EXPECT_TRUE(bar->scrolling());
    EXPECT_TRUE(bar->isVisible());
    advance(0.1);
    EXPECT_FALSE(bar->scrolling());
    EXPECT_FALSE(bar->isVisible());
    // The finished label is looked for a little later than the hiding, once further frames have
    // run.
    advance(0.1);
    EXPECT_FALSE(window->getChildByName("lab_notice"));

    // The bar was hidden, not removed, so the same pointer serves the next notice, which gets a
    // new label.
    uieasy::showPaoMaDengNoticeInView(root, "another");
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(bar->scrolling());
    engine::Node* next = window->getChildByName("lab_notice");
    ASSERT_TRUE(next);
    const double start = next->getPositionX();
    advance(0.09);
    EXPECT_EQ(next->getPositionX(), start);  // it starts moving 0.1 s later
    // Now 0.14 s after the call, past the start delay, so the label has moved left.
    advance(0.05);
    EXPECT_LT(next->getPositionX(), start);
}

}  // namespace
