#pragma once
// Rules over the weapon skill table `weapon_skill`: the skill level a weapon has.

#include <cstdint>

#include "base/value.h"

namespace config {

// The level of a weapon's skill at weapon level weaponLevel: the highest level whose `openLevel`
// (10 x the level when absent) the weapon has reached; 0 below the first. levels: level -> row,
// one skill of the derived lookup `weapon_skill`. The screens and the battle take the same
// level, so a weapon past the last open level keeps the skill's top level.
int64_t weaponSkillLevel(const Value& levels, int64_t weaponLevel);

}  // namespace config
