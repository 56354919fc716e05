/*
 * Drives battle view effects on a paused battle and checks when they start, which nodes or audio
 * calls they make and when those end. A typical case builds an effect from a JSON argument table
 * with the fixture's make, gives it to an EffectManager by addAndPlay and then moves time. Two
 * clocks are in play: a case's own manager counts delays and lifetimes in the milliseconds passed
 * to update, while a node already on show runs its actions on the director's frames. Other cases
 * enter through the view's onEventEffect or onProxyNotify and so use the manager the view owns.
 * The last case plays nothing and checks the shipped skill tables against the package.
 */
#include "views/battle/event_effect/event_effect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/error_hook.h"
#include "base/format.h"
#include "base/json.h"
#include "battle/gate/gate.h"
#include "battle/scene.h"
#include "battle/unit/object_model.h"
#include "config/tsv.h"
#include "def/game_def.h"
#include "def/ui_def.h"
#include "engine/audio_engine.h"
#include "engine/particle_system.h"
#include "engine/resource_manifest.h"
#include "engine/skeleton_animation.h"
#include "engine/skeleton_data.h"
#include "log_capture.h"
#include "uieasy/ani_easy.h"
#include "views/battle/battle_sprite/battle_sprite.h"
#include "views/battle/battle_view_fixture.h"
#include "views/battle/event_effect/effect_manager.h"
#include "views/battle/module/object_manager.h"

namespace {

using battleview::BattleView;
using battleview::EffectManager;
using battleview::EventEffect;
using battleview::newEventEffect;

// Text that does not parse fails the case but still yields a nil Value, so the case runs on
// instead of reading an empty result.
Value args(std::string_view json) {
    auto v = jsonDecode(json);
    EXPECT_TRUE(v) << json;
    return v ? *v : Value();
}

// A wait that writes what happens to it.
class RecordedDelay final : public battleview::Delay {
public:
    RecordedDelay(BattleView& view, Value a, std::vector<std::string>& log)
        : Delay(view, nullptr, nullptr, std::move(a)), log_(log) {}

protected:
    void onPlay() override { log_.push_back("play"); }
    // The time is cut to whole milliseconds, so 50.0 is logged as "update 50" and a whole run can
    // be compared as texts.
    void onUpdate(double ms) override { log_.push_back("update " + std::to_string(int(ms))); }
    void onStop() override { log_.push_back("stop"); }

private:
    std::vector<std::string>& log_;
};

// The audio calls since the last look, as texts.
class AudioLog {
public:
    // The audio engine is one shared instance, so calls left from the setup are dropped here.
    // Create the log before the effects it should see.
    AudioLog() { engine::AudioEngine::instance().clearCalls(); }
    // Reading also empties the record, so each take holds just the calls since the one before, and
    // an empty result means silence in that span.
    std::vector<std::string> take() {
        std::vector<std::string> calls = engine::AudioEngine::instance().describeCalls();
        engine::AudioEngine::instance().clearCalls();
        return calls;
    }
};

// The sound and music switches, put back when the object goes.
class Switches {
public:
    // The whole settings struct is copied, so a case may change several switches, and the
    // destructor restores them even when an assertion leaves the case early.
    Switches() : saved_(ui::DISPLAY_SETTINGS) {}
    ~Switches() { ui::DISPLAY_SETTINGS = saved_; }

private:
    ui::DisplaySettings saved_;
};

// A battle view on the 3 v 3 arena, stepped until both sides stand and then paused before any
// skill is cast: the battle makes no effects of its own while a case runs, and the nodes of the
// case's effects run their actions on the clock.
class EventEffectTest : public test::BattleViewFixture {
public:
    void SetUp() override {
        BattleViewFixture::SetUp();
        view_ = &open(onStage(10086));
        // Steps at most 120 frames, two seconds at 60 a second, and stops at the first where units
        // 3 and 1003 both have a sprite. If they never appear, the assertion below fails the setup
        // and the case body does not run.
        for (int i = 0; i < 120 && !(ally(3) && enemy(1003)); ++i)
            director().stepFrame(1.0 / 60);
        ASSERT_TRUE(ally(3) && enemy(1003));
        view_->battlePause();
        director().stepFrame(1.0 / 60);
    }

