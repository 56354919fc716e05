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
#include "battle/buff/buff_model.h"
#include "battle/damage_handler.h"
#include "battle/formula_env.h"
#include "battle/gate/gate.h"
#include "battle/scene.h"
#include "battle/skill/skill.h"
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

// The buff's damage type matches the hit's (0 matches every hit).
bool typeMatches(const BuffModel& b, int64_t dmgType) {
    const int64_t t = b.buffArgs.getInt("dmgType", 0);
    return t == 0 || t == dmgType;
}

// The shields of a state whose damage type is the hit's, then those of every type.
std::vector<BuffModel*> shieldOrder(const ObjectModel& u, std::string_view stateName,
                                    int64_t dmgType) {
    std::vector<BuffModel*> own, all;
    for (BuffModel* b : u.getBuffStateBuffs(stateName)) {
        const int64_t t = b->buffArgs.getInt("dmgType", 0);
        if (t == dmgType) {
            own.push_back(b);
        } else if (t == 0) {
            all.push_back(b);
        }
    }
    own.insert(own.end(), all.begin(), all.end());
    return own;
}

bool hasName(const Value& names, const Value& name) {
    if (!names.isTable()) return names == name;
    bool found = false;
    names.asTable().forEachIndex([&](int64_t, const Value& n) { found = found || n == name; });
    return found;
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

    // Long keys made once: a literal key past the short-string size costs an allocation.
    static const Value kFirstAttackDone("fisrtAttackDone");  // NOTE: the design's spelling
    static const Value kFirstBeAttackDone("firstBeAttackDone");
    const bool isFirst = !someRecords.get(kFirstAttackDone).truthy();
    someRecords.set(kFirstAttackDone, true);
    const BEventManager& events = scene->getEventManager();
    if (active && events.listened(BEventType::objAttack))
        onSelfEvent(BEventType::objAttack, makeMap({{"skillType", skillType},
                                                    {"skillId", skillId},
                                                    {"hit", hit},
                                                    {"isFirst", isFirst},
                                                    {"targetId", target->id}}));
    const bool isFirstBe = !target->someRecords.get(kFirstBeAttackDone).truthy();
    target->someRecords.set(kFirstBeAttackDone, true);
    if (active && events.listened(BEventType::objBeAttack))
        target->onSelfEvent(BEventType::objBeAttack, makeMap({{"skillType", skillType},
                                                              {"skillId", skillId},
                                                              {"dodge", !hit},
                                                              {"isFirst", isFirstBe},
                                                              {"attackerId", id}}));
    if (active && events.listened(BEventType::count)) {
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
    double damage = 0;
    if (!hit) {
        record = makeMap({{"damage", 0}, {"miss", true}, {"isBlindMiss", blindMiss}});
    } else {
        const damageHandler::DamageInput in = damageHandler::damageInput(skillDamageArgs, hitInfo);
        const damageHandler::DamageRoll roll = damageHandler::rollDamage(*this, *target, in);
        damage = (roll.damage + onceAttackRecords.getNumber("damageAdd", 0)) *
                 onceAttackRecords.getNumber("damageAddPer", 1);
        record = damageHandler::damageRecord(*this, skillDamageArgs, hitInfo, damage, roll.isCrit,
                                             dmgType);
    }
    target->beAttack(this, damage, record);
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
    // 2. The combo bonus of "comboDmgAdd" buffs.
    double base = amount ? *amount : info.getNumber("damage", 0);
    if (const Value combos = info.get("calcComboAdd"); !combos.isNil()) {
        double per = 0;
        for (BuffModel* b : getBuffStateBuffs("comboDmgAdd"))
            if (hasName(combos, b->value)) per += b->buffArgs.getNumber("dmgPer", 0);
        if (per > 0) base *= per;
    }
    // 3, 4.
    if (attacker) curAttackMeObj = attacker;
    double dmg = std::floor(base);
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
    if (vproxy.hasView())
        vproxy.call("onBeAttackPlayAni", makeMap({{"skillId", info.get("skillId")},
                                                  {"attackerFaceTo", attackerFaceTo}}));
    // 10. The damage records, before any shield.
    ObjectModel* credited = attacker;
    if (attacker && attacker->isSummonObj && attacker->masterObj) {
        credited = attacker->masterObj;
    } else if (fromBuffEffect && !info.get("needRecordDmgAtker").isNil()) {
        credited = scene->getObjIncludeDead(info.getInt("needRecordDmgAtker"));
    }
    if (credited != this) scene->addDamageRecords(credited, this, dmg, std::nullopt);
    // 11. Damage transfer: the whole hit goes to the marked enemy.
    const int64_t dmgType = info.getInt("dmgType", 1);
    if (!fromBuffEffect) {
        BuffModel* transfer = getBuffStateBuff("dmgTransfer");
        ObjectModel* to = transfer ? transfer->dmgTransferTarget : nullptr;
        if (to && !to->isDeath()) {
            const double passed = dmg * transfer->buffArgs.getNumber("per", 1);
            const Value skillId = info.get("skillId");
            to->addNextFrameFunc([to, this, passed, skillId] {
                to->beAttack(this, passed,
                             makeMap({{"fromBuffEffect", true}, {"skillId", skillId}}));
            });
            return;
        }
    }
    // 12.
    if (hasSpecialState(Special::noDamage)) {
        showBattleText("resist");
        return;
    }
    // 13. Immunity.
    for (BuffModel* b : getBuffStateBuffs("immuneDamage")) {
        if (!typeMatches(*b, dmgType)) continue;
        showBattleText(dmgType == 1 ? "immuneAttack" : "immuneMagicAttack");
        return;
    }
    // 14. The damage cap.
    for (BuffModel* b : getBuffStateBuffs("limitDmgShield")) {
        if (!typeMatches(*b, dmgType)) continue;
        dmg = std::min(dmg, b->num());
        b->onPlayRunningEffect();
    }
    auto absorbed = [this](BuffModel& b) {
        b.onPlayRunningEffect();
        showBattleText("xishou");
    };
    auto brokenToStand = [this](const BuffModel& b) {
        if (!b.buffArgs.get("shieldBroken2Stand").truthy() || !curSkill || !inSkillState) return;
        addNextFrameFunc([this] {
            if (curSkill && !curSkill->isSkillOver()) curSkill->onSkillEnd();
        });
    };
    // Takes d from the pool; true when the hit ends in it, else d is the overflow.
    auto takeFrom = [&](BuffModel& pool, BuffModel& shown, BuffModel& stand) {
        pool.value = pool.num() - dmg;
        if (pool.num() > 0) {
            absorbed(shown);
            return true;
        }
        dmg = -pool.num();
        pool.over(true);
        brokenToStand(stand);
        return false;
    };
    // 15. Shields.
    for (BuffModel* b : shieldOrder(*this, "shield", dmgType))
        if (takeFrom(*b, *b, *b)) return;
    // 16. Shared shields through their links.
    for (BuffModel* link : shieldOrder(*this, "shareShieldLink", dmgType)) {
        if (!link->caster) continue;
        const Value ss = link->buffArgs.get("SSBuffId");
        const std::string poolId = ss.isString()     ? std::string(ss.asString())
                                   : ss.isIntegral() ? std::to_string(ss.asInt())
                                                     : std::string();
        for (BuffModel* pool : link->caster->getBuffStateBuffs("shareShield")) {
            if (std::to_string(pool->cfgId) != poolId) continue;
            if (takeFrom(*pool, *link, *link)) return;
        }
    }
    // 17. Rebound shields.
    if (!fromBuffEffect) {
        for (BuffModel* b : getBuffStateBuffs("reboundDamageShield")) {
            b->value = b->num() - dmg;
            if (b->num() <= 0) {
                dmg = -b->num();
                b->over(true);
                brokenToStand(*b);
                continue;
            }
            absorbed(*b);
            const double back = dmg * b->buffArgs.getNumber("reboundPer", 0);
            if (attacker && attacker != this && back > 0) reflectTo(attacker, back);
            return;
        }
    }
    // 18. Heal shields.
    for (BuffModel* b : getBuffStateBuffs("healShield")) {
        if (!typeMatches(*b, dmgType)) continue;
        b->value = b->num() - dmg;
        if (b->num() <= 0) {
            dmg = -b->num();
            b->over(true);
            continue;
        }
        resumeHp(dmg, makeMap({{"fromBuffEffect", true}}));
        dmg = 0;
        break;
    }
    // 19.
    if (dmg <= 0) return;
    // 20.
    const double hpBefore = hpNow();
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
    // 22.
    const double hpLost = hpBefore - hpNow();
    // 23. Effects on a living attacker.
    if (attacker && !attacker->isAlreadyDead()) {
        if (!fromBuffEffect) reactTo(attacker, dmg);
        // 23.5 MP gain.
        const double dmg2Mp = info.getNumber("dmg2Mp", 0);
        if (dmg2Mp > 0 && hp() > 0) {
            const double gain = dmg / hp() * attacker->mp() * dmg2Mp;
            attacker->addNextFrameFunc([attacker, gain] { attacker->resumeMp(gain); });
        }
    }
    // 24. The damage-to-heal transfer.
    if (!fromBuffEffect && hpLost > 0) transferLostHp(hpLost);
        // 25.
#ifdef GAME_DEVELOPER_BUILD
    if (game::BATTLE_LOG_SHOW.damage)
        logf(LogLevel::Debug, kTag, "unit {}: hp {} - {} = {}", id, hpBefore, dmg, hpNow());
#endif
}

void ObjectModel::reflectTo(ObjectModel* attacker, double amount) {
    const UnitId self = id;
    attacker->addNextFrameFunc([attacker, amount, self] {
        attacker->beAttack(nullptr, amount,
                           makeMap({{"fromBuffEffect", true}, {"needRecordDmgAtker", self}}));
    });
}

void ObjectModel::reactTo(ObjectModel* attacker, double dmg) {
    // Life steal on the attacker.
    double heal = 0;
    for (BuffModel* b : attacker->getBuffStateBuffs("suckBlood")) {
        if (const Value p = b->buffArgs.get("prob"); p.isNumber()) {
            if (scene->myrandom.random() > p.asNumber()) continue;
        }
        heal += b->buffArgs.get("dmgPer").truthy() ? b->num() * dmg : b->num();
    }
    if (heal > 0) attacker->addNextFrameFunc([attacker, heal] { attacker->resumeHp(heal); });
    // Reflection.
    if (attacker != this) {
        const double back = dmg * getBuffStateValue("reboundDamage");
        if (back > 0) reflectTo(attacker, back);
    }
    // Counter attack.
    double sum = 0;
    for (BuffModel* b : getBuffStateBuffs("counterAttack")) {
        sum += b->num();
        const Table* list = b->buffArgs.tablePtr();
        const int64_t n = list ? int64_t(list->length()) : 0;
        if (n <= 0) continue;
        const Value picked = list->get(scene->myrandom.random(int64_t{1}, n));
        attacker->addNextFrameFunc(
            [this, attacker, picked] { targetAddOneBuff(this, *attacker, picked); });
    }
    if (sum > 0) {
        auto it = skillIdx2IdTb.find(0);
        Skill* normal = it == skillIdx2IdTb.end() ? nullptr : getSkillBySkillId(it->second);
        const double back = (normal ? normal->getSkillDamage() : 0) * sum;
        attacker->addNextFrameFunc([attacker, back] {
            attacker->beAttack(nullptr, back, makeMap({{"fromBuffEffect", true}}));
        });
    }
    // Ice shields.
    for (BuffModel* b : getBuffStateBuffs("iceShield")) {
        const Value list = b->buffArgs.get("buffId");
        if (list.isNil()) continue;
        attacker->addNextFrameFunc([this, attacker, list, b] {
            const FormulaEnv env = b->getEnvData();
            targetAddBuffs(this, *attacker, list, Value(), &env);
        });
    }
}

void ObjectModel::transferLostHp(double hpLost) {
    BuffModel* b = getBuffStateBuff("dmg2HpTransfer");
    if (!b) return;
    bool anyAlive = b->dmg2HpTransferTargets.empty();
    const double heal = hpLost * b->buffArgs.getNumber("per", 1);
    for (ObjectModel* t : b->dmg2HpTransferTargets) {
        if (t->isAlreadyDead()) continue;
        anyAlive = true;
        t->addNextFrameFunc([t, heal] { t->resumeHp(heal, makeMap({{"fromBuffEffect", true}})); });
    }
    if (!anyAlive) return;
    const IdMap<ObjectModel>& others = scene->getHerosMap(3 - faction);
    for (int64_t uid : others.keys()) {
        ObjectModel* u = others.find(uid);
        if (!u || u->isAlreadyDead() || !b->value.isIntegral()) continue;
        u->clearBuff({}, b->value.asInt(), {}, true);
    }
    b->over();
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
    if (!scene->vproxy.hasView()) return;
    scene->vproxy.notify("mainarea", "onShowBattleText", Value(viewKey), Value(kind));
}

void ObjectModel::showHeadNumber(double number, std::string_view kind, const Value& record) {
    if (!scene->vproxy.hasView()) return;
    scene->vproxy.notify("mainarea", "onShowHeadNumber", Value(viewKey), number, Value(kind),
                         record);
}

void ObjectModel::onSelfCount(std::string_view name, const Value& args) {
    if (!scene->getEventManager().listened(BEventType::count)) return;
    Value counted = args.isTable() ? args.deepCopy() : makeTable();
    counted.set("e", Value(name));
    onSelfEvent(BEventType::count, counted);
}

}  // namespace battle
