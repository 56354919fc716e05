/*
 * Turns raw mystery shop data into plain values for the shop's widgets, keeping no state between
 * calls. goodsRecord does the main work: it reads one goods row by position, takes the fraction
 * from discountOf and adds a lowered price when discounts accepts it. The other functions stand
 * alone and can be called in any order.
 */
#include "views/city/shop/mystery_rules.h"

#include <algorithm>
#include <cmath>

#include "base/number.h"
#include "uieasy/shop_easy.h"

namespace mystery {

std::vector<int64_t> pageTags(const Value& record49) {
    std::vector<int64_t> tags;
    if (const ::Table* pages = record49.get("pages").tablePtr())
        pages->forEachIndex([&](int64_t, const Value& tag) {
            const std::optional<double> n = numberOrNumericText(tag);
            // A numeric text counts as a number here; a fraction is cut off, and a repeated tag
            // stays repeated.
            if (n) tags.push_back(static_cast<int64_t>(*n));
        });
    std::sort(tags.begin(), tags.end());
    return tags;
}

std::string pageButtonPicture(const Value& pageName, bool selected) {
    std::string base = textOrNumberText(pageName);
    // "btn_a_%s.astc" is cut to "btn_a", which gives "2_anniusucai_yq/btn_a_s.astc" when selected.
    if (const size_t at = base.find("_%s.astc"); at != std::string::npos) base.resize(at);
    return "2_anniusucai_yq/" + base + (selected ? "_s" : "_n") + ".astc";
}

double discountOf(const Value& row) {
    return numberOrNumericText(row.get(int64_t{5})).value_or(1);
}

bool showsDiscount(double d) {
    return d > 0 && d < 1;
}

bool discounts(double d) {
    return d > 0.0005 && d < 1;
}

std::optional<Value> goodsRecord(const Value& row, int64_t tag, int64_t index, const Value& sign,
                                 double vipLimit) {
    if (!row.isTable()) return std::nullopt;
    const std::optional<double> item = numberOrNumericText(row.get(int64_t{1}));
    if (!item) return std::nullopt;
    const Value cost = uieasy::shopGetGoodsCost(row.get(int64_t{3}));
    Value goods = makeMap({{"smsd", true},
                           {"id", tag},
                           {"index", index},
                           {"sign", sign},
                           {"itemId", static_cast<int64_t>(*item)},
                           {"count", numberOrNumericText(row.get(int64_t{2})).value_or(0)},
                           {"cost", cost},
                           {"isSoldOut", row.get(int64_t{4}).truthy()},
                           {"discount", discountOf(row)},
                           {"vipLimit", vipLimit}});
    const double d = discountOf(row);
    // discountCost exists only when the price really drops. It is rounded down: a price of 25 at
    // 0.5 gives 12.5, stored as 12.
    if (discounts(d) && cost.isTable())
        goods.set("discountCost", makeMap({{"itemId", cost.get("itemId")},
                                           {"price", std::floor(cost.getNumber("price", 0) * d)}}));
    return goods;
}

std::optional<RefreshIds> refreshIds(int64_t tag) {
    // A tag below 1 has no ids either. Tag 3 gives 10098, 10113 and 34.
    if (tag < 1 || tag > 5) return std::nullopt;
    return RefreshIds{10095 + tag, 10110 + tag, 31 + tag};
}

}  // namespace mystery
