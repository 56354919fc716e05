#pragma once
// AsyncLoad: runs one long job (a long list, a battle's preload, a background battle) as a
// cooperative task spread over frames, within a budget of resumes.
//
// Model. init() starts a task; it advances only inside update(dt), which the owner (a screen's
// per-frame update, or the application's for the background battle) calls once per frame while
// isRunning(). A frame adds dt to tickTime() and resumes the task onceCount() times. After a
// frame in which the task did not end, the budget drops by onceCount(); once it is 0 or less,
// the rest of the task runs in that same frame, up to 999,999 more resumes (a task still going
// after those stays running and is not resumed again). Paused frames do nothing at all.
//
// A task ends when the body breaks (co_await engine::taskBreak(), the end that callers treat as
// a failed load) or fails (an exception in the body, which goes to the error hook, or a failure
// passed on with engine::taskFailed()), both at once, or on the first resume after the body
// returned: that end is noticed one resume late, so a body that returns on the last resume of a
// frame ends in the next frame. Ending calls the done callback once with the elapsed seconds
// (tickTime(), which counts every frame this loader resumed a task in, across its tasks) and the
// reason; a caller that does not tell a failure apart takes Reason::Error as a normal end. Starting
// a task while one runs ends the running one first; its done callback hears Reason::Break, since
// its load never finished.
//
// The UI-task counter. While a screen task runs it holds one count of the counter the loader
// was given (the application's, which lets the background battle advance only at 0);
// a background task holds none. Every end gives the count back: over(), overNoCallBack(), the
// loader's destruction.
//
// Re-entrance. The body and the done callback may pause, end or restart the loader, and may
// destroy it (a screen that closes itself from its task): update() keeps the running task alive
// until the body gives up the frame and touches nothing of a loader that is gone. A restart from
// inside the body takes effect from the next frame.

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/task.h"

// Whether a screen task starts (Yes) or ends (No).
enum class TaskRunning { No, Yes };

// Counts the screen tasks that are running; the application object implements it. It must
// outlive every loader it is given to.
class UiTaskCounter {
public:
    virtual void setUICoroutineFlag(TaskRunning running) = 0;

protected:
    ~UiTaskCounter() = default;
};

class AsyncLoad {
public:
    // Why a task ended. Break stands for the break marker ui::ASYNC_BREAK_FLAG; Error for an
    // error raised inside the task.
    enum class Reason { Finished, Break, Error };
    // A background task (the server-run battle) holds no count of the UI-task counter.
    enum class Kind { Screen, Background };

    // Called with no arguments; returns the task. The loader keeps the function until the task
    // ends, so a coroutine lambda may use its captures across yields.
    using Body = std::function<engine::Task()>;
    using DoneFn = std::function<void(double elapsedSeconds, Reason reason)>;

    static constexpr int kRunOutResumes = 999999;

    // Screen tasks count on counter; without one nothing is counted.
    explicit AsyncLoad(UiTaskCounter* counter = nullptr);
    ~AsyncLoad();
    AsyncLoad(const AsyncLoad&) = delete;
    AsyncLoad& operator=(const AsyncLoad&) = delete;

    // Starts a task, ending a running one first. A budget or resumes per frame below 1 count as
    // 1 (the default budget: the whole task in its first frame). An empty body or a body that
    // gives no task is a programming error (std::invalid_argument), with the loader then idle.
    void init(Body body, DoneFn onDone = {}, int budget = 1, Kind kind = Kind::Screen,
              int resumesPerFrame = 2);
    // One frame of dt seconds.
    void update(double dt);

    void pause() { isPaused_ = true; }
    void resume() { isPaused_ = false; }

    // Ends the task and calls its done callback with the two values given; nothing when idle.
    void over(double elapsedSeconds, Reason reason);
    // Ends the task without its done callback (the screen closed under it).
    void overNoCallBack();

    bool isRunning() const { return isRunning_; }
    bool isPaused() const { return isPaused_; }
    // A task exists and its budget is used up.
    bool isLoadingDone() const { return data_ && data_->count <= 0; }
    int onceCount() const { return onceCount_; }
    double tickTime() const { return tickTime_; }
    // The budget still to be spread over frames; 0 when idle.
    int count() const { return data_ ? data_->count : 0; }

private:
    struct Record {
        // Declared before co, so the task's frame goes first and never sees its captures gone.
        std::unique_ptr<Body> body;
        engine::Task co;
        DoneFn overCb;
        int count = 1;
        Kind kind = Kind::Screen;
    };

    // Ends the task (steps before the callback); returns its callback, empty when idle.
    DoneFn finish();
    // One resume of record's task; true when this frame must stop (the task ended, or the body
    // restarted, ended or destroyed the loader).
    bool resumeOnce(Record& record, const std::shared_ptr<bool>& alive, uint64_t generation);

    UiTaskCounter* counter_;
    // Held by the task while it runs: the body or the callback may drop the record or the loader.
    std::shared_ptr<Record> data_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    uint64_t generation_ = 0;
    double tickTime_ = 0;
    int onceCount_ = 2;
    bool isRunning_ = false;
    bool isPaused_ = false;
};
