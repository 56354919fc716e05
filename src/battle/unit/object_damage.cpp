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
#include <set>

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

#ifdef GAME_DEVELOPER_BUILD
constexpr std::string_view kTag = "[battle][damage]";
#endif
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

// False when the unit holds no buff of the state (most hits), read from its bit without a call;
// true may be another state of the same bit.
bool mayHold(const ObjectModel& u, Symbol state) {
    return (u.buffs.liveStateBits & buffStateBit(state)) != 0;
}

// False when the unit holds none of the states that beAttack's transfer, immunity, cap and
// shield stages ask after: one test of its bits.
bool mayHoldIntakeState(const ObjectModel& u) {
    static const uint64_t bits =
        buffStateBit(buffState<"dmgTransfer">()) | buffStateBit(buffState<"immuneDamage">()) |
        buffStateBit(buffState<"limitDmgShield">()) | buffStateBit(buffState<"shield">()) |
        buffStateBit(buffState<"shareShieldLink">()) |
        buffStateBit(buffState<"reboundDamageShield">()) | buffStateBit(buffState<"healShield">());
    return (u.buffs.liveStateBits & bits) != 0;
}

// False when neither unit holds a state of reactTo's: the attacker's life steal, the target's
// reflection, counter attack and ice shield.
bool mayReact(const ObjectModel& target, const ObjectModel& attacker) {
    static const uint64_t bits = buffStateBit(buffState<"reboundDamage">()) |
                                 buffStateBit(buffState<"counterAttack">()) |
                                 buffStateBit(buffState<"iceShield">());
    return mayHold(attacker, buffState<"suckBlood">()) || (target.buffs.liveStateBits & bits) != 0;
}

// f on each running buff of the state, ascending id, walked in place: f must not add or end a
// buff (it may queue work for the next tick).
template <class F>
void forEachStateBuff(const ObjectModel& u, Symbol state, F&& f) {
    if (!mayHold(u, state)) return;
    const std::set<int64_t>* ids = u.liveBuffStateIds(state);
    if (!ids) return;
    for (int64_t id : *ids)
        if (BuffModel* b = u.getBuff(id)) f(b);
}

// The live buffs of the state in ascending id, as a list: the stages below may end the ones
// they walk.
std::vector<BuffModel*> stateBuffs(const ObjectModel& u, Symbol state) {
    if (!mayHold(u, state)) return {};
    return u.getBuffStateBuffs(state);
}

// The shields of a state whose damage type is the hit's, then those of every type.
std::vector<BuffModel*> shieldOrder(const ObjectModel& u, Symbol state, int64_t dmgType) {
    if (!mayHold(u, state)) return {};
    std::vector<BuffModel*> own, all;
    forEachStateBuff(u, state, [&](BuffModel* b) {
        const int64_t t = b->buffArgs.getInt("dmgType", 0);
        if (t == dmgType) {
            own.push_back(b);
        } else if (t == 0) {
            all.push_back(b);
        }
    });
    own.insert(own.end(), all.begin(), all.end());
    return own;
}

// True when a trigger of the type raised by subject would reach a listener: one not dropped
// whose target test passes. Otherwise the trigger does nothing and its arguments need not be made.
bool heard(const BEventManager& events, BEventType type, const ObjectModel* subject) {
    if (!events.listened(type)) return false;
    for (const Ref<BEvent>& e : events.listeners(type))
        if (!e->dropped && e->checkTargetType(subject)) return true;
    return false;
}

bool hasName(const Value& names, const Value& name) {
    if (!names.isTable()) return names == name;
    bool found = false;
    names.asTable().forEachIndex([&](int64_t, const Value& n) { found = found || n == name; });
    return found;
}

}  // namespace

std::pair<bool, bool> ObjectModel::checkIsHit(ObjectModel& target, int64_t dmgType) {
    if (hasBuffState(buffState<"blind">())) return {false, true};
    return {damageHandler::calcHit(*this, target, dmgType), false};
}

void ObjectModel::damageTo(ObjectModel* target, const Value& skillDamageArgs, bool force,
                           const Value& hitInfo) {
    damageTo(target, skillDamageArgs, force, damageHandler::HitInfo::from(hitInfo));
}

