#pragma once
// WdsyGate: the tower (dungeon type 12). The map width comes from the stage's map row and every
// round moves on by one width; each round brings fresh units of both sides; the floor's row of
// the tower table corrects the enemies. No stars; the result request is "tower/end".

#include "battle/gate/normal_gate.h"

namespace battle {

class WdsyGate final : public NormalGate {
public:
    using NormalGate::NormalGate;

    int64_t calcStar() const override { return 0; }
    void forceAttrFix(ObjectModel& unit) override;
    ResultLink::Posted postEndResultToServer(ResultLink::OnOk onOk,
                                             ResultLink::OnErr onErr) override;

protected:
    void initRoundInfo() override;
    void newRoundAddObjs() override { addBothFirstWaves(); }

private:
    // The floor's row of the tower table, looked up once; nil without one.
    const Value& towerRow();

    std::optional<Value> towerRow_;
};

}  // namespace battle
