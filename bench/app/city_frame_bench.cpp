// One frame of the city, signed in through the demo's login drive as a new account against the
// testserver with the demo's script (a child process, so its work is not on this thread's
// clock): the frame's update (the Director's step) beside drawing the city into a 1920 x 1080
// picture through the canvas (SDL's software renderer and its own loops, so no display is
// needed). The draw counters give its share of the 60 Hz
// frame and its ratio to the update. Then the 6 v 6 arena battle entered from that city, as a
// player enters it: a frame's update and draw together, their mean, median, 90th and 99th
// percentiles, and the update's share.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "app/drive.h"
#include "app/game_main.h"
#include "app/game_ui.h"
#include "base/clock.h"
#include "base/log.h"
#include "battle/battle_data_check.h"
#include "engine/director.h"
#include "engine/scene.h"
#include "engine/sdl/canvas.h"
#include "server_process.h"
#include "uieasy/preload_easy.h"

namespace {

namespace fs = std::filesystem;

constexpr double kFrame = 1.0 / 60;

// The client in the city, made once for the whole run.
struct City {
    std::unique_ptr<test::ServerProcess> server;
    std::unique_ptr<engine::sdl::Canvas> canvas;
    std::string error;

    City() {
        setDebugLevel(0);
        server = std::make_unique<test::ServerProcess>(
            GAME_BINARY_DIR "/tools/demo-script/demo.json",
            std::vector<std::string>{"--sign-salt-from", GAME_RES_DIR "/settings.json"});
        LaunchOptions o;
        o.packageRoot = std::string(GAME_RES_DIR) + "/..";
        // A fresh device: the drive signs up a new account.
        const fs::path writable = fs::temp_directory_path() / "bench-city-frame";
        std::error_code ignored;
        fs::remove_all(writable, ignored);
        o.writablePath = writable.string() + "/";
        o.overrides.port = server->port();
        if (gameMain(o) != StartOutcome::Started) {
            error = "the client did not start";
            return;
        }
        // A new account: the demo's login drive registers it, names its role and taps through
        // the start-up pictures, in real time, as the replies arrive.
        ::setenv("GAME_DEMO_PASSWORD", "bench_pass_1", 1);
        auto steps = drive::loadDrive(GAME_BINARY_DIR "/tools/demo-script/login-drive.json");
        if (!steps) {
            error = steps.error().message;
            return;
        }
        drive::Driver driver(std::move(*steps));
        engine::Director& director = engine::Director::instance();
        const double until = clocks::monotonicSeconds() + 60;
        while (driver.tick() == drive::Driver::State::Running) {
            if (clocks::monotonicSeconds() > until) {
                error = "not in the city after 60 s";
                return;
            }
            const double next = clocks::monotonicSeconds() + kFrame;
            director.stepFrame(kFrame);
            std::this_thread::sleep_until(
                std::chrono::steady_clock::now() +
                std::chrono::duration<double>(std::max(0.0, next - clocks::monotonicSeconds())));
        }
        if (driver.state() == drive::Driver::State::Failed) {
            error = driver.failureLine();
            return;
        }
        // The top bar's slide-in.
        director.runFrames(60, kFrame);
        auto c = engine::sdl::Canvas::create(1920, 1080);
        if (!c) {
            error = c.error().message;
            return;
        }
        canvas = std::move(*c);
    }
};

City& city() {
    static City c;
    return c;
}

void BM_CityFrameUpdate(benchmark::State& state) {
    if (!city().error.empty()) return state.SkipWithError(city().error.c_str());
    engine::Director& director = engine::Director::instance();
    for (auto _ : state)
        director.stepFrame(kFrame);
}
BENCHMARK(BM_CityFrameUpdate)->Unit(benchmark::kMicrosecond);

void BM_CityFrameDraw(benchmark::State& state) {
    if (!city().error.empty()) return state.SkipWithError(city().error.c_str());
    engine::Director& director = engine::Director::instance();
    const engine::Size world = director.getWinSize();
    engine::sdl::DrawStats stats;
    double update = 0, draw = 0;
    for (auto _ : state) {
        // The update runs untimed beside each draw, so the two compare on the same frames.
        state.PauseTiming();
        const double u0 = clocks::monotonicSeconds();
        director.stepFrame(kFrame);
        update += clocks::monotonicSeconds() - u0;
        state.ResumeTiming();
        const double d0 = clocks::monotonicSeconds();
        stats = city().canvas->draw(*director.getRunningScene(), world);
        draw += clocks::monotonicSeconds() - d0;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["nodes"] = static_cast<double>(stats.nodesDrawn);
    state.counters["draw_calls"] = static_cast<double>(stats.drawCalls);
    state.counters["update_us"] = update / n * 1e6;
    state.counters["draw_per_update"] = update > 0 ? draw / update : 0;
    state.counters["frame_share_%"] = draw / n / kFrame * 100;
}
BENCHMARK(BM_CityFrameDraw)->Unit(benchmark::kMicrosecond);

// From the city into the arena battle, until its units have walked in; an error otherwise.
std::string enterArena() {
    auto record = battle::readBattleRecord(GAME_RES_DIR "/../tests/fixtures/battle/arena_6v6.json");
    if (!record) return record.error().message;
    uieasy::BattleEntry entry;
    entry.battleData = *record;
    if (!uieasy::enterBattle(std::move(entry))) return "the battle did not start";
    engine::Director& director = engine::Director::instance();
    const double until = clocks::monotonicSeconds() + 30;
    while (!(gGameUI && gGameUI->getUIRoot() && gGameUI->getUIRootName() == "battle.view")) {
        if (clocks::monotonicSeconds() > until) return "not in the battle after 30 s";
        director.stepFrame(kFrame);
    }
    director.runFrames(180, kFrame);
    return {};
}

void BM_ArenaFrame(benchmark::State& state) {
    if (!city().error.empty()) return state.SkipWithError(city().error.c_str());
    static const std::string error = enterArena();
    if (!error.empty()) return state.SkipWithError(error.c_str());
    engine::Director& director = engine::Director::instance();
    const engine::Size world = director.getWinSize();
    std::vector<double> frames;
    double update = 0;
    for (auto _ : state) {
        const double t0 = clocks::monotonicSeconds();
        director.stepFrame(kFrame);
        update += clocks::monotonicSeconds() - t0;
        city().canvas->draw(*director.getRunningScene(), world);
        frames.push_back(clocks::monotonicSeconds() - t0);
    }
    if (frames.empty()) return;
    std::sort(frames.begin(), frames.end());
    double sum = 0;
    for (double f : frames)
        sum += f;
    const size_t p99 = std::min(frames.size() - 1, frames.size() * 99 / 100);
    state.counters["mean_ms"] = sum / static_cast<double>(frames.size()) * 1e3;
    state.counters["p99_ms"] = frames[p99] * 1e3;
    state.counters["p50_ms"] = frames[frames.size() / 2] * 1e3;
    state.counters["p90_ms"] = frames[frames.size() * 9 / 10] * 1e3;
    state.counters["update_ms"] = update / static_cast<double>(frames.size()) * 1e3;
}
// Well inside the battle (about 90 s of fight at 60 frames a second): no result panel yet.
BENCHMARK(BM_ArenaFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The client ends before the process does, as the program ends it.
    releaseGame();
    city().canvas.reset();
    city().server.reset();
    return 0;
}
