#pragma once
// SummonObjModel: a unit a skill calls into the battle. It belongs to its master, stands beside
// it or at the edge of the battle area, walks at twice the card speed, lives lifeTime ms and
// dies once its master is dead for good. A summon that follows its master's fight starts no
// fight of its own: it strikes when its master casts, with its own skill of the same slot.

#include <cstdint>

#include "battle/unit/object_model.h"

namespace battle {

class SummonObjModel final : public ObjectModel {
public:
    static constexpr double kDefaultLifeTime = 999999;

    using ObjectModel::ObjectModel;

    // summonArgs: {isFollowFight, lifeTime (ms), pos {refer, x, y}}; the master is masterObj,
    // set before. False when the unit's own set-up fails.
    bool init(const Value& battleCard, const Value& summonArgs) override;
    // The unit's tick, then the life time and the master's death.
    void update(double dtMs) override;
    // The master casts the skill of the slot at target.
    void onMasterStartAttack(int64_t skillOrderIdx, ObjectModel* target);

    std::string_view typeName() const override { return "SummonObjModel"; }

    double lifeTime = kDefaultLifeTime;
};

}  // namespace battle
