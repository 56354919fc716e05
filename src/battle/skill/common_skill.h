#pragma once
// CSkill: a common skill, the lighter passive skill of a treasure suit, from the design table
// skill_common. It has no timeline: on its event it adds buffs to its targets and may store
// one-hit bonuses on its owner, which the owner's next damage reads and clears.

#include <cstdint>
#include <optional>

#include "base/value.h"
#include "battle/forward.h"
#include "battle/skill/skill.h"

namespace battle {

class CSkill final : public PSkill {
public:
    // Registers the row's trigger on the event bus. A row without prob, or without a known
    // pSkillType, registers nothing and is logged.
    CSkill(Scene* scene, ObjectModel* owner, int64_t id);

    // A copy of the common skill row, or an empty record.
    static Value getCommonSkillCfg(int64_t id);

    // One event: the targets (absent targetType none; 0 the event's targetId when alive; any
    // other the finder's result for the owner) get the row's buffs, and for each target the
    // owner's one-hit records get onceAddAttrs added.
    void onTriggerPSkill(const Value& eventArgs);

    std::optional<UnitId> curTargetId;  // the targetId of the last event

private:
    void registerCommonTrigger();
};

}  // namespace battle
