#pragma once
// Silver purchase prices from `buy_silver`: the silver that the n-th purchase of the day yields,
// its gold price and the purchase of several at once.

#include <cstdint>
#include <functional>
#include <optional>

#include "base/value.h"

namespace buy_silver {

// Purchase numbers above this one are priced as this one.
inline constexpr int64_t kLastPricedPurchase = 300;

struct Tier {
    int64_t key = 0;  // the tier's first purchase number
    Value row;
};

// The tier of purchase n: the lowest key at most n whose `timesMax` is at least n. (Two tiers
// overlap at 40; the lower one prices it.) None below 1.
std::optional<Tier> tierFor(int64_t n);

// Silver of purchase n at a player level, before the guild technology bonus:
// (base + level x levelBeishu) x (baseXishu + growupXishu x (n - key)). 0 without a tier.
double silverOf(int64_t n, int64_t playerLevel);

// Gold price of purchase n: the count of the tier's first `cost` entry; 0 without a tier.
int64_t goldOf(int64_t n);

// The guild technology bonus for silver purchases, applied to one purchase's silver.
using SilverBonus = std::function<double(double silver)>;

// Silver of purchase n with the bonus, rounded down.
int64_t silverWithBonus(int64_t n, int64_t playerLevel, const SilverBonus& bonus = {});

// The day's silver purchase allowance: id 10057 of `function_times` at the VIP level, 10 when
// the table has no such row.
int64_t dailyAllowance(int64_t vip);

struct Offer {
    int64_t count = 0;
    int64_t gold = 0;
    int64_t silver = 0;
};

// The purchase of several from purchase number `next`: as many as the smaller of the current
// tier's `timesMax` and the allowance, less next, plus 1 (none below 1); gold and silver are the
// sums over those purchases, each purchase's silver rounded down first.
Offer severalPurchases(int64_t next, int64_t playerLevel, int64_t allowance,
                       const SilverBonus& bonus = {});

}  // namespace buy_silver
