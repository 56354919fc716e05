/*
 * Builds actions out of other actions by forwarding start, stop and time to the parts they hold.
 * Sequence, spawn and easing convert a progress t into the progress of their parts, so they can be
 * nested; repeating and speed pass on time steps instead. A part may run code that ends the action
 * or removes the node, so the target is checked around the calls that drive parts. The last class
 * holds no part and computes the target's position from another node.
 */
#include "engine/actions_compose.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/director.h"
#include "engine/node.h"

namespace engine {

namespace {

// Called for the base class before parts is moved from, so a null part throws before the
// constructor body dereferences it.
double totalDuration(const std::vector<Ref<FiniteTimeAction>>& parts) {
    double d = 0;
    for (const auto& p : parts) {
        if (!p) throw std::logic_error("sequence: a part is missing");
        d += p->getDuration();
    }
    return d;
}

double longestDuration(const std::vector<Ref<FiniteTimeAction>>& parts) {
    double d = 0;
    for (const auto& p : parts) {
        if (!p) throw std::logic_error("spawn: a part is missing");
        d = std::max(d, p->getDuration());
    }
    return d;
}

}  // namespace

// --- Sequence ---------------------------------------------------------------------------------

Sequence::Sequence(std::vector<Ref<FiniteTimeAction>> parts)
    : ActionInterval(totalDuration(parts)), parts_(std::move(parts)) {
    // Each start is the sum of the durations before it: parts of 0.5, 0 and 1 seconds start at 0,
    // 0.5 and 0.5.
    double at = 0;
    for (const auto& p : parts_) {
        starts_.push_back(at);
        at += p->getDuration();
    }
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Parts are started by update() when they are reached, so each one begins from the node state
    // its predecessors left.
    current_ = -1;
    started_ = -1;
}

// Stops every part started so far, including finished ones and ones rewound past, since leaving a
// part does not stop it.
void Sequence::stop() {
    for (int i = 0; i <= started_ && i < static_cast<int>(parts_.size()); ++i)
        parts_[static_cast<size_t>(i)]->stop();
    started_ = -1;
    current_ = -1;
    ActionInterval::stop();
}

// With parts of 1 and 2 seconds, a first call with t = 0.5 gives tau = 1.5: part 0 is started and
// gets update(1), then part 1 is started and gets (1.5 - 1) / 2 = 0.25.
void Sequence::update(double t) {
    const int n = static_cast<int>(parts_.size());
    if (n == 0 || !target_) return;
    const double tau = t * duration_;
    auto part = [&](int i) -> FiniteTimeAction& { return *parts_[static_cast<size_t>(i)]; };

    // Forward: finish the part being left, enter the next. The first part is always entered.
    while (current_ + 1 < n &&
           (current_ < 0 || tau >= starts_[static_cast<size_t>(current_ + 1)] - kTimeEpsilon)) {
        // A long step can jump over a whole part; this puts it in its end state before the next
        // one starts.
        if (current_ >= 0 && part(current_).getDuration() > 0) {
            part(current_).update(1);
            if (!targetActive()) return;
        }
        ++current_;
        FiniteTimeAction& p = part(current_);
        // started_ is the furthest part entered, so going forward again after a rewind neither
        // restarts a part nor fires an instant one twice.
        if (current_ > started_) {
            started_ = current_;
            p.startWithTarget(target_);
            if (p.getDuration() <= 0) {
                p.update(1);
                if (!targetActive()) return;
            }
        }
    }
    // Backward (an easing going back): rewind the parts being left.
    while (current_ > 0 && tau < starts_[static_cast<size_t>(current_)] - kTimeEpsilon) {
        // Instant parts are passed over here: their effect is not undone.
        if (part(current_).getDuration() > 0) {
            part(current_).update(0);
            if (!targetActive()) return;
        }
        --current_;
    }
    FiniteTimeAction& p = part(current_);
    if (p.getDuration() <= 0) return;
    double local = (tau - starts_[static_cast<size_t>(current_)]) / p.getDuration();
    // Only the ends extrapolate: the first part below 0, the last above 1.
    if (current_ > 0) local = std::max(local, 0.0);
    // For parts of 1 and 2 seconds, t = 1.1 gives the last part (3.3 - 1) / 2 = 1.15, while an
    // earlier part stays at 1.
    if (current_ < n - 1) local = std::min(local, 1.0);
    // Rounding in the division could miss 1, and the final update has to be exact.
    if (current_ == n - 1 && t == 1) local = 1;
    p.update(local);
}

// --- Spawn ------------------------------------------------------------------------------------

Spawn::Spawn(std::vector<Ref<FiniteTimeAction>> parts)
    : ActionInterval(longestDuration(parts)), parts_(std::move(parts)) {}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Only zero-length parts use their flag, which keeps later updates from firing them again.
    fired_.assign(parts_.size(), false);
    for (auto& p : parts_)
        p->startWithTarget(target);
}

void Spawn::stop() {
    for (auto& p : parts_)
        p->stop();
    ActionInterval::stop();
}

