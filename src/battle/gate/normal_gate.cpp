/*
 * Supplies the settings, waves, stars and end request that the derived modes inherit or replace
 * one by one. The base setGateArgs runs first, so the values set here win over its own.
 */
#include "battle/gate/normal_gate.h"

#include "battle/gate/gate_records.h"
#include "battle/scene.h"
#include "battle/unit/monster_model.h"

namespace battle {

namespace {

constexpr int64_t kOwnHerosMax = 6;

}  // namespace

void NormalGate::setGateArgs() {
    Gate::setGateArgs();
    battleTime = 90000;
    operatorBtnArgs = makeMap(
        {{"canAutoSkill", makeList({true, true, false})}, {"canSpeed", makeList({true, true, 1})}});
}

void NormalGate::newRoundAddObjs() {
    // Own wave 1 is added in round 1 alone: round 3, for example, adds enemy wave 3 and no own
    // units.
    if (curRound == 1) addCardRoles(1, 1);
    addCardRoles(2, curRound);
}

void NormalGate::addBothFirstWaves() {
    addCardRoles(1, 1);
    addCardRoles(2, 1);
}

Ref<ObjectModel> NormalGate::createRoleObj(UnitId id) {
    return makeSplitRoleObj(scene, id);
}

int64_t NormalGate::calcStar() const {
    return starsFromOwnDeaths(scene);
}

ResultLink::Posted NormalGate::postEndResultToServer(ResultLink::OnOk onOk,
                                                     ResultLink::OnErr onErr) {
    const int64_t win = gateType == GateType::coin ? 1 : winFlag(*this);
    const double silver = ownTotalDamage(scene);
    // A battle without a star rating sends 0, since gateStar may be empty.
    return postRequest("instance/end",
                       {scene.sceneID, Value(gateStar.value_or(0)), Value(win),
                        ownWaveCardIds(*this, kOwnHerosMax, true), Value(silver)},
                       std::move(onOk), std::move(onErr));
}

}  // namespace battle