void ObjectModel::damageTo(ObjectModel* target, const Value& skillDamageArgs, bool force,
                           const damageHandler::HitInfo& hitInfo) {
    // The skill's record read once: its members, as the damage record copies them.
    damageTo(target, damageHandler::DamageInfo::from(skillDamageArgs), force, hitInfo);
}

void ObjectModel::damageTo(ObjectModel* target, const damageHandler::DamageInfo& skillDamageInfo,
                           bool force, const damageHandler::HitInfo& hitInfo) {
    if (scene->isBattleEnd || (isDeath() && !force) || !target) return;
    fight.curAttackTarget = target;
    target->fight.curAttackMeTarget = this;
    damageHandler::DamageInfo info = skillDamageInfo;
    const Value& skillDamageArgs = skillDamageInfo.record;
    // The caller's, which nothing below changes (info may be reset).
    const Value& skillType = skillDamageInfo.skillType;
    const Value& skillId = skillDamageInfo.skillId;
    const bool active = !isPassive(skillType);

    const BEventManager& events = scene->getEventManager();
    const std::optional<UnitId> before = fight.dmgTargetId;
    fight.dmgTargetId = target->id;
    if (before && *before != target->id && active && events.listened(BEventType::objTargetChange))
        onSelfEvent(BEventType::objTargetChange);

    const int64_t dmgType = info.dmgType;
    bool hit = false, blindMiss = false;
    if (!hitInfo.isHit) {
        std::tie(hit, blindMiss) = checkIsHit(*target, dmgType);
    } else {
        hit = *hitInfo.isHit;
        blindMiss = hitInfo.isBlindMiss;
    }

    const bool isFirst = !records.firstAttackDone;
    records.firstAttackDone = true;
    if (active && heard(events, BEventType::objAttack, this))
        onSelfEvent(BEventType::objAttack, makeMap({{"skillType", skillType},
                                                    {"skillId", skillId},
                                                    {"hit", hit},
                                                    {"isFirst", isFirst},
                                                    {"targetId", target->id}}));
    const bool isFirstBe = !target->records.firstBeAttackDone;
    target->records.firstBeAttackDone = true;
    if (active && heard(events, BEventType::objBeAttack, target))
        target->onSelfEvent(BEventType::objBeAttack, makeMap({{"skillType", skillType},
                                                              {"skillId", skillId},
                                                              {"dodge", !hit},
                                                              {"isFirst", isFirstBe},
                                                              {"attackerId", id}}));
    if (active && events.listened(BEventType::count)) {
        // The unit's two counts reach a listener only if the first does (it alone may add one).
        if (heard(events, BEventType::count, this)) {
            const Value countArgs =
                makeMap({{"skillType", skillType}, {"skillId", skillId}, {"targetId", target->id}});
            onSelfCount("attack", countArgs);
            if (hit) onSelfCount("hit", countArgs);
        }
        if (!hit && heard(events, BEventType::count, target)) {
            target->onSelfCount(
                "dodge",
                makeMap({{"skillType", skillType}, {"skillId", skillId}, {"targetId", id}}));
        }
    }

    // The record itself is made only for a screen to show; beAttack reads the typed members.
    const bool shown = scene->vproxy.hasView();
    double damage = 0;
    if (!hit) {
        info = damageHandler::DamageInfo{};
        info.miss = true;
        info.isBlindMiss = blindMiss;
        if (shown)
            info.record = makeMap({{"damage", 0}, {"miss", true}, {"isBlindMiss", blindMiss}});
    } else {
        const damageHandler::DamageInput in = damageHandler::damageInput(info, hitInfo);
        const damageHandler::DamageRoll roll = damageHandler::rollDamage(*this, *target, in);
        const Value& once = records.onceAttackRecords;
        const bool noOnce = once.asTable().empty();
        damage = (roll.damage + (noOnce ? 0 : once.getNumber("damageAdd", 0))) *
                 (noOnce ? 1 : once.getNumber("damageAddPer", 1));
        info.damage = damage;
        info.calcComboAdd = hitInfo.calcComboAdd;
        info.attackerFaceTo = Value(body.faceTo);
        info.dmgType = dmgType;
        info.record =
            shown ? damageHandler::damageRecord(*this, skillDamageArgs, hitInfo.calcComboAdd,
                                                damage, roll.isCrit, dmgType)
                  : Value();
    }
    target->beAttack(this, damage, info);
    if (!records.onceAttackRecords.asTable().empty()) records.onceAttackRecords = makeTable();
}

