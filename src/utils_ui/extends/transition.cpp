/*
 * Collects animation steps on a stack of frames: the bottom frame belongs to the chain itself, and
 * each open group pushes one on top. Step methods fill in missing values from the target and hand
 * their action to add, which stores it in the top frame or, in a parallel chain with no group
 * open, runs it at once. Closing a group pops its frame, combines the steps and passes the result
 * back through add, which is how groups nest. The target is held weakly, so it must still be alive
 * whenever a step reads it or an action starts on it.
 */
#include "utils_ui/extends/transition.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace transition {

namespace act = engine::actions;

// A null target is accepted and leaves the root frame without one, which spawnEx relies on.
// Running actions are stopped here, before any step exists, so a parallel chain never stops its
// own steps.
Chain::Chain(Kind kind, engine::Node* target, StopFirst stop) : kind_(kind) {
    Frame root;
    root.hasTarget = target != nullptr;
    if (target) {
        target_ = WeakRef<engine::Node>(target);
        if (stop == StopFirst::Yes) target->stopAllActions();
    }
    frames_.push_back(std::move(root));
}

engine::Node& Chain::liveTarget() const {
    // The strong reference ends with this call, so the result should be used at once and not kept.
    Ref<engine::Node> t = target_.lock();
    if (!t) throw std::logic_error("transition: the chain's target is gone");
    return *t;
}

// Asks the top frame, not the weak pointer: inside sequenceBegin the chain may well have a target,
// yet a moveTo with only x still throws.
engine::Node& Chain::current(const char* step) const {
    if (!frames_.back().hasTarget)
        throw std::logic_error(std::string("transition: ") + step +
                               " without a target needs every value");
    return liveTarget();
}

void Chain::add(Ref<engine::FiniteTimeAction> step) {
    if (!step) throw std::logic_error("transition: a null step");
    // One frame means no group is open. Steps inside a group are stored even in a parallel chain;
    // closing the group pops its frame first, so the combined action arrives here with one frame
    // left and starts.
    if (kind_ == Kind::Parallel && frames_.size() == 1) {
        liveTarget().runAction(step);
        return;
    }
    frames_.back().steps.push_back(std::move(step));
}

Chain& Chain::delay(double seconds) {
    add(act::delay(seconds));
    return *this;
}

Chain& Chain::moveTo(double seconds, std::optional<double> x, std::optional<double> y) {
    // The target is read only when a coordinate is missing, so a step given both also works
    // without a target. The value is the one at building time: in a sequence on a node at y 20,
    // moveBy(1, 0, 50) followed by moveTo(1, 100) ends at y 20, not 70.
    if (!x || !y) {
        const engine::Node& t = current("moveTo");
        if (!x) x = t.getPositionX();
        if (!y) y = t.getPositionY();
    }
    add(act::moveTo(seconds, {*x, *y}));
    return *this;
}

Chain& Chain::moveBy(double seconds, double dx, double dy) {
    add(act::moveBy(seconds, {dx, dy}));
    return *this;
}

Chain& Chain::jumpBy(double seconds, double dx, double dy, double height, int jumps) {
    add(act::jumpBy(seconds, {dx, dy}, height, jumps));
    return *this;
}

Chain& Chain::fadeIn(double seconds) {
    add(act::fadeIn(seconds));
    return *this;
}

Chain& Chain::fadeOut(double seconds) {
    add(act::fadeOut(seconds));
    return *this;
}

Chain& Chain::fadeTo(double seconds, double opacity) {
    // Infinities and NaN become 0, since converting them to int would be undefined. Finite values
    // are rounded, then limited: 127.5 gives 128, 300 gives 255.
    double whole = std::isfinite(opacity) ? std::clamp(std::round(opacity), 0.0, 255.0) : 0.0;
    add(act::fadeTo(seconds, static_cast<int>(whole)));
    return *this;
}

Chain& Chain::scaleTo(double seconds, std::optional<double> scale, std::optional<double> yScale) {
    if (!yScale) {
        // With neither scale given, the current x scale is applied to both axes: a node at x 2, y
        // 1 goes to 2 on both.
        if (!scale) scale = current("scaleTo").getScaleX();
        add(act::scaleTo(seconds, *scale));
        return *this;
    }
    if (!scale) scale = current("scaleTo").getScaleX();
    add(act::scaleTo(seconds, *scale, *yScale));
    return *this;
}

Chain& Chain::scaleXTo(double seconds, double scaleX) {
    // The action sets both axes, so y is pinned to its scale at building time; an earlier scaleYTo
    // in the same sequence would be undone by this step.
    add(act::scaleTo(seconds, scaleX, current("scaleXTo").getScaleY()));
    return *this;
}

Chain& Chain::scaleYTo(double seconds, double scaleY) {
    add(act::scaleTo(seconds, current("scaleYTo").getScaleX(), scaleY));
    return *this;
}

Chain& Chain::rotateTo(double seconds, std::optional<double> angle) {
    if (!angle) angle = current("rotateTo").getRotation();
    add(act::rotateTo(seconds, *angle));
    return *this;
}

Chain& Chain::rotateBy(double seconds, double angle) {
    add(act::rotateBy(seconds, angle));
    return *this;
}

Chain& Chain::progressTo(double seconds, double percent) {
    add(act::progressTo(seconds, percent));
    return *this;
}

Chain& Chain::func(std::function<void()> fn) {
    add(act::call(std::move(fn)));
    return *this;
}

