/*
 * Drives battle unit sprites through whole battle frames and checks what they show: poses, layers,
 * shaders, scale, death, hit and buff effects, icons, life bar, overlays and projectiles. The
 * fixture opens a real battle view for the layer and node pools, but binds the sprites to units of
 * a separate standing scene, so a test can edit a unit's model by hand and see how its sprite
 * reacts. A typical test binds a sprite, makes a request, steps the director by a stated time and
 * reads the nodes. Sprites refer to both the view and the scene, so they have to be cleaned before
 * either goes away.
 */
#include "views/battle/battle_sprite/battle_sprite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "battle/skill/fly_obj.h"
#include "battle/unit/object_model.h"
#include "config/tsv.h"
#include "engine/audio_engine.h"
#include "engine/label.h"
#include "engine/progress_timer.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/image_view.h"
#include "log_capture.h"
#include "settings/build_settings.h"
#include "uieasy/host.h"
#include "utils/message.h"
#include "views/battle/battle_res.h"
#include "views/battle/battle_sprite/fly_sprite.h"
#include "views/battle/battle_sprite/life_bar.h"
#include "views/battle/battle_view_fixture.h"
#include "views/battle/node_pools.h"

namespace {

using battleview::BattleSprite;
using battleview::CLifeBar;

constexpr double kFrame = 1.0 / 60;

// Unit sprites of a battle view bound to the units of a standing scene of the test's own.
class BattleSpriteTest : public test::BattleViewFixture {
public:
    // The view comes first because every sprite is built on it. The standing scene is a second set
    // of units beside the view's own, so that stepping the view's battle is not what moves the
    // units under test.
    void SetUp() override {
        BattleViewFixture::SetUp();
        view_ = &open(onStage(10086));
        standing_.emplace();
        ASSERT_EQ(standing_->units.size(), 12u);
    }
    // The order matters: sprites are bound by reference to units of the standing scene and borrow
    // skeletons from the view's pools. They are cleaned and detached first, then the scene goes,
    // and the base fixture closes the view last.
    void TearDown() override {
        for (const Ref<BattleSprite>& s : sprites_) {
            s->clean();
            s->removeFromParent();
        }
        sprites_.clear();
        standing_.reset();
        BattleViewFixture::TearDown();
    }

    // Finds the nth unit of a side, counting from 0. The count drops only on units of that side,
    // because the right half of the condition is skipped for the others: with nth = 1 the first
    // match lowers it to 0 and the second is returned.
    battle::ObjectModel& unitOf(int64_t faction, size_t nth = 0) {
        for (battle::ObjectModel* u : standing_->units)
            if (u->identity.faction == faction && nth-- == 0) return *u;
        // ADD_FAILURE marks the test failed but lets it run on, so a valid reference still has to
        // be returned; the first unit serves for that.
        ADD_FAILURE() << "no unit " << nth << " of side " << faction;
        return *standing_->units[0];
    }
    // Puts a new sprite on the game layer, binds it to the unit and shows it. The Ref kept in
    // sprites_ holds the sprite until TearDown, so the returned reference stays good while later
    // binds grow the vector. Model values a test wants to see at binding must be set before this
    // call.
    BattleSprite& bind(const battle::ObjectModel& unit) {
        Ref<BattleSprite> s = makeRef<BattleSprite>(*view_);
        view_->gameLayer().addChild(s);
        s->init(unit);
        s->setVisible(true);
        sprites_.push_back(s);
        return *s;
    }
    // A sprite wearing hero 1's look, with both layers.
    BattleSprite& hero1() {
        BattleSprite& s = bind(unitOf(1));
        s.changeAni(Value("hero1"), Value("hero1"));
        return s;
    }
    // Steps whole frames. Rounding keeps a quotient such as 0.05 / kFrame, which may land a hair
    // under 3, from being cut to 2 frames; 0.05 s is 3 steps and 0.3 s is 18.
    void frames(double seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i)
            director().stepFrame(kFrame);
    }
    // The current entry of track 0, or null without a body. Tests compare the pointer before and
    // after a request: a different entry means the animation was started anew, which the
    // animation's name could not show when the same one is asked for twice.
    static const engine::TrackEntry* entry(const BattleSprite& s) {
        return s.body() ? s.body()->getCurrent(0).get() : nullptr;
    }
    static std::string animation(const BattleSprite& s) {
        return s.body() ? s.body()->getCurrentAnimationName(0) : "";
    }

    battleview::BattleView* view_ = nullptr;
    std::optional<test::StandingScene> standing_;
    // Holds every sprite made by bind, including those a test has already cleaned and bound to
    // another unit, so TearDown can release them all.
    std::vector<Ref<BattleSprite>> sprites_;
};