// --- The stages of beAttack ----------------------------------------------------------------------

namespace {

// One hit on its way through beAttack; dmg is the working amount.
struct Hit {
    ObjectModel* attacker;
    const damageHandler::DamageInfo& info;
    double dmg;
    bool fromBuffEffect;
    int64_t dmgType;
    std::string_view kind;  // the head number's: "poison" or "damage"
};

// A team trick has just saved the unit: the whole call waits for its next tick.
bool waitsForTrickProtection(ObjectModel& self, ObjectModel* attacker, std::optional<double> amount,
                             const damageHandler::DamageInfo& info) {
    if (!self.life.inTrickDeathProtect) return false;
    self.addNextFrameFunc([&self, attacker, amount, info] {
        self.life.inTrickDeathProtect = false;
        self.beAttack(attacker, amount, info);
    });
    return true;
}

// The combo bonus of "comboDmgAdd" buffs whose value is one of the hit's combo names.
double withComboBonus(const ObjectModel& self, double amount,
                      const damageHandler::DamageInfo& info) {
    const Value& combos = info.calcComboAdd;
    if (combos.isNil()) return amount;
    double per = 0;
    forEachStateBuff(self, buffState<"comboDmgAdd">(), [&](BuffModel* b) {
        if (hasName(combos, b->value)) per += b->buffArgs.getNumber("dmgPer", 0);
    });
    return per > 0 ? amount * per : amount;
}

// A blind miss and a dodge only show their text.
bool missed(ObjectModel& self, const damageHandler::DamageInfo& info) {
    if (info.isBlindMiss) {
        self.showBattleText("miss");
        return true;
    }
    if (info.miss) {
        self.showBattleText("dodge");
        return true;
    }
    return false;
}

// Nothing to take, or a fallen unit: only the head number shows.
bool onlyShowsItsNumber(ObjectModel& self, const Hit& hit) {
    if (hit.dmg <= 0) {
        if (hit.attacker != &self) self.showHeadNumber(0, hit.kind, hit.info.record);
        return true;
    }
    if (self.isDeath()) {
        self.showHeadNumber(hit.dmg, hit.kind, hit.info.record);
        return true;
    }
    return false;
}

void playBeHitAnimation(ObjectModel& self, const Hit& hit) {
    if (!self.body.vproxy.hasView()) return;
    const Value& faceTo = hit.info.attackerFaceTo;
    const Value attackerFaceTo = !faceTo.isNil() ? faceTo
                                 : hit.attacker  ? Value(hit.attacker->body.faceTo)
                                                 : Value();
    self.body.vproxy.call("onBeAttackPlayAni", makeMap({{"skillId", hit.info.skillId},
                                                        {"attackerFaceTo", attackerFaceTo}}));
}

// The damage records, before any shield: a summon's hits count for its master, a buff effect's
// for the unit it names.
void recordDamage(ObjectModel& self, const Hit& hit) {
    ObjectModel* credited = hit.attacker;
    if (hit.attacker && hit.attacker->identity.isSummonObj && hit.attacker->identity.masterObj) {
        credited = hit.attacker->identity.masterObj;
    } else if (hit.fromBuffEffect && !hit.info.needRecordDmgAtker.isNil()) {
        credited = self.scene->getObjIncludeDead(hit.info.needRecordDmgAtker.toInt(0));
    }
    if (credited != &self) self.scene->addDamageRecords(credited, &self, hit.dmg, std::nullopt);
}

// Damage transfer: the whole hit goes to the marked enemy at its next tick.
bool transfersDamage(ObjectModel& self, const Hit& hit) {
    if (hit.fromBuffEffect) return false;
    BuffModel* transfer = self.getBuffStateBuff(buffState<"dmgTransfer">());
    ObjectModel* to = transfer ? transfer->dmgTransferTarget : nullptr;
    if (!to || to->isDeath()) return false;
    const double passed = hit.dmg * transfer->buffArgs.getNumber("per", 1);
    const Value skillId = hit.info.skillId;
    to->addNextFrameFunc([to, from = &self, passed, skillId] {
        to->beAttack(from, passed, makeMap({{"fromBuffEffect", true}, {"skillId", skillId}}));
    });
    return true;
}

// "noDamage" turns the hit away with a text.
bool resistsDamage(ObjectModel& self) {
    if (!self.hasSpecialState(Special::noDamage)) return false;
    self.showBattleText("resist");
    return true;
}

// So do immunity buffs of the hit's damage type.
bool immuneToDamage(ObjectModel& self, const Hit& hit) {
    for (BuffModel* b : stateBuffs(self, buffState<"immuneDamage">())) {
        if (!typeMatches(*b, hit.dmgType)) continue;
        self.showBattleText(hit.dmgType == 1 ? "immuneAttack" : "immuneMagicAttack");
        return true;
    }
    return false;
}

void capDamage(ObjectModel& self, Hit& hit) {
    for (BuffModel* b : stateBuffs(self, buffState<"limitDmgShield">())) {
        if (!typeMatches(*b, hit.dmgType)) continue;
        hit.dmg = std::min(hit.dmg, b->num());
        b->onPlayRunningEffect();
    }
}

void showAbsorbed(ObjectModel& self, BuffModel& shown) {
    shown.onPlayRunningEffect();
    self.showBattleText("xishou");
}

// A broken shield that asks for it ends the skill being cast, at the next tick.
void endSkillOnBreak(ObjectModel& self, const BuffModel& shield) {
    if (!shield.buffArgs.get("shieldBroken2Stand").truthy() || !self.fight.curSkill ||
        !self.fight.inSkillState)
        return;
    self.addNextFrameFunc([&self] {
        if (self.fight.curSkill && !self.fight.curSkill->isSkillOver())
            self.fight.curSkill->onSkillEnd();
    });
}

// The hit takes its amount from the pool. True when the pool holds; else the pool breaks and
// dmg is the overflow.
bool poolHolds(ObjectModel& self, Hit& hit, BuffModel& pool, BuffModel& shown) {
    pool.value = pool.num() - hit.dmg;
    if (pool.num() > 0) {
        showAbsorbed(self, shown);
        return true;
    }
    hit.dmg = -pool.num();
    pool.over(true);
    endSkillOnBreak(self, shown);
    return false;
}

// Shields, then shared shields through their links.
bool absorbedByShields(ObjectModel& self, Hit& hit) {
    for (BuffModel* b : shieldOrder(self, buffState<"shield">(), hit.dmgType))
        if (poolHolds(self, hit, *b, *b)) return true;
    for (BuffModel* link : shieldOrder(self, buffState<"shareShieldLink">(), hit.dmgType)) {
        if (!link->caster) continue;
        const Value ss = link->buffArgs.get("SSBuffId");
        const std::string poolId = ss.isString()     ? std::string(ss.asString())
                                   : ss.isIntegral() ? std::to_string(ss.asInt())
                                                     : std::string();
        for (BuffModel* pool : link->caster->getBuffStateBuffs(buffState<"shareShield">())) {
            if (std::to_string(pool->cfgId) != poolId) continue;
            if (poolHolds(self, hit, *pool, *link)) return true;
        }
    }
    return false;
}

// A rebound shield that holds sends part of what it took back to the attacker.
bool absorbedByReboundShields(ObjectModel& self, Hit& hit) {
    if (hit.fromBuffEffect) return false;
    for (BuffModel* b : stateBuffs(self, buffState<"reboundDamageShield">())) {
        if (!poolHolds(self, hit, *b, *b)) continue;
        const double back = hit.dmg * b->buffArgs.getNumber("reboundPer", 0);
        if (hit.attacker && hit.attacker != &self && back > 0) self.reflectTo(hit.attacker, back);
        return true;
    }
    return false;
}

// A heal shield that holds turns the rest of the hit into a heal (and later ones heal 0).
void healShieldsTurnToHeal(ObjectModel& self, Hit& hit) {
    for (BuffModel* b : stateBuffs(self, buffState<"healShield">())) {
        if (!typeMatches(*b, hit.dmgType)) continue;
        b->value = b->num() - hit.dmg;
        if (b->num() <= 0) {
            hit.dmg = -b->num();
            b->over(true);
            continue;
        }
        self.resumeHp(hit.dmg, makeMap({{"fromBuffEffect", true}}));
        hit.dmg = 0;
        break;
    }
}

// The HP loss, then death (unless a team trick saves the unit) or the heavy-hit reaction; the HP
// before the hit.
double loseHp(ObjectModel& self, const Hit& hit) {
    const double hpBefore = self.hpNow();
    self.setHP(self.hpNow() - hit.dmg);
    // showHeadNumber's own test, made here on every hit's way: headless, no call.
    if (self.scene->vproxy.hasView()) self.showHeadNumber(hit.dmg, hit.kind, hit.info.record);
    if (self.hpNow() <= 0) {
        if (self.gate && self.gate->checkTrick(kTrickDeathProtect, self.identity.faction)) {
            self.setHP(1);
            self.life.inTrickDeathProtect = true;
            self.addNextFrameFunc([&self] { self.life.inTrickDeathProtect = false; });
        } else {
            self.setDead(hit.attacker, makeMap({{"skillType", hit.info.skillType},
                                                {"skillId", hit.info.skillId}}));
        }
    }
    if (!self.isDeath() && hit.attacker != &self) {
        const double max = self.hp();
        if (max > 0 && hit.dmg / max > game::BATTLE_HURT_HP_PER)
            targetAddBuffs(hit.attacker, self, kHeavyHitBuff);
    }
    return hpBefore;
}

// The effects on a living attacker: the buff reactions, then its MP gain.
void reactOnAttacker(ObjectModel& self, const Hit& hit) {
    ObjectModel* attacker = hit.attacker;
    if (!attacker || attacker->isAlreadyDead()) return;
    if (!hit.fromBuffEffect && mayReact(self, *attacker)) self.reactTo(attacker, hit.dmg);
    const double dmg2Mp = hit.info.dmg2Mp;
    if (dmg2Mp > 0 && self.hp() > 0) {
        const double gain = hit.dmg / self.hp() * attacker->mp() * dmg2Mp;
        attacker->addNextFrameFunc([attacker, gain] { attacker->resumeMp(gain); });
    }
}

}  // namespace

