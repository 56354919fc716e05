// The unit's weapon skill, the common skill of a treasure suit and the list of its summons.

#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/log.h"
#include "base/symbol.h"
#include "battle/buff/add_buffs.h"
#include "battle/formula_env.h"
#include "battle/gate/gate.h"
#include "battle/scene.h"
#include "battle/skill/common_skill.h"
#include "battle/skill/skill.h"
#include "battle/unit/object_model.h"
#include "battle/unit/summon_obj_model.h"
#include "config/tsv.h"
#include "config/weapon_skill.h"
#include "utils/easy/config.h"

namespace battle {

namespace {

constexpr std::string_view kTag = "[battle][weapon]";
// Value of targetType that makes initWeaponSkill publish the skill to the unit's whole side as
// well. A row without targetType reads as 1 and stays with its holder.
constexpr int64_t kSharedWithSide = 2;

// The rows of the weapon skill: level -> row.
Value weaponSkillLevels(const Value& skillId) {
    // A nil result stands for no rows, whether the configuration is not loaded or the weapon has
    // no skill id; initWeaponSkill then ends at its row check.
    if (!::alterConfigs || skillId.isNil()) return Value();
    return ::alterConfigs->weapon_skill.get(skillId);
}

}  // namespace

// Builds the suit's common skill and files it among the passives by id. A missing or 0 id, a
// non-integral one, or one without a skill_common row leaves the unit as it was.
void ObjectModel::initCommonSkill() {
    const Value id = identity.data.get("treasureSuitSkillId");
    if (id.isNil() || id == Value(0)) return;
    if (!id.isIntegral() || !tsv::dataRow("skill_common", id).isTable()) return;
    auto made = std::make_unique<CSkill>(scene, this, id.asInt());
    // The plain pointer is taken before the move because made gives up the skill on the next line,
    // while the id is still needed for the slot.
    CSkill* raw = made.get();
    adoptSkill(std::move(made));
    // NOTE: a passive of the same id keeps its place, so its timeline still runs through the
    // owner's queue; the common skill listens all the same.
    if (!slots.pSkills.try_emplace(raw->id, raw).second)
        logf(LogLevel::Warn, kTag, "unit {}: common skill {} shares the id of a passive skill",
             this->id, raw->id);
}

// Resolves weapon to skill to level row and caches the cells that checkWeaponSkillEffect reads.
// Each early return leaves slots.weaponSkillInfoTb unset, which that method takes as having no
// skill of its own.
void ObjectModel::initWeaponSkill() {
    const Value info = identity.data.get("weaponInfo");
    if (!info.isTable()) return;
    // weaponInfo is positional: the weapon's id at 1 and its level at 2, with a missing level read
    // as 0.
    const Value weaponId = info.get(1);
    const int64_t weaponLevel = info.get(2).toInt(0);
    const Value skillId = tsv::commonRow("weapon", weaponId).get("skill");
    if (skillId.isNil() || skillId == Value(0)) return;
    const Value levels = weaponSkillLevels(skillId);
    // The weapon's level is not used as the row key directly; it is first mapped to a skill level,
    // and a result of 0 or less means no skill.
    const int64_t level = config::weaponSkillLevel(levels, weaponLevel);
    const Value row = level > 0 ? levels.get(level) : Value();
    if (!row.isTable()) return;
    // The nested cells are deep copies, so a change to the unit's table cannot reach the
    // configuration rows that other units read.
    slots.weaponSkillInfoTb = makeMap({{"level", level},
                                       {"triggerPoint", row.getInt("triggerPoint", 1)},
                                       {"conditon", row.get("conditon").deepCopy()},
                                       {"attrAdd", row.get("attrAdd").deepCopy()},
                                       {"enemyBuffs", row.get("enemyBuffs").deepCopy()}});
    if (row.getInt("targetType", 1) == kSharedWithSide && gate) {
        // The holder's id goes on the copy only. The unit's own row therefore has no
        // originHolderId and passes the holder test in checkWeaponSkillEffect, while the side's
        // copy is subject to it.
        Value shared = slots.weaponSkillInfoTb.deepCopy();
        shared.set("originHolderId", this->id);
        gate->addTeamWeaponSkillEffectData(identity.faction, shared);
    }
}

// Runs the weapon skills that apply to this unit at a trigger point, its own and those shared with
// its side, and returns the summed attrAdd values for attrName. Rows of 30 and 20 give 50. The
// call is more than a query: a row that passes its condition also puts its enemyBuffs on the
// target, even when it adds nothing to attrName.
double ObjectModel::checkWeaponSkillEffect(int point, std::string_view attrName,
                                           ObjectModel* target) {
    const bool own = slots.weaponSkillInfoTb.isTable();
    const Value sharedList = gate ? gate->getTeamWeaponSkillEffectData(identity.faction) : Value();
    const Table* shared = sharedList.tablePtr();
    if (!own && (!shared || shared->empty())) return 0;
    // The cells and the formula names, interned once.
    static const Value kTriggerPoint("triggerPoint"), kOriginHolderId("originHolderId"),
        kLevel("level"), kCondition("conditon"), kAttrAdd("attrAdd"), kEnemyBuffs("enemyBuffs");
    // Nothing listens at this point: no row to list, no formula to build an environment for.
    bool listened = own && slots.weaponSkillInfoTb.getInt(kTriggerPoint, 1) == point;
    if (!listened && shared)
        shared->forEachIndex([&](int64_t, const Value& r) {
            // The walk has no early exit, so a match already found is carried through the
            // remaining rows.
            listened = listened || r.getInt(kTriggerPoint, 1) == point;
        });
    if (!listened) return 0;
    // Every row is listed before any runs: up to four in place, more on the heap.
    std::array<Value, 4> inPlace;
    std::vector<Value> spilled;
    size_t count = 0;
    auto list = [&](const Value& r) {
        if (count < inPlace.size()) {
            inPlace[count] = r;
        } else {
            // The fifth row moves the listing to the heap, taking the first four along to keep the
            // order. With one own row and five shared ones, spilled ends up with all six.
            if (spilled.empty()) spilled.assign(inPlace.begin(), inPlace.end());
            spilled.push_back(r);
        }
        ++count;
    };
    if (own) list(slots.weaponSkillInfoTb);
    if (shared) shared->forEachIndex([&](int64_t, const Value& r) { list(r); });
    // The span is formed only after the last row is listed, since a growing vector would move its
    // elements from under it.
    const std::span<const Value> candidates = count <= inPlace.size()
                                                  ? std::span<const Value>(inPlace.data(), count)
                                                  : std::span<const Value>(spilled);
    static const Symbol kSkillLevel("skillLevel"), kSkillRealLevel("skillRealLevel"),
        kHolder("holder"), kTarget("target"), kWeaponLevel("weaponLevel");
    double sum = 0;
    for (const Value& c : candidates) {
        if (c.getInt(kTriggerPoint, 1) != point) continue;
        if (const Value holder = c.get(kOriginHolderId); !holder.isNil()) {
            // The holder already counts its own row, so its shared copy is skipped; otherwise unit
            // 3 would gain its bonus twice. A holder that has died still counts as long as the
            // scene can find it.
            if (holder.toInt(0) == this->id || !scene->getObjIncludeDead(holder.toInt(0))) continue;
        }
        // Each row gets a fresh environment, so the weaponLevel of one skill cannot leak into the
        // formulas of the next.
        FormulaEnv env(scene, this);
        env.reserve(3);
        // Both skill levels are fixed at 1; a formula that should scale has to use weaponLevel,
        // which carries the skill level cached by initWeaponSkill.
        env.set(kSkillLevel, Value(1));
        env.set(kSkillRealLevel, Value(1));
        env.setUnit(kHolder, this);
        env.setUnit(kTarget, target);
        env.set(kWeaponLevel, c.get(kLevel));
        // A row without a condition applies unconditionally; a false one skips both the attributes
        // and the buffs.
        if (const Value cond = c.get(kCondition); !cond.isNil())
            if (!getFormulaVal(cond, env).truthy()) continue;
        if (const Table* add = c.get(kAttrAdd).tablePtr())
            add->forEach([&](const Value& name, const Value& value) {
                if (name.isString() && name.asString() == attrName)
                    sum += getFormulaVal(value, env).toNumber(0);
            });
        // Without a target only the buffs are left out; the attributes above have already been
        // added.
        if (const Value buffs = c.get(kEnemyBuffs); !buffs.isNil() && target)
            targetAddBuffs(this, *target, buffs, Value(), &env);
    }
    return sum;
}

// --- Summons -------------------------------------------------------------------------------------

void ObjectModel::addSummonObj(ObjectModel& summon) {
    // The list holds plain pointers and does not own the summons.
    identity.summonObjTb.push_back(&summon);
}

void ObjectModel::callSummonObjAttack(int64_t slot, ObjectModel* target) {
    // A summon passes no attacks on, so the order goes one level down from the master and no
    // further.
    if (identity.isSummonObj) return;
    for (ObjectModel* s : identity.summonObjTb)
        if (s->identity.isFollowMasterFight)
            if (auto* summon = dynamic_cast<SummonObjModel*>(s))
                summon->onMasterStartAttack(slot, target);
}

void ObjectModel::removeSummonObjs() {
    if (identity.isSummonObj || identity.summonObjTb.empty()) return;
    // The list is emptied before any summon dies, so whatever setDead does to summonObjTb cannot
    // disturb the loop.
    std::vector<ObjectModel*> list;
    list.swap(identity.summonObjTb);
    // Summons that do not follow the master's fight are dropped from the list but stay alive.
    for (ObjectModel* s : list)
        if (s->identity.isFollowMasterFight) s->setDead(nullptr);
}

}  // namespace battle