    BattleView& view() { return *view_; }
    // Gives null while no sprite has the id, which the wait in SetUp relies on.
    battleview::BattleSprite* ally(battle::UnitId id = 1) {
        return view_->objmanager().getSceneObjById(id);
    }
    // The same lookup as ally: only the default id differs, and the side of an id passed in is not
    // checked.
    battleview::BattleSprite* enemy(battle::UnitId id = 1001) {
        return view_->objmanager().getSceneObjById(id);
    }
    // A null target is replaced by the battle view, so a case cannot make an effect without a
    // target through this helper.
    Ref<EventEffect> make(std::string_view kind, const Value& a, engine::Node* from = nullptr,
                          engine::Node* on = nullptr) {
        return newEventEffect(kind, *view_, from, on ? on : view_, a);
    }
    // A unit as the engine hands it to the view.
    Value unitValue(const battleview::BattleSprite& sprite) const {
        // The lookup includes dead units, so a sprite whose unit has fallen can still be passed as
        // caster or target.
        return Value::object(
            Ref<RefCounted>(view_->model().getScene()->getObjIncludeDead(sprite.id())));
    }
    // The left edge of the battle area, which a screen effect adds to its offx unless
    // noCalcBattleAreaPosX is set.
    double screenLeft() const { return view_->getSceneModel()->gate->getScreenPos(false); }

