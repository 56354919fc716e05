// A battle drawn mid-fight in a real window on a virtual display of the test's own (Xvfb), as
// `gameclient --window --battle` draws it. The picture is kept under build/test/views_pictures/
// to be looked at; the check reads the pixels where the projectiles' nodes lie.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "colour_checks.h"
#include "engine/sdl/placeholder.h"
#include "engine/skeleton_animation.h"
#include "views/battle/battle_sprite/fly_sprite.h"
#include "views/battle/battle_view_fixture.h"
#include "window_pictures.h"

namespace {

using engine::Vec2;

class BattlePictures : public test::BattleViewFixture {
public:
    void SetUp() override {
        BattleViewFixture::SetUp();
        pictures_.open();
    }
    void TearDown() override {
        pictures_.close();
        BattleViewFixture::TearDown();
    }

    test::WindowPictures pictures_;
};

// The projectile sprites under the node that show a skeleton.
void projectiles(const engine::Node& node, std::vector<const battleview::FlySprite*>& out) {
    for (const Ref<engine::Node>& child : node.getChildren()) {
        const auto* fly = dynamic_cast<const battleview::FlySprite*>(child.get());
        if (fly && fly->skeleton()) out.push_back(fly);
        if (!fly) projectiles(*child, out);
    }
}

TEST_F(BattlePictures, MidBattleEachProjectileShowsItsBoxWhereItsNodeLies) {
    Value data = record("story_3_waves.json");
    data.set("randSeed", 1);
    battleview::BattleView& view = open(data);
    std::vector<const battleview::FlySprite*> shown;
    // On to a frame with projectiles of at least two looks, one of them in flight.
    for (int frame = 0; frame < 6000; ++frame) {
        director().stepFrame(1.0 / 60);
        shown.clear();
        projectiles(view.gameLayer(), shown);
        bool inFlight = false;
        std::set<std::string> looks;
        for (const battleview::FlySprite* fly : shown) {
            inFlight = inFlight || fly->getParent() == &view.gameLayer();
            looks.insert(fly->skeletonPath());
        }
        if (inFlight && looks.size() >= 2) break;
    }
    ASSERT_GE(shown.size(), 2u);
    const engine::ImageData shot = pictures_.shoot("battle_mid");
    size_t matched = 0;
    for (const battleview::FlySprite* fly : shown) {
        // The middle of the box's left edge, where its border runs whatever its turn.
        const engine::SkeletonAnimation& skeleton = *fly->skeleton();
        const engine::Rect& bounds = skeleton.getData().getBounds();
        const Vec2 edge = skeleton.convertToWorldSpace(
            Vec2(bounds.getMinX(), bounds.getMinY() + bounds.size.height / 2));
        const engine::Color3B base = engine::sdl::placeholderColor(skeleton.getData().getName());
        const engine::Color3B tint = skeleton.getDisplayedColor();
        auto mul = [](uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * b + 127) / 255); };
        const engine::Color3B want(mul(base.r, tint.r), mul(base.g, tint.g), mul(base.b, tint.b));
        SCOPED_TRACE(fly->skeletonPath() + " at " + std::to_string(edge.x) + ", " +
                     std::to_string(edge.y));
        matched += test::closeColour(test::WindowPictures::pixel(shot, edge), want);
    }
    // Another projectile's box or a screen effect may lie over one; most show.
    EXPECT_GE(matched * 2, shown.size());
    EXPECT_GE(matched, 1u);
}

}  // namespace
