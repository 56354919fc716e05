// Start-up to the login screen, headless: the entry sequence (settings, constant and design
// tables, lookups, the view stack) and the preload's frames up to the login screen's start,
// beside a plain read of the content files the start-up reads.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/game_main.h"
#include "app/game_net.h"
#include "base/log.h"
#include "engine/director.h"

namespace {

namespace fs = std::filesystem;

const std::string kRoot = std::string(GAME_RES_DIR) + "/..";

LaunchOptions options() {
    LaunchOptions o;
    o.packageRoot = kRoot;
    o.writablePath = (fs::temp_directory_path() / "bench-app-startup/").string();
    // Nothing listens on the discard port: the login attempt fails quietly after the start.
    o.overrides.port = 9;
    return o;
}

// Every file under the folders the start-up reads.
std::vector<fs::path> contentFiles() {
    std::vector<fs::path> files{fs::path(kRoot) / "res/settings.json",
                                fs::path(kRoot) / "res/channel.plist"};
    for (const char* folder : {"res/config", "res/ui"})
        for (const auto& e : fs::recursive_directory_iterator(fs::path(kRoot) / folder))
            if (e.is_regular_file()) files.push_back(e.path());
    return files;
}

void BM_StartUpToLogin(benchmark::State& state) {
    setDebugLevel(0);
    engine::Director& director = engine::Director::instance();
    for (auto _ : state) {
        if (gameMain(options()) != StartOutcome::Started) {
            state.SkipWithError("the client did not start");
            break;
        }
        int64_t frames = 0;
        while (!(gGameNet && gGameNet->curWSLoginData()) && frames < 600) {
            director.stepFrame(1.0 / 60);
            ++frames;
        }
        state.counters["frames"] = static_cast<double>(frames);
        state.PauseTiming();
        releaseGame();
        director.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpToLogin)->Unit(benchmark::kMillisecond);

void BM_ReadContentRaw(benchmark::State& state) {
    const std::vector<fs::path> files = contentFiles();
    size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const fs::path& p : files) {
            std::ifstream in(p, std::ios::binary);
            std::string text((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
            bytes += text.size();
            benchmark::DoNotOptimize(text.data());
        }
    }
    state.counters["files"] = static_cast<double>(files.size());
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
}
BENCHMARK(BM_ReadContentRaw)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
