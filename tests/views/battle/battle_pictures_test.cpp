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
#include "views/battle/battle_sprite/battle_sprite.h"
#include "views/battle/battle_sprite/fly_sprite.h"
#include "views/battle/battle_sprite/life_bar.h"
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

// The colour a skeleton's placeholder box is drawn in, its tint applied.
engine::Color3B boxColour(const engine::SkeletonAnimation& skeleton) {
    const engine::Color3B base = engine::sdl::placeholderColor(skeleton.getData().getName());
    const engine::Color3B tint = skeleton.getDisplayedColor();
    auto mul = [](uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * b + 127) / 255); };
    return {mul(base.r, tint.r), mul(base.g, tint.g), mul(base.b, tint.b)};
}

// The middle of the box's left edge, in the window's points.
Vec2 leftEdge(const engine::SkeletonAnimation& skeleton) {
    const engine::Rect& bounds = skeleton.getData().getBounds();
    return skeleton.convertToWorldSpace(
        Vec2(bounds.getMinX(), bounds.getMinY() + bounds.size.height / 2));
}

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
        // Where the box's border runs whatever its turn.
        const engine::SkeletonAnimation& skeleton = *fly->skeleton();
        const Vec2 edge = leftEdge(skeleton);
        const engine::Color3B want = boxColour(skeleton);
        SCOPED_TRACE(fly->skeletonPath() + " at " + std::to_string(edge.x) + ", " +
                     std::to_string(edge.y));
        matched += test::closeColour(test::WindowPictures::pixel(shot, edge), want);
    }
    // Another projectile's box or a screen effect may lie over one; most show.
    EXPECT_GE(matched * 2, shown.size());
    EXPECT_GE(matched, 1u);
}

// The unit sprites on the unit layer that show their body well inside the window.
std::vector<const battleview::BattleSprite*> units(const battleview::BattleView& view) {
    std::vector<const battleview::BattleSprite*> out;
    for (const Ref<engine::Node>& child : view.gameLayer().getChildren())
        if (const auto* unit = dynamic_cast<const battleview::BattleSprite*>(child.get()))
            if (unit->body() && unit->isVisible() && unit->getOpacity() == 255) {
                const Vec2 edge = leftEdge(*unit->body());
                if (edge.x > 10 && edge.x < 1100) out.push_back(unit);
            }
    return out;
}

TEST_F(BattlePictures, MidBattleEachUnitShowsItsBoxAndItsLifeBarAbove) {
    Value data = record("story_3_waves.json");
    data.set("randSeed", 1);
    battleview::BattleView& view = open(data);
    // On to a frame with several units on the field, two of them with their bars showing.
    std::vector<const battleview::BattleSprite*> shown;
    std::vector<const battleview::BattleSprite*> withBars;
    for (int frame = 0; frame < 6000; ++frame) {
        director().stepFrame(1.0 / 60);
        shown = units(view);
        withBars.clear();
        for (const battleview::BattleSprite* u : shown)
            if (u->lifebar() && u->lifebar()->isVisible()) withBars.push_back(u);
        if (shown.size() >= 4 && withBars.size() >= 2) break;
    }
    ASSERT_GE(shown.size(), 4u);
    ASSERT_GE(withBars.size(), 2u);
    const engine::ImageData shot = pictures_.shoot("battle_units");
    size_t matched = 0;
    for (const battleview::BattleSprite* u : shown) {
        // Any of the four edges' middles: effects and other units lie over parts of a box.
        const engine::SkeletonAnimation& body = *u->body();
        const engine::Rect& b = body.getData().getBounds();
        const Vec2 mid(b.getMinX() + b.size.width / 2, b.getMinY() + b.size.height / 2);
        bool seen = false;
        for (const Vec2 at : {Vec2(b.getMinX(), mid.y), Vec2(b.getMaxX(), mid.y),
                              Vec2(mid.x, b.getMinY()), Vec2(mid.x, b.getMaxY())})
            seen = seen || test::closeColour(
                               test::WindowPictures::pixel(shot, body.convertToWorldSpace(at)),
                               boxColour(body));
        SCOPED_TRACE(body.getData().getName());
        matched += seen;
    }
    // Units overlap in a fight: most boxes show their border.
    EXPECT_GE(matched * 2, shown.size());
    for (const battleview::BattleSprite* u : withBars) {
        const Vec2 bar = u->lifebar()->convertToWorldSpace(Vec2(0, 0));
        const Vec2 foot = u->convertToWorldSpace(Vec2(0, 0));
        EXPECT_GT(bar.y, foot.y + u->bodyHeight()) << "the bar stands above the unit";
    }
}

// The points of a grid over the node's box, in world coordinates.
std::vector<Vec2> boxGrid(const engine::Node& node) {
    std::vector<Vec2> out;
    const engine::Size size = node.getContentSize();
    for (int i = 1; i < 12; ++i)
        for (int j = 1; j < 6; ++j)
            out.push_back(node.convertToWorldSpace(Vec2(size.width * i / 12, size.height * j / 6)));
    return out;
}

TEST_F(BattlePictures, MidBattleTheRoundTimerHeroBarAndButtonsDrawWhereTheLayoutPlacesThem) {
    Value data = record("story_3_waves.json");
    data.set("randSeed", 1);
    battleview::BattleView& view = open(data);
    for (int frame = 0; frame < 600; ++frame)
        director().stepFrame(1.0 / 60);
    engine::Node* round = view.uiNode("panel_round.lab_round");
    engine::Node* time = view.uiNode("panel_time.lab_time");
    ASSERT_TRUE(round && time);
    ASSERT_TRUE(view.uiNode("panel_round")->isVisible());
    std::vector<engine::Node*> drawn = {round, time, view.uiNode("panel_auto"),
                                        view.uiNode("panel_speed")};
    const std::vector<Ref<engine::Node>> entries = view.uiNode("sc_avatar")->getChildren();
    ASSERT_EQ(entries.size(), 3u);
    // A fallen hero's bars are hidden; the others' show.
    for (const Ref<engine::Node>& entry : entries)
        for (const char* part : {"img_avatar", "hp_bar", "mp_bar"})
            if (engine::Node* n = entry->getChildByName(part); n && n->isVisible())
                drawn.push_back(n);
    ASSERT_GE(drawn.size(), 4u + 4u);
    const engine::ImageData shot = pictures_.shoot("battle_round_timer");
    // Each node changes the pixels of its own box: drawn without it, they differ.
    for (engine::Node* label : drawn) {
        ASSERT_NE(label, nullptr);
        ASSERT_TRUE(label->isVisible()) << label->getName();
        SCOPED_TRACE(label->getName());
        label->setVisible(false);
        const engine::ImageData without = pictures_.shoot("battle_round_timer_without");
        label->setVisible(true);
        size_t changed = 0;
        for (const Vec2 at : boxGrid(*label))
            changed += !(test::WindowPictures::pixel(shot, at) ==
                         test::WindowPictures::pixel(without, at));
        EXPECT_GT(changed, 0u);
    }
}

}  // namespace
