#pragma once
// What the tower's three screens share: the three towers (entrance panel, instance, floor table,
// title picture), the entrance's unlock rule over the tower record (module record 25), the floor
// column's picture rule, the guard's bubble draw and the line rewards as a map.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/value.h"

namespace liliansuo {

struct TowerInfo {
    int64_t tower = 0;
    std::string_view panel;  // the entrance's panel
    int64_t instanceId = 0;  // the `instance` row of its battles and sweeps
    std::string_view title;  // the floor screen's title picture
};
inline constexpr int64_t kTowers = 3;
// Towers 1 to 3 in order.
const std::array<TowerInfo, kTowers>& towers();
// The tower of a number; tower 1 for anything else.
const TowerInfo& towerInfo(int64_t tower);

// The tower sweeps' daily counter.
inline constexpr int64_t kTowerSweepCounter = 10081;

struct TowerEntry {
    bool open = false;
    int64_t pos = 0;   // floors passed, when open
    bool max = false;  // every floor passed
};
// The three towers' entries from the record's `pos` (entries that are not numbers count 0) and
// each tower's number of floors (nothing when its table is missing, which locks it). Tower 1 is
// always open; towers 2 and 3 are open with their own entry, else at 0 once the tower before has
// an entry and is complete.
std::array<TowerEntry, kTowers> towerEntries(
    const Value& pos, const std::array<std::optional<int64_t>, kTowers>& floors);

// The picture kind a column slot shows for floor f of a tower of `floors` floors: 3 (`End`) on
// the last floor, f mod 2 + 1 below it (also for f below 1), nothing above it.
std::optional<int64_t> floorPictureKind(int64_t floor, int64_t floors);
// "datu_yq/shenyuan_db_<tower>_<kind>.astc".
std::string floorPicture(int64_t tower, int64_t kind);

// The guard's bubble number for a draw r in [0, 1): round(1 + 7 r), so 1 and 8 come half as
// often as 2 to 7.
int64_t bubbleNumber(double r);

// A list of {item id, count} pairs as a map from item id to count; a later pair of an item
// replaces an earlier one, a pair without a count counts 0, entries that are no pair are skipped.
Value rewardMap(const Value& pairs);

// A number, or 0 for anything else.
int64_t numberOrZero(const Value& v);

}  // namespace liliansuo
