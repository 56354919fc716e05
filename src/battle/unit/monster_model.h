#pragma once
// MonsterModel: a unit of the enemy side in the modes against computer-controlled enemies. It
// takes its boss flags from its record and its skill levels from its level and quality; a world
// boss stands at game::WORLD_BOSS_POS whatever its record says.

#include "battle/unit/object_model.h"

namespace battle {

class MonsterModel final : public ObjectModel {
public:
    using ObjectModel::ObjectModel;

    // The unit's own set-up on a prepared copy of the record.
    bool init(const Value& battleCard, const Value& summonData = Value()) override;

    std::string_view typeName() const override { return "MonsterModel"; }
};

// The skill levels of a monster of level and quality: slots 1 to 4.
std::array<int64_t, 4> monsterSkillLevels(int64_t level, int64_t quality);

// The unit a splitting mode makes for an id: a MonsterModel above 1000, else a plain unit.
Ref<ObjectModel> makeSplitRoleObj(Scene& scene, UnitId id);

}  // namespace battle
