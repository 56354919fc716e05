#pragma once
// EffectManager: the battle view's running screen effects (sounds, shakes, skeletal and particle
// effects of skills and hits). Effects are walked in the order they were played, each under the
// key of its kind and its own number, so equal effects never replace each other and two runs of a
// battle show the same effects in the same order. While world time stands (a main skill), only
// the effects that may run through it advance.
//
// newEventEffect makes an effect of a kind; the battle has no kinds of screen effect yet, so it
// makes none.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "base/ref.h"
#include "base/value.h"

namespace engine {
class Node;
}

namespace battleview {

class BattleView;

class BattleEffect : public RefCounted {
public:
    // Advances by the elapsed milliseconds; false once the effect has ended.
    virtual bool update(double ms) = 0;

    bool canUpdateOnWorldTimePause = false;
};

class EffectManager {
public:
    // Plays the effect under the kind followed by its number.
    void play(std::string_view kind, Ref<BattleEffect> effect);
    void update(double ms, bool worldTimeStopped);
    // The effects lose their mark of running through a world time stop.
    void clearWorldPauseFlags();
    void clear() { effects_.clear(); }
    size_t size() const { return effects_.size(); }

private:
    struct Entry {
        std::string key;
        Ref<BattleEffect> effect;
    };
    std::map<int64_t, Entry> effects_;
    int64_t next_ = 0;
};

// The effect of the kind, from the caster's sprite (or none) on the target (the battle view, a
// sprite, or none); null for a kind without an effect.
Ref<BattleEffect> newEventEffect(std::string_view kind, BattleView& view, engine::Node* caster,
                                 engine::Node* target, const Value& args);

}  // namespace battleview
