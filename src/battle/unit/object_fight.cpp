// A unit's fight: its reach and target, its permission to fight, the attack cadence, the skill
// rotation and the cast from its start to its end or interruption. Nothing here draws from the
// battle's generator.
#include <algorithm>
#include <cmath>
#include <limits>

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
    // The chosen skill decides the reach. Until one is chosen, the skill in slot 0 stands in for
    // it, and the constant is used only when slot 0 is empty or its id leads to no skill. The
    // reach therefore moves with every skill choice, and the range test and the approach point
    // move with it.
    if (fight.curSkill) return fight.curSkill->getRange();
    auto slot0 = slots.skillIdx2IdTb.find(0);
    if (slot0 != slots.skillIdx2IdTb.end())
        if (const Skill* s = getSkillBySkillId(slot0->second)) return s->getRange();
    return kRangeWithoutSkill;
}

bool ObjectModel::isTargetInAttackRange(const ObjectModel* target) const {
    if (!target) return false;
    const double range = getCurAttackRange();
    const double dx = target->motion.curPos.x - motion.curPos.x,
                 dy = target->motion.curPos.y - motion.curPos.y;
    // Squares are compared to spare a square root, and the bound itself is outside: with a range
    // of 50, an offset of (30, 40) gives 2500 < 2500, which is false.
    return dx * dx + dy * dy < range * range;
}

// Gives the point on the straight line to the target where the unit should stop. With a range of
// 50 and a target 100 away in x, r is 40 and k is 0.6, so the unit walks 60 and stops 40 from the
// target. Rounding down moves the point by less than 1 on each axis, which the margin of 10
// absorbs, so the stop still passes the strict range test.
std::optional<Point> ObjectModel::getAttackTargetPos(const ObjectModel* target) const {
    if (!target) return std::nullopt;
    const double r = getCurAttackRange() - kApproachInside;
    const double dx = target->motion.curPos.x - motion.curPos.x,
                 dy = target->motion.curPos.y - motion.curPos.y;
    // The lower bound of 1 prevents a division by zero when both units stand on the same point.
    const double d = std::max(1.0, std::sqrt(dx * dx + dy * dy));
    // A unit already nearer than r would get a negative k and back away; the clamp keeps it where
    // it is. A range below 10 makes r negative, and the upper bound then stops the walk at the
    // target instead of beyond it.
    const double k = std::clamp(1 - r / d, 0.0, 1.0);
    const double x = std::floor(motion.curPos.x + k * dx);
    // Only y is held back here. x still comes from the slanted line: with a range of 50, dx 300
    // and dy 400, d is 500 and k is 0.92, so the unit heads 276 along its row.
    if (scene && scene->roundTick < game::BATTLE_START_MOVE_TIME &&
        std::fabs(dx) > kSameRowDistanceX)
        return Point{x, motion.curPos.y};
    return Point{x, std::floor(motion.curPos.y + k * dy)};
}

std::vector<ObjectModel*> ObjectModel::getSkillRangeTargets() const {
    // The cast away from const is there because the finder takes its caster by a mutable
    // reference. This list is limited to the current skill's range, while getViewRangeTarget
    // searches without a range.
    if (!fight.curSkill || !scene) return {};
    return finder::getNearest(finder::casterOf(const_cast<ObjectModel&>(*this)),
                              fight.curSkill->getRange());
}

std::vector<ObjectModel*> ObjectModel::getViewRangeTarget() const {
    if (!scene) return {};
    return finder::getNearest(finder::casterOf(const_cast<ObjectModel&>(*this)));
}

