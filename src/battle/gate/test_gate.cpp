/*
 * Replaces the base round time with 99999000 ms, nearly 28 hours, and switches autoFight to
 * manual.
 */
#include "battle/gate/test_gate.h"

namespace battle {

void TestGate::setGateArgs() {
    Gate::setGateArgs();
    battleTime = 99999000;
    fightModes.autoFight = false;
    fightModes.manual = true;
    operatorBtnArgs = makeMap({{"canAutoSkill", makeList({false, false, false})},
                               {"canSpeed", makeList({false, true, 1})}});
}

}  // namespace battle
