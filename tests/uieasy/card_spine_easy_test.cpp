/*
 * Builds hero, card and weapon figures from skeleton descriptors held in memory and checks which
 * file, animation, skin and scale each one ends up with. The fixture installs a content source, a
 * picture manifest, skin lookups and table rows, and the figure functions resolve ids through
 * them. Several of these functions write their defaults and results back into the SpineParams they
 * are given, so the tests look at the record as well as the figure. Where a figure's file cannot
 * be found, a default takes its place, while an unknown hero gives no figure.
 */
#include "uieasy/card_spine_easy.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "base/file.h"
#include "engine/content_files.h"
#include "engine/label.h"
#include "log_capture.h"
#include "presentation_fixture.h"
#include "store_fixture.h"
#include "utils/easy/config.h"

namespace {

using engine::SkeletonAnimation;
using uieasy::SpineParams;

constexpr const char* kDefaultFigure = "res/spine/common/default_spine/default_spine.skel";

// A descriptor with the skins of a hero and these animations, one second each.
std::string skeleton(std::initializer_list<const char*> animations) {
    // Joins the names into JSON members with a comma before each but the first. {"stand", "idle"}
    // becomes "stand": {"duration": 1}, "idle": {"duration": 1}.
    std::string anims;
    for (const char* a : animations)
        anims += std::string(anims.empty() ? "" : ", ") + "\"" + a + "\": {\"duration\": 1}";
    return R"({"bounds": [-40, 0, 80, 120], "skins": ["01", "02"], "animations": {)" + anims + "}}";
}

// Heroes 1 (scale 1.2, skins, effect layers, a large figure) and 2, weapons 501 to 503, the
// skeletons in the content and the skin lookups.
class UieasySpine : public PresentationFixture {
protected:
    void SetUp() override {
        PresentationFixture::SetUp();
        auto defaultFigure = readWholeFile(std::string(GAME_RES_DIR) +
                                           "/spine/common/default_spine/default_spine.json");
        // An ASSERT in SetUp stops the set-up, so the pointer is not dereferenced below when the
        // file could not be read.
        ASSERT_TRUE(defaultFigure);
        // The descriptors are stored as .json, while the figures are asked for and report
        // themselves under the same path with .skel. What is left out matters too: hero 2 has no
        // effect layers, and the front layer of hero 1's large figure lacks "stand".
        files_ = {
            {"res/spine/common/default_spine/default_spine.json", *defaultFigure},
            {"res/spine/hero/hero1/hero1.json", skeleton({"stand", "attack", "idle_loop"})},
            {"res/spine/hero/hero1/hero1_s1.json", skeleton({"stand"})},
            {"res/spine/hero/hero1/hero1_up.json", skeleton({"stand"})},
            {"res/spine/hero/hero1/hero1_below.json", skeleton({"stand"})},
            {"res/spine/hero/hero2/hero2.json", skeleton({"stand"})},
            {"res/spine/hero_big/hero1_big/hero1_big.json", skeleton({"stand", "idle"})},
            {"res/spine/hero_big/hero1_big/hero1_big_up.json", skeleton({"idle"})},
            {"res/spine/hero_big/hero1_big/hero1_big_below.json", skeleton({"stand", "idle"})},
            {"res/spine/card/rare_hero_1/rare_hero_1.json", skeleton({"stand"})},
            {"res/spine/weapon/weapon_7/weapon_7.json", skeleton({"stand2"})},
            {"res/spine/weapon/weapon_8/weapon_8.json", skeleton({"stand2"})},
            {"res/spine/weapon/weapon_11011/weapon_11011.json", skeleton({"stand2"})},
        };
        // The source is a pair of functions, one that tells whether a name exists and one that
        // reads it. Both reach files_ through this, so the source must not outlive the fixture.
        engine::content::setSource(
            {[this](std::string_view name) { return files_.count(std::string(name)) > 0; },
             [this](std::string_view name) -> Result<std::string> {
                 auto it = files_.find(std::string(name));
                 if (it == files_.end()) return Error{"no " + std::string(name)};
                 return it->second;
             }});
        ASSERT_TRUE(engine::ResourceManifest::instance().loadFromValue(
            makeMap({{"pictures",
                      makeMap({{"res/spine/weapon/weapon_7/weapon_7.astc", makeList({8, 8})}})}})));
        // The two lookups hold the same records: skinData finds one by skin id, skin lists them by
        // hero id. Row 8012 has no aniName on purpose of the fallback case below.
        AlterConfigs lookups;
        lookups.skinData =
            makeMap({{8011, makeMap({{"id", 1}, {"skinId", 8011}, {"aniName", "hero1_s1"}})},
                     {8012, makeMap({{"id", 1}, {"skinId", 8012}})},
                     {8021, makeMap({{"id", 2}, {"skinId", 8021}, {"aniName", "hero2_s1"}})}});
        lookups.skin = makeMap({{1, makeList({makeMap({{"skinId", 0}}), lookups.skinData.get(8011),
                                              lookups.skinData.get(8012)})},
                                {2, makeList({lookups.skinData.get(8021)})}});
        alterConfigs = std::move(lookups);
    }
    void TearDown() override {
        // The lookups and the content source are global. They are reset here because the source
        // refers to this object, which is destroyed after the test.
        alterConfigs.reset();
        engine::content::setSource({});
        PresentationFixture::TearDown();
    }