namespace {

// The last pass would come out the same and write nothing: the search reads the same, the unit is
// neither confused nor barred from finding or casting, it has no taunter, the target it left
// still passes the drop test (and, found by the search, can still be chosen), and the skill
// choice keeps the current skill.
bool rangeTargetsHold(ObjectModel& u) {
    const auto& at = u.fight.rangeTargetsAt;
    // Without a record, as before the first search or after a search made while confused, the full
    // pass has to run.
    if (!at || !u.scene || !finder::nearestReadsHold(finder::casterOf(u), at->reads)) return false;
    const Gate* gate = u.scene->gate.get();
    const ObjectModel* t = u.fight.curTarget;
    // Targets are compared by id, with 0 for none. A target changed by another route, such as a
    // round end or an order, no longer matches the record and forces a new pass.
    if ((t ? t->id : 0) != at->targetId || u.fight.curSneerAtMeTarget) return false;
    if (u.hasSpecialState(Special::cantFindTarget) || u.hasSpecialState(Special::beConfused) ||
        u.hasSpecialState(Special::cantSkill))
        return false;
    if (t) {
        if (t->isAlreadyDead() || t->identity.faction == u.identity.faction ||
            t->hasSpecialState(Special::cantBeChoosen))
            return false;
        // The area test applies only to a target the search itself returned. When the search found
        // nothing, the earlier target was simply kept, and its place played no part in that.
        if (at->found && gate && !gate->isXInBattleArea(t->motion.curPos.x)) return false;
    }
    // These are the conditions under which checkSkillState, with cantSkill already excluded above,
    // returns at its test of the current skill and changes nothing. A change to the order of
    // choices there must be matched here.
    return u.fight.curSkill && u.canUseSkillDamageType(u.fight.curSkill) &&
           !u.checkCanUseMainSkill();
}

}  // namespace

// One pass drops a target that no longer qualifies, settles the skill, then follows a taunter or
// searches for the nearest enemy. The skill comes before the target because the taunt depends on
// which skill is current. The early returns leave the stored record as it was, so rangeTargetsHold
// has to test for itself the states that lead to them.
void ObjectModel::checkSkillRangeTargets() {
    if (rangeTargetsHold(*this)) return;
    if (hasSpecialState(Special::cantFindTarget)) {
        setCurTarget(nullptr);
        return;
    }
    // For a confused unit the two faction tests together cover both sides, so it drops whatever
    // target it has on each pass and searches afresh.
    if (fight.curTarget && (fight.curTarget->isAlreadyDead() ||
                            fight.curTarget->identity.faction == identity.faction ||
                            fight.curTarget->hasSpecialState(Special::cantBeChoosen) ||
                            (hasSpecialState(Special::beConfused) &&
                             fight.curTarget->identity.faction != identity.faction)))
        setCurTarget(nullptr);
    // Without a usable skill there is no search, and a target that passed the drop test stays.
    if (!checkSkillState()) return;
    if (fight.curSneerAtMeTarget) {
        if (!fight.curSneerAtMeTarget->isAlreadyDead()) {
            // A living taunter takes the target only while the current skill is a targeting one.
            // With another kind of skill the pass goes on to the normal search, and the taunter is
            // remembered for later passes.
            if (fight.curSkill && fight.curSkill->isTargetingSkill()) {
                setCurTarget(fight.curSneerAtMeTarget);
                return;
            }
        } else {
            // A dead taunter is forgotten and the same pass searches on. While one is remembered,
            // rangeTargetsHold refuses its shortcut.
            fight.curSneerAtMeTarget = nullptr;
        }
    }
    if (!scene) return;
    // The nearest enemy within the skill's range, else the nearest one: either way the nearest,
    // found by one search.
    const bool confused = hasSpecialState(Special::beConfused);
    ObjectModel* found = finder::getNearestOne(finder::casterOf(*this));
    // An empty search does not clear the target: one that passed the drop test above is kept.
    if (found) setCurTarget(found);
    if (confused) {  // its search reads both sides
        fight.rangeTargetsAt.reset();
        return;
    }
    // The search of a unit that is not confused kept what it read with its answer.
    fight.rangeTargetsAt = Fight::RangeTargetsAt{
        fight.nearestAt->reads, fight.curTarget ? fight.curTarget->id : 0, found != nullptr};
}

// Changes of target go through here so that the scene's count of unit changes follows them.
// Writing fight.curTarget directly would skip that, and setting the same target again counts as no
// change.
void ObjectModel::setCurTarget(ObjectModel* target) {
    if (fight.curTarget == target) return;
    fight.curTarget = target;
    if (scene) scene->countUnitChange(identity.faction);
}

bool ObjectModel::hasTargetAlive() const {
    return fight.curTarget && !fight.curTarget->isAlreadyDead();
}

// --- Permission and cadence ----------------------------------------------------------------------

bool ObjectModel::canFight() const {
    if (hasSpecialState(Special::cantAction) || hasSpecialState(Special::cantFight)) return false;
    // In a manual gate, or for a unit that follows its master's fight, the unit fights only on an
    // order: either the single attack granted by toAttackWithSkill or a skill queued as the next
    // one.
    const bool manual = gate && gate->fightModes.manual;
    return (!manual && !identity.isFollowMasterFight) || fight.hasOnceAttack ||
           fight.tempNextOrderSkillId.has_value();
}

