/*
 * Runs AsyncLoad by hand, frame by frame, to pin down when a coroutine body is resumed, when its
 * end is noticed and what the done callback is told. The fixture's step() advances a frame number
 * and updates the loader, while the bodies and callbacks write that number down, so expectations
 * can be stated in frames. A counter passed to the loader records the taking and giving back of
 * the UI-task flag, which has to balance however a task ends. The later tests let the body or the
 * callback replace or destroy the loader while it is running them.
 */
#include "utils_ui/ui/asyncload.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/error_hook.h"

namespace {

using Reason = AsyncLoad::Reason;
using Kind = AsyncLoad::Kind;

// The application's UI-task counter, counted directly.
struct CountingApp : UiTaskCounter {
    int uiCoroutineFlag = 0;
    // The running total cannot show a give-back followed at once by a new take; the list of single
    // changes can, and it shows their order too.
    std::vector<int> changes;
    void setUICoroutineFlag(TaskRunning running) override {
        const int d = running == TaskRunning::Yes ? 1 : -1;
        uiCoroutineFlag += d;
        changes.push_back(d);
    }
};

// Counts destructions, to see that a task's locals go with it.
struct Tracker {
    int* destroyed;
    ~Tracker() { ++*destroyed; }
};

// One call of the done callback. The frame is the fixture's own counter at that moment, so it
// means something only when the loader is driven through step().
struct Done {
    int frame;
    double elapsed;
    Reason reason;
};

class AsyncLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The hook hands over a view, so the message is copied into a string. The lambda points at
        // this fixture, which is why TearDown must put the old hook back before the fixture goes.
        oldHook_ = setErrorHook(
            [this](std::string_view message, std::string_view) { errors.emplace_back(message); });
    }
    void TearDown() override { setErrorHook(std::move(oldHook_)); }

    AsyncLoad::DoneFn recordDone() {
        return [this](double elapsed, Reason reason) { done.push_back({frame, elapsed, reason}); };
    }
    // One frame, driven as the owners drive it: only while the loader runs.
    void step(AsyncLoad& l, double dt = 1.0 / 64) {
        // Raised before the update, so code run by the first step sees frame 1. It also goes up
        // when the loader is idle.
        ++frame;
        if (l.isRunning()) l.update(dt);
    }
    // Frames until the loader is idle; false when the watchdog bound is reached first.
    bool runToEnd(AsyncLoad& l, double dt = 1.0 / 64, int maxFrames = 200) {
        // The bound turns a task that never ends into a failed assertion instead of a hanging
        // test.
        for (int i = 0; i < maxFrames && l.isRunning(); ++i)
            step(l, dt);
        return !l.isRunning();
    }

    // Must stay declared before the loader. Members are destroyed in reverse order, and a loader
    // dropped with a screen task still running gives the flag back to this object.
    CountingApp app;
    AsyncLoad loader{&app};
    int frame = 0;
    std::vector<Done> done;
    std::vector<std::string> errors;

private:
    ErrorHook oldHook_;
};

// Yields `yields` times; records the frame in which its last statement ran and its progress.
engine::Task yielding(int yields, const int* frame, int* endFrame, int* progress = nullptr) {
    // A body with n yields needs n + 1 resumes to reach its last statement, as the first resume
    // starts it. Progress goes up before each yield, so after two resumes it is 2. The pointers
    // must outlive the task.
    for (int i = 0; i < yields; ++i) {
        if (progress) ++*progress;
        co_await engine::yieldFrame();
    }
    *endFrame = *frame;
}

