// One rebuild of the per-hero badge cache over the 200 heroes of the login reply, beside the
// decode and merge of that reply, each the fastest of its runs, printed as a ratio: the first
// rebuild after init (every part of every hero) and a rebuild with nothing changed (star,
// equipment and skins only).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "app/uieasy_link.h"
#include "base/clock.h"
#include "base/json.h"
#include "base/log.h"
#include "config/tsv.h"
#include "login_reply.h"
#include "models/game_model.h"
#include "utils/easy/config.h"
#include "utils/foo/time.h"
#include "views/common/card_red_dot_cache.h"

namespace {

const std::string& loginText() {
    static const std::string text = fixture::makeLoginReplyJson(200);
    return text;
}

void decodeAndMerge(GameModel& model) {
    Value reply = jsonDecode(loginText(), JsonNumbers::FromText).value();
    model.syncFromServer(reply.get("data"));
}

// A clock that never moves: the budget never cuts the measured rebuild short.
CardRedDotCache stoppedCache() {
    CardRedDotCache cache([] { return 0.0; });
    cache.reset();
    return cache;
}

void BM_FirstRebuild(benchmark::State& state) {
    for (auto _ : state) {
        CardRedDotCache cache = stoppedCache();
        benchmark::DoNotOptimize(cache.upateAllCardsRedDot());
    }
}
BENCHMARK(BM_FirstRebuild)->Unit(benchmark::kMillisecond);

void BM_UnchangedRebuild(benchmark::State& state) {
    CardRedDotCache cache = stoppedCache();
    cache.upateAllCardsRedDot();
    for (auto _ : state)
        benchmark::DoNotOptimize(cache.upateAllCardsRedDot());
}
BENCHMARK(BM_UnchangedRebuild)->Unit(benchmark::kMillisecond);

// The fastest decode and merge of the login reply into a new model (made before the model the
// rebuilds read, since a model made is the current one).
double fastestMerge() {
    double merge = 1e9;
    for (int i = 0; i < 20; ++i) {
        auto model = std::make_unique<GameModel>();
        const double t0 = clocks::monotonicSeconds();
        decodeAndMerge(*model);
        merge = std::min(merge, clocks::monotonicSeconds() - t0);
    }
    return merge;
}

void printRatios(double merge) {
    double first = 1e9, unchanged = 1e9;
    size_t heroes = 0;
    for (int i = 0; i < 20; ++i) {
        CardRedDotCache cache = stoppedCache();
        double t0 = clocks::monotonicSeconds();
        cache.upateAllCardsRedDot();
        first = std::min(first, clocks::monotonicSeconds() - t0);
        heroes = cache.getAllCardsRedDotInfo().asTable().size();
        t0 = clocks::monotonicSeconds();
        cache.upateAllCardsRedDot();
        unchanged = std::min(unchanged, clocks::monotonicSeconds() - t0);
    }
    std::printf(
        "login reply decode + merge %.2f ms; hero badge rebuild over %zu heroes: first %.2f ms "
        "(%.2f x the merge), unchanged %.2f ms (%.2f x the merge)\n",
        merge * 1e3, heroes, first * 1e3, first / merge, unchanged * 1e3, unchanged / merge);
}

}  // namespace

int main(int argc, char** argv) {
    timetool::load();
    setLogSink([](LogLevel, std::string_view) {});
    auto loaded = tsv::load(GAME_RES_DIR "/config");
    if (!loaded.ok()) {
        std::fprintf(stderr, "design tables: %s\n", loaded.error().message.c_str());
        return 1;
    }
    easy::loadConfig();
    const double merge = fastestMerge();
    auto model = std::make_unique<GameModel>();
    decodeAndMerge(*model);
    installUieasyHost();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    printRatios(merge);
    benchmark::Shutdown();
    return 0;
}
