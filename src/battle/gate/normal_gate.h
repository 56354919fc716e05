#pragma once
// NormalGate: the chapter and dungeon modes (dungeon types 1 to 5, 7 and 11): a 90 s round,
// round 1 with both sides' wave 1 and every later round with the enemy wave of its number, and
// 3 stars less the own units that died for good.
//
// FIXME: the result request "instance/end" and the split of enemy units into monsters come with
// the battle modes.

#include "battle/gate/gate.h"

namespace battle {

class NormalGate : public Gate {
public:
    using Gate::Gate;

    int64_t calcStar() const override;

protected:
    void setGateArgs() override;
};

}  // namespace battle