TEST_F(AsyncLoadTest, FrameInWhichTheBodyEndsAndTheDoneCallbackRuns) {
    struct Case {
        const char* what;
        int yields;
        int budget;
        int perFrame;
        int bodyEndFrame;
        int doneFrame;
    };
    // The end of a body is noticed by one resume more than the body needs. With 9 yields at 2 a
    // frame, resume 10 ends the body as the last of frame 5, and resume 11 in frame 6 calls back.
    // Once the budget is spent, the rest runs without waiting for further frames: 10 yields with
    // budget 4 use it up in frame 2 and also finish there.
    const Case cases[] = {
        {"10 yields, budget 12: the 11th resume ends the body, the 12th notices", 10, 12, 2, 6, 6},
        {"no yields, the defaults: the second resume of frame 1 notices", 0, 1, 2, 1, 1},
        {"returns on the last resume of a frame: noticed in the next", 9, 100, 2, 5, 6},
        {"one resume a frame", 4, 100, 1, 5, 6},
        {"the default budget runs the whole body in frame 1", 10, 1, 2, 1, 1},
        {"the budget runs out after frame 2: the rest at once", 10, 4, 2, 2, 2},
        {"a budget below 1 counts as 1", 5, 0, 3, 1, 1},
        {"resumes per frame below 1 count as 1", 3, 100, 0, 4, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CountingApp counter;
        AsyncLoad l(&counter);
        frame = 0;
        done.clear();
        int bodyEnd = -1;
        l.init([&] { return yielding(c.yields, &frame, &bodyEnd); }, recordDone(), c.budget,
               Kind::Screen, c.perFrame);
        EXPECT_EQ(counter.uiCoroutineFlag, 1);
        ASSERT_TRUE(runToEnd(l));
        EXPECT_EQ(bodyEnd, c.bodyEndFrame);
        ASSERT_EQ(done.size(), 1u);
        EXPECT_EQ(done[0].frame, c.doneFrame);
        EXPECT_EQ(done[0].reason, Reason::Finished);
        EXPECT_EQ(counter.uiCoroutineFlag, 0);
    }
}

TEST_F(AsyncLoadTest, ElapsedTimeCountsTheFramesOfEveryTaskOfTheLoader) {
    int end = 0;
    // 3 yields at 2 resumes a frame: ended in frame 3.
    loader.init([&] { return yielding(3, &frame, &end); }, recordDone(), 100);
    // Resume 4 ends the body in frame 2 and the first resume of frame 3 notices it, so three
    // frames count: 3 x 0.25 = 0.75. The second task adds 3 x 0.5 to the same clock, which is not
    // reset between tasks.
    ASSERT_TRUE(runToEnd(loader, 0.25));
    loader.init([&] { return yielding(3, &frame, &end); }, recordDone(), 100);
    ASSERT_TRUE(runToEnd(loader, 0.5));
    ASSERT_EQ(done.size(), 2u);
    EXPECT_DOUBLE_EQ(done[0].elapsed, 0.75);
    EXPECT_DOUBLE_EQ(done[1].elapsed, 0.75 + 1.5);
    // Idle frames add nothing.
    loader.update(1.0);
    EXPECT_DOUBLE_EQ(loader.tickTime(), 2.25);
}

TEST_F(AsyncLoadTest, APausedLoaderKeepsItsTaskBudgetAndClock) {
    int end = 0, progress = 0;
    loader.init([&] { return yielding(6, &frame, &end, &progress); }, recordDone(), 100);
    step(loader, 0.5);
    EXPECT_EQ(progress, 2);
    loader.pause();
    // Updates reach the loader directly here and must change nothing: progress stays at 2, the
    // budget at 100 - 2 = 98 and the clock at 0.5.
    for (int i = 0; i < 3; ++i)
        loader.update(0.5);
    EXPECT_EQ(progress, 2);
    EXPECT_EQ(loader.count(), 98);
    EXPECT_DOUBLE_EQ(loader.tickTime(), 0.5);
    loader.resume();
    step(loader, 0.5);
    EXPECT_EQ(progress, 4);
    // Six yields take seven resumes. The seventh is the first of frame 4 and the eighth, in the
    // same frame, notices the end; four running frames of 0.5 s make 2.0, with the paused updates
    // left out.
    ASSERT_TRUE(runToEnd(loader, 0.5));
    ASSERT_EQ(done.size(), 1u);
    EXPECT_DOUBLE_EQ(done[0].elapsed, 2.0);  // frames 1, 2, 3 and 4 of the body
}

TEST_F(AsyncLoadTest, ANewTaskOnAPausedLoaderWaitsForResume) {
    int end = 0, first = 0, second = 0;
    loader.init([&] { return yielding(6, &frame, &end, &first); }, recordDone(), 100);
    loader.pause();
    // Replacing the task does not lift the pause. The first body was never resumed either, as
    // init() only stores the work, so its progress is still 0 at the end.
    loader.init([&] { return yielding(2, &frame, &end, &second); }, recordDone(), 100);
    for (int i = 0; i < 3; ++i)
        step(loader);
    EXPECT_EQ(second, 0);
    EXPECT_TRUE(loader.isPaused());
    loader.resume();
    ASSERT_TRUE(runToEnd(loader));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 2);
    ASSERT_EQ(done.size(), 2u);
    EXPECT_EQ(done[1].reason, Reason::Finished);
}

