// Hit resolution and damage intake: one hit from the attacker (damageTo) to the target
// (beAttack), and the queries formulas ask of a unit about the battle.
//
// beAttack, in order: trick protection (the call waits a tick); the combo bonus; the amount,
// floored; miss and dodge texts; poison; nothing for 0; only the number on a fallen unit; the
// be-hit animation; the damage records (before any shield); damage transfer; "noDamage";
// immunity; the damage cap; shields, shared shields, rebound shields, heal shields; HP; death or
// the heavy-hit reaction; then, with a living attacker, life steal, rebound, counter attack, ice
// shield and MP gain; the damage-to-heal transfer. Every effect on another unit is queued on
// that unit and runs at the start of its next update. A hit that is itself a buff effect
// (fromBuffEffect) causes no transfer, rebound, life steal, counter attack, ice shield or
// damage-to-heal transfer.
#include <cmath>

#include "base/log.h"
#include "battle/buff/add_buffs.h"
#include "battle/damage_handler.h"
#include "battle/gate/gate.h"
#include "battle/scene.h"
#include "battle/unit/finder.h"
#include "battle/unit/object_model.h"

namespace battle {

namespace {

constexpr std::string_view kTag = "[battle][damage]";
constexpr int kTrickDeathProtect = 2;
const Value kHeavyHitBuff(2);

bool isPassive(const Value& skillType) {
    return skillType == Value(4);
}

}  // namespace

std::pair<bool, bool> ObjectModel::checkIsHit(ObjectModel& target, int64_t dmgType) {
    if (hasBuffState("blind")) return {false, true};
    return {damageHandler::calcHit(*this, target, dmgType), false};
}

void ObjectModel::damageTo(ObjectModel* target, const Value& skillDamageArgs, bool force,
                           const Value& hitInfo) {
    if (scene->isBattleEnd || (isDeath() && !force) || !target) return;
    curAttackTarget = target;
    target->curAttackMeTarget = this;
    const Value skillType = skillDamageArgs.get("skillType");
    const Value skillId = skillDamageArgs.get("skillId");
    const bool active = !isPassive(skillType);

    const std::optional<UnitId> before = dmgTargetId;
    dmgTargetId = target->id;
    if (before && *before != target->id && active) onSelfEvent(BEventType::objTargetChange);

    const int64_t dmgType = skillDamageArgs.getInt("dmgType", 1);
    bool hit = false, blindMiss = false;
    if (hitInfo.get("isHit").isNil()) {
        std::tie(hit, blindMiss) = checkIsHit(*target, dmgType);
    } else {
        hit = hitInfo.get("isHit").truthy();
        blindMiss = hitInfo.get("isBlindMiss").truthy();
    }

    const bool isFirst =
        !someRecords.get("fisrtAttackDone").truthy();  // NOTE: the design's spelling
    someRecords.set("fisrtAttackDone", true);
    if (active)
        onSelfEvent(BEventType::objAttack, makeMap({{"skillType", skillType},
                                                    {"skillId", skillId},
                                                    {"hit", hit},
                                                    {"isFirst", isFirst},
                                                    {"targetId", target->id}}));
    const bool isFirstBe = !target->someRecords.get("firstBeAttackDone").truthy();
    target->someRecords.set("firstBeAttackDone", true);
    if (active) {
        target->onSelfEvent(BEventType::objBeAttack, makeMap({{"skillType", skillType},
                                                              {"skillId", skillId},
                                                              {"dodge", !hit},
                                                              {"isFirst", isFirstBe},
                                                              {"attackerId", id}}));
        const Value countArgs =
            makeMap({{"skillType", skillType}, {"skillId", skillId}, {"targetId", target->id}});
        onSelfCount("attack", countArgs);
        if (hit) {
            onSelfCount("hit", countArgs);
        } else {
            target->onSelfCount(
                "dodge",
                makeMap({{"skillType", skillType}, {"skillId", skillId}, {"targetId", id}}));
        }
    }

    Value record;
    if (!hit) {
        record = makeMap({{"damage", 0}, {"miss", true}, {"isBlindMiss", blindMiss}});
    } else {
        record =
            damageHandler::getDamageArgs(this, target, skillDamageArgs.getNumber("skillDmg", 0),
                                         dmgType, skillDamageArgs, hitInfo);
        const double damage =
            (record.getNumber("damage", 0) + onceAttackRecords.getNumber("damageAdd", 0)) *
            onceAttackRecords.getNumber("damageAddPer", 1);
        record.set("damage", damage);
    }
    target->beAttack(this, record.getNumber("damage", 0), record);
    onceAttackRecords = makeTable();
}

void ObjectModel::beAttack(ObjectModel* attacker, std::optional<double> amount,
                           const Value& damageInfoIn) {
    const Value info = damageInfoIn.isTable() ? damageInfoIn : makeTable();
    // 1. A team trick has just saved the unit: the hit waits for its next tick.
    if (inTrickDeathProtect) {
        addNextFrameFunc([this, attacker, amount, info] {
            inTrickDeathProtect = false;
            beAttack(attacker, amount, info);
        });
        return;
    }
    // 2. The combo bonus of "comboDmgAdd" buffs. FIXME: with the buff effects.
    // 3, 4.
    if (attacker) curAttackMeObj = attacker;
    double dmg = std::floor(amount ? *amount : info.getNumber("damage", 0));
    const bool fromBuffEffect = info.get("fromBuffEffect").truthy();
    // 5.
    if (info.get("isBlindMiss").truthy()) {
        showBattleText("miss");
        return;
    }
    if (info.get("miss").truthy()) {
        showBattleText("dodge");
        return;
    }
    // 6.
    const bool poison = info.get("poison").truthy();
    const char* kind = poison ? "poison" : "damage";
    if (poison && attacker) dmg = dmg * (1 + attacker->poisonDmgAdd());
    // 7, 8.
    if (dmg <= 0) {
        if (attacker != this) showHeadNumber(0, kind, info);
        return;
    }
    if (isDeath()) {
        showHeadNumber(dmg, kind, info);
        return;
    }
    // 9.
    const Value attackerFaceTo = !info.get("attackerFaceTo").isNil() ? info.get("attackerFaceTo")
                                 : attacker                          ? Value(attacker->faceTo)
                                                                     : Value();
    vproxy.call("onBeAttackPlayAni",
                makeMap({{"skillId", info.get("skillId")}, {"attackerFaceTo", attackerFaceTo}}));
    // 10. The damage records, before any shield.
    ObjectModel* credited = attacker;
    if (attacker && attacker->isSummonObj && attacker->masterObj) {
        credited = attacker->masterObj;
    } else if (fromBuffEffect && !info.get("needRecordDmgAtker").isNil()) {
        credited = scene->getObjIncludeDead(info.getInt("needRecordDmgAtker"));
    }
    if (credited != this) scene->addDamageRecords(credited, this, dmg, std::nullopt);
    // 11. Damage transfer of "dmgTransfer" buffs. FIXME: with the buff effects.
    // 12.
    if (hasSpecialState("noDamage")) {
        showBattleText("resist");
        return;
    }
    // 13-18. Immunity ("immuneDamage"), the damage cap ("limitDmgShield"), shields ("shield"),
    // shared shields ("shareShieldLink"), rebound shields ("reboundDamageShield") and heal
    // shields ("healShield"), in this order. FIXME: with the buff effects.
    // 19.
    if (dmg <= 0) return;
    // 20.
    [[maybe_unused]] const double hpBefore = hpNow();
    setHP(hpNow() - dmg);
    showHeadNumber(dmg, kind, info);
    // 21.
    if (hpNow() <= 0) {
        if (gate && gate->checkTrick(kTrickDeathProtect, faction)) {
            setHP(1);
            inTrickDeathProtect = true;
            addNextFrameFunc([this] { inTrickDeathProtect = false; });
        } else {
            setDead(attacker, makeMap({{"skillType", info.get("skillType")},
                                       {"skillId", info.get("skillId")}}));
        }
    }
    if (!isDeath() && attacker != this && hp() > 0 && dmg / hp() > game::BATTLE_HURT_HP_PER)
        targetAddBuffs(attacker, *this, kHeavyHitBuff);
    // 22. The HP lost (HP before 20 less HP now) is read by the damage-to-heal transfer (24).
    // 23. Effects on a living attacker.
    if (attacker && !attacker->isAlreadyDead()) {
        // 23.1-23.4 Life steal ("suckBlood"), rebound ("reboundDamage"), counter attack
        // ("counterAttack") and ice shield ("iceShield"). FIXME: with the buff effects.
        // 23.5 MP gain.
        const double dmg2Mp = info.getNumber("dmg2Mp", 0);
        if (dmg2Mp > 0 && hp() > 0) {
            const double gain = dmg / hp() * attacker->mp() * dmg2Mp;
            attacker->addNextFrameFunc([attacker, gain] { attacker->resumeMp(gain); });
        }
    }
    // 24. The damage-to-heal transfer of "dmg2HpTransfer" buffs. FIXME: with the buff effects.
    // 25.
#ifdef GAME_DEVELOPER_BUILD
    if (game::BATTLE_LOG_SHOW.damage)
        logf(LogLevel::Debug, kTag, "unit {}: hp {} - {} = {}", id, hpBefore, dmg, hpNow());
#endif
}

bool ObjectModel::isSelfAttrMaxInBattle(std::string_view attr) const {
    if (!finder::unitMember(*this, attr)) return false;
    ObjectModel& self = const_cast<ObjectModel&>(*this);  // the search only reads
    const finder::Units first =
        finder::getTargets(finder::casterOf(self), std::nullopt,
                           makeMap({{"attr", 2}, {"faction", 0}, {"attrName", Value(attr)}}));
    return !first.empty() && first.front() == this;
}

bool ObjectModel::hasEnemyInRange(double distance) const {
    ObjectModel& self = const_cast<ObjectModel&>(*this);  // the search only reads
    return !finder::getTargets(finder::casterOf(self), 2, makeMap({{"distance", distance}}))
                .empty();
}

void ObjectModel::changeCard(const std::optional<std::string>& look, const Value& skills) {
    vproxy.call("changeAni", look ? Value(*look) : Value(aniName));
    inChangeCardState = look && !look->empty() && *look != aniName;
    if (skills.isTable()) {
        setReplaceSkills(skills);
    } else {
        resetOriginSkills();
    }
}

void ObjectModel::showBattleText(std::string_view kind) {
    scene->vproxy.notify("mainarea", "onShowBattleText", Value(viewKey), Value(kind));
}

void ObjectModel::showHeadNumber(double number, std::string_view kind, const Value& record) {
    scene->vproxy.notify("mainarea", "onShowHeadNumber", Value(viewKey), number, Value(kind),
                         record);
}

void ObjectModel::onSelfCount(std::string_view name, const Value& args) {
    Value counted = args.isTable() ? args.deepCopy() : makeTable();
    counted.set("e", Value(name));
    onSelfEvent(BEventType::count, counted);
}

}  // namespace battle
