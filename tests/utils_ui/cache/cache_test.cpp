/*
 * Exercises the global gCache: pools of idle nodes, groups of preloaded sounds, compiled formulas,
 * the texture purge and the shader looks put on nodes. Sprites and sounds are held until their
 * group or the whole cache is cleaned, while formulas and shader programs outlast a clean. The
 * purge tests watch the number of sprite frames, because an unused frame disappearing is the
 * visible sign of a purge. The look tests load a small picture manifest first, since the mask
 * values are computed from picture and frame sizes.
 */
#include "utils_ui/cache/cache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/json.h"
#include "def/game_def.h"
#include "engine/audio_engine.h"
#include "engine/sprite.h"
#include "engine/sprite_frame_cache.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "presentation_fixture.h"

namespace {

using engine::Node;
using engine::ShaderScope;

// The cache and the battle flag are global, so both are reset before and after each test;
// otherwise held nodes or a raised flag would leak into the next one.
class CacheTest : public PresentationFixture {
public:
    void SetUp() override {
        PresentationFixture::SetUp();
        gCache.clean();
        gCache.init();
        game::IS_IN_BATTLE = false;
    }
    void TearDown() override {
        // Cleaned before the base fixture goes down, so the held nodes are let go while that
        // fixture still stands.
        gCache.clean();
        game::IS_IN_BATTLE = false;
        PresentationFixture::TearDown();
    }
};

TEST_F(CacheTest, BattleSpritesComeBackLastInFirstOutAndAreLetGoLater) {
    auto first = Node::create();
    auto second = Node::create();
    gCache.cacheBattleSprite(first, "res/spine/hero/hero1/hero1.skel");
    gCache.cacheBattleSprite(second, "res/spine/hero/hero1/hero1.skel");
    // A null node is ignored. Had it been stored, it would be on top of the pool and the first
    // lookup below would return it.
    gCache.cacheBattleSprite(nullptr, "res/spine/hero/hero1/hero1.skel");
    // Once the strong reference is dropped the pool alone keeps the second node alive, and the
    // weak one shows when it dies. The first node stays owned by the test.
    WeakRef<Node> weakSecond(second.get());
    second.reset();

    Ref<Node> got = gCache.getBattleSprite("res/spine/hero/hero1/hero1.skel");
    EXPECT_EQ(got.get(), weakSecond.get());
    EXPECT_EQ(gCache.getBattleSprite("res/other.skel"), nullptr);
    // Not attached: the cache still holds it for 0.1 s.
    got.reset();
    EXPECT_FALSE(weakSecond.expired());
    // At 60 frames per second 5 frames are about 0.083 s, still inside the 0.1 s; the 2 frames
    // after them bring it to about 0.117 s.
    director().runFrames(5);
    EXPECT_FALSE(weakSecond.expired());
    director().runFrames(2);
    EXPECT_TRUE(weakSecond.expired());

    EXPECT_EQ(gCache.getBattleSprite("res/spine/hero/hero1/hero1.skel"), first);
    // Taking a node removes it from the pool, so two stored nodes serve two lookups and the third
    // finds nothing.
    EXPECT_EQ(gCache.getBattleSprite("res/spine/hero/hero1/hero1.skel"), nullptr);
}

TEST_F(CacheTest, CleaningGroupsReleasesTheirNodesAndKeepsFormulas) {
    auto compiled = streval::compile(std::string_view("1 + 2"));
    ASSERT_TRUE(compiled.ok());
    gCache.addFormula("1 + 2", *compiled);
    // The evaluator and gCache use the same formula table, not two copies, so a formula added to
    // one is seen by the other.
    EXPECT_EQ(&streval::formulaCache(), &gCache.formulaCache);

    auto n = Node::create();
    WeakRef<Node> weak(n.get());
    // Called without a path, so the node goes under the group's default path, which is where
    // heldSprites looks for it below.
    gCache.cacheSprite("loading", n);
    gCache.cacheSprite(GameCache::kDefaultGroup, Node::create());
    n.reset();
    ASSERT_NE(gCache.heldSprites("loading", GameCache::kDefaultPath), nullptr);
    // Cleaning one group must leave the others alone: the node in "loading" survives this and dies
    // with the full clean.
    gCache.cleanSpriteCache(GameCache::kDefaultGroup);
    EXPECT_FALSE(weak.expired());
    gCache.clean();
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(gCache.heldSprites("loading", GameCache::kDefaultPath), nullptr);
    // Formulas and shaders do not depend on the scene, and a clean that dropped them would force
    // them to be built again.
    EXPECT_EQ(gCache.getFormula("1 + 2"), *compiled);
    EXPECT_FALSE(gCache.shaderCache.empty());
}

TEST_F(CacheTest, SoundGroupsPreloadAndUnloadTheirFiles) {
    auto& audio = engine::AudioEngine::instance();
    gCache.cacheBattleSoundEffect("res/sound/ui/battle_start.mp3");
    gCache.cacheSoundEffect(GameCache::kDefaultGroup, "res/sound/ui/reward.mp3");
    // An empty path must pass quietly; there is no file to preload.
    gCache.cacheSoundEffect(GameCache::kDefaultGroup, "");
    EXPECT_TRUE(audio.isEffectPreloaded("res/sound/ui/battle_start.mp3"));
    // The battle group goes by itself: the reward sound belongs to the default group and stays
    // loaded until the full clean.
    gCache.cleanBattleSoundEffect();
    EXPECT_FALSE(audio.isEffectPreloaded("res/sound/ui/battle_start.mp3"));
    EXPECT_TRUE(audio.isEffectPreloaded("res/sound/ui/reward.mp3"));
    gCache.clean();
    EXPECT_FALSE(audio.isEffectPreloaded("res/sound/ui/reward.mp3"));
}

TEST_F(CacheTest, TheTexturePurgeComesAtTheThirtyFourthHeavyCall) {
    auto frameCount = [] { return engine::SpriteFrameCache::instance().frameCount(); };
    // When this returns, the texture and the frame are held by the caches alone, which makes them
    // candidates for a purge.
    auto addUnusedFrame = [] {
        auto tex = engine::TextureCache::instance().addTexture("purge_test.astc", {4, 4});
        engine::SpriteFrameCache::instance().addSpriteFrame(
            makeRef<engine::SpriteFrame>("purge_test_frame", "", tex, engine::Rect(0, 0, 4, 4)));
    };
    addUnusedFrame();
    int purges = 0;
    for (int call = 1; call <= 50; ++call) {
        size_t before = frameCount();
        gCache.clearTextureCache(Heavy::Yes);
        // A purge is seen as a drop in the frame count. The frame is then added again, or a second
        // purge would have nothing to remove and would go unnoticed. The count starts over after a
        // purge, so the 16 calls that remain do not reach another.
        if (frameCount() < before) {
            ++purges;
            EXPECT_EQ(call, 34);
            addUnusedFrame();
        }
    }
    EXPECT_EQ(purges, 1);

    // In a battle the budget waits; the first call after it purges.
    for (int i = 0; i < 10; ++i)
        gCache.clearTextureCache(Heavy::No);
    double before = gCache.getTexturePurgeBudget();
    // During a battle the calls still add to the budget, well past the point of a purge, but the
    // unused frame has to stay.
    game::IS_IN_BATTLE = true;
    for (int i = 0; i < 40; ++i)
        gCache.clearTextureCache(Heavy::Yes);
    EXPECT_GE(gCache.getTexturePurgeBudget(), 10);
    EXPECT_EQ(frameCount(), 1u);
    game::IS_IN_BATTLE = false;
    // A light call is enough here, because the budget was already used up during the battle. The
    // purge sets it back to 0.
    gCache.clearTextureCache(Heavy::No);
    EXPECT_EQ(frameCount(), 0u);
    EXPECT_EQ(gCache.getTexturePurgeBudget(), 0);
    EXPECT_GT(before, 0);
}

class CacheLookTest : public CacheTest {
public:
    void SetUp() override {
        CacheTest::SetUp();
        // Frames are given as x, y, width, height within their sheet: hero.png starts at 50, 20
        // and is 100 by 80 in a sheet of 200 by 100.
        auto doc = jsonDecode(R"({"pictures": {"n.png": [100, 40], "mask.png": [64, 64],
                                                "sheet.png": [200, 100]},
            "sheets": {"s.plist": {"texture": "sheet.png", "size": [200, 100],
                                   "frames": {"hero.png": [50, 20, 100, 80],
                                              "cut.png": [0, 0, 20, 10]}}}})");
        // A fatal failure in SetUp() keeps the test body from running, so no test goes on without
        // its pictures.
        ASSERT_TRUE(engine::ResourceManifest::instance().loadFromValue(*doc));
    }
};

