#pragma once
// PVPGate: the arenas (dungeon types 100 to 106, and any unknown type): a 180 s round, both
// sides' wave 1 as plain units, main skills cast by themselves from the start, no stars, and the
// result request of the arena type with the battle's replay record. Type 106 and unknown types
// send nothing and show the end view at once.

#include "battle/gate/gate.h"

namespace battle {

class PVPGate : public Gate {
public:
    using Gate::Gate;

    ResultLink::Posted postEndResultToServer(ResultLink::OnOk onOk,
                                             ResultLink::OnErr onErr) override;

protected:
    void setGateArgs() override;
    void onPlayStartAni() override;
    void newRoundAddObjs() override;
};

}  // namespace battle