TEST_F(AsyncLoadTest, AReplacedTaskHearsTheBreakAndTheCounterEndsWhereItWas) {
    int end = 0, destroyed = 0;
    loader.init(
        [&]() -> engine::Task {
            Tracker t{&destroyed};
            for (;;)
                co_await engine::yieldFrame();
        },
        recordDone(), 100);
    step(loader, 0.5);
    loader.init([&] { return yielding(1, &frame, &end); }, recordDone(), 100);
    // All of this has happened by the time init() returns: the old coroutine is destroyed and its
    // callback has run with Break, without waiting for another frame.
    EXPECT_EQ(destroyed, 1);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].reason, Reason::Break);
    EXPECT_DOUBLE_EQ(done[0].elapsed, 0.5);
    // The old task gives the flag back before the new one takes it, so the total never reaches 2.
    EXPECT_EQ(app.changes, (std::vector<int>{1, -1, 1}));
    ASSERT_TRUE(runToEnd(loader));
    ASSERT_EQ(done.size(), 2u);
    EXPECT_EQ(done[1].reason, Reason::Finished);
    EXPECT_EQ(app.uiCoroutineFlag, 0);
}

TEST_F(AsyncLoadTest, OnlyScreenTasksHoldTheUiTaskCounter) {
    int end = 0;
    loader.init([&] { return yielding(3, &frame, &end); }, recordDone(), 999999, Kind::Background);
    step(loader);
    EXPECT_EQ(app.uiCoroutineFlag, 0);
    // A screen task replacing the background one counts; the background end gives nothing back.
    loader.init([&] { return yielding(3, &frame, &end); }, recordDone(), 100);
    EXPECT_EQ(app.uiCoroutineFlag, 1);
    ASSERT_TRUE(runToEnd(loader));
    // The background task appears nowhere in the list, neither when it starts nor when it is
    // replaced; the one pair belongs to the screen task.
    EXPECT_EQ(app.changes, (std::vector<int>{1, -1}));
}

