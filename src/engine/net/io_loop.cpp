#include "engine/net/io_loop.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>

#include "base/clock.h"
#include "base/error_hook.h"

namespace engine {

namespace asio = boost::asio;

// Keeps poll() from treating an idle context as finished, so no restart() is ever needed.
struct IoLoop::Guard {
    explicit Guard(asio::io_context& c) : guard(asio::make_work_guard(c)) {}
    asio::executor_work_guard<asio::io_context::executor_type> guard;
};

IoLoop& IoLoop::instance() {
    // Never destroyed: sockets held by objects that die at exit must not outlive their context.
    static IoLoop* loop = new IoLoop;
    return *loop;
}

IoLoop::IoLoop() : context_(std::make_unique<asio::io_context>(1)) {
    workGuard_ = std::make_unique<Guard>(*context_);
}

IoLoop::~IoLoop() = default;

size_t IoLoop::poll() {
    size_t ran = 0;
    // Handlers guard their own callbacks; this catches what escapes the library itself.
    for (;;) {
        try {
            ran += context_->poll();
            break;
        } catch (...) {
            reportCurrentException("IoLoop.poll");
        }
    }
    return ran + runDueTimers();
}

size_t IoLoop::runDueTimers() {
    const double now = clocks::frameTime();
    // Timers set by a timer callback wait for the next poll, so a callback that re-arms itself
    // with no delay cannot spin here.
    const IoTimerId last = nextId_;
    size_t ran = 0;
    for (auto it = timers_.begin(); it != timers_.end() && it->first.first <= now;) {
        if (it->first.second >= last) {
            ++it;
            continue;
        }
        auto fn = std::move(it->second);
        dueById_.erase(it->first.second);
        timers_.erase(it);
        guard("IoLoop.timer", fn);
        ++ran;
        it = timers_.begin();
    }
    return ran;
}

IoTimerId IoLoop::callAfter(double seconds, std::function<void()> fn) {
    IoTimerId id = nextId_++;
    double due = clocks::frameTime() + (seconds > 0 ? seconds : 0);
    timers_.emplace(std::make_pair(due, id), std::move(fn));
    dueById_.emplace(id, due);
    return id;
}

void IoLoop::cancel(IoTimerId id) {
    auto it = dueById_.find(id);
    if (it == dueById_.end()) return;
    timers_.erase({it->second, id});
    dueById_.erase(it);
}

void IoLoop::post(std::function<void()> fn) {
    asio::post(*context_, [fn = std::move(fn)] { guard("IoLoop.post", fn); });
}

}  // namespace engine
