/*
 * Checks pictures taken of chosen nodes or of the whole screen, and the after-images that trail a
 * node. A capture of chosen nodes is ready when the call returns, while a screen capture arrives
 * with the next frame, so that test steps the director by hand. The after-images are followed over
 * time by waiting just past the moments when one should appear or vanish.
 */
#include "utils_ui/ui/screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render_texture.h"
#include "engine/texture_cache.h"
#include "utils_ui/ui/ui_fixture.h"

namespace {

using engine::Node;
using engine::Vec2;

// The names drawn into the capture that the sprite shows.
std::vector<std::string> drawnNames(engine::Sprite& s) {
    // The list stays empty if the sprite's texture is not a capture, so a wrong texture fails the
    // comparison instead of crashing. Unnamed nodes are skipped.
    std::vector<std::string> out;
    auto* t = dynamic_cast<engine::CapturedTexture*>(s.getTexture());
    if (!t) return out;
    for (const auto& d : t->getDrawnNodes())
        if (!d.name.empty()) out.push_back(d.name);
    return out;
}

class ScreenToolTest : public UiFixture {
public:
    // The parent and the returned reference both hold the node, so a test can still inspect it
    // after it leaves its parent.
    Ref<Node> node(Node& parent, std::string name, Vec2 pos) {
        auto n = Node::create();
        n->setName(std::move(name));
        n->setPosition(pos);
        parent.addChild(n);
        return n;
    }
};

TEST_F(ScreenToolTest, HiddenNodesAreCapturedAndHiddenAgainAfterwards) {
    // The display geometry is global and must be set before the capture whose position is checked
    // below.
    gDisplay = computeDisplayGeometry({2400, 1080});
    auto view = node(scene(), "view", {30, 40});
    auto layout = node(*view, "layout", {100, 0});
    auto bar = node(*view, "top_bar", {0, 900});
    // Hidden on purpose: the capture has to show the bar for its picture and then hide it again.
    bar->setVisible(false);
    auto parent = node(scene(), "popup", {0, 0});
    int called = 0;
    screentool::BackgroundOptions o;
    o.func = [&](engine::Sprite&) { ++called; };
    Ref<engine::Sprite> shot =
        screentool::captureForBackgroud(*parent, {layout.get(), bar.get()}, o);
    ASSERT_TRUE(shot);
    EXPECT_EQ(drawnNames(*shot), (std::vector<std::string>{"layout", "top_bar"}));
    // Capturing must leave the scene as it was, both in what is visible and in where the nodes and
    // their parent stand.
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(layout->getPosition(), Vec2(100, 0));
    EXPECT_EQ(bar->getPosition(), Vec2(0, 900));
    EXPECT_EQ(view->getPosition(), Vec2(30, 40));
    EXPECT_EQ(shot->getName(), "shotNode");
    EXPECT_EQ(shot->getParent(), parent.get());
    EXPECT_EQ(shot->getLocalZOrder(), -999);
    EXPECT_EQ(shot->getPosition(), Vec2(-240, 0));
    EXPECT_EQ(shot->getAnchorPoint(), Vec2(0, 0));
    // The callback has already run by the time the call returns, so no frame is stepped here.
    EXPECT_EQ(called, 1);

    // Without its first node drawn the picture still holds the others.
    o.noCaptureFirstNode = true;
    // The first picture is still a child of the same parent, so the second gets its own name.
    o.name = "second";
    auto second = screentool::captureForBackgroud(*parent, {layout.get(), bar.get()}, o);
    EXPECT_EQ(drawnNames(*second), std::vector<std::string>{"top_bar"});
}

TEST_F(ScreenToolTest, AScreenCaptureShowsOnTheNextFrameWhileTheParentLives) {
    auto parent = node(scene(), "popup", {0, 0});
    node(scene(), "city", {10, 10});
    std::vector<std::string> shown;
    screentool::ScreenOptions o;
    o.func = [&](engine::Sprite& s) { shown.push_back(s.getPictureName()); };
    screentool::captureScreen(*parent, o);
    // Nothing may arrive within the call itself.
    EXPECT_TRUE(shown.empty());
    director().stepFrame(1.0 / 60);
    ASSERT_EQ(shown, std::vector<std::string>{std::string(screentool::kScreenCaptureName)});
    auto* shot = dynamic_cast<engine::Sprite*>(parent->getChildByName("shotNode"));
    ASSERT_TRUE(shot);
    // A screen capture is anchored at its centre, unlike a capture of chosen nodes, which is
    // anchored at (0, 0).
    EXPECT_EQ(shot->getAnchorPoint(), Vec2(0.5, 0.5));

    // A parent gone before the frame gets nothing, and nothing breaks.
    auto gone = node(scene(), "gone", {0, 0});
    screentool::captureScreen(*gone, o);
    gone->removeFromParent();
    // Drops the test's own reference after the parent's, while the capture is still waiting for
    // its frame.
    gone.reset();
    director().stepFrame(1.0 / 60);
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(ScreenToolTest, AfterImagesAppearEveryIntervalAndFadeAway) {
    auto parent = node(scene(), "layer", {0, 0});
    auto hero = node(*parent, "hero", {960, 270});
    screentool::addShaderNode(nullptr, *hero, 0.5, 1, 2.0, std::array<double, 4>{1, 0, 0, 0.5});
    // Finds the shadows by elimination: they are the layer's children other than the hero.
    auto shadows = [&] {
        std::vector<Node*> out;
        for (const auto& c : parent->getChildren())
            if (c.get() != hero.get()) out.push_back(c.get());
        return out;
    };
    // The interval is 0.5, so there is no shadow at 0.45 and one at 0.55.
    wait(0.45);
    EXPECT_TRUE(shadows().empty());
    wait(0.1);
    ASSERT_EQ(shadows().size(), 1u);
    Node* first = shadows().front();
    EXPECT_EQ(first->getAnchorPoint(), Vec2(0.5, 0.25));
    EXPECT_EQ(first->getPosition(), Vec2(960, 270));
    EXPECT_DOUBLE_EQ(first->getScale(), 2);
    EXPECT_EQ(first->getShaderName(), "color2");
    // The index counts from 1, so 4 is the last of the four colour values.
    EXPECT_EQ(first->getShaderParam("color").getNumber(4), 0.5);
    wait(0.5);
    EXPECT_EQ(shadows().size(), 2u);
    // Each shadow has its own program state, so setting the shader values of one does not touch
    // another.
    EXPECT_NE(shadows().back()->getProgramState(), first->getProgramState());
    // A shadow lives one life: it is gone a second after it came.
    wait(0.5);
    // At about 1.55 the shadow from 0.5 has gone and those from 1.0 and 1.5 remain, so the count
    // is still two.
    EXPECT_EQ(shadows().size(), 2u);
    // The node leaving ends the cycle.
    hero->removeFromParent();
    // The wait outlasts a shadow's life of one second, so the last ones fade and any new one would
    // be noticed. The hero object itself still exists here, held by the test.
    wait(2);
    EXPECT_TRUE(shadows().empty());
}

}  // namespace
