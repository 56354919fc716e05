#pragma once
// NormalGate: the chapter and dungeon modes (dungeon types 1 to 5, 7 and 11): a 90 s round,
// round 1 with both sides' wave 1 and every later round with the enemy wave of its number,
// enemies above id 1000 as monsters, 3 stars less the own units that died for good, and the
// result request "instance/end" (the coin trial, type 4, always reports a win).
//
// The other modes against computer-controlled enemies build on it.

#include "battle/gate/gate.h"

namespace battle {

class NormalGate : public Gate {
public:
    using Gate::Gate;

    int64_t calcStar() const override;
    ResultLink::Posted postEndResultToServer(ResultLink::OnOk onOk,
                                             ResultLink::OnErr onErr) override;

protected:
    void setGateArgs() override;
    void newRoundAddObjs() override;
    Ref<ObjectModel> createRoleObj(UnitId id) override;
    // Both sides' wave 1, for the modes that fight one wave.
    void addBothFirstWaves();
};

}  // namespace battle
