#pragma once
// Timed actions that change one property of their target from its value at the start.
//
// Moves stack: each step adds to the position what other code moved since the last step, so a
// move and a jump running together both show. Every "To" action lands exactly on its end value
// at t = 1.

#include "engine/action.h"
#include "engine/geometry.h"

namespace engine {

// A node that shows a fill percentage (progress bars); progressTo drives it.
class ProgressTarget {
public:
    virtual ~ProgressTarget() = default;
    virtual double getPercentage() const = 0;
    virtual void setPercentage(double percent) = 0;
};

class DelayTime : public ActionInterval {
public:
    explicit DelayTime(double duration) : ActionInterval(duration) {}
    void update(double) override {}
};

class MoveBy : public ActionInterval {
public:
    MoveBy(double duration, Vec2 delta) : ActionInterval(duration), delta_(delta) {}
    void startWithTarget(Node* target) override;
    void update(double t) override;

protected:
    Vec2 delta_;
    Vec2 start_;
    Vec2 previous_;
    Vec2 drift_;
};

class MoveTo : public MoveBy {
public:
    MoveTo(double duration, Vec2 position) : MoveBy(duration, {}), end_(position) {}
    void startWithTarget(Node* target) override;
    void update(double t) override;

private:
    Vec2 end_;
};

// Jumps: x moves evenly, y follows `jumps` parabolic arcs of `height` on top of the even move.
class JumpBy : public MoveBy {
public:
    JumpBy(double duration, Vec2 delta, double height, int jumps)
        : MoveBy(duration, delta), height_(height), jumps_(jumps) {}
    void update(double t) override;

private:
    double height_;
    int jumps_;
};

class FadeTo : public ActionInterval {
public:
    // The opacity is clamped to 0..255.
    FadeTo(double duration, int opacity);
    void startWithTarget(Node* target) override;
    void update(double t) override;

private:
    double from_ = 0;
    double to_;
};

class ScaleTo : public ActionInterval {
public:
    ScaleTo(double duration, double scale) : ScaleTo(duration, scale, scale) {}
    ScaleTo(double duration, double sx, double sy) : ActionInterval(duration), end_(sx, sy) {}
    void startWithTarget(Node* target) override;
    void update(double t) override;

private:
    Vec2 start_;
    Vec2 end_;
};

// Turns to the angle along the plain difference from the start (no wrap to the shorter way).
class RotateTo : public ActionInterval {
public:
    RotateTo(double duration, double degrees) : ActionInterval(duration), end_(degrees) {}
    void startWithTarget(Node* target) override;
    void update(double t) override;

private:
    double start_ = 0;
    double end_;
};

class RotateBy : public ActionInterval {
public:
    RotateBy(double duration, double degrees) : ActionInterval(duration), delta_(degrees) {}
    void startWithTarget(Node* target) override;
    void update(double t) override;

private:
    double start_ = 0;
    double delta_;
};

// The target must be a ProgressTarget; anything else is a programming error at the start.
class ProgressTo : public ActionInterval {
public:
    ProgressTo(double duration, double percent) : ActionInterval(duration), end_(percent) {}
    void startWithTarget(Node* target) override;
    void update(double t) override;

private:
    ProgressTarget* progress_ = nullptr;
    double start_ = 0;
    double end_;
};

class TintTo : public ActionInterval {
public:
    TintTo(double duration, Color3B color) : ActionInterval(duration), end_(color) {}
    void startWithTarget(Node* target) override;
    void update(double t) override;

private:
    Color3B start_;
    Color3B end_;
};

}  // namespace engine
