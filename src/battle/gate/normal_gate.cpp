#include "battle/gate/normal_gate.h"

#include <algorithm>

#include "battle/scene.h"

namespace battle {

namespace {

constexpr int64_t kFullStars = 3;

}  // namespace

void NormalGate::setGateArgs() {
    Gate::setGateArgs();
    battleTime = 90000;
    operatorBtnArgs = makeMap(
        {{"canAutoSkill", makeList({true, true, false})}, {"canSpeed", makeList({true, true, 1})}});
}

int64_t NormalGate::calcStar() const {
    auto own = scene.moreRecords.find(1);
    const int64_t deaths = own == scene.moreRecords.end() ? 0 : own->second;
    return std::max<int64_t>(0, kFullStars - deaths);
}

}  // namespace battle