// Each case gets a fresh sprite, while the steps within a case share one, so every expected state
// depends on the requests before it. A request that is refused must leave both the state and the
// track entry as they were.
TEST_F(BattleSpriteTest, TheActionRulesKeepLoopsFinalPosesAndTheKnockUp) {
    struct Step {
        const char* action;
        const char* state;  // actionState after the request
        bool restarted;     // a new track entry on the body
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    // The knock-up rows read as a sequence: hurt2_1 leads to hurt2_2, and a second hurt2_1 during
    // hurt2_2 is ignored. Once hurt2_3 is playing, hurt2_1 goes straight to hurt2_2 with a new
    // entry. Walk keeps its loop when asked again, whereas hurt restarts each time.
    const Case cases[] = {
        {"walk twice", {{"walk", "walk", true}, {"walk", "walk", false}}},
        {"hurt twice", {{"hurt", "hurt", true}, {"hurt", "hurt", true}}},
        {"win is final",
         {{"win", "win", true},
          {"hurt", "win", false},
          {"die", "win", false},
          {"pause", "win", false},
          {"resume", "win", false}}},
        {"fail is final", {{"fail", "fail", true}, {"stand", "fail", false}}},
        {"knock-up",
         {{"hurt2_1", "hurt2_1", true},
          {"hurt2_2", "hurt2_2", true},
          {"hurt2_1", "hurt2_2", false},
          {"hurt2_3", "hurt2_3", true},
          {"hurt2_1", "hurt2_2", true}}},
        {"hurt2_5 holds", {{"hurt2_5", "hurt2_5", true}, {"attack", "hurt2_5", false}}},
        {"no action", {{"stand", "stand", true}, {"", "stand", false}}},
        {"hit-back names", {{"stand", "stand", true}, {"hitBackAnis", "stand", false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BattleSprite& s = hero1();
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.action);
            // Has to be read before the request, since it is the entry a restart replaces.
            const engine::TrackEntry* before = entry(s);
            s.setActionState(step.action);
            // The dash stands for no state at all, so an empty optional fails with a readable
            // value instead of being dereferenced.
            EXPECT_EQ(s.actionState().value_or("-"), step.state);
            EXPECT_EQ(entry(s) != before, step.restarted);
        }
        EXPECT_FALSE(s.body()->isPaused()) << "pause is ignored after a final pose";
    }
}

TEST_F(BattleSpriteTest, AOnceActionIsFollowedByItsLoopWhichIsNotRestartedWhenAskedAgain) {
    BattleSprite& s = hero1();
    s.setActionState("attack", true);
    EXPECT_EQ(animation(s), "attack");
    // 1.3 s outlasts the attack, so by now the sprite has moved on by itself to stand, the
    // follow-up used when the request names none.
    frames(1.3);
    EXPECT_EQ(s.actionState().value_or("-"), "stand");
    EXPECT_EQ(animation(s), "stand");
    const engine::TrackEntry* stand = entry(s);
    s.setActionState("stand");
    EXPECT_EQ(entry(s), stand);

    // The third argument names the follow-up: once skill2 has run out within the 1.6 s, the sprite
    // goes to walk instead of stand, and that entry loops.
    s.setActionState("skill2", true, "walk");
    frames(1.6);
    EXPECT_EQ(s.actionState().value_or("-"), "walk");
    EXPECT_TRUE(s.body()->getCurrent(0)->getLoop());
}

// The layers are children of the body skeleton, at local order 1 and -1, so one draws over it and
// the other beneath it. Each is hidden during an action its own skeleton lacks: with hero1's data,
// skill1 shows just the upper layer, walk just the lower one, and dizziness neither.
TEST_F(BattleSpriteTest, LayersShowOnlyWhileTheyHaveTheAnimationAndGoWithTheirSkeleton) {
    BattleSprite& s = hero1();
    ASSERT_TRUE(s.layerUp() && s.layerBelow());
    EXPECT_EQ(s.layerUp()->getParent(), s.body());
    EXPECT_EQ(s.layerUp()->getLocalZOrder(), 1);
    EXPECT_EQ(s.layerBelow()->getLocalZOrder(), -1);
    struct Case {
        const char* action;
        bool up;
        bool below;
    };
    for (const Case& c :
         {Case{"walk", false, true}, Case{"skill1", true, false}, Case{"stand", true, true},
          Case{"hurt", true, false}, Case{"dizziness", false, false}}) {
        SCOPED_TRACE(c.action);
        s.setActionState(c.action);
        EXPECT_EQ(s.layerUp()->isVisible(), c.up);
        EXPECT_EQ(s.layerBelow()->isVisible(), c.below);
    }

    // A skin with layers of its own wears them; one without wears the code's.
    s.changeAni(Value("hero1"), Value("hero1_skin2"));
    EXPECT_EQ(s.layerUp()->getRequestedFile(), "res/spine/hero/hero1/hero1_skin2_up.skel");
    s.changeAni(Value("hero1"), Value("hero1_skin1"));
    EXPECT_EQ(s.layerUp()->getRequestedFile(), "res/spine/hero/hero1/hero1_up.skel");

    // hero2 comes without layers, so both must go with the old look. The lookups by child name
    // check the node tree as well as the sprite's own pointers, because a layer left hanging on a
    // pooled body would turn up on its next user.
    s.changeAni(Value("hero2"), Value("hero2"));
    EXPECT_EQ(s.layerUp(), nullptr);
    EXPECT_EQ(s.layerBelow(), nullptr);
    EXPECT_EQ(s.body()->getChildByName("sprite_up"), nullptr);
    EXPECT_EQ(s.body()->getChildByName("sprite_below"), nullptr);
    EXPECT_EQ(s.body()->getRequestedFile(), "res/spine/hero/hero2/hero2.skel");
}

TEST_F(BattleSpriteTest, ALookNamedByABadNameShowsTheDefaultSkeleton) {
    BattleSprite& s = bind(unitOf(1));
    for (const Value& bad : {Value("../hero1"), Value("hero1/hero1"), Value(7), Value("")}) {
        SCOPED_TRACE(bad.describe());
        // A new capture for each value, so a warning logged for one bad name cannot satisfy the
        // check for the next.
        test::LogCapture log;
        s.changeAni(Value("hero1"), bad);
        EXPECT_EQ(s.body()->getRequestedFile(),
                  "res/spine/common/default_spine/default_spine.skel");
        EXPECT_EQ(s.layerUp(), nullptr);
        EXPECT_GE(log.count(LogLevel::Warn, "[BattleSprite]"), 1u);
    }
    // A backslash is refused as well as a slash, and in the first name as well as the second:
    // unitLook then yields no look at all.
    EXPECT_FALSE(battleview::unitLook(Value("a\\b"), Value("x")));
}

TEST_F(BattleSpriteTest, TheNewestStateShaderHeldIsInForce) {
    BattleSprite& s = hero1();
    struct Step {
        const char* name;
        bool remove;
        const char* shown;
    };
    // States are held by count and the newest one held is shown. Frozen is added twice, so after
    // stone is removed the first removal of frozen still leaves one holder and frozen stays; the
    // second brings back normal. A removal too many changes nothing, and an unknown name leaves
    // normal in force without blocking a later frozen.
    const Step steps[] = {
        {"frozen", false, "frozen"}, {"frozen", false, "frozen"},       {"stone", false, "stone"},
        {"stone", true, "frozen"},   {"frozen", true, "frozen"},        {"frozen", true, "normal"},
        {"frozen", true, "normal"},  {"no_such_look", false, "normal"}, {"frozen", false, "frozen"},
        {"frozen", true, "normal"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.name) + (step.remove ? " removed" : " added"));
        s.setShaderState(step.name, step.remove);
        EXPECT_EQ(s.getShaderState(), step.shown);
        EXPECT_EQ(s.body()->getShaderName(), step.shown);
    }
    // Only the body wears it, and it stays through a change of look.
    s.setShaderState("stone");
    // The upper layer keeps its own shader while the body is stone. The change to hero2 then swaps
    // in another skeleton, so the state has to be applied again to the new body.
    EXPECT_NE(s.layerUp()->getShaderName(), "stone");
    s.changeAni(Value("hero2"), Value("hero2"));
    EXPECT_EQ(s.body()->getShaderName(), "stone");
}

// The skeleton is given back while frozen, darkened and at double speed. Pools hand nodes on to
// other units, so whatever is not reset on the way would show on the next one.
TEST_F(BattleSpriteTest, APooledSkeletonComesBackWhiteNormalAndAtSpeedOne) {
    BattleSprite& s = hero1();
    s.setShaderState("frozen");
    s.setAniLightDown(true);
    s.setPlaySpeed(2);
    const engine::SkeletonAnimation* body = s.body();
    s.clean();
    s.init(unitOf(1));
    s.changeAni(Value("hero1"), Value("hero1"));
    // Fatal on purpose: with a different skeleton the checks below would pass without showing that
    // anything had been reset.
    ASSERT_EQ(s.body(), body) << "the pool lends the same skeleton again";
    EXPECT_EQ(s.body()->getColor(), (engine::Color3B{255, 255, 255}));
    EXPECT_EQ(s.body()->getShaderName(), "normal");
    EXPECT_EQ(s.body()->getTimeScale(), 1);
}

TEST_F(BattleSpriteTest, DepthFacingAndScale) {
    battle::ObjectModel& mine = unitOf(1);
    battle::ObjectModel& theirs = unitOf(2);
    mine.motion.curPos = {300, 200};
    theirs.motion.curPos = {400, 200};
    BattleSprite& a = bind(mine);
    BattleSprite& b = bind(theirs);
    // Draw order follows the ground position: y = 200 gives -200, so units lower on the screen
    // draw in front. The other side's unit gets 5 less, -205, which settles the order of two units
    // standing on the same line.
    EXPECT_EQ(a.getLocalZOrder(), -200);
    EXPECT_EQ(b.getLocalZOrder(), -205);
    EXPECT_GT(a.getLocalZOrder(), b.getLocalZOrder()) << "the player's unit draws in front";
    EXPECT_EQ(b.aniNode()->getScaleX(), theirs.body.faceTo);

    // Edits to the model reach the nodes through update(). Facing becomes the x-scale of the
    // animation node, while height lifts the role node and leaves the ground position alone.
    theirs.body.faceTo = -theirs.body.faceTo;
    theirs.motion.curHeight = 30;
    b.update();
    EXPECT_EQ(b.aniNode()->getScaleX(), theirs.body.faceTo);
    EXPECT_EQ(b.roleNode()->getPositionY(), 30);
    EXPECT_EQ(b.getCurPos(), engine::Vec2(400, 200));

    frames(0.2);
    // The scale is 0.5 above the unit's original, which moves the icon rows up by 100 in the end.
    // The move takes 0.1 s: after 3 frames it is at 50, after 6 at 100, and the sprite node then
    // has the full new scale.
    mine.body.scale = mine.body.orgScale + 0.5;
    a.setNewScale(true);
    frames(0.05);
    EXPECT_NEAR(a.iconNode()->getPositionY(), 50, 1e-6);
    frames(0.05);
    EXPECT_NEAR(a.iconNode()->getPositionY(), 100, 1e-6);
    EXPECT_NEAR(a.buffEffectIconNode()->getPositionY(), 100, 1e-6);
    EXPECT_NEAR(a.sprNode().getScaleX(), mine.body.scale, 1e-6);
}

// Runs the whole death for one unit under several killers: the pose at once, a wait that depends
// on the killing skill, then the fade and the callback. The hit-back moves the victim the way the
// killer faces, so faceTo -1 ends at -120 and faceTo 1 at +80.
TEST_F(BattleSpriteTest, TheDeathWaitsForItsHitBackThenFades) {
    struct Case {
        const char* what;
        Value killer;  // deathKillerInfo
        double wait;   // seconds before the fade
        double moved;  // pixels along x
        const char* pose;
    };
    const Case cases[] = {
        {"a skill without hit-back", makeMap({{"skillId", 1000}, {"faceTo", 1}}), 0.5, 0, "die"},
        {"no skill", Value(), 1, 0, "die"},
        {"a skill without a row", makeMap({{"skillId", 999999}}), 0.5, 0, "die"},
        {"a hit-back of the killer facing left", makeMap({{"skillId", 1100}, {"faceTo", -1}}), 0.4,
         -120, "die"},
        {"a death pose", makeMap({{"skillId", 3100}, {"faceTo", 1}}), 0.3, 80, "hurt2_5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        battle::ObjectModel& u = unitOf(2);
        u.life.deathKillerInfo = c.killer;
        u.motion.curHeight = 40;
        BattleSprite& s = bind(u);
        const double x0 = s.getPositionX();
        bool done = false;
        // The callback writes to a local of this iteration, so the frames stepped below must carry
        // the death to its end before the iteration is over.
        s.onDead([&] { done = true; });
        EXPECT_EQ(s.actionState().value_or("-"), c.pose);
        frames(c.wait);
        EXPECT_NEAR(s.getPositionX() - x0, c.moved, 1e-6);
        EXPECT_EQ(s.getOpacity(), 255);
        // The unit dies 40 above the ground. Only the case without a killing skill, picked out by
        // its wait of 1 s and no movement, still hangs there when the wait ends; in the others the
        // sprite has come down to 0.
        EXPECT_NEAR(s.roleNode()->getPositionY(), c.moved == 0 && c.wait == 1 ? 40 : 0, 1e-6);
        // Halfway through the fade: opacity 127 of 255 after 0.9 s puts the whole at about 1.8 s.
        // The tolerance of 3 allows for frame steps, and the next 0.95 s passes the end, where the
        // sprite hides and the callback runs.
        frames(0.9);
        EXPECT_NEAR(s.getOpacity(), 127, 3);
        EXPECT_FALSE(done);
        frames(0.95);
        EXPECT_TRUE(done);
        EXPECT_FALSE(s.isVisible());
        u.motion.curHeight = 0;
        u.life.deathKillerInfo = Value();
    }
}

TEST_F(BattleSpriteTest, TheDeathPoseAloneStaysAndTheDeathVoicePlays) {
    battle::ObjectModel& u = unitOf(1);
    BattleSprite& s = bind(u);
    // With the second argument true the sprite takes the pose and stays. The 4 s below are longer
    // than the longest full death, 1 s of wait and about 1.8 s of fade, so a fade started by
    // mistake would be seen.
    s.onDead({}, true);
    EXPECT_EQ(s.actionState().value_or("-"), "die");
    frames(4);
    EXPECT_TRUE(s.isVisible());
    EXPECT_EQ(s.getOpacity(), 255);

    // The seam's call is the pose only too.
    BattleSprite& other = bind(unitOf(1, 1));
    const Value args[] = {Value(), Value(true)};
    other.onSeamCall("onDead", args);
    frames(4);
    EXPECT_TRUE(other.isVisible());

    // The voice waits its delay on the kit's timer node.
    const uieasy::Host before = uieasy::host();
    uieasy::Host host = before;
    // The delayed voice runs on whatever node the host supplies, and the view is one the director
    // steps. The lambda captures the fixture and the host is global, so the former host is put
    // back at the end.
    host.timerNode = [this]() -> engine::Node* { return view_; };
    uieasy::setHost(host);
    engine::AudioEngine::instance().clearCalls();
    battle::ObjectModel& hero = unitOf(1);
    const Value id = hero.identity.cardId;
    // The card decides which voice is played, so it is set before the sprite is bound and restored
    // afterwards.
    hero.identity.cardId = Value(1);
    BattleSprite& voiced = bind(hero);
    voiced.onDead({});
    frames(0.3);
    bool heard = false;
    for (const engine::AudioCall& call : engine::AudioEngine::instance().getCalls())
        heard = heard || call.file.find("voice/hero1_die") != std::string::npos;
    EXPECT_TRUE(heard);
    hero.identity.cardId = id;
    uieasy::setHost(before);
}

TEST_F(BattleSpriteTest, AHitShowsItsEffectOnceMirroredByTheAttacker) {
    BattleSprite& s = bind(unitOf(2));
    // The role node has children of its own, so the effects are counted against this number
    // instead of against zero.
    const size_t before = s.roleNode()->getChildren().size();
    s.onBeAttackPlayAni(makeMap({{"skillId", 2000}, {"attackerFaceTo", -1}}));
    ASSERT_EQ(s.roleNode()->getChildren().size(), before + 1);
    const engine::Node* found = s.roleNode()->getChildByName("hitEffect");
    ASSERT_NE(found, nullptr);
    const engine::Node& hit = *found;
    EXPECT_EQ(hit.getLocalZOrder(), -1);
    EXPECT_EQ(hit.getScaleX(), -1);
    // The default place is 20 above the top of the body; the record with "middle" further down
    // puts the effect at half the body's height.
    EXPECT_EQ(hit.getPosition(), engine::Vec2(0, s.bodyHeight() + 20));
    frames(1.2);
    EXPECT_EQ(s.roleNode()->getChildren().size(), before) << "back in the pool when done";
    EXPECT_EQ(view_->pools().idleSpines("res/spine/effect/fx_hit_spark.skel"), 1u);

    // A refused hit effect builds no path: the default skeleton stands in, logged, and having no
    // such animation it goes back at once; kinds that are wrong count as absent.
    tsv::data("skill").set(Value(999001), makeMap({{"hitEffectRes", "../fx_hit_spark"},
                                                   {"hitEffectAction", "idle"},
                                                   {"hitEffectPos", "middle"},
                                                   {"hitEffectScale", "big"}}));
    tsv::data("skill").set(Value(999002), makeMap({{"hitEffectRes", "../fx_hit_spark"},
                                                   {"hitEffectAction", "no_such_action"}}));
    {
        test::LogCapture log;
        s.onBeAttackPlayAni(makeMap({{"skillId", 999001}, {"attackerFaceTo", 1}}));
        auto* refused =
            dynamic_cast<engine::SkeletonAnimation*>(s.roleNode()->getChildByName("hitEffect"));
        ASSERT_NE(refused, nullptr);
        EXPECT_EQ(refused->getRequestedFile(), "res/spine/common/default_spine/default_spine.skel");
        EXPECT_EQ(refused->getPosition(), engine::Vec2(0, s.bodyHeight() / 2));
        EXPECT_EQ(refused->getScaleX(), 1);
        EXPECT_EQ(log.count(LogLevel::Warn, "hitEffectRes"), 1u);
        // The total stays at one extra child because the first refused effect is still playing;
        // this second one came and went within the call.
        s.onBeAttackPlayAni(makeMap({{"skillId", 999002}, {"attackerFaceTo", 1}}));
        EXPECT_EQ(s.roleNode()->getChildren().size(), before + 1);
    }
    frames(1.2);
    EXPECT_EQ(s.roleNode()->getChildren().size(), before);

    // Start effect 1 puts two nodes on the unit, while 3 adds none. Both nodes are gone again
    // within the second stepped below.
    s.playSkillStartEffect(1);
    ASSERT_EQ(s.roleNode()->getChildren().size(), before + 2);
    s.playSkillStartEffect(3);
    EXPECT_EQ(s.roleNode()->getChildren().size(), before + 2);
    frames(1);
    EXPECT_EQ(s.roleNode()->getChildren().size(), before);
}

// An effect is keyed by resource and action joined with an underscore, and a bare name gets the
// action play. Requests with the same key share one node and raise its holder count, and the node
// goes when the last holder does.
TEST_F(BattleSpriteTest, BuffEffectsAreSharedByResourceAndActionAndCounted) {
    BattleSprite& s = bind(unitOf(2));
    const Value stun("eff_stun");
    s.addBuffEffect(stun, true);
    engine::Node* node = s.buffEffectNode("eff_stun_play");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getParent(), &s.sprNode());
    EXPECT_EQ(node->getLocalZOrder(), 99);
    auto* skeleton = dynamic_cast<engine::SkeletonAnimation*>(node);
    frames(0.3);
    const engine::TrackEntry* first = skeleton->getCurrent(0).get();
    s.addBuffEffect(stun, true);
    EXPECT_EQ(s.buffEffectNode("eff_stun_play"), node);
    EXPECT_EQ(s.buffEffectHolders("eff_stun_play"), 2);
    EXPECT_NE(skeleton->getCurrent(0).get(), first) << "restarted by the second holder";

    // Same resource but another action, hence a node of its own. The record's zOrder of -1 arrives
    // as local order -10, behind the unit, where an effect without one sits at 99.
    s.addBuffEffect(makeMap({{"res", "eff_stun"}, {"action", "other"}, {"zOrder", -1}}), true);
    EXPECT_EQ(s.buffEffectCount(), 2u);
    EXPECT_EQ(s.buffEffectNode("eff_stun_other")->getLocalZOrder(), -10);

    // Two holders need two deletions. The third finds nothing and must not leave a debt: if the
    // count fell to -1, the next add would bring it to 0 instead of 1.
    s.deleteBuffEffect(stun);
    EXPECT_EQ(s.buffEffectNode("eff_stun_play"), node);
    s.deleteBuffEffect(stun);
    EXPECT_EQ(s.buffEffectNode("eff_stun_play"), nullptr);
    s.deleteBuffEffect(stun);
    s.deleteBuffEffect(makeMap({{"res", "eff_stun"}, {"action", "other"}}));
    s.deleteBuffEffect(makeMap({{"res", "eff_stun"}, {"action", "other"}}));
    EXPECT_EQ(s.buffEffectCount(), 0u);
    s.addBuffEffect(stun, true);
    EXPECT_EQ(s.buffEffectHolders("eff_stun_play"), 1) << "never below 0";

    // Placement, scale and mirror from the record; kinds that are wrong count as absent.
    s.addBuffEffect(makeMap({{"res", "eff_stone"},
                             {"pos", 1},
                             {"offx", 5},
                             {"offy", "high"},
                             {"scale", 2},
                             {"flipX", true}}),
                    true);
    engine::Node* stone = s.buffEffectNode("eff_stone_play");
    ASSERT_NE(stone, nullptr);
    // pos 1 starts from the unit's first special height. offx adds 5, and offy, being text, counts
    // as 0. The scale of 2 applies to both axes and flipX turns only x negative.
    EXPECT_EQ(stone->getPosition(), engine::Vec2(5, unitOf(2).body.specialPosY[0]));
    EXPECT_EQ(stone->getScaleX(), -2);
    EXPECT_EQ(stone->getScaleY(), 2);

    // A refused resource builds no path: the default skeleton shows, logged.
    test::LogCapture log;
    for (const Value& bad : {Value("../eff_stun"), Value("/abs/eff"), makeMap({{"res", 3}})})
        s.addBuffEffect(bad, true);
    // The key keeps the name as it was asked for, with the number 3 turned into text, so a refused
    // effect can still be counted and deleted under it.
    for (const char* key : {"../eff_stun_play", "/abs/eff_play", "3_play"}) {
        auto* shown = dynamic_cast<engine::SkeletonAnimation*>(s.buffEffectNode(key));
        ASSERT_NE(shown, nullptr) << key;
        EXPECT_EQ(shown->getRequestedFile(), "res/spine/common/default_spine/default_spine.skel");
    }
    EXPECT_EQ(log.count(LogLevel::Warn, "[BattleSprite]"), 3u);
    for (const Value& bad : {Value("../eff_stun"), Value("/abs/eff"), makeMap({{"res", 3}})})
        s.deleteBuffEffect(bad);
    s.addBuffEffect(Value(), true);
    s.addBuffEffect(Value(""), true);
    s.addBuffEffect(makeMap({{"action", "play"}}), true);
    // What remains is eff_stun and eff_stone: the refused ones were deleted, and a null value or a
    // record without res adds no node.
    EXPECT_EQ(s.buffEffectCount(), 2u);

    // Darkening reaches the buff effects too, at 70 against the body's 80, and so does the state
    // shader set next.
    s.setAniLightDown(true);
    EXPECT_EQ(stone->getColor(), (engine::Color3B{70, 70, 70}));
    EXPECT_EQ(s.body()->getColor(), (engine::Color3B{80, 80, 80}));
    s.setShaderState("stone");
    EXPECT_EQ(stone->getShaderName(), "stone");
    s.clean();
    EXPECT_EQ(s.buffEffectCount(), 0u);
    EXPECT_EQ(view_->pools().idleSpines("res/spine/eff_stone.skel"), 1u);
}

// Icons are counted like buff effects, but just five slots are drawn. A sixth name waits in the
// order and moves up when an earlier one leaves; a name without a picture is not taken in at all.
TEST_F(BattleSpriteTest, FiveStatusIconsShowInOrderOfArrival) {
    BattleSprite& s = bind(unitOf(2));
    const char* names[] = {"bingdong", "txt_stun", "shihua", "break", "water", "wind"};
    for (const char* n : names)
        s.addBuffEffectIcon(Value(n));
    s.addBuffEffectIcon(Value("no_such_icon"));
    s.addBuffEffectIcon(Value("bingdong"));
    auto shown = [&] {
        std::vector<std::pair<std::string, double>> out;
        for (int i = 1; i <= 5; ++i) {
            auto* slot = dynamic_cast<engine::ImageView*>(
                s.buffEffectIconNode()->getChildByName("img_" + std::to_string(i)));
            if (slot && slot->isVisible())
                out.emplace_back(slot->getPictureName(), slot->getPositionX());
        }
        return out;
    };
    // Keeps what follows the last slash. A path without one stays whole, since npos + 1 wraps to
    // 0.
    auto names5 = [](const std::vector<std::pair<std::string, double>>& v) {
        std::vector<std::string> n;
        for (const auto& [path, x] : v)
            n.push_back(path.substr(path.rfind('/') + 1));
        return n;
    };
    EXPECT_EQ(s.buffEffectIconOrder().size(), 6u);
    auto row = shown();
    EXPECT_EQ(names5(row), (std::vector<std::string>{"bingdong.astc", "txt_stun.astc",
                                                     "shihua.astc", "break.astc", "water.astc"}));
    // Neighbours are 42 apart and the outer two cancel out, so five icons stand at -84, -42, 0, 42
    // and 84.
    for (size_t i = 1; i < row.size(); ++i)
        EXPECT_NEAR(row[i].second - row[i - 1].second, 42, 1e-6);
    EXPECT_NEAR(row.front().second + row.back().second, 0, 1e-6) << "centred on the unit";

    s.deleteBuffEffectIcon(Value("bingdong"));
    EXPECT_EQ(names5(shown()).front(), "bingdong.astc") << "one holder is left";
    s.deleteBuffEffectIcon(Value("bingdong"));
    EXPECT_EQ(names5(shown()), (std::vector<std::string>{"txt_stun.astc", "shihua.astc",
                                                         "break.astc", "water.astc", "wind.astc"}));
    // Deleting an icon that has already gone, or one that was never there, must not disturb the
    // five that are left.
    s.deleteBuffEffectIcon(Value("bingdong"));
    s.deleteBuffEffectIcon(Value("never_added"));
    EXPECT_EQ(s.buffEffectIconOrder().size(), 5u);
    s.deleteAllBuffEffectIcon();
    EXPECT_TRUE(shown().empty());
}

// Marks are sorted by id, not by arrival, 50 apart and centred: 52 and then 50 gives -25 for 50
// and 25 for 52, and adding 51 spreads them to -50, 0 and 50. Every add or removal lays the row
// out again.
TEST_F(BattleSpriteTest, ComboMarksTakeTheirSlotsInIdOrder) {
    BattleSprite& s = bind(unitOf(2));
    const double topY = unitOf(2).body.specialPosY[0] + 20;
    auto x = [&](int64_t id) { return s.buffIcon(id)->getPositionX(); };
    s.addBuffIcon(Value(52), Value(1));
    s.addBuffIcon(Value(50), Value(1));
    EXPECT_EQ(x(50), -25);
    EXPECT_EQ(x(52), 25);
    EXPECT_EQ(s.buffIcon(50)->getPositionY(), topY);
    s.addBuffIcon(Value(51), Value(3));
    EXPECT_EQ(x(50), -50);
    EXPECT_EQ(x(51), 0);
    EXPECT_EQ(x(52), 50);
    // Use this just for a mark that is present: both the mark and its label are dereferenced
    // unchecked.
    auto count = [&](int64_t id) {
        return dynamic_cast<engine::Label*>(s.buffIcon(id)->getChildByName("lab_count"))
            ->getString();
    };
    EXPECT_EQ(count(51), "3");
    // The second argument is the count that is left, not the number to take off: 2 changes the
    // label from 3 to 2, and 0 removes the mark.
    s.deleteBuffIcon(Value(51), Value(2));
    EXPECT_EQ(count(51), "2");
    s.deleteBuffIcon(Value(51), Value(0));
    EXPECT_EQ(s.buffIcon(51), nullptr);
    EXPECT_EQ(x(50), -25);
    // None of these makes a mark: 51 comes with a count of zero and then below zero, and 53 gets
    // none even with a count of 1. Deleting 51 afterwards, without a count, is harmless.
    for (const auto& [id, n] : {std::pair{53, 1}, std::pair{51, 0}, std::pair{51, -1}})
        s.addBuffIcon(Value(id), Value(n));
    s.deleteBuffIcon(Value(51), Value());
    EXPECT_EQ(s.buffIcon(51), nullptr);
    EXPECT_EQ(s.buffIcon(53), nullptr);
    EXPECT_GT(s.buffIcon(50)->getNumberOfRunningActions(), 0u) << "the marks pulse";
}

TEST_F(BattleSpriteTest, TheLifeBarFlashesOnAHitAndNeverShowsForAWorldBoss) {
    battle::ObjectModel& u = unitOf(2);
    u.setHP(u.hp());
    BattleSprite& s = bind(u);
    CLifeBar* bar = s.lifebar();
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(bar->progressBar().getPercentage(), 100);
    EXPECT_EQ(bar->getPosition(), engine::Vec2(s.lifeBarPos().x, s.lifeBarPos().y));
    EXPECT_NE(bar->progressBar().getSprite()->getPictureName().find("hp_red_small"),
              std::string::npos);

    // The model changes first and showLifeBar then slides the bar from 100 to 40. That takes 0.1
    // s, so it is in between after 3 frames and exact after 6. The bar is still up 0.65 s after
    // the hit and hidden by 0.75 s.
    u.setHP(u.hp() * 0.4);
    s.showLifeBar();
    EXPECT_TRUE(bar->isVisible());
    frames(0.05);
    EXPECT_GT(bar->progressBar().getPercentage(), 40);
    EXPECT_LT(bar->progressBar().getPercentage(), 100);
    frames(0.05);
    EXPECT_EQ(bar->progressBar().getPercentage(), CLifeBar::percentOf(u.hpNow(), u.hp()));
    frames(0.55);
    EXPECT_TRUE(bar->isVisible());
    frames(0.1);
    EXPECT_FALSE(bar->isVisible());

    // The same sprite for a world boss: the bar stays hidden through HP changes.
    s.clean();
    // Set between clean and init, so the binding already sees a world boss. The bar node itself is
    // kept from one unit to the next, which is why the pointer from above can still be used.
    u.identity.isWorldBoss = true;
    s.init(u);
    EXPECT_EQ(s.lifebar(), bar);
    s.showLifeBar();
    frames(0.1);
    EXPECT_FALSE(bar->isVisible());
    u.identity.isWorldBoss = false;

    // And for the player's unit at full HP again: green, sliding down from 100.
    battle::ObjectModel& mine = unitOf(1);
    mine.setHP(mine.hp());
    s.clean();
    s.init(mine);
    EXPECT_NE(bar->progressBar().getSprite()->getPictureName().find("hp_green_small"),
              std::string::npos);
    EXPECT_EQ(bar->progressBar().getPercentage(), 100);
}

// 100 * 29 / 100 is exactly 29, whereas 29 / 100 * 100 gives 28.999999999999996, which would show
// as 28 once cut to a whole number. An empty maximum gives 0 instead of a division by zero, and
// values outside the range are held at 0 and 100.
TEST_F(BattleSpriteTest, ThePercentMultipliesFirst) {
    struct Case {
        double now, max, percent;
    };
    for (const Case& c : {Case{29, 100, 29}, Case{1, 3, 33}, Case{0, 100, 0}, Case{5, 0, 0},
                          Case{150, 100, 100}, Case{-3, 100, 0}})
        EXPECT_EQ(CLifeBar::percentOf(c.now, c.max), c.percent) << c.now << " / " << c.max;
}

TEST_F(BattleSpriteTest, TimedPresentationRunsAsTheSpritesOwnActions) {
    BattleSprite& s = bind(unitOf(2));
    struct Guide {
        int events = 0;
    } guide;
    // Counts just the guide messages whose first argument is 10, so other guide events do not
    // disturb the tally.
    message::regMessage("MsgGuideEvent", &guide, [](Guide& g, std::string_view, Args args) {
        if (!args.empty() && args[0].toNumber(0) == 10) ++g.events;
    });
    s.useMainSkillEvent();
    s.aniHideAndShow(1.0, std::nullopt);
    frames(0.3);
    EXPECT_LT(s.getOpacity(), 255);
    // Paused at 0.3 s for a full second, longer than the event still needs. It arrives only within
    // 0.4 s of the resume, so the delay has to run on the sprite's own clock.
    s.pauseAnimation();
    frames(1);
    EXPECT_EQ(guide.events, 0) << "paused with the sprite";
    s.resumeAnimation();
    frames(0.4);
    EXPECT_EQ(guide.events, 1);
    frames(1);
    EXPECT_TRUE(s.isVisible());
    EXPECT_EQ(s.getOpacity(), 255);

    // A delayed call never reaches the next unit of the pooled sprite.
    s.useMainSkillEvent();
    s.clean();
    s.init(unitOf(2, 1));
    frames(1);
    EXPECT_EQ(guide.events, 1);

    // The body swings one point to each side, -1 and then 1. By 0.45 s the shiver is over and the
    // body has to be back at exactly 0, or the offset would stay with the sprite.
    s.aniShiver(300);
    frames(0.05);
    EXPECT_EQ(s.body()->getPositionX(), -1);
    frames(0.1);
    EXPECT_EQ(s.body()->getPositionX(), 1);
    frames(0.3);
    EXPECT_EQ(s.body()->getPositionX(), 0);
    // The registration points to a local of this test, so it must be gone before the function
    // returns. The checks above are not fatal, so this line is reached even when one fails.
    message::unRegTargetMessages(&guide);
}

}  // namespace

