#pragma once
// The base classes of actions: timed changes of a node run by the ActionManager.
//
// An action is started on its target (startWithTarget), then stepped once per action update
// with the scaled dt until it is done, then stopped. Timed actions (ActionInterval) map their
// elapsed time to a progress t in 0..1 and apply it in update(t); composites (sequence, spawn,
// easing) drive their parts through update(t) directly, so an easing may wrap a whole sequence
// and may push t below 0 or above 1. Instant actions act once, in update(1).
//
// An action holds a plain pointer to its target: the ActionManager stops every action of a node
// before the node is destroyed, and stop() clears the pointer.

#include <cstdint>

#include "base/ref.h"

namespace engine {

class Node;

// Times within this many seconds of an action's end count as the end, so that frames of 1/60 s
// summed sixty times finish a one-second action on the sixtieth frame.
inline constexpr double kTimeEpsilon = 1e-9;

class Action : public RefCounted {
public:
    static constexpr int kNoTag = -1;

    ~Action() override = default;

    virtual void startWithTarget(Node* target) { target_ = target; }
    virtual void stop() { target_ = nullptr; }
    // Advances by dt seconds (already scaled by the Director's time scale).
    virtual void step(double dt) = 0;
    virtual bool isDone() const = 0;

    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    // Whether the ActionManager currently runs it.
    bool isScheduled() const { return scheduled_; }

protected:
    // The target exists and is running and not paused. Composites check it after each part, so
    // a part that removes the node ends the rest of the update.
    bool targetActive() const;

    Node* target_ = nullptr;

private:
    friend class ActionManager;
    int tag_ = kNoTag;
    bool scheduled_ = false;
    bool removed_ = false;
    // The number of the action update that was current when it was added; it first advances in
    // a later one.
    uint64_t addedAt_ = 0;
};

// An action with a known duration, which a sequence or spawn can hold.
class FiniteTimeAction : public Action {
public:
    double getDuration() const { return duration_; }
    // Applies progress t (0 at the start, 1 at the end; easings may go beyond).
    virtual void update(double t) = 0;

protected:
    explicit FiniteTimeAction(double duration) : duration_(duration > 0 ? duration : 0) {}
    double duration_;
};

class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(double dt) override;
    bool isDone() const override;
    double getElapsed() const { return elapsed_; }

protected:
    explicit ActionInterval(double duration) : FiniteTimeAction(duration) {}
    double elapsed_ = 0;
};

class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(double dt) override;
    bool isDone() const override { return done_; }

protected:
    ActionInstant() : FiniteTimeAction(0) {}
    bool done_ = false;
};

}  // namespace engine