TEST_F(CacheLookTest, AButtonTakesTheLookOnItsNormalPictureAndChildrenFollow) {
    for (ShaderScope scope : {ShaderScope::NodeAndChildren, ShaderScope::NodeOnly}) {
        SCOPED_TRACE(scope == ShaderScope::NodeOnly ? "node only" : "with children");
        auto button = engine::Button::create("n.png");
        auto child = Node::create();
        auto grandchild = Node::create();
        button->addChild(child);
        child->addChild(grandchild);
        auto state = gCache.setShader(*button, "gray", scope);
        ASSERT_TRUE(state);
        // The button draws through an inner renderer, so the state belongs there; the button node
        // itself must stay without one.
        EXPECT_EQ(button->getRendererNormal()->getProgramState(), state.get());
        EXPECT_EQ(button->getProgramState(), nullptr);
        // The grandchild is checked too, to show that the look goes down the whole tree and not
        // one level.
        const char* expected = scope == ShaderScope::NodeOnly ? "" : "gray";
        EXPECT_EQ(child->getShaderName(), expected);
        EXPECT_EQ(grandchild->getShaderName(), expected);
    }
    auto n = Node::create();
    // An unknown name gives null and leaves the node as it was.
    EXPECT_EQ(gCache.setShader(*n, "no_such_look"), nullptr);
    EXPECT_EQ(n->getProgramState(), nullptr);
}

