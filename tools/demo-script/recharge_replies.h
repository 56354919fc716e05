#pragma once
// The demo's recharge store: the login's VIP gift rows and records, the replies of its purchases
// and gift bags, and the store's drive.

#include "base/value.h"

namespace demo {

// Into the login reply's data: the server's `vipGift` rows of VIP levels 1 to 12 (level 6
// needs 500; the demo player is VIP 5 with 350), level 1's gift bought (module record 4) and
// the first-purchase flag of product 6.
void addRechargeLogin(const Value& loginData);
// "recharge/recharge" as a choice (the time-limited gift's pack as the popups answer it,
// product 7 delivered in the reply, product 1 refused) and "vip/buyVipGift" (level 5 bought,
// level 6 refused).
void addRechargeReplies(const Value& actions);
// From the city: the VIP button into the store, product 7 bought and confirmed, its thank-you
// closed after its first animation, the VIP view and level 5's gift bag, then back to the city.
Value rechargeDrive();

}  // namespace demo