    static std::string playing(const SkeletonAnimation& s) { return s.getCurrentAnimationName(); }
    // With no animation playing there is no current track, and the answer is false rather than a
    // null access.
    static bool looping(const SkeletonAnimation& s) {
        return s.getCurrent() && s.getCurrent()->getLoop();
    }

    std::map<std::string, std::string> files_;
    // Hero 2 has no cardScale and item 502 no attribute2, so both exercise the defaults for a
    // missing column.
    fixture::ScopedStore store_{
        {{"card", R"({"1": {"cardAni": "hero1", "cardScale": 1.2},
                                              "2": {"cardAni": "hero2"}})"},
         {"item", R"({"501": {"attribute2": 7}, "502": {}, "503": {"attribute2": 9}})"}}};
};

TEST_F(UieasySpine, PlainFiguresLoopOnlyWhenAskedAndFallBackToTheDefaultFigure) {
    const std::string hero = "res/spine/hero/hero1/hero1.skel";
    struct Case {
        const char* name;
        SpineParams params;
        const char* anim;
        bool loops;
    };
    SpineParams once;
    once.anim = "attack";
    SpineParams looped = once;
    looped.loop = true;
    // The name ends in "_loop", and that wins over the explicit false: the animation repeats.
    SpineParams loopName;
    loopName.anim = "idle_loop";
    loopName.loop = false;
    // Each case is copied into the loop variable, because createCommonSpine writes into the params
    // it receives and the elements of the list are const.
    for (Case c : {Case{"default", {}, "stand", false},
                   {"once", once, "attack", false},
                   {"loop", looped, "attack", true},
                   {"_loop", loopName, "idle_loop", true}}) {
        SCOPED_TRACE(c.name);
        Ref<SkeletonAnimation> s = uieasy::createCommonSpine(hero, c.params);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->getName(), "anim");
        EXPECT_EQ(playing(*s), c.anim);
        EXPECT_EQ(looping(*s), c.loops);
        // The caller's record now holds the default name and a loop value, even in the cases that
        // set neither.
        EXPECT_EQ(c.params.name, "anim");
        EXPECT_TRUE(c.params.loop.has_value());
    }

    SpineParams placed;
    placed.name = "fig";
    placed.anchor = engine::Vec2(0.5, 0);
    placed.scale = 2;
    placed.skin = "02";
    Ref<SkeletonAnimation> s = uieasy::createCommonSpine(hero, placed);
    EXPECT_EQ(s->getName(), "fig");
    EXPECT_EQ(s->getAnchorPoint(), engine::Vec2(0.5, 0));
    EXPECT_DOUBLE_EQ(s->getScale(), 2);
    EXPECT_EQ(s->getSkin(), "02");

    SpineParams none;
    // An empty path gives no figure at all, unlike a path whose file is missing, which gives the
    // default figure and a warning in the log.
    EXPECT_FALSE(uieasy::createCommonSpine("", none));
    test::LogCapture log;
    Ref<SkeletonAnimation> missing = uieasy::createCommonSpine("res/spine/no/no.skel", none);
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->getFile(), kDefaultFigure);
    EXPECT_TRUE(log.contains("[warning] card spine cant find !! path: res/spine/no/no.skel"));

    // A figure from the card folder with a spineName gets one child that displays that name.
    SpineParams rare;
    rare.spineName = "Ann";
    Ref<SkeletonAnimation> r =
        uieasy::createCommonSpine("res/spine/card/rare_hero_1/rare_hero_1.skel", rare);
    ASSERT_EQ(r->getChildrenCount(), 1u);
    EXPECT_EQ(r->getChildren()[0]->inspectText(), "Ann");
}

