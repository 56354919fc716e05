#pragma once
// The altar's part of the demo's script: the gods record of the demo player (god 1 at level 4
// with attribute levels 17, 20, 15, 16, 19, god 2 not active), its 60 spar and the server's
// respec price row 28, the replies of the four god requests (each also refused), and the altar
// drive.

#include "base/value.h"

namespace demo {

void addAltarLogin(const Value& loginData);
// "god/active" of god 2, two "god/worship" of god 1's first attribute, "god/break" of god 1 and
// "god/reset" of god 1 (with a reward) and god 2 (without data); anything else refused.
void addAltarReplies(const Value& actions);

// From the city: the side menu's altar on god 1, attribute 1's popup with two upgrades and its
// close, god 2 activated with the reveal and the level-up popup, its respec box confirmed (free)
// and the way back.
Value altarDrive();

}  // namespace demo
