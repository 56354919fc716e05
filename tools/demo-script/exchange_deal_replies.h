#pragma once
// The demo's currency exchange: four silver buys and one hero-experience buy used today, the
// stamina and hero-experience price lists (1 and 4), the veteran's stamina potions, the replies
// of the four exchange requests and exchange-drive.json.

#include "base/value.h"

namespace demo {

void addDealLogin(const Value& loginData);
// The veteran holds three stamina potions (945).
void addDealVeteran(const Value& loginData);
// "buySomeThing/buySilver" of 1 (one entry) and of 5 (five entries), "buyHeroExp" of 1,
// "buyPveStamina", "items/use" of 945 (added to the choices there); any other count refused.
void addDealReplies(const Value& actions);

// From the city: the top bar's silver plus, a buy, the multi-buy, the stamina tab.
Value dealDrive();

}  // namespace demo
