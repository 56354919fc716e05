#pragma once
// Advances frames in tests: frame time, one poll of the io loop, and a short real sleep so that
// a loopback peer in another process can answer. Every engine test advances frames only
// through these two functions, so they can be switched to the Director's frame loop in one place.

#include <chrono>
#include <thread>

#include "base/clock.h"
#include "engine/io_loop.h"

namespace test {

inline constexpr double kFrameDt = 1.0 / 60;

inline void pumpFrames(int n, double dt = kFrameDt) {
    for (int i = 0; i < n; ++i) {
        clocks::advanceFrameTime(dt);
        engine::IoLoop::instance().poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Pumps until the predicate holds or maxFrames have run (the watchdog); gives the predicate.
template <class Predicate>
bool pumpUntil(Predicate&& done, int maxFrames, double dt = kFrameDt) {
    for (int i = 0; i < maxFrames && !done(); ++i)
        pumpFrames(1, dt);
    return done();
}

}  // namespace test
