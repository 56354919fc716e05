#pragma once
// The hero tabs' part of the demo's veteran: hero 1's skins in every state with 8014 worn, the
// replies of the skin requests and the drive through the hub's skins tab.

#include "base/value.h"

namespace demo {

// Hero 1 wears 8014; 8014 is activated, the pieces and silver of 8013 are held (8011 is held
// by the bag's sample, 8012 is not held).
void addHeroTabsVeteran(const Value& loginData);

// "skin/active" and "skin/wear" of 8011, "skin/unWear" of hero 1, each with hero 1's new look.
void addHeroTabsReplies(const Value& actions, const Value& loginData);

// From the city: the hub of hero 1 by name, its skins tab, the previews of 8013, 8012 and 8011,
// 8011 activated and worn, the hub's close.
Value heroTabsDrive();

}  // namespace demo
