#pragma once
// The demo's recruitment: the draw counters, free draws and tokens of the login, the wish anchor
// and activity data replies, and the drive of the recruitment screen.

#include "base/value.h"

namespace demo {

// Record 34 (draws made: 4 and 3 common, 7 and 2 gold), record 40 (free common draws 3 used,
// free gold draws 1 used until 3725 s after login) and 9 common and 10 gold tokens.
void addPubLogin(const Value& player);

// "drawCardUp/anchor": choosing hero 30, cancelling (item 0), any other refused;
// "activity/getPlayerActivityData": an empty record.
void addPubReplies(const Value& actions);

// From the city: the recruitment screen by name (as its building opens it), the common page's free
// one-draw and its result, the gold page's ten-draw with each reveal, the rates popup and the
// screen's close.
Value pubDrive();

}  // namespace demo
