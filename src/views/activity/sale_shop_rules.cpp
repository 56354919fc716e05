/*
 * Turns loosely typed server rows and progress records into goods, counts and prices, and decides
 * what a shop card may show or do. readAllGoods runs readGoods over the numbered rows, and the
 * results feed the purchase checks, the buy limit and the sold-out stamp. The functions keep no
 * state, so callers pass in the time, the player, the stock and the bought count.
 */
#include "views/activity/sale_shop_rules.h"

#include <algorithm>
#include <cmath>

#include "base/number.h"

namespace sale_shop {

namespace {

// Products of prices and fractions land a hair off whole numbers (99 × 0.85 × 2); a rounding
// that meets one must not step past it.
constexpr double kEpsilon = 1e-7;

// Rounds down, so 2.9 gives 2 and -0.5 gives -1; text that reads as a number counts too. Infinity
// and NaN are caught first because casting them to an integer is undefined.
int64_t whole(const Value& v) {
    const std::optional<double> n = numberOrNumericText(v);
    return n && std::isfinite(*n) ? static_cast<int64_t>(std::floor(*n)) : 0;
}

// The entry of the smallest numeric key of a map of item or currency -> amount.
std::optional<std::pair<Value, Value>> firstEntry(const Value& map) {
    if (!map.isTable()) return std::nullopt;
    std::optional<std::pair<Value, Value>> best;
    std::optional<double> bestKey;
    map.asTable().forEach([&](const Value& k, const Value& v) {
        const std::optional<double> key = numberOrNumericText(k);
        if (!key) return;
        // The strict comparison keeps the first of two keys that read as the same number. With
        // keys 10 and "9" the numeric comparison picks 9, where comparing text would pick 10.
        if (!bestKey || *key < *bestKey) {
            bestKey = key;
            best = std::pair{numericKey(k), v};
        }
    });
    return best;
}

}  // namespace

std::optional<SaleGoods> readGoods(const Value& row) {
    if (!row.isTable()) return std::nullopt;
    const std::optional<std::pair<Value, Value>> price = firstEntry(row.get(int64_t{6}));
    if (!price) return std::nullopt;
    SaleGoods g;
    if (const auto item = firstEntry(row.get(int64_t{1}))) {
        g.itemId = item->first;
        g.count = whole(item->second);
    }
    g.canBuyTimes = whole(row.get(int64_t{2}));
    g.have = whole(row.get(int64_t{3}));
    g.vipLimit = whole(row.get(int64_t{4}));
    g.oriPrice = whole(row.get(int64_t{5}));
    g.cynId = price->first;
    // Unlike the other amounts, the price keeps its fraction; rounding waits for totalCost and
    // cardPrice.
    g.price = numberOrNumericText(price->second).value_or(0);
    g.levelLimit = whole(row.get(int64_t{7}));
    return g;
}

std::vector<std::pair<int64_t, SaleGoods>> readAllGoods(const Value& rows) {
    std::vector<std::pair<int64_t, SaleGoods>> out;
    if (!rows.isTable()) return out;
    for (int64_t i = 1;; ++i) {
        const Value row = rows.get(i);
        if (row.isNil()) break;
        if (std::optional<SaleGoods> g = readGoods(row)) out.emplace_back(i, *g);
    }
    return out;
}

int64_t countAt(const Value& byIndex, int64_t index) {
    if (!byIndex.isTable()) return 0;
    Value v = byIndex.get(index);
    // The map may be keyed by number or by text: index 3 is looked up as 3 first, then as "3".
    if (v.isNil()) v = byIndex.get(std::to_string(index));
    return whole(v);
}

bool soldOutStamp(const SaleGoods& g, int64_t stock, int64_t bought, bool flashSale) {
    // A limit of 0 is already met by 0 bought, so goods whose row lacks value 2 are stamped from
    // the start.
    return (flashSale && stock <= 0) || bought >= g.canBuyTimes;
}

// The order decides the tip: a player below both the level and the VIP limit is told about the
// level. A begin time equal to now counts as begun.
Check flashSaleCheck(const SaleGoods& g, double beginTime, double now, const Player& p,
                     int64_t stock, int64_t bought) {
    if (beginTime > now) return {"activity121_time_not_touch", ""};
    if (p.level < g.levelLimit)
        return {"activity_buy_level_not_enough", std::to_string(g.levelLimit)};
    if (p.vip < g.vipLimit) return {"ui_vip_can_buy", std::to_string(g.vipLimit)};
    if (bought >= g.canBuyTimes) return {"activity_121_no_buy_times", ""};
    if (stock <= 0) return {"shop_goods_sold_out", ""};
    return {};
}

Check discountShopCheck(const SaleGoods& g, const Player& p, int64_t bought) {
    if (p.level < g.levelLimit)
        return {"activity_buy_level_not_enough", std::to_string(g.levelLimit)};
    if (p.vip < g.vipLimit) return {"ui_vip_can_buy", std::to_string(g.vipLimit)};
    if (bought >= g.canBuyTimes) return {"activity_121_no_buy_times", ""};
    return {};
}

int64_t maxCount(const SaleGoods& g, int64_t bought) {
    return std::max<int64_t>(0, g.canBuyTimes - bought);
}

int64_t clampCount(int64_t n, int64_t max) {
    if (n < 1) return 1;
    return n > max ? max : n;
}

int64_t totalCost(double price, int64_t n, double discount) {
    // Without the epsilon, a product meant to be 255 but stored slightly above it would be charged
    // as 256. 99 × 2 × 0.85 = 168.3 still gives 169.
    return static_cast<int64_t>(std::ceil(price * static_cast<double>(n) * discount - kEpsilon));
}

int64_t cardPrice(double price, double discount) {
    return static_cast<int64_t>(std::floor(price * discount + kEpsilon));
}

double discountOf(const Value& progress) {
    const std::optional<double> d =
        progress.isTable() ? numberOrNumericText(progress.get("discount")) : std::nullopt;
    return d && std::isfinite(*d) ? *d : 1.0;
}

std::string discountText(double discount) {
    return numberToText(std::round(discount * 10 * 1e6) / 1e6);
}

int64_t discountBadge(double discount) {
    return static_cast<int64_t>(std::floor(discount * 10 + kEpsilon));
}

int64_t rerollsLeft(const Value& firstRow, const Value& progress) {
    const int64_t allowed = whole(firstRow.get(int64_t{3}));
    const int64_t used = progress.isTable() ? whole(progress.get("todayTrun")) : 0;
    return std::max<int64_t>(0, allowed - used);
}

std::pair<double, double> discountRange(const Value& firstRow) {
    const Value options = firstRow.get(int64_t{4});
    std::vector<double> tenths;
    if (options.isTable())
        for (int64_t i = 1;; ++i) {
            const Value option = options.get(i);
            if (option.isNil()) break;
            const Value lead = option.isTable() ? option.get(int64_t{1}) : option;
            if (const std::optional<double> d = numberOrNumericText(lead))
                tenths.push_back(std::round(*d * 10 * 1e6) / 1e6);
        }
    // The low end of 10 makes Activity181 hide its range tip. Options 0.7 and 0.95 would give {7,
    // 9.5}.
    if (tenths.size() < 2) return {10, 0};
    return {*std::min_element(tenths.begin(), tenths.end()),
            *std::max_element(tenths.begin(), tenths.end())};
}

}  // namespace sale_shop
