#pragma once
// The demo's mall: its goods in the reply of "mall/get", the purchase counts of module record 27
// at login, the replies of "mall/buy" and "mall/getBoxReward", and the mall's drive; and the
// mystery shop: module record 49 at login, its renewal, purchase and unlock replies, and its
// drive.

#include "base/value.h"

namespace demo {

void addMallLogin(const Value& loginData);
void addMallReplies(const Value& actions);
Value mallDrive();

void addMysteryLogin(const Value& loginData);
void addMysteryReplies(const Value& actions);
Value mysteryDrive();

}  // namespace demo
