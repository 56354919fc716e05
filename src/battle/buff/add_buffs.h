#pragma once
// targetAddBuffs: adding a buff list to a unit, the one way every adder (skills, scene and
// weather buffs, heavy hits, the battle story) gives buffs.
//
// FIXME: a least form; the buffs' chances, immunities, overlay rules and the buff model come
// with the buffs. Until then no buff is added and the list of added buffs is empty.

#include <vector>

#include "base/value.h"
#include "battle/forward.h"

namespace battle {

class FormulaEnv;

// caster may be null (scene, weather and story buffs); env is the adder's formula environment.
std::vector<BuffModel*> targetAddBuffs(ObjectModel* caster, ObjectModel& target,
                                       const Value& buffList, const Value& extraArgs = Value(),
                                       const FormulaEnv* env = nullptr);

}  // namespace battle