void ObjectModel::beAttack(ObjectModel* attacker, std::optional<double> amount,
                           const Value& damageInfo) {
    beAttack(attacker, amount, damageHandler::DamageInfo::from(damageInfo));
}

void ObjectModel::beAttack(ObjectModel* attacker, std::optional<double> amount,
                           const damageHandler::DamageInfo& info) {
    if (waitsForTrickProtection(*this, attacker, amount, info)) return;
    const double base = withComboBonus(*this, amount ? *amount : info.damage, info);
    if (attacker) fight.curAttackMeObj = attacker;
    Hit hit{attacker, info, std::floor(base), info.fromBuffEffect, info.dmgType, "damage"};
    if (missed(*this, info)) return;
    if (info.poison) {
        hit.kind = "poison";
        if (attacker) hit.dmg = hit.dmg * (1 + attacker->poisonDmgAdd());
    }
    if (onlyShowsItsNumber(*this, hit)) return;
    playBeHitAnimation(*this, hit);
    recordDamage(*this, hit);
    // A unit that holds none of the stages' states has no transfer, immunity, cap or shield to
    // ask.
    const bool holdsStates = mayHoldIntakeState(*this);
    if (holdsStates && transfersDamage(*this, hit)) return;
    if (resistsDamage(*this)) return;
    if (holdsStates) {
        if (immuneToDamage(*this, hit)) return;
        capDamage(*this, hit);
        if (absorbedByShields(*this, hit) || absorbedByReboundShields(*this, hit)) return;
        healShieldsTurnToHeal(*this, hit);
    }
    if (hit.dmg <= 0) return;
    const double hpBefore = loseHp(*this, hit);
    const double hpLost = hpBefore - hpNow();
    reactOnAttacker(*this, hit);
    // Read after the hit, which may have added buffs (a heavy hit's).
    if (!hit.fromBuffEffect && hpLost > 0 && mayHold(*this, buffState<"dmg2HpTransfer">()))
        transferLostHp(hpLost);
#ifdef GAME_DEVELOPER_BUILD
    if (game::BATTLE_LOG_SHOW.damage)
        logf(LogLevel::Debug, kTag, "unit {}: hp {} - {} = {}", id, hpBefore, hit.dmg, hpNow());
#endif
}