namespace {

TEST_F(BattleSpriteTest, DeveloperOverlaysExistOnlyWithTheEditorAids) {
    const BuildSettings saved = gBuildSettings;
    const bool shown = BattleSprite::showRoleInfo();
    for (const bool editor : {false, true}) {
        SCOPED_TRACE(editor);
        // Must be set before bind, because the overlay nodes are made, or left out, while the
        // sprite is being bound.
        gBuildSettings.EDITOR_ENABLE = editor;
        battle::ObjectModel& u = unitOf(2);
        BattleSprite& s = bind(u);
        auto* id = dynamic_cast<engine::Label*>(s.roleNode()->getChildByName("roleId"));
        EXPECT_EQ(id != nullptr, editor);
        EXPECT_EQ(s.getChildByName("collisionArea") != nullptr, editor);
        EXPECT_EQ(s.getChildByName("bodyOutline") != nullptr, editor);
        if (!editor) continue;
        EXPECT_EQ(id->getString(), "ID:" + std::to_string(u.id));
        EXPECT_TRUE(id->isVisible());
        EXPECT_FALSE(s.getChildByName("collisionArea")->isVisible());
        s.update();
        auto* state = dynamic_cast<engine::Label*>(s.roleNode()->getChildByName("roleState"));
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->getString(), battle::stateName(u.behaviour.curState));
        // A switch shared by all sprites; it takes effect on a sprite at its next update. Its
        // former value and the build settings are put back at the end of the test.
        BattleSprite::setRoleInfoShow(false);
        s.update();
        EXPECT_FALSE(id->isVisible());
        s.clean();
        EXPECT_EQ(s.getChildByName("collisionArea"), nullptr);
    }
    BattleSprite::setRoleInfoShow(shown);
    gBuildSettings = saved;
}

