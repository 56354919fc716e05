/*
 * Turns each step into one update(t) call, so interval and instant actions only have to supply how
 * progress is applied.
 */
#include "engine/action.h"

#include <algorithm>

#include "engine/node.h"

namespace engine {

bool Action::targetActive() const {
    return target_ && target_->isActive();
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
}

void ActionInterval::step(double dt) {
    elapsed_ += dt;
    double t = 1;
    // The default of 1 covers a zero duration, which must not be divided by, and makes the last
    // step land exactly on the end.
    if (duration_ > 0 && elapsed_ < duration_ - kTimeEpsilon)
        t = std::clamp(elapsed_ / duration_, 0.0, 1.0);
    update(t);
}

bool ActionInterval::isDone() const {
    return elapsed_ >= duration_ - kTimeEpsilon;
}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(double) {
    done_ = true;
    update(1);
}

}  // namespace engine