    // Set by SetUp and not owned here.
    BattleView* view_ = nullptr;
};

// --- Timing ----------------------------------------------------------------------------------

TEST_F(EventEffectTest, AOneShotSoundWithADelayIsHeldAndUpdatedUntilItPlays) {
    AudioLog audio;
    EffectManager manager;
    const std::string key =
        manager.addAndPlay("sound", make("sound", args(R"({"res": "battle/hit_blade",
                                                            "delay": 300})")));
    EXPECT_EQ(key, "sound1");
    // Two updates of 100 bring the 300 ms delay to 200, so the sound is still held, still counted
    // and still silent.
    for (int frame = 1; frame <= 2; ++frame) {
        SCOPED_TRACE(frame);
        manager.update(100, false);
        EXPECT_TRUE(manager.holds(key));
        EXPECT_TRUE(manager.updates(key));
        EXPECT_TRUE(audio.take().empty());
    }
    // The third update reaches 300 exactly, which is enough to end the delay. A one-shot sound
    // needs no later stop, so the manager lets go of it in the same update.
    manager.update(100, false);
    EXPECT_EQ(audio.take(), std::vector<std::string>{"playEffect res/sound/battle/hit_blade.mp3"});
    EXPECT_FALSE(manager.holds(key));
    EXPECT_FALSE(manager.updates(key));
}

TEST_F(EventEffectTest, ALifetimeEndsAWaitInTheFrameThatReachesItWithTheTimeUpToIt) {
    std::vector<std::string> log;
    EffectManager manager;
    const std::string key = manager.addAndPlay(
        "delay", makeRef<RecordedDelay>(view(), args(R"({"lifetime": 500})"), log));
    // Without a delay the effect plays inside addAndPlay, before any update.
    EXPECT_EQ(log, std::vector<std::string>{"play"});
    manager.update(200, false);
    manager.update(200, false);
    EXPECT_TRUE(manager.holds(key));
    // 400 of the 500 ms are used, so this update of 200 is cut to the 100 that remain, and the
    // stop follows at once.
    manager.update(200, false);
    EXPECT_EQ(log,
              (std::vector<std::string>{"play", "update 200", "update 200", "update 100", "stop"}));
    EXPECT_FALSE(manager.holds(key));

    // A delay first: the update that ends it starts the wait with what is left of it.
    log.clear();
    manager.addAndPlay(
        "delay", makeRef<RecordedDelay>(view(), args(R"({"delay": 150, "lifetime": 100})"), log));
    EXPECT_TRUE(log.empty());
    // 150 of these 200 ms go to the delay. The other 50 are passed on as the first update, leaving
    // 50 of the 100 ms lifetime.
    manager.update(200, false);
    EXPECT_EQ(log, (std::vector<std::string>{"play", "update 50"}));
    // Again only the remaining 50 of the 200 ms reach the wait before it stops.
    manager.update(200, false);
    EXPECT_EQ(log, (std::vector<std::string>{"play", "update 50", "update 50", "stop"}));
    EXPECT_EQ(manager.heldCount(), 0u);
}

TEST_F(EventEffectTest, ASpriteEffectWithoutADelayIsNeverHeldAndOneWithADelayUntilItPlays) {
    EffectManager manager;
    // The layer may already have children, so the case compares against this count and not against
    // zero.
    const size_t before = view().effectLayerUpper().getChildrenCount();
    manager.addAndPlay("spriteEffect", make("spriteEffect", args(R"({"res": "effect/fx_hit_spark",
                                                                    "action": "play"})")));
    // Once shown, the node ends by its own actions, so the manager has nothing left to count or
    // stop.
    EXPECT_EQ(manager.heldCount(), 0u);
    EXPECT_EQ(view().effectLayerUpper().getChildrenCount(), before + 1);

    const std::string key = manager.addAndPlay(
        "spriteEffect",
        make("spriteEffect", args(R"({"res": "effect/fx_hit_spark", "delay": 50})")));
    EXPECT_TRUE(manager.holds(key));
    // While the delay runs there is no node at all, not a hidden one.
    EXPECT_EQ(view().effectLayerUpper().getChildrenCount(), before + 1);
    manager.update(50, false);
    EXPECT_FALSE(manager.holds(key));
    EXPECT_EQ(view().effectLayerUpper().getChildrenCount(), before + 2);
}

TEST_F(EventEffectTest, OnlyEffectsMadeDuringAWorldTimeStopCountTheirDelaysDownThroughIt) {
    AudioLog audio;
    battle::Scene& scene = *view().model().getScene();
    EffectManager& manager = view().effectManager();
    // These effects go through the view and not through make, because the view marks an effect
    // from the scene's world time stop at the moment it is made.
    auto sound = [&](const char* name) {
        view().onEventEffect(
            "sound", nullptr, &view(),
            makeMap({{"res", Value(std::string("battle/") + name)}, {"delay", Value(100)}}));
    };
    sound("hit_blade");
    scene.isWorldTimeStopped = true;
    sound("hit_arrow");
    scene.isWorldTimeStopped = false;
    // The true says that world time stands still. Only the arrow's sound, made during the stop,
    // spends its 100 ms. The blade's keeps its full delay and plays in the next update, which
    // passes false.
    manager.update(100, true);
    EXPECT_EQ(audio.take(), std::vector<std::string>{"playEffect res/sound/battle/hit_arrow.mp3"});
    manager.update(100, false);
    EXPECT_EQ(audio.take(), std::vector<std::string>{"playEffect res/sound/battle/hit_blade.mp3"});

    // The end of the stop drops the mark from every held effect: a wait made during it now
    // waits through the next stop.
    std::vector<std::string> log;
    Ref<EventEffect> wait = makeRef<RecordedDelay>(view(), args(R"({"lifetime": 1000})"), log);
    // This wait does not come through onEventEffect, so the case sets the mark by hand.
    wait->canUpdateOnWorldTimePause = true;
    manager.addAndPlay("delay", wait);
    manager.update(100, true);
    view().onWorldTimeResume();
    EXPECT_FALSE(wait->canUpdateOnWorldTimePause);
    // With the mark gone this update adds no line to the log, so the single "update 100" comes
    // from the stop before.
    manager.update(100, true);
    EXPECT_EQ(log, (std::vector<std::string>{"play", "update 100"}));
    // Only 100 of the 1000 ms have passed, so the stop in the log comes from clear and not from
    // the lifetime.
    manager.clear();
    EXPECT_EQ(log.back(), "stop");
}

TEST_F(EventEffectTest, KeysFollowTheOrderOfAddingAndEqualEffectsNeverReplaceEachOther) {
    EffectManager manager;
    std::vector<std::string> order;
    // The hook gets each key as it is given out, so the list shows the order of adding.
    manager.onAdded = [&](std::string_view key, const EventEffect&) { order.emplace_back(key); };
    std::vector<std::string> log;
    for (int i = 0; i < 3; ++i)
        manager.addAndPlay("delay",
                           makeRef<RecordedDelay>(view(), args(R"({"lifetime": 100})"), log));
    manager.addAndPlay("sound", make("sound", args(R"({"res": "battle/wind", "loop": true})")));
    // One counter serves all kinds: after three delays the sound gets 4, not 1. The number keeps
    // equal effects apart, so none overwrites another under the same key.
    EXPECT_EQ(order, (std::vector<std::string>{"delay1", "delay2", "delay3", "sound4"}));
    EXPECT_EQ(manager.heldCount(), 4u);
    manager.delAndStop("delay2");
    // A key that is not held is ignored: the count drops by one over both calls, and the log gains
    // a single stop.
    manager.delAndStop("nothing");
    EXPECT_EQ(manager.heldCount(), 3u);
    EXPECT_EQ(log, (std::vector<std::string>{"play", "play", "play", "stop"}));
}

// --- The kinds -------------------------------------------------------------------------------

TEST_F(EventEffectTest, AnEnemysScreenEffectMirrorsAcrossTheBattleArea) {
    struct Case {
        const char* what;
        bool fromEnemy;
        const char* json;
        double x;
        double scaleX;
    };
    const double left = screenLeft();
    // A caster facing left has its x measured from the right edge, left + BATTLE_DESIGN_WIDTH -
    // 300, and its scale turned negative. noFaceTo keeps the mirrored place but leaves the scale
    // at 2. noCalcBattleAreaPosX drops the left edge, so x is plainly 300.
    const Case cases[] = {
        {"a caster facing right", false, R"({"offx": 300, "offy": 40})", left + 300, 1},
        {"a caster facing left", true, R"({"offx": 300, "offy": 40})",
         left + game::BATTLE_DESIGN_WIDTH - 300, -1},
        {"left, unmirrored", true, R"({"offx": 300, "offy": 40, "noFaceTo": 1, "scale": 2})",
         left + game::BATTLE_DESIGN_WIDTH - 300, 2},
        {"without the battle area's edge", false,
         R"({"offx": 300, "offy": 40, "noCalcBattleAreaPosX": true})", 300, 1},
    };
    // The expected places rest on these facings, so the case ends here if the arena sets the units
    // up differently.
    ASSERT_EQ(enemy()->faceTo(), -1);
    ASSERT_EQ(ally()->faceTo(), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Value a = args(c.json);
        a.set("res", "effect/fx_hit_spark");
        EffectManager manager;
        manager.addAndPlay("spriteEffect",
                           make("spriteEffect", a, c.fromEnemy ? enemy() : ally(), &view()));
        // A new node goes to the end of the layer's children, so the last one is the effect just
        // played.
        const engine::Node& node = *view().effectLayerUpper().getChildren().back();
        EXPECT_EQ(node.getPosition(), engine::Vec2(c.x, 40));
        EXPECT_EQ(node.getScaleX(), c.scaleX);
        EXPECT_EQ(node.getAnchorPoint(), engine::Vec2(0.5, 0.5));
        // A screen effect is also entered on this blackboard under its node's identity, for as
        // long as the node is shown.
        EXPECT_TRUE(view()
                        .getBlackboard(BattleView::kScreenSprites)
                        .get(Value(node.getIdentity()))
                        .isObject());
    }
}

TEST_F(EventEffectTest, ScreenEffectsGoAboveOrBelowTheUnitsAndUnitEffectsIntoTheUnit) {
    EffectManager manager;
    manager.addAndPlay("spriteEffect",
                       make("spriteEffect", args(R"({"res": "fx_embers.plist", "addTolayer": 2,
                                                     "zOrder": 3})")));
    // addTolayer 2 chooses the layer below the units, and a .plist resource makes a particle
    // system where other names make a skeleton.
    const engine::Node& below = *view().effectLayerLower().getChildren().back();
    EXPECT_NE(dynamic_cast<const engine::ParticleSystem*>(&below), nullptr);
    EXPECT_EQ(below.getLocalZOrder(), 3);

    battleview::BattleSprite& target = *enemy();
    const size_t before = target.sprNode().getChildrenCount();
    manager.addAndPlay(
        "spriteEffect",
        make("spriteEffect", args(R"({"res": "effect/fx_cast_aura", "refer": 2, "offx": 30,
                                     "offy": 10, "action": "play", "loop": 1})"),
             &target, &target));
    ASSERT_EQ(target.sprNode().getChildrenCount(), before + 1);
    const auto* aura =
        dynamic_cast<const engine::SkeletonAnimation*>(target.sprNode().getChildren().back().get());
    ASSERT_NE(aura, nullptr);
    // The enemy faces left: its effect lies to its left, mirrored, in the unit's own space.
    EXPECT_EQ(aura->getPosition(), engine::Vec2(-30, 10));
    EXPECT_EQ(aura->getScaleX(), -1);
    EXPECT_EQ(aura->getCurrentAnimationName(), "play");
    // The argument was the number 1, which counts as true for loop.
    EXPECT_TRUE(aura->getCurrent()->getLoop());
}

TEST_F(EventEffectTest, ASpriteEffectsNodeGoesByItsEndRule) {
    struct Case {
        const char* what;
        const char* json;
        double seconds;  // when the node has gone
        engine::Vec2 moved;
    };
    // The rules in order of strength: a looping effect with a flight ends when the flight does, at
    // 0.5 s, and has moved by flyX and flyY. Otherwise lastTime decides, then the end of a played
    // animation. Whatever has none of these, a particle system or an unknown action included, goes
    // after one second.
    const Case cases[] = {
        {"a looping flight",
         R"({"loop": 1, "flyTime": 500, "flyX": 100, "flyY": 20})",
         0.5,
         {100, 20}},
        {"a loop with a stay", R"({"loop": true, "lastTime": 300})", 0.3, {}},
        {"a loop without one", R"({"loop": 1})", 1, {}},
        {"a stay alone", R"({"lastTime": 200})", 0.2, {}},
        {"the animation's end", R"({"action": "play"})", 0.4 + 1.0 / 60, {}},
        {"an animation the skeleton lacks", R"({"action": "none"})", 1, {}},
        {"nothing that ends", R"({})", 1, {}},
        {"a particle system", R"({"res": "fx_embers.plist"})", 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Value a = args(c.json);
        // Only the particle row names its own resource; the others share the spark skeleton.
        if (a.get("res").isNil()) a.set("res", "effect/fx_hit_spark");
        a.set("offx", 100);
        a.set("noCalcBattleAreaPosX", true);
        EffectManager manager;
        manager.addAndPlay("spriteEffect", make("spriteEffect", a, ally()));
        // The reference keeps the node alive after it leaves the layer, so its parent and last
        // position can still be read.
        Ref<engine::Node> node = view().effectLayerUpper().getChildren().back();
        const engine::Vec2 start = node->getPosition();
        // The added 0.5 rounds to the nearest frame. For 0.3 s this gives 18: the node must still
        // be there after 17 frames and be gone after 19, which leaves one frame of play on either
        // side.
        const int frames = static_cast<int>(c.seconds * 60 + 0.5);
        director().runFrames(frames - 1);
        EXPECT_EQ(node->getParent(), &view().effectLayerUpper()) << "gone too soon";
        director().runFrames(2);
        EXPECT_EQ(node->getParent(), nullptr);
        // The blackboard entry must go together with the node, or the view would keep entries for
        // effects no longer shown.
        EXPECT_TRUE(view()
                        .getBlackboard(BattleView::kScreenSprites)
                        .get(Value(node->getIdentity()))
                        .isNil());
        // Removal does not reset the position, so the distance flown can be measured afterwards.
        const engine::Vec2 moved = node->getPosition() - start;
        EXPECT_NEAR(moved.x, c.moved.x, 1e-6);
        EXPECT_NEAR(moved.y, c.moved.y, 1e-6);
    }
}

TEST_F(EventEffectTest, TheViewTurnsASkillStepsEntriesIntoEffectsByTheirTargets) {
    AudioLog audio;
    std::vector<std::string> made;
    view().effectManager().onAdded = [&](std::string_view key, const EventEffect&) {
        made.emplace_back(key);
    };
    std::vector<battleview::BattleSprite*> targets = {enemy(1001), enemy(1002), enemy(1003)};
    ASSERT_TRUE(targets[1] && targets[2]);
    std::vector<size_t> before;
    Value list = makeTable();
    // Child counts are taken per target before the call, since a unit's node has children of its
    // own.
    for (battleview::BattleSprite* t : targets) {
        before.push_back(t->sprNode().getChildrenCount());
        list.asTable().append(unitValue(*t));
    }
    const Value caster = unitValue(*ally());
    // refer 3 makes one effect in each target, while the sound plays once however many targets
    // there are. The key "sound2" makes an effect of kind sound, so a step can carry a second
    // sound entry.
    const Value effects = args(R"({"spriteEffect": {"res": "effect/fx_hit_spark", "refer": 3},
                                   "sound2": {"res": "battle/wind"}})");
    // The order matters to the receiver: effects, then caster, then the list of targets.
    const Value call[] = {effects, caster, list};
    view().onProxyNotify("", "onViewEffect", call);
    for (size_t i = 0; i < targets.size(); ++i)
        EXPECT_EQ(targets[i]->sprNode().getChildrenCount(), before[i] + 1) << i;
    // Counting by the start of the key leaves open which entry is made first and so which number
    // it gets.
    EXPECT_EQ(std::count_if(made.begin(), made.end(),
                            [](const std::string& k) { return k.starts_with("spriteEffect"); }),
              3);
    EXPECT_EQ(std::count_if(made.begin(), made.end(),
                            [](const std::string& k) { return k.starts_with("sound"); }),
              1);
    EXPECT_EQ(audio.take(), std::vector<std::string>{"playEffect res/sound/battle/wind.mp3"});
}

// The x and y a shake moves the node between.
struct Extent {
    // Starting from 0 counts the origin as part of the range, as the view rests there before and
    // after a shake.
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
};

// Takes the outermost offsets over the preset's steps. A preset that only moves to positive x
// keeps minX at 0, which matches what the case samples.
Extent presetExtent(int preset) {
    Extent e;
    for (const uieasy::ShakeStep& s : uieasy::shakerSettings(preset)) {
        e.minX = std::min(e.minX, s.x);
        e.maxX = std::max(e.maxX, s.x);
        e.minY = std::min(e.minY, s.y);
        e.maxY = std::max(e.maxY, s.y);
    }
    return e;
}

TEST_F(EventEffectTest, AShakeMovesTheBattleViewThroughItsPresetAndBackToTheOrigin) {
    struct Case {
        const char* what;
        const char* effects;
        int preset;
    };
    // A bare number and a record with idx mean the same. An idx of 9 falls back to preset 1, and
    // so does the text "4", which is not read as the number 4.
    const Case cases[] = {
        {"a number", R"({"shaker": 4})", 4},
        {"a record", R"({"shaker": {"idx": 6}})", 6},
        {"a stray refer still shakes", R"({"shaker": {"idx": 2, "refer": 7}})", 2},
        {"an idx outside 1 to 6", R"({"shaker": 9})", 1},
        {"an idx of text", R"({"shaker": "4"})", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A shake moves the whole view, so a nil caster and an empty target list are enough.
        const Value call[] = {args(c.effects), Value(), makeTable()};
        view().onProxyNotify("", "onViewEffect", call);
        Extent seen;
        // Two seconds of frames are sampled, and the view must be back at its origin by the end of
        // them.
        for (int i = 0; i < 120; ++i) {
            director().stepFrame(1.0 / 60);
            const engine::Vec2 p = view().getPosition();
            seen.minX = std::min(seen.minX, p.x);
            seen.maxX = std::max(seen.maxX, p.x);
            seen.minY = std::min(seen.minY, p.y);
            seen.maxY = std::max(seen.maxY, p.y);
        }
        const Extent want = presetExtent(c.preset);
        // Half a unit of tolerance is allowed because a frame may fall just beside the moment of
        // the widest offset.
        EXPECT_NEAR(seen.minX, want.minX, 0.5);
        EXPECT_NEAR(seen.maxX, want.maxX, 0.5);
        EXPECT_NEAR(seen.minY, want.minY, 0.5);
        EXPECT_NEAR(seen.maxY, want.maxY, 0.5);
        EXPECT_EQ(view().getPosition(), engine::Vec2(0, 0));
    }
}

TEST_F(EventEffectTest, SoundsAndMusicFollowTheirSwitches) {
    // Declared first, so the switches turned off further down are on again for the next case.
    Switches switches;
    AudioLog audio;
    EffectManager manager;

    const std::string looping = manager.addAndPlay(
        "sound", make("sound", args(R"({"res": "battle/magic_charge", "loop": 1})")));
    EXPECT_TRUE(manager.holds(looping));
    // A looping sound is held so that it can be stopped, but it has no time to count, so it gets
    // no updates.
    EXPECT_FALSE(manager.updates(looping));
    manager.delAndStop(looping);
    EXPECT_EQ(audio.take(),
              (std::vector<std::string>{"playEffect res/sound/battle/magic_charge.mp3 loop",
                                        "stopEffect 1"}));

    manager.addAndPlay("music", make("music", args(R"({"res": "music/battle_win"})")));
    manager.addAndPlay("music", make("music", args(R"({"res": "music/embattle", "loop": true})")));
    // These operations need no res, as they act on whatever music is playing.
    for (const char* op : {"pause", "resume", "stop"})
        manager.addAndPlay("music", make("music", makeMap({{"op", Value(op)}})));
    EXPECT_EQ(audio.take(), (std::vector<std::string>{"playMusic res/sound/music/battle_win.mp3",
                                                      "playMusic res/sound/music/embattle.mp3 loop",
                                                      "pauseMusic", "resumeMusic", "stopMusic"}));
    // Unlike a looping sound, looping music is not held either: it ends by a later stop and not
    // through its key.
    EXPECT_EQ(manager.heldCount(), 0u);

    {
        // The inner scope limits the capture to this one effect, so the count of 1 cannot include
        // other warnings.
        test::LogCapture log;
        // "play" is not an operation, and without a res there is no music to start, so the effect
        // only warns.
        manager.addAndPlay("music", make("music", args(R"({"op": "play"})")));
        EXPECT_EQ(log.count(LogLevel::Warn, "does nothing"), 1u);
        EXPECT_TRUE(audio.take().empty());
    }

    ui::DISPLAY_SETTINGS.soundOn = false;
    ui::DISPLAY_SETTINGS.musicOn = false;
    const std::string silent = manager.addAndPlay(
        "sound", make("sound", args(R"({"res": "battle/magic_charge", "loop": 1})")));
    manager.addAndPlay("sound", make("sound", args(R"({"res": "battle/wind"})")));
    manager.addAndPlay("music", make("music", args(R"({"res": "music/embattle"})")));
    // With sound off the loop never started, so stopping it must not send a stopEffect for a sound
    // that does not exist.
    manager.delAndStop(silent);
    EXPECT_TRUE(audio.take().empty());
}

// --- Bad input -------------------------------------------------------------------------------

TEST_F(EventEffectTest, ArgumentsOfTheWrongKindCountAsAbsent) {
    EffectManager manager;
    // A delay of text or below 0 is none: the effect shows at once.
    for (const char* delay : {R"("300")", "-50"}) {
        SCOPED_TRACE(delay);
        const std::string json =
            std::string(R"({"res": "effect/fx_hit_spark", "delay": )") + delay + "}";
        const std::string key =
            manager.addAndPlay("spriteEffect", make("spriteEffect", args(json)));
        EXPECT_FALSE(manager.holds(key));
    }
    // Here noCalcBattleAreaPosX is valid, so the unreadable offx leaves x at 0 and not at the
    // battle area's left edge. The valid flyX does nothing without a numeric flyTime.
    manager.addAndPlay(
        "spriteEffect",
        make("spriteEffect",
             args(R"({"res": "effect/fx_hit_spark", "offx": "a", "offy": [1], "zOrder": "z",
                      "scale": "2", "noCalcBattleAreaPosX": 1, "loop": 1, "flyTime": "500",
                      "flyX": 10, "flyY": 0, "lastTime": "5"})")));
    Ref<engine::Node> node = view().effectLayerUpper().getChildren().back();
    EXPECT_EQ(node->getPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(node->getLocalZOrder(), 0);
    EXPECT_EQ(node->getScaleY(), 1);
    // Neither a flight nor a stay of its own: the loop's second.
    director().runFrames(59);
    EXPECT_NE(node->getParent(), nullptr);
    director().runFrames(2);
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(node->getPosition(), engine::Vec2(0, 0));

    // A lifetime of text is none: the wait never ends by itself.
    std::vector<std::string> log;
    const std::string wait = manager.addAndPlay(
        "delay", makeRef<RecordedDelay>(view(), args(R"({"lifetime": "100"})"), log));
    // 500 ms pass in all, five times what the text would mean as a number.
    for (int i = 0; i < 5; ++i)
        manager.update(100, false);
    EXPECT_TRUE(manager.holds(wait));
}

TEST_F(EventEffectTest, AResourceOutsideThePackageMakesNoNodeAndIsLogged) {
    AudioLog audio;
    EffectManager manager;
    const size_t before = view().effectLayerUpper().getChildrenCount();
    // Each entry is pasted into the JSON as it stands, so 12 arrives as a number and not as a file
    // name.
    for (const char* res : {R"("../effect/fx_hit_spark")", R"("/etc/fx")", "12", R"("")"}) {
        SCOPED_TRACE(res);
        test::LogCapture log;
        const Value a = args(std::string(R"({"res": )") + res + "}");
        manager.addAndPlay("spriteEffect", make("spriteEffect", a));
        manager.addAndPlay("sound", make("sound", a));
        // One warning from the sprite effect and one from the sound: both kinds refuse the name
        // before anything is shown or played.
        EXPECT_EQ(log.count(LogLevel::Warn, "res"), 2u);
    }
    EXPECT_EQ(view().effectLayerUpper().getChildrenCount(), before);
    EXPECT_TRUE(audio.take().empty());
    // An unknown kind throws while the effect is being made, whereas a bad res is only logged when
    // the effect plays.
    EXPECT_THROW(make("lightning", makeTable()), ClientError);
}

TEST_F(EventEffectTest, AStrayReferOrAGoneTargetMakesNoNode) {
    EffectManager manager;
    const size_t screen = view().effectLayerUpper().getChildrenCount();
    // refer 5 names no known place, so nothing is shown, even though make puts the battle view in
    // for the null target.
    manager.addAndPlay("spriteEffect",
                       make("spriteEffect", args(R"({"res": "effect/fx_hit_spark", "refer": 5})"),
                            ally(), nullptr));

    // The target is held weakly: gone before the delay ends, the effect shows nothing.
    Ref<engine::Node> target = engine::Node::create();
    view().gameLayer().addChild(target);
    const std::string key = manager.addAndPlay(
        "spriteEffect",
        make("spriteEffect", args(R"({"res": "effect/fx_hit_spark", "refer": 3, "delay": 100})"),
             ally(), target.get()));
    // Both the parent's reference and the case's own must go before the node is destroyed. With
    // either left, the delayed effect would still find its target.
    target->removeFromParent();
    target.reset();
    // The delay ends as usual and the manager releases the effect, though it made no node.
    manager.update(100, false);
    EXPECT_FALSE(manager.holds(key));
    EXPECT_EQ(view().effectLayerUpper().getChildrenCount(), screen);
}

TEST_F(EventEffectTest, AnEffectWhoseLayerIsRemovedRunsNoCallbackOfItsNode) {
    EffectManager manager;
    manager.addAndPlay("spriteEffect",
                       make("spriteEffect", args(R"({"res": "effect/fx_hit_spark", "action": "play",
                                                     "noCalcBattleAreaPosX": 1})")));
    manager.addAndPlay("spriteEffect",
                       make("spriteEffect", args(R"({"res": "effect/fx_hit_spark", "lastTime": 100,
                                                     "noCalcBattleAreaPosX": 1})")));
    // The two newest nodes are kept by reference: one waits for its animation to end, the other
    // for its 100 ms stay.
    std::vector<Ref<engine::Node>> nodes(view().effectLayerUpper().getChildren().end() - 2,
                                         view().effectLayerUpper().getChildren().end());
    EXPECT_EQ(manager.heldCount(), 0u);
    // Keeps the removed world alive together with its layers, so the checks below can still ask
    // the nodes for their parent.
    Ref<engine::Node> world(&view().gameNode());
    view().removeChild(world.get());
    // Two seconds are well past both ends, about 0.4 s for the animation and 0.1 s for the stay.
    // The nodes are still in their layer, so neither removal ran once they had left the running
    // scene.
    director().runFrames(120);
    for (const Ref<engine::Node>& node : nodes) {
        EXPECT_EQ(node->getParent(), &view().effectLayerUpper());
        EXPECT_FALSE(node->isRunning());
    }
}

// --- The shipped rows --------------------------------------------------------------------------

// Every projectile, effect and sound the shipped skills name is in the package, and every shake
// preset they name exists.
TEST_F(EventEffectTest, EveryShippedProjectileEffectAndSoundIsInThePackage) {
    // This check and the two below return an empty text when all is well and the fault otherwise.
    // The animation is looked up only when the row names one as text.
    auto skeleton = [](const std::string& path, const Value& action) {
        if (!engine::skeletonExists(path)) return std::string("no skeleton ") + path;
        auto data = engine::SkeletonCache::instance().load(path);
        if (!data) return data.error().message;
        if (action.isString() && !(*data)->findAnimation(action.asString()))
            return path + " has no animation " + std::string(action.asString());
        return std::string();
    };
    auto sound = [](const Value& name) {
        const std::string file = formatText(ui::SOUND_PATH, name.toString());
        return engine::contentAvailable(file) ? std::string() : "no sound " + file;
    };
    auto preset = [](const Value& v) {
        // Accepts the two forms a shake may take, a bare number or a record with idx. A value
        // outside 1 to 6 would quietly play preset 1 in the game, so it has to be caught here.
        const Value idx = v.isTable() ? v.get("idx") : v;
        return idx.isIntegral() && idx.asInt() >= 1 && idx.asInt() <= 6
                   ? std::string()
                   : "no shake preset " + v.describe();
    };
    // Faults are gathered instead of failing at the first, so one run names every bad row.
    std::vector<std::string> faults;
    auto note = [&](const Value& key, const std::string& fault) {
        if (!fault.empty()) faults.push_back(key.describe() + ": " + fault);
    };
    size_t projectiles = 0, effects = 0, sounds = 0, shakes = 0;
    tsv::data("skill_flyobj").asTable().forEach([&](const Value& key, const Value& row) {
        const Value res = row.get("aniRes");
        // "useParent" is a marker and not a file name. Such rows, and rows without a text here,
        // are neither checked nor counted.
        if (!res.isString() || res.asString() == "useParent") return;
        ++projectiles;
        note(key, skeleton(formatText(ui::SPINE_HERO_PATH2, res.asString()), row.get("aniAction")));
    });
    tsv::data("skill_node").asTable().forEach([&](const Value& key, const Value& row) {
        if (const Value e = row.get("viewEffect"); !e.isNil()) {
            ++effects;
            const std::string res(e.get("res").toString());
            // The ending decides between particles and a skeleton, as it does when the effect is
            // played, and each has its own path pattern.
            if (res.find(".plist") != std::string::npos) {
                const std::string file = formatText(ui::PARTICLE_PATH0, res);
                note(key, engine::contentAvailable(file) ? "" : "no particles " + file);
            } else {
                note(key, skeleton(formatText(ui::SPINE_PATH1, res), e.get("action")));
            }
        }
        for (const char* field : {"viewSound", "viewSound2"}) {
            if (const Value v = row.get(field); !v.isNil()) {
                ++sounds;
                note(key, sound(v.get("res")));
            }
        }
        if (const Value v = row.get("viewShake"); !v.isNil()) {
            ++shakes;
            note(key, preset(v));
        }
    });
    tsv::data("skill").asTable().forEach([&](const Value& key, const Value& row) {
        if (const Value v = row.get("hitSound"); !v.isNil()) {
            ++sounds;
            // hitSound holds the bare name, where the skill_node sounds keep it under res.
            note(key, sound(v));
        }
        if (const Value v = row.get("hitShake"); !v.isNil()) {
            ++shakes;
            note(key, preset(v));
        }
    });
    // The joined list is built only when the check fails, as the streamed message is not evaluated
    // otherwise.
    EXPECT_TRUE(faults.empty()) << [&] {
        std::string all;
        for (const std::string& f : faults)
            all += f + "\n";
        return all;
    }();
    // Lower bounds keep the case from passing on empty tables or renamed columns, where no row
    // would be checked. Rows added later do not disturb them.
    EXPECT_GE(projectiles, 5u);
    EXPECT_GE(effects, 4u);
    EXPECT_GE(sounds, 7u);
    EXPECT_GE(shakes, 4u);
}

}  // namespace
