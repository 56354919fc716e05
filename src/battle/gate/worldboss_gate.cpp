/*
 * Builds on NormalGate's settings for a fight against a world boss and sizes the places by
 * factionNumber. setGateArgs must fix that number first, since the count of own heroes, the choice
 * of units with automatic main skills and the card ids in the end request all use it. The reported
 * damage is read from the damage records, not from the boss's HP.
 */
#include "battle/gate/worldboss_gate.h"

#include "battle/gate/gate_records.h"
#include "battle/scene.h"
#include "battle/unit/object_model.h"

namespace battle {

namespace {

constexpr int64_t kNinePlacesFrom = 6;
constexpr UnitId kAutoMainSkillFrom = 6;

}  // namespace

void WorldbossGate::setGateArgs() {
    NormalGate::setGateArgs();
    // Changes one entry of the map that NormalGate::setGateArgs has just built, so canAutoSkill
    // keeps its value from there.
    operatorBtnArgs.set("canSpeed", makeList({false, false, 1}));
    factionNumber = factionSizeOf(gateType);
    battleAreaPosArgs.useObjIdAsPosId = true;
    const Value wave = data.getPath({"roleData", "cards", 1});
    int64_t own = 0;
    // Counts filled places, not the highest id: heroes at 1, 2 and 9 make three, and the own side
    // keeps its usual lists.
    for (int64_t id = 1; id <= factionNumber; ++id)
        if (wave.get(id).isTable()) ++own;
    if (own >= kNinePlacesFrom) {
        battleAreaPosArgs.lStartPosTb = "lStartPosTb2";
        battleAreaPosArgs.lRun2PosTb = "lRun2PosTb2";
    }
    battleAreaPosArgs.rStartPosTb = "rStartPosTb2";
    battleAreaPosArgs.rRun2PosTb = "rRun2PosTb2";
}

void WorldbossGate::onPlayStartAni() {
    if (weatherId.isNumber() && weatherId.asNumber() > 0)
        scene.vproxy.notify("", "showWeatherAni", weatherId);
}

Ref<ObjectModel> WorldbossGate::createRoleObj(UnitId id) {
    Ref<ObjectModel> unit = NormalGate::createRoleObj(id);
    // The upper bound keeps ids beyond the own places out of the automatic casting.
    if (id >= kAutoMainSkillFrom && id <= factionNumber) unit->fight.isAutoMainSkillObj = true;
    return unit;
}

void WorldbossGate::onNewRoundOther() {
    scene.vproxy.notify("mainarea", "initWorldBoss", data.get("battleExInfo"));
}

void WorldbossGate::forceAttrFix(ObjectModel& unit) {
    if (unit.identity.faction != 1) return;
    const Value add = data.getPath({"battleExInfo", "addData"});
    // The two bonuses add up before they are applied: 5 and 3 raise both kinds of attack by 8, and
    // a missing one counts as 0.
    const double per = add.getNumber("oneAdd", 0) + add.getNumber("jtAdd", 0);
    if (per == 0) return;
    unit.addOriginAttrPerAdd("attack", per);
    unit.addOriginAttrPerAdd("magicAttack", per);
}

double WorldbossGate::bossDamage() const {
    auto round = scene.damageRecords.find(1);
    if (round == scene.damageRecords.end()) return 0;
    double hurt = 0;
    for (const auto& [id, record] : round->second) {
        const ObjectModel* u = scene.getObjIncludeDead(id);
        if (!u) {
            // A record can outlive its unit's place in the scene, so the list of all heroes is
            // searched before the record is passed over.
            for (const Ref<ObjectModel>& made : scene.allHerosList())
                if (made->id == id) u = made.get();
        }
        if (u && u->identity.isWorldBoss) hurt += record.hurt.value_or(0);
    }
    return hurt;
}

ResultLink::Posted WorldbossGate::postEndResultToServer(ResultLink::OnOk onOk,
                                                        ResultLink::OnErr onErr) {
    return postRequest(
        "worldBoss/fightEnd",
        {ownWaveCardIds(*this, factionNumber, false), Value(bossDamage()), Value(winFlag(*this))},
        std::move(onOk), std::move(onErr));
}

}  // namespace battle