TEST_F(UieasySpine, HeroFiguresTakeTheSkinsAnimationTheCardScaleAndTheWeaponLook) {
    SpineParams p;
    p.scale = 1.5;
    Ref<SkeletonAnimation> s = uieasy::createHeroSpine(1, p);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->getFile(), "res/spine/hero/hero1/hero1.skel");
    EXPECT_EQ(s->getName(), "spineHero");
    // The requested 1.5 is multiplied by the hero's cardScale of 1.2, which gives 1.8.
    EXPECT_DOUBLE_EQ(s->getScaleX(), 1.8);
    EXPECT_DOUBLE_EQ(s->getScaleY(), 1.8);
    EXPECT_EQ(playing(*s), "stand");
    // Hero figures loop when nothing is said about it, whereas the plain figure's "stand" above
    // plays once.
    EXPECT_TRUE(looping(*s));
    EXPECT_TRUE(s->isTwoColorTint());
    EXPECT_EQ(s->getSkin(), "01");
    EXPECT_EQ(s->getChildrenCount(), 0u);
    // The defaults went into the record.
    EXPECT_EQ(p.spineName, "hero1");
    // The record comes back with the final 1.8, not the 1.5 passed in. A caller that keeps it for
    // another figure holds changed values.
    EXPECT_DOUBLE_EQ(*p.scale, 1.8);
    EXPECT_EQ(p.dir, 1);

    SpineParams mirrored;
    mirrored.scale = 1.5;
    // Direction -1 mirrors the figure through a negative x scale, and the y scale stays positive.
    // Setting weapon to 3 selects skin "02" in place of "01", and here the explicit false for loop
    // is obeyed.
    mirrored.dir = -1;
    mirrored.weapon = 3;
    mirrored.loop = false;
    mirrored.skinId = 8011;
    s = uieasy::createHeroSpine(1, mirrored);
    EXPECT_EQ(s->getFile(), "res/spine/hero/hero1/hero1_s1.skel");
    EXPECT_DOUBLE_EQ(s->getScaleX(), -1.8);
    EXPECT_DOUBLE_EQ(s->getScaleY(), 1.8);
    EXPECT_EQ(s->getSkin(), "02");
    EXPECT_FALSE(looping(*s));

    struct SkinCase {
        int64_t skinId;
        const char* hero;  // createHeroSpine
        const char* card;  // createCardSpine
    };
    // The two functions differ in the last case alone. For skin 8021 the hero function looks for
    // hero2_s1 in hero 1's folder, finds nothing and ends at the default figure, while the card
    // function returns to the hero's own file.
    for (SkinCase c :
         {SkinCase{0, "res/spine/hero/hero1/hero1.skel", "res/spine/hero/hero1/hero1.skel"},
          {8011, "res/spine/hero/hero1/hero1_s1.skel", "res/spine/hero/hero1/hero1_s1.skel"},
          // A skin row without an animation: the hero's own.
          {8012, "res/spine/hero/hero1/hero1.skel", "res/spine/hero/hero1/hero1.skel"},
          // Another hero's skin: its animation in this hero's folder, which has none.
          {8021, kDefaultFigure, "res/spine/hero/hero1/hero1.skel"}}) {
        SCOPED_TRACE(c.skinId);
        SpineParams sp;
        sp.skinId = c.skinId;
        EXPECT_EQ(uieasy::createHeroSpine(1, sp)->getFile(), c.hero);
        Ref<SkeletonAnimation> card = uieasy::createCardSpine(1, c.skinId, 1);
        EXPECT_EQ(card->getFile(), c.card);
        // The third argument is 1 and the figure wears skin "02". The scale is the plain
        // cardScale, as no other factor is given.
        EXPECT_EQ(card->getSkin(), "02");
        EXPECT_DOUBLE_EQ(card->getScale(), 1.2);
        EXPECT_EQ(playing(*card), "stand");
        EXPECT_TRUE(looping(*card));
    }

    SpineParams none;
    EXPECT_FALSE(uieasy::createHeroSpine(99, none));
    EXPECT_FALSE(uieasy::createHeroSpine(Value(), none));
    EXPECT_FALSE(uieasy::createBigHeroSpine(99, none));
    EXPECT_FALSE(uieasy::createCardSpine(99));
    // The record has been through three calls that returned nothing, and hero 2 has no cardScale,
    // so the scale must come out as 1.
    EXPECT_DOUBLE_EQ(uieasy::createHeroSpine(2, none)->getScale(), 1);
}