TEST_F(CacheLookTest, SharedTintsShareTheirValuesAndFreshOnesKeepTheirOwn) {
    auto a = Node::create(), b = Node::create(), c = Node::create();
    auto sa = gCache.setColorShader(*a, {1, 0, 0}, ShaderScope::NodeOnly, Fresh::No);
    // Without Fresh::Yes both nodes get the same state object, so tinting b green also turns a
    // green. Nodes that need different tints at the same time have to ask for fresh states.
    auto sb = gCache.setColorShader(*b, {0, 1, 0}, ShaderScope::NodeOnly, Fresh::No);
    auto sc = gCache.setColorShader(*c, {0, 0, 1}, ShaderScope::NodeOnly, Fresh::Yes);
    EXPECT_EQ(sa, sb);
    EXPECT_EQ(a->getShaderParam("color").getNumber(2), 1);  // b's value, shared
    EXPECT_NE(sc, sa);
    EXPECT_EQ(c->getShaderParam("color").getNumber(3), 1);

    auto gray = Node::create();
    gCache.setHSLGrayShader(*gray, -0.2, ShaderScope::NodeOnly, Fresh::Yes);
    EXPECT_EQ(gray->getShaderName(), "hslgray");
    EXPECT_DOUBLE_EQ(gray->getShaderParam("brightness").asNumber(), -0.2);
    auto defaulted = Node::create();
    // With no arguments the brightness falls back to the -0.2 that was passed explicitly above.
    gCache.setHSLGrayShader(*defaulted);
    EXPECT_DOUBLE_EQ(defaulted->getShaderParam("brightness").asNumber(), -0.2);

    auto hsl = Node::create();
    gCache.setHSLShader(*hsl, ShaderScope::NodeOnly, 0.1, 0.2, 0.3, Fresh::Yes);
    EXPECT_DOUBLE_EQ(hsl->getShaderParam("saturation").asNumber(), 0.2);
}

