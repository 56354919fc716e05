// A unit's fight: its reach and target, its permission to fight, the attack cadence, the skill
// rotation and the cast from its start to its end or interruption. Nothing here draws from the
// battle's generator.
#include <algorithm>
#include <cmath>

#include "base/log.h"
#include "battle/buff/buff_model.h"
#include "battle/gate/gate.h"
#include "battle/scene.h"
#include "battle/skill/skill.h"
#include "battle/unit/finder.h"
#include "battle/unit/object_model.h"
#include "def/game_def.h"

namespace battle {

namespace {

constexpr const char* kTag = "[battle]";
constexpr double kRangeWithoutSkill = 50;
// The approach stops this far inside the reach.
constexpr double kApproachInside = 10;
// While the round is young, a target farther than this in x is approached along the own row.
constexpr double kSameRowDistanceX = 200;
// The attack pause after a cast that found no skill.
constexpr double kNoSkillInterval = 1000;
// The short interruption of a new bar on a running skill.
constexpr double kBarInterruptMs = 0.7;

}  // namespace

// --- Reach and target ----------------------------------------------------------------------------

double ObjectModel::getCurAttackRange() const {
    if (curSkill) return curSkill->getRange();
    auto slot0 = skillIdx2IdTb.find(0);
    if (slot0 != skillIdx2IdTb.end())
        if (const Skill* s = getSkillBySkillId(slot0->second)) return s->getRange();
    return kRangeWithoutSkill;
}

bool ObjectModel::isTargetInAttackRange(const ObjectModel* target) const {
    if (!target) return false;
    const double range = getCurAttackRange();
    const double dx = target->curPos.x - curPos.x, dy = target->curPos.y - curPos.y;
    return dx * dx + dy * dy < range * range;
}

std::optional<Point> ObjectModel::getAttackTargetPos(const ObjectModel* target) const {
    if (!target) return std::nullopt;
    const double r = getCurAttackRange() - kApproachInside;
    const double dx = target->curPos.x - curPos.x, dy = target->curPos.y - curPos.y;
    const double d = std::max(1.0, std::sqrt(dx * dx + dy * dy));
    const double k = std::clamp(1 - r / d, 0.0, 1.0);
    const double x = std::floor(curPos.x + k * dx);
    if (scene && scene->roundTick < game::BATTLE_START_MOVE_TIME &&
        std::fabs(dx) > kSameRowDistanceX)
        return Point{x, curPos.y};
    return Point{x, std::floor(curPos.y + k * dy)};
}

std::vector<ObjectModel*> ObjectModel::getSkillRangeTargets() const {
    if (!curSkill || !scene) return {};
    return finder::getNearest(finder::casterOf(const_cast<ObjectModel&>(*this)),
                              curSkill->getRange());
}

std::vector<ObjectModel*> ObjectModel::getViewRangeTarget() const {
    if (!scene) return {};
    return finder::getNearest(finder::casterOf(const_cast<ObjectModel&>(*this)));
}

void ObjectModel::checkSkillRangeTargets() {
    if (hasSpecialState(Special::cantFindTarget)) {
        curTarget = nullptr;
        return;
    }
    if (curTarget && (curTarget->isAlreadyDead() || curTarget->faction == faction ||
                      curTarget->hasSpecialState(Special::cantBeChoosen) ||
                      (hasSpecialState(Special::beConfused) && curTarget->faction != faction)))
        curTarget = nullptr;
    if (!checkSkillState()) return;
    if (curSneerAtMeTarget) {
        if (!curSneerAtMeTarget->isAlreadyDead()) {
            if (curSkill && curSkill->isTargetingSkill()) {
                curTarget = curSneerAtMeTarget;
                return;
            }
        } else {
            curSneerAtMeTarget = nullptr;
        }
    }
    if (!scene) return;
    const finder::Caster self = finder::casterOf(*this);
    ObjectModel* found = curSkill ? finder::getNearestOne(self, curSkill->getRange()) : nullptr;
    if (!found) found = finder::getNearestOne(self);
    if (found) curTarget = found;
}

bool ObjectModel::hasTargetAlive() const {
    return curTarget && !curTarget->isAlreadyDead();
}

// --- Permission and cadence ----------------------------------------------------------------------

bool ObjectModel::canFight() const {
    if (hasSpecialState(Special::cantAction) || hasSpecialState(Special::cantFight)) return false;
    const bool manual = gate && gate->fightModes.manual;
    return (!manual && !isFollowMasterFight) || hasOnceAttack || tempNextOrderSkillId.has_value();
}

bool ObjectModel::canAttack() const {
    const bool begun = gate && gate->gateRoundFightBegin;
    if (!begun && !inCtrlMode && !hasSpecialState(Special::quickFight)) return false;
    return curSkill && !inSkillState && !hasSpecialState(Special::cantAction) &&
           !hasSpecialState(Special::cantFight);
}

void ObjectModel::updateAtkIntervalCd(double dtMs) {
    if (curAtkIntervalCd <= 0) {
        curAtkIntervalCd = 0;
    } else {
        curAtkIntervalCd -= dtMs;
    }
}

// --- Skill choice --------------------------------------------------------------------------------

bool ObjectModel::canUseSkillDamageType(const Skill* skill) const {
    if (!skill) return false;
    if (skill->getSkillDamageType() == 1 && hasSpecialState(Special::cantAttackSkill)) return false;
    if (skill->getSkillDamageType() == 2 && hasSpecialState(Special::cantMagicSkill)) return false;
    return true;
}

bool ObjectModel::canUseCurSkill() const {
    return curSkill && canUseSkillDamageType(curSkill) &&
           !(hasSpecialState(Special::cantSkill) && curSkill->getSkillType() > 0);
}

bool ObjectModel::setCurSkill(Skill* skill) {
    if (!skill || !canUseSkillDamageType(skill)) return false;
    curSkill = skill;
    return true;
}

Skill* ObjectModel::getNewTempSkill(const Value& reference, int64_t skillLevelOf) {
    if (!reference.isIntegral()) return nullptr;
    const std::optional<int64_t> skillId = getSkillId(reference.asInt());
    if (!skillId) return nullptr;
    if (Skill* s = getSkillBySkillId(*skillId)) return s;
    Skill* made = adoptSkill(std::make_unique<Skill>(scene, this, *skillId, skillLevelOf));
    skills[*skillId] = made;
    return made;
}

bool ObjectModel::setUseNewSkill(const Value& reference, int64_t skillLevelOf) {
    return setCurSkill(getNewTempSkill(reference, skillLevelOf));
}

Skill* ObjectModel::slotSkill(int64_t slot) const {
    auto it = skillIdx2IdTb.find(slot);
    return it == skillIdx2IdTb.end() ? nullptr : getSkillBySkillId(it->second);
}

Skill* ObjectModel::getNextSkill(int64_t stop) {
    const int64_t n = static_cast<int64_t>(skillsOrder.size());
    if (n == 0) return nullptr;
    // NOTE: every pass advances the position, so the walk ends within n + 1 passes whatever
    // stop is.
    for (int64_t pass = 0; pass <= n; ++pass) {
        const int64_t p = curSkillOrderIdx;
        if (curSkillOrderIdx >= n) curSkillOrderIdx = startSkillsCount;
        ++curSkillOrderIdx;
        Skill* s = slotSkill(skillsOrder[static_cast<size_t>(curSkillOrderIdx - 1)]);
        if (s && canUseSkillDamageType(s)) return s;
        if (curSkillOrderIdx == stop || (stop <= startSkillsCount && p == n)) return nullptr;
    }
    return nullptr;
}

bool ObjectModel::checkCanUseMainSkill() const {
    const bool byItself =
        (gate && gate->fightModes.autoFight) || faction == 2 || isAutoMainSkillObj;
    return byItself && mpNow() >= mp();
}

bool ObjectModel::checkSkillState() {
    if (hasSpecialState(Special::cantSkill)) {
        curSkill = nullptr;
        return setCurSkill(slotSkill(0));
    }
    if (checkCanUseMainSkill() && setCurSkill(slotSkill(1))) return true;
    if (curSkill && canUseSkillDamageType(curSkill)) return true;
    if (tempNextOrderSkillId && setCurSkill(getNewTempSkill(Value(*tempNextOrderSkillId))))
        return true;
    curSkill = getNextSkill(curSkillOrderIdx);
    return curSkill != nullptr;
}

// --- Orders and casting --------------------------------------------------------------------------

bool ObjectModel::toAttackWithSkill(int64_t slot) {
    auto refuse = [&](std::string_view why) {
        logf(LogLevel::Debug, kTag, "unit {}: the order to cast slot {} is refused: {}", id, slot,
             why);
        return false;
    };
    if (isDeath()) return refuse("dead");
    if (inHandleSkillState) return refuse("an ordered skill is being cast");
    if (hasSpecialState(Special::cantAction) || hasSpecialState(Special::cantFight))
        return refuse("cannot act");
    if (slot == 1 && !(gate && gate->isTestGate()) && mpNow() < mp())
        return refuse("the MP is not full");
    Skill* skill = slotSkill(slot);
    if (!skill) return refuse("no skill in the slot");
    if (!canUseSkillDamageType(skill)) return refuse("the damage type is barred");
    if (curHandleSkill && curHandleSkill == curSkill) return refuse("an ordered skill is waiting");
    if (curSkill && curSkill != skill) {
        curSkill->onSkillEnd();
        curSkill = nullptr;
    }
    inCtrlMode = true;
    curSkill = curHandleSkill = skill;
    hasOnceAttack = true;
    inSkillState = false;
    resetAttackInterval(0);
    changeState(BehaviorState::stand, Value(true));
    return true;
}

void ObjectModel::castSKill() {
    if (!curSkill) {
        logf(LogLevel::Warn, kTag, "unit {} casts without a skill", id);
        inSkillState = false;
        curHandleSkill = nullptr;
        resetAttackInterval(kNoSkillInterval);
        changeState(BehaviorState::stand, Value(true));
        return;
    }
    Skill* skill = curSkill;
    inSkillState = true;
    hasOnceAttack = false;
    if (skill == curHandleSkill) inHandleSkillState = true;
    if (tempNextOrderSkillId && getSkillId(*tempNextOrderSkillId) == skill->id)
        tempNextOrderSkillId.reset();
    const bool inFront = curTarget ? isObjInFront(curTarget) : isObjInFront();
    if (!inFront) changeFaceto();
    curPosOnSkillStart = curPos;
    curFaceToOnSkillStart = faceTo;
    curAttackTarget = curTarget;
    skill->startSkill(curTarget);
    const Value args = makeMap({{"skillType", skill->skillType}, {"skillId", skill->id}});
    onSelfEvent(BEventType::objCastSkill, args);
    onSelfCount(
        "skill",
        makeMap({{"skillType", skill->skillType}, {"skillId", skill->id}, {"faction", faction}}));
    if (skill->skillType == 1 && !isSummonObj && gate) (void)gate->checkTrick(1, faction);
    callSummonObjAttack(skill->orderIdx ? *skill->orderIdx : curSkillOrderIdx, curTarget);
    if (isBoss && skill->skillType == 1) vproxy.call("useMainSkillEvent");
}

bool ObjectModel::updateSkill(double dtMs) {
    if (curSkill && !hasSpecialState(Special::cantAction) && !hasSpecialState(Special::cantFight))
        curSkill->update(dtMs);
    if (curSkill && !curSkill->isSkillOver()) return false;
    endAttack();
    return true;
}

void ObjectModel::endAttack(bool interrupted) {
    if (!inSkillState) return;
    if (Skill* skill = curSkill) {
        resetAttackInterval(skill->getEndInterval());
        if (!interrupted && scene->getEventManager().listened(BEventType::objSkillEnd))
            onSelfEvent(BEventType::objSkillEnd,
                        makeMap({{"skillType", skill->skillType}, {"skillId", skill->id}}));
    } else {
        resetAttackInterval(0);
    }
    curSkill = nullptr;
    inSkillState = inHandleSkillState = false;
    curHandleSkill = nullptr;
    if (curTarget && curTarget->isAlreadyDead()) curTarget = nullptr;
    curAttackTarget = nullptr;
    if (!interrupted && !isDeath()) changeState(BehaviorState::stand);
}

// --- Round end -----------------------------------------------------------------------------------

void ObjectModel::onRoundEnd() {
    if (curSkill && !curSkill->isSkillOver()) curSkill->onSkillEnd();
    curSkill = nullptr;
    curHandleSkill = nullptr;
    curTarget = nullptr;
    curAttackTarget = nullptr;
    curAttackMeTarget = nullptr;
    inSkillState = inHandleSkillState = false;
    hasOnceAttack = false;
    resetAttackInterval(0);
    for (BuffModel* b : liveBuffs())
        b->over();
    changeState(BehaviorState::standby);
    if (isDeath()) return;
    if (hpRecoverOnBattleEnd() > 0) resumeHp(hpRecoverOnBattleEnd());
    if (mpRecoverOnBattleEnd() > 0) resumeMp(mpRecoverOnBattleEnd(), true);
}

// --- Interruptions -------------------------------------------------------------------------------

void ObjectModel::onBeInterrupted() {
    if (curSkill) curSkill->onSkillEnd();
    endAttack(true);
    ++beInterruptedCount;
    changeState(BehaviorState::forbid, Value(true));
    if (moveUpdateFunc && !moveUpdateFunc->keepOnInterrupt) stopMoveToPos();
}

void ObjectModel::onBeInterruptedDone(double delayMs, const Value& viewAction) {
    if (delayMs > 0) {
        // Units live as long as the scene, so the timer may refer to this one.
        scene->addFuncTimer(delayMs, [this, viewAction] {
            onBeInterruptedDone();
            if (viewAction.isTable())
                setBuffViewAction2(viewAction.getInt("id"), viewAction.getString("action"), true);
        });
        return;
    }
    beInterruptedCount = std::max<int64_t>(0, beInterruptedCount - 1);
    if (beInterruptedCount == 0) changeState(BehaviorState::stand);
}

void ObjectModel::onOnceBeInterrupted(double ms) {
    onBeInterrupted();
    vproxy.call("setActionState", Value("hurt"), true, Value());
    onBeInterruptedDone(ms);
}

void ObjectModel::checkBuffInterruptSkill(std::string_view state) {
    if (!curSkill || (curSkill->isSkillOver() && curSkill->isStart)) return;
    const int64_t type = curSkill->getSkillDamageType();
    if ((state == "cantMagicSkill" && type == 2) || (state == "cantAttackSkill" && type == 1))
        onOnceBeInterrupted(kBarInterruptMs);
}

}  // namespace battle
