#pragma once
// The demo's star-up sample: the heroes at their steps, the replies of "heros/evolution" and
// the hub drive's steps on the star-up tab.

#include "base/value.h"

namespace demo {

// Hero 2 at star 1 with 2 of 5 steps lit and its next step's fragments held, hero 4 at star 2
// with all 6 steps lit (the stones and silver of its star-up held), hero 3 at star 5 (9 steps),
// and the fragments of hero 65's next step.
void addStarUpHeroes(Value& cards, Value& items);
// "heros/evolution": a step of hero 65 or hero 2, the star of hero 4.
void addStarUpReplies(Value& replies);
// On the hub of hero 65: the star-up tab, one step lit, back to the level-up tab.
Value starUpDrive();

}  // namespace demo
