#pragma once
// Director: the frame loop and the running scene, with the frame interval, pause, the global
// time scale, frame statistics and the virtual clock that tests drive.
//
// Model. One frame (stepFrame(dt)) runs, in this order:
//   1. The frame number goes up and the base frame clock (clocks::advanceFrameTime) advances by
//      the unscaled dt, paused or not.
//   2. The platform's io loop is polled (io_loop.h), then the frame-start hooks run in the order
//      they were added. Both run even while the Director is paused, so connections stay served.
//      A hook added during this step first runs in the next frame.
//   3. Unless paused, with scaled dt = dt * time scale:
//      a. the scheduler phase (frame_scheduler.h): the per-node update hooks in the order they
//         were installed, then the timers and next-frame callbacks in the order they were made;
//      b. the action phase (action_manager.h): every active node's actions, in order.
//   4. With statistics on, the frame's cost is recorded.
// Touches and other input are dispatched between frames, through the touch dispatcher
// (touch_dispatcher.h). Every callback runs inside a guard: an
// exception goes to the error hook and the frame goes on, and the next frame runs.
//
// Ownership. The Director holds the running scene; the scene owns its tree. Nodes reach the
// Director through Director::instance(); it lives for the whole process. The time scale is one
// setting for the whole client: actions, update hooks, timers and skeletons see the scaled dt.
//
// Clocks. runFrames(n, dt) steps n frames of dt (by default the frame interval, 1/60 s or
// 1/30 s); runSeconds(T) steps T seconds at 60 frames a second. run() paces frames at the frame
// interval in real time until end(); a platform with a window passes run() the work it does
// after each frame (drawing the scene, reading its input), which runs outside the frame. Only the
// main thread calls the Director, and never stepFrame from inside a frame.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/ref.h"
#include "engine/action_manager.h"
#include "engine/frame_scheduler.h"
#include "engine/geometry.h"
#include "engine/touch_dispatcher.h"

namespace engine {

class Scene;

enum class Stats { Off, On };
// How run() paces its frames: at the frame interval in real time, or one after the other at once,
// each of one interval (the virtual clock), as a headless run that has no one to wait for does.
enum class Pacing { RealTime, Virtual };

struct FrameStats {
    int64_t frames = 0;            // frames measured since statistics were turned on
    double lastFrameSeconds = 0;   // cost of the last frame (monotonic clock)
    double totalFrameSeconds = 0;  // cost of all measured frames
    size_t lastCalls = 0;          // update hooks and timers called by the last frame
    size_t lastActionSteps = 0;    // action steps taken by the last frame
    size_t runningActions = 0;     // actions scheduled after the last frame

    double averageFrameSeconds() const {
        return frames > 0 ? totalFrameSeconds / static_cast<double>(frames) : 0;
    }
};

class Director {
public:
    static constexpr double kDefaultInterval = 1.0 / 60;
    static constexpr double kLowInterval = 1.0 / 30;

    static Director& instance();

    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    // --- Scene --------------------------------------------------------------------------------
    // Makes the scene the running one: the old scene exits (and is released), then the new one
    // enters.
    void runWithScene(const Ref<Scene>& scene);
    void replaceScene(const Ref<Scene>& scene) { runWithScene(scene); }
    Scene* getRunningScene() const { return scene_.get(); }

    // --- Loop ---------------------------------------------------------------------------------
    // One frame of dt seconds (finite, not negative).
    void stepFrame(double dt);
    // Up to n frames; stops early after end(). Returns the frames run.
    int64_t runFrames(int64_t n);
    int64_t runFrames(int64_t n, double dt);
    // T seconds at 60 frames a second (the nearest whole number of frames).
    int64_t runSeconds(double seconds);
    // Frames at the frame interval in real time until end() (or back to back on the virtual
    // clock while the pacing is Virtual, which may change between frames); afterEachFrame, when
    // given, runs after every frame, outside it (it may call end()).
    void run(const std::function<void()>& afterEachFrame = {});
    void setPacing(Pacing pacing) { pacing_ = pacing; }
    Pacing getPacing() const { return pacing_; }
    // Asks the loop to stop after the current frame; the loops then exit and release the scene.
    void end();
    bool isEnded() const { return ended_; }

    // Frame interval of the main loop; the virtual clock's default dt.
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return interval_; }

    // Pausing the main loop stops update hooks, timers and actions; frames still run their
    // frame-start hooks.
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }

    // The global time scale (finite, not negative); 1 is real time.
    void setTimeScale(double scale);
    double getTimeScale() const { return timeScale_; }

    int64_t getTotalFrames() const { return frames_; }
    // The unscaled and the scaled dt of the current (or last) frame.
    double getDeltaTime() const { return dt_; }
    double getScaledDeltaTime() const { return scaledDt_; }
    bool isInFrame() const { return inFrame_; }

    // --- Frame-start hooks --------------------------------------------------------------------
    // Returns an id for removeFrameStartHook. Removing during a frame takes effect at once.
    int addFrameStartHook(std::function<void()> hook);
    void removeFrameStartHook(int id);

    // --- Statistics ---------------------------------------------------------------------------
    void setDisplayStats(Stats stats);
    bool isDisplayStats() const { return stats_; }
    const FrameStats& getFrameStats() const { return frameStats_; }

    // The size of the drawing area in design points (layers and scenes start at this size).
    Size getWinSize() const { return winSize_; }
    void setWinSize(Size size) { winSize_ = size; }

    ActionManager& getActionManager() { return actions_; }
    FrameScheduler& getScheduler() { return scheduler_; }
    TouchDispatcher& getTouchDispatcher() { return touches_; }

    // Back to the state of a new process: the scene exits and is released; hooks, timers,
    // actions and touch listeners are dropped; interval, time scale, pause, pacing, statistics,
    // frame count and the base frame clock are reset. For tests and the program's end.
    void reset();

private:
    Director() = default;
    ~Director() = default;

    struct StartHook {
        int id = 0;
        std::shared_ptr<std::function<void()>> fn;  // null once removed
        int64_t addedAt = 0;
    };

    void purge();

    Ref<Scene> scene_;
    ActionManager actions_;
    FrameScheduler scheduler_;
    TouchDispatcher touches_;
    std::vector<StartHook> startHooks_;
    int nextHookId_ = 1;

    double interval_ = kDefaultInterval;
    double timeScale_ = 1;
    double dt_ = 0;
    double scaledDt_ = 0;
    int64_t frames_ = 0;
    bool paused_ = false;
    bool ended_ = false;
    Pacing pacing_ = Pacing::RealTime;
    bool inFrame_ = false;
    bool stats_ = false;
    FrameStats frameStats_;
    Size winSize_{1920, 1080};
};

}  // namespace engine
