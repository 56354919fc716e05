/*
 * Turns goods rows, which are positional lists, into records for display, and works out sold-out
 * marks, due reloads and sellable items. A row holds the item id at 1, the count at 2, the cost at
 * 3, the sold-out flag at 4 and an optional limit list at 5. goodsRecord and markBought read that
 * limit through the same helpers, so both judge a limited row by the bought count stored under its
 * limitKey. markBought writes its mark into element 4 of the row, which goodsRecord reads when it
 * next builds the record.
 */
#include "views/city/shop/shop_rules.h"

#include <algorithm>
#include <string>
#include <utility>

#include "base/format.h"
#include "base/log.h"
#include "base/number.h"
#include "config/tsv.h"
#include "uieasy/shop_easy.h"

namespace shop {

namespace {

constexpr std::string_view kTag = "[shop]";
constexpr int64_t kOnlySellMoney = 5;

// The cast drops any fraction, so 3.9 gives 3. A value that is no number gives nothing, which
// stays distinct from a real 0.
std::optional<int64_t> wholeNumber(const Value& v) {
    const std::optional<double> n = numberOrNumericText(v);
    if (!n) return std::nullopt;
    return static_cast<int64_t>(*n);
}

// The limit of a row: element 5 a list whose flag is present and not false.
const Value limitOf(const Value& row) {
    const Value limit = row.get(5);
    if (!limit.isTable()) return Value();
    const Value flag = limit.get(1);
    if (flag.isNil() || (flag.isBool() && !flag.asBool())) return Value();
    return limit;
}

// A key absent from the map counts as 0 bought. With an allowance of 3, a count of 2 is still open
// and 3 is reached; a missing allowance reads as 0, so it is reached at once.
bool limitReached(const Value& limit, const Value& key, const Value& limitMap) {
    return limitMap.getNumber(key, 0) >= limit.get(3).toNumber(0);
}

}  // namespace

const ShopDef* shopDef(int64_t shopId) {
    for (const ShopDef& d : kShops)
        if (d.id == shopId) return &d;
    return nullptr;
}

Value limitKey(int64_t shopId, int64_t index) {
    return Value(formatText("%s_%s", shopId, index));
}

std::optional<Value> goodsRecord(const Value& row, int64_t shopId, int64_t index, const Value& sign,
                                 const Value& limitMap) {
    const ::Table* t = row.tablePtr();
    const std::optional<int64_t> itemId = t ? wholeNumber(row.get(1)) : std::nullopt;
    // The null test must come before length(), and the later *itemId relies on this check having
    // passed.
    if (!t || t->length() < 4 || !itemId) {
        logWarn(kTag,
                formatText("shop %s: goods %s is hidden, its row is malformed", shopId, index));
        return std::nullopt;
    }
    Value goods = makeMap({{"jishi", true},
                           {"id", shopId},
                           {"index", index},
                           {"sign", sign},
                           {"itemId", *itemId},
                           {"count", wholeNumber(row.get(2)).value_or(0)},
                           {"cost", uieasy::shopGetGoodsCost(row.get(3))},
                           {"isSoldOut", row.get(4).truthy()}});
    const Value limit = limitOf(row);
    if (!limit.isNil()) {
        const Value key = limitKey(shopId, index);
        goods.set("limitType", limit.get(2));
        goods.set("limitTimes", limit.get(3));
        goods.set("limitBuyTimes", limitMap.getNumber(key, 0));
        // The limit can only add the sold-out mark; a row whose own flag is set stays sold out
        // even with purchases left.
        if (limitReached(limit, key, limitMap)) goods.set("isSoldOut", true);
    }
    return goods;
}

void markBought(const Value& goods, int64_t shopId, const Value& itemId, const Value& limitMap) {
    const ::Table* rows = goods.tablePtr();
    if (!rows) return;
    const std::optional<int64_t> bought = wholeNumber(itemId);
    rows->forEachIndex([&](int64_t index, const Value& row) {
        // Ids are compared as whole numbers, and the walk goes on after a match, so several rows
        // selling the same item are all considered.
        if (!row.isTable() || wholeNumber(row.get(1)) != bought) return;
        const Value limit = limitOf(row);
        // The map must already include the new purchase: with an allowance of 3, the third
        // purchase marks the row only if the map reads 3 by now.
        if (limit.isNil() || limitReached(limit, limitKey(shopId, index), limitMap))
            row.set(4, true);
    });
}

std::vector<int64_t> dueReloads(const std::vector<std::pair<int64_t, Value>>& cache,
                                double openedAt, double now) {
    std::vector<int64_t> due;
    for (const auto& [shopId, data] : cache) {
        const Value end = data.get("shop").get("shopEndTimer");
        if (!end.isNumber()) continue;
        // Both bounds are strict. For a screen opened at 100, an end of 150 is due at 151 but not
        // at 150, and an end of 100 or earlier is never due.
        if (end.asNumber() > openedAt && now > end.asNumber()) due.push_back(shopId);
    }
    return due;
}

Value junkItems(const Value& items) {
    std::vector<std::pair<int64_t, Value>> found;
    if (const ::Table* t = items.tablePtr()) {
        t->forEach([&](const Value& id, const Value& count) {
            const std::optional<int64_t> itemId = wholeNumber(id);
            if (!itemId || count.toNumber(0) <= 0) return;
            if (tsv::commonRow("item", *itemId).getInt("itemType") != kOnlySellMoney) return;
            found.emplace_back(*itemId, count);
        });
    }
    // Sorting by id keeps the result independent of the order in which the table is walked.
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    Value list = makeTable();
    for (const auto& [id, count] : found)
        list.asTable().append(makeMap({{"id", id}, {"count", count}}));
    return list;
}

}  // namespace shop
