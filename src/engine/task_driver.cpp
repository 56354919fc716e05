/*
 * Runs one task over many frames: start() stores it, and each update() moves it out, resumes it
 * and puts it back only if it still yields after the last resume.
 */
#include "engine/task_driver.h"

#include <stdexcept>
#include <utility>

#include "base/error_hook.h"

namespace engine {

void TaskDriver::start(Task task, int resumesPerFrame, DoneFn onDone) {
    if (!task.valid()) throw std::logic_error("TaskDriver::start: no task");
    ++generation_;
    task_ = std::move(task);
    onDone_ = std::move(onDone);
    perFrame_ = resumesPerFrame > 0 ? resumesPerFrame : 1;
    resumes_ = 0;
    frames_ = 0;
    running_ = true;
}

bool TaskDriver::update() {
    if (!running_) return false;
    ++frames_;
    // Held here while it runs, so the body may stop or restart this driver.
    Task current = std::move(task_);
    const uint64_t generation = generation_;
    for (int i = 0; i < perFrame_; ++i) {
        ++resumes_;
        TaskStep step = current.resume();
        // The body called stop() or start(); returning here destroys the old body, now suspended,
        // and leaves task_ as that call set it.
        if (generation_ != generation) return running_;
        if (step == TaskStep::Yielded) continue;
        running_ = false;
        ++generation_;
        // Taken out first, so a callback that calls start() can store its own without destroying
        // the one running.
        DoneFn done = std::exchange(onDone_, {});
        TaskStep how = step == TaskStep::Broken ? TaskStep::Broken : TaskStep::Returned;
        if (done) guard("task done", [&] { done(how); });
        return running_;
    }
    task_ = std::move(current);
    return true;
}

void TaskDriver::stop() {
    ++generation_;
    running_ = false;
    onDone_ = {};
    task_ = Task();
}

}  // namespace engine
