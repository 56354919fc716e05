// WebSocket round trips over loopback against the testserver program (a child process, so its
// work is not on this thread's clock): round trips per second, and the client's CPU time per
// round trip (one send, one receive and its event). One message in flight measures latency;
// a window of 64 measures throughput.

#include <benchmark/benchmark.h>
#include <time.h>

#include <boost/asio/io_context.hpp>
#include <string>

#include "base/clock.h"
#include "engine/net/io_loop.h"
#include "engine/net/web_socket.h"
#include "server_process.h"

namespace {

constexpr int kRoundTrips = 10000;

double threadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void wsRoundTrips(benchmark::State& state) {
    const int window = static_cast<int>(state.range(0));
    test::ServerProcess server(GAME_FIXTURES_DIR "/testserver/roundtrip.json");
    auto& io = engine::IoLoop::instance().context();

    auto ws = engine::WebSocket::create();
    bool open = false, closed = false;
    int received = 0;
    size_t bytes = 0;
    ws->setHandlers({[&] { open = true; },
                     [&](std::string_view text) {
                         ++received;
                         bytes += text.size();
                     },
                     [&](const engine::WebSocketClose&) { closed = true; }, nullptr});
    ws->connect(server.address("ws", "/ws"));
    // The benchmark is not a frame: it may wait for the loop instead of polling it.
    while (!open && !closed)
        io.run_one();
    if (!open) {
        state.SkipWithError("no connection");
        return;
    }

    double wall = 0, cpu = 0;
    int64_t total = 0;
    for (auto _ : state) {
        int sent = 0;
        received = 0;
        const double w0 = clocks::monotonicSeconds(), c0 = threadCpuSeconds();
        while (received < kRoundTrips && !closed) {
            while (sent < kRoundTrips && sent - received < window) {
                ++sent;
                ws->send(R"({"action":"bench/echo","requestTag":)" + std::to_string(sent) + "}");
            }
            io.run_one();
        }
        wall += clocks::monotonicSeconds() - w0;
        cpu += threadCpuSeconds() - c0;
        total += received;
        if (closed) state.SkipWithError("connection closed");
    }
    ws->clearHandlers();
    ws->close();
    state.counters["round_trips_per_s"] = static_cast<double>(total) / wall;
    state.counters["client_cpu_us_per_msg"] = cpu * 1e6 / static_cast<double>(total);
    state.counters["client_cpu_share"] = cpu / wall;
    state.counters["reply_bytes"] = static_cast<double>(bytes) / static_cast<double>(total);
}

BENCHMARK(wsRoundTrips)
    ->ArgName("in_flight")
    ->Arg(1)
    ->Arg(64)
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
