#pragma once
// MoveAction: one timed movement of a unit, of its position or of its height, advanced by the
// unit's tick.
//
// Progress is the elapsed time over the total time, cut to four decimals (floor of 10^4 times);
// the curve maps it to the share of the way: linear as it is, easeIn and easeOut as progress to
// the power of the ease rate, Bezier as the cubic over four control values, both also cut to four
// decimals. A delay holds the start: the tick on which it runs out makes no progress, starts the
// elapsed time below 0 by the overshoot and takes the start point from the unit again.

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "battle/forward.h"

namespace battle {

enum class MoveType { linear, easeIn, easeOut, bezier };

// A progress or share cut to four decimals. Above 0 the floor is the truncation, two
// instructions where std::floor takes a dozen; 0, a negative and a huge or NaN value take
// std::floor.
inline double moveCut4(double v) {
    const double scaled = v * 10000;
    const double whole = scaled > 0 && scaled < 0x1p52
                             ? static_cast<double>(static_cast<int64_t>(scaled))
                             : std::floor(scaled);
    return whole / 10000;
}

// "easeIn", "easeOut" and "bezier"; "linear" and any other name are linear.
MoveType moveTypeOf(std::string_view name);

struct MoveParams {
    bool heightMove = false;     // the action moves the height, not the position
    std::optional<double> rate;  // the ease exponent
    std::optional<std::array<double, 4>> bazierParams;  // NOTE: the design's spelling
};

// Options of a unit's move (ObjectModel::setMoveToPos).
struct MoveOptions {
    std::function<bool()> checkStopFunc;  // run each tick; true ends the move
    bool lookAtTarget = true;             // false keeps the facing
    std::optional<double> useFixSpeed;    // px/s: the duration follows from this speed
    bool limitMoveTime = false;           // the shorter of the given time and the walking time
    bool end2StandAni = false;            // animation "stand" when the move ends by itself
    bool noAniMove = false;               // no animation "walk"
};

// The curve of a unit's move.
struct MoveActionArgs {
    MoveType actionType = MoveType::linear;
    MoveParams params;
};

// Options of a height throw (ObjectModel::setHeightMoveAction).
struct HeightMoveOptions {
    bool hit2Round = false;  // no rise, only the fall
    bool linear = false;     // the option `action` "linear": both legs linear
    std::optional<double> rateUp;
    std::optional<double> rateDown;
    std::optional<double> downTime;
    bool fromHitBuff = false;  // the knock-up animations "hurt2_1" to "hurt2_4"
};

class MoveAction {
public:
    // A height movement goes from (0, the unit's height) to endPos (0, goal height).
    MoveAction(const ObjectModel& target, MoveType actionType, double totalTimeMs,
               std::optional<double> delayMs, Point endPos, MoveParams params = {});

    // Starts the action over as a new one of the same unit; its stop test is kept.
    void restart(MoveType actionType, double totalTimeMs, std::optional<double> delayMs,
                 Point endPos, MoveParams params = {});

    // Inline, as the unit's move step that runs both at each tick.
    void update(double dtMs) {
        if (isEnd) return;
        if (delay && *delay >= 0) {
            *delay -= dtMs;
            if (*delay < 0) {
                curTime += *delay;
                takeStart();
            }
            return;
        }
        isStart = true;
        curTime += dtMs;
        if (curTime >= totalTime) {
            curPer = 1;
            isEnd = true;
        } else {
            curPer = moveCut4(curTime / totalTime);
        }
    }
    Point getCurPos() const {
        if (curPer >= 1) return endPos;
        if (actionType == MoveType::linear)
            return {startPos.x + endOffPos.x * curPer, startPos.y + endOffPos.y * curPer};
        return curvePos();
    }
    bool isMoveStart() const { return isStart; }
    bool isMoveEnd() const { return isEnd; }

    const ObjectModel& target;
    MoveType actionType;
    double totalTime;
    std::optional<double> delay;
    Point endPos;
    MoveParams params;
    Point startPos;
    Point endOffPos;
    double easeRate = 1;
    std::array<double, 4> bezier{0, 0, 0, 0};
    double curTime = 0;
    double curPer = 0;
    bool isStart = false;
    bool isEnd = false;
    // A walk's stop test (MoveOptions::checkStopFunc), run at each of its ticks; none: no test.
    std::function<bool()> checkStop;

private:
    void takeStart();
    // getCurPos on the curves other than linear.
    Point curvePos() const;
};

}  // namespace battle
