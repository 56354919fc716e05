#pragma once
// What the dungeon screens share of their look: the tints of open and locked chapters and
// levels, and the chest animations.

#include <cstdint>
#include <string>

#include "base/format.h"
#include "engine/geometry.h"

namespace zone_look {

inline constexpr engine::Color3B kWhiteColor{255, 255, 255};
inline constexpr engine::Color3B kDarkColor{110, 110, 110};
inline constexpr double kPressScale = 0.95;

// The skeleton of chest n (1 to 3); its loops are "baoxiang_" and the chest state.
inline std::string chestSkeleton(int64_t n) {
    return formatText("res/spine/common/%s/%s.skel", "chest", formatText("chest%s", n));
}

}  // namespace zone_look
