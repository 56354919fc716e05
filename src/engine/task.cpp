/*
 * Runs a task's coroutine one step at a time and turns what its promise recorded into a TaskStep.
 */
#include "engine/task.h"

#include <stdexcept>

#include "base/error_hook.h"

namespace engine {

void Task::promise_type::unhandled_exception() noexcept {
    reportCurrentException("task");
    state = TaskStep::Failed;
}

TaskStep Task::resume() {
    if (!handle_ || ended_) return TaskStep::Dead;
    if (resuming_) throw std::logic_error("Task::resume: called from inside the task");
    ++resumes_;
    resuming_ = true;
    handle_.resume();
    resuming_ = false;
    TaskStep step = handle_.promise().state;
    // Any step but Yielded is final, so the next resume reports Dead.
    if (step != TaskStep::Yielded) ended_ = true;
    return step;
}

}  // namespace engine
