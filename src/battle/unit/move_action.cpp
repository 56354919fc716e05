/*
 * Sets up a timed movement and maps its progress to a point on the non-linear curves. The
 * constructor and restart share one path, so a reused action begins like a new one.
 */
#include "battle/unit/move_action.h"

#include <cmath>

#include "battle/bmath.h"
#include "battle/unit/object_model.h"

namespace battle {

MoveType moveTypeOf(std::string_view name) {
    if (name == "easeIn") return MoveType::easeIn;
    if (name == "easeOut") return MoveType::easeOut;
    if (name == "bezier") return MoveType::bezier;
    return MoveType::linear;
}

MoveAction::MoveAction(const ObjectModel& unit, MoveType type, double totalTimeMs,
                       std::optional<double> delayMs, Point goal, MoveParams moveParams)
    : target(unit) {
    restart(type, totalTimeMs, delayMs, goal, moveParams);
}

void MoveAction::restart(MoveType type, double totalTimeMs, std::optional<double> delayMs,
                         Point goal, MoveParams moveParams) {
    actionType = type;
    totalTime = totalTimeMs;
    delay = delayMs;
    endPos = goal;
    params = moveParams;
    easeRate = params.rate.value_or(type == MoveType::easeIn ? 4 : 0.5);
    bezier = params.bazierParams.value_or(std::array<double, 4>{0, 0, 0, 0});
    curTime = 0;
    curPer = 0;
    isStart = false;
    isEnd = false;
    // Comes last, as takeStart reads params.heightMove and endPos set above.
    takeStart();
}

void MoveAction::takeStart() {
    startPos = params.heightMove ? Point{0, target.motion.curHeight} : Point(target.motion.curPos);
    endOffPos = {endPos.x - startPos.x, endPos.y - startPos.y};
}

Point MoveAction::curvePos() const {
    double share = curPer;
    if (actionType == MoveType::bezier) {
        // With values {0, 0, 1, 1} and progress 0.5 the share is 0.375 + 0.125 = 0.5. With the
        // default zeros the unit stays at its start until getCurPos returns endPos at progress 1.
        const double t = curPer, u = 1 - t;
        share = moveCut4(u * u * u * bezier[0] + 3 * t * u * u * bezier[1] +
                         3 * t * t * u * bezier[2] + t * t * t * bezier[3]);
    } else if (actionType == MoveType::easeIn || actionType == MoveType::easeOut) {
        // Progress 0.5 gives 0.0625 at the easeIn default of 4.
        share = moveCut4(bmath::pow(curPer, easeRate));
    }
    return {startPos.x + endOffPos.x * share, startPos.y + endOffPos.y * share};
}

}  // namespace battle
