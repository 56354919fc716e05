#pragma once
// Battle timers: CDTimer counts periods of battle time, FuncTimer wraps one with two callbacks.
//
// A timer advances only when the scene updates it (Scene::addFuncTimer, the timer pass of the
// tick), by the tick length added up in doubles: a period fires on the first update whose
// running sum reaches it (>=), so 1000 ms fires on the 61st tick of 1000/60 ms. The time past a
// period on its firing update is dropped; the next period starts from 0.

#include <cstdint>
#include <functional>
#include <optional>

#include "base/ref.h"

namespace battle {

class CDTimer {
public:
    explicit CDTimer(double cd = 0, int64_t countLimit = 1) { reset(cd, countLimit); }

    void reset(double cd, int64_t countLimit = 1);
    // Time back to 0 and the next period; the period is kept when none is given.
    void reStart(std::optional<double> cd = std::nullopt);
    void update(double dt) { tick += dt; }
    void setCdOk() { tick = cd; }
    bool isCdOk() const { return count > countLimit || tick >= cd; }
    bool canRestart() const { return count < countLimit; }

    double tick = 0;         // ms since the timer (re)started
    double cd = 0;           // the period, ms
    int64_t count = 1;       // the current period, from 1
    int64_t countLimit = 1;  // the number of periods
};

// Counted (not atomically) so that the scene keeps one alive while its callbacks run.
class FuncTimer : public RefCounted {
public:
    using OverFunc = std::function<void()>;
    using UpdateFunc = std::function<void(double dt)>;

    // The over callback runs at the end of each of count periods, the update callback on every
    // update before it.
    FuncTimer(double cd, OverFunc overFunc, UpdateFunc updateFunc, int64_t count = 1)
        : cdTimer(cd, count), overFunc(std::move(overFunc)), updateFunc(std::move(updateFunc)) {}

    bool isOver() const { return isRunOver; }
    void update(double dt);
    void runUpdateFunc(double dt) {
        if (updateFunc) updateFunc(dt);
    }
    void runOverFunc() {
        if (overFunc) overFunc();
    }

    CDTimer cdTimer;
    OverFunc overFunc;
    UpdateFunc updateFunc;
    bool isRunOver = false;
    // Set and cleared by the scene: the timer runs while world time is stopped.
    bool canUpdateOnWorldTimePause = false;
};

}  // namespace battle
