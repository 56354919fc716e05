#pragma once
// The UI kit's conditions (module condition_easy): whether the player can pay a weapon's next
// strengthening step.

#include <string>

#include "base/value.h"
#include "uieasy/table.h"

namespace uieasy {

struct StrengthenCheck {
    bool ok = true;
    std::string reason;  // "silver", "chip" or "item" when not ok
};
// Whether the player can pay the weapon's next strengthening step from its current level (0
// before it is activated); a step without a row costs nothing.
StrengthenCheck checkWeaponStrengthen(const Value& weaponId, const Value& level);

void addConditionEasy(Table& table);

}  // namespace uieasy
