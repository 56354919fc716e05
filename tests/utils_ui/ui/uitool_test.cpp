/*
 * Attaches uitool's listeners to real buttons in the scene, injects touches and checks scale,
 * colour, blend function, click sounds and callback order. Callbacks made by record() append a
 * word to log_, so comparing that vector shows both what ran and in which order. A test leaves a
 * touch between began and ended to look at the pressed state, and moves time on with wait(). The
 * last test covers the layer that swallows touches behind a popup.
 */
#include "utils_ui/ui/uitool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/json.h"
#include "engine/touch_injection.h"
#include "engine/ui/button.h"
#include "utils_ui/ui/ui_fixture.h"

namespace {

using engine::BlendFactor;
using engine::BlendFunc;
using engine::Button;
using engine::Color3B;
using engine::Vec2;
using engine::Widget;
using uitool::Highlight;
namespace touch = engine::touch;

class UitoolTest : public UiFixture {
public:
    void SetUp() override {
        UiFixture::SetUp();
        // The manifest gives n.png its size without an image being needed: a button at (200, 200)
        // spans x 150 to 250 and y 180 to 220.
        auto doc = jsonDecode(R"({"pictures": {"n.png": [100, 40]},
                                  "files": ["res/sound/ui/button_click.mp3",
                                            "res/sound/ui/button_back.mp3"]})");
        ASSERT_TRUE(engine::ResourceManifest::instance().loadFromValue(*doc));
    }
    // A 100 x 40 button centred at the point.
    Ref<Button> button(Vec2 at = {200, 200}) {
        auto b = Button::create("n.png");
        b->setPosition(at);
        scene().addChild(b);
        return b;
    }
    uitool::WidgetCallback record(const std::string& what) {
        // The callback holds a bare pointer to the fixture, so it must not run after the test
        // object is gone.
        return [this, what](Widget&) { log_.push_back(what); };
    }
    std::vector<std::string> log_;
};

TEST_F(UitoolTest, APressScalesAndHighlightsUntilTheRelease) {
    auto b = button();
    // A colour other than white proves that the release restores the former colour and does not
    // just reset it.
    b->getRendererNormal()->setColor({10, 20, 30});
    uitool::TouchOptions o;
    o.scale = 0.75;
    // Differs from the plain scale of 1, so the 0.8 after the release can come from this option
    // alone.
    o.orgScale = 0.8;
    o.highlight = Highlight::Yes;
    o.callBackStart = record("start");
    o.callBackEnd = record("end");
    uitool::addUITouchEventListener(b.get(), record("click"), kClickInterval, TapSound::silent(),
                                    o);
    touch::began({200, 200});
    engine::Sprite* r = b->getRendererNormal();
    EXPECT_DOUBLE_EQ(b->getScale(), 0.75);
    EXPECT_EQ(r->getColor(), Color3B(65, 66, 67));
    EXPECT_EQ(r->getBlendFunc(), (BlendFunc{BlendFactor::One, BlendFactor::One}));
    EXPECT_EQ(clicks(), 1);  // silence is no option here
    touch::ended({200, 200});
    EXPECT_DOUBLE_EQ(b->getScale(), 0.8);
    EXPECT_EQ(r->getColor(), Color3B(10, 20, 30));
    EXPECT_EQ(r->getBlendFunc(), BlendFunc::alphaPremultiplied());
    EXPECT_EQ(log_, (std::vector<std::string>{"start", "click", "end"}));
}

TEST_F(UitoolTest, MoveDropUndoesThePressOfATouchThatMoved) {
    auto b = button();
    uitool::TouchOptions o;
    o.scale = 0.95;
    o.moveDrop = true;
    o.callBackEnd = record("end");
    uitool::addUITouchEventListener(b.get(), record("click"), kClickInterval, {}, o);
    touch::began({200, 200});
    // Two units to the side is still on the button, yet with moveDrop it costs both the click and
    // callBackEnd; the scale still goes back.
    touch::moved({202, 200});
    touch::ended({202, 200});
    EXPECT_TRUE(log_.empty());
    EXPECT_DOUBLE_EQ(b->getScale(), 1);
    // A cancelled touch ends the press with callBackEnd.
    touch::began({200, 200});
    // This point is outside the button, so the touch is cancelled: callBackEnd runs, the click
    // does not.
    touch::moved({400, 400});
    touch::ended({400, 400});
    EXPECT_EQ(log_, std::vector<std::string>{"end"});
}

