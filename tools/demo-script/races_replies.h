#pragma once
// The demo's ranking races, shops and money cat: the ranking boards 119 and 38 in the ranking
// hub (ranks 1, 2-3 and 4-10 at thresholds 0, 500 and 300, a showcase on row 3), the flash sale
// 121 (begun ahead), the discount shop 181 and the money cat 103 (two pulls made), with their
// replies and drive.

#include "base/value.h"

namespace demo {

void addRacesLogin(const Value& player);

// "activity/getRankList" (119 with two players, 38 refused), the shops' and the cat's
// "activity/getPlayerActivityData" (first among the choices), their "activity/getReward"
// (the re-roll, a purchase of two, a pull) and "globalSeckillShop/leaveSeckillShop".
void addRacesReplies(const Value& actions);

// From the city: the ranking hub and its rank list, the flash sale, the discount shop with a
// re-roll and a purchase, the money cat with a pull.
Value racesDrive();

}  // namespace demo
