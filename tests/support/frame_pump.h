#pragma once
// Advances frames in tests: one frame of the Director (which polls the io loop) and a short real
// sleep so that a loopback peer in another process can answer.

#include <chrono>
#include <thread>

#include "base/clock.h"
#include "engine/director.h"
#include "engine/net/io_loop.h"

namespace test {

inline constexpr double kFrameDt = 1.0 / 60;

inline void pumpFrames(int n, double dt = kFrameDt) {
    for (int i = 0; i < n; ++i) {
        engine::Director::instance().stepFrame(dt);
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