TEST_F(UitoolTest, TheDelayedListenerClicksAtMostOncePerHalfSecond) {
    auto b = button();
    uitool::addUITouchEventListenerEndedDelay(b.get(), record("click"));
    for (int i = 0; i < 4; ++i) {
        touch::tap({200, 200});
        // Each wait is 0.2 * 60 = 12 frames; the third tap, 0.4 s after the first, is still too
        // early to click.
        wait(0.2);
    }
    // Taps at 0, 0.2, 0.4 and 0.6 s: the first and the fourth click.
    EXPECT_EQ(log_.size(), 2u);
    // The sound belongs to the tap, so it is also played for the two taps whose click was held
    // back.
    EXPECT_EQ(clicks(), 4);
}

TEST_F(UitoolTest, PressingOneMemberOfAGroupHighlightsAll) {
    auto a = button({200, 200});
    auto b = button({400, 200});
    auto c = button({600, 200});
    uitool::addUINodesTouchEventListenerEnded({a.get(), b.get(), c.get()}, record("click"), 0.95,
                                              Highlight::Yes);
    // A node is not listed among its own related nodes, hence two for a group of three.
    EXPECT_EQ(uitool::relatedNodes(*a).size(), 2u);
    touch::began({400, 200});
    for (auto* w : {a.get(), b.get(), c.get()})
        EXPECT_EQ(w->getRendererNormal()->getColor(), Color3B(65, 66, 67));
    // The highlight spreads over the group, the scale stays with the pressed member.
    EXPECT_DOUBLE_EQ(b->getScale(), 0.95);
    EXPECT_DOUBLE_EQ(a->getScale(), 1);
    touch::ended({400, 200});
    for (auto* w : {a.get(), b.get(), c.get()})
        EXPECT_EQ(w->getRendererNormal()->getColor(), Color3B::white());
    EXPECT_EQ(log_.size(), 1u);
    // The group does not keep its members alive.
    WeakRef<Widget> weak(c.get());
    // The parent's reference and c are both dropped; a strong reference in the group's listeners
    // would keep the button alive.
    c->removeFromParent();
    c.reset();
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(uitool::relatedNodes(*a).size(), 1u);
}

TEST_F(UitoolTest, TheLongTouchListenerReportsPressAndReleaseWithoutAClick) {
    auto b = button();
    uitool::addUILongTouchEventListenerEnded(b.get(), record("press"), record("release"), 0.9);
    touch::began({200, 200});
    EXPECT_DOUBLE_EQ(b->getScale(), 0.9);
    wait(1);
    touch::ended({200, 200});
    EXPECT_EQ(log_, (std::vector<std::string>{"press", "release"}));
    EXPECT_DOUBLE_EQ(b->getScale(), 1);
}

TEST_F(UitoolTest, TheUiSwallowLayerIsAnInvisiblePanelOverTheDisplay) {
    auto popup = engine::Node::create();
    scene().addChild(popup);
    auto layer = uitool::addSwallowTouchesLayer(*popup, SwallowTap::ignore());
    EXPECT_EQ(layer->getBackGroundColor(), Color3B(91, 84, 91));
    EXPECT_EQ(layer->getBackGroundColorOpacity(), 0);
    EXPECT_EQ(layer->getLocalZOrder(), -1);
    // The popup node has no size of its own, so a tap this near the corner can only be caught by
    // the layer.
    touch::tap({5, 5});
    EXPECT_EQ(popup->getParent(), &scene());
    EXPECT_EQ(clicks(), 1);
    // The second call leaves one layer, now with the default reaction to a tap: the popup is
    // removed from its parent.
    uitool::addSwallowTouchesLayer(*popup);
    EXPECT_EQ(popup->getChildrenCount(), 1u);
    touch::tap({1900, 1000});
    EXPECT_EQ(popup->getParent(), nullptr);
}

}  // namespace
