#pragma once
// Actions made of other actions: sequence, spawn, repeat forever, speed, easing and follow.
//
// A sequence starts each part when it is reached, so a part reads its start values then. Driven
// by an easing, a sequence may move back and forth: a part is started at most once per run and
// an instant part acts at most once per run; timed parts follow the eased time both ways.

#include <vector>

#include "base/ref.h"
#include "engine/action.h"
#include "engine/easing.h"
#include "engine/geometry.h"

namespace engine {

class Sequence : public ActionInterval {
public:
    // Null parts are a programming error.
    explicit Sequence(std::vector<Ref<FiniteTimeAction>> parts);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double t) override;

private:
    std::vector<Ref<FiniteTimeAction>> parts_;
    std::vector<double> starts_;
    int current_ = -1;  // the part that time is in
    int started_ = -1;  // the last part started in this run
};

class Spawn : public ActionInterval {
public:
    explicit Spawn(std::vector<Ref<FiniteTimeAction>> parts);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double t) override;

private:
    std::vector<Ref<FiniteTimeAction>> parts_;
    std::vector<bool> fired_;
};

// Runs its part again and again; the time left over from one pass starts the next.
class RepeatForever : public Action {
public:
    explicit RepeatForever(Ref<FiniteTimeAction> part);
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(double dt) override;
    bool isDone() const override { return false; }

private:
    Ref<FiniteTimeAction> part_;
    ActionInterval* interval_ = nullptr;  // part_ when it is timed
};

// Runs an action at a speed factor (2 is twice as fast).
class Speed : public Action {
public:
    Speed(Ref<Action> inner, double speed);
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(double dt) override;
    bool isDone() const override;
    double getSpeed() const { return speed_; }
    // Negative speeds count as 0.
    void setSpeed(double speed);

private:
    Ref<Action> inner_;
    double speed_ = 1;
};

class EaseAction : public ActionInterval {
public:
    EaseAction(Ref<ActionInterval> inner, Easing easing);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double t) override;

    const Easing& getEasing() const { return easing_; }
    void setEasing(const Easing& easing) { easing_ = easing; }
    // The four control values of the Bezier curve.
    void setBezierParams(double p0, double p1, double p2, double p3) {
        easing_.bezier = {p0, p1, p2, p3};
    }

private:
    Ref<ActionInterval> inner_;
    Easing easing_;
};

// Moves its target (a layer) so that the followed node stays in the middle of the window, kept
// inside the boundary rectangle when one is given. Done when the followed node is gone or no
// longer running.
class Follow : public Action {
public:
    Follow(Node* followed, Rect boundary);
    void startWithTarget(Node* target) override;
    void step(double dt) override;
    bool isDone() const override;

private:
    WeakRef<Node> followed_;
    Rect boundary_;
    bool bounded_ = false;
    double left_ = 0, right_ = 0, bottom_ = 0, top_ = 0;
};

}  // namespace engine
