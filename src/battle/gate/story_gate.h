#pragma once
// StoryGate: the first story (dungeon type 999). A scripted story adds every unit and drives the
// rounds; a 180 s round, main skills cast by themselves, no stars and no result request.

#include "battle/gate/gate.h"

namespace battle {

class StoryGate final : public Gate {
public:
    using Gate::Gate;

protected:
    void setGateArgs() override;
};

}  // namespace battle
