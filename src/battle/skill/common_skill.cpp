/*
 * Turns a row of skill_common into a listener on the scene's event bus. The constructor copies the
 * row into the PSkill base and registers one trigger; the rest runs when the bus calls back into
 * onTriggerPSkill, which picks targets, adds buffs and stores one-hit bonuses. The registered
 * callback captures `this`, so the skill has to stay alive for as long as its registration does.
 */
#include "battle/skill/common_skill.h"

#include <string>

#include "base/log.h"
#include "battle/buff/add_buffs.h"
#include "battle/event.h"
#include "battle/scene.h"
#include "battle/unit/finder.h"
#include "battle/unit/object_model.h"
#include "config/tsv.h"

namespace battle {

namespace {

constexpr std::string_view kTag = "[battle][cskill]";

}  // namespace

Value CSkill::getCommonSkillCfg(int64_t id) {
    const Value row = tsv::dataRow("skill_common", Value(id));
    return row.isTable() ? row.deepCopy() : makeTable();
}

CSkill::CSkill(Scene* ownScene, ObjectModel* owner, int64_t skillId)
    : PSkill(Bare{}, ownScene, owner, skillId, getCommonSkillCfg(skillId)) {
    logf(LogLevel::Debug, kTag, " --- cskill skillId={}", id);
    registerCommonTrigger();
}

void CSkill::registerCommonTrigger() {
    if (!scene || !caster) return;
    const Value type = skillCfg.get("pSkillType");
    pSkillType = type.isIntegral() ? eventTypeOf(type.asInt()) : std::nullopt;
    // The row gives the chance in percent and the event arguments carry a fraction: a prob of 25
    // is registered as 0.25.
    const Value prob = skillCfg.get("prob");
    // NOTE: without a chance the trigger is undefined, so such a row stays silent.
    if (!pSkillType || !prob.isNumber()) {
        logf(LogLevel::Warn, kTag, "common skill {} has no event type or no prob: not registered",
             id);
        pSkillType.reset();
        return;
    }
    eventIdx = scene->getEventManager().registEvent(
        caster, *pSkillType, eventArgsWith(Value(prob.asNumber() * 0.01)),
        skillCfg.get("pSkillFunc"), [this](const Value& eventArgs) { onTriggerPSkill(eventArgs); });
}

void CSkill::onTriggerPSkill(const Value& eventArgs) {
    if (!scene || !caster) return;
    const Value targetId = eventArgs.get("targetId");
    // An event without an integral targetId clears the id, so the target of an earlier event is
    // not used again.
    curTargetId = targetId.isIntegral() ? std::optional<UnitId>(targetId.asInt()) : std::nullopt;
    const Value type = skillCfg.get("targetType");
    finder::Units targets;
    if (type.isNil()) return;
    if (type.toInt(0) == 0) {
        // getObject finds no dead unit, so the list stays empty then and neither loop below runs.
        if (ObjectModel* u = scene->getObject(curTargetId)) targets.push_back(u);
    } else {
        targets = finder::getTargets(finder::casterOf(*caster), type.toInt(0),
                                     skillCfg.get("targetArgs"));
    }
    const Value buffs = skillCfg.get("addBuffs");
    const Table* once = skillCfg.get("onceAddAttrs").tablePtr();
    for (ObjectModel* target : targets) {
        // NOTE: a common skill never ends, so its buffs of the life "endWithSkill" are not kept
        // for its end; they run their full life.
        if (!buffs.isNil()) targetAddBuffs(caster, *target, buffs, Value(), &env);
        // The bonuses go to the caster, not the target, but once per target: three targets make
        // three calls for each attribute, and no target makes none.
        if (once)
            once->forEach([&](const Value& name, const Value& value) {
                caster->addOnceAttackRecord(name, value.toNumber(0), false);
            });
    }
}

}  // namespace battle
