/*
 * Drives the director frame by frame and checks what runs in a frame, in what order and with which
 * time step. Callbacks that a test installs write into local variables, and the assertions read
 * these once stepFrame, runFrames, runSeconds or run has returned. Most tests use fixed virtual
 * steps, so their numbers are exact; two go through the run loop with its after-frame callback.
 * Exceptions thrown inside callbacks are expected in the fixture's errors_ instead of leaving the
 * frame. The callbacks hold references to locals, so they must not fire after their test body has
 * ended.
 */
#include "engine/director.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/clock.h"
#include "director_fixture.h"
#include "engine/actions.h"

namespace {

using namespace engine;
namespace a = engine::actions;

using DirectorTest = DirectorFixture;

TEST_F(DirectorTest, AFrameRunsStartHooksThenUpdatesThenTimersThenActions) {
    std::vector<std::string> order;
    auto n = addNode();
    // Installed in the reverse of the order they run in.
    n->runAction(a::repeatForever(a::call([&] { order.push_back("action"); })));
    // An interval of 0 makes the timer due in the first frame, so one step reaches all four
    // phases.
    director().getScheduler().schedule([&](double) { order.push_back("timer"); }, 0);
    n->scheduleUpdate([&](double) { order.push_back("update"); });
    director().addFrameStartHook([&] { order.push_back("start"); });
    director().stepFrame(1.0 / 60);
    EXPECT_EQ(order, (std::vector<std::string>{"start", "update", "timer", "action"}));
}

TEST_F(DirectorTest, PauseKeepsFrameStartHooksAndStopsTheRest) {
    int starts = 0, updates = 0;
    double lastDt = -1;
    director().addFrameStartHook([&] { ++starts; });
    addNode()->scheduleUpdate([&](double dt) {
        ++updates;
        lastDt = dt;
    });
    director().pause();
    director().runFrames(5);
    EXPECT_EQ(starts, 5);
    EXPECT_EQ(updates, 0);
    // The scaled step reads 0 while paused, although runFrames passed a full interval to each of
    // the five frames.
    EXPECT_EQ(director().getScaledDeltaTime(), 0);
    // The base frame clock counts the paused frames too.
    EXPECT_NEAR(clocks::frameTime(), 5.0 / 60, 1e-12);
    director().resume();
    director().runFrames(2);
    EXPECT_EQ(starts, 7);
    EXPECT_EQ(updates, 2);
    // The first update after resume gets one plain step; the 5 / 60 s spent paused are not handed
    // over as one large dt.
    EXPECT_EQ(lastDt, 1.0 / 60);
}

TEST_F(DirectorTest, TheTimeScaleScalesDtButNotTheFrameClock) {
    struct Case {
        double scale;
        double expectedScaledDt;
    };
    const Case cases[] = {{1, 1.0 / 60}, {2, 2.0 / 60}, {0.1, 0.1 / 60}, {0, 0}};
    auto n = addNode();
    double seen = -1;
    n->scheduleUpdate([&](double dt) { seen = dt; });
    // The cases share one director and run in this order, so the scale of the last one, 0, is
    // still set after the loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        director().setTimeScale(c.scale);
        double before = clocks::frameTime();
        director().stepFrame(1.0 / 60);
        // At scale 0 the hook is still called, with dt 0: if it were skipped, seen would keep 0.1
        // / 60 from the case before.
        EXPECT_DOUBLE_EQ(seen, c.expectedScaledDt);
        EXPECT_DOUBLE_EQ(director().getScaledDeltaTime(), c.expectedScaledDt);
        EXPECT_DOUBLE_EQ(clocks::frameTime() - before, 1.0 / 60);
    }
    EXPECT_THROW(director().setTimeScale(-1), std::invalid_argument);
    // NaN needs a case of its own because a plain "less than 0" comparison is false for it.
    EXPECT_THROW(director().setTimeScale(std::nan("")), std::invalid_argument);
    // A refused value leaves the old scale in place.
    EXPECT_EQ(director().getTimeScale(), 0);
}

