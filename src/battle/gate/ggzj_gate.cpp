/*
 * Carries each card's HP and MP from one battle to another as fractions of its maximum.
 * forceAttrFix applies the stored fractions to a unit, and statusRecords writes the new ones,
 * which postEndResultToServer sends with the win flag. The result must be decided before both the
 * end recovery and the records, as each depends on it.
 */
#include "battle/gate/ggzj_gate.h"

#include <cmath>

#include "battle/gate/gate_records.h"
#include "battle/scene.h"
#include "battle/unit/object_model.h"

namespace battle {

namespace {

constexpr int64_t kNoEndRecoveryType = 2;
constexpr double kLeaveDelay = 1;

// Empty until setGauntletTypeSource is called; gauntletType then answers 1, so the end recovery
// stays on.
std::function<int64_t()>& typeSource() {
    static std::function<int64_t()> source;
    return source;
}

// Rounds down to three decimals: 2 of 3 HP is kept as 0.666.
double floor3(double v) {
    return std::floor(v * 1000) / 1000;
}

double fraction(double now, double max) {
    return max > 0 ? now / max : 0.0;
}

}  // namespace

void setGauntletTypeSource(std::function<int64_t()> source) {
    typeSource() = std::move(source);
}

int64_t gauntletType() {
    return typeSource() ? typeSource()() : 1;
}

void GgzjGate::forceAttrFix(ObjectModel& unit) {
    Gate::forceAttrFix(unit);
    const Value status = data.get(unit.identity.faction == 1 ? "statusData" : "enemyStatusData");
    const Value entry = status.getPath({"cards", unit.identity.cardId});
    if (!entry.isTable()) return;
    // An entry without hpPer counts as 0, so that unit leaves too. The timer captures the id and
    // side, not the unit, which may be gone when it fires.
    if (entry.getNumber("hpPer", 0) <= 0) {
        const UnitId id = unit.id;
        const int64_t faction = unit.identity.faction;
        scene.addFuncTimer(kLeaveDelay,
                           [this, id, faction] { scene.onDelDeadObjById(id, faction, false); });
        return;
    }
    // With 1000 HP and hpPer 0.4 the unit gets 400; a missing mpPer gives 0 MP.
    unit.setHP(unit.hp() * entry.getNumber("hpPer", 0));
    unit.setMP(unit.mp() * entry.getNumber("mpPer", 0));
}

void GgzjGate::onBattleEnd() {
    if (result != "win" || gauntletType() == kNoEndRecoveryType) return;
    const IdMap<ObjectModel>& own = scene.getHerosMap(1);
    for (UnitId id : own.keys()) {
        ObjectModel* u = own.find(id);
        if (!u || u->isAlreadyDead()) continue;
        const double mp = u->attrValue(Attr::mpRecoverOnBattleEnd);
        if (mp > 0) u->resumeMp(mp, true);
    }
}

std::pair<Value, Value> GgzjGate::statusRecords() {
    // The own record is extended, so cards that did not fight keep their earlier entries; the
    // enemy record starts empty.
    Value mine = data.get("statusData");
    if (!mine.isTable()) {
        mine = makeTable();
        data.set("statusData", mine);
    }
    Value enemy = makeTable();
    const bool won = result == "win";
    for (const Ref<ObjectModel>& u : scene.allHerosList()) {
        // After a win no enemy cards are recorded, and the enemy record holds only instanceId.
        if (u->identity.isSummonObj || (u->identity.faction != 1 && won)) continue;
        Value& record = u->identity.faction == 1 ? mine : enemy;
        if (!record.get("cards").isTable()) record.set("cards", makeTable());
        record.get("cards").set(u->identity.cardId,
                                makeMap({{"hpPer", floor3(fraction(u->hpNow(), u->hp()))},
                                         {"mpPer", floor3(fraction(u->mpNow(), u->mp()))},
                                         {"isZhujun", u->identity.data.get("isZhuJunCard")}}));
    }
    mine.set("instanceId", scene.sceneID);
    enemy.set("instanceId", scene.sceneID);
    return {mine, enemy};
}

ResultLink::Posted GgzjGate::postEndResultToServer(ResultLink::OnOk onOk, ResultLink::OnErr onErr) {
    auto [mine, enemy] = statusRecords();
    // The last two digits of the scene id: 80312 gives 12.
    const int64_t enemyIdx = scene.sceneID.toInt(0) % 100;
    return postRequest("chaos/fightEnd", {Value(enemyIdx), Value(winFlag(*this)), enemy, mine},
                       std::move(onOk), std::move(onErr));
}

}  // namespace battle