TEST_F(UieasySpine, EffectLayersAreChildrenInFrontAndBehind) {
    SpineParams p;
    p.effect = true;
    Ref<SkeletonAnimation> s = uieasy::createHeroSpine(1, p);
    engine::Node* up = s->getChildByName(uieasy::kSpriteUp);
    engine::Node* below = s->getChildByName(uieasy::kSpriteBelow);
    ASSERT_TRUE(up && below);
    // The signs of the z orders put one layer in front of the figure and the other behind it. Both
    // start out hidden on the ordinary hero figure.
    EXPECT_EQ(up->getLocalZOrder(), 1);
    EXPECT_EQ(below->getLocalZOrder(), -1);
    EXPECT_FALSE(up->isVisible());
    EXPECT_FALSE(below->isVisible());
    EXPECT_EQ(dynamic_cast<SkeletonAnimation*>(up)->getFile(),
              "res/spine/hero/hero1/hero1_up.skel");
    // A hero without layer files gets none.
    SpineParams q;
    q.effect = true;
    EXPECT_EQ(uieasy::createHeroSpine(2, q)->getChildrenCount(), 0u);

    // The large figure shows its front layer only while it has the figure's animation.
    SpineParams big;
    big.effect = true;
    big.scale = 2;
    big.dir = -1;
    s = uieasy::createBigHeroSpine(1, big);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->getFile(), "res/spine/hero_big/hero1_big/hero1_big.skel");
    EXPECT_EQ(s->getName(), "spineBigHero");
    // The large figure does not use cardScale: the result is -2 and not -2.4.
    EXPECT_DOUBLE_EQ(s->getScaleX(), -2);
    EXPECT_TRUE(looping(*s));
    up = s->getChildByName(uieasy::kSpriteUp);
    below = s->getChildByName(uieasy::kSpriteBelow);
    ASSERT_TRUE(up && below);
    // The figure plays "stand" here. The front layer's file offers just "idle", so it stays
    // hidden, and the layer behind has "stand" and is shown.
    EXPECT_FALSE(up->isVisible());
    EXPECT_TRUE(below->isVisible());
    EXPECT_DOUBLE_EQ(up->getScale(), 2);
    // Starting again from an empty record drops the scale and direction of the previous figure.
    // With "idle" the front layer has a matching animation, becomes visible and plays it.
    big = {};
    big.effect = true;
    big.anim = "idle";
    s = uieasy::createBigHeroSpine(1, big);
    EXPECT_TRUE(s->getChildByName(uieasy::kSpriteUp)->isVisible());
    EXPECT_EQ(playing(*dynamic_cast<SkeletonAnimation*>(s->getChildByName(uieasy::kSpriteUp))),
              "idle");
}

TEST_F(UieasySpine, WeaponFiguresFallBackToTheDefaultWeapon) {
    struct Case {
        int64_t item;
        const char* file;
    };
    // The weapon's number comes from the item's attribute2: 7 leads to weapon_7. Item 502 has no
    // such value and receives the default, 11011.
    for (Case c : {Case{501, "res/spine/weapon/weapon_7/weapon_7.skel"},
                   {502, "res/spine/weapon/weapon_11011/weapon_11011.skel"},
                   // A skeleton without its texture counts as missing.
                   {503, "res/spine/weapon/weapon_11011/weapon_11011.skel"}}) {
        SCOPED_TRACE(c.item);
        Ref<SkeletonAnimation> w = uieasy::createWeaponSpine(c.item);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->getFile(), c.file);
        // Weapon figures start with "stand2" and loop, and the default weapon does the same.
        EXPECT_EQ(playing(*w), "stand2");
        EXPECT_TRUE(looping(*w));
    }
}

}  // namespace