TEST_F(DirectorTest, VirtualClockAndFrameInterval) {
    double sum = 0;
    int64_t updates = 0;
    addNode()->scheduleUpdate([&](double dt) {
        sum += dt;
        ++updates;
    });
    EXPECT_EQ(director().getAnimationInterval(), 1.0 / 60);
    EXPECT_EQ(director().runFrames(60), 60);
    // Sixty additions of 1.0 / 60 collect rounding error, hence a tolerance instead of equality.
    EXPECT_NEAR(sum, 1, 1e-9);

    director().setAnimationInterval(Director::kLowInterval);
    sum = 0;
    director().runFrames(30);
    EXPECT_NEAR(sum, 1, 1e-9);
    EXPECT_EQ(director().getDeltaTime(), 1.0 / 30);

    // runSeconds runs at 60 frames a second whatever the interval.
    updates = 0;
    // 2.5 s at 60 frames a second are 150 frames; the interval of 1.0 / 30 still set here would
    // give 75.
    EXPECT_EQ(director().runSeconds(2.5), 150);
    EXPECT_EQ(updates, 150);
    EXPECT_EQ(director().getTotalFrames(), 60 + 30 + 150);

    EXPECT_THROW(director().setAnimationInterval(0), std::invalid_argument);
    EXPECT_THROW(director().stepFrame(-1), std::invalid_argument);
    EXPECT_THROW(director().runSeconds(-1), std::invalid_argument);
}

TEST_F(DirectorTest, EndStopsTheLoopAfterTheFrameAndTheSceneExits) {
    auto n = addNode();
    bool exited = false;
    // The flag is or-ed with its old value so that a later event of another kind cannot clear it.
    n->setEventHandler([&](Node&, NodeEvent e) { exited = exited || e == NodeEvent::Exit; });
    int updates = 0;
    n->scheduleUpdate([&](double) {
        // Ending inside the tenth update does not cut that frame off: it counts as run, which
        // makes runFrames return 10 out of 100.
        if (++updates == 10) director().end();
    });
    EXPECT_EQ(director().runFrames(100), 10);
    EXPECT_TRUE(director().isEnded());
    EXPECT_TRUE(exited);
    EXPECT_EQ(director().getRunningScene(), nullptr);
    // Once ended, the director runs no more frames and reports 0.
    EXPECT_EQ(director().runFrames(5), 0);
}

TEST_F(DirectorTest, TheRealTimeLoopRunsItsAfterFrameWorkOutsideEachFrame) {
    // This loop waits in real time, so the interval is kept at a millisecond.
    director().setAnimationInterval(0.001);
    std::vector<std::string> order;
    director().addFrameStartHook(
        [&] { order.push_back("frame " + std::to_string(director().getTotalFrames())); });
    director().run([&] {
        // The entry is pushed before the throw below, so the failing first round still leaves its
        // "after" in the list. A callback made during a frame would push the other text and fail
        // the comparison.
        order.push_back(director().isInFrame() ? "after, inside" : "after");
        if (director().getTotalFrames() == 1) throw std::runtime_error("drawing failed");
        // Ending from the after-frame work stops the loop before a fourth frame, so "after" is the
        // last entry.
        if (director().getTotalFrames() == 3) director().end();
    });
    // The failure went to the error hook and the loop went on.
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("drawing failed"), std::string::npos);
    EXPECT_EQ(order, (std::vector<std::string>{"frame 1", "after", "frame 2", "after", "frame 3",
                                               "after"}));
    EXPECT_EQ(director().getRunningScene(), nullptr);
}

TEST_F(DirectorTest, VirtualPacingRunsFramesOfOneIntervalBackToBackUntilSwitchedBack) {
    // An hour of frames would take an hour in real time; virtual frames follow at once.
    director().setAnimationInterval(3600.0 / 100);
    director().setPacing(Pacing::Virtual);
    std::vector<double> dts;
    director().run([&] {
        dts.push_back(director().getDeltaTime());
        // The callback runs after frame 100, so the switch first takes effect in frame 101. Frame
        // n is stored at dts[n - 1]: dts[99] is the last virtual step of 36 s and dts[100] the
        // first measured one.
        if (director().getTotalFrames() == 100) director().setPacing(Pacing::RealTime);
        if (director().getTotalFrames() == 101) director().end();
    });
    ASSERT_EQ(dts.size(), 101u);
    EXPECT_DOUBLE_EQ(dts[0], 36);
    EXPECT_DOUBLE_EQ(dts[99], 36);
    // Back on real time the frame is measured, and short.
    EXPECT_LT(dts[100], 36);
    director().reset();
    EXPECT_EQ(director().getPacing(), Pacing::RealTime);
}

