#pragma once
// mapInfo: the map geometry of a battle, from the design data alone: the stage's map width (its
// map_info row, the arena map "jingjichang" when the stage names none), the number of rounds,
// the width of the whole strip and how far the battle area moves at each new round. The battle
// screen and every headless driver add it to the battle record the same way, so a battle runs
// the same with and without a screen; the device's screen width never enters it, the design
// width 1920 does.

#include <cstdint>
#include <optional>

#include "base/value.h"

namespace battle {

// {mapWidth, roundLimit, totalMapWidth, move2NextRunDis} of a stage row; roundLimit absent: 3
// with round3Monsters, 2 with round2Monsters, else 1.
Value mapInfo(const Value& sceneCfg, std::optional<int64_t> roundLimit = std::nullopt);
// A copy of the record with the mapInfo of its stage (sceneID) added, unless it has one.
Value withMapInfo(const Value& battleData);

}  // namespace battle
