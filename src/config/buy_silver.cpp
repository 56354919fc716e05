/*
 * Prices silver purchases by first finding the tier of the purchase number and then applying that
 * tier's row. Silver, gold and the bundled offer all go through tierFor, so they agree on the
 * tier.
 */
#include "config/buy_silver.h"

#include <algorithm>
#include <cmath>

#include "base/value_order.h"
#include "config/function_times.h"
#include "config/tsv.h"

namespace buy_silver {

namespace {

constexpr int64_t kSilverTimesId = 10057;
constexpr int64_t kAllowanceWithoutRow = 10;

// Rounds down, forgiving the binary error of the factors: 1.04 + 0.04 x 2 must price 1.12, not
// 1.1199999.
int64_t roundDown(double x) {
    return static_cast<int64_t>(std::floor(x + 1e-6));
}

}  // namespace

std::optional<Tier> tierFor(int64_t n) {
    if (n < 1) return std::nullopt;
    n = std::min(n, kLastPricedPurchase);
    const Table* t = tsv::common("buy_silver").tablePtr();
    if (!t) return std::nullopt;
    // Ascending key order makes the lowest matching tier win where two overlap.
    for (const Value& key : sortedKeys(*t)) {
        if (!key.isInt() || key.asInt() > n) continue;
        Value row = t->get(key);
        if (row.getInt("timesMax") >= n) return Tier{key.asInt(), row};
    }
    return std::nullopt;
}

double silverOf(int64_t n, int64_t playerLevel) {
    auto tier = tierFor(n);
    if (!tier) return 0;
    // tierFor clamps only its own copy of n. Without this, purchase 305 would keep growing past
    // the price of 300.
    n = std::min(n, kLastPricedPurchase);
    const Value& r = tier->row;
    double base =
        r.getNumber("base") + static_cast<double>(playerLevel) * r.getNumber("levelBeishu");
    double factor =
        r.getNumber("baseXishu") + r.getNumber("growupXishu") * static_cast<double>(n - tier->key);
    return base * factor;
}

int64_t goldOf(int64_t n) {
    auto tier = tierFor(n);
    if (!tier) return 0;
    return tier->row.get("cost").get(1).getInt(2);
}

int64_t silverWithBonus(int64_t n, int64_t playerLevel, const SilverBonus& bonus) {
    double silver = silverOf(n, playerLevel);
    // An empty bonus function leaves the silver as it is.
    return roundDown(bonus ? bonus(silver) : silver);
}

int64_t dailyAllowance(int64_t vip) {
    if (!tsv::commonRow("function_times", kSilverTimesId).isTable()) return kAllowanceWithoutRow;
    return function_times::allowance(kSilverTimesId, vip);
}

Offer severalPurchases(int64_t next, int64_t playerLevel, int64_t allowance,
                       const SilverBonus& bonus) {
    Offer offer;
    auto tier = tierFor(next);
    if (!tier) return offer;
    int64_t last = std::min(tier->row.getInt("timesMax"), allowance);
    // With timesMax 10, allowance 8 and next 6, last is 8 and the count is 3, for purchases 6, 7
    // and 8. With next 9 it is 0, and the loop does not run.
    offer.count = std::max<int64_t>(0, last - next + 1);
    for (int64_t n = next; n < next + offer.count; ++n) {
        offer.gold += goldOf(n);
        offer.silver += silverWithBonus(n, playerLevel, bonus);
    }
    return offer;
}

}  // namespace buy_silver
