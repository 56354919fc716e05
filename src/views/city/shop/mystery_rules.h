#pragma once
// The mystery shop's rules apart from its widgets: the page tags in order, a page button's
// picture names, a goods row's discount and the purchase record a goods cell hands to the buy
// panel, and each page tag's refresh ids.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/value.h"

namespace mystery {

// The tags of `pages`, ascending; numbers only.
std::vector<int64_t> pageTags(const Value& record49);

// "2_anniusucai_yq/<base>_<n|s>.astc", the base cut before "_%s.astc" when it holds it.
std::string pageButtonPicture(const Value& pageName, bool selected);

// The discount fraction of a goods row (element 5): 1 when it is no number.
double discountOf(const Value& row);
// Whether the discount shows: 0 < d < 1; and whether it changes the price: 0.0005 < d < 1.
bool showsDiscount(double d);
bool discounts(double d);

// The record a cell of page `tag` at position `index` (from 1) hands to the buy panel; nothing
// for a row the cell hides.
std::optional<Value> goodsRecord(const Value& row, int64_t tag, int64_t index, const Value& sign,
                                 double vipLimit);

// The free and paid refresh ids and the price id of a page tag; nothing above 5.
struct RefreshIds {
    int64_t freeId;
    int64_t paidId;
    int64_t priceId;
};
std::optional<RefreshIds> refreshIds(int64_t tag);

}  // namespace mystery
