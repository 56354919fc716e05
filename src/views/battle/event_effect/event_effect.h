#pragma once
// The battle's event effects: the short presentation events that skills and hits start on the
// battle screen (a sound, a change of the background music, a screen shake, a skeletal or
// particle effect on the screen or on a unit, a plain wait), made by kind through newEventEffect
// and run by the battle view's EffectManager (effect_manager.h).
//
// Model of one effect, on the battle's milliseconds:
// - play starts it at once when its delay is 0 (tick 0, then onPlay); otherwise update counts the
//   delay down first and starts it with what is left of that update.
// - A kind that acts on every update (hasUpdate: Delay) then grows its tick by each update and
//   stops once the tick reaches its lifetime, its last update given only the time up to it. Other
//   kinds end by themselves (a one-shot sound, the music, a shake, a sprite effect) or when they
//   are stopped (a looping sound): a lifetime does not end them.
// - stop ends it once, running the kind's end action (onStop); free ends it without.
// - It holds the battle view, the view it comes from (the caster's sprite, the battle view, or
//   none) and the node it goes on weakly: what is gone by the time it starts is not used.
//
// effectArgs read by all kinds: `delay` (ms; not a number counts as 0, a negative one as 0) and
// `lifetime` (ms; not a number counts as none). The kinds' own members are in their classes.

#include <optional>
#include <string>
#include <string_view>

#include "base/ref.h"
#include "base/value.h"
#include "engine/node.h"

namespace battleview {

class BattleView;

class EventEffect : public RefCounted {
public:
    EventEffect(BattleView& battleView, engine::Node* view, engine::Node* targetView, Value args);
    ~EventEffect() override;

    virtual void play();
    virtual void update(double ms);
    void stop();
    void free();
    bool isStop() const { return playOver_; }
    // Not ended, and it acts on every update or counts a delay down.
    bool canUpdate() const;

    // Set by the battle view on effects made while a main skill stops the world time: these
    // advance through the stop.
    bool canUpdateOnWorldTimePause = false;

    const Value& args() const { return args_; }
    // Nothing until the effect starts, then milliseconds since its start.
    const std::optional<double>& tick() const { return tick_; }
    // The delay still to count down.
    double delay() const { return delay_; }

protected:
    virtual void onPlay() {}
    virtual void onStop() {}
    virtual bool hasUpdate() const { return false; }
    virtual void onUpdate(double) {}

    BattleView* battleView() const { return battleView_.get(); }
    engine::Node* view() const { return view_.get(); }
    engine::Node* targetView() const { return targetView_.get(); }
    // tick 0, then onPlay.
    void start();

private:
    WeakRef<BattleView> battleView_;
    WeakRef<engine::Node> view_;
    WeakRef<engine::Node> targetView_;
    Value args_;
    bool playOver_ = false;
    std::optional<double> tick_;
    double delay_ = 0;
    std::optional<double> lifetime_;
};

// Starts once, with onPlay, and is finished by it: play without a delay, or the update that
// ends the delay.
class OnceEventEffect : public EventEffect {
public:
    using EventEffect::EventEffect;
    void play() override;
    void update(double ms) override;
};

// `res` the sound's name (ui::SOUND_PATH), `loop`. While sound is on it plays; a one-shot sound
// is finished at once, a looping one is held until it is stopped, which stops the sound.
class Sound final : public EventEffect {
public:
    using EventEffect::EventEffect;
    // The playing sound's id, while one is held.
    const std::optional<int>& handle() const { return handle_; }

protected:
    void onPlay() override;
    void onStop() override;

private:
    std::optional<int> handle_;
};

// With `res`: while music is on, that background music, looping only with `loop`. Without:
// `op` "stop", "pause" or "resume" on the background music, whatever the setting.
class Music final : public OnceEventEffect {
public:
    using OnceEventEffect::OnceEventEffect;

protected:
    void onPlay() override;
};

// Shakes the battle view's node with preset `idx` (1 to 6; anything else preset 1). The shake
// runs as the node's own actions under the kit's shake tag, so the view's other actions go on.
class Shaker final : public EventEffect {
public:
    using EventEffect::EventEffect;

protected:
    void onPlay() override;
};

// A wait of `lifetime` ms that shows nothing.
class Delay : public EventEffect {
public:
    using EventEffect::EventEffect;

protected:
    bool hasUpdate() const override { return true; }
};

// A skeleton ("res/spine/%s.skel") or a particle system (a `res` holding ".plist",
// "res/particle/%s"), made anew at its start, anchored at its centre; the effect ends at once
// and the node lives on by its own actions.
// - Facing f: the view's (a unit sprite's; 1 for the battle view or none). Scale `scale`, x also
//   by f unless `noFaceTo`.
// - `refer` 1 (default): on the screen, at (b + offx, offy) facing right and (b + 1920 - offx,
//   offy) facing left, b being the left edge of the visible battle area (0 with
//   `noCalcBattleAreaPosX`), in the effect layer above the units (`addTolayer` 1 or none) or the
//   one below, and among the battle view's screen sprites (paused and greyed with the battle).
//   2 and 3: at (f x offx, offy) in the target unit's sprite node; nothing when it is gone.
//   Anything else: nothing. `zOrder` orders it in its parent.
// - A skeleton plays `action` (looping with `loop`).
// - The node goes: after moving (flyX x f, flyY) over flyTime ms with `loop` and all three;
//   after lastTime ms (1 s without) with `loop`; after lastTime ms with it; otherwise one frame
//   after its animation completes, or after 1 s when nothing plays that can complete (a particle
//   system, a skeleton without that action).
class SpriteEffect final : public EventEffect {
public:
    using EventEffect::EventEffect;

protected:
    void onPlay() override;

private:
    void show();
};

// The kinds: "sound", "music", "shaker", "spriteEffect", "delay". Another kind is a programming
// error (ClientError).
Ref<EventEffect> newEventEffect(std::string_view kind, BattleView& battleView, engine::Node* view,
                                engine::Node* targetView, const Value& args);

// A flag of effectArgs: set unless absent, false or the number 0.
bool effectFlag(const Value& v);

}  // namespace battleview
