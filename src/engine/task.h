#pragma once
// Task: a cooperative task, a C++20 coroutine that gives up the frame and is resumed later.
//
//   engine::Task load(List& list) {
//       for (auto& entry : list) {
//           build(entry);
//           co_await engine::yieldFrame();     // give up the frame
//       }
//       if (failed) co_await engine::taskBreak();  // end with the break result
//   }
//
// Model: a task does nothing until its first resume. Each resume runs the body to its next
// yield, to a break or to its end, and reports which. An exception that leaves the body is
// caught inside the task and reported to the error hook ("task: ..."); the task then ends as
// Failed, which callers that know no failure take as its end. Resuming an ended task does
// nothing and reports Dead. Destroying a Task destroys
// the body's frame, running the destructors of its locals. Tasks are resumed only on the main
// thread, and never from inside their own body.

#include <coroutine>
#include <utility>

namespace engine {

enum class TaskStep {
    Yielded,   // the body gave up the frame
    Returned,  // the body ran to its end in this resume
    Broken,    // the body ended with the break result in this resume
    Failed,    // the body threw (the error went to the error hook), or passed on a failure
    Dead,      // the task had already ended (or holds no body)
};

class Task {
public:
    struct promise_type {
        TaskStep state = TaskStep::Yielded;

        Task get_return_object() {
            return Task(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept { state = TaskStep::Returned; }
        void unhandled_exception() noexcept;
    };

    Task() noexcept = default;
    // A move takes the whole state: a task moved into a variable that held an ended one runs.
    Task(Task&& other) noexcept
        : handle_(std::exchange(other.handle_, {})),
          ended_(std::exchange(other.ended_, false)),
          resuming_(std::exchange(other.resuming_, false)),
          resumes_(std::exchange(other.resumes_, 0)) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            destroy();
            handle_ = std::exchange(other.handle_, {});
            ended_ = std::exchange(other.ended_, false);
            resuming_ = std::exchange(other.resuming_, false);
            resumes_ = std::exchange(other.resumes_, 0);
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { destroy(); }

    // Runs the body to its next yield, break or end. Resuming from inside the body is a
    // programming error (std::logic_error).
    TaskStep resume();
    // True once the body has returned, failed or broken (and for an empty task).
    bool done() const noexcept { return !handle_ || ended_; }
    bool valid() const noexcept { return static_cast<bool>(handle_); }
    // The number of resumes that ran the body.
    int resumes() const noexcept { return resumes_; }

private:
    explicit Task(std::coroutine_handle<promise_type> h) noexcept : handle_(h) {}
    void destroy() noexcept {
        if (handle_) handle_.destroy();
        handle_ = {};
    }

    std::coroutine_handle<promise_type> handle_;
    bool ended_ = false;
    bool resuming_ = false;
    int resumes_ = 0;
};

// The awaitable that suspends the body and reports step to its resumer; the body goes on after
// it only when step is Yielded (the others end the task).
template <TaskStep Step>
struct TaskSuspend {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Task::promise_type> h) const noexcept {
        h.promise().state = Step;
    }
    void await_resume() const noexcept {}
};

// co_await yieldFrame(): gives up the frame; the next resume goes on after it.
using FrameYield = TaskSuspend<TaskStep::Yielded>;
inline FrameYield yieldFrame() noexcept {
    return {};
}

// co_await taskBreak(): ends the task with the break result; the body does not go on.
using TaskBreak = TaskSuspend<TaskStep::Broken>;
inline TaskBreak taskBreak() noexcept {
    return {};
}

// co_await taskFailed(): ends the task as Failed without raising anything: a task passes on the
// failure of a task it ran, whose error was reported already.
using TaskFailed = TaskSuspend<TaskStep::Failed>;
inline TaskFailed taskFailed() noexcept {
    return {};
}

}  // namespace engine
