#include "battle/gate/pvp_gate.h"

namespace battle {

void PVPGate::setGateArgs() {
    Gate::setGateArgs();
    battleTime = 180000;
    fightModes.autoFight = true;
    operatorBtnArgs = makeMap(
        {{"canAutoSkill", makeList({true, false, true})}, {"canSpeed", makeList({true, true, 1})}});
}

}  // namespace battle