namespace {

// The hit of a buff effect on target: with a screen, read from its record as before (the screen
// shows the record); without one, the members that record gives (fromBuffEffect, and the unit
// credited with the damage) set directly, with no record made.
template <class MakeRecord>
damageHandler::DamageInfo effectHit(const ObjectModel& target, MakeRecord&& makeRecord,
                                    const Value& recordDmgAtker = Value()) {
    if (target.scene->vproxy.hasView()) return damageHandler::DamageInfo::from(makeRecord());
    damageHandler::DamageInfo info;
    info.fromBuffEffect = true;
    info.needRecordDmgAtker = recordDmgAtker;
    return info;
}

}  // namespace

void ObjectModel::reflectTo(ObjectModel* attacker, double amount) {
    const UnitId self = id;
    attacker->addNextFrameFunc([attacker, amount, self] {
        attacker->beAttack(
            nullptr, amount,
            effectHit(
                *attacker,
                [self] {
                    return makeMap({{"fromBuffEffect", true}, {"needRecordDmgAtker", self}});
                },
                Value(self)));
    });
}

void ObjectModel::reactTo(ObjectModel* attacker, double dmg) {
    // Life steal on the attacker.
    // The walks below change no buff: what they do to one waits for the next tick.
    double heal = 0;
    forEachStateBuff(*attacker, buffState<"suckBlood">(), [&](BuffModel* b) {
        if (const Value p = b->buffArgs.get("prob"); p.isNumber()) {
            if (scene->myrandom.random() > p.asNumber()) return;
        }
        heal += b->buffArgs.get("dmgPer").truthy() ? b->num() * dmg : b->num();
    });
    if (heal > 0) attacker->addNextFrameFunc([attacker, heal] { attacker->resumeHp(heal); });
    // Reflection: nothing without the state (its sum would be 0).
    if (attacker != this && mayHold(*this, buffState<"reboundDamage">())) {
        const double back = dmg * getBuffStateValue(buffState<"reboundDamage">());
        if (back > 0) reflectTo(attacker, back);
    }
    // Counter attack.
    double sum = 0;
    forEachStateBuff(*this, buffState<"counterAttack">(), [&](BuffModel* b) {
        sum += b->num();
        const Table* list = b->buffArgs.tablePtr();
        const int64_t n = list ? int64_t(list->length()) : 0;
        if (n <= 0) return;
        const Value picked = list->get(scene->myrandom.random(int64_t{1}, n));
        attacker->addNextFrameFunc(
            [this, attacker, picked] { targetAddOneBuff(this, *attacker, picked); });
    });
    if (sum > 0) {
        auto it = slots.skillIdx2IdTb.find(0);
        Skill* normal = it == slots.skillIdx2IdTb.end() ? nullptr : getSkillBySkillId(it->second);
        const double back = (normal ? normal->getSkillDamage() : 0) * sum;
        attacker->addNextFrameFunc([attacker, back] {
            attacker->beAttack(nullptr, back, effectHit(*attacker, [] {
                                   return makeMap({{"fromBuffEffect", true}});
                               }));
        });
    }
    // Ice shields.
    forEachStateBuff(*this, buffState<"iceShield">(), [&](BuffModel* b) {
        const Value list = b->buffArgs.get("buffId");
        if (list.isNil()) return;
        attacker->addNextFrameFunc([this, attacker, list, b] {
            const FormulaEnv env = b->getEnvData();
            targetAddBuffs(this, *attacker, list, Value(), &env);
        });
    });
}

