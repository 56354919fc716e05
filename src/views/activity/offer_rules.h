#pragma once
// The rules of the offer screens (first recharge, tiered first recharge, gift packs), read from
// an activity's rows and the player's progress in it. Pure: they take the records and give the
// states the screens draw. Row fields of the wrong kind count as absent.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/value.h"

namespace offers {

// ---- Rewards

// A reward field as {item id, count} pairs: a single pair counts as a list of one; entries that
// are no pair of numbers are skipped.
std::vector<std::pair<Value, Value>> rewardPairs(const Value& field);
// The same as a map item id -> count (counts of one id added up).
Value rewardMap(const Value& field);

// ---- First recharge

enum class FirstState { Recharge = 0, Claimable = 1, Claimed = 2 };
// Claimed once `rewardLine` has a first entry, else claimable once `totalRecharge` > 0.
FirstState firstRechargeState(const Value& progress);

// ---- Tiered first recharge

struct TierRow {
    int64_t index = 0;  // the row's position, sent when it is claimed
    int64_t day = 0;    // its position within its tier, from 1
    Value row;
};
struct TierHead {
    std::string name;
    double limitPrice = 0;
};
inline constexpr int64_t kMaxAwardTier = 10;

struct Tiers {
    std::map<int64_t, std::vector<TierRow>> rows;  // tier -> its rows in row order
    std::map<int64_t, TierHead> heads;
    std::vector<int64_t> shown;       // 1, 2, ... up to the first missing tier
    std::optional<TierRow> maxAward;  // the last row of tier 10
};
Tiers deriveTiers(const Value& rows);

// `totalRecharge` (-1 when absent) minus the threshold; reached at 0 or more.
double tierDifference(const Value& progress, double limitPrice);
bool rowClaimed(const Value& progress, int64_t index);
// Day `day` of the tier has come: the tier's activation date ("Y-M-D" in the server's zone,
// entry `tier` of `activeLine`) plus day - 1 days is today or earlier. A date of another shape
// keeps the day closed (logged).
bool dayHasCome(const Value& progress, int64_t tier, int64_t day);
// The tier's first row that is not claimed and whose day has come.
std::optional<TierRow> targetDay(const Tiers& tiers, int64_t tier, const Value& progress);
bool maxAwardReceived(const Tiers& tiers, const Value& progress);
// A maximum-award row exists and `totalRecharge` (0 when absent) reaches its threshold.
bool maxAwardCanOpen(const Tiers& tiers, const Value& progress);

// ---- Gift packs

struct PackState {
    double bought = 0;
    double limit = 0;
    bool canBuy() const { return bought < limit; }
};
// recordBuy[index] (0 when absent or no number) against field 3 (0 when absent).
PackState packState(const Value& row, int64_t index, const Value& progress);
// Field 1 absent, no number or 0.
bool freePack(const Value& row);
// The product's price in the recharge table; nothing without a row or price.
std::optional<double> packPrice(const Value& row);

}  // namespace offers