TEST_F(AsyncLoadTest, EndingWithoutTheCallbackGivesTheCounterBack) {
    int destroyed = 0;
    struct Case {
        const char* what;
        void (*end)(std::unique_ptr<AsyncLoad>&);
    };
    const Case cases[] = {
        {"overNoCallBack", [](std::unique_ptr<AsyncLoad>& l) { l->overNoCallBack(); }},
        {"the loader dropped with its screen", [](std::unique_ptr<AsyncLoad>& l) { l.reset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CountingApp counter;
        auto l = std::make_unique<AsyncLoad>(&counter);
        destroyed = 0;
        done.clear();
        l->init(
            [&]() -> engine::Task {
                Tracker t{&destroyed};
                for (;;)
                    co_await engine::yieldFrame();
            },
            recordDone(), 100);
        step(*l);
        EXPECT_EQ(counter.uiCoroutineFlag, 1);
        // May leave l empty, hence the test of l further down. The counter is a separate local
        // that outlives the loader in both cases.
        c.end(l);
        EXPECT_EQ(counter.uiCoroutineFlag, 0);
        EXPECT_EQ(destroyed, 1);
        EXPECT_TRUE(done.empty());
        if (l) {
            EXPECT_FALSE(l->isRunning());
            l->overNoCallBack();  // idle: nothing more is given back
            EXPECT_EQ(counter.changes, (std::vector<int>{1, -1}));
        }
    }
}

TEST_F(AsyncLoadTest, ABreakAndAnErrorEndAtOnceEachWithItsReason) {
    int destroyed = 0;
    loader.init(
        [&]() -> engine::Task {
            Tracker t{&destroyed};
            co_await engine::yieldFrame();
            co_await engine::yieldFrame();
            co_await engine::taskBreak();
            ADD_FAILURE() << "the body went on after the break";
        },
        recordDone(), 100);
    ASSERT_TRUE(runToEnd(loader));
    ASSERT_EQ(done.size(), 1u);
    // A break is acted on in the resume that reaches it, unlike a normal return, which needs one
    // more. Resumes 1 and 2 fill frame 1, and resume 3 opens frame 2.
    EXPECT_EQ(done[0].frame, 2);  // the third resume
    EXPECT_EQ(done[0].reason, Reason::Break);
    EXPECT_EQ(destroyed, 1);

    loader.init(
        [&]() -> engine::Task {
            co_await engine::yieldFrame();
            throw std::runtime_error("bad row");
        },
        recordDone(), 100);
    // Numbering restarts so that the second task's frames count from 1. Nothing has been resumed
    // yet, because init() does not run the body.
    frame = 0;
    ASSERT_TRUE(runToEnd(loader));
    ASSERT_EQ(done.size(), 2u);
    EXPECT_EQ(done[1].frame, 1);  // thrown on resume 2
    EXPECT_EQ(done[1].reason, Reason::Error);
    // The exception does not leave update(): it reaches the error hook as a message and the
    // callback as Reason::Error, and the flag is given back as after any other end.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("bad row"), std::string::npos);
    EXPECT_EQ(app.uiCoroutineFlag, 0);
}

TEST_F(AsyncLoadTest, ACoroutineLambdaKeepsItsCapturesAcrossYields) {
    std::vector<std::string> seen;
    {
        std::string name = "hero_list";
        // A coroutine lambda reads its captures through the closure object, not from its own
        // frame. The loader therefore has to keep the closure for as long as the task lives; here
        // both the temporary lambda and the outer name are gone before the first resume.
        loader.init(
            [name, &seen]() -> engine::Task {
                for (int i = 0; i < 3; ++i) {
                    seen.push_back(name + std::to_string(i));
                    co_await engine::yieldFrame();
                }
            },
            recordDone(), 100, Kind::Screen, 1);
    }
    // With one resume a frame the three reads of the captured name fall into three different
    // frames.
    ASSERT_TRUE(runToEnd(loader));
    EXPECT_EQ(seen, (std::vector<std::string>{"hero_list0", "hero_list1", "hero_list2"}));
}

TEST_F(AsyncLoadTest, ATaskThatNeverEndsStaysRunningAfterTheRunOutResumes) {
    int resumes = 0;
    loader.init(
        [&]() -> engine::Task {
            for (;;) {
                ++resumes;
                co_await engine::yieldFrame();
            }
        },
        recordDone(), 1);
    step(loader);
    step(loader);
    // The burst after the budget is capped, so a body that never ends cannot lock up the frame.
    // The sum covers both steps together.
    EXPECT_EQ(resumes, 2 + AsyncLoad::kRunOutResumes);
    EXPECT_TRUE(loader.isRunning());
    // True although the task is still running and holding the flag, so it must not be read as "the
    // body has ended"; isRunning() tells that.
    EXPECT_TRUE(loader.isLoadingDone());
    EXPECT_EQ(app.uiCoroutineFlag, 1);
    EXPECT_TRUE(done.empty());
}

TEST_F(AsyncLoadTest, AnEmptyBodyIsAProgrammingError) {
    // Covers both a missing function and a function that returns an empty task. Either one throws
    // with the loader left idle and the flag untouched.
    EXPECT_THROW(loader.init({}), std::invalid_argument);
    EXPECT_THROW(loader.init([] { return engine::Task(); }), std::invalid_argument);
    EXPECT_FALSE(loader.isRunning());
    EXPECT_EQ(app.uiCoroutineFlag, 0);
}

// The body and the done callback may end, restart or destroy the loader that runs them.
TEST_F(AsyncLoadTest, TheBodyMayCloseItsOwnScreen) {
    auto owned = std::make_unique<AsyncLoad>(&app);
    // A raw pointer is kept because the body empties owned in the middle of an update. The loop
    // below tests owned before each step, so l is not used once the loader is gone.
    AsyncLoad* l = owned.get();
    int destroyed = 0;
    bool wentOn = false;
    l->init(
        [&]() -> engine::Task {
            Tracker t{&destroyed};
            co_await engine::yieldFrame();
            // The coroutine is still executing at this point, so its frame has to survive until
            // the next yield. The flag set after this line and the single destruction of the
            // tracker show that it does and is then freed once.
            owned.reset();  // the screen closes and drops its loader
            wentOn = true;
            co_await engine::yieldFrame();
            ADD_FAILURE() << "resumed after its loader was gone";
        },
        recordDone(), 100);
    for (int i = 0; i < 5 && owned; ++i)
        step(*l);
    EXPECT_FALSE(owned);
    EXPECT_TRUE(wentOn);
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(done.empty());
    EXPECT_EQ(app.uiCoroutineFlag, 0);
}

TEST_F(AsyncLoadTest, TheBodyMayRestartItsLoaderWhichGoesOnNextFrame) {
    int end = 0, second = 0;
    loader.init(
        [&]() -> engine::Task {
            co_await engine::yieldFrame();
            // Replaces the task from inside that same task. The old body runs on to its next yield
            // and is not resumed after it, while its callback hears the Break.
            loader.init([&] { return yielding(1, &frame, &end, &second); }, recordDone(), 100);
            co_await engine::yieldFrame();
            ADD_FAILURE() << "the replaced body was resumed";
        },
        recordDone(), 100);
    step(loader);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].reason, Reason::Break);
    // The new body does not start in the frame that set it up, even if that frame had resumes to
    // spare.
    EXPECT_EQ(second, 0);
    ASSERT_TRUE(runToEnd(loader));
    EXPECT_EQ(second, 1);
    ASSERT_EQ(done.size(), 2u);
    EXPECT_EQ(app.uiCoroutineFlag, 0);
}