// Checks both ways of hanging a projectile on its caster. The caster's node is mirrored and the
// projectile has a facing of its own; if both were applied it would land at +30, behind the
// caster, and be drawn facing right.
TEST_F(BattleSpriteTest, AProjectileOnTheCastersBodyIsMirroredOnce) {
    battle::ObjectModel& caster = unitOf(2);
    caster.body.faceTo = -1;
    BattleSprite& s = bind(caster);
    for (const int64_t mode : {2, 3}) {
        SCOPED_TRACE(mode);
        battle::FlyObj fly(&standing_->scene, 2, caster.id, 0, Value());
        fly.id = mode;
        fly.viewKey = "fly" + std::to_string(mode);
        fly.addToFlag = mode;
        fly.faceTo = -1;
        fly.curPos = {30 * -1.0, 0};  // offx 30 ahead of a caster facing left
        Ref<battleview::FlySprite> sprite = makeRef<battleview::FlySprite>(*view_);
        if (mode == 2) {
            s.addFlyObjAni(*sprite);
        } else {
            s.addFlyObjAni2(*sprite);
        }
        sprite->init(fly);
        const engine::Vec2 at = sprite->convertToWorldSpace({0, 0});
        const engine::Vec2 foot = s.convertToWorldSpace({0, 0});
        EXPECT_NEAR(at.x - foot.x, -30, 1e-6) << "ahead of the caster, on its left";
        // Drawn facing left: the node's total x-scale is negative.
        const engine::Vec2 right = sprite->convertToWorldSpace({1, 0});
        // A point one unit to the right inside the node lies to the left in the world, so the
        // mirrors along the parent chain come to an odd number.
        EXPECT_LT(right.x - at.x, 0);
        // The projectile model lives only for this iteration, so the sprite bound to it is cleaned
        // and detached before it goes.
        sprite->clean();
        sprite->removeFromParent();
    }
    caster.body.faceTo = 1;
}

}  // namespace

