#pragma once
// The gear pickers' part of the demo: the weapon choice's wear and take-off replies and the
// pickers' drive (the weapon choice over hero 1's hub, then the trick selection over the hero
// selection of stage 10101).

#include "base/value.h"

namespace demo {

// "weapon/wear" of weapon 2 on hero 1 (weapon 2 worn, weapon 1 taken off that hero, the power
// 500 higher), any other refused (code 5); "weapon/unWear" of weapon 2 or 1 (worn by nobody),
// any other refused.
void addPickersReplies(const Value& actions, const Value& loginData);

// From the city: hero 1's hub, the weapon choice stacked by name, weapon 2 worn (the hub's weapon
// tab shows it), the choice again and weapon 2 taken off; then the hero selection of stage 10101,
// the trick selection stacked by name with trick 1, trick 3 equipped and its icon on the bar.
Value pickersDrive();

}  // namespace demo
