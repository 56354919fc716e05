/*
 * Sets up the tower's rounds from the stage's map row and corrects enemies by the floor's table
 * row. towerRow finds that row at the first enemy and forceAttrFix reuses it for the rest.
 */
#include "battle/gate/wdsy_gate.h"

#include "battle/buff/add_buffs.h"
#include "battle/gate/gate_records.h"
#include "battle/scene.h"
#include "battle/unit/object_model.h"
#include "config/tower.h"
#include "config/tsv.h"
#include "def/game_def.h"

namespace battle {

void WdsyGate::initRoundInfo() {
    const Value mapRes = scene.sceneCfg.get("mapRes");
    // A stage without a map, or a map row without a numeric width, falls back to the design width.
    const Value width = mapRes.isNil() ? Value() : tsv::dataRow("map_info", mapRes).get("mapWidth");
    roundMapWidth = width.isNumber() ? width.asNumber() : game::BATTLE_DESIGN_WIDTH;
    roundBattleAreaMoveDis = roundMapWidth;
    roundLimit = stageRoundLimit();
    run2NextMap = roundLimit > 1;
}

const Value& WdsyGate::towerRow() {
    // An empty optional means not looked up yet. A failed lookup stores nil, so a missing row is
    // not searched for again at each enemy.
    if (!towerRow_) {
        const Value table = scene.sceneCfg.get("useOtherCfg");
        const std::string name =
            table.isString() ? std::string(table.asString()) : config::towerTable(1);
        const Value row = tsv::commonRow(name, gateID);
        towerRow_ = row.isTable() ? row : Value();
    }
    return *towerRow_;
}

void WdsyGate::forceAttrFix(ObjectModel& unit) {
    if (unit.identity.faction == 1) return;
    const Value& row = towerRow();
    if (!row.isTable()) return;
    if (row.getNumber("enemyMP", 0) > 0) unit.setMP(row.getNumber("enemyMP"));
    // Either column is enough to start the correction.
    if (!row.get("damageC").isNil() || !row.get("hpC").isNil()) unit.objAttrsCorrect(row);
    const Value buff = row.get("enemyBuff");
    // An enemyBuff of 0 counts as none, just like an absent one.
    if (!buff.isNil() && buff != Value(0)) targetAddBuffs(&unit, unit, buff);
}

ResultLink::Posted WdsyGate::postEndResultToServer(ResultLink::OnOk onOk, ResultLink::OnErr onErr) {
    const Value chapter = scene.sceneCfg.get("chapter");
    return postRequest("tower/end",
                       {chapter.isNil() ? Value(1) : chapter, gateID, Value(winFlag(*this))},
                       std::move(onOk), std::move(onErr));
}

}  // namespace battle
