#pragma once
// Rules over the combat-power table `battle_power`: the power shown for a weapon.

#include <cstdint>

#include "base/value.h"

namespace config {

// The category of `battle_power` that holds weapon powers, keyed {1, qualification}.
inline constexpr int64_t kWeaponPowerCategory = 10;

// The power shown for a weapon: the server's value (its entry in the player's weapon record)
// when present and not 0, else `power` of the category-10 row keyed {1, qualification}; 0 when
// neither exists.
int64_t weaponPower(const Value& serverPower, int64_t qualification, const Value& battlePower);

}  // namespace config