bool ObjectModel::canAttack() const {
    // Before the round's fight has begun, only a unit under direct control or one with quickFight
    // may attack. The inSkillState test below keeps a second cast from starting over a running
    // one.
    const bool begun = gate && gate->gateRoundFightBegin;
    if (!begun && !fight.inCtrlMode && !hasSpecialState(Special::quickFight)) return false;
    return fight.curSkill && !fight.inSkillState && !hasSpecialState(Special::cantAction) &&
           !hasSpecialState(Special::cantFight);
}

// --- Skill choice --------------------------------------------------------------------------------

bool ObjectModel::canUseSkillDamageType(const Skill* skill) const {
    // Only damage types 1 and 2 have a state that bars them; a skill of another type passes here
    // whatever states the unit has.
    if (!skill) return false;
    if (skill->getSkillDamageType() == 1 && hasSpecialState(Special::cantAttackSkill)) return false;
    if (skill->getSkillDamageType() == 2 && hasSpecialState(Special::cantMagicSkill)) return false;
    return true;
}

bool ObjectModel::canUseCurSkill() const {
    // Under cantSkill a skill of type 0 can still be used, while types above 0 are refused.
    return fight.curSkill && canUseSkillDamageType(fight.curSkill) &&
           !(hasSpecialState(Special::cantSkill) && fight.curSkill->getSkillType() > 0);
}

bool ObjectModel::setCurSkill(Skill* skill) {
    // A refusal leaves the previous skill in place. Callers that must not fall back on it have to
    // clear fight.curSkill first, as checkSkillState does under cantSkill.
    if (!skill || !canUseSkillDamageType(skill)) return false;
    fight.curSkill = skill;
    return true;
}

// Returns the unit's skill for the reference, making it on first use. A skill that already exists
// is returned as it is, and skillLevelOf is then ignored. A reference that is no integer or
// resolves to no id gives null, which setCurSkill refuses.
Skill* ObjectModel::getNewTempSkill(const Value& reference, int64_t skillLevelOf) {
    if (!reference.isIntegral()) return nullptr;
    const std::optional<int64_t> skillId = getSkillId(reference.asInt());
    if (!skillId) return nullptr;
    if (Skill* s = getSkillBySkillId(*skillId)) return s;
    Skill* made = adoptSkill(std::make_unique<Skill>(scene, this, *skillId, skillLevelOf));
    slots.skills[*skillId] = made;
    // The rotation may have remembered that a slot had no skill, and the new one could fill it, so
    // its cached lookups are made again.
    slots.orderSkillsValid = false;
    return made;
}

bool ObjectModel::setUseNewSkill(const Value& reference, int64_t skillLevelOf) {
    return setCurSkill(getNewTempSkill(reference, skillLevelOf));
}

Skill* ObjectModel::slotSkill(int64_t slot) const {
    auto it = slots.skillIdx2IdTb.find(slot);
    return it == slots.skillIdx2IdTb.end() ? nullptr : getSkillBySkillId(it->second);
}

