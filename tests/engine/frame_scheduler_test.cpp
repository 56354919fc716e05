/*
 * Checks when update hooks and timers run, counted in frames of the director that owns the
 * scheduler. Tests install callbacks, step frames and compare what the callbacks logged, often
 * with the frame number. Much of it concerns changes made while a phase is running: hooks that
 * install, replace or remove hooks, and callbacks that throw. The remaining tests tie timers to
 * the life of a node and to the scaled clock.
 */
#include "engine/frame_scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "director_fixture.h"

namespace {

using namespace engine;

class Scheduling : public DirectorFixture {
public:
    FrameScheduler& sched() { return director().getScheduler(); }
    // Runs `frames` frames after setUp, which records frame numbers into the list.
    std::vector<int> framesOfCalls(int frames,
                                   const std::function<void(std::vector<int>&)>& setUp) {
        // The callbacks keep a reference to this local list, so the timers set up here must not
        // run in further frames once the function has returned.
        std::vector<int> calls;
        setUp(calls);
        for (int i = 0; i < frames; ++i)
            director().stepFrame(1.0 / 60);
        return calls;
    }
    // The count already includes the running frame, so a callback in the first frame sees 1.
    int frameNo() { return static_cast<int>(director().getTotalFrames()); }
};

TEST_F(Scheduling, UpdateHooksRunInTheOrderTheyWereInstalled) {
    std::vector<std::string> order;
    auto a = addNode("a"), b = addNode("b"), c = addNode("c");
    b->scheduleUpdate([&](double) { order.push_back("b"); });
    a->scheduleUpdate([&](double) {
        order.push_back("a");
        // Installed during the phase: first runs in the next frame.
        c->scheduleUpdate([&](double) { order.push_back("c"); });
    });
    director().stepFrame(1.0 / 60);
    EXPECT_EQ(order, (std::vector<std::string>{"b", "a"}));
    order.clear();
    // Re-installing keeps the place: b stays first.
    b->scheduleUpdate([&](double) { order.push_back("b2"); });
    director().stepFrame(1.0 / 60);
    // In this frame the hook of a installs that of c once more, just before c's turn; c keeps its
    // place and still runs.
    EXPECT_EQ(order, (std::vector<std::string>{"b2", "a", "c"}));
}

TEST_F(Scheduling, AHookThatReplacesOrRemovesItselfFinishesSafely) {
    auto n = addNode();
    std::vector<std::string> log;
    std::string captured = "first";
    // The string is copied into the closure itself. Replacing the hook would destroy it in
    // mid-call if the scheduler did not hold on to the function it is running.
    n->scheduleUpdate([&, captured](double) {
        n->scheduleUpdate([&](double) { log.push_back("second"); });
        log.push_back(captured);  // still valid: the running function is held
    });
    director().runFrames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
    n->unscheduleUpdate();

    // A hook that removes its own node: the node lives until the hook returns.
    auto doomed = addNode();
    WeakRef<Node> weak(doomed);
    // Captures a raw pointer because a Ref inside the node's own hook would keep the node alive in
    // a cycle, and weak could not expire.
    doomed->scheduleUpdate([&, raw = doomed.get()](double) {
        raw->removeFromParent();
        log.push_back(raw->getName().empty() ? "removed" : "?");
    });
    // From here on the scene's reference is the one that keeps the node alive, until the hook
    // removes it.
    doomed.reset();
    director().runFrames(2);
    EXPECT_EQ(log.back(), "removed");
    EXPECT_TRUE(weak.expired());
}

TEST_F(Scheduling, RepeatingTimersFireOnTheirFrames) {
    struct Case {
        const char* name;
        double interval;
        double delay;
        std::vector<int> expected;  // frames with a call, out of 12 frames of 1/60 s
    };
    // A delay takes the place of the first interval: with delay 2 and interval 5 the calls come at
    // frames 2, 2 + 5 = 7 and 12. An interval of 1 s is 60 frames, beyond the 12 that are run.
    const Case cases[] = {
        {"every frame", 0, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"every 4 frames", 4.0 / 60, 0, {4, 8, 12}},
        {"delay 2 frames, then every 5", 5.0 / 60, 2.0 / 60, {2, 7, 12}},
        {"longer than the run", 1, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        director().reset();  // frame numbers from 1 again
        auto calls = framesOfCalls(12, [&](std::vector<int>& out) {
            sched().schedule([&](double) { out.push_back(frameNo()); }, c.interval, c.delay);
        });
        EXPECT_EQ(calls, c.expected);
    }
}

TEST_F(Scheduling, ALateTimerCatchesUpOneCallPerFrame) {
    std::vector<double> dts;
    sched().schedule([&](double dt) { dts.push_back(dt); }, 0.1);
    director().stepFrame(0.35);  // three intervals late: one call now
    director().stepFrame(0.01);  // and one per frame until caught up
    director().stepFrame(0.01);
    director().stepFrame(0.01);
    // Calls are due at 0.1, 0.2 and 0.3 s. The clock reads 0.35, 0.36 and 0.37 after the first
    // three steps, with one call in each; at 0.38 nothing is owed, as the next is due at 0.4.
    ASSERT_EQ(dts.size(), 3u);
    EXPECT_DOUBLE_EQ(dts[0], 0.35);  // the time since the previous call
    EXPECT_DOUBLE_EQ(dts[1], 0.01);
}

TEST_F(Scheduling, OnceTimersAndNextFrameCallbacks) {
    std::vector<std::string> log;
    sched().scheduleOnce([&] { log.push_back("after 3 frames @" + std::to_string(frameNo())); },
                         3.0 / 60);
    sched().runNextFrame([&] {
        log.push_back("next @" + std::to_string(frameNo()));
        // From inside the phase: the frame after.
        sched().runNextFrame([&] { log.push_back("next-next @" + std::to_string(frameNo())); });
    });
    TimerId cancelled = sched().runNextFrame([&] { log.push_back("cancelled"); });
    EXPECT_TRUE(sched().isScheduled(cancelled));
    sched().unschedule(cancelled);
    EXPECT_FALSE(sched().isScheduled(cancelled));
    // Two frames more than the longest timer needs, so a one-time callback that fired again would
    // show in the log.
    director().runFrames(5);
    EXPECT_EQ(log, (std::vector<std::string>{"next @1", "next-next @2", "after 3 frames @3"}));
    EXPECT_EQ(sched().timerCount(), 0u);
}

TEST_F(Scheduling, OwnedTimersFollowTheirNode) {
    int calls = 0;
    auto owner = addNode();
    sched().schedule([&](double) { ++calls; }, 0, 0, owner.get());
    director().runFrames(3);
    EXPECT_EQ(calls, 3);

    // Off the scene without cleanup: the timer waits; paused: it waits too.
    owner->removeFromParent(Cleanup::No);
    director().runFrames(3);
    scene().addChild(owner);
    owner->pause();
    director().runFrames(3);
    // Three frames off the scene and three paused add no calls.
    EXPECT_EQ(calls, 3);
    owner->resume();
    director().runFrames(1);
    // One call for one frame: the six missed frames are not made up.
    EXPECT_EQ(calls, 4);

    // A cleanup or the node's end drops its timers.
    owner->removeFromParent();
    EXPECT_EQ(sched().timerCount(), 0u);
    auto other = addNode();
    sched().scheduleOnce([&] { ++calls; }, 0, other.get());
    // Here the timer survives the removal, and releasing the last reference is what drops it.
    other->removeFromParent(Cleanup::No);
    other.reset();
    EXPECT_EQ(sched().timerCount(), 0u);
    director().runFrames(3);
    EXPECT_EQ(calls, 4);
}

TEST_F(Scheduling, AThrowingTimerIsReportedAndStaysScheduled) {
    int good = 0, bad = 0;
    sched().schedule(
        [&](double) {
            ++bad;
            throw std::runtime_error("timer broke");
        },
        0);
    sched().schedule([&](double) { ++good; }, 0);
    addNode()->scheduleUpdate([](double) { throw std::logic_error("hook broke"); });
    director().runFrames(3);
    EXPECT_EQ(bad, 3);
    EXPECT_EQ(good, 3);
    // Three frames with two failures each. The update error comes first, although that hook was
    // installed last, because updates run before timers.
    ASSERT_EQ(errors_.size(), 6u);
    EXPECT_EQ(errors_[0], "update: hook broke");
    EXPECT_EQ(errors_[1], "timer: timer broke");
}

TEST_F(Scheduling, TimersRunOnTheScaledClock) {
    director().setTimeScale(2);
    std::vector<int> frames;
    sched().scheduleOnce([&] { frames.push_back(frameNo()); }, 10.0 / 60);
    director().runFrames(10);
    // At scale 2 a frame advances the clock by 2 / 60, so the delay of 10 / 60 is reached in frame
    // 5 instead of 10.
    EXPECT_EQ(frames, std::vector<int>{5});
}

}  // namespace
