#pragma once
// The item shops' rules apart from their widgets: the seven shops with their buttons, features,
// titles, top-bar slots and refresh ids, the goods record of one goods row, the marks a purchase
// leaves in the cached goods, and which cached lists are due for a timed reload. Everything
// here reads what the caller passes; nothing sends or shows anything.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "base/value.h"

namespace shop {

struct ShopDef {
    int64_t id;
    std::string_view button;
    int64_t feature;  // 0: always open
    std::string_view title;
    int extraSlot;  // the top bar's slot after 1, 2 and 3; 0 for none
};
// In the order of the buttons.
inline constexpr ShopDef kShops[] = {
    {1, "btn_js", 0, "res/ui/Resources/text_yq/biaoti/bt_sd.astc", 0},
    {2, "btn_yw", 42, "res/ui/Resources/text_yq/biaoti/bt_sd_yw.astc", 7},
    {7, "btn_sy", 23, "res/ui/Resources/text_yq/biaoti/bt_sd_sy.astc", 10},
    {6, "btn_lh", 181, "res/ui/Resources/text_yq/biaoti/bt_sd_lh.astc", 8},
    {3, "btn_ry", 27, "res/ui/Resources/text_yq/biaoti/bt_sd_yz.astc", 11},
    {4, "btn_jt", 105, "res/ui/Resources/text_yq/biaoti/bt_sd_jt.astc", 9},
    {5, "btn_jingt", 302, "res/ui/Resources/text_yq/biaoti/bt_jtsd.astc", 12},
};
inline constexpr int64_t kCommonShop = 1;
const ShopDef* shopDef(int64_t shopId);

// The daily refresh counters and the price id of shop n.
inline int64_t freeRefreshId(int64_t shopId) {
    return 10085 + shopId;
}
inline int64_t paidRefreshId(int64_t shopId) {
    return 10100 + shopId;
}
inline int64_t priceId(int64_t shopId) {
    return 10 + shopId;
}

// "shopId_index", the purchase-limit key of a goods (index from 1).
Value limitKey(int64_t shopId, int64_t index);

// The record of goods row `row` at position `index` (from 1) of shop `shopId`'s list signed
// `sign`, with the bought counts of the limit map. Nothing for a row the cell hides: shorter
// than four elements, or whose item id is no number.
std::optional<Value> goodsRecord(const Value& row, int64_t shopId, int64_t index, const Value& sign,
                                 const Value& limitMap);

// After a purchase of the item: every unlimited row of it in the goods list is marked sold out,
// a limited one only once the limit map holds its allowance.
void markBought(const Value& goods, int64_t shopId, const Value& itemId, const Value& limitMap);

// The cached shops whose list renews after the opening time and before now, in cache order.
std::vector<int64_t> dueReloads(const std::vector<std::pair<int64_t, Value>>& cache,
                                double openedAt, double now);

// The sell-only items held, as {id, count} entries in item id order.
Value junkItems(const Value& items);

}  // namespace shop
