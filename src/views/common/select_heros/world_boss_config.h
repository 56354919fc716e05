#pragma once
// world_boss_config: the world boss constants that the team screens and the launcher read.

#include <cstdint>

namespace world_boss_config {

// World bosses killed today count up to this many extra heroes of a world boss team.
inline constexpr int64_t MaxKillTimes = 6;
// The world boss instance when the lobby names none.
inline constexpr int64_t instanceId = 90000;

}  // namespace world_boss_config
