#pragma once
// Rules over the tower tables `tower_1` to `tower_3` (one row per floor, floor f at key f): a
// tower's progress and milestone chest from the tower record (module record 25), and what a
// floor shows and admits.

#include <cstdint>
#include <optional>
#include <string>

#include "base/value.h"

namespace config {

// The table of tower n: "tower_" followed by n.
std::string towerTable(int64_t tower);

struct TowerProgress {
    int64_t floors = 0;        // the table's rows
    int64_t passed = 0;        // `pos` of the record for the tower
    int64_t currentFloor = 0;  // passed + 1, at most the last floor
    bool finished = false;     // every floor passed: no enemy and no further floor
};
TowerProgress towerProgress(const Value& floorRows, const Value& towerRecord, int64_t tower);

struct MilestoneChest {
    int64_t floor = 0;
    Value reward;            // the floor's `lineReward`
    bool claimable = false;  // the floor has been passed ("tower/getLineReward"); else a preview
};
// The milestone chest shown: the first floor with `lineReward` after the last floor of the
// tower's claimed list (`rewardLine`; after floor 0 when it is empty); nothing once no later
// floor has one.
std::optional<MilestoneChest> milestoneChest(const Value& floorRows, const Value& towerRecord,
                                             int64_t tower);

// The immunity a floor is shown with: magic when `immuneMagicDamage` is 1 (whatever
// `immuneDamage` says), else physical when `immuneDamage` is 1.
enum class FloorImmunity { None, Magic, Physical };
FloorImmunity floorImmunity(const Value& floorRow);

// Whether a hero (its `card` row) may join a floor's fight: `heroType` 0, or a list led by 0,
// admits every hero; any other list only heroes with one of its combination types.
bool heroMayJoinFloor(const Value& floorRow, const Value& cardRow);

}  // namespace config
