#pragma once
// The rules of the draw events (the time-limited draw and the turntable) over the event record
// that "timeLimitDrawCard/get" and "trunTable/get" send: the reward rows split into score chests
// and rank rewards, the rate table, the player's standing, the twenty ranking lines with their
// placeholders, the chest states and bars, the draw kinds, and the wheel's geometry. Pure
// functions of the record; members of the wrong kind read as empty.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/value.h"
#include "engine/geometry.h"

namespace draw_event {

inline constexpr int64_t kRankLines = 20;
inline constexpr double kWheelRadius = 300;

// A member of a record that must be a table; an empty table otherwise.
Value tableMember(const Value& record, std::string_view key);

// ---- Reward rows

enum class ChestState { Locked = 0, Claimable = 1, Claimed = 2 };

struct RewardPair {
    Value itemId;
    Value count;
};
// The pairs `itemId1`/`itemNum1` to `itemId4`/`itemNum4` of a reward row; an id that is no
// number is skipped.
std::vector<RewardPair> rewardPairs(const Value& row);
// The same as a map item id -> count, as the award display takes it.
Value rewardMap(const Value& row);

struct EventConfig {
    Value rows;                      // `rewardTsvData`, 1-based
    std::vector<int64_t> chestRows;  // indexes of the rows of `rewardType` 1, ascending
    std::vector<int64_t> rankRows;   // indexes of the other rows, ascending
    int64_t tableId = -1;
    Value ratioTable;  // `groupId` -> rate row, `itemId` split into a list
};
// The configuration of `trunTableConfig`. The rate rows' `itemId` texts are split in place.
EventConfig readConfig(const Value& info);
Value rewardRow(const EventConfig& config, int64_t index);

// The points a chest row needs (its `rank`); 0 when absent.
double chestNeed(const Value& row);
ChestState chestState(int64_t rowIndex, const Value& row, const std::set<double>& claimed,
                      double points);
// The bar of the time-limited draw: the position (from 1) of the last chest reached, over the
// number of chests, in percent.
double barByChests(const std::vector<ChestState>& states);
// The turntable's bar: the whole part of points / maxScore in percent, at most 100.
int64_t barByPoints(double points, double maxScore);
// max(1, the largest `rank` among the chest rows).
double maxChestScore(const EventConfig& config);

// ---- Ranking

struct RankRange {
    int64_t first = 0;
    int64_t last = 0;
};
// "1,3" gives 1 to 3; a text without a comma, or a number, names a single rank.
std::optional<RankRange> rankRange(const Value& rank);

struct Standing {
    std::optional<int64_t> rank;  // 0-based; nothing when not ranked
    double score = 0;
};
// `my` of the ranking: an absent `my` or `rank`, or a negative one, is not ranked.
Standing standing(const Value& rankList);

struct RankLine {
    int64_t position = 0;
    bool placeholder = false;
    Value playerId;
    Value name;
    Value score;
    double miniScore = 0;
};
// Positions 1 to 20: the ranked player, else the rank reward row of that position with its
// minimum points; a position with neither gives no line.
std::vector<RankLine> rankLines(const Value& rankList, const EventConfig& config);
enum class ServerTag { No, Yes };
// The name column: the player's name (led by "[S<server>]-" with ServerTag::Yes), or the
// placeholder's minimum-points text.
std::string lineName(const RankLine& line, ServerTag tag);
std::string myRankText(const Standing& standing);

// ---- Draw kinds of the time-limited draw

struct DrawKind {
    int64_t times = 0;
    Value score;
    Value costItem;
    Value costCount;
};
// The kinds of `itemTsvData`, by number of draws ascending; a kind without a cost is left out.
std::vector<DrawKind> drawKinds(const Value& itemTsvData);

// ---- The turntable

struct Price {
    Value itemId;
    double amount = 0;
};
// A price cell of the price row, a pair {item id, amount}; nothing for anything else.
std::optional<Price> price(const Value& priceRow, std::string_view key);
// The slot's angle in degrees, counter-clockwise from the positive x axis: slot 1 at the top,
// the following ones clockwise.
double slotAngle(int64_t slot, int64_t slots);
engine::Vec2 slotPosition(int64_t slot, int64_t slots, double radius = kWheelRadius);
// The clockwise turn in degrees from the slot the pointer shows to the target, less than a
// whole turn.
double turnDelta(int64_t from, int64_t to, int64_t slots);

}  // namespace draw_event