TEST_F(DirectorTest, ReplacingTheSceneExitsTheOldOneFirst) {
    std::vector<std::string> log;
    auto oldChild = addNode("old");
    oldChild->setEventHandler([&](Node& n, NodeEvent e) {
        // Anything but Enter is logged as an exit, so an additional event would show up as an
        // extra entry and fail the comparison.
        log.push_back((e == NodeEvent::Enter ? "enter " : "exit ") + n.getName());
    });
    auto next = Scene::create();
    auto newChild = Node::create();
    newChild->setName("new");
    newChild->setEventHandler([&](Node& n, NodeEvent e) {
        log.push_back((e == NodeEvent::Enter ? "enter " : "exit ") + n.getName());
    });
    next->addChild(newChild);
    WeakRef<Scene> oldScene(scene_);
    // Gives up the test's own reference to the old scene. Otherwise it would outlive the
    // replacement and the expired() check below could not hold.
    scene_.reset();
    director().replaceScene(next);
    EXPECT_EQ(log, (std::vector<std::string>{"exit old", "enter new"}));
    EXPECT_TRUE(oldScene.expired());
    EXPECT_EQ(director().getRunningScene(), next.get());
    EXPECT_TRUE(newChild->isRunning());
    newChild->setEventHandler({});  // the log goes before the fixture's scene exits
    // Hands the new scene to the fixture in place of the one released above.
    scene_ = next;
}

TEST_F(DirectorTest, FrameStartHooksMayBeAddedAndRemovedWhileTheyRun) {
    std::vector<std::string> log;
    int second = 0;
    int added = 0;
    // This hook is installed first and so runs first, whatever its name says; the hook below needs
    // its id and has to come later.
    second = director().addFrameStartHook([&] { log.push_back("second"); });
    int first = director().addFrameStartHook([&] {
        log.push_back("first");
        // From the second frame on this id is already gone, and removing it again must do no harm.
        director().removeFrameStartHook(second);
        // The id doubles as the "already added" flag, which works as long as ids are not 0. The
        // new hook waits for the next frame, as the first expected list shows.
        if (added == 0) added = director().addFrameStartHook([&] { log.push_back("added"); });
    });
    (void)first;
    director().stepFrame(1.0 / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"second", "first"}));
    log.clear();
    director().stepFrame(1.0 / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "added"}));
    director().removeFrameStartHook(first);
    director().removeFrameStartHook(added);
    log.clear();
    director().stepFrame(1.0 / 60);
    EXPECT_TRUE(log.empty());

    // A throwing hook is reported and the frame goes on.
    int after = 0;
    director().addFrameStartHook([] { throw std::runtime_error("poll failed"); });
    director().addFrameStartHook([&] { ++after; });
    director().runFrames(2);
    EXPECT_EQ(after, 2);
    // One throw in each of two frames: the failing hook stays installed.
    ASSERT_EQ(errors_.size(), 2u);
    EXPECT_EQ(errors_[0], "frame start: poll failed");
}

TEST_F(DirectorTest, SteppingAFrameFromInsideAFrameIsAProgrammingError) {
    addNode()->scheduleUpdate([&](double) { director().stepFrame(1.0 / 60); });
    // The inner stepFrame throws inside the update hook, and the outer frame catches and reports
    // it. The refused call adds nothing to the frame count, and the in-frame flag is cleared when
    // the outer frame ends.
    director().stepFrame(1.0 / 60);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("inside a frame"), std::string::npos);
    EXPECT_EQ(director().getTotalFrames(), 1);
    EXPECT_FALSE(director().isInFrame());
}

TEST_F(DirectorTest, StatisticsAreCollectedOnlyWhenOn) {
    auto n = addNode();
    // Ten seconds is far longer than the 15 frames of this test (0.25 s), so the action is still
    // running when the statistics are read.
    n->runAction(a::moveBy(10, {1, 0}));
    n->scheduleUpdate([](double) {});
    director().runFrames(5);
    EXPECT_EQ(director().getFrameStats().frames, 0);
    director().setDisplayStats(Stats::On);
    EXPECT_TRUE(director().isDisplayStats());
    director().runFrames(5);
    const FrameStats& s = director().getFrameStats();
    EXPECT_EQ(s.frames, 5);
    EXPECT_EQ(s.lastCalls, 1u);
    EXPECT_EQ(s.lastActionSteps, 1u);
    EXPECT_EQ(s.runningActions, 1u);
    EXPECT_GE(s.totalFrameSeconds, 0);
    director().setDisplayStats(Stats::Off);
    director().runFrames(5);
    // Switching off stops the counting but keeps the numbers: still 5, neither 10 nor 0.
    EXPECT_EQ(director().getFrameStats().frames, 5);
}

}  // namespace
