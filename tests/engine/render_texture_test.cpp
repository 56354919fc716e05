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
    EXPECT_THROW(target->draw(*panel), std::logic_error);
    target->begin();
    target->draw(*panel);
    target->draw(*hidden);
    target->end();

    const auto& drawn = target->getDrawnNodes();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].name, "panel");
    EXPECT_EQ(drawn[1].name, "icon");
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

}  // namespace
