#pragma once
// The demo's draw events: the time-limited draw of activity 152 and the turntable of activity
// 79 in the login (with 12 of the draw token 972 and 15 of the spin ticket 973), the replies of
// their event requests, spins and chest claims, and their drive.

#include "base/value.h"

namespace demo {

// Activity 152 (ranking on, the popup's background 23 with hero 1, weapon 5001 and skin 8011,
// the grand prize hero 65; chest row 1 claimed) and 79 (ranking on), both ending days after the
// login; tokens 972 and 973.
void addDrawEventLogin(const Value& player);

// "timeLimitDrawCard/get": chests at 100, 300 and 600 points, five rank rows, three ranked
// players with the demo player second (350 points), draw kinds 1 and 10 of 972;
// "trunTable/get": eight slots, spins at "973,1" and "973,10", chests at 200, 500 and 1,000;
// "trunTable/trun": one spin hitting slot 2, ten spins ending on slot 7, each with its reward and
// ranking; "activity/getReward" (added to the choices already there): 152's chest row 2 with a
// reward, any claim of 79 refused.
void addDrawEventReplies(const Value& actions);

// From the city: the item sources of token 972, its row of source 20 into the time-limited draw,
// chest 2 claimed and its rewards closed, the screen's close; then the turntable opened by name
// with its reply's data, one spin and its rewards closed, the screen's close.
Value drawEventDrive();

}  // namespace demo
