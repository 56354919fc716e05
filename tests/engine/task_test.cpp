/*
 * Tests coroutine tasks and the driver that resumes them a set number of times per update. A task
 * starts suspended; each resume runs the body to its next yield, break, failure or end and returns
 * a TaskStep saying which. The driver repeats this and hands the final step to a callback. Small
 * coroutines at file level write their progress through pointers, so the variables they point to
 * must outlive the task. Counters show how many resumes were needed and when a task's locals were
 * destroyed.
 */
#include "engine/task.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "director_fixture.h"
#include "engine/task_driver.h"

namespace {

using namespace engine;

// Counts destructions, to see that a task's locals are destroyed with it.
struct Tracker {
    int* destroyed;
    ~Tracker() { ++*destroyed; }
};

Task tenYields(const TaskDriver* driver, int* endResume, int64_t* endFrame) {
    for (int i = 0; i < 10; ++i)
        co_await yieldFrame();
    *endResume = driver->resumes();
    *endFrame = Director::instance().getTotalFrames();
}

using Tasks = DirectorFixture;

TEST_F(Tasks, TenYieldsResumedTwiceAFrameFinishOnTheEleventhResumeInTheSixthFrame) {
    TaskDriver driver;
    int endResume = 0;
    int64_t endFrame = 0, doneFrame = 0;
    // Starts at a value the test doesn't expect, so a callback that is not called shows up below.
    TaskStep how = TaskStep::Dead;
    driver.start(tenYields(&driver, &endResume, &endFrame), 2, [&](TaskStep step) {
        how = step;
        doneFrame = director().getTotalFrames();
    });
    addNode()->scheduleUpdate([&](double) { driver.update(); });
    ASSERT_TRUE(runUntil([&] { return !driver.isRunning(); }, 100));
    // Ten yields split the body into eleven parts. At two resumes a frame, five frames use up ten
    // of them and the eleventh falls in the sixth frame.
    EXPECT_EQ(endResume, 11);
    EXPECT_EQ(endFrame, 6);
    EXPECT_EQ(how, TaskStep::Returned);
    EXPECT_EQ(doneFrame, 6);
    EXPECT_EQ(driver.frames(), 6);
}

Task recordResumes(std::vector<int>* seen, const TaskDriver* driver, int yields) {
    for (int i = 0; i < yields; ++i) {
        // The count already includes the resume now running, so the first entry is 1.
        seen->push_back(driver->resumes());
        co_await yieldFrame();
    }
    seen->push_back(driver->resumes());
}

TEST_F(Tasks, TheBodyEndsOnTheResumeAfterItsLastYield) {
    struct Case {
        int yields;
        int perFrame;
        int endResume;
        int endFrame;
    };
    // The body ends on resume yields + 1, and the frame is that number divided by the resumes per
    // frame, rounded up: with 5 yields and 3 per frame, 6 / 3 = 2. The last case shows that 0 per
    // frame works as 1.
    const Case cases[] = {{10, 2, 11, 6}, {0, 2, 1, 1}, {3, 1, 4, 4}, {5, 3, 6, 2}, {1, 0, 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE("yields " + std::to_string(c.yields) + ", per frame " +
                     std::to_string(c.perFrame));
        TaskDriver driver;
        std::vector<int> seen;
        driver.start(recordResumes(&seen, &driver, c.yields), c.perFrame);
        int frames = 0;
        while (driver.update() && frames < 100)
            ++frames;
        // The update that ends the task returns false and is not counted by the loop, so it is
        // added here.
        ++frames;
        EXPECT_EQ(seen.back(), c.endResume);
        EXPECT_EQ(frames, c.endFrame);
        EXPECT_EQ(static_cast<int>(seen.size()), c.yields + 1);
    }
}

Task breaksAfter(int yields, int* reached, int* destroyed) {
    Tracker t{destroyed};
    for (int i = 0; i < yields; ++i)
        co_await yieldFrame();
    // Suspends for good: control goes back to the resumer and the body isn't entered again.
    co_await taskBreak();
    *reached = 1;  // never runs
}

TEST_F(Tasks, ABreakEndsTheTaskAndDestroysItsLocals) {
    int reached = 0, destroyed = 0;
    Task t = breaksAfter(2, &reached, &destroyed);
    EXPECT_EQ(t.resume(), TaskStep::Yielded);
    EXPECT_EQ(t.resume(), TaskStep::Yielded);
    EXPECT_EQ(t.resume(), TaskStep::Broken);
    EXPECT_TRUE(t.done());
    EXPECT_EQ(t.resume(), TaskStep::Dead);
    EXPECT_EQ(reached, 0);
    EXPECT_EQ(destroyed, 0);  // the frame lives until the Task goes
    // Assigning an empty task releases the old coroutine frame, and the tracker in it is destroyed
    // with it.
    t = Task();
    EXPECT_EQ(destroyed, 1);

    // Through the driver, the done callback hears the break.
    TaskDriver driver;
    TaskStep how = TaskStep::Dead;
    driver.start(breaksAfter(0, &reached, &destroyed), 2, [&](TaskStep s) { how = s; });
    EXPECT_FALSE(driver.update());
    EXPECT_EQ(how, TaskStep::Broken);
    // The driver has let go of its task by the time update returns, so the second tracker is gone
    // too.
    EXPECT_EQ(destroyed, 2);
}

Task throwsAfterOneYield(int* destroyed) {
    Tracker t{destroyed};
    co_await yieldFrame();
    throw std::runtime_error("load failed");
}

TEST_F(Tasks, AnExceptionIsReportedAndTheTaskFailsWhichTheDriverTakesAsItsEnd) {
    int destroyed = 0;
    {
        Task t = throwsAfterOneYield(&destroyed);
        EXPECT_EQ(t.resume(), TaskStep::Yielded);
        // The exception is caught and reported in the task, and the resumer sees a step, not a
        // throw. After that a further resume gives Dead and adds no second report.
        EXPECT_EQ(t.resume(), TaskStep::Failed);
        EXPECT_TRUE(t.done());
        EXPECT_EQ(t.resume(), TaskStep::Dead);
    }
    ASSERT_EQ(errors_.size(), 1u);
    // Clears the first report so that the driver's own run below can be checked for exactly one.
    errors_.clear();
    destroyed = 0;
    TaskDriver driver;
    TaskStep how = TaskStep::Dead;
    driver.start(throwsAfterOneYield(&destroyed), 2, [&](TaskStep s) { how = s; });
    EXPECT_FALSE(driver.update());
    // The callback hears Returned although the body threw, so the failure can be learned only from
    // the error report.
    EXPECT_EQ(how, TaskStep::Returned);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_EQ(errors_[0], "task: load failed");
    EXPECT_EQ(destroyed, 1);
}

// A task that runs another passes the inner failure on without a second report.
Task passesOnAFailure(int* destroyed) {
    Task inner = throwsAfterOneYield(destroyed);
    TaskStep step;
    // Each yield of the inner task becomes a yield of the outer one, so the two advance together,
    // one step per resume.
    while ((step = inner.resume()) == TaskStep::Yielded)
        co_await yieldFrame();
    if (step == TaskStep::Failed) co_await taskFailed();
    ADD_FAILURE() << "the body went on after the failure";
}

TEST_F(Tasks, AFailurePassedOnEndsTheOuterTaskAsFailedWithOneReport) {
    int destroyed = 0;
    Task t = passesOnAFailure(&destroyed);
    EXPECT_EQ(t.resume(), TaskStep::Yielded);
    EXPECT_EQ(t.resume(), TaskStep::Failed);
    EXPECT_EQ(errors_.size(), 1u);
    // The outer task is still held here, yet the count is 1: the exception left the inner body and
    // destroyed its locals on the way out.
    EXPECT_EQ(destroyed, 1);
}

TEST_F(Tasks, DestroyingASuspendedTaskDestroysItsLocals) {
    int reached = 0, destroyed = 0;
    {
        Task t = breaksAfter(5, &reached, &destroyed);
        // Two resumes of the six needed leave the body suspended in its loop with the tracker
        // alive, so the end of the scope has to destroy it.
        t.resume();
        t.resume();
    }
    EXPECT_EQ(destroyed, 1);
    // A task that never started holds no locals yet.
    { Task t = breaksAfter(5, &reached, &destroyed); }
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(Task().resume(), TaskStep::Dead);
}

Task resumesItself(Task* self) {
    self->resume();
    co_return;
}

TEST_F(Tasks, ResumingFromInsideTheBodyIsReported) {
    Task t;
    // Passing the address of t before it holds the task works because the body doesn't run until
    // the resume below.
    t = resumesItself(&t);
    EXPECT_EQ(t.resume(), TaskStep::Failed);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("inside the task"), std::string::npos);
}

Task stopsItsDriver(TaskDriver* driver, int* after) {
    driver->stop();
    ++*after;  // the body runs on to its next yield
    co_await yieldFrame();
    ++*after;
}

Task oneShot(int* runs) {
    ++*runs;
    co_return;
}

TEST_F(Tasks, TheDriverMayBeStoppedFromTheBodyAndRestartedFromTheCallback) {
    TaskDriver driver;
    int after = 0;
    bool called = false;
    // Five resumes are allowed per update, but after the stop the driver makes no more of them, so
    // the second increment isn't reached. A stopped task does not call its done callback either.
    driver.start(stopsItsDriver(&driver, &after), 5, [&](TaskStep) { called = true; });
    EXPECT_FALSE(driver.update());
    EXPECT_FALSE(driver.isRunning());
    EXPECT_EQ(after, 1);
    EXPECT_FALSE(called);

    int runs = 0;
    int chained = 0;
    driver.start(oneShot(&runs), 1, [&](TaskStep) {
        // The callback starts a new task on the driver that is just finishing the old one. The
        // second callback only counts, so the chain ends with two runs and chained at 2.
        if (++chained < 3) driver.start(oneShot(&runs), 1, [&](TaskStep) { ++chained; });
    });
    while (driver.update()) {
    }
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(chained, 2);
}

}  // namespace

