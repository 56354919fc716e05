#pragma once
// The weather arena's rules over its data: the reward rows of the event (`weatherRewardRow`:
// min, max and rewardItemId1 / rewardItemNum1 ... to 10), the row of a rank, the first-place
// reward, the bracket's text, the weather and the combos of the event's line, and the lenient
// reads of the reply's lists and scores. Pure functions of the values given.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/value.h"

namespace fyyw_rules {

inline constexpr int kRewardPlaces = 10;

// An item id and its count (0 when the count is of another kind).
using Reward = std::pair<Value, Value>;

// How a row's places end: the arena skips free places and ids that are no number, the
// promotion stops at the first of them.
enum class FreePlace { Skip, Stop };
std::vector<Reward> rewardPlaces(const Value& row, FreePlace rule);

// The reward rows of a reply's `rewardOriginalTsvData`, in the list's order; entries that are
// no record are left out. Nothing when the reply carries no such table.
std::optional<std::vector<Value>> rewardRows(const Value& reply);

// The last row whose min to max holds the rank; nil when none does.
Value ownRow(const std::vector<Value>& rows, int64_t rank);
// {rewardItemId1, rewardItemNum1} of the first row with min and max 1, when its id is a number.
std::optional<Reward> firstPlaceReward(const std::vector<Value>& rows);

// The bracket for "which_place": " 3 " for 3 to 3, "4-10" for 4 to 10.
std::string bracketText(const Value& row);

// The weather: `weather` of the status record, else entry 4 of the line, else 0. A value that
// is no whole number counts as absent.
int64_t weatherId(const Value& status, const Value& line);
// The combo ids of entry 5 of the line that are whole numbers, in order.
std::vector<int64_t> limitCombo(const Value& line);

// The player's place: `rank` of `my` + 1; 0 when not ranked (absent, -1 or no number).
int64_t myRank(const Value& my);
// A score that is a number, else 0.
double scoreOf(const Value& record);
// The value when it is a table, else an empty one.
Value tableOr(const Value& v);

}  // namespace fyyw_rules
