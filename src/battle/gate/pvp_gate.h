#pragma once
// PVPGate: the arenas (dungeon types 100 to 106): a 180 s round, both sides' wave 1, main skills
// cast by themselves from the start, no stars.
//
// FIXME: the arenas' result requests and replays come with the battle modes.

#include "battle/gate/gate.h"

namespace battle {

class PVPGate : public Gate {
public:
    using Gate::Gate;

protected:
    void setGateArgs() override;
};

}  // namespace battle
