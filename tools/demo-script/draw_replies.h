#pragma once
// The demo's draws: the replies of the draw requests and the drive of the new hero reveal.

#include "base/value.h"

namespace demo {

// "drawCard/draw": the common single (one hero, without drawReward), the gold ten-draw (two
// quality-5 heroes, one of them twice and new to the demo player, a hero fragment, 1000 souls),
// the common ten-draw with an empty rewardShow, and any other draw refused; "drawCardUp/getInfo"
// with one featured plan.
void addDrawReplies(const Value& actions);

// From the city: the heroes button, hero 30's summon, its reveal until "btn_ok" is usable, the
// tap that closes it, and the roster closed.
Value drawDrive();

}  // namespace demo
