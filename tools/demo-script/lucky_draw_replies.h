#pragma once
// The demo's featured-hero draw (81), token draw (143) and rate-up popup (168): their activities,
// the featured-hero record, the refresh price and the tokens at login; the draws, the refresh
// and the activity data they ask for; and the drive that draws on both and follows the popup.

#include "base/value.h"

namespace demo {

// After the shop's login, which sets the server price table anew.
void addLuckyDrawLogin(const Value& player);
void addLuckyDrawReplies(const Value& actions);
Value luckyDrawDrive();

}  // namespace demo
