#pragma once
// The demo's item shops: the login's shop, price and unit-price rows, the sell-only items, the
// refresh tokens and the purchase-limit record, the replies of the shops, their purchases, the
// junk sale and the buy-by-number panel, and the shops' drive.

#include "base/value.h"

namespace demo {

// Into the login reply's data: `config.shop` rows of shops 1 to 7 (refresh modes 0 to 3, token
// 983), `config.price` rows 11 to 17, `config.shopPrice` rows of 960, 972 and 973; 3 of item 691
// and 5 of 692 (sell-only, priced 100 and 20), two refresh tokens and record 74 with "1_3" at 1.
void addShopLogin(const Value& loginData);
// "shop/get" per shop (shop 1 with seven goods, shop 2 renewed 30 s after login), "shop/flush",
// "shop/buy" (a stale sign refused), the junk sale before the bag's "items/sell", and the gift
// and draw-token purchases.
void addShopReplies(const Value& actions);
// From the city: the shop building, the junk sale confirmed, the limited goods bought (1/3 to
// 2/3), a refresh, the honor shop, back to the city.
Value shopDrive();

}  // namespace demo
