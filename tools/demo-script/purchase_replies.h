#pragma once
// The demo's purchase pages of the welfare and festival hubs: the growth fund (82, priced 300
// recharged gold, not bought, rows at levels 20, 30 and 40), the month cards (83: cards 101 and
// 102 for real money, products 14 and 15, and 103 for 300 recharged gold; 101 and 103 on sale;
// card 101 owned for ten more days with today's reward open), the privilege days (174) and the
// festival gifts (200 with 205, 206 and 207), with their claims, purchases and drive.

#include "base/value.h"

namespace demo {

void addPurchaseLogin(const Value& player);

// "activity/getReward" (added to the choices there): the fund bought with currency (idx 0) and
// its row 1, 174's rows 2 and 3, 205's free gift and 206's day 3. "monthCard/getCardDailyReward"
// for card 101; "monthCard/buy" for 103 refused. "recharge/recharge" (first among the choices):
// card 102 and 174's privilege, each with its push 13.
void addPurchaseReplies(const Value& actions);

// From the city, the welfare hub opened by name on each page.
Value purchaseDrive();

}  // namespace demo
