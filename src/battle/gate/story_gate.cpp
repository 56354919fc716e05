/*
 * Keeps the base gate's settings except for the round time and the button limits.
 */
#include "battle/gate/story_gate.h"

namespace battle {

void StoryGate::setGateArgs() {
    Gate::setGateArgs();
    battleTime = 180000;
    operatorBtnArgs = makeMap({{"canAutoSkill", makeList({true, false, true})},
                               {"canSpeed", makeList({true, false, 1})}});
}

}  // namespace battle
