/*
 * Runs one presentation effect from its arguments to its end. The base class keeps the clock: play
 * or update leads to start, start calls the kind's onPlay, and stop or free closes the effect for
 * good through playOver_. The kinds differ mainly in how they end: some free themselves in onPlay,
 * a looping sound waits for stop, and a sprite effect hands its node over to actions that remove
 * it later. newEventEffect picks the class by kind.
 */
#include "views/battle/event_effect/event_effect.h"

#include <algorithm>
#include <cmath>

#include "base/error_hook.h"
#include "base/format.h"
#include "base/log.h"
#include "battle/gate/gate.h"
#include "battle/scene.h"
#include "def/game_def.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/audio_engine.h"
#include "engine/director.h"
#include "engine/skeleton_animation.h"
#include "uieasy/ani_easy.h"
#include "uieasy/sound_easy.h"
#include "utils_ui/ui/spinetool.h"
#include "utils_ui/ui/spritetool.h"
#include "views/battle/battle_res.h"
#include "views/battle/battle_sprite/battle_sprite.h"
#include "views/battle/battle_sprite/fly_sprite.h"
#include "views/battle/view.h"

namespace battleview {

namespace {

constexpr std::string_view kTag = "[effect]";
constexpr std::string_view kParticleMark = ".plist";
// How long a sprite effect stays when nothing else ends it.
constexpr double kDefaultStay = 1;

// A number of effectArgs, or nothing when it is absent or of another kind.
std::optional<double> number(const Value& v) {
    if (!v.isNumber()) return std::nullopt;
    return v.asNumber();
}

// Gives only 1 or -1, so callers can multiply scales and offsets by it; a null view or a node that
// is no unit sprite counts as facing right.
int64_t facingOf(engine::Node* view) {
    if (auto* sprite = dynamic_cast<BattleSprite*>(view)) return sprite->faceTo() < 0 ? -1 : 1;
    return 1;
}

}  // namespace

// The number 0 is tested apart from truthy(), so a flag written as 0 is off whatever truthy() says
// of it.
bool effectFlag(const Value& v) {
    return v.truthy() && !(v.isNumber() && v.asNumber() == 0);
}

// --- EventEffect -----------------------------------------------------------------------------

EventEffect::EventEffect(BattleView& battleView, engine::Node* view, engine::Node* targetView,
                         Value args)
    : battleView_(&battleView), view_(view), targetView_(targetView), args_(std::move(args)) {
    // Arguments of another kind become an empty table, so every later read finds its default.
    if (!args_.isTable()) args_ = makeTable();
    // The clamp matters because play starts an effect only at a delay of exactly 0, and canUpdate
    // counts only a delay above 0.
    delay_ = std::max(0.0, number(args_.get("delay")).value_or(0));
    lifetime_ = number(args_.get("lifetime"));
}

EventEffect::~EventEffect() = default;

void EventEffect::start() {
    tick_ = 0;
    onPlay();
}

void EventEffect::play() {
    if (delay_ == 0 && !playOver_) start();
}

void EventEffect::update(double ms) {
    if (playOver_) return;
    if (delay_ > 0) {
        delay_ -= ms;
        if (delay_ > 0) return;
        // What the delay did not use goes on to the effect: with 50 ms left and an update of 80,
        // delay_ becomes -30 and the effect starts with 30 ms.
        ms = -delay_;
        delay_ = 0;
    }
    // tick_ is unset only while the effect has not started, so one already started by play is not
    // started twice.
    if (!tick_) {
        start();
        if (!hasUpdate()) return;
    }
    // Tested again because onPlay, run by start just above, may have ended the effect.
    if (!hasUpdate() || playOver_) return;
    *tick_ += ms;
    if (lifetime_ && *tick_ >= *lifetime_) {
        // Cuts the last step at the lifetime: with lifetime 100, tick 90 and an update of 30, the
        // tick becomes 120 and the kind is given 30 - 20 = 10 ms.
        onUpdate(ms - (*tick_ - *lifetime_));
        stop();
        return;
    }
    onUpdate(ms);
}

void EventEffect::stop() {
    if (playOver_) return;
    // Set before onStop, so a stop called from the end action returns at once and the action runs
    // a single time.
    playOver_ = true;
    onStop();
}

void EventEffect::free() {
    playOver_ = true;
}

bool EventEffect::canUpdate() const {
    return !playOver_ && (hasUpdate() || delay_ > 0);
}

// --- OnceEventEffect -------------------------------------------------------------------------

void OnceEventEffect::play() {
    // With a delay nothing happens yet; canUpdate is true while the delay lasts, which puts the
    // effect into the manager's walk.
    if (delay() > 0 || isStop()) return;
    start();
    free();
}

void OnceEventEffect::update(double ms) {
    if (isStop()) return;
    EventEffect::update(ms);
    // The base update returns with no delay left only after it has run onPlay, so the effect is
    // finished here, without its end action.
    if (delay() <= 0 && !isStop()) free();
}

// --- Sound and music -------------------------------------------------------------------------

void Sound::onPlay() {
    const bool loop = effectFlag(args().get("loop"));
    if (std::optional<std::string> name = confinedRes(args().get("res"), kTag, "sound"))
        handle_ = uieasy::playSound(*name, loop ? uieasy::Loop::Yes : uieasy::Loop::No);
    // Freed rather than stopped, because stop would run onStop and cut the sound off as soon as it
    // began. A looping effect stays open even when no sound came of it.
    if (!loop) free();
}

void Sound::onStop() {
    if (!handle_) return;
    engine::AudioEngine::instance().stopEffect(*handle_);
    handle_.reset();
}

void Music::onPlay() {
    const Value res = args().get("res");
    // Any `res` takes precedence over `op`, even one that confinedRes turns down.
    if (!res.isNil()) {
        if (std::optional<std::string> name = confinedRes(res, kTag, "music"))
            uieasy::playMusic(
                *name, effectFlag(args().get("loop")) ? uieasy::Loop::Yes : uieasy::Loop::No);
        return;
    }
    engine::AudioEngine& audio = engine::AudioEngine::instance();
    const Value op = args().get("op");
    const std::string_view name = op.isString() ? op.asString() : std::string_view();
    if (name == "stop") {
        audio.stopMusic();
    } else if (name == "pause") {
        audio.pauseMusic();
    } else if (name == "resume") {
        audio.resumeMusic();
    } else {
        logf(LogLevel::Warn, kTag, "music: no res, op {} does nothing", op.describe());
    }
}

// --- Shaker ----------------------------------------------------------------------------------

void Shaker::onPlay() {
    const Value idx = args().get("idx");
    const double n = idx.toNumber(1);
    // The range is checked before the fraction is dropped: 2.7 gives preset 2, while 6.5 is above
    // 6 and gives preset 1.
    const int preset = n >= 1 && n <= 6 ? static_cast<int>(n) : 1;
    if (BattleView* view = battleView()) uieasy::screenShake(preset, view);
    // The shake is the node's actions from here on: nothing of it is held.
    free();
}

// --- SpriteEffect ----------------------------------------------------------------------------

void SpriteEffect::onPlay() {
    show();
    stop();
}

void SpriteEffect::show() {
    BattleView* battle = battleView();
    if (!battle) return;
    const Value& a = args();
    const Value referArg = a.get("refer");
    // A `refer` that is present but no number becomes 0, which finds no parent below and so shows
    // nothing.
    const int64_t refer = referArg.isNil() ? 1 : referArg.isNumber() ? referArg.toInt(0) : 0;
    engine::Node* parent = nullptr;
    if (refer == 1) {
        const Value layer = a.get("addTolayer");
        const bool upper = layer.isNil() || (layer.isNumber() && layer.asNumber() == 1);
        parent = upper ? &battle->effectLayerUpper() : &battle->effectLayerLower();
    } else if (refer == 2 || refer == 3) {
        engine::Node* target = targetView();
        // On a unit the node goes into the inner sprite node; another target takes it directly,
        // and a null target leaves parent null.
        if (auto* sprite = dynamic_cast<BattleSprite*>(target)) {
            parent = &sprite->sprNode();
        } else {
            parent = target;
        }
    }
    if (!parent) return;
    const std::optional<std::string> name = confinedRes(a.get("res"), kTag, "spriteEffect");
    if (!name) return;
    const bool particle = name->find(kParticleMark) != std::string::npos;
    const std::string path = formatText(particle ? ui::PARTICLE_PATH0 : ui::SPINE_PATH1, *name);
    Ref<engine::Node> node = spritetool::create(path);
    if (!node) {
        logf(LogLevel::Warn, kTag, "spriteEffect: no node for {}", path);
        return;
    }

    const double f = static_cast<double>(facingOf(view()));
    const double s = a.get("scale").toNumber(1);
    node->setAnchorPoint({0.5, 0.5});
    if (effectFlag(a.get("noFaceTo"))) {
        node->setScale(s);
    } else {
        // Only x takes the facing, so a negative f mirrors the node. `noFaceTo` spares the scale
        // alone: the position and the flight still follow f.
        node->setScale(f * s, s);
    }
    const double offx = a.get("offx").toNumber(0);
    const double offy = a.get("offy").toNumber(0);
    const int z = depthOrder(a.get("zOrder").toNumber(0));
    WeakRef<BattleView> weakBattle(battle);
    const std::string identity = node->getIdentity();
    if (refer == 1) {
        const battle::Scene* scene = battle->getSceneModel();
        const double b = effectFlag(a.get("noCalcBattleAreaPosX")) || !scene || !scene->gate
                             ? 0
                             : scene->gate->getScreenPos(false);
        // Facing left measures offx from the right edge: with b = -50 and offx = 100 the node
        // stands at x = 50 facing right and at -50 + 1920 - 100 = 1770 facing left.
        node->setPosition(f > 0 ? b + offx : b + game::BATTLE_DESIGN_WIDTH - offx, offy);
        parent->addChild(node, z);
        // Filed under the node's identity, the same key the end callback uses to take it out
        // again.
        battle->addToBlackboard(BattleView::kScreenSprites,
                                makeMap({{Value(identity), Value::object(node)}}));
    } else {
        // NOTE: on a unit the place is the unit's own; the battle area's edge is for the screen.
        node->setPosition(f * offx, offy);
        parent->addChild(node, z);
    }

    const bool loop = effectFlag(a.get("loop"));
    Ref<engine::TrackEntry> entry;
    if (const Value action = a.get("action"); action.isString())
        entry = spinetool::play(node.get(), action.asString(),
                                loop ? spinetool::Loop::Yes : spinetool::Loop::No);

    WeakRef<engine::Node> weakNode(node.get());
    // Both references are weak because the node's own actions hold this callback: a strong one
    // would keep the node alive through itself, and the battle view may be gone before the
    // callback runs.
    auto end = [weakBattle, weakNode, identity] {
        if (BattleView* v = weakBattle.get())
            v->delBlackboard(BattleView::kScreenSprites, Value(identity));
        if (Ref<engine::Node> n = weakNode.lock()) n->removeFromParent();
    };
    namespace act = engine::actions;
    const std::optional<double> flyTime = number(a.get("flyTime"));
    const std::optional<double> flyX = number(a.get("flyX"));
    const std::optional<double> flyY = number(a.get("flyY"));
    const std::optional<double> lastTime = number(a.get("lastTime"));
    // The order of these cases decides the end. The flight needs `loop` and all three numbers;
    // without `loop` they are ignored. Times are in ms and actions take seconds, so a flyTime of
    // 500 moves for 0.5 s.
    if (loop && flyTime && flyX && flyY) {
        node->runAction(
            act::sequence({act::moveBy(*flyTime / 1000, {*flyX * f, *flyY}), act::call(end)}));
    } else if (loop || lastTime) {
        node->runAction(act::sequence(
            {act::delay(lastTime ? *lastTime / 1000 : kDefaultStay), act::call(end)}));
    } else if (entry && !entry->getLoop()) {
        spinetool::setSpriteEventHandler(
            node.get(), [end](engine::AnimationEventType type, engine::TrackEntry&,
                              const engine::SkeletonEvent*) {
                // Put off to the next frame, so the node is not removed from inside its own
                // animation's event.
                if (type == engine::AnimationEventType::Complete)
                    engine::Director::instance().getScheduler().runNextFrame(end);
            });
    } else {
        node->runAction(act::sequence({act::delay(kDefaultStay), act::call(end)}));
    }
}

// --- The factory -----------------------------------------------------------------------------

Ref<EventEffect> newEventEffect(std::string_view kind, BattleView& battleView, engine::Node* view,
                                engine::Node* targetView, const Value& args) {
    // Kinds are matched whole: a name such as "sound2" must have lost its digit before it comes
    // here, or it ends in the throw.
    if (kind == "sound") return makeRef<Sound>(battleView, view, targetView, args);
    if (kind == "music") return makeRef<Music>(battleView, view, targetView, args);
    if (kind == "shaker") return makeRef<Shaker>(battleView, view, targetView, args);
    if (kind == "spriteEffect") return makeRef<SpriteEffect>(battleView, view, targetView, args);
    if (kind == "delay") return makeRef<Delay>(battleView, view, targetView, args);
    throw ClientError("newEventEffect: no effect of the kind \"" + std::string(kind) + "\"");
}

}  // namespace battleview
