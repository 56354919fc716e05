#pragma once
// The flash sale's and the discount shop's rules over their goods rows and records: a goods row
// read leniently, the purchase checks in their order, the buy-count panel's clamp and total,
// and the discount shown as tenths.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/value.h"

namespace sale_shop {

// One goods of either shop, from a server row of seven values (missing ones count 0).
struct SaleGoods {
    Value itemId;
    int64_t count = 0;
    int64_t canBuyTimes = 0;
    int64_t have = 0;
    int64_t vipLimit = 0;
    int64_t oriPrice = 0;
    Value cynId;
    double price = 0;
    int64_t levelLimit = 0;
};

// Nothing for a row without a price map (value 6); of a map of several entries the smallest key.
std::optional<SaleGoods> readGoods(const Value& row);
// The goods of the rows 1, 2, ... up to the first gap, by goods index; rows without a price are
// left out (their index stays theirs).
std::vector<std::pair<int64_t, SaleGoods>> readAllGoods(const Value& rows);

// A count by goods index: the map's entry, 0 when absent; a map whose keys are no numbers
// counts 0.
int64_t countAt(const Value& byIndex, int64_t index);

bool soldOutStamp(const SaleGoods& g, int64_t stock, int64_t bought, bool flashSale);

// The outcome of a card tap: a tip (key and argument) or the buy-count panel.
struct Check {
    std::string tip;  // empty: open the panel
    std::string arg;
    bool ok() const { return tip.empty(); }
};
struct Player {
    int64_t level = 0;
    int64_t vip = 0;
};
// The flash sale: not begun, level, VIP (naming the goods' VIP), bought at or above the limit,
// no stock.
Check flashSaleCheck(const SaleGoods& g, double beginTime, double now, const Player& p,
                     int64_t stock, int64_t bought);
// The discount shop: level, VIP, bought at or above the limit.
Check discountShopCheck(const SaleGoods& g, const Player& p, int64_t bought);

// The buy-count panel's max and clamp: below 1 gives 1, else above max gives max.
int64_t maxCount(const SaleGoods& g, int64_t bought);
int64_t clampCount(int64_t n, int64_t max);
// price × n × discount rounded up (the charge), and price × discount rounded down (the card).
int64_t totalCost(double price, int64_t n, double discount);
int64_t cardPrice(double price, double discount);

// The discount as tenths: 0.85 gives "8.5" and a badge of 8; absent means 1.
double discountOf(const Value& progress);
std::string discountText(double discount);
int64_t discountBadge(double discount);
// max(0, allowed - used).
int64_t rerollsLeft(const Value& firstRow, const Value& progress);
// The lowest and highest option in tenths, {10, 0} with fewer than two options.
std::pair<double, double> discountRange(const Value& firstRow);

}  // namespace sale_shop
