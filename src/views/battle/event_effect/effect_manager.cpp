/*
 * Keeps the unfinished effects in two collections that share the same growing numbers: effects_
 * owns each one with its key, and updEffects_ lists those that update still has to advance. An
 * effect is entered after it has played, leaves the walk when it can no longer update, and leaves
 * the map once it has ended or is stopped by its key.
 */
#include "views/battle/event_effect/effect_manager.h"

#include <vector>

namespace battleview {

std::string EffectManager::addAndPlay(std::string_view kind, Ref<EventEffect> effect) {
    const int64_t number = ++next_;
    std::string key = std::string(kind) + std::to_string(number);
    // A null effect still uses up a number, so the returned key finds nothing.
    if (!effect) return key;
    if (onAdded) onAdded(key, *effect);
    effect->play();
    if (effect->isStop()) return key;
    effects_.emplace(number, Entry{key, effect});
    if (effect->canUpdate()) updEffects_.insert(number);
    return key;
}

const EffectManager::Entry* EffectManager::find(std::string_view key, int64_t* number) const {
    for (const auto& [n, entry] : effects_) {
        if (entry.key != key) continue;
        if (number) *number = n;
        return &entry;
    }
    return nullptr;
}

bool EffectManager::holds(std::string_view key) const {
    return find(key) != nullptr;
}

bool EffectManager::updates(std::string_view key) const {
    int64_t number = 0;
    return find(key, &number) && updEffects_.contains(number);
}

void EffectManager::delAndStop(std::string_view key) {
    int64_t number = 0;
    const Entry* entry = find(key, &number);
    if (!entry) return;
    // This reference keeps the effect alive past the erase, which leaves entry dangling; the end
    // action then runs with the key already gone.
    Ref<EventEffect> effect = entry->effect;
    effects_.erase(number);
    updEffects_.erase(number);
    effect->stop();
}

void EffectManager::update(double ms, bool worldTimeStopped) {
    // An effect may add or stop others while it runs: the walk goes over those walked at its
    // start that are still there.
    const std::vector<int64_t> numbers(updEffects_.begin(), updEffects_.end());
    for (int64_t number : numbers) {
        if (!updEffects_.contains(number)) continue;
        auto it = effects_.find(number);
        if (it == effects_.end()) {
            updEffects_.erase(number);
            continue;
        }
        // Held by reference because the effect's own update may remove it from the map.
        Ref<EventEffect> effect = it->second.effect;
        if (!worldTimeStopped || effect->canUpdateOnWorldTimePause) effect->update(ms);
        if (effect->canUpdate()) continue;
        updEffects_.erase(number);
        // A looping sound whose delay has run out is not stopped, so it stays held for delAndStop.
        if (effect->isStop()) effects_.erase(number);
    }
}

void EffectManager::clear() {
    // Swapped out first, so an end action that changes the manager cannot disturb the loop below.
    std::map<int64_t, Entry> held;
    held.swap(effects_);
    updEffects_.clear();
    for (auto& [number, entry] : held)
        entry.effect->stop();
}

void EffectManager::clearWorldPauseFlags() {
    for (auto& [number, entry] : effects_)
        entry.effect->canUpdateOnWorldTimePause = false;
}

}  // namespace battleview
