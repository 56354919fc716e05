#pragma once
// FrameScheduler: the per-node update hooks and the timed callbacks, run once per frame in the
// Director's scheduler phase.
//
// Model:
// - Update hooks run first, in the order they were installed, each with the frame's scaled dt.
// - Timers run next, in the order they were created. A repeating timer calls its function, with
//   the time since its previous call, whenever its interval has passed; it calls at most once per
//   frame, so a late timer catches up one call per frame. A once timer calls its function after
//   its delay and is gone; with delay 0 it runs in the next frame (a next-frame callback).
// - What is installed during the scheduler phase first runs in the next frame. A timer counts
//   the dt of every frame from the first one in which it may run.
// - A hook or timer of an owner node runs (and counts time) only while the owner is active, and
//   is dropped when the owner is cleaned up or destroyed.
// - A throwing hook or timer is reported to the error hook ("update: ...", "timer: ...") and the
//   phase goes on; the hook or repeating timer stays installed.
// - The function is held while it runs and the owner is protected, so a hook that replaces or
//   removes itself, or removes its node, finishes safely.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Node;

enum class TimerId : int64_t { None = 0 };

class FrameScheduler {
public:
    using TimerFn = std::function<void(double dt)>;
    using UpdateHook = std::function<void(double dt)>;

    FrameScheduler() = default;
    FrameScheduler(const FrameScheduler&) = delete;
    FrameScheduler& operator=(const FrameScheduler&) = delete;
    ~FrameScheduler();

    // A repeating timer: the first call when delay has passed (the interval when delay is 0),
    // then one every interval; interval 0 calls every frame. Negative values count as 0.
    TimerId schedule(TimerFn fn, double interval, double delay = 0, Node* owner = nullptr);
    // A once timer; delay 0 runs it in the next frame.
    TimerId scheduleOnce(std::function<void()> fn, double delay, Node* owner = nullptr);
    TimerId runNextFrame(std::function<void()> fn, Node* owner = nullptr) {
        return scheduleOnce(std::move(fn), 0, owner);
    }
    void unschedule(TimerId id);
    bool isScheduled(TimerId id) const;
    void unscheduleAllFor(Node* owner);
    size_t timerCount() const;

    // The per-node update hooks (Node::scheduleUpdate).
    void setUpdateHook(Node* node, UpdateHook hook);
    void removeUpdateHook(Node* node);
    size_t updateHookCount() const;

    // One scheduler phase with the scaled dt.
    void update(double dt);
    void clear();

    // Calls made by the last phase.
    size_t callsInLastUpdate() const { return lastCalls_; }

private:
    struct Hook {
        Node* node = nullptr;  // null once removed
        std::shared_ptr<UpdateHook> fn;
        uint64_t addedAt = 0;
    };
    struct Timer {
        TimerId id = TimerId::None;
        Node* owner = nullptr;
        std::shared_ptr<TimerFn> fn;  // null once removed
        double interval = 0;
        double due = 0;
        double elapsed = 0;
        double sinceLast = 0;
        bool once = false;
        uint64_t addedAt = 0;
    };

    Timer* findTimer(TimerId id);
    void dropTimer(Timer& t);
    void compact();

    std::vector<Hook> hooks_;
    std::vector<Timer> timers_;
    int64_t nextId_ = 1;
    uint64_t updateNo_ = 0;
    bool updating_ = false;
    bool needsCompact_ = false;
    size_t lastCalls_ = 0;
};

}  // namespace engine