// Walks the rotation from the current position and returns the first skill that exists and is not
// barred. The position always points one past the entry last visited, so the next call goes on
// from there.
Skill* ObjectModel::getNextSkill(int64_t stop) {
    const int64_t n = static_cast<int64_t>(slots.skillsOrder.size());
    if (n == 0) return nullptr;
    // A position's skill is looked up at its first visit (no slot is the lowest int64).
    constexpr int64_t kUnread = std::numeric_limits<int64_t>::min();
    if (!slots.orderSkillsValid || slots.orderSkills.size() != slots.skillsOrder.size()) {
        slots.orderSkills.assign(slots.skillsOrder.size(), {kUnread, nullptr});
        slots.orderSkillsValid = true;
        // A remembered failure is worth only as much as the lookups it was based on, so both are
        // dropped together.
        slots.failedWalk.reset();
    }
    // Nothing in the walk changes the unit's states.
    const bool attackBarred = hasSpecialState(Special::cantAttackSkill);
    const bool magicBarred = hasSpecialState(Special::cantMagicSkill);
    SkillSlots::FailedWalk walk{slots.curSkillOrderIdx, stop,       slots.startSkillsCount, 0,
                                attackBarred,           magicBarred};
    if (slots.failedWalk) {
        // The end is a result of the walk, not one of its inputs. Copying it in before the
        // comparison lets only the inputs decide whether the walk would repeat.
        walk.end = slots.failedWalk->end;
        if (*slots.failedWalk == walk) {
            // A walk that finds nothing still moves the position, so the shortcut must leave it
            // where the full walk would have.
            slots.curSkillOrderIdx = walk.end;
            return nullptr;
        }
    }
    // NOTE: every pass advances the position, so the walk ends within n + 1 passes whatever
    // stop is.
    for (int64_t pass = 0; pass <= n; ++pass) {
        const int64_t p = slots.curSkillOrderIdx;
        // After the last entry the rotation returns to startSkillsCount, not to 0, so the opening
        // entries are played once. With 4 entries and a start count of 1, position 4 wraps to 1
        // and entry 1 is visited next, not entry 0.
        if (slots.curSkillOrderIdx >= n) slots.curSkillOrderIdx = slots.startSkillsCount;
        ++slots.curSkillOrderIdx;
        const size_t at = static_cast<size_t>(slots.curSkillOrderIdx - 1);
        auto& [slot, s] = slots.orderSkills[at];
        // The cached slot is compared with the order list, so an entry changed in place is looked
        // up again. The assignment inside the call stores the new slot together with its skill.
        if (slot != slots.skillsOrder[at]) s = slotSkill(slot = slots.skillsOrder[at]);
        if (s) {
            const int64_t type = s->getSkillDamageType();
            if (!(type == 1 && attackBarred) && !(type == 2 && magicBarred)) return s;
        }
        // The walk normally ends on coming back to stop. After a wrap the position is at least
        // startSkillsCount + 1, so a stop in the opening part would never be met again, and the
        // pass that wrapped is the last. With 5 entries, a start count of 2 and stop 0, entries 0
        // to 4 are visited, then entry 2 after the wrap.
        if (slots.curSkillOrderIdx == stop || (stop <= slots.startSkillsCount && p == n)) break;
    }
    walk.end = slots.curSkillOrderIdx;
    slots.failedWalk = walk;
    return nullptr;
}

bool ObjectModel::checkCanUseMainSkill() const {
    // Units outside these three cases do not pick the main skill by themselves, even with full MP;
    // for them it takes an order.
    const bool byItself =
        (gate && gate->fightModes.autoFight) || identity.faction == 2 || fight.isAutoMainSkillObj;
    return byItself && mpNow() >= mp();
}

// Chooses the skill by priority: slot 0 alone under cantSkill, then a main skill that is due, the
// skill already chosen, the queued order, and last the rotation. A due main skill replaces a
// chosen one, whereas a queued order waits until the current skill is cleared or barred.
bool ObjectModel::checkSkillState() {
    if (hasSpecialState(Special::cantSkill)) {
        // Cleared first because setCurSkill keeps the old skill when it refuses, and the old one
        // may be just what cantSkill forbids.
        fight.curSkill = nullptr;
        return setCurSkill(slotSkill(0));
    }
    if (checkCanUseMainSkill() && setCurSkill(slotSkill(1))) return true;
    if (fight.curSkill && canUseSkillDamageType(fight.curSkill)) return true;
    if (fight.tempNextOrderSkillId &&
        setCurSkill(getNewTempSkill(Value(*fight.tempNextOrderSkillId))))
        return true;
    // Passing the current position as the stop lets the rotation be tried once round before giving
    // up.
    fight.curSkill = getNextSkill(slots.curSkillOrderIdx);
    return fight.curSkill != nullptr;
}

// --- Orders and casting --------------------------------------------------------------------------

