#pragma once
// transition: chained action building. A chain collects steps and runs them on its target, so an
// animation reads as one expression:
//
//   transition::executeSequence(node).delay(0.1).fadeIn(0.4).delay(0.5).func(done).done();
//
// Model:
// - A sequence chain runs its steps one after another when `done` is called; a spawn chain runs
//   them all at once, as one action, when `done` is called; a parallel chain starts each step on
//   the target the moment it is added (it has no `done`). spawnEx is a spawn chain without a
//   target: its `done` gives the combined action.
// - Groups nest inside a chain: easeBegin/easeEnd turns the steps between them into one eased
//   sequence; sequenceBegin/sequenceEnd and spawnBegin/spawnEnd into one sequence or spawn. A
//   closed group is one step of the enclosing chain (in a parallel chain it starts at once).
// - Values a step takes from the target (the current position, scale or rotation) are read when
//   the step is added. Nested sequence and spawn groups have no target, so their steps must be
//   given every value.
// Misuse is a programming error (std::logic_error): a null or released target, a missing value
// without a target, `done` on a parallel chain or with a group still open, a group closed that
// was not opened.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ref.h"
#include "engine/actions.h"
#include "engine/node.h"

namespace transition {

enum class StopFirst { No, Yes };

class Chain {
public:
    enum class Kind { Sequence, Parallel, Spawn };

    Chain(Kind kind, engine::Node* target, StopFirst stop);

    Chain& delay(double seconds);
    // A missing coordinate is the target's current one.
    Chain& moveTo(double seconds, std::optional<double> x, std::optional<double> y = {});
    Chain& moveBy(double seconds, double dx = 0, double dy = 0);
    Chain& jumpBy(double seconds, double dx = 0, double dy = 0, double height = 0, int jumps = 0);
    Chain& fadeIn(double seconds);
    Chain& fadeOut(double seconds);
    // The opacity is rounded to a whole number and clamped to 0..255.
    Chain& fadeTo(double seconds, double opacity);
    // Without a y scale a uniform scale; with one, the x scale (missing: the current one) and y.
    Chain& scaleTo(double seconds, std::optional<double> scale, std::optional<double> yScale = {});
    Chain& scaleXTo(double seconds, double scaleX);
    Chain& scaleYTo(double seconds, double scaleY);
    Chain& rotateTo(double seconds, std::optional<double> angle = {});
    Chain& rotateBy(double seconds, double angle = 0);
    Chain& progressTo(double seconds, double percent);
    Chain& func(std::function<void()> fn);
    Chain& place(std::optional<double> x, std::optional<double> y = {});
    Chain& remove();
    Chain& show();
    Chain& hide();
    Chain& toggle();
    Chain& action(Ref<engine::FiniteTimeAction> action);

    // Easing names are matched in any letter case (engine/easing.h); the parameter is the rate
    // of "In" and "Out" and the period of the elastic curves. A name the engine does not know
    // leaves the group's sequence without easing.
    Chain& easeBegin(std::string_view name, std::optional<double> param = {});
    // `adjust` gets the eased action (callers set the Bezier control values there); it is not
    // called when the name was unknown.
    Chain& easeEnd(std::function<void(engine::EaseAction&)> adjust = {});
    Chain& sequenceBegin();
    Chain& sequenceEnd();
    Chain& spawnBegin();
    Chain& spawnEnd();

    // Finishes a sequence or spawn chain: with a target the combined action runs on it and is
    // returned; without one it is returned. A single step is used alone; no steps give null.
    Ref<engine::Action> done();

private:
    enum class Group { Root, Ease, Sequence, Spawn };
    struct Frame {
        Group group = Group::Root;
        bool hasTarget = false;
        std::vector<Ref<engine::FiniteTimeAction>> steps;
        std::string easeName;
        std::optional<double> easeParam;
    };

    void add(Ref<engine::FiniteTimeAction> step);
    // The target of the open group, for values read from it.
    engine::Node& current(const char* step) const;
    engine::Node& liveTarget() const;
    void open(Group group);
    Frame close(Group group, const char* what);

    Kind kind_;
    WeakRef<engine::Node> target_;
    std::vector<Frame> frames_;
};

Chain executeSequence(engine::Node* target, StopFirst stop = StopFirst::No);
Chain executeParallel(engine::Node* target, StopFirst stop = StopFirst::No);
Chain executeSpawn(engine::Node* target, StopFirst stop = StopFirst::No);
Chain spawnEx();

// Runs the action on the target at the speed factor.
engine::Action* speed(engine::Node& target, Ref<engine::Action> action, double factor = 1);
// Keeps `followed` in view by moving the target, within the rectangle when it is not empty.
engine::Action* follow(engine::Node& target, engine::Node* followed, engine::Rect rect = {});
engine::Action* tintTo(engine::Node& target, double seconds = 0.3,
                       engine::Color3B color = engine::Color3B::white());

}  // namespace transition
