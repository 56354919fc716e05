#pragma once
// YJGate: the race (dungeon type 6). The own side runs along a long map to the goal; enemies
// stand at their map places and join when the battle area reaches them. The area widens by a
// screen once no enemy inside it is left and the screen has caught up with its right edge; the
// camera follows the leading hero. The race is won once the goal is reached and every enemy let
// in is dead for good; it is lost when the own side is.

#include "battle/gate/normal_gate.h"

namespace battle {

class YJGate final : public NormalGate {
public:
    using NormalGate::NormalGate;

    void onNewRoundStart() override;
    std::tuple<bool, std::string, std::string> checkBattleEnd() const override;
    bool checkRoundEnd() const override { return false; }

    double cameraX = 0;
    bool goalReached = false;

protected:
    void setGateArgs() override;
    void init2() override;
    void newRoundAddObjs() override;
    void onGateUpdate(double dt) override;
    void onBattleEnd() override;

private:
    // Queues the enemies of wave 1 not yet let in whose map x lies inside the area; true when
    // any was queued.
    bool addEnemiesInArea();
    void advanceArea();

    double areaStep_ = 0;
    double checkCounter_ = 0;
};

}  // namespace battle
