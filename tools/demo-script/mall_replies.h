#pragma once
// The demo's mall: its goods in the reply of "mall/get", the purchase counts of module record 27
// at login, the replies of "mall/buy" and "mall/getBoxReward", and the mall's drive.

#include "base/value.h"

namespace demo {

void addMallLogin(const Value& loginData);
void addMallReplies(const Value& actions);
Value mallDrive();

}  // namespace demo
