// The 6v6 arena fixture run headless to its end: ticks per second and battles per second, and
// how many times faster than real time the battle runs. Every timed run must end as the first
// one did (result, ticks, draws), whose digest is printed, so a build that simulates something
// else is not mistaken for a faster one. The cost of a tick early and late in the battle is
// compared too, so that state piling up over a battle (buffs, timers, listeners) shows.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/file.h"
#include "base/json.h"
#include "battle/battle_model.h"
#include "battle/digest.h"
#include "battle/gate/gate.h"
#include "battle/map_info.h"
#include "battle/result_link.h"
#include "battle/scene.h"
#include "battle/spine_events/spine_event_cache.h"
#include "config/tsv.h"
#include "utils/easy/config.h"
#include "utils/foo/func.h"

namespace {

const std::string kBattle = GAME_FIXTURES_DIR "/battle/arena_6v6.json";

// Answers every result request at once, without a reply.
class HeadlessLink final : public battle::ResultLink {
public:
    Posted post(std::string_view, std::vector<Value>, OnOk onOk, OnErr) override {
        if (onOk) onOk(Value());
        return Posted::Sent;
    }
};

struct Outcome {
    std::string result;
    int64_t ticks = 0;
    uint64_t draws = 0;
    bool operator==(const Outcome&) const = default;
};

Value battleRecord() {
    static const Value data = [] {
        auto text = readWholeFile(kBattle);
        auto decoded = text ? jsonDecode(*text) : Result<Value>(Error{"unreadable"});
        if (!decoded) {
            std::fprintf(stderr, "%s: cannot be read\n", kBattle.c_str());
            std::exit(1);
        }
        return battle::withMapInfo(keyToNumber(*decoded));
    }();
    return data;
}

// One battle to its end; with a digest, every tick's state goes into it.
Outcome runBattle(battle::Digest* digest = nullptr) {
    HeadlessLink link;
    battle::BattleModel model;
    model.init(battleRecord(), battle::ViewProxy(), {&link, [] { return 0.0; }});
    model.initScene();
    battle::Scene& scene = *model.getScene();
    if (digest)
        scene.setTickObserver([digest](const battle::Scene& s, int64_t tick) {
            digest->add(battle::sceneStateText(s, tick));
        });
    while (!scene.isAllEnd && scene.ticksRun() < battle::kMaxHeadlessTicks)
        model.update(game::FRAME_TICK);
    Outcome out{scene.gate->result, scene.ticksRun(), scene.myrandom.draws()};
    model.onClean();
    return out;
}

const Outcome& reference() {
    static const Outcome first = runBattle();
    return first;
}

void check(const Outcome& o) {
    if (o == reference()) return;
    std::fprintf(stderr, "the battle came out differently (%s, %lld ticks, %llu draws)\n",
                 o.result.c_str(), static_cast<long long>(o.ticks),
                 static_cast<unsigned long long>(o.draws));
    std::exit(1);
}

void BM_Arena6v6ToItsEnd(benchmark::State& state) {
    int64_t ticks = 0;
    for (auto _ : state) {
        const Outcome o = runBattle();
        check(o);
        ticks += o.ticks;
    }
    state.counters["ticks/s"] =
        benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kIsRate);
    state.counters["battles/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Arena6v6ToItsEnd)->Unit(benchmark::kMillisecond);

// The fastest of a few runs, as rates and as a multiple of real time.
void printRatio() {
    battle::Digest digest;
    check(runBattle(&digest));
    double best = 1e9;
    for (int i = 0; i < 10; ++i) {
        const double t0 = clocks::monotonicSeconds();
        check(runBattle());
        best = std::min(best, clocks::monotonicSeconds() - t0);
    }
    const Outcome& o = reference();
    const double battleSeconds = static_cast<double>(o.ticks) / game::FRAMES;
    std::printf(
        "arena 6v6: %s after %lld ticks (%.1f s of battle), %llu draws, digest %s; best run "
        "%.2f ms: %.0f ticks/s, %.1f battles/s, %.0f x real time\n",
        o.result.c_str(), static_cast<long long>(o.ticks), battleSeconds,
        static_cast<unsigned long long>(o.draws), digest.hex().c_str(), best * 1e3,
        static_cast<double>(o.ticks) / best, 1 / best, battleSeconds / best);
}

// The mean cost of the first and of the last thousand ticks, each the best of a few runs.
void printTickCostGrowth() {
    constexpr int64_t kSpan = 1000;
    double first = 1e9, last = 1e9;
    for (int run = 0; run < 10; ++run) {
        HeadlessLink link;
        battle::BattleModel model;
        model.init(battleRecord(), battle::ViewProxy(), {&link, [] { return 0.0; }});
        model.initScene();
        battle::Scene& scene = *model.getScene();
        std::vector<double> costs;
        while (!scene.isAllEnd && scene.ticksRun() < battle::kMaxHeadlessTicks) {
            const double t0 = clocks::monotonicSeconds();
            model.update(game::FRAME_TICK);
            costs.push_back(clocks::monotonicSeconds() - t0);
        }
        model.onClean();
        if (static_cast<int64_t>(costs.size()) < 2 * kSpan) return;
        auto mean = [&](size_t from) {
            double sum = 0;
            for (size_t i = from; i < from + kSpan; ++i)
                sum += costs[i];
            return sum / kSpan;
        };
        first = std::min(first, mean(0));
        last = std::min(last, mean(costs.size() - kSpan));
    }
    std::printf("arena 6v6: first 1000 ticks %.2f us/tick, last 1000 ticks %.2f us/tick\n",
                first * 1e6, last * 1e6);
}

}  // namespace

int main(int argc, char** argv) {
    if (auto loaded = tsv::load(GAME_RES_DIR "/config"); !loaded) {
        std::fprintf(stderr, "design tables: %s\n", loaded.error().message.c_str());
        return 1;
    }
    easy::loadConfig();
    battle::setSpineEventRoot(GAME_RES_DIR "/..");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    printRatio();
    printTickCostGrowth();
    benchmark::Shutdown();
    return 0;
}
