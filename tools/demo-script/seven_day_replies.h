#pragma once
// The seven-day events in the demo: the new-server event 161 on its third day with its sources
// 162 to 167 (login days 1 to 3 recorded, today's recharge tier met, targets, half-price offers
// priced 600/300 recharged gold, chests at 100, 300 and 600 with score 320), the seven-day task
// page 150 (three days, four categories on day 1, chests at 50, 120 and 200), the target page 52
// (heroes, combat power, tower 1 and a counter) and the VIP-level page 62 (VIP 3 to 9); their
// claims, one refused; and the drive through them.

#include "base/value.h"

namespace demo {

void addSevenDayLogin(const Value& player);
void addSevenDayReplies(const Value& actions);
// From the city of the new account.
Value sevenDayDrive();

}  // namespace demo
