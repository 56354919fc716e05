#pragma once
// The divine weapons' part of the demo: the demo player's weapons (weapon 1 strengthened and
// worn by hero 1, weapon 2 with an entry at level 0, weapon 3 with a pending recast), the
// materials of weapon 1's next level, the replies of the weapon requests and the weapon drive.

#include "base/value.h"

namespace demo {

// Records 20 (the weapons) and 9 (weapon 1's power), and the items weapon 1's next level and
// a recast of two lines take.
void addWeaponLogin(const Value& loginData);

// "weapon/active" (weapon 2), "weapon/levelUp" (weapon 1 from 12 to 13), "weapon/wash" (lines 1
// and 2 of weapon 1 at level 13) and "weapon/washEnd" (save 1 keeps that result, 0 drops it);
// any other weapon refused (code 5). They follow the drive's order: the recast answers for weapon
// 1 as the strengthening left it.
void addWeaponReplies(const Value& actions, const Value& loginData);

// From the city: the weapon building on page 1, weapon 1 strengthened once, the recast tab, lines
// 1 and 2 checked, recast and saved, and both screens closed.
Value weaponDrive();

}  // namespace demo