namespace {

Task yieldsThenEnds(int yields) {
    for (int i = 0; i < yields; ++i)
        co_await engine::yieldFrame();
}

// A variable that held an ended task takes a fresh one whole: the new task runs, the moved-from
// task holds nothing.
TEST_F(Tasks, AMovedTaskKeepsItsOwnStateWhereverItGoes) {
    // Brought to its end first, so that the assignment below replaces a finished task and not an
    // empty one.
    Task held = yieldsThenEnds(0);
    EXPECT_EQ(held.resume(), TaskStep::Returned);
    ASSERT_TRUE(held.done());

    Task fresh = yieldsThenEnds(1);
    EXPECT_EQ(fresh.resume(), TaskStep::Yielded);
    held = std::move(fresh);
    // The ended state must not survive the assignment, and the resume count comes over with the
    // new task.
    EXPECT_FALSE(held.done());
    EXPECT_EQ(held.resumes(), 1);
    EXPECT_EQ(held.resume(), TaskStep::Returned);
    EXPECT_EQ(fresh.resume(), TaskStep::Dead);

    Task ended = yieldsThenEnds(0);
    ended.resume();
    // Move construction carries the ended state along as well, so the new owner reports done and
    // can't be resumed.
    Task taken(std::move(ended));
    EXPECT_TRUE(taken.done());
    EXPECT_EQ(taken.resume(), TaskStep::Dead);
}

}  // namespace
