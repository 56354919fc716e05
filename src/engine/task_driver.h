#pragma once
// TaskDriver: resumes one cooperative task a fixed number of times per frame.
//
// The owner calls update() once per frame (from its update hook). Each update resumes the task
// up to `resumesPerFrame` times and stops early when the task returns or breaks; the done
// callback then runs once, with TaskStep::Returned (for a failed task too) or TaskStep::Broken.
// Starting a new task replaces a running one without calling its callback; stop() ends it the
// same way. The done callback is guarded and may start the next task; the body itself may stop
// or restart the driver, which then takes effect when the body next gives up the frame.

#include <cstdint>
#include <functional>

#include "engine/task.h"

namespace engine {

class TaskDriver {
public:
    using DoneFn = std::function<void(TaskStep how)>;

    TaskDriver() = default;
    TaskDriver(const TaskDriver&) = delete;
    TaskDriver& operator=(const TaskDriver&) = delete;

    // resumesPerFrame below 1 counts as 1.
    void start(Task task, int resumesPerFrame = 2, DoneFn onDone = {});
    // Returns whether the task still runs after this frame.
    bool update();
    void stop();

    bool isRunning() const { return running_; }
    int getResumesPerFrame() const { return perFrame_; }
    // Resumes made for the current (or last) task, and frames in which it was resumed.
    int resumes() const { return resumes_; }
    int frames() const { return frames_; }

private:
    Task task_;
    DoneFn onDone_;
    int perFrame_ = 2;
    int resumes_ = 0;
    int frames_ = 0;
    bool running_ = false;
    // Changes with every start and stop, so update() sees a body that stopped or restarted it.
    uint64_t generation_ = 0;
};

}  // namespace engine
