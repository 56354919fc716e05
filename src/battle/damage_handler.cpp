/*
 * Computes hit, critical, damage and heal results from two units' attributes and a skill's
 * arguments. rollDamage multiplies the skill damage by independent factors for defence, stars,
 * quality, bonuses, combat power, weapons and critical, then applies a floor of 1. getDamageArgs
 * wraps it for script values: it parses the records, applies overrides, rolls, and writes the
 * result into a new record. calcHit is a separate decision that rollDamage does not make. Hit and
 * critical rolls draw from the attacker's scene generator, so adding, dropping or reordering draws
 * changes later results.
 */
#include "battle/damage_handler.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "base/log.h"
#include "battle/scene.h"
#include "battle/unit/object_model.h"

namespace battle::damageHandler {

namespace {

#ifdef GAME_DEVELOPER_BUILD
constexpr std::string_view kTag = "[battle][damage]";
#endif

// Combat-power band bounds in units of 10000, and the increments of the band steps.
constexpr std::array<double, 10> kBands{0, 35, 40, 45, 48, 51, 54, 57, 60, 99999};
// The n-th entry is what the n-th band of distance adds, and they accumulate: one band apart gives
// 0.1, two give 0.225, three give 0.375. From the sixth band on, each adds kBandStepAfter.
constexpr std::array<double, 5> kBandSteps{0.1, 0.125, 0.15, 0.18, 0.2};
constexpr double kBandStepAfter = 0.2;
constexpr double kCpBandMin = 35;

// A critical damage attribute above 100 counts a tenth for every point past 100.
double critPoints(double v) {
    // For example, 150 counts as 105.
    return v > 100 ? 100 + (v - 100) * 0.1 : v;
}

// The raw figure; calcPVPTeamFightPointAdd divides it by 10000 before comparing it with the bands.
double combatPower(const ObjectModel& u) {
    return u.identity.cp;
}

#ifdef GAME_DEVELOPER_BUILD
bool damageLogOn(const ObjectModel& u) {
    // A 0 in either filter lets every faction or object through.
    const auto& show = game::BATTLE_LOG_SHOW;
    return show.damage && (show.faction == 0 || show.faction == u.identity.faction) &&
           (show.objectId == 0 || show.objectId == u.id);
}
#endif

}  // namespace

// Diminishing returns in three straight pieces that meet at their ends: 50 gives 50, 80 gives 65,
// 100 gives 67. Negative input passes unchanged, so a net penalty is not softened.
double soften(double x) {
    if (x < 50) return x;
    if (x <= 80) return 50 + (x - 50) * 0.5;
    return 65 + (x - 80) * 0.1;
}

// Bands include their lower bound and exclude the upper: 34.9 is band 1, 35 is band 2, 60 is band
// 9. Values from 99999 up give 11 and no value gives 10, so that last step counts as two bands.
// Negative input gives 0.
int combatPowerBand(double v) {
    if (v < 0) return 0;
    if (v >= kBands.back()) return 11;
    for (size_t i = 0; i + 1 < kBands.size(); ++i)
        if (kBands[i] <= v && v < kBands[i + 1]) return static_cast<int>(i) + 1;
    return 0;
}

// Gives the share of skill damage that gets through, at most a quarter for non-negative skillDmg.
// For dmgType 1 outside PVP, defence 315 less 15 broken gives d = 300 / 15 = 20; with skillDmg
// 800, r = 20 / (20 + 20) = 0.5 and the result is 0.125. The smaller PVP divisors make the same
// defence count for more. The floor of 0.01 keeps d positive, so a skillDmg of 0 does not divide
// zero by zero.
double calcDefSub(const ObjectModel& attacker, const ObjectModel& target, double skillDmg,
                  int64_t dmgType, bool isPVP) {
    double r = 0;
    if (dmgType == 1) {
        const double d =
            std::max(0.01, (target.defence() - attacker.defenceBroken()) / (isPVP ? 8.0 : 15.0));
        // Larger hits lose a smaller share: skillDmg stands in the divisor only, so r falls as it
        // grows.
        r = d / (d + skillDmg / 40);
    } else {
        // Every dmgType other than 1 lands here, not just 2.
        const double d = std::max(
            0.01, (target.magicDefence() - attacker.magicThrough()) / (isPVP ? 20.0 : 30.0));
        r = d / (d + skillDmg / 100);
    }
    return (1 - r) / 4;
}

// realQuality decides which star differences count. A higher one can gain from more stars but is
// not punished for fewer; a lower one can lose but not gain; equal ones can do both. The
// attacker's own star count picks the gain: five stars against four gives 1.2, four against three
// gives 1.1.
double calcStarOffAdd(const ObjectModel& attacker, const ObjectModel& target) {
    const double qa = attacker.identity.realQuality, qt = target.identity.realQuality;
    const int64_t sa = attacker.identity.star, st = target.identity.star;
    const double higher = sa >= 5 ? 1.2 : 1.1;
    if (qa > qt) return sa > st ? higher : 1;
    if (qa == qt) {
        if (sa > st) return higher;
        return sa < st ? 0.9 : 1;
    }
    return sa < st ? 0.9 : 1;
}

// Follows the same pattern as calcStarOffAdd, with quality in place of stars and a fixed 5 percent
// either way.
double calcQualityOffAdd(const ObjectModel& attacker, const ObjectModel& target) {
    const double qa = attacker.identity.realQuality, qt = target.identity.realQuality;
    const int64_t a = attacker.identity.quality, t = target.identity.quality;
    if (qa > qt) return a > t ? 1.05 : 1;
    if (qa == qt) {
        if (a > t) return 1.05;
        return a < t ? 0.95 : 1;
    }
    return a < t ? 0.95 : 1;
}

double calcFinalDamageAdd(const ObjectModel& attacker, const ObjectModel& target, bool isPVP) {
    const double add = attacker.damageAdd(), sub = target.damageSub();
    if (isPVP) return std::max(0.001, 1 + soften(add - sub) / 100);
    return (1 + soften(add) / 100) * std::max(0.001, 1 - soften(sub) / 100);
}

double calcPVPTeamFightPointAdd(const ObjectModel& attacker, const ObjectModel& target,
                                bool isPVP) {
    if (!isPVP) return 1;
    const double ca = combatPower(attacker) / 10000, ct = combatPower(target) / 10000;
    // Both sides must reach 35 (a combat power of 350000), or the factor is neutral. Being written
    // as a negation, the test also returns 1 for a NaN.
    if (!(ca >= kCpBandMin && ct >= kCpBandMin)) return 1;
    // For example, 520000 against 460000 is band 6 against band 4, so the attacker gets 1 + 0.1 +
    // 0.125 = 1.225, and 0.775 with the roles swapped.
    const int diff = combatPowerBand(ca) - combatPowerBand(ct);
    const int n = std::abs(diff);
    double sum = 0;
    for (int i = 0; i < n; ++i)
        sum += static_cast<size_t>(i) < kBandSteps.size() ? kBandSteps[static_cast<size_t>(i)]
                                                          : kBandStepAfter;
    return diff >= 0 ? 1 + sum : 1 - sum;
}

std::pair<bool, double> calcCrit(ObjectModel& attacker, ObjectModel& target, int64_t) {
    // Drawn before the chance is known, so each call uses exactly one number even when a critical
    // is impossible.
    const double r = attacker.scene->myrandom.random();
    // The attributes are in percent: crit 80 against resistance 20 leaves 60, softened to 55, a
    // chance of 0.55.
    const double chance = soften(std::max(0.0, attacker.crit() - target.critResistance())) / 100;
    if (!(r < chance)) return {false, 1};
    const double add = critPoints(attacker.critDamageAdd());
    const double sub = critPoints(target.critDamageSub());
    // A critical starts at 150 percent: 50 added and 20 subtracted give 1.8. It never falls below
    // a normal hit.
    return {true, std::max(1.0, (150 + add - sub) / 100)};
}

bool calcHit(ObjectModel& attacker, ObjectModel& target, int64_t dmgType) {
    // Returns before the draw, so this type uses up no random number.
    if (dmgType == 2) return true;
    double diff = target.dodge() - attacker.hit();
    // The margin is a miss chance in percent, and past 15 points only a fifth counts: 40 becomes
    // 20, hence p = 0.2. The floor below cuts p to four decimals.
    if (diff > 15) diff = 15 + (diff - 15) * 0.2;
    const double p = std::floor(diff * 100) / 10000;
    const double r = attacker.scene->myrandom.random();
    return !(std::clamp(p, 0.0, 1.0) > r);
}

HitInfo HitInfo::from(const Value& record) {
    // The keys made once: a literal key past the short-string size costs an allocation.
    static const Value kComboAddPer("comboAddPer"), kIsComboDmgCrit("isComboDmgCrit"),
        kCalcComboAdd("calcComboAdd");
    HitInfo h;
    if (!record.isTable()) return h;
    // isHit is replaced only when the record holds it, so a missing entry keeps the struct's
    // default and is not read as a miss.
    if (const Value hit = record.get("isHit"); !hit.isNil()) h.isHit = hit.truthy();
    h.isBlindMiss = record.get("isBlindMiss").truthy();
    h.comboAddPer = record.getNumber(kComboAddPer, 1);
    h.isComboDmgCrit = record.get(kIsComboDmgCrit).truthy();
    h.comboIds = record.get("comboIds");
    h.calcComboAdd = record.get(kCalcComboAdd);
    return h;
}

// Members whose key is absent keep the struct's defaults. Input that is not a table gets a fresh
// empty one, so record is a table in either case.
DamageInfo DamageInfo::from(const Value& record) {
    DamageInfo d;
    const Table* t = record.tablePtr();
    d.record = t ? record : makeTable();
    if (!t) return d;
    // One walk over the record instead of a lookup for each member.
    t->forEach([&d](const Value& key, const Value& v) {
        if (!key.isString()) return;
        const std::string_view k = key.asString();
        if (k == "damage") {
            d.damage = v.toNumber(0);
        } else if (k == "miss") {
            d.miss = v.truthy();
        } else if (k == "isBlindMiss") {
            d.isBlindMiss = v.truthy();
        } else if (k == "poison") {
            d.poison = v.truthy();
        } else if (k == "fromBuffEffect") {
            d.fromBuffEffect = v.truthy();
        } else if (k == "dmgType") {
            d.dmgType = v.toInt(1);
        } else if (k == "dmg2Mp") {
            d.dmg2Mp = v.toNumber(0);
        } else if (k == "skillDmg") {
            d.skillDmg = v.toNumber(0);
        } else if (k == "skillPer") {
            // The two multipliers fall back to 1, not 0, because a 0 would wipe out the whole
            // product in rollDamage.
            d.skillPer = v.toNumber(1);
        } else if (k == "weatherDmgAddPer") {
            d.weatherDmgAddPer = v.toNumber(1);
        } else if (k == "calcComboAdd") {
            d.calcComboAdd = v;
        } else if (k == "attackerFaceTo") {
            d.attackerFaceTo = v;
        } else if (k == "skillId") {
            d.skillId = v;
        } else if (k == "skillType") {
            d.skillType = v;
        } else if (k == "needRecordDmgAtker") {
            d.needRecordDmgAtker = v;
        }
    });
    return d;
}

DamageInput damageInput(const DamageInfo& skillDamageArgs, const HitInfo& hitInfo) {
    // Filled by position, so this order must follow the members of DamageInput.
    return {skillDamageArgs.skillDmg,         skillDamageArgs.dmgType, skillDamageArgs.skillPer,
            skillDamageArgs.weatherDmgAddPer, hitInfo.comboAddPer,     hitInfo.isComboDmgCrit};
}

DamageInput damageInput(const Value& skillDamageArgs, const HitInfo& hitInfo) {
    return damageInput(DamageInfo::from(skillDamageArgs), hitInfo);
}

DamageRoll rollDamage(ObjectModel& attacker, ObjectModel& target, const DamageInput& in) {
    const double skillDmg = in.skillDmg;
    const int64_t dmgType = in.dmgType;
    const double skillPer = in.skillPer;
    const bool isPVP = target.scene->isPVPScene();
    const double defSubPer = calcDefSub(attacker, target, skillDmg, dmgType, isPVP);
    const double starAddPer = calcStarOffAdd(attacker, target);
    const double qualityAddPer = calcQualityOffAdd(attacker, target);
    const double comboAddPer = in.comboAddPer;
    const double finalDmgAddPer = calcFinalDamageAdd(attacker, target, isPVP);
    const double fightAddPer = calcPVPTeamFightPointAdd(attacker, target, isPVP);
    const double weatherDmgAddPer = in.weatherDmgAddPer;
    const double addDmg = attacker.getWeaponSkillAdd("addDmg", 1, &target);
    const double subDmg = target.getWeaponSkillAdd("subDmg", 2, &attacker);
    const double weaponAddPer = 1 + addDmg - subDmg;
    auto [isCrit, critDmgPer] = calcCrit(attacker, target, dmgType);
    // Sets the flag only; critDmgPer stays what calcCrit returned, which is 1 after a failed roll.
    if (in.isComboDmgCrit) isCrit = true;

    double damage = skillDmg * skillPer * defSubPer * starAddPer * qualityAddPer * comboAddPer *
                    finalDmgAddPer * fightAddPer * weatherDmgAddPer * weaponAddPer * critDmgPer;
    // Also catches a zero or negative product, so the result is at least 1.
    if (damage <= 1) damage = 1;

#ifdef GAME_DEVELOPER_BUILD
    if (damageLogOn(attacker))
        logf(LogLevel::Debug, kTag,
             "{} -> {}: skillDmg={} damage={} skillPer={} defSubPer={} starAddPer={} "
             "qualityAddPer={} comboAddPer={} finalDmgAddPer={} fightAddPer={} "
             "weatherDmgAddPer={} weaponAddPer={} critDmgPer={}",
             attacker.id, target.id, skillDmg, damage, skillPer, defSubPer, starAddPer,
             qualityAddPer, comboAddPer, finalDmgAddPer, fightAddPer, weatherDmgAddPer,
             weaponAddPer, critDmgPer);
#endif
    return {damage, isCrit};
}

Value damageRecord(const ObjectModel& attacker, const Value& skillDamageArgs,
                   const Value& calcComboAdd, double damage, bool isCrit, int64_t dmgType) {
    // The deep copy lets one set of skill arguments serve several targets without one result
    // leaking into the next. The entries set below replace any of the same name.
    Value info = skillDamageArgs.isTable() ? skillDamageArgs.deepCopy() : makeTable();
    info.set("damage", damage);
    info.set("calcComboAdd", calcComboAdd);
    info.set("isCrit", isCrit);
    info.set("attackerFaceTo", attacker.body.faceTo);
    info.set("dmgType", dmgType);
    return info;
}

Value getDamageArgs(ObjectModel* attacker, ObjectModel* target, std::optional<double> skillDmgIn,
                    std::optional<int64_t> dmgTypeIn, const Value& skillDamageArgs,
                    const Value& hitInfo) {
    // Without both units the record holds only a damage of 0, so readers must cope with isCrit and
    // the other entries being absent.
    if (!attacker || !target) return makeMap({{"damage", 0}});
    const HitInfo hit = HitInfo::from(hitInfo);
    DamageInput in = damageInput(skillDamageArgs, hit);
    // Overrides come after parsing so that they win over the record. An overridden dmgType is
    // written to the result, but an overridden skillDmg is not: there the original entry remains.
    if (skillDmgIn) in.skillDmg = *skillDmgIn;
    if (dmgTypeIn) in.dmgType = *dmgTypeIn;
    const DamageRoll roll = rollDamage(*attacker, *target, in);
    return damageRecord(*attacker, skillDamageArgs, hit.calcComboAdd, roll.damage, roll.isCrit,
                        in.dmgType);
}

// Healing has no random part: skillDmg 200 with a cureEffect of 25 heals 250. Without a caster the
// result has no healCasterId.
Value getHealArgs(ObjectModel* caster, const Value& skillDamageArgs) {
    if (!caster) return makeMap({{"healHp", 0}});
    const double healHp =
        skillDamageArgs.getNumber("skillDmg", 0) * (1 + caster->cureEffect() / 100);
    return makeMap({{"healHp", healHp}, {"healCasterId", caster->id}});
}

}  // namespace battle::damageHandler
