/*
 * Advances the client frame by frame and swaps the running scene. stepFrame() does the work of one
 * frame, while runFrames(), runSeconds() and run() decide how many to step and with which dt.
 * end() only sets a flag; the loop that sees it between frames releases the scene through purge().
 * inFrame_ rejects nested frames and tells hook removal whether the list may be compacted.
 */
#include "engine/director.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <thread>

#include "base/clock.h"
#include "base/error_hook.h"
#include "engine/net/io_loop.h"
#include "engine/scene.h"

namespace engine {

Director& Director::instance() {
    // Never destroyed: nodes held by statics may still reach it while the process exits.
    static Director* director = new Director;
    return *director;
}

void Director::runWithScene(const Ref<Scene>& scene) {
    if (!scene) throw std::logic_error("runWithScene: no scene");
    if (scene == scene_) return;
    if (scene->getParent()) throw std::logic_error("runWithScene: the scene has a parent");
    // The local reference keeps the old scene alive through its exit, which completes before the
    // new scene enters.
    Ref<Scene> old = std::move(scene_);
    if (old) old->exitTree();
    scene_ = scene;
    scene_->enterTree();
}

void Director::stepFrame(double dt) {
    // Both checks come before any state changes, so a rejected call leaves the frame count and
    // clock as they were.
    if (!std::isfinite(dt) || dt < 0) throw std::invalid_argument("stepFrame: dt must be >= 0");
    if (inFrame_) throw std::logic_error("stepFrame: called from inside a frame");
    inFrame_ = true;
    double started = stats_ ? clocks::monotonicSeconds() : 0;
    ++frames_;
    dt_ = dt;
    clocks::advanceFrameTime(dt);

    // The network first, so replies and pushes of this frame are seen by this frame's updates.
    IoLoop::instance().poll();
    // Hooks may add hooks while this loop runs, which can reallocate the vector; hence the fixed
    // count and the access by index.
    const size_t hookCount = startHooks_.size();
    for (size_t i = 0; i < hookCount; ++i) {
        // A hook added in frame 5 has addedAt 5, so it is skipped while frames_ is 5 and first
        // runs in frame 6.
        if (!startHooks_[i].fn || startHooks_[i].addedAt >= frames_) continue;
        // This copy keeps the function alive if the hook removes itself while running.
        std::shared_ptr<std::function<void()>> fn = startHooks_[i].fn;
        guard("frame start", [&] { (*fn)(); });
    }
    std::erase_if(startHooks_, [](const StartHook& h) { return !h.fn; });

    // Tested once a frame: a pause from a start hook stops this frame's updates, but one from a
    // scheduler callback still lets the actions step.
    if (!paused_) {
        scaledDt_ = dt * timeScale_;
        scheduler_.update(scaledDt_);
        actions_.update(scaledDt_);
    } else {
        scaledDt_ = 0;
    }

    if (stats_) {
        double cost = clocks::monotonicSeconds() - started;
        ++frameStats_.frames;
        frameStats_.lastFrameSeconds = cost;
        frameStats_.totalFrameSeconds += cost;
        frameStats_.lastCalls = paused_ ? 0 : scheduler_.callsInLastUpdate();
        frameStats_.lastActionSteps = paused_ ? 0 : actions_.stepsInLastUpdate();
        frameStats_.runningActions = actions_.actionCount();
    }
    inFrame_ = false;
}

int64_t Director::runFrames(int64_t n) {
    return runFrames(n, interval_);
}

int64_t Director::runFrames(int64_t n, double dt) {
    int64_t run = 0;
    while (run < n && !ended_) {
        stepFrame(dt);
        ++run;
    }
    // ended_ stays set after the purge, so later calls run no frames until reset().
    if (ended_) purge();
    return run;
}

int64_t Director::runSeconds(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0)
        throw std::invalid_argument("runSeconds: seconds must be >= 0");
    // Rounds to whole frames: 0.99 s is 59.4 frames and runs 59.
    return runFrames(static_cast<int64_t>(std::llround(seconds * 60)), 1.0 / 60);
}

void Director::run(const std::function<void()>& afterEachFrame) {
    double next = clocks::monotonicSeconds();
    double last = next;
    while (!ended_) {
        if (pacing_ == Pacing::Virtual) {
            stepFrame(interval_);
            if (afterEachFrame) guard("after frame", afterEachFrame);
            // Restarting both times here means a switch to real time does not count the period
            // spent on the virtual clock.
            next = last = clocks::monotonicSeconds();
            continue;
        }
        double now = clocks::monotonicSeconds();
        if (now < next) {
            std::this_thread::sleep_for(std::chrono::duration<double>(next - now));
            now = clocks::monotonicSeconds();
        }
        // The real time since the last frame, but never more than four intervals, so a stall
        // (a debugger, a slow load) does not turn into one huge step.
        double dt = std::min(now - last, 4 * interval_);
        last = now;
        // Frames missed in a stall are dropped, not caught up. With an interval of 0.02, a frame
        // due at 1.00 that starts at 1.30 sets next to 1.30 instead of 1.02, and its dt is at most
        // 0.08.
        next = std::max(next + interval_, now);
        stepFrame(dt);
        if (afterEachFrame) guard("after frame", afterEachFrame);
    }
    purge();
}

void Director::end() {
    ended_ = true;
}

void Director::setAnimationInterval(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0)
        throw std::invalid_argument("setAnimationInterval: the interval must be > 0");
    interval_ = seconds;
}

void Director::setTimeScale(double scale) {
    if (!std::isfinite(scale) || scale < 0)
        throw std::invalid_argument("setTimeScale: the scale must be >= 0");
    timeScale_ = scale;
}

int Director::addFrameStartHook(std::function<void()> hook) {
    if (!hook) throw std::logic_error("addFrameStartHook: no function");
    int id = nextHookId_++;
    // A hook added during the frame-start step waits for the next frame.
    startHooks_.push_back(
        StartHook{id, std::make_shared<std::function<void()>>(std::move(hook)), frames_});
    return id;
}

void Director::removeFrameStartHook(int id) {
    for (StartHook& h : startHooks_) {
        // Only empties the entry, because stepFrame() may be iterating the list by index; during a
        // frame the entry itself stays until a later sweep.
        if (h.id == id) h.fn.reset();
    }
    if (!inFrame_) std::erase_if(startHooks_, [](const StartHook& h) { return !h.fn; });
}

void Director::setDisplayStats(Stats stats) {
    bool on = stats == Stats::On;
    // Only a change from off to on clears the figures; turning statistics on again keeps the
    // running totals.
    if (on && !stats_) frameStats_ = FrameStats{};
    stats_ = on;
}

void Director::purge() {
    if (scene_) {
        Ref<Scene> old = std::move(scene_);
        old->exitTree();
    }
}

void Director::reset() {
    if (inFrame_) throw std::logic_error("Director::reset: called from inside a frame");
    // The scene exits first, so anything its exit callbacks schedule or register is dropped by the
    // clears that follow.
    purge();
    actions_.clear();
    scheduler_.clear();
    touches_.clear();
    startHooks_.clear();
    nextHookId_ = 1;
    interval_ = kDefaultInterval;
    timeScale_ = 1;
    dt_ = 0;
    scaledDt_ = 0;
    frames_ = 0;
    paused_ = false;
    ended_ = false;
    pacing_ = Pacing::RealTime;
    stats_ = false;
    frameStats_ = FrameStats{};
    winSize_ = Size(1920, 1080);
    clocks::resetFrameTime(0);
}

}  // namespace engine
