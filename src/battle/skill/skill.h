#pragma once
// Skill: one skill of a unit (the normal attack, the main skill and every other skill it casts),
// made once per unit and skill id and reused for every cast; PSkill: a passive skill, a skill
// with another trigger.
//
// FIXME: a least form for the unit's skill list. The node timeline of `skill_node`, casting,
// node firing, the formula coefficients and the formula environment come with the active skills;
// the event triggers and halos of passive skills with the passive skills. Until then a skill
// keeps its row, level and real level, computes its damage value from numeric coefficients, and
// a cast ends on its first update, as a skill without nodes does.

#include <cstdint>
#include <optional>

#include "base/value.h"
#include "battle/forward.h"

namespace battle {

class Skill {
public:
    // The row copy is used when given, else the row is looked up.
    Skill(Scene* scene, ObjectModel* caster, int64_t id, int64_t level, Value skillCfg = Value());
    virtual ~Skill() = default;
    Skill(const Skill&) = delete;
    Skill& operator=(const Skill&) = delete;

    // A copy of the skill row, or an empty record.
    static Value getSkillCfg(int64_t id);
    // A skill row exists for the id.
    static bool hasSkillCfg(int64_t id);
    static bool isPassiveSkillType(int64_t skillType) { return skillType == 4; }

    void startSkill(ObjectModel* target);
    void update(double dtMs);
    bool isSkillOver() const { return isOver; }
    void onSkillEnd();

    double getRange() const;
    // The attack pause after the skill, ms.
    double getEndInterval() const;
    int64_t getSkillType() const { return skillType; }
    int64_t getSkillDamageType() const { return skillDamageType; }
    // The caster's attack (physical) or magic attack times power, plus level times addPower,
    // plus fixPower; times awakePower for an awakened caster.
    double getSkillDamage() const;

    Scene* scene;
    Gate* gate;
    ObjectModel* caster;
    int64_t id;
    int64_t level;
    int64_t realLevel = 0;  // level plus the HERO_MAX_SKILL_CLEVEL entry of orderIdx
    Value skillCfg;
    int64_t skillType = 0;
    int64_t skillDamageType = 1;
    std::optional<int64_t> orderIdx;  // 1 to 4; 5 reads as 1
    bool isPassiveSkill = false;
    double costMp = 1000;
    struct Powers {
        double power = 1;
        double addPower = 0;
        double fixPower = 0;
        double awakePower = 1;
    } skillPowerTb;
    bool isStart = false;
    bool isOver = true;
    double curSkillTime = 0;
    ObjectModel* defCurTarget = nullptr;
};

class PSkill : public Skill {
public:
    PSkill(Scene* scene, ObjectModel* owner, int64_t id, int64_t level);
};

}  // namespace battle
