#pragma once
// The demo's recharge-day, exchange and notice pages of the events hub and the welfare hub:
// the recharge days by tiers (89: tiers of 30 and 98 with chests of 2, 3 and 5 days, day 4,
// recharged 30, 10 and 60 on days 1, 2 and 4), the daily targets (61: days 1 to 5 of 30 each,
// met on days 1, 2 and 4, the grand prize for 3 days), the exchange (29: a total limit of 5,
// two rows costing potion 901 and one costing fragment 984), the notices (20 and 43 at 2, 92
// with dungeon types 1 and 2, 148 at 1.2 in the welfare hub) and the calendar (144: a running
// event, one of days 15 to 18 not begun, an ended one), with their claims and drive.

#include "base/value.h"

namespace demo {

void addHubDaysLogin(const Value& player);

// "activity/getReward" (added to the choices there): 89's daily row 1 and chest row 2, 61's
// row 1 and its grand prize (row 6), 29's row 1 (merging `exchange` and the potions), and 61's
// row 2 refused.
void addHubDaysReplies(const Value& actions);

// From the city, the hubs opened by name on each page.
Value hubDaysDrive();

}  // namespace demo
