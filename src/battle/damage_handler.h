#pragma once
// damageHandler: the formulas that turn a skill's raw damage into one hit of one unit on another
// (defence, star, quality, combo, final damage, combat power, weather, weapon skill and critical
// factors), decide whether a physical hit lands and whether a hit is critical, and turn a healing
// skill's raw value into a heal. No state; the only side effects are draws from the battle's
// generator and the weapon skill checks it asks of both units.
//
// Records: skillDamageArgs (the skill's record of a hit: skillDmg, skillId, skillType, dmgType,
// skillPer, weatherDmgAddPer, dmg2Mp, skillLevel, skillRealLevel), hitInfo (decided by the
// caller: isHit, isBlindMiss, comboAddPer, isComboDmgCrit, comboIds, calcComboAdd) and
// damageInfo (a deep copy of skillDamageArgs with damage, calcComboAdd, isCrit, attackerFaceTo and
// dmgType). Percentages (crit, dodge, damageAdd ...) are points: 20 means 20 %.
//
// Draws, in order: calcHit one random() unless the hit is magic; getDamageArgs what the weapon
// skill checks draw, then exactly one random() for the critical roll, also at a chance of 0;
// getHealArgs none.

#include <optional>
#include <utility>

#include "base/value.h"
#include "battle/forward.h"

namespace battle::damageHandler {

// The softening curve: x below 50 (negatives too), 50 + (x - 50) / 2 up to 80, then 65 + (x -
// 80) / 10.
double soften(double x);
// The band 0..9 or 11 of a combat power in units of 10000.
int combatPowerBand(double v);

// The caller's decisions on one hit (the hitInfo record): the hit test when taken, and the
// combo outcome. Read from a record once, or filled by the skill or fly object that hits.
struct HitInfo {
    std::optional<bool> isHit;  // absent: damageTo takes the hit test
    bool isBlindMiss = false;
    double comboAddPer = 1;
    bool isComboDmgCrit = false;
    Value comboIds;
    Value calcComboAdd;
    static HitInfo from(const Value& record);
};

// The members of a damage record (damageInfo) that beAttack reads, read once. A hit made by
// damageTo fills it directly, and builds the record itself only for a screen.
struct DamageInfo {
    double damage = 0;
    bool miss = false;
    bool isBlindMiss = false;
    bool poison = false;
    bool fromBuffEffect = false;
    int64_t dmgType = 1;
    double dmg2Mp = 0;
    // A skill record's inputs of the damage formula (damageInput's reads).
    double skillDmg = 0;
    double skillPer = 1;
    double weatherDmgAddPer = 1;
    Value calcComboAdd;
    Value attackerFaceTo;
    Value skillId;
    Value skillType;
    Value needRecordDmgAtker;
    Value record;  // the record itself, for the screen; nil when nothing shows it
    static DamageInfo from(const Value& record);
};

// The typed inputs of one hit's damage: the skill's record fields and the caller's hit fields.
struct DamageInput {
    double skillDmg = 0;
    int64_t dmgType = 1;
    double skillPer = 1;
    double weatherDmgAddPer = 1;
    double comboAddPer = 1;
    bool isComboDmgCrit = false;
};
struct DamageRoll {
    double damage = 0;
    bool isCrit = false;
};
// The inputs read from a skill's record and the caller's hit decisions.
DamageInput damageInput(const Value& skillDamageArgs, const HitInfo& hitInfo);
DamageInput damageInput(const DamageInfo& skillDamageArgs, const HitInfo& hitInfo);
// The damage of one hit (at least 1) and its critical roll; the draws of getDamageArgs.
DamageRoll rollDamage(ObjectModel& attacker, ObjectModel& target, const DamageInput& in);
// The record getDamageArgs returns for a rolled hit, with its final damage.
Value damageRecord(const ObjectModel& attacker, const Value& skillDamageArgs,
                   const Value& calcComboAdd, double damage, bool isCrit, int64_t dmgType);

// A deep copy of skillDamageArgs with the hit's damage (a real number, at least 1); with no
// attacker or target a record holding only damage 0. skillDmg and dmgType default to the record's.
Value getDamageArgs(ObjectModel* attacker, ObjectModel* target, std::optional<double> skillDmg,
                    std::optional<int64_t> dmgType, const Value& skillDamageArgs = Value(),
                    const Value& hitInfo = Value());
// {healHp, healCasterId}; healHp 0 without a caster.
Value getHealArgs(ObjectModel* caster, const Value& skillDamageArgs);

bool calcHit(ObjectModel& attacker, ObjectModel& target, int64_t dmgType);
// (isCrit, critDmgPer)
std::pair<bool, double> calcCrit(ObjectModel& attacker, ObjectModel& target, int64_t dmgType);
double calcDefSub(const ObjectModel& attacker, const ObjectModel& target, double skillDmg,
                  int64_t dmgType, bool isPVP);
double calcStarOffAdd(const ObjectModel& attacker, const ObjectModel& target);
double calcQualityOffAdd(const ObjectModel& attacker, const ObjectModel& target);
double calcFinalDamageAdd(const ObjectModel& attacker, const ObjectModel& target, bool isPVP);
double calcPVPTeamFightPointAdd(const ObjectModel& attacker, const ObjectModel& target, bool isPVP);

}  // namespace battle::damageHandler
