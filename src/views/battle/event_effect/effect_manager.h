#pragma once
// EffectManager: the battle view's running event effects (event_effect.h), advanced by the view
// every frame the battle runs, in milliseconds.
//
// Model:
// - addAndPlay plays an effect under the key of its kind followed by the manager's next number,
//   so equal effects never replace each other. One that has not ended by then is held; one that
//   can update (a delay to count down, or a kind that acts on every update) is also walked by
//   update.
// - update walks those in the order they were added (two runs of a battle show the same effects
//   in the same order), each by the frame's milliseconds; while the world time stands (a main
//   skill) only the effects made during the stop advance. An effect that can no longer update is
//   no longer walked, and no longer held once it has ended.
// - delAndStop stops one held effect; clear stops them all (the battle taken down).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "base/ref.h"
#include "views/battle/event_effect/event_effect.h"

namespace battleview {

class EffectManager {
public:
    // The key it plays under.
    std::string addAndPlay(std::string_view kind, Ref<EventEffect> effect);
    // A key that is not held is ignored.
    void delAndStop(std::string_view key);
    void update(double ms, bool worldTimeStopped);
    void clear();
    // The effects lose their mark of running through a world time stop.
    void clearWorldPauseFlags();

    size_t heldCount() const { return effects_.size(); }
    size_t updatingCount() const { return updEffects_.size(); }
    bool holds(std::string_view key) const;
    bool updates(std::string_view key) const;

    // Told of every effect as it is added, before it plays (tests and the battle's records).
    std::function<void(std::string_view key, const EventEffect& effect)> onAdded;

private:
    struct Entry {
        std::string key;
        Ref<EventEffect> effect;
    };
    const Entry* find(std::string_view key, int64_t* number = nullptr) const;

    // By the number each was added under.
    std::map<int64_t, Entry> effects_;
    std::set<int64_t> updEffects_;
    int64_t next_ = 0;
};

}  // namespace battleview