TEST_F(CacheLookTest, SetShaderOnChangedActsOnlyOnAChange) {
    auto n = Node::create();
    EXPECT_TRUE(gCache.setShaderOnChanged(*n, "gray"));
    EXPECT_FALSE(gCache.setShaderOnChanged(*n, "gray"));
    // A different look in between makes the next request for "gray" a change again, so the
    // comparison is with the node's current look and not with the last request.
    gCache.setColorShader(*n, {1, 1, 1}, ShaderScope::NodeOnly, Fresh::Yes);
    EXPECT_TRUE(gCache.setShaderOnChanged(*n, "gray"));
    // An unknown look is reported as no change.
    EXPECT_FALSE(gCache.setShaderOnChanged(*n, "no_such_look"));
}

TEST_F(CacheLookTest, MasksCarryTheirRectanglesAndBlendByAlpha) {
    ASSERT_TRUE(engine::SpriteFrameCache::instance().addSpriteFramesWithFile("s.plist"));
    auto view = engine::ImageView::create("hero.png", engine::PictureSource::Frame);
    auto badge = Node::create();
    view->addChild(badge);
    EXPECT_TRUE(gCache.setShaderCutOut(*view, "mask.png"));
    engine::Sprite* picture = view->getRenderer();
    EXPECT_EQ(picture->getShaderName(), "cutout");
    // The child gets the very same state object as the picture, not just a look of the same name.
    EXPECT_EQ(badge->getProgramState(), picture->getProgramState());
    Value uv = picture->getShaderParam("u_mask_uv");
    // The mask is placed by the frame's share of its sheet: 50 / 200 = 0.25, 20 / 100 = 0.2, 100 /
    // 200 = 0.5 and 80 / 100 = 0.8.
    EXPECT_DOUBLE_EQ(uv.getNumber(1), 0.25);
    EXPECT_DOUBLE_EQ(uv.getNumber(2), 0.2);
    EXPECT_DOUBLE_EQ(uv.getNumber(3), 0.5);
    EXPECT_DOUBLE_EQ(uv.getNumber(4), 0.8);
    EXPECT_EQ(picture->getShaderParam("u_mask_texture").toString(), "mask.png");
    EXPECT_EQ(picture->getBlendFunc(), engine::BlendFunc::alphaNonPremultiplied());

    auto sprite = engine::Sprite::createWithSpriteFrameName("hero.png");
    // A mask that is not found gives false. The existing one gives true the first time and false
    // when asked for again, as nothing changes then.
    EXPECT_FALSE(gCache.setSpriteFrameShaderCutOut(*sprite, "hero.png", "missing.png"));
    EXPECT_TRUE(gCache.setSpriteFrameShaderCutOut(*sprite, "hero.png", "cut.png"));
    EXPECT_FALSE(gCache.setSpriteFrameShaderCutOut(*sprite, "hero.png", "cut.png"));
    // 200 is the width of the sheet, not the 100 of the frame. The 10 below is the height of
    // cut.png, whose y is 0.
    EXPECT_EQ(sprite->getShaderParam("imgSize").getNumber(1), 200);
    EXPECT_EQ(sprite->getShaderParam("cutImgRect").getNumber(2), 10);
    // This variant blends with premultiplied alpha, unlike the image view above and the card bag
    // below.
    EXPECT_EQ(sprite->getBlendFunc(), engine::BlendFunc::alphaPremultiplied());

    auto bag = engine::Sprite::create("n.png");
    auto state = gCache.setShaderCutOutCardBag(*bag, "mask.png");
    EXPECT_EQ(state->getProgramName(), "cutOutCardBag");
    EXPECT_DOUBLE_EQ(state->getUniform("brightness").asNumber(), -0.2);
    EXPECT_EQ(bag->getBlendFunc(), engine::BlendFunc::alphaNonPremultiplied());
    // The two cutout variants must not share a state, even on the same sprite with the same mask.
    EXPECT_NE(gCache.setShaderCutOut3(*bag, "mask.png"), state);
}

}  // namespace
