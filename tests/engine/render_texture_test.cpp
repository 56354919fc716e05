/*
 * Checks that drawing into a render texture records the visible nodes with their world positions,
 * and that the record travels with the sprite made from it. A capture is a begin, draw, end
 * sequence. A screen capture instead waits for the next frame, then calls back and makes its
 * picture available to Sprite::create under the given name.
 */
#include "engine/render_texture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "director_fixture.h"
#include "engine/sprite.h"

namespace {

using engine::Node;
using engine::RenderTexture;
using engine::Size;
using engine::Sprite;
using engine::Vec2;

class Capture : public DirectorFixture {};

TEST_F(Capture, RecordsTheNodesItDrewAndGivesASpriteOfThem) {
    auto panel = addNode("panel");
    panel->setPosition(100, 50);
    auto icon = Node::create();
    icon->setName("icon");
    icon->setPosition(10, 10);
    panel->addChild(icon);
    auto hidden = addNode("hidden");
    hidden->setVisible(false);

    auto target = RenderTexture::create(Size(1920, 1080), engine::PixelFormat::RGBA4444);
    // Drawing before begin is an error and not an empty capture.
    EXPECT_THROW(target->draw(*panel), std::logic_error);
    target->begin();
    target->draw(*panel);
    target->draw(*hidden);
    target->end();

    const auto& drawn = target->getDrawnNodes();
    // Drawing the panel also records its child, after it, while the invisible node adds nothing.
    // That leaves two entries from two draw calls.
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].name, "panel");
    EXPECT_EQ(drawn[1].name, "icon");
    // The icon's own (10, 10) is added to the panel's (100, 50).
    EXPECT_EQ(drawn[1].worldPosition, Vec2(110, 60));

    auto sprite = target->getSprite();
    EXPECT_EQ(sprite->getContentSize(), Size(1920, 1080));
    // The picture outlives the target and the next capture.
    target->begin();
    target->end();
    auto* texture = dynamic_cast<engine::CapturedTexture*>(sprite->getTexture());
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->getDrawnNodes().size(), 2u);
    EXPECT_TRUE(target->getDrawnNodes().empty());
    target.reset();
    EXPECT_EQ(texture->getDrawnNodes()[0].node.get(), panel.get());
}

TEST_F(Capture, AScreenCaptureBecomesAPictureOnTheNextFrame) {
    addNode("shown");
    std::vector<std::string> done;
    engine::captureScreen("tempCaptureScreen.astc", [&](bool ok, const std::string& name) {
        done.push_back((ok ? "ok " : "failed ") + name);
    });
    // The callback must not run inside captureScreen itself, only once a frame has run.
    EXPECT_TRUE(done.empty());
    director().runFrames(1);
    EXPECT_EQ(done, (std::vector<std::string>{"ok tempCaptureScreen.astc"}));
    auto sprite = Sprite::create("tempCaptureScreen.astc");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->getContentSize(), director().getWinSize());
    auto* picture = dynamic_cast<engine::CapturedTexture*>(sprite->getTexture());
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->getDrawnNodes().size(), 2u);  // the scene and its node
    EXPECT_EQ(picture->getDrawnNodes()[1].name, "shown");

    // A callback owned by a node that goes first is dropped.
    auto owner = addNode("owner");
    engine::captureScreen(
        "x", [&](bool, const std::string&) { done.push_back("late"); }, owner.get());
    // The owner leaves the scene before the frame that would deliver the result, so the callback
    // must not fire and the count stays at 1.
    owner->removeFromParent();
    director().runFrames(1);
    EXPECT_EQ(done.size(), 1u);
}

}  // namespace
