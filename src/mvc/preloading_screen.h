#pragma once
// PreloadingScreen: what the application asks of the preloading screen "common.preloading"
// (views/common), which lies above it: its start with a load task. The application makes the
// screen by name on the message layer and hands it the task through this interface, so the UI
// kit's preloading host member reaches the screen.

#include <functional>

#include "engine/task.h"

class PreloadingScreen {
public:
    // The screen's init: runs load behind the loading cover, a budget of resumes spread over
    // frames, and once at least minSeconds have passed closes and then runs done (may be empty).
    virtual void startLoading(std::function<engine::Task()> load, std::function<void()> done,
                              int budget, double minSeconds) = 0;
    // What the OK of the load-error box does once the screen has closed, instead of bringing the
    // city back when no root is left. Set before startLoading.
    virtual void setAfterLoadError(std::function<void()> afterError) = 0;

protected:
    ~PreloadingScreen() = default;
};
