#pragma once
// The demo's login-day, meal-time and sign-in activities: the login-day list 3 (events hub) and,
// in the welfare hub, the monthly sign-ins 127 and 145, the login-day grid 310, the meal-time
// stamina 126 and the level rewards 51; the replies of their data requests, signs and claims,
// and the sign-in drive.

#include <cstdint>

#include "base/value.h"

namespace demo {

// Into the login reply's data: 3 begun a day and a half before the login (days 1 to 7, days 1
// and 2 recorded), 51 (levels 10, 20, 30 and 40, row 1 claimed), 310 (seven days, days 1 to 3
// recorded, day 1 claimed), 126 (06:00-09:00, 11:30-13:30 and 18:00-20:00 of the server's zone,
// so that the login at 08:00 finds window 1 open), the sign-in records 26 (4 of 6 days signed,
// today not yet) and 60 (7 of 8 signed, today's sign taken), and the re-sign price row 37.
void addSignInLogin(const Value& loginData, int64_t loginTime);
// "activity/getPlayerActivityData" as a choice: 127's month of 30 days (day 5's second claim
// needs VIP 3), 145's days and line rewards at 7 and 14 signs, any other type empty data;
// "dailySign/sign" in turn: today's sign of day 5, then its VIP second claim; "dailySign/reSign"
// signing the missed day 6; "dailySignNew/getLineReward" refused; and the claims of 3 row 2,
// 310 days 2 and 3 and 126 window 1 added to the choice of "activity/getReward".
void addSignInReplies(const Value& actions);
// From the city: the events hub by name, 3's day 2 claimed; then the welfare hub: the sign of
// 127, its VIP second claim and a re-sign, the grid's button twice, window 1 of the meal time.
Value signInDrive();

}  // namespace demo
