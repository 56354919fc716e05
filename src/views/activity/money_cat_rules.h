#pragma once
// The money cat's rules: the tier of the next pull, the count text, the reel's digits and step
// counts and timings, the amount of a win and the win log's order.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/value.h"

namespace money_cat {

struct Tier {
    int64_t stake = 0;
    int64_t max = 0;
};
// Row pulls + 1 of the tiers; 0 and 0 past the last row (a row without a stake stakes 0).
Tier nextTier(const Value& rows, int64_t pullsMade);
int64_t tierCount(const Value& rows);

// The count line and whether a pull is possible: all tiers used, the allowance used (naming the
// next VIP level that allows more and how many more), or the pulls left.
struct Count {
    std::string key;
    std::vector<int64_t> args;
    bool canPull = false;
};
Count countLine(int64_t made, int64_t allowed, int64_t tiers, int64_t nextVip, int64_t nextAllowed);

// The pulls made from a progress record: `times`, or `absent` when there is none.
int64_t pullsMade(const Value& progress, int64_t absent);

inline constexpr int kColumns = 6;
// The digits of the amount right-aligned over the six columns, the last six of a longer one.
std::array<int, kColumns> reelDigits(int64_t amount);
// Column i (1 = leftmost) from digit c to t: 10 × (4 + 4 × (6 − i)) plus the way up to t.
int64_t columnSteps(int column, int from, int to);
// The length of a step with `left` steps to go, itself counted.
double stepSeconds(int64_t left);

// The amount of a `rewardShow` map: its entry of the smallest key; 0 when there is none.
int64_t amountOf(const Value& rewardShow);

// The win log's entries, newest first by `logTimer` (entries without one last, ties by key).
std::vector<Value> winLogEntries(const Value& record);

}  // namespace money_cat
