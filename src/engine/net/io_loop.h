#pragma once
// The one event loop of the engine's network: a Boost.Asio io_context polled once per frame,
// plus timers on frame time.
//
// Model: every resolver, socket and TLS stream of the engine lives on this io_context, and no
// thread ever runs it. The Director calls poll() once at the start of every frame; poll() runs
// the handlers that are ready without waiting, then the frame-time timers that are due. So every
// network callback runs on the main thread, inside a frame, and nothing here blocks a frame.
// Timers measure frame time (clocks::frameTime), so time-outs follow the virtual clock in tests.
// A callback that throws is reported through the error hook and the loop goes on.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>

namespace boost::asio {
class io_context;
}

namespace engine {

using IoTimerId = uint64_t;

class IoLoop {
public:
    static IoLoop& instance();

    boost::asio::io_context& context() { return *context_; }

    // Runs every ready handler and every due timer; returns how many ran. Never blocks.
    size_t poll();

    // Runs fn in a later poll() once `seconds` of frame time have passed (0: the next poll).
    IoTimerId callAfter(double seconds, std::function<void()> fn);
    // Cancelling an unknown or already fired timer does nothing.
    void cancel(IoTimerId id);
    // Runs fn in the next poll(), never inside the caller.
    void post(std::function<void()> fn);

    size_t timerCount() const { return timers_.size(); }

    IoLoop(const IoLoop&) = delete;
    IoLoop& operator=(const IoLoop&) = delete;

private:
    IoLoop();
    ~IoLoop();
    size_t runDueTimers();

    struct Guard;
    std::unique_ptr<boost::asio::io_context> context_;
    std::unique_ptr<Guard> workGuard_;
    // Ordered by due time, then by creation, so timers due together run in the order they were set.
    std::map<std::pair<double, IoTimerId>, std::function<void()>> timers_;
    std::map<IoTimerId, double> dueById_;
    IoTimerId nextId_ = 1;
};

}  // namespace engine