TEST_F(AsyncLoadTest, TheDoneCallbackMayStartTheNextTaskOrDropTheLoader) {
    int end = 0;
    std::vector<int> chain;
    // Held in a std::function so that the callback can call it again by name. The part number is
    // captured by value, since the callback runs after this call has returned and its parameter is
    // gone.
    std::function<void(int)> startPart = [&](int part) {
        loader.init([&] { return yielding(2, &frame, &end); },
                    [&, part](double, Reason) {
                        chain.push_back(part);
                        if (part < 3) startPart(part + 1);
                    },
                    100);
    };
    startPart(1);
    // The callback starts the next part before update() returns, so the loader never looks idle
    // between parts and one run covers all three. Each part appears once, so starting a new task
    // does not call the finished one's callback again.
    ASSERT_TRUE(runToEnd(loader));
    EXPECT_EQ(chain, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(app.uiCoroutineFlag, 0);

    auto owned = std::make_unique<AsyncLoad>(&app);
    AsyncLoad* l = owned.get();
    l->init([&] { return yielding(2, &frame, &end); }, [&](double, Reason) { owned.reset(); });
    // One update is enough, as the default budget runs the whole body in the first frame. The
    // callback destroys the loader during this call, so l must not be used afterwards.
    l->update(1.0 / 64);
    EXPECT_FALSE(owned);
    EXPECT_EQ(app.uiCoroutineFlag, 0);
}

}  // namespace
