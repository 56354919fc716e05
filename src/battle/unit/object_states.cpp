// The behaviour states of a unit and its tick.
#include <algorithm>
#include <cmath>
#include <vector>

#include "battle/buff/buff_model.h"
#include "battle/gate/gate.h"
#include "battle/scene.h"
#include "battle/skill/skill.h"
#include "battle/unit/func_spares.h"
#include "battle/unit/object_model.h"

namespace battle {

namespace {

// The handlers' argument when the tick re-runs them: at namespace scope, so that the tick tests
// no guard of a local static.
const Value kNoArg;

// The walk into the field at a round start, and the run on to the next enemies, in map pixels.
constexpr double kInitWalk = 1200;
constexpr double kMoveForwardWalk = 10000;
// Obstacle look-ahead of "move" before and during the approach.
constexpr double kObstacleAhead = 50;
constexpr double kObstacleAheadMoving = 20;
// The wait of "die" before its death sequence, in ticks.
constexpr int kDieWaitCalls = 5;
// run2next: the default run time (s), the push past a start slot that is not ahead, and the
// progress curve of the run.
constexpr double kRun2NextTime = 1.5;
constexpr double kRun2StartPush = 300;
const MoveActionArgs kBezierRun{MoveType::bezier, {false, std::nullopt, {{0, 0.39, 0.77, 1}}}};

// A walk that stops as soon as an obstacle lies 20 px ahead.
MoveOptions stopAtObstacleAhead(ObjectModel& u) {
    MoveOptions o;
    o.checkStopFunc = [&u] {
        return u.gate &&
               u.gate->hasObstacleInPos(u.motion.curPos.x + u.body.faceTo * kObstacleAheadMoving);
    };
    return o;
}

// The crowd check's rows around target: offset posId is posId * BATTLE_NEARBY_MOVE_OFFY below it.
double rowY(const ObjectModel& target, int64_t posId) {
    return target.motion.curPos.y + static_cast<double>(posId * game::BATTLE_NEARBY_MOVE_OFFY);
}

// The move of u onto its row, and 20 px farther from the target across while it stands more than
// BATTLE_NEARBY_CHECK_X from it.
Point moveToRow(const ObjectModel& u, const ObjectModel& target, int64_t posId) {
    const double dy = rowY(target, posId) - u.motion.curPos.y;
    double dx = 0;
    if (std::fabs(target.motion.curPos.x - u.motion.curPos.x) > game::BATTLE_NEARBY_CHECK_X)
        dx = u.motion.curPos.x < target.motion.curPos.x ? -20 : 20;
    return Point{dx, dy};
}

// What the crowd check's walk of u's side reads besides u's target: the changes of the side's
// units (place, target, life) and of its map.
ObjectModel::Motion::LoneAt loneAt(const ObjectModel& u, const ObjectModel& target) {
    const int64_t side = u.identity.faction;
    return {u.scene->unitChanges(side) + u.scene->getHerosMap(side).version(), target.id, side};
}

// The crowd check past crowdStays: the move onto self's row around target, or else the walk for
// the units of self's side that attack target, alive, beside self. With any, self and they take
// the rows around the target in id order (the first five; the rest lose theirs), which counts a
// change of the side; without, the answer is kept. Out of line, as the walk is rare.
[[gnu::noinline]] std::optional<Point> walkCrowd(ObjectModel& self, const ObjectModel& target) {
    if (const auto& row = self.motion.curTargetNearPosInfo; row && row->targetId == target.id)
        return moveToRow(self, target, row->posId);
    const IdMap<ObjectModel>& side = self.scene->getHerosMap(self.identity.faction);
    // One buffer for every check: nothing below checks again while it is filled.
    static thread_local std::vector<UnitId> crowd;
    crowd.clear();
    side.forEach([&](UnitId other, const ObjectModel* u) {
        if (!u || u == &self || u->fight.curTarget != self.fight.curTarget) return;
        // The life last: most units of the side stand farther off.
        if (std::fabs(u->motion.curPos.x - self.motion.curPos.x) < game::BATTLE_NEARBY_CHECK_X &&
            std::fabs(u->motion.curPos.y - self.motion.curPos.y) < game::BATTLE_NEARBY_CHECK_Y &&
            !u->isAlreadyDead())
            crowd.push_back(other);
    });
    if (crowd.empty()) {
        self.motion.crowdLoneAt = loneAt(self, target);
        return std::nullopt;
    }
    // The rows handed out below change what the next checks of the crowd answer.
    self.scene->countUnitChange(self.identity.faction);
    crowd.push_back(self.id);
    std::sort(crowd.begin(), crowd.end());
    static constexpr int64_t kHigh[] = {0, -1, 1, -2, 2};
    static constexpr int64_t kLow[] = {0, 1, -1, 2, -2};
    const int64_t* offsets = target.motion.curPos.y > 400 ? kHigh : kLow;
    size_t handed = 0;
    for (UnitId crowdId : crowd) {
        ObjectModel* u = crowdId == self.id ? &self : side.find(crowdId);
        if (!u || u->isAlreadyDead()) continue;
        if (handed < 5) {
            u->motion.curTargetNearPosInfo = ObjectModel::NearPosInfo{target.id, offsets[handed++]};
        } else {
            u->motion.curTargetNearPosInfo.reset();
        }
    }
    const auto& row = self.motion.curTargetNearPosInfo;
    if (!row || row->targetId != target.id) return std::nullopt;
    return moveToRow(self, target, row->posId);
}

// The crowd check (ObjectModel::checkHasSelfForceObjNearby2) answers "stay" without a walk: no
// target, the unit stands on the row it was given around the target, or nobody was beside the unit
// and no place, target or life of a unit of its side, nor the side, changed since (a death only
// takes a unit out of a crowd). Here, beside the stand function that asks it at each tick of a
// cooldown, so that it is inlined there.
bool crowdStays(const ObjectModel& u) {
    if (!u.fight.curTarget) return true;
    const ObjectModel& target = *u.fight.curTarget;
    const std::optional<ObjectModel::NearPosInfo>& row = u.motion.curTargetNearPosInfo;
    if (row && row->targetId == target.id)
        return std::fabs(u.motion.curPos.y - rowY(target, row->posId)) <
               game::BATTLE_NEARBY_CHECK_Y;
    return u.motion.crowdLoneAt == loneAt(u, target);
}

// The stand's spread: a crowded attacker moves to its row around the target. Out of line, so
// that a stand whose crowd check answers "stay" stays small.
[[gnu::noinline]] void spreadFromCrowd(ObjectModel& u) {
    if (auto off = walkCrowd(u, *u.fight.curTarget)) {
        MoveOptions spread;
        spread.checkStopFunc = [&u] { return u.checkAttackInterval(); };
        spread.lookAtTarget = false;
        spread.end2StandAni = true;
        u.setMoveByDis(std::nullopt, off->x, off->y, true, std::move(spread));
    }
}

// Empties the state function's slot; an object nothing else holds is kept for the next one.
void dropStateFunc(ObjectModel::Behaviour& b) {
    offerSpare(b.updateFunc, b.spareStateFuncs);
    b.updateFunc.reset();
}

}  // namespace

void ObjectModel::changeState(std::optional<BehaviorState> state, const Value& arg1,
                              const Value& arg2) {
    behaviour.lastState = behaviour.curState;
    const std::optional<BehaviorState> held = behaviour.curState;
    if (state) {
        if (behaviour.curState == BehaviorState::over) return;
        if (behaviour.curState == BehaviorState::die && *state != BehaviorState::reborn) return;
        behaviour.curState = state;
        behaviour.checkTick = 0;
    }
    if (state && state != held) {
        // Only states with a handler drop the update function of the state before.
        if (!stateTable()[static_cast<size_t>(*behaviour.curState)].handler) return;
        dropStateFunc(behaviour);
    }
    runStateHandler(arg1, arg2);
}

void ObjectModel::runStateHandler(const Value& arg1, const Value& arg2) {
    if (!behaviour.curState) return;
    if (const StateHandler handler = stateTable()[static_cast<size_t>(*behaviour.curState)].handler)
        (this->*handler)(!isTrue(arg1), arg2);
}

const std::array<ObjectModel::StateRow, kBehaviorStateCount>& ObjectModel::stateTable() {
    static constexpr std::array<StateRow, kBehaviorStateCount> table{{
        {BehaviorState::standby, &ObjectModel::onStandbyState},
        {BehaviorState::init, &ObjectModel::onInitState},
        {BehaviorState::stand, &ObjectModel::onStandState},
        {BehaviorState::moveForward, &ObjectModel::onMoveForwardState},
        {BehaviorState::move, &ObjectModel::onMoveState},
        {BehaviorState::attack, &ObjectModel::onAttackState},
        {BehaviorState::forbid, &ObjectModel::onForbidState},
        {BehaviorState::die, &ObjectModel::onDieState},
        {BehaviorState::over, &ObjectModel::onOverState},
        {BehaviorState::run2next, &ObjectModel::onRun2nextState},
        {BehaviorState::reborn, &ObjectModel::onRebornState},
        {BehaviorState::moveToField, &ObjectModel::onMoveToFieldState},
        {BehaviorState::die0, nullptr},
        {BehaviorState::move2, nullptr},
    }};
    static_assert(
        [] {
            for (size_t i = 0; i < table.size(); ++i)
                if (table[i].state != static_cast<BehaviorState>(i)) return false;
            return true;
        }(),
        "the state table lists every BehaviorState in its order");
    return table;
}

void ObjectModel::onStandbyState(bool entry, const Value&) {
    if (!entry) return;
    setViewAction("stand");
    setUpdateFunc(nullptr);
    stopMoveToPos();
    body.vproxy.call("setVisible", true);
}

void ObjectModel::onInitState(bool entry, const Value&) {
    if (gate && gate->isTestGate()) {
        changeState(BehaviorState::stand);
        return;
    }
    if (entry) {
        if (hasSpecialState(Special::cantAction) || hasSpecialState(Special::cantMove)) {
            changeState(BehaviorState::stand);
            return;
        }
        setViewAction("walk");
        setMoveByDis(std::nullopt, identity.faction == 1 ? kInitWalk : -kInitWalk, 0, true);
    }
    if (isArrivedMapStartPoint()) changeState(BehaviorState::stand);
}

// Here, beside the stand and forbid functions that run it at every tick, so that it is inlined.
void ObjectModel::updateAtkIntervalCd(double dtMs) {
    if (fight.curAtkIntervalCd <= 0) {
        fight.curAtkIntervalCd = 0;
    } else {
        fight.curAtkIntervalCd -= dtMs;
    }
}

std::optional<Point> ObjectModel::checkHasSelfForceObjNearby2() {
    if (crowdStays(*this)) return std::nullopt;
    return walkCrowd(*this, *fight.curTarget);
}

void ObjectModel::onStandState(bool, const Value& arg2) {
    if (isDeath()) return;
    fight.inSkillState = false;
    if (!(gate && gate->fightModes.manual && !fight.hasOnceAttack)) checkSkillRangeTargets();
    if (!isTrue(arg2) && checkAttackInterval() && canFight()) {
        const bool inArea = gate && gate->isObjInBattleArea(*this);
        if (hasTargetAlive() && inArea) {
            changeState(BehaviorState::move);
            return;
        }
        if (gate && gate->run4TargetPos && identity.faction == 1 &&
            !hasSpecialState(Special::cantMove)) {
            stopMoveToPos();
            changeState(BehaviorState::moveForward);
            return;
        }
        if (behaviour.lastState == BehaviorState::run2next) {
            changeState(BehaviorState::moveForward);
            return;
        }
        if (fight.curTarget && !inArea) {
            changeState(BehaviorState::moveToField);
            return;
        }
    }
    if (behaviour.lastState != BehaviorState::stand) {
        setViewAction("stand");
        setUpdateFunc([this](double dt) {
            updateAtkIntervalCd(dt);
            // While the cooldown runs, crowded attackers of one target spread out.
            if (!checkAttackInterval() && !isMoving() && !crowdStays(*this)) spreadFromCrowd(*this);
            return false;
        });
    }
}

void ObjectModel::onMoveForwardState(bool entry, const Value&) {
    if (entry) {
        if (!isMoving() && !hasSpecialState(Special::cantMove)) {
            setViewAction("walk");
            MoveOptions run;
            run.end2StandAni = true;
            setMoveByDis(std::nullopt, body.faceTo * kMoveForwardWalk, 0, false, std::move(run));
        }
        return;
    }
    checkSkillRangeTargets();
    if (hasTargetAlive()) changeState(BehaviorState::stand);
}

void ObjectModel::onMoveState(bool entry, const Value&) {
    if (!entry) {
        checkSkillRangeTargets();
        if (!hasTargetAlive()) {
            stopMoveToPos();
            changeState(BehaviorState::stand, Value(), Value(true));
            return;
        }
    }
    if (fight.curTarget && !isTargetInAttackRange(fight.curTarget)) {
        if ((fight.curTarget->motion.curPos.x - motion.curPos.x) *
                static_cast<double>(body.faceTo) <
            0)
            changeFaceto();
        if (gate && gate->hasObstacleInPos(motion.curPos.x + body.faceTo * kObstacleAhead)) {
            stopMoveToPos();
            changeState(BehaviorState::stand, Value(), Value(true));
            return;
        }
        if (!hasSpecialState(Special::cantMove)) {
            setViewAction("walk");
            setMoveToPos(std::nullopt, *getAttackTargetPos(fight.curTarget), true,
                         stopAtObstacleAhead(*this));
        }
        return;
    }
    stopMoveToPos();
    changeState(BehaviorState::attack);
}

void ObjectModel::onAttackState(bool, const Value&) {
    if (fight.inSkillState) return;
    if (canAttack() && fight.curTarget && canUseCurSkill()) {
        setViewAction("stand");
        castSKill();
        addNextFrameFunc([this] {
            if (isDeath()) return;
            setUpdateFunc([this](double) { return updateSkill(fight.sklillUpdateDelta); });
        });
        return;
    }
    stopMoveToPos();
    changeState(BehaviorState::stand, Value(), Value(true));
}

void ObjectModel::onForbidState(bool entry, const Value&) {
    if (entry) {
        setUpdateFunc([this](double dt) {
            updateAtkIntervalCd(dt);
            return false;
        });
    }
}

void ObjectModel::onDieState(bool entry, const Value&) {
    life.isDead = true;
    if (!entry) return;
    stopMoveToPos();
    auto calls = std::make_shared<int>(0);
    setUpdateFunc([this, calls](double) {
        if (++*calls <= kDieWaitCalls) return false;
        addNextFrameFunc([this] {
            if (life.curDeathSkill) {
                castThen(life.curDeathSkill, [this] { processDeath2(true); });
            } else if (life.lastWordsTime > 0) {
                setUpdateFunc([this](double dt) {
                    life.lastWordsTime -= dt;
                    if (life.lastWordsTime > 0) return false;
                    life.lastWordsTime = 0;
                    processDeath2(true);
                    return true;
                });
            } else {
                setUpdateFunc(nullptr);
                processDeath2(false);
            }
        });
        return true;
    });
}

void ObjectModel::onOverState(bool entry, const Value& arg2) {
    if (!entry) return;
    stopMoveToPos();
    setUpdateFunc(nullptr);
    if (!isTrue(arg2)) {
        const std::string& result = gate ? gate->result : std::string();
        const bool cheer = (result == "win" && identity.faction == 1) ||
                           (result == "fail" && identity.faction == 2);
        setViewAction(cheer ? "celebrate" : "fail");
    }
}

void ObjectModel::onRun2nextState(bool entry, const Value& arg2) {
    if (!entry || !gate) return;
    const double runTime = arg2.getNumber("runTime", kRun2NextTime);
    if (arg2.get("run2StartPos").truthy()) {
        Point goal =
            gate->getObjBattleAreaInitPos(identity.faction, motion.posId, motion.settledPos);
        if (goal.x <= motion.curPos.x) goal.x = motion.curPos.x + kRun2StartPush;
        setMoveToPos(runTime, goal, false, {}, kBezierRun);
    } else {
        const Point goal =
            gate->getObjBattleAreaInitPos(identity.faction, motion.posId, motion.settledPos, true);
        MoveOptions run;
        run.limitMoveTime = true;
        run.end2StandAni = arg2.get("end2StandAni").truthy();
        setMoveToPos(runTime, goal, false, std::move(run), kBezierRun);
    }
}

void ObjectModel::onRebornState(bool entry, const Value&) {
    if (entry && life.curRebornSkill) {
        castThen(life.curRebornSkill, [this] { processReborn(); });
        return;
    }
    if (!life.curRebornSkill) processReborn();
}

void ObjectModel::onMoveToFieldState(bool entry, const Value&) {
    if (entry) {
        if (!isMoving() && !hasSpecialState(Special::cantMove) && gate) {
            setViewAction("walk");
            setMoveToPos(std::nullopt, {gate->getBattleAreaPosCenterX(), motion.curPos.y}, false,
                         stopAtObstacleAhead(*this));
        }
        return;
    }
    if (gate && gate->isObjInBattleArea(*this)) {
        stopMoveToPos();
        changeState(BehaviorState::stand);
    }
}

void ObjectModel::castThen(Skill* skill, std::function<void()> then) {
    fight.curSkill = skill;
    castSKill();
    setUpdateFunc([this, then = std::move(then)](double dt) {
        if (fight.curSkill) fight.curSkill->update(dt);
        if (fight.curSkill && !fight.curSkill->isSkillOver()) return false;
        setUpdateFunc(nullptr);
        then();
        return true;
    });
}

void ObjectModel::setUpdateFunc(UpdateFunc fn, bool onlyIfNone) {
    if (onlyIfNone && behaviour.updateFunc) return;
    if (!fn) {
        dropStateFunc(behaviour);
        return;
    }
    Ref<StateFunc> next = takeSpare(behaviour.spareStateFuncs);
    if (next) {
        next->fn = std::move(fn);
    } else {
        next = makeRef<StateFunc>(std::move(fn));
    }
    dropStateFunc(behaviour);
    behaviour.updateFunc = std::move(next);
}

void ObjectModel::addNextFrameFunc(FrameFunc fn) {
    behaviour.nextFrameFuncs.push_back(std::move(fn));
    behaviour.hasQueuedFuncs = true;
}

int64_t ObjectModel::addIntervalFrameFunc(IntervalFunc fn, double intervalMs) {
    const int64_t tag = ++behaviour.intervalFrameFuncId;
    behaviour.intervalFrameFuncs.push_back({false, 0, tag, std::move(fn), intervalMs});
    behaviour.hasQueuedFuncs = true;
    return tag;
}

void ObjectModel::delIntervalFrameFunc(int64_t tag) {
    std::erase_if(behaviour.intervalFrameFuncs,
                  [tag](const IntervalFrameFunc& e) { return e.tag == tag || e.isOver; });
}

void ObjectModel::addPSkillTrigger(int64_t pSkillId) {
    if (slots.pSkills.contains(pSkillId)) {
        slots.pSkillUpdateTb.push_back(pSkillId);
        behaviour.hasQueuedFuncs = true;
    }
}

void ObjectModel::setViewAction(std::string_view action, bool playOnce,
                                std::string_view nextAction) {
    if (!body.vproxy.hasView()) return;  // a headless unit makes no action values
    body.vproxy.call("setActionState", Value(action), playOnce,
                     nextAction.empty() ? Value() : Value(nextAction));
}

void ObjectModel::recheckState() {
    behaviour.checkTick = 0;
    // changeState(std::nullopt, Value(true)) without its arguments: the handler's re-run.
    behaviour.lastState = behaviour.curState;
    if (!behaviour.curState) return;
    if (const StateHandler handler = stateTable()[static_cast<size_t>(*behaviour.curState)].handler)
        (this->*handler)(false, kNoArg);
}

namespace {

// Runs a per-tick function; a true result removes it unless it was replaced while it ran, and
// offers its object for reuse once out of its slot.
void runFunc(ObjectModel::Behaviour& b, double dt) {
    Ref<const ObjectModel::StateFunc>& slot = b.updateFunc;
    if (!slot) return;
    const Ref<const ObjectModel::StateFunc> fn = slot;  // alive while it runs
    if (fn->fn(dt)) {
        if (slot == fn) slot.reset();
        offerSpare(fn, b.spareStateFuncs);
    }
}

// The next-frame functions queued before this tick; those they queue wait a tick. Out of line,
// as the interval functions below: most ticks have none, and the tick stays small.
[[gnu::noinline]] void runNextFrameFuncs(std::vector<ObjectModel::FrameFunc>& slot) {
    std::vector<ObjectModel::FrameFunc> queued;
    queued.swap(slot);
    for (ObjectModel::FrameFunc& fn : queued)
        fn();
    // The emptied buffer goes back for the next queueing unless some were queued meanwhile.
    queued.clear();
    if (slot.empty()) slot.swap(queued);
}

[[gnu::noinline]] void runIntervalFuncs(std::vector<ObjectModel::IntervalFrameFunc>& funcs,
                                        double dtMs) {
    bool sawFinished = false;
    for (size_t i = 0; i < funcs.size(); ++i) {
        ObjectModel::IntervalFrameFunc& e = funcs[i];
        if (e.isOver) {
            sawFinished = true;
            continue;
        }
        e.now += dtMs;
        if (e.now >= e.interval) {
            e.now -= e.interval;
            ObjectModel::IntervalFunc fn = e.func;  // the list may grow while it runs
            if (fn()) funcs[i].isOver = true;
        }
    }
    if (sawFinished)
        std::erase_if(funcs, [](const ObjectModel::IntervalFrameFunc& e) { return e.isOver; });
}

// The move and height steps of the tick, out of line so that the tick of a unit without them
// stays small.
[[gnu::noinline]] void runMoveFunc(ObjectModel& u, double dtMs) {
    const Ref<const ObjectModel::MoveFunc> move = u.motion.moveUpdateFunc;
    if (move->fn(dtMs) && u.motion.moveUpdateFunc == move) {
        u.stopMoveToPos();
        if (move->end2StandAni) u.setViewAction("stand");
    }
    if (!(u.motion.moveUpdateFunc == move)) offerSpare(move, u.motion.spareMoveFuncs);
}

[[gnu::noinline]] void runHeightFunc(ObjectModel& u, double dtMs) {
    const Ref<const ObjectModel::MoveFunc> height = u.motion.heightUpdateFunc;
    if (height->fn(dtMs) && u.motion.heightUpdateFunc == height) u.setHeightUpdateFunc(nullptr);
    if (!(u.motion.heightUpdateFunc == height)) offerSpare(height, u.motion.spareMoveFuncs);
}

// By position: a buff added during the walk is reached in it. Inline in the tick: most of its
// buffs' ticks are quiet, and the call cost more than their ages.
void runBuffs(ObjectModel::Buffs& buffs, double dtMs) {
    for (size_t i = 0; i < buffs.buffIdTb.size(); ++i) {
        auto it = buffs.buffMap.find(buffs.buffIdTb[i]);
        if (it != buffs.buffMap.end() && it->second && !it->second->isOver())
            it->second->update(dtMs);
    }
}

// The triggered passives' step, which ends the tick; the queued lists' flag goes once all are
// empty.
[[gnu::noinline]] void runQueuedTail(ObjectModel& u, double dtMs) {
    if (!u.slots.pSkillUpdateTb.empty()) u.updateTriggeredPSkills(dtMs);
    if (u.behaviour.nextFrameFuncs.empty() && u.behaviour.intervalFrameFuncs.empty() &&
        u.slots.pSkillUpdateTb.empty())
        u.behaviour.hasQueuedFuncs = false;
}

}  // namespace

void ObjectModel::update(double dtMs) {
    if (behaviour.curState == BehaviorState::over) return;
    if (attrs.isNewCalced) attrs.reccc();

    if (behaviour.hasQueuedFuncs) {
        if (!behaviour.nextFrameFuncs.empty()) runNextFrameFuncs(behaviour.nextFrameFuncs);
        if (!behaviour.intervalFrameFuncs.empty())
            runIntervalFuncs(behaviour.intervalFrameFuncs, dtMs);
    }

    checkState(dtMs);
    runFunc(behaviour, dtMs);
    if (motion.moveUpdateFunc) runMoveFunc(*this, dtMs);
    if (motion.heightUpdateFunc) runHeightFunc(*this, dtMs);
    if (!buffs.intervalSpeStateTb.empty()) updateIntervalSpecialState(dtMs);
    if (!buffs.buffIdTb.empty()) runBuffs(buffs, dtMs);

    if (body.vproxy.hasView()) body.vproxy.call("update");

    if (behaviour.hasQueuedFuncs) runQueuedTail(*this, dtMs);
}

void ObjectModel::updateTriggeredPSkills(double dtMs) {
    bool anyOver = false;
    for (size_t i = 0; i < slots.pSkillUpdateTb.size(); ++i) {
        auto it = slots.pSkills.find(slots.pSkillUpdateTb[i]);
        if (it == slots.pSkills.end()) continue;
        it->second->update(dtMs);
        anyOver = anyOver || it->second->isSkillOver();
    }
    if (anyOver) {
        std::erase_if(slots.pSkillUpdateTb, [this](int64_t pid) {
            auto it = slots.pSkills.find(pid);
            return it == slots.pSkills.end() || it->second->isSkillOver();
        });
    }
}

}  // namespace battle
