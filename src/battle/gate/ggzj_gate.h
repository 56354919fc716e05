#pragma once
// GgzjGate: the gauntlet (dungeon type 8). Heroes of both sides carry their HP and MP from one
// fight of the trial to the next: the battle's statusData and enemyStatusData hold, by card id,
// the fractions left; a hero with none left leaves the battle 1 ms after its creation. A won
// fight gives the own heroes their end-of-battle MP, and "chaos/fightEnd" reports both sides'
// fractions.

#include <functional>

#include "battle/gate/normal_gate.h"

namespace battle {

// The type of the player's gauntlet record (1 when nothing is set); the client sets the source.
void setGauntletTypeSource(std::function<int64_t()> source);
int64_t gauntletType();

class GgzjGate final : public NormalGate {
public:
    using NormalGate::NormalGate;

    void forceAttrFix(ObjectModel& unit) override;
    ResultLink::Posted postEndResultToServer(ResultLink::OnOk onOk,
                                             ResultLink::OnErr onErr) override;
    // {myStatus, enemyStatus} as the request sends them.
    std::pair<Value, Value> statusRecords();

protected:
    void newRoundAddObjs() override { addBothFirstWaves(); }
    void onBattleEnd() override;
};

}  // namespace battle
