#pragma once
// The companions' part of the demo's script: the demo player's companion record (heroes 10, 19
// and 24 at favour levels 3, 4 and 3, hero 19 at mood 50), its gifts (five of 951, one of 952),
// the replies of the gift and mood-chest requests, and the companions drive.

#include "base/value.h"

namespace demo {

void addHaremLogin(const Value& loginData);
// "harem/giveGift" to hero 10 (its favour level up, the gift lowered, combat power up 60), to
// hero 19 (favour experience up, no level); anything else refused. "harem/getMoodReward" of hero
// 19's first chest (with its reward) and of hero 10's first chest (merge only); anything else
// refused.
void addHaremReplies(const Value& actions, const Value& loginData);

// From the city: the companions building into the atlas, page 2 and back, hero 10's gift screen,
// a gift that raises its level with the level-up popup closed by a tap, the step right to hero
// 19, its first mood chest and the award display, and back through both screens.
Value haremDrive();

}  // namespace demo
