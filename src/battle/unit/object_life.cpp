// A unit's HP and MP as the battle changes them, and its fall: last words and the death skill,
// rebirth by a buff, revival by a teammate, and death for good.
#include <algorithm>
#include <cmath>

#include "base/log.h"
#include "battle/buff/buff_model.h"
#include "battle/damage_handler.h"
#include "battle/gate/gate.h"
#include "battle/scene.h"
#include "battle/skill/skill.h"
#include "battle/unit/object_model.h"
#include "def/game_def.h"

namespace battle {

namespace {

// The wait between a rebirth's fake death and the rising.
constexpr double kRebornDelayMs = 2000;

double share(double part, double whole) {
    // A maximum of zero or less gives an empty bar instead of a division by zero; 30 of 120 gives
    // 0.25.
    return whole > 0 ? part / whole : 0.0;
}

}  // namespace

// --- HP and MP -----------------------------------------------------------------------------------

void ObjectModel::setMP(double value, bool quiet) {
    const double max = mp();
    // std::clamp requires its upper bound not to be below the lower one, so a negative maximum is
    // raised to 0 first.
    const double v = std::clamp(value, 0.0, std::max(0.0, max));
    const double old = attrs.mpNow;
    attrs.setCurMp(v);
    onAttrChange("mp", attrs.mpNow, old, max);
    // quiet holds back only the notice to the skill panel; the attribute change above is reported
    // either way.
    if (!quiet && identity.faction == 1)
        scene->vproxy.notify("skillinfo", "onHPMPChange", id, Value(), share(attrs.mpNow, max));
}

void ObjectModel::setHP(double hp) {
    const double max = this->hp();
    const double old = hpNow();
    // With lockBlood the HP cannot fall below 1: a value of -30 is stored as 1, and without the
    // state as 0. The floor is applied last, so it wins over the maximum too.
    const double floor = hasBuffState(buffState<"lockBlood">()) ? 1 : 0;
    const double v = std::max(floor, std::min(hp, max));
    // World and guild bosses keep their HP in a field of their own, so the code after this reads
    // the result back through hpNow() instead of using v.
    if (identity.isWorldBoss || identity.isGuildBoss) {
        setSpecialHpNow(v);
    } else {
        attrs.setCurHp(v);
    }
    // Rising from zero changes who counts as alive, so the scene is told, as setCurTarget does for
    // a new target.
    if (old <= 0 && hpNow() > 0 && scene) scene->countUnitChange(identity.faction);  // alive again
    onAttrChange("hp", hpNow(), old, max);
    if (body.viewKey.empty()) return;  // not set up yet
    body.vproxy.call("showLifeBar");
    if (identity.isWorldBoss)
        scene->vproxy.notify("mainarea", "setWorldBossHp", share(hpNow(), max));
    if (identity.isGuildBoss) scene->vproxy.notify("mainarea", "setGuildBossHp", hpNow(), max);
    if (identity.faction == 1)
        scene->vproxy.notify("skillinfo", "onHPMPChange", id, share(hpNow(), max));
}

// Heals the unit by the given amount or, without one, by healHp from the record. States may turn
// the heal into damage or cancel it, and what remains is shown, credited to the healer and added.
void ObjectModel::resumeHp(std::optional<double> amount, const Value& healRecord,
                           ObjectModel* healer) {
    // A dead unit can be healed only while it is in the reborn state, so an ordinary heal cannot
    // bring it back.
    if (isDeath() && behaviour.curState != BehaviorState::reborn) return;
    double heal = amount ? *amount : healRecord.getNumber("healHp", 0);
    const bool fromBuffEffect = healRecord.get("fromBuffEffect").truthy();
    // Heals marked as a buff effect pass by both states. Otherwise a heal of 200 with a state
    // value of 0.5 becomes an attack of 100 without an attacker, and no HP is restored.
    if (!fromBuffEffect && hasBuffState(buffState<"heal2damage">())) {
        beAttack(nullptr, heal * getBuffStateValue(buffState<"heal2damage">()),
                 makeMap({{"fromBuffEffect", true}}));
        return;
    }
    // A cancelled heal still runs on as 0, so the number and the heal record are made all the
    // same.
    if (!fromBuffEffect && hasBuffState(buffState<"limitHeal">())) heal = 0;
    // Fractions are dropped, so 12.9 heals 12, and a negative amount becomes 0 and cannot take HP
    // away.
    heal = std::floor(std::max(0.0, heal));
    scene->vproxy.notify("mainarea", "onShowHeadNumber", Value(body.viewKey), heal, "heal",
                         healRecord);
    if (healer) {
        // What a summoned unit heals is credited to its master, if it has one.
        ObjectModel* credited = healer->identity.isSummonObj && healer->identity.masterObj
                                    ? healer->identity.masterObj
                                    : healer;
        scene->addDamageRecords(credited, this, std::nullopt, heal);
    }
    setHP(hpNow() + heal);
}

void ObjectModel::resumeHpFrom(ObjectModel* healer, const Value& skillDamageArgs) {
    const Value record = damageHandler::getHealArgs(healer, skillDamageArgs);
    resumeHp(record.getNumber("healHp", 0), record, healer);
    body.vproxy.call("onBeAttackPlayAni",
                     makeMap({{"skillId", skillDamageArgs.get("skillId")},
                              {"attackerFaceTo", healer ? Value(healer->body.faceTo) : Value()}}));
}

void ObjectModel::resumeMp(double amount, bool showNumber) {
    if (isDeath() && behaviour.curState != BehaviorState::reborn) return;
    if (amount > 0) {
        // The state blocks gains only; deductions still go through.
        if (hasSpecialState(Special::cantAddMp)) return;
        // Gains and deductions have separate rates and both round towards zero: at a rate of 0.25,
        // 50 becomes 62 and -50 becomes -62. The bound at 0 keeps a rate below -1 from turning a
        // gain into a loss or the reverse.
        amount = std::floor(std::max(0.0, amount * (1 + mpRecoverPer())));
    } else if (amount < 0) {
        amount = std::ceil(std::min(amount * (1 + mpDeductPer()), 0.0));
    }
    if (showNumber)
        scene->vproxy.notify("mainarea", "onShowHeadNumber", Value(body.viewKey), amount, "addMp");
    // The limit to the maximum is applied in setMP, after the number was shown, so the number can
    // be larger than what the unit really gained.
    setMP(mpNow() + amount);
    // A unit that casts its main skill by itself drops what it chose once its MP is full, so the
    // main skill is chosen next.
    if (checkCanUseMainSkill() && fight.curSkill) fight.curSkill->onSkillEnd();
}

void ObjectModel::setSpecialHpNow(double value) {
    // Only the upper bound is kept here; setHP has already applied the lower one.
    life.specialHpNow = std::min(value, life.specialHp);
}

// --- The fall ------------------------------------------------------------------------------------

void ObjectModel::setLastWordsTime(double ms, const Value& deathSkill, int64_t skillLevelOf) {
    // A death skill takes the place of the timed last words: when one is given, ms is not stored.
    if (!deathSkill.isNil()) {
        life.curDeathSkill = getNewTempSkill(deathSkill, skillLevelOf);
    } else {
        life.lastWordsTime = ms;
    }
}

void ObjectModel::onDeathClean() {
    // A skill that has started and finished is not ended a second time; one that is running or
    // still waiting to start is.
    if (fight.curSkill && !(fight.curSkill->isSkillOver() && fight.curSkill->isStart))
        fight.curSkill->onSkillEnd();
    fight.curSkill = nullptr;
    setCurTarget(nullptr);
    fight.curAttackTarget = nullptr;
    fight.curAttackMeTarget = nullptr;
    // A queued order does not outlive the unit's fall, so a reborn unit does not begin with an
    // order from before it.
    fight.tempNextOrderSkillId.reset();
    fight.curHandleSkill = nullptr;
    fight.hasOnceAttack = false;
    fight.inSkillState = fight.inHandleSkillState = false;
    clearBuff("allOnDeath");
}

void ObjectModel::setDead(ObjectModel* killer, const Value& deathInfo) {
    if (life.isDead) return;
    // Set before the HP, the buffs and the events are touched, so a further setDead raised by any
    // of them returns at once and the death is processed a single time.
    life.isDead = true;
    const Value info = deathInfo.isTable() ? deathInfo : makeTable();
    life.deathKillerInfo = makeMap({{"attackerId", killer ? Value(killer->id) : Value()},
                                    {"skillId", info.get("skillId")},
                                    {"faceTo", killer ? Value(killer->body.faceTo) : Value()}});
    setHP(0);
    setMP(0);
    onDeathClean();
    if (scene->getEventManager().listened(BEventType::objDead)) {
        // The copy takes the extra key, so the info handed on to processDeath stays as it was
        // given.
        Value args = info.deepCopy();
        args.set("attakerId", killer ? Value(killer->id) : Value());  // NOTE: the design's spelling
        onSelfEvent(BEventType::objDead, args, true);
    }
    changeState(BehaviorState::die);
    // The kill and teammate events wait for the next frame, after the unit has been cleaned up and
    // put in the die state. The killer is held by a plain pointer, which relies on units living as
    // long as the scene.
    addNextFrameFunc([this, killer, info] { processDeath(killer, info); });
}

void ObjectModel::processDeath(ObjectModel* killer, const Value& deathInfo) {
    if (identity.faction == 1)
        scene->vproxy.notify("skillinfo", "onHPMPChange", id, Value(), Value(), true);
    // Each event gets a copy of its own, so the key added for one listener does not turn up in the
    // record of another.
    auto with = [&](const char* key, UnitId value) {
        Value v = deathInfo.deepCopy();
        v.set(key, value);
        return v;
    };
    // Each record is made only when a listener of its type is registered by then; without one
    // the event or count does nothing with it.
    const BEventManager& events = scene->getEventManager();
    auto listened = [&](BEventType type) { return events.listened(type); };
    if (killer && listened(BEventType::objKill))
        killer->onSelfEvent(BEventType::objKill, with("targetId", id));
    scene->onBattleEvent(BEventType::firstBlood, makeMap({{"faction", identity.faction}}));
    if (killer && listened(BEventType::count)) killer->onSelfCount("kill", with("targetId", id));
    const IdMap<ObjectModel>& side = scene->getHerosMap(identity.faction);
    for (UnitId other : side.keys()) {
        // Units are looked up by id one at a time, because a listener called for an earlier
        // teammate may have changed the side or killed someone.
        ObjectModel* u = side.find(other);
        if (!u || u == this || u->isAlreadyDead()) continue;
        if (listened(BEventType::teammateDead))
            u->onSelfEvent(BEventType::teammateDead, with("teammateId", id));
        if (listened(BEventType::count)) u->onSelfCount("teamDead", with("teammateId", id));
    }
}

void ObjectModel::processDeath2(bool noDeathAni) {
    // The order matters because the two questions have a cost: canReborn uses up a limited buff's
    // charge and canTemateFuhuo one of the teammate's revivals. A buff's rebirth therefore spares
    // the teammate's, and neither should be asked again for the same death.
    if (canReborn()) {
        processFakeDeath();
    } else if (canTemateFuhuo()) {
        processTeamteFuhuo();
    } else {
        life.noPlayDeathAni = noDeathAni;
        processRealDeath();
    }
}

// --- Rebirth by a buff ---------------------------------------------------------------------------

bool ObjectModel::canReborn() {
    for (BuffModel* b : getBuffStateBuffs(buffState<"reborn">())) {
        bool chance = true;
        // The chance is drawn before the count is looked at, so a buff with no charges left still
        // takes a number from the battle's generator. Swapping the two tests would shift the later
        // draws.
        if (const Value p = b->buffArgs.get("rebornPorb"); p.isNumber())  // NOTE: the design's
            chance = scene->myrandom.random() <= p.asNumber();            // spelling
        const Value count = b->buffArgs.get("rebornCount");
        // The first buff that passes is used and the rest are left alone. A buff without a numeric
        // count is not limited; a count of 2 becomes 1 after this use.
        if (!chance || (count.isNumber() && count.asNumber() <= 0)) continue;
        if (count.isNumber()) b->ownArgs().set("rebornCount", count.asNumber() - 1);
        life.rebornInfoTb = makeMap({{"rebornHp", b->value.isNumber() ? b->value : Value(1)},
                                     {"rebornMp", b->buffArgs.get("rebornMp").toNumber(0)},
                                     {"buffCntId", b->id},
                                     {"rebornSkillId", b->buffArgs.get("rebornSkillId")}});
        return true;
    }
    return false;
}

void ObjectModel::processFakeDeath() {
    body.vproxy.call("onDead", Value(), true);
    // The skill is looked up before the state changes, so it is already in place when the reborn
    // state begins.
    scene->addFuncTimer(kRebornDelayMs, [this] {
        prepareRebornSkill();
        changeState(BehaviorState::reborn);
    });
}

void ObjectModel::prepareRebornSkill() {
    const Value skillRef =
        life.rebornInfoTb.isTable() ? life.rebornInfoTb.get("rebornSkillId") : Value();
    if (!skillRef.isNil()) life.curRebornSkill = getNewTempSkill(skillRef);
}

void ObjectModel::processReborn() {
    life.waitTeammateFuhuo = false;
    life.curRebornSkill = nullptr;
    fight.curSkill = nullptr;
    // The death marks are cleared before the healing, and curState is reset only after it, since
    // the resume calls turn away a dead unit that is not in the reborn state.
    life.isDead = life.isRealDead = false;
    if (scene) scene->countUnitChange(identity.faction);
    const Value info = life.rebornInfoTb.isTable() ? life.rebornInfoTb : makeTable();
    // The rebirth values are shares of the maximum: 0.3 with a maximum of 1000 gives 300 HP.
    // Without a record the unit rises with full HP and no MP.
    const double newHp = info.getNumber("rebornHp", 1) * hp();
    const double newMp = info.getNumber("rebornMp", 0) * mp();
    // The record and the last words are cleared so that the next fall does not reuse them.
    life.rebornInfoTb = makeTable();
    life.lastWordsTime = 0;
    life.curDeathSkill = nullptr;
    resumeHp(newHp);
    resumeMp(newMp, newMp > 0);
    behaviour.curState.reset();
    changeState(BehaviorState::stand, Value(true));
    if (identity.faction == 1)
        scene->vproxy.notify("skillinfo", "onHPMPChange", id, share(hpNow(), hp()),
                             share(mpNow(), mp()), false);
}

// --- Revival by a teammate -----------------------------------------------------------------------

bool ObjectModel::canTemateFuhuo() {
    if (!life.myEnrenInfoTb.isTable()) return false;
    ObjectModel* reviver = scene->getObjIncludeDead(life.myEnrenInfoTb.getInt("enren", 0));
    // The reviver must be alive and have a revival left; a unit that was never given a number of
    // them counts as having none.
    if (!reviver || reviver->isAlreadyDead() || reviver->life.fuhuoTeammateTimes.value_or(0) <= 0)
        return false;
    --*reviver->life.fuhuoTeammateTimes;
    const Value skillId = life.myEnrenInfoTb.get("skillId");
    return skillId.isIntegral() && reviver->slots.pSkills.contains(skillId.asInt());
}

void ObjectModel::processTeamteFuhuo() {
    body.vproxy.call("onDead", Value(), true);
    ObjectModel* reviver = scene->getObjIncludeDead(life.myEnrenInfoTb.getInt("enren", 0));
    if (!reviver) return;
    // The reviver drops what it is casting before its passive skill is triggered. As in
    // onDeathClean, a skill that has already finished is not ended again.
    if (reviver->fight.curSkill) {
        if (!(reviver->fight.curSkill->isSkillOver() && reviver->fight.curSkill->isStart))
            reviver->fight.curSkill->onSkillEnd();
        reviver->fight.curSkill = nullptr;
    }
    // Set before the passive skill runs, so the skill finds the unit already waiting;
    // processReborn clears it.
    life.waitTeammateFuhuo = true;
    auto it = reviver->slots.pSkills.find(life.myEnrenInfoTb.getInt("skillId", 0));
    if (it != reviver->slots.pSkills.end()) it->second->onTriggerPSkill();
}

void ObjectModel::toTeamteFuhuoReborn() {
    // From here the revival follows the same path as a buff's rebirth, but without the wait of
    // 2000 ms.
    prepareRebornSkill();
    changeState(BehaviorState::reborn);
}

// --- Death for good ------------------------------------------------------------------------------

void ObjectModel::processRealDeath() {
    // The scene hears of a death for good once. processReborn clears the mark, so a later death of
    // a reborn unit is reported again.
    if (life.isRealDead) return;
    life.isRealDead = true;
    scene->onObjDeath(*this);
}

}  // namespace battle