Chain& Chain::place(std::optional<double> x, std::optional<double> y) {
    if (!x || !y) {
        const engine::Node& t = current("place");
        if (!x) x = t.getPositionX();
        if (!y) y = t.getPositionY();
    }
    add(act::place({*x, *y}));
    return *this;
}

Chain& Chain::remove() {
    add(act::removeSelf());
    return *this;
}

Chain& Chain::show() {
    add(act::show());
    return *this;
}

Chain& Chain::hide() {
    add(act::hide());
    return *this;
}

Chain& Chain::toggle() {
    add(act::toggleVisibility());
    return *this;
}

Chain& Chain::action(Ref<engine::FiniteTimeAction> a) {
    add(std::move(a));
    return *this;
}

void Chain::open(Group group) {
    Frame f;
    f.group = group;
    // An ease group works on the same target; nested sequences and spawns have none.
    f.hasTarget = group == Group::Ease && frames_.back().hasTarget;
    frames_.push_back(std::move(f));
}

Chain::Frame Chain::close(Group group, const char* what) {
    // The size test keeps the root frame from being popped. The group test makes groups close in
    // reverse order of opening: easeBegin, sequenceBegin, easeEnd throws.
    if (frames_.size() < 2 || frames_.back().group != group)
        throw std::logic_error(std::string("transition: ") + what + " without its opening step");
    Frame f = std::move(frames_.back());
    frames_.pop_back();
    return f;
}

Chain& Chain::easeBegin(std::string_view name, std::optional<double> param) {
    open(Group::Ease);
    frames_.back().easeName = std::string(name);
    frames_.back().easeParam = param;
    return *this;
}

Chain& Chain::easeEnd(std::function<void(engine::EaseAction&)> adjust) {
    Frame f = close(Group::Ease, "easeEnd");
    // An empty group adds no step, and adjust is not called.
    if (f.steps.empty()) return *this;
    auto seq = act::sequence(std::move(f.steps));
    std::optional<engine::EasingKind> kind = engine::easingKindByName(f.easeName);
    if (!kind) {
        add(seq);
        return *this;
    }
    engine::Easing easing = engine::Easing::of(*kind);
    // The parameter matters only for these four kinds; for other curves it is ignored and the
    // easing stays as the engine made it.
    if (f.easeParam) {
        if (*kind == engine::EasingKind::In || *kind == engine::EasingKind::Out)
            easing.rate = *f.easeParam;
        if (*kind == engine::EasingKind::ElasticIn || *kind == engine::EasingKind::ElasticOut)
            easing.period = *f.easeParam;
    }
    auto eased = act::ease(seq, easing);
    // Must come before add, which in a parallel chain may start the action immediately.
    if (adjust) adjust(*eased);
    add(eased);
    return *this;
}

Chain& Chain::sequenceBegin() {
    open(Group::Sequence);
    return *this;
}

Chain& Chain::sequenceEnd() {
    Frame f = close(Group::Sequence, "sequenceEnd");
    if (!f.steps.empty()) add(act::sequence(std::move(f.steps)));
    return *this;
}

Chain& Chain::spawnBegin() {
    open(Group::Spawn);
    return *this;
}

Chain& Chain::spawnEnd() {
    Frame f = close(Group::Spawn, "spawnEnd");
    if (!f.steps.empty()) add(act::spawn(std::move(f.steps)));
    return *this;
}

Ref<engine::Action> Chain::done() {
    if (kind_ == Kind::Parallel) throw std::logic_error("transition: a parallel chain has no done");
    if (frames_.size() != 1) throw std::logic_error("transition: done with a group still open");
    // Taking the steps out empties the chain, so a second done without new steps returns null and
    // runs nothing.
    std::vector<Ref<engine::FiniteTimeAction>> steps = std::move(frames_.back().steps);
    frames_.back().steps.clear();
    if (steps.empty()) return nullptr;
    Ref<engine::FiniteTimeAction> whole;
    if (steps.size() == 1)
        whole = steps.front();
    else if (kind_ == Kind::Spawn)
        whole = act::spawn(std::move(steps));
    else
        whole = act::sequence(std::move(steps));
    if (frames_.back().hasTarget) liveTarget().runAction(whole);
    return whole;
}

Chain executeSequence(engine::Node* target, StopFirst stop) {
    // Checked here because the constructor would take null and build a chain without a target.
    if (!target) throw std::logic_error("transition.executeSequence: no target");
    return Chain(Chain::Kind::Sequence, target, stop);
}

Chain executeParallel(engine::Node* target, StopFirst stop) {
    if (!target) throw std::logic_error("transition.executeParallel: no target");
    return Chain(Chain::Kind::Parallel, target, stop);
}

Chain executeSpawn(engine::Node* target, StopFirst stop) {
    if (!target) throw std::logic_error("transition.executeSpawn: no target");
    return Chain(Chain::Kind::Spawn, target, stop);
}

Chain spawnEx() {
    return Chain(Chain::Kind::Spawn, nullptr, StopFirst::No);
}

engine::Action* speed(engine::Node& target, Ref<engine::Action> action, double factor) {
    return target.runAction(act::speed(std::move(action), factor));
}

engine::Action* follow(engine::Node& target, engine::Node* followed, engine::Rect rect) {
    return target.runAction(act::follow(followed, rect));
}

engine::Action* tintTo(engine::Node& target, double seconds, engine::Color3B color) {
    return target.runAction(act::tintTo(seconds, color));
}

}  // namespace transition