bool ObjectModel::toAttackWithSkill(int64_t slot) {
    // Every refusal comes before the first change to the unit, so a refused order leaves the fight
    // as it was.
    auto refuse = [&](std::string_view why) {
        logf(LogLevel::Debug, kTag, "unit {}: the order to cast slot {} is refused: {}", id, slot,
             why);
        return false;
    };
    if (isDeath()) return refuse("dead");
    if (fight.inHandleSkillState) return refuse("an ordered skill is being cast");
    if (hasSpecialState(Special::cantAction) || hasSpecialState(Special::cantFight))
        return refuse("cannot act");
    // Slot 1 needs full MP even when ordered, except in a test gate.
    if (slot == 1 && !(gate && gate->isTestGate()) && mpNow() < mp())
        return refuse("the MP is not full");
    Skill* skill = slotSkill(slot);
    if (!skill) return refuse("no skill in the slot");
    if (!canUseSkillDamageType(skill)) return refuse("the damage type is barred");
    // This covers the time between an accepted order and its cast. Once castSKill has started the
    // ordered skill, inHandleSkillState does the refusing instead.
    if (fight.curHandleSkill && fight.curHandleSkill == fight.curSkill)
        return refuse("an ordered skill is waiting");
    // A different skill is ended properly before it is replaced. If the ordered skill is already
    // the current one, it is kept without being ended.
    if (fight.curSkill && fight.curSkill != skill) {
        fight.curSkill->onSkillEnd();
        fight.curSkill = nullptr;
    }
    // inCtrlMode lets canAttack pass before the round's fight begins, and hasOnceAttack lets
    // canFight pass in manual mode. Clearing inSkillState and the attack interval removes what
    // else would hold the cast back.
    fight.inCtrlMode = true;
    fight.curSkill = fight.curHandleSkill = skill;
    fight.hasOnceAttack = true;
    fight.inSkillState = false;
    resetAttackInterval(0);
    changeState(BehaviorState::stand, Value(true));
    return true;
}

void ObjectModel::castSKill() {
    if (!fight.curSkill) {
        logf(LogLevel::Warn, kTag, "unit {} casts without a skill", id);
        fight.inSkillState = false;
        fight.curHandleSkill = nullptr;
        resetAttackInterval(kNoSkillInterval);
        changeState(BehaviorState::stand, Value(true));
        return;
    }
    Skill* skill = fight.curSkill;
    fight.inSkillState = true;
    // The single attack granted by an order is spent when the cast starts, not when it ends.
    fight.hasOnceAttack = false;
    if (skill == fight.curHandleSkill) fight.inHandleSkillState = true;
    // The queued order is a reference, so it is resolved to an id before the comparison. It is
    // dropped only when its own skill is cast; a cast of another skill leaves it waiting.
    if (fight.tempNextOrderSkillId && getSkillId(*fight.tempNextOrderSkillId) == skill->id)
        fight.tempNextOrderSkillId.reset();
    const bool inFront = fight.curTarget ? isObjInFront(fight.curTarget) : isObjInFront();
    // The unit turns before its facing is recorded and before the skill starts, so both work with
    // the new direction.
    if (!inFront) changeFaceto();
    motion.curPosOnSkillStart = motion.curPos;
    motion.curFaceToOnSkillStart = body.faceTo;
    // Keeps the target this cast began with apart from curTarget, which later passes may change.
    // endAttack clears it.
    fight.curAttackTarget = fight.curTarget;
    skill->startSkill(fight.curTarget);
    // The event records are made only for a listener.
    const BEventManager& events = scene->getEventManager();
    if (events.listened(BEventType::objCastSkill))
        onSelfEvent(BEventType::objCastSkill,
                    makeMap({{"skillType", skill->skillType}, {"skillId", skill->id}}));
    if (events.listened(BEventType::count))
        onSelfCount("skill", makeMap({{"skillType", skill->skillType},
                                      {"skillId", skill->id},
                                      {"faction", identity.faction}}));
    if (skill->skillType == 1 && !identity.isSummonObj && gate)
        (void)gate->checkTrick(1, identity.faction);
    // Summoned units are told the skill's own place in the order if it has one, and otherwise the
    // rotation's present position.
    callSummonObjAttack(skill->orderIdx ? *skill->orderIdx : slots.curSkillOrderIdx,
                        fight.curTarget);
    if (identity.isBoss && skill->skillType == 1) body.vproxy.call("useMainSkillEvent");
}

// Returns true once the cast is over. While the unit cannot act or fight, the skill gets no time
// and stands still, but the test for its end is still made.
bool ObjectModel::updateSkill(double dtMs) {
    if (fight.curSkill && !hasSpecialState(Special::cantAction) &&
        !hasSpecialState(Special::cantFight))
        fight.curSkill->update(dtMs);
    // The skill is read again after its update, and having none counts as finished.
    if (fight.curSkill && !fight.curSkill->isSkillOver()) return false;
    endAttack();
    return true;
}

