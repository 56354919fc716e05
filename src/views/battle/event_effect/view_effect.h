#pragma once
// The screen effects of one skill step, as the engine sends them to the battle view
// (onViewEffect): a map from kind to arguments ("spriteEffect", "sound", "sound2", "shaker"),
// turned into one call of onEventEffect per effect and target.

#include <cstddef>
#include <string>
#include <vector>

#include "base/value.h"

namespace battleview {

enum class EffectTarget { View, Caster, Target, None };

struct ViewEffectCall {
    // The entry's name without a single trailing digit: "sound2" plays as "sound".
    std::string kind;
    EffectTarget target = EffectTarget::View;
    // The target's place in the step's target list (EffectTarget::Target only).
    size_t targetIndex = 0;
    // The entry's record, or {idx = value} for a plain value.
    Value args;
};

// By `refer` of the arguments (default 1): 1 the battle view, 2 the caster, 3 every one of the
// targetCount targets (none for an empty list), any other value no target. Entries whose name is
// no text are skipped.
std::vector<ViewEffectCall> viewEffectCalls(const Value& effects, size_t targetCount);

}  // namespace battleview