void Spawn::update(double t) {
    if (!target_) return;
    const double tau = t * duration_;
    for (size_t i = 0; i < parts_.size(); ++i) {
        FiniteTimeAction& p = *parts_[i];
        double d = p.getDuration();
        if (d <= 0) {
            if (fired_[i]) continue;
            fired_[i] = true;
            p.update(1);
        } else {
            // In a 2-second spawn, t = 0.25 gives a 1-second part 0.5; from t = 0.5 on it stays at
            // 1.
            double local = duration_ > 0 ? tau / d : 1;
            // A shorter part has ended when the spawn is further on.
            if (d < duration_ - kTimeEpsilon) local = std::min(local, 1.0);
            p.update(local);
        }
        if (!targetActive()) return;
    }
}

// --- RepeatForever ----------------------------------------------------------------------------

RepeatForever::RepeatForever(Ref<FiniteTimeAction> part) : part_(std::move(part)) {
    if (!part_) throw std::logic_error("repeatForever: no action");
    // Null for a part that is not an interval, which has no elapsed time to carry over.
    interval_ = dynamic_cast<ActionInterval*>(part_.get());
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    part_->startWithTarget(target);
}

void RepeatForever::stop() {
    part_->stop();
    Action::stop();
}

void RepeatForever::step(double dt) {
    if (!target_) return;
    part_->step(dt);
    if (!targetActive() || !part_->isDone()) return;
    // Must be read before the restart resets the elapsed time. A 1-second part at 1.25 goes on
    // with 0.25, and so does one at 3.25, as whole missed rounds are dropped. A part that ended
    // just under its duration gives a negative surplus, which is not stepped.
    double surplus = 0;
    if (interval_ && interval_->getDuration() > 0)
        surplus =
            std::fmod(interval_->getElapsed() - interval_->getDuration(), interval_->getDuration());
    part_->startWithTarget(target_);
    if (surplus > kTimeEpsilon) part_->step(surplus);
}

// --- Speed ------------------------------------------------------------------------------------

Speed::Speed(Ref<Action> inner, double speed) : inner_(std::move(inner)) {
    if (!inner_) throw std::logic_error("speed: no action");
    setSpeed(speed);
}

void Speed::setSpeed(double speed) {
    // Zero, negative, infinite and NaN speeds all become 0: the inner action is still stepped, but
    // with no time passing.
    speed_ = std::isfinite(speed) && speed > 0 ? speed : 0;
}

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void Speed::stop() {
    inner_->stop();
    Action::stop();
}

void Speed::step(double dt) {
    if (target_) inner_->step(dt * speed_);
}

bool Speed::isDone() const {
    return inner_->isDone();
}

// --- EaseAction -------------------------------------------------------------------------------

EaseAction::EaseAction(Ref<ActionInterval> inner, Easing easing)
    : ActionInterval(inner ? inner->getDuration() : 0), inner_(std::move(inner)), easing_(easing) {
    // The initializer list reads the duration before this check is reached, so it has to test for
    // null itself.
    if (!inner_) throw std::logic_error("ease: no action");
}

void EaseAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void EaseAction::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void EaseAction::update(double t) {
    // The inner action is driven by update() alone; its own elapsed time does not advance, and
    // this action decides when both are done.
    if (target_) inner_->update(easing_.apply(t));
}

// --- Follow -----------------------------------------------------------------------------------

Follow::Follow(Node* followed, Rect boundary) : followed_(followed), boundary_(boundary) {
    if (!followed) throw std::logic_error("follow: no node to follow");
}

void Follow::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    bounded_ = !boundary_.empty();
    if (!bounded_) return;
    // The limits are computed once per start. For a window 800 wide and a boundary from x = 0 to
    // 2000, the target's x stays within -1200..0.
    Size win = Director::instance().getWinSize();
    left_ = -(boundary_.getMaxX() - win.width);
    right_ = -boundary_.getMinX();
    bottom_ = -(boundary_.getMaxY() - win.height);
    top_ = -boundary_.getMinY();
    // A boundary narrower than the window: keep its middle in the middle.
    if (right_ < left_) left_ = right_ = (left_ + right_) / 2;
    // Equal bounds also satisfy std::clamp in step(), which needs its low bound not to exceed the
    // high one.
    if (top_ < bottom_) top_ = bottom_ = (top_ + bottom_) / 2;
}

void Follow::step(double) {
    Node* followed = followed_.get();
    if (!target_ || !followed) return;
    Size win = Director::instance().getWinSize();
    // Moves the target against the followed node: at x = 500 in a window 800 wide, the target goes
    // to 400 - 500 = -100.
    Vec2 p = Vec2(win.width / 2, win.height / 2) - followed->getPosition();
    if (bounded_) {
        p.x = std::clamp(p.x, left_, right_);
        p.y = std::clamp(p.y, bottom_, top_);
    }
    target_->setPosition(p);
}

bool Follow::isDone() const {
    Node* followed = followed_.get();
    // Without a running node to follow the action ends, and the target stays where the last step
    // put it.
    return !followed || !followed->isRunning();
}

}  // namespace engine
