#pragma once
// TestGate: the test mode (dungeon type 0). It adds no units, never ends a round or the battle
// by itself (the battle ends when it is cleaned, or at a headless driver's tick limit), fights
// manually and sends no result request.

#include "battle/gate/gate.h"

namespace battle {

class TestGate final : public Gate {
public:
    using Gate::Gate;

    std::tuple<bool, std::string, std::string> checkBattleEnd() const override {
        return {false, "", ""};
    }
    void checkBattleState() override {}

protected:
    void setGateArgs() override;
};

}  // namespace battle