void ObjectModel::transferLostHp(double hpLost) {
    BuffModel* b = getBuffStateBuff(buffState<"dmg2HpTransfer">());
    if (!b) return;
    bool anyAlive = b->dmg2HpTransferTargets.empty();
    const double heal = hpLost * b->buffArgs.getNumber("per", 1);
    for (ObjectModel* t : b->dmg2HpTransferTargets) {
        if (t->isAlreadyDead()) continue;
        anyAlive = true;
        t->addNextFrameFunc([t, heal] { t->resumeHp(heal, makeMap({{"fromBuffEffect", true}})); });
    }
    if (!anyAlive) return;
    const IdMap<ObjectModel>& others = scene->getHerosMap(3 - identity.faction);
    for (int64_t uid : others.keys()) {
        ObjectModel* u = others.find(uid);
        if (!u || u->isAlreadyDead() || !b->value.isIntegral()) continue;
        u->clearBuff({}, b->value.asInt(), {}, true);
    }
    b->over();
}

bool ObjectModel::isSelfAttrMaxInBattle(std::string_view attr) const {
    // The search getTargets(self, none, {attr = 2, faction = 0, attrName = attr}) walked in
    // place: the living units of the first side and then of the other, in ascending id, those
    // that can be chosen, kept above the first one's value less 1; the first of them is the one
    // of the highest value, the lowest id on a tie. Each class's member is found once.
    const Symbol name(attr);
    auto member = [&](const ObjectModel& u) -> const ScriptClass::Member* {
        const ScriptClass* cls = u.scriptClass();
        const ScriptClass::Member* m = cls ? cls->find(name) : nullptr;
        return m && (m->kind == ScriptClass::Kind::Field || m->kind == ScriptClass::Kind::Query)
                   ? m
                   : nullptr;
    };
    if (!member(*this) || hasSpecialState(Special::cantFindTarget) || !scene) return false;
    const Gate* searchGate = scene->gate.get();
    std::optional<double> threshold;
    const ObjectModel* best = nullptr;
    double bestValue = 0;
    auto consider = [&](const ObjectModel& u) {
        if (u.isAlreadyDead() || u.hasSpecialState(Special::cantBeChoosen) ||
            (searchGate && !searchGate->isXInBattleArea(u.motion.curPos.x)))
            return;
        double v = 0;
        if (const ScriptClass::Member* m = member(u)) {
            const Value got = m->kind == ScriptClass::Kind::Field ? m->field(u) : m->query(u, {});
            v = got.isNumber() ? got.asNumber() : 0;
        } else {
            logf(LogLevel::Error, "", " !!! finder error: getAttrValue() attrName={}", attr);
        }
        if (!threshold) threshold = v - 1;
        if (!(v > *threshold)) return;
        if (!best || v > bestValue || (v == bestValue && u.id < best->id)) {
            best = &u;
            bestValue = v;
        }
    };
    const int64_t first = scene->getFirstFactionOrder();
    for (const int64_t side : {first, 3 - first})
        scene->getHerosMap(side).forEach([&](UnitId, ObjectModel* u) {
            if (u) consider(*u);
        });
    return best == this;
}

