#pragma once
// The hero tabs' part of the demo's veteran: hero 1's skins in every state with 8014 worn, bond
// 101 at level 2, a pending training result with a loss, weapon 3 with two secondary lines, the
// replies of the tabs' requests and the drive through the hub's five tabs.

#include "base/value.h"

namespace demo {

// Hero 1 wears 8014; 8014 is activated, the pieces and silver of 8013 are held (8011 is held
// by the bag's sample, 8012 is not held). Its bond 101 is at level 2 (hero 4 raised to the
// third star with hero 7), its training result
// +3, 0, -2, +1, 0 is pending and it wears weapon 3 (level 12).
void addHeroTabsVeteran(const Value& loginData);

// "skin/active" and "skin/wear" of 8011, "skin/unWear" of hero 1, each with hero 1's new look;
// "heros/connectLevelUp" (bond 101 to level 3), "heros/culture" (+2, +1, 0, 0, +1),
// "heros/cultureEnd", "weapon/unWear", and the gear's "treasure/unWear" letting treasure 6 off
// before it refuses treasure 2.
void addHeroTabsReplies(const Value& actions, const Value& loginData);

// From the city: the hub of hero 1 by name; the skins tab (8011 activated and worn), the bonds
// tab (bond 101 levelled up), the training tab (trained again and saved), the treasure tab
// (wear all, take all off up to the refusal), the weapon tab (taken off), the hub's close.
Value heroTabsDrive();

}  // namespace demo
