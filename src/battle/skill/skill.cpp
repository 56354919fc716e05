#include "battle/skill/skill.h"

#include "battle/battle_config.h"
#include "battle/gate/gate.h"
#include "battle/scene.h"
#include "battle/unit/object_model.h"
#include "config/tsv.h"

namespace battle {

namespace {

double numberOr(const Value& v, double def) {
    return v.isNumber() ? v.asNumber() : def;
}

}  // namespace

Value Skill::getSkillCfg(int64_t id) {
    Value row = tsv::dataRow("skill", Value(id));
    return row.isTable() ? row.deepCopy() : makeTable();
}

bool Skill::hasSkillCfg(int64_t id) {
    return tsv::dataRow("skill", Value(id)).isTable();
}

Skill::Skill(Scene* ownScene, ObjectModel* owner, int64_t skillId, int64_t skillLevel, Value cfg)
    : scene(ownScene),
      gate(ownScene ? ownScene->gate.get() : nullptr),
      caster(owner),
      id(skillId),
      level(skillLevel),
      skillCfg(cfg.isTable() ? std::move(cfg) : getSkillCfg(skillId)) {
    skillType = skillCfg.getInt("skillType", 0);
    skillDamageType = skillCfg.getInt("skillDamageType", 1);
    isPassiveSkill = isPassiveSkillType(skillType);
    if (Value o = skillCfg.get("orderIdx"); o.isIntegral())
        orderIdx = o.asInt() == 5 ? 1 : o.asInt();
    realLevel = level;
    if (orderIdx) {
        Value offsets = config::setting("HERO_MAX_SKILL_CLEVEL");
        realLevel += offsets.get(*orderIdx).toInt(0);
    }
    // FIXME: coefficients given as formula texts are evaluated in the skill's environment once
    // the active skills are built; here they keep their defaults.
    skillPowerTb.power = numberOr(skillCfg.get("power"), 1);
    skillPowerTb.addPower = numberOr(skillCfg.get("addPower"), 0);
    skillPowerTb.fixPower = numberOr(skillCfg.get("fixPower"), 0);
    skillPowerTb.awakePower = numberOr(skillCfg.get("awakePower"), 1);
}

void Skill::startSkill(ObjectModel* target) {
    isStart = false;
    isOver = false;
    curSkillTime = 0;
    defCurTarget = target;
}

void Skill::update(double dtMs) {
    if (isOver) return;
    isStart = true;
    curSkillTime += dtMs;
    // FIXME: the node timeline; a skill without nodes ends on its first update.
    onSkillEnd();
}

void Skill::onSkillEnd() {
    isOver = true;
}

double Skill::getRange() const {
    return numberOr(skillCfg.get("range"), 150);
}

double Skill::getEndInterval() const {
    return numberOr(skillCfg.get("interval"), 0) * 1000;
}

double Skill::getSkillDamage() const {
    if (!caster) return 0;
    const double base = skillDamageType == 2 ? caster->magicAttack() : caster->attack();
    double value = base * skillPowerTb.power + static_cast<double>(level) * skillPowerTb.addPower +
                   skillPowerTb.fixPower;
    if (caster->isAwake) value *= skillPowerTb.awakePower;
    return value;
}

PSkill::PSkill(Scene* ownScene, ObjectModel* owner, int64_t skillId, int64_t skillLevel)
    : Skill(ownScene, owner, skillId, skillLevel) {
    // FIXME: the passive skill registers its trigger on the event bus, or applies its halo.
}

}  // namespace battle