bool ObjectModel::hasEnemyInRange(double distance) const {
    ObjectModel& self = const_cast<ObjectModel&>(*this);  // the search only reads
    return !finder::getTargets(finder::casterOf(self), 2, makeMap({{"distance", distance}}))
                .empty();
}

void ObjectModel::changeCard(const std::optional<std::string>& look, const Value& skills) {
    body.vproxy.call("changeAni", look ? Value(*look) : Value(identity.aniName));
    body.inChangeCardState = look && !look->empty() && *look != identity.aniName;
    if (skills.isTable()) {
        setReplaceSkills(skills);
    } else {
        resetOriginSkills();
    }
}

void ObjectModel::showBattleText(std::string_view kind) {
    if (!scene->vproxy.hasView()) return;
    scene->vproxy.notify("mainarea", "onShowBattleText", Value(body.viewKey), Value(kind));
}

void ObjectModel::showHeadNumber(double number, std::string_view kind, const Value& record) {
    if (!scene->vproxy.hasView()) return;
    scene->vproxy.notify("mainarea", "onShowHeadNumber", Value(body.viewKey), number, Value(kind),
                         record);
}

void ObjectModel::onSelfCount(std::string_view name, const Value& args) {
    if (!heard(scene->getEventManager(), BEventType::count, this)) return;
    Value counted = args.isTable() ? args.deepCopy() : makeTable();
    counted.set("e", Value(name));
    onSelfEvent(BEventType::count, counted);
}

}  // namespace battle
