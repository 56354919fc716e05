/*
 * Wraps the constructors of the action classes in functions that return counted references, so
 * that calls nest into one expression. The composing functions move the references they receive
 * into the new action, which then shares ownership of its parts. An action stores its own target
 * and progress, so a tree that runs at the same time as another needs objects of its own.
 */
#pragma once
// The action library in one include, with short factory functions:
//   node->runAction(actions::sequence({actions::delay(0.1), actions::fadeIn(0.4),
//                                      actions::call([] { ... })}));

#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/action.h"
#include "engine/actions_compose.h"
#include "engine/actions_instant.h"
#include "engine/actions_interval.h"
#include "engine/easing.h"

namespace engine {

class Node;

namespace actions {

using Parts = std::vector<Ref<FiniteTimeAction>>;

inline Ref<DelayTime> delay(double seconds) {
    return makeRef<DelayTime>(seconds);
}
inline Ref<CallFunc> call(std::function<void()> fn) {
    return makeRef<CallFunc>(std::move(fn));
}
// Runs the parts one after another and lasts for their sum: 0.1 and 0.4 seconds give 0.5. A null
// part throws std::logic_error.
inline Ref<Sequence> sequence(Parts parts) {
    return makeRef<Sequence>(std::move(parts));
}
// Starts the parts together and lasts as long as the longest: 0.1 and 0.4 seconds give 0.4.
inline Ref<Spawn> spawn(Parts parts) {
    return makeRef<Spawn>(std::move(parts));
}
inline Ref<MoveTo> moveTo(double seconds, Vec2 position) {
    return makeRef<MoveTo>(seconds, position);
}
inline Ref<MoveBy> moveBy(double seconds, Vec2 delta) {
    return makeRef<MoveBy>(seconds, delta);
}
inline Ref<JumpBy> jumpBy(double seconds, Vec2 delta, double height, int jumps) {
    return makeRef<JumpBy>(seconds, delta, height, jumps);
}
inline Ref<FadeTo> fadeTo(double seconds, int opacity) {
    return makeRef<FadeTo>(seconds, opacity);
}
// Passes on only the final opacity; nothing here makes the node transparent first.
inline Ref<FadeTo> fadeIn(double seconds) {
    return fadeTo(seconds, 255);
}
inline Ref<FadeTo> fadeOut(double seconds) {
    return fadeTo(seconds, 0);
}
inline Ref<ScaleTo> scaleTo(double seconds, double scale) {
    return makeRef<ScaleTo>(seconds, scale);
}
inline Ref<ScaleTo> scaleTo(double seconds, double sx, double sy) {
    return makeRef<ScaleTo>(seconds, sx, sy);
}
inline Ref<RotateTo> rotateTo(double seconds, double degrees) {
    return makeRef<RotateTo>(seconds, degrees);
}
inline Ref<RotateBy> rotateBy(double seconds, double degrees) {
    return makeRef<RotateBy>(seconds, degrees);
}
inline Ref<ProgressTo> progressTo(double seconds, double percent) {
    return makeRef<ProgressTo>(seconds, percent);
}
inline Ref<TintTo> tintTo(double seconds, Color3B color) {
    return makeRef<TintTo>(seconds, color);
}
inline Ref<Place> place(Vec2 position) {
    return makeRef<Place>(position);
}
inline Ref<Show> show() {
    return makeRef<Show>();
}
inline Ref<Hide> hide() {
    return makeRef<Hide>();
}
inline Ref<ToggleVisibility> toggleVisibility() {
    return makeRef<ToggleVisibility>();
}
inline Ref<RemoveSelf> removeSelf() {
    return makeRef<RemoveSelf>();
}
// The factor multiplies dt, so 2 ends a one-second action after half a second.
inline Ref<Speed> speed(Ref<Action> action, double factor) {
    return makeRef<Speed>(std::move(action), factor);
}
// The same object is started again for each round without a stop() in between, so its
// startWithTarget must reset all its state.
inline Ref<RepeatForever> repeatForever(Ref<FiniteTimeAction> action) {
    return makeRef<RepeatForever>(std::move(action));
}
// Keeps the duration of the inner action and changes only the progress passed to it.
inline Ref<EaseAction> ease(Ref<ActionInterval> action, Easing easing) {
    return makeRef<EaseAction>(std::move(action), easing);
}
// An empty boundary means that the target's position is not limited.
inline Ref<Follow> follow(Node* followed, Rect boundary = {}) {
    return makeRef<Follow>(followed, boundary);
}

}  // namespace actions

// Calls fn after the delay (on the node's scaled clock), unless the node is gone or cleaned up
// first: a delayed action on the node. Returns the action, which stopAction cancels.
Action* performWithDelay(Node& node, std::function<void()> fn, double seconds);

}  // namespace engine
