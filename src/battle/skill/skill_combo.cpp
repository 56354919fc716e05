// Skill combos: the bonus a hit earns on a target that already carries a combo's buff, and the
// combo follow-ups (the strike on the target's nearest teammate, the transfer of the node's
// effects to teammates carrying the same buff).
//
// Rows of skill_combo are keyed by combo id. A combo fires when the target carries a live buff
// named comboNeed; fired combos multiply the hit's damage in the order given, so a later combo
// multiplies a sum made by an earlier one's comboEffectDmgAdd bonus. The weather's
// comboBuffTimeAdd and comboDamageAdd maps, keyed by combo name, lengthen combo buffs and raise
// combo damage. Draws: the combo buffs' chances at the check; a boom formula when the follow-up
// is made; each transfer run as a node's effects do.

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "battle/buff/buff_model.h"
#include "battle/gate/gate.h"
#include "battle/scene.h"
#include "battle/skill/skill.h"
#include "battle/unit/object_model.h"
#include "config/tsv.h"
#include "utils/foo/arraytool.h"

namespace battle {

namespace {

constexpr double kTransferInterval = 200;  // ms between transfer runs
constexpr int64_t kTransferRuns = 6;

Value comboRow(const Value& comboId) {
    return tsv::dataRow("skill_combo", comboId);
}

// The target's teammates nearest first, as if it were searching: one unit.
finder::Units nearestTeammate(ObjectModel& target, const Value& distance = Value()) {
    return finder::getTargets(
        finder::casterOf(target), std::nullopt,
        makeMap({{"faction", 1}, {"noCaster", true}, {"range", 1}, {"distance", distance}}));
}

}  // namespace

Value Skill::onSkillComboEffect(ObjectModel& target, const Value& comboIds) {
    if (!caster || caster->hasBuffState("blind")) return Value();
    const Value weather = gate ? gate->weatherCfg : Value();
    auto weatherEntry = [&](const char* map, const Value& name) {
        return name.isNil() ? Value() : weather.get(map).get(name);
    };
    double per = 1;
    bool crit = false;
    Value fired = makeTable(), names = makeTable();
    bool anyRow = false;
    for (const Value& comboId : arraytool::listOrOne(comboIds)) {
        const Value row = comboRow(comboId);
        if (!row.isTable()) continue;
        anyRow = true;
        const Value name = row.get("name");
        const Value need = row.get("comboNeed");
        if (need.isString() && target.hasBuffName(need.asString())) {
            fired.asTable().append(comboId);
            if (row.get("comboStateBuffDel").truthy())
                target.clearBuff({}, std::nullopt, need.asString());
            if (const Value buffs = row.get("comboBuff"); !buffs.isNil())
                addBuffsToTarget(target, buffs,
                                 makeMap({{"lifeTime", weatherEntry("comboBuffTimeAdd", name)}}));
            if (const Value add = row.get("comboDamageAdd"); add.isNumber()) per *= add.asNumber();
            if (const Value add = weatherEntry("comboDamageAdd", name); add.isNumber())
                per *= add.asNumber();
            if (target.hasBuffState("comboEffectDmgAdd")) {
                const double extra = target.getBuffStateValue(
                    "comboEffectDmgAdd", [&](const BuffModel& b) -> std::optional<double> {
                        return b.value == name && !name.isNil() ? b.buffArgs.getNumber("dmgPer", 0)
                                                                : 0.0;
                    });
                if (extra > 0) per += extra;
            }
            if (row.get("comboDamageCrit") == Value(1)) crit = true;
            if (const Value effect = row.get("comboEffect"); effect.isTable())
                target.body.vproxy.call("showComboEffect", effect.deepCopy());
            if (BuffModel* shield = target.getBuffByType("jtBossShield"))
                shield->changebuffValue(-1);
        }
        if (!name.isNil()) names.asTable().append(name);
    }
    return makeMap({{"comboAddPer", per},
                    {"isComboDmgCrit", crit},
                    {"comboIds", fired},
                    {"calcComboAdd", anyRow ? names : Value()}});
}

void Skill::onSkillComboEffect2Others(ObjectModel& target, const Value& firedIds,
                                      const Value& nodeCfg) {
    if (!scene || !caster) return;
    ObjectModel* combined = &target;
    for (const Value& comboId : arraytool::listOrOne(firedIds)) {
        const Value row = comboRow(comboId);
        if (!row.isTable()) continue;
        if (const Value boom = row.get("otherTargetsBoom"); boom.isTable()) {
            const Value distance = boom.get(1).isNumber() ? boom.get(1) : Value(0);
            Value amount = boom.get(2);
            if (amount.isString()) amount = getFormulaVal(amount, env);
            const double damage = amount.toNumber(0);
            caster->addNextFrameFunc([this, combined, distance, damage] {
                for (ObjectModel* u : nearestTeammate(*combined, distance))
                    u->beAttack(caster, damage);
            });
        }
        const Value need = row.get("comboNeed");
        if (row.get("otherTargetsTrans") == Value(1) && nodeCfg.isTable() && need.isString()) {
            auto chosen = std::make_shared<std::set<UnitId>>();
            scene->addFuncTimer(
                kTransferInterval,
                [this, combined, need, nodeCfg, chosen] {
                    const finder::Units found = nearestTeammate(*combined);
                    if (found.empty()) return;
                    ObjectModel* next = found.front();
                    if (chosen->contains(next->id) || !next->hasBuffName(need.asString())) return;
                    chosen->insert(next->id);
                    onNodeTriggerTargets(nodeCfg, {next});
                },
                {}, kTransferRuns);
        }
    }
}

}  // namespace battle
