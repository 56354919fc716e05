// Movement of a unit: its timed moves and height throws, walking speed, arrival, and its place
// and facing.
//
// A move: any running move stops; a unit at the floor speed (0.00001 px/s or less) then does
// nothing more. With keepInArea the goal is kept 120 px inside the battle area's edges and on the
// rows [50, 1030]. The unit faces the goal unless lookAtTarget is false. The duration is the
// distance over useFixSpeed, or the walking time (limitMoveTime: the shorter of it and the given
// time), or the given time. Each tick the move function does nothing under cantAction, ends the
// move when checkStopFunc answers true, does nothing under cantMove or with an obstacle 20 px
// ahead, and otherwise advances the action and takes its point unless an obstacle stands at the
// point's x; it ends when the action does. Movement draws no random numbers.
#include <algorithm>
#include <cmath>

#include "battle/gate/gate.h"
#include "battle/scene.h"
#include "battle/unit/func_spares.h"
#include "battle/unit/object_model.h"

namespace battle {

namespace {

constexpr double kMinSpeed = 0.00001;
constexpr double kAreaMargin = 120;
constexpr double kRowMin = 50;
constexpr double kObstacleAhead = 20;
constexpr double kArriveInside = 100;
constexpr double kDefaultRateUp = 0.1;
constexpr double kDefaultRateDown = 4;

double distanceTo(Point a, Point b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

// A move function object: a kept one refilled, or a new one.
Ref<const ObjectModel::MoveFunc> moveFuncOf(ObjectModel::Motion& m, ObjectModel::UpdateFunc fn,
                                            bool keepOnInterrupt, bool end2StandAni,
                                            bool countedCantMove) {
    Ref<ObjectModel::MoveFunc> f = takeSpare(m.spareMoveFuncs);
    if (!f)
        return makeRef<ObjectModel::MoveFunc>(std::move(fn), keepOnInterrupt, end2StandAni,
                                              countedCantMove);
    f->fn = std::move(fn);
    f->keepOnInterrupt = keepOnInterrupt;
    f->end2StandAni = end2StandAni;
    f->countedCantMove = countedCantMove;
    return f;
}

}  // namespace

void ObjectModel::setMoveToPos(std::optional<double> timeS, Point goal, bool keepInArea,
                               MoveOptions options, MoveActionArgs actionArgs) {
    stopMoveToPos();
    if (motion.curSpeed <= kMinSpeed) return;
    if (keepInArea) {
        if (gate) goal.x = gate->getPosXInBattleArea(goal.x, kAreaMargin);
        goal.y = std::clamp(goal.y, kRowMin, game::BATTLE_DESIGN_HEIGHT - kRowMin);
    }
    if (options.lookAtTarget) body.faceTo = goal.x >= motion.curPos.x ? 1 : -1;

    const double distance = distanceTo(motion.curPos, goal);
    double duration = 0;
    if (options.useFixSpeed) {
        duration = distance / *options.useFixSpeed;
    } else if (!timeS || options.limitMoveTime) {
        const double walk = distance / motion.curSpeed;
        duration = timeS && options.limitMoveTime ? std::min(walk, *timeS) : walk;
    } else {
        duration = *timeS;
    }

    std::shared_ptr<MoveAction> action = std::move(motion.spareMoveAction);
    if (action) {
        action->restart(actionArgs.actionType, duration * 1000, std::nullopt, goal,
                        actionArgs.params);
    } else {
        action = std::make_shared<MoveAction>(*this, actionArgs.actionType, duration * 1000,
                                              std::nullopt, goal, actionArgs.params);
    }
    action->checkStop = std::move(options.checkStopFunc);
    motion.curMoveAction = action;
    // curMoveAction keeps the action while the function is installed (stopMoveToPos drops the
    // function first), so the function holds only its address and fits in std::function's own
    // storage, without an allocation.
    MoveAction* const walk = action.get();
    setMoveUpdateFunc(
        [this, walk](double dt) {
            MoveAction* const action = walk;
            if (hasSpecialState(Special::cantAction)) return false;
            if (action->checkStop && action->checkStop()) return true;
            if (hasSpecialState(Special::cantMove)) return false;
            if (gate && gate->hasObstacleInPos(motion.curPos.x + body.faceTo * kObstacleAhead))
                return false;
            action->update(dt);
            const Point p = action->getCurPos();
            if (!(gate && gate->hasObstacleInPos(p.x))) motion.curPos = p;
            return action->isMoveEnd();
        },
        false, options.end2StandAni, false);
    if (!options.noAniMove) setViewAction("walk");
    if (body.vproxy.hasView())
        body.vproxy.call("setAniMoveToPos", duration, makeMap({{"x", goal.x}, {"y", goal.y}}));
}

void ObjectModel::setMoveByDis(std::optional<double> timeS, double dx, double dy, bool keepInArea,
                               MoveOptions options, MoveActionArgs actionArgs) {
    setMoveToPos(timeS, {motion.curPos.x + dx, motion.curPos.y + dy}, keepInArea,
                 std::move(options), std::move(actionArgs));
}

void ObjectModel::stopMoveToPos() {
    if (motion.moveUpdateFunc) setMoveUpdateFunc(nullptr);
    if (motion.curMoveAction && motion.curMoveAction.use_count() == 1) {
        motion.curMoveAction->checkStop = nullptr;  // its captures go now, as with the action
        motion.spareMoveAction = std::move(motion.curMoveAction);
    }
    motion.curMoveAction.reset();
    body.vproxy.call("setAniMoveToPos");
}

void ObjectModel::setMoveUpdateFunc(UpdateFunc fn, bool keepOnInterrupt, bool end2StandAni,
                                    bool countedCantMove) {
    if (motion.moveUpdateFunc && motion.moveUpdateFunc->countedCantMove)
        setSpecialState("cantMove", true);
    offerSpare(motion.moveUpdateFunc, motion.spareMoveFuncs);
    motion.moveUpdateFunc.reset();
    if (fn)
        motion.moveUpdateFunc =
            moveFuncOf(motion, std::move(fn), keepOnInterrupt, end2StandAni, countedCantMove);
}

void ObjectModel::setHeightUpdateFunc(UpdateFunc fn, bool countedCantMove) {
    if (motion.heightUpdateFunc && motion.heightUpdateFunc->countedCantMove)
        setSpecialState("cantMove", true);
    offerSpare(motion.heightUpdateFunc, motion.spareMoveFuncs);
    motion.heightUpdateFunc.reset();
    if (fn)
        motion.heightUpdateFunc = moveFuncOf(motion, std::move(fn), false, false, countedCantMove);
}

void ObjectModel::setHeightMoveAction(double upTimeMs, std::optional<double> height,
                                      std::optional<double> holdMs, bool restart,
                                      HeightMoveOptions options) {
    if (restart) motion.heightChangeActionTb.clear();
    if (!options.hit2Round) {
        MoveParams up{true, options.rateUp.value_or(kDefaultRateUp), std::nullopt};
        motion.heightChangeActionTb.push_back(std::make_shared<MoveAction>(
            *this, options.linear ? MoveType::linear : MoveType::easeOut, upTimeMs, std::nullopt,
            Point{0, std::max(motion.curHeight, height.value_or(0))}, up));
    }
    MoveParams down{true, options.rateDown.value_or(kDefaultRateDown), std::nullopt};
    motion.heightChangeActionTb.push_back(std::make_shared<MoveAction>(
        *this, options.linear ? MoveType::linear : MoveType::easeIn,
        options.downTime.value_or(upTimeMs), holdMs.value_or(0), Point{0, 0}, down));
    const bool fromHitBuff = options.fromHitBuff;
    setHeightUpdateFunc(
        [this, fromHitBuff](double dt) {
            MoveAction* first = motion.heightChangeActionTb.empty()
                                    ? nullptr
                                    : motion.heightChangeActionTb.front().get();
            if (first) {
                first->update(dt);
                if (first->isMoveStart()) motion.curHeight = std::max(0.0, first->getCurPos().y);
            }
            if (first && !first->isMoveEnd()) return false;
            if (!first) {
                if (fromHitBuff) setViewAction("hurt2_4", true);
                return true;
            }
            motion.heightChangeActionTb.erase(motion.heightChangeActionTb.begin());
            if (fromHitBuff) setViewAction("hurt2_3", true);
            return false;
        },
        true);
    if (fromHitBuff) setViewAction("hurt2_1", true, "hurt2_2");
}

bool ObjectModel::canMove() const {
    return !hasSpecialState(Special::cantAction) && !hasSpecialState(Special::cantMove);
}

bool ObjectModel::needMove() const {
    return fight.curTarget && !isTargetInAttackRange(fight.curTarget);
}

double ObjectModel::getMove2PosTime(Point p) const {
    return distanceTo(motion.curPos, p) / motion.curSpeed;
}

void ObjectModel::changeFaceToPos(Point p) {
    if (!isPosInFront(p)) changeFaceto();
}

bool ObjectModel::isArrivedMapStartPoint() const {
    if (!gate) return false;
    if (identity.faction == 1)
        return motion.curPos.x > gate->getBattleAreaPosX(false) + kArriveInside;
    if (identity.faction == 2)
        return motion.curPos.x < gate->getBattleAreaPosX(true) - kArriveInside;
    return false;
}

void ObjectModel::changeSpeed(double ratioDelta) {
    motion.tempSpeedRatio += ratioDelta;
    motion.curSpeed = std::max(kMinSpeed, motion.originSpeed * motion.tempSpeedRatio);
    motion.vpf = motion.curSpeed / game::FRAMES;
}

void ObjectModel::setCurPos(Point p, bool relative) {
    if (relative) {
        motion.curPos = Point{motion.curPos.x + p.x, motion.curPos.y + p.y};
    } else {
        motion.curPos = p;
    }
}

// --- Place and facing ----------------------------------------------------------------------------

bool ObjectModel::isPosInFront(std::optional<Point> p) const {
    if (!p) return isObjInFront();
    return static_cast<double>(body.faceTo) * (p->x - motion.curPos.x) >= 0;
}

void ObjectModel::lookAtTarget(const ObjectModel* other) {
    if (!other || other == this) return;
    body.faceTo = other->motion.curPos.x >= motion.curPos.x ? 1 : -1;
}

void ObjectModel::lookAtTargetPos(std::optional<Point> p) {
    if (p) body.faceTo = p->x >= motion.curPos.x ? 1 : -1;
}

void ObjectModel::noLookAtTarget(const ObjectModel* other) {
    if (!other || other == this) return;
    body.faceTo = other->motion.curPos.x >= motion.curPos.x ? -1 : 1;
}

void ObjectModel::setFaceToTarget(const ObjectModel* other, const Value& mode) {
    if (!other) return;
    if (mode == Value(1)) {
        lookAtTarget(other);
    } else {
        noLookAtTarget(other);
    }
}

}  // namespace battle
