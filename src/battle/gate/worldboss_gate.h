#pragma once
// WorldbossGate: the world boss (dungeon type 9). Nine places a side, by unit id; with six or
// more own heroes the own side takes the nine-place lists. Own heroes 6 to 9 cast their main
// skill by themselves, and the own side's attack grows by the battle's addData. The result
// request "worldBoss/fightEnd" reports the damage the boss took.

#include "battle/gate/normal_gate.h"

namespace battle {

class WorldbossGate final : public NormalGate {
public:
    using NormalGate::NormalGate;

    void forceAttrFix(ObjectModel& unit) override;
    ResultLink::Posted postEndResultToServer(ResultLink::OnOk onOk,
                                             ResultLink::OnErr onErr) override;
    // The hurt of the world boss units in round 1's damage records.
    double bossDamage() const;

protected:
    void setGateArgs() override;
    void onPlayStartAni() override;
    void newRoundAddObjs() override { addBothFirstWaves(); }
    Ref<ObjectModel> createRoleObj(UnitId id) override;
    void onNewRoundOther() override;
};

}  // namespace battle
