// The behaviour states of a unit and its tick.
#include <cmath>

#include "battle/buff/buff_model.h"
#include "battle/gate/gate.h"
#include "battle/scene.h"
#include "battle/skill/skill.h"
#include "battle/unit/object_model.h"

namespace battle {

namespace {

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
        return u.gate && u.gate->hasObstacleInPos(u.curPos.x + u.faceTo * kObstacleAheadMoving);
    };
    return o;
}

}  // namespace

void ObjectModel::changeState(std::optional<BehaviorState> state, const Value& arg1,
                              const Value& arg2) {
    lastState = curState;
    const std::optional<BehaviorState> held = curState;
    if (state) {
        if (curState == BehaviorState::over) return;
        if (curState == BehaviorState::die && *state != BehaviorState::reborn) return;
        curState = state;
        checkTick = 0;
    }
    if (state && state != held) {
        // Only states with a handler drop the update function of the state before.
        if (!stateTable()[static_cast<size_t>(*curState)].handler) return;
        updateFunc.reset();
    }
    runStateHandler(arg1, arg2);
}

void ObjectModel::runStateHandler(const Value& arg1, const Value& arg2) {
    if (!curState) return;
    if (const StateHandler handler = stateTable()[static_cast<size_t>(*curState)].handler)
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
    vproxy.call("setVisible", true);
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
        setMoveByDis(std::nullopt, faction == 1 ? kInitWalk : -kInitWalk, 0, true);
    }
    if (isArrivedMapStartPoint()) changeState(BehaviorState::stand);
}