namespace {

TEST_F(BattleSpriteTest, TheEnginesCallsReachTheSpriteThroughItsSeamUntilTheUnitLeaves) {
    BattleSprite& s = hero1();
    const Ref<battle::BattleSprite> seam = s.seam();
    ASSERT_NE(seam, nullptr);
    // Calls by method name with a list of values, as the engine does. The vector is a parameter,
    // so the storage behind Args lives until the call is over.
    auto call = [&](std::string_view method, std::vector<Value> args) {
        seam->call(method, Args(args.data(), args.size()));
    };
    call("setActionState", {Value("attack"), Value(true), Value("walk")});
    EXPECT_EQ(s.actionState().value_or("-"), "attack");
    call("addShaderState", {Value("frozen")});
    EXPECT_EQ(s.getShaderState(), "frozen");
    // The remove flag of setShaderState and the separate removeShaderState work on the same
    // holders: stone goes by the flag, frozen by the method, and normal is left.
    call("setShaderState", {Value("stone")});
    call("setShaderState", {Value("stone"), Value(true)});
    call("removeShaderState", {Value("frozen")});
    EXPECT_EQ(s.getShaderState(), "normal");
    call("addBuffEffect", {Value("eff_stun"), Value(true)});
    call("addBuffIcon", {Value(50), Value(2)});
    call("addBuffEffectIcon", {Value("txt_stun")});
    EXPECT_EQ(s.buffEffectCount(), 1u);
    EXPECT_NE(s.buffIcon(50), nullptr);
    EXPECT_EQ(s.buffEffectIconOrder().size(), 1u);
    call("setPlaySpeed", {Value(1.5)});
    EXPECT_EQ(s.body()->getTimeScale(), 1.5);
    call("changeAni", {Value("hero2")});
    EXPECT_EQ(s.body()->getRequestedFile(), "res/spine/hero/hero2/hero2.skel");
    // Asking for the unit's own look brings its skeleton back. The expected path is built from the
    // unit's name and look by the same functions, so the check does not depend on which hero the
    // scene puts there.
    call("changeAni", {Value(unitOf(1).identity.aniName)});
    EXPECT_EQ(s.body()->getRequestedFile(),
              battleview::unitSkeletons(*battleview::unitLook(Value(unitOf(1).identity.name),
                                                              Value(unitOf(1).identity.aniName)))
                  .body);

    // The proxy fetched earlier belongs to the first unit. After the sprite is bound to another,
    // late calls through it must do nothing, or one unit's pose and effects would appear on the
    // next.
    s.clean();
    s.init(unitOf(1, 1));
    call("setActionState", {Value("win")});
    call("addBuffEffect", {Value("eff_stun"), Value(true)});
    EXPECT_FALSE(s.actionState());
    EXPECT_EQ(s.buffEffectCount(), 0u) << "the former unit's proxy reaches nothing";
}

}  // namespace
