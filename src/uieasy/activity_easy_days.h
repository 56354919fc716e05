#pragma once
// The row rules of three hub pages that the activity badges judge the same way (module
// activity_easy): recharge days by tiers with chests, daily recharge targets with a grand prize,
// and item exchanges under a row limit and a total limit.

#include <cstdint>
#include <set>
#include <vector>

#include "base/value.h"

namespace uieasy {

// ---- Recharge days by tiers (activities 89, 90, 91)

// Rows are grouped by field 3, the tier 1, 2, ... up to the first missing number (rows without
// a whole number there are left out), in row order. A tier's first row is its daily row
// (field 2 the day's least recharge, 4 the tab title, 5 the reward), the others its chests
// (field 1 the days needed, 5 the reward).
struct DaysChest {
    int64_t index = 0;  // the row's 1-based position
    double days = 0;
    Value reward;
};
struct DaysTier {
    int64_t number = 0;
    int64_t firstIndex = 0;
    double amount = 0;
    Value title;
    Value dailyReward;
    std::vector<DaysChest> chests;
};
std::vector<DaysTier> rechargeDayTiers(const Value& rows);

enum class RowState { Locked = 0, Claimable = 1, Claimed = 2 };
struct DaysTierState {
    double todayAmount = 0;
    RowState daily = RowState::Locked;
    int64_t countingDays = 0;      // days of `recordRecharge` with at least the tier amount
    std::vector<RowState> chests;  // by chest
    double maxDays = 1;            // the largest chest's days, at least 1
};
// Today's day number and the progress record ({recordRecharge, rewardLine, todayRewardLine}).
DaysTierState rechargeDayTierState(const DaysTier& tier, const Value& progress, int64_t today);

// ---- Daily recharge targets (activities 61, 64, 77)

// Every row but the last: field 1 the day, 2 the amount to recharge that day; the last row is
// the grand prize, field 2 the days whose target must be met.
// The rows, the last included, whose amount is at most the recharge of their day.
int64_t dailyRechargeDays(const Value& rows, const Value& progress);
bool dailyRechargeMet(const Value& rows, const Value& progress, int64_t position);

// ---- Item exchange (activities 29, 30, 31, 55, 56, 202, 402)

// Field 1 of row 1 the total limit; per row field 2 its limit, 3 the costs {id, amount}.
double exchangeTotalLimit(const Value& rows);
// The exchanges made on all rows, and on one row (`exchange` of the progress record).
double exchangesMade(const Value& progress);
double exchangesMade(const Value& progress, int64_t position);
// Whether every cost is owned; a cost without id or amount is not.
bool ownsExchangeCosts(const Value& costs);
// The total, then the row's limit, then the costs.
bool canExchange(const Value& rows, const Value& progress, int64_t position);

}  // namespace uieasy
