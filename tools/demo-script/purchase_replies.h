#pragma once
// The demo's purchase pages of the welfare hub: the growth fund (82, priced 300 recharged gold,
// not bought, rows at levels 20, 30 and 40) and the month cards (83: cards 101 and 102 for real
// money, products 14 and 15, and 103 for 300 recharged gold; 101 and 103 on sale; card 101
// owned for ten more days with today's reward open), with their claims, purchases and drive.

#include "base/value.h"

namespace demo {

void addPurchaseLogin(const Value& player);

// "activity/getReward" (added to the choices there): the fund bought with currency (idx 0) and
// its row 1. "monthCard/getCardDailyReward" for card 101; "monthCard/buy" for 103 refused.
// "recharge/recharge" (first among the choices): card 102 with push 13 and its purchase reward.
void addPurchaseReplies(const Value& actions);

// From the city, the welfare hub opened by name on each page.
Value purchaseDrive();

}  // namespace demo