void ObjectModel::endAttack(bool interrupted) {
    // Outside a cast this does nothing, so a second call neither resets the attack interval nor
    // sends the end event again.
    if (!fight.inSkillState) return;
    if (Skill* skill = fight.curSkill) {
        // The interval and the event need the skill, so both come before it is cleared.
        resetAttackInterval(skill->getEndInterval());
        if (!interrupted && scene->getEventManager().listened(BEventType::objSkillEnd))
            onSelfEvent(BEventType::objSkillEnd,
                        makeMap({{"skillType", skill->skillType}, {"skillId", skill->id}}));
    } else {
        resetAttackInterval(0);
    }
    fight.curSkill = nullptr;
    fight.inSkillState = fight.inHandleSkillState = false;
    fight.curHandleSkill = nullptr;
    if (fight.curTarget && fight.curTarget->isAlreadyDead()) setCurTarget(nullptr);
    fight.curAttackTarget = nullptr;
    // After an interruption the caller sets the state itself, and a dead unit must not be put back
    // on its feet.
    if (!interrupted && !isDeath()) changeState(BehaviorState::stand);
}

// --- Round end -----------------------------------------------------------------------------------

void ObjectModel::onRoundEnd() {
    // A skill still running is ended before its pointer is dropped.
    if (fight.curSkill && !fight.curSkill->isSkillOver()) fight.curSkill->onSkillEnd();
    fight.curSkill = nullptr;
    fight.curHandleSkill = nullptr;
    setCurTarget(nullptr);
    fight.curAttackTarget = nullptr;
    fight.curAttackMeTarget = nullptr;
    fight.inSkillState = fight.inHandleSkillState = false;
    fight.hasOnceAttack = false;
    resetAttackInterval(0);
    for (BuffModel* b : liveBuffs())
        b->over();
    changeState(BehaviorState::standby);
    // The recovery is for survivors only; a dead unit goes no further than the clearing above.
    if (isDeath()) return;
    if (hpRecoverOnBattleEnd() > 0) resumeHp(hpRecoverOnBattleEnd());
    if (mpRecoverOnBattleEnd() > 0) resumeMp(mpRecoverOnBattleEnd(), true);
}

// --- Interruptions -------------------------------------------------------------------------------

void ObjectModel::onBeInterrupted() {
    if (fight.curSkill) fight.curSkill->onSkillEnd();
    // endAttack clears the current skill, so the skill has to be told of its end first.
    endAttack(true);
    // Interruptions can overlap, so they are counted. After two of them the first release brings
    // the count from 2 to 1 and the unit stays in forbid; only the second, at 0, lets it stand.
    ++fight.beInterruptedCount;
    changeState(BehaviorState::forbid, Value(true));
    if (motion.moveUpdateFunc && !motion.moveUpdateFunc->keepOnInterrupt) stopMoveToPos();
}

void ObjectModel::onBeInterruptedDone(double delayMs, const Value& viewAction) {
    // With a delay the count falls only when the timer fires. The view action belongs to this
    // path: it is applied after the release, and not at all when there is no delay.
    if (delayMs > 0) {
        // Units live as long as the scene, so the timer may refer to this one.
        scene->addFuncTimer(delayMs, [this, viewAction] {
            onBeInterruptedDone();
            if (viewAction.isTable())
                setBuffViewAction2(viewAction.getInt("id"), viewAction.getString("action"), true);
        });
        return;
    }
    fight.beInterruptedCount = std::max<int64_t>(0, fight.beInterruptedCount - 1);
    if (fight.beInterruptedCount == 0) changeState(BehaviorState::stand);
}

void ObjectModel::onOnceBeInterrupted(double ms) {
    onBeInterrupted();
    body.vproxy.call("setActionState", Value("hurt"), true, Value());
    onBeInterruptedDone(ms);
}

void ObjectModel::checkBuffInterruptSkill(std::string_view state) {
    // A skill that has started and finished leaves nothing to interrupt; one that is chosen but
    // not yet started still counts.
    if (!fight.curSkill || (fight.curSkill->isSkillOver() && fight.curSkill->isStart)) return;
    const int64_t type = fight.curSkill->getSkillDamageType();
    // Only a bar matching the skill's damage type interrupts: cantMagicSkill stops a skill of type
    // 2 and leaves one of type 1 running.
    if ((state == "cantMagicSkill" && type == 2) || (state == "cantAttackSkill" && type == 1))
        onOnceBeInterrupted(kBarInterruptMs);
}

}  // namespace battle