void ObjectModel::onStandState(bool, const Value& arg2) {
    if (isDeath()) return;
    inSkillState = false;
    if (!(gate && gate->fightModes.manual && !hasOnceAttack)) checkSkillRangeTargets();
    if (!isTrue(arg2) && checkAttackInterval() && canFight()) {
        const bool inArea = gate && gate->isObjInBattleArea(*this);
        if (hasTargetAlive() && inArea) {
            changeState(BehaviorState::move);
            return;
        }
        if (gate && gate->run4TargetPos && faction == 1 && !hasSpecialState(Special::cantMove)) {
            stopMoveToPos();
            changeState(BehaviorState::moveForward);
            return;
        }
        if (lastState == BehaviorState::run2next) {
            changeState(BehaviorState::moveForward);
            return;
        }
        if (curTarget && !inArea) {
            changeState(BehaviorState::moveToField);
            return;
        }
    }
    if (lastState != BehaviorState::stand) {
        setViewAction("stand");
        setUpdateFunc([this](double dt) {
            updateAtkIntervalCd(dt);
            // While the cooldown runs, crowded attackers of one target spread out.
            if (!checkAttackInterval() && !isMoving()) {
                if (auto off = checkHasSelfForceObjNearby2()) {
                    MoveOptions spread;
                    spread.checkStopFunc = [this] { return checkAttackInterval(); };
                    spread.lookAtTarget = false;
                    spread.end2StandAni = true;
                    setMoveByDis(std::nullopt, off->x, off->y, true, std::move(spread));
                }
            }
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
            setMoveByDis(std::nullopt, faceTo * kMoveForwardWalk, 0, false, std::move(run));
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
    if (curTarget && !isTargetInAttackRange(curTarget)) {
        if ((curTarget->curPos.x - curPos.x) * static_cast<double>(faceTo) < 0) changeFaceto();
        if (gate && gate->hasObstacleInPos(curPos.x + faceTo * kObstacleAhead)) {
            stopMoveToPos();
            changeState(BehaviorState::stand, Value(), Value(true));
            return;
        }
        if (!hasSpecialState(Special::cantMove)) {
            setViewAction("walk");
            setMoveToPos(std::nullopt, *getAttackTargetPos(curTarget), true,
                         stopAtObstacleAhead(*this));
        }
        return;
    }
    stopMoveToPos();
    changeState(BehaviorState::attack);
}

void ObjectModel::onAttackState(bool, const Value&) {
    if (inSkillState) return;
    if (canAttack() && curTarget && canUseCurSkill()) {
        setViewAction("stand");
        castSKill();
        addNextFrameFunc([this] {
            if (isDeath()) return;
            setUpdateFunc([this](double) { return updateSkill(sklillUpdateDelta); });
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
    isDead = true;
    if (!entry) return;
    stopMoveToPos();
    auto calls = std::make_shared<int>(0);
    setUpdateFunc([this, calls](double) {
        if (++*calls <= kDieWaitCalls) return false;
        addNextFrameFunc([this] {
            if (curDeathSkill) {
                castThen(curDeathSkill, [this] { processDeath2(true); });
            } else if (lastWordsTime > 0) {
                setUpdateFunc([this](double dt) {
                    lastWordsTime -= dt;
                    if (lastWordsTime > 0) return false;
                    lastWordsTime = 0;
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
        const bool cheer = (result == "win" && faction == 1) || (result == "fail" && faction == 2);
        setViewAction(cheer ? "celebrate" : "fail");
    }
}

void ObjectModel::onRun2nextState(bool entry, const Value& arg2) {
    if (!entry || !gate) return;
    const double runTime = arg2.getNumber("runTime", kRun2NextTime);
    if (arg2.get("run2StartPos").truthy()) {
        Point goal = gate->getObjBattleAreaInitPos(faction, posId, settledPos);
        if (goal.x <= curPos.x) goal.x = curPos.x + kRun2StartPush;
        setMoveToPos(runTime, goal, false, {}, kBezierRun);
    } else {
        const Point goal = gate->getObjBattleAreaInitPos(faction, posId, settledPos, true);
        MoveOptions run;
        run.limitMoveTime = true;
        run.end2StandAni = arg2.get("end2StandAni").truthy();
        setMoveToPos(runTime, goal, false, std::move(run), kBezierRun);
    }
}

void ObjectModel::onRebornState(bool entry, const Value&) {
    if (entry && curRebornSkill) {
        castThen(curRebornSkill, [this] { processReborn(); });
        return;
    }
    if (!curRebornSkill) processReborn();
}

void ObjectModel::onMoveToFieldState(bool entry, const Value&) {
    if (entry) {
        if (!isMoving() && !hasSpecialState(Special::cantMove) && gate) {
            setViewAction("walk");
            setMoveToPos(std::nullopt, {gate->getBattleAreaPosCenterX(), curPos.y}, false,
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
    curSkill = skill;
    castSKill();
    setUpdateFunc([this, then = std::move(then)](double dt) {
        if (curSkill) curSkill->update(dt);
        if (curSkill && !curSkill->isSkillOver()) return false;
        setUpdateFunc(nullptr);
        then();
        return true;
    });
}

void ObjectModel::setUpdateFunc(UpdateFunc fn, bool onlyIfNone) {
    if (onlyIfNone && updateFunc) return;
    if (fn) {
        updateFunc = std::make_shared<const UpdateFunc>(std::move(fn));
    } else {
        updateFunc.reset();
    }
}

void ObjectModel::addNextFrameFunc(FrameFunc fn) {
    nextFrameFuncs.push_back(std::move(fn));
}

int64_t ObjectModel::addIntervalFrameFunc(IntervalFunc fn, double intervalMs) {
    const int64_t tag = ++intervalFrameFuncId;
    intervalFrameFuncs.push_back({false, 0, tag, std::move(fn), intervalMs});
    return tag;
}

void ObjectModel::delIntervalFrameFunc(int64_t tag) {
    std::erase_if(intervalFrameFuncs,
                  [tag](const IntervalFrameFunc& e) { return e.tag == tag || e.isOver; });
}

void ObjectModel::addPSkillTrigger(int64_t pSkillId) {
    if (pSkills.contains(pSkillId)) pSkillUpdateTb.push_back(pSkillId);
}

void ObjectModel::setViewAction(std::string_view action, bool playOnce,
                                std::string_view nextAction) {
    vproxy.call("setActionState", Value(action), playOnce,
                nextAction.empty() ? Value() : Value(nextAction));
}

void ObjectModel::checkState(double) {
    if (++checkTick < 5) return;
    checkTick = 0;
    changeState(std::nullopt, Value(true));
}

namespace {

// Runs a per-tick function; a true result removes it unless it was replaced while it ran.
void runFunc(std::shared_ptr<const ObjectModel::UpdateFunc>& slot, double dt) {
    if (!slot) return;
    std::shared_ptr<const ObjectModel::UpdateFunc> fn = slot;  // alive while it runs
    if ((*fn)(dt) && slot == fn) slot.reset();
}

}  // namespace

void ObjectModel::update(double dtMs) {
    if (curState == BehaviorState::over) return;
    if (attrs.isNewCalced) attrs.reccc();

    if (!nextFrameFuncs.empty()) {
        std::vector<FrameFunc> queued;
        queued.swap(nextFrameFuncs);
        for (FrameFunc& fn : queued)
            fn();
    }

    bool sawFinished = false;
    for (size_t i = 0; i < intervalFrameFuncs.size(); ++i) {
        IntervalFrameFunc& e = intervalFrameFuncs[i];
        if (e.isOver) {
            sawFinished = true;
            continue;
        }
        e.now += dtMs;
        if (e.now >= e.interval) {
            e.now -= e.interval;
            IntervalFunc fn = e.func;  // the list may grow while it runs
            if (fn()) intervalFrameFuncs[i].isOver = true;
        }
    }
    if (sawFinished)
        std::erase_if(intervalFrameFuncs, [](const IntervalFrameFunc& e) { return e.isOver; });

    checkState(dtMs);
    runFunc(updateFunc, dtMs);
    if (moveUpdateFunc) {
        const std::shared_ptr<const MoveFunc> move = moveUpdateFunc;
        if (move->fn(dtMs) && moveUpdateFunc == move) {
            stopMoveToPos();
            if (move->end2StandAni) setViewAction("stand");
        }
    }
    if (heightUpdateFunc) {
        const std::shared_ptr<const MoveFunc> height = heightUpdateFunc;
        if (height->fn(dtMs) && heightUpdateFunc == height) setHeightUpdateFunc(nullptr);
    }
    updateIntervalSpecialState(dtMs);

    for (size_t i = 0; i < buffIdTb.size(); ++i) {
        auto it = buffMap.find(buffIdTb[i]);
        if (it != buffMap.end() && it->second && !it->second->isOver()) it->second->update(dtMs);
    }

    if (vproxy.hasView()) vproxy.call("update");

    bool anyOver = false;
    for (size_t i = 0; i < pSkillUpdateTb.size(); ++i) {
        auto it = pSkills.find(pSkillUpdateTb[i]);
        if (it == pSkills.end()) continue;
        it->second->update(dtMs);
        anyOver = anyOver || it->second->isSkillOver();
    }
    if (anyOver) {
        std::erase_if(pSkillUpdateTb, [this](int64_t pid) {
            auto it = pSkills.find(pid);
            return it == pSkills.end() || it->second->isSkillOver();
        });
    }
}

}  // namespace battle
