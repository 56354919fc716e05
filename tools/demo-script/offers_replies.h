#pragma once
// The demo's offers: the first recharge (14, recharged and unclaimed), the tiered first
// recharge (151: tiers of 6 and 30 with three days and a chest of 100; tier 1 reached
// yesterday, day 1 claimed; 306: a one-day tier of 6 with hero 1 on showcase 4, reached, and a
// three-day tier of 30), the one-time gift (160), the gift packs (171: a free pack and
// products 8 and 9; 175; 179 with two showcase pictures) and the customer-service page (305:
// threshold 100, no picture address), with their claims and purchase, and their drive.

#include "base/value.h"

namespace demo {

void addOffersLogin(const Value& player);

// "activity/getReward" (added to the choices there): 14, 151's day 2, 160, 171's free pack and
// 305 with their rewards; 151's chest refused. "recharge/recharge" (first among the choices):
// 171's pack 2 with an order id, its bought count merged and push 13 with its reward.
void addOffersReplies(const Value& actions);

// From the city, each screen opened by name with its icon's arguments.
Value offersDrive();

}  // namespace demo
