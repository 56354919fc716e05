/*
 * Restarts timer periods and runs a FuncTimer's update: clock, update callback, then period end.
 */
#include "battle/timer.h"

namespace battle {

void CDTimer::reset(double newCd, int64_t newCountLimit) {
    tick = 0;
    cd = newCd;
    count = 1;
    countLimit = newCountLimit;
}

void CDTimer::reStart(std::optional<double> newCd) {
    tick = 0;
    if (newCd) cd = *newCd;
    ++count;
}

void FuncTimer::update(double dt) {
    cdTimer.update(dt);
    runUpdateFunc(dt);
    if (cdTimer.isCdOk()) {
        // State changes before the over callback, which therefore sees the new period or isRunOver
        // already set.
        if (cdTimer.canRestart()) {
            cdTimer.reStart();
        } else {
            isRunOver = true;
        }
        runOverFunc();
    }
}

}  // namespace battle
