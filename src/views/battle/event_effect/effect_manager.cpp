#include "views/battle/event_effect/effect_manager.h"

#include <vector>

namespace battleview {

void EffectManager::play(std::string_view kind, Ref<BattleEffect> effect) {
    if (!effect) return;
    const int64_t number = ++next_;
    effects_.emplace(number, Entry{std::string(kind) + std::to_string(number), std::move(effect)});
}

void EffectManager::update(double ms, bool worldTimeStopped) {
    // An effect may play another while it runs: the walk goes over those there at its start.
    std::vector<int64_t> numbers;
    numbers.reserve(effects_.size());
    for (const auto& [number, entry] : effects_)
        numbers.push_back(number);
    for (int64_t number : numbers) {
        auto it = effects_.find(number);
        if (it == effects_.end()) continue;
        Ref<BattleEffect> effect = it->second.effect;
        if (worldTimeStopped && !effect->canUpdateOnWorldTimePause) continue;
        if (!effect->update(ms)) effects_.erase(number);
    }
}

void EffectManager::clearWorldPauseFlags() {
    for (auto& [number, entry] : effects_)
        entry.effect->canUpdateOnWorldTimePause = false;
}

Ref<BattleEffect> newEventEffect(std::string_view, BattleView&, engine::Node*, engine::Node*,
                                 const Value&) {
    return nullptr;
}

}  // namespace battleview
