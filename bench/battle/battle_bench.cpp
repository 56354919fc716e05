// Battles run headless to their ends: the 6v6 arena, a story battle of three waves, the world
// boss, and the sample battles of a summon, a combo and a treasure suit's skill. For each, ticks
// per second and battles per second, and how many times faster than real time the battle runs.
// Every timed run must end as the first one did (result, ticks, draws), whose digest is printed
// with a hash of the content it ran (design tables, event-time tables and the battle record), so a
// build that simulates something else, or other content, is not mistaken for a faster one. The cost
// of a tick early and late in each battle is compared too, so that state piling up over a battle
// (buffs, timers, listeners) shows.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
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

struct Fixture {
    const char* name;
    const char* file;  // under tests/fixtures/battle
};
constexpr std::array<Fixture, 6> kFixtures{{
    {"arena 6v6", "arena_6v6.json"},
    {"story 3 waves", "story_3_waves.json"},
    {"world boss", "world_boss.json"},
    {"summon", "summon.json"},
    {"combo", "combo.json"},
    {"treasure suit", "treasure_suit.json"},
}};

std::string fixturePath(size_t f) {
    return std::string(GAME_FIXTURES_DIR "/battle/") + kFixtures[f].file;
}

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

[[noreturn]] void die(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    std::exit(1);
}

Value battleRecord(size_t f) {
    static std::array<Value, kFixtures.size()> records;
    if (records[f].isNil()) {
        auto text = readWholeFile(fixturePath(f));
        auto decoded = text ? jsonDecode(*text) : Result<Value>(Error{"unreadable"});
        if (!decoded) die(fixturePath(f) + ": cannot be read");
        records[f] = battle::withMapInfo(keyToNumber(*decoded));
    }
    return records[f];
}

// Every file under the folders and the record, by path in name order: path and bytes.
std::string contentHash(size_t f) {
    battle::Digest digest;
    for (const char* folder : {GAME_RES_DIR "/config", GAME_RES_DIR "/battle"}) {
        std::vector<std::filesystem::path> files;
        for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
            if (e.is_regular_file()) files.push_back(e.path());
        std::sort(files.begin(), files.end());
        for (const auto& p : files) {
            auto text = readWholeFile(p.string());
            if (!text) die(p.string() + ": cannot be read");
            digest.add(std::filesystem::relative(p, GAME_RES_DIR).generic_string());
            digest.add(*text);
        }
    }
    auto text = readWholeFile(fixturePath(f));
    if (!text) die(fixturePath(f) + ": cannot be read");
    digest.add(*text);
    return digest.hex();
}

// One battle to its end; with a digest, every tick's state goes into it; with costs, the wall
// time of every tick.
Outcome runBattle(size_t f, battle::Digest* digest = nullptr,
                  std::vector<double>* costs = nullptr) {
    HeadlessLink link;
    battle::BattleModel model;
    model.init(battleRecord(f), battle::ViewProxy(), {&link, [] { return 0.0; }});
    model.initScene();
    battle::Scene& scene = *model.getScene();
    if (digest)
        scene.setTickObserver([digest](const battle::Scene& s, int64_t tick) {
            battle::addSceneState(*digest, s, tick);
        });
    while (!scene.isAllEnd && scene.ticksRun() < battle::kMaxHeadlessTicks) {
        const double t0 = costs ? clocks::monotonicSeconds() : 0;
        model.update(game::FRAME_TICK);
        if (costs) costs->push_back(clocks::monotonicSeconds() - t0);
    }
    if (!scene.isAllEnd) die(std::string(kFixtures[f].name) + ": the battle did not end");
    Outcome out{scene.gate->result, scene.ticksRun(), scene.myrandom.draws()};
    model.onClean();
    return out;
}

const Outcome& reference(size_t f) {
    static std::array<std::optional<Outcome>, kFixtures.size()> first;
    if (!first[f]) first[f] = runBattle(f);
    return *first[f];
}

void check(size_t f, const Outcome& o) {
    if (o == reference(f)) return;
    die(fmt::format("{}: the battle came out differently ({}, {} ticks, {} draws)",
                    kFixtures[f].name, o.result, o.ticks, o.draws));
}

void BM_BattleToItsEnd(benchmark::State& state, size_t f) {
    int64_t ticks = 0;
    for (auto _ : state) {
        const Outcome o = runBattle(f);
        check(f, o);
        ticks += o.ticks;
    }
    state.counters["ticks/s"] =
        benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kIsRate);
    state.counters["battles/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(BM_BattleToItsEnd, arena_6v6, size_t{0})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BattleToItsEnd, story_3_waves, size_t{1})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BattleToItsEnd, world_boss, size_t{2})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BattleToItsEnd, summon, size_t{3})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BattleToItsEnd, combo, size_t{4})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BattleToItsEnd, treasure_suit, size_t{5})->Unit(benchmark::kMillisecond);

// The fastest of a few runs, as rates and as a multiple of real time.
void printRatio(size_t f) {
    battle::Digest digest;
    check(f, runBattle(f, &digest));
    double best = 1e9;
    for (int i = 0; i < 10; ++i) {
        const double t0 = clocks::monotonicSeconds();
        check(f, runBattle(f));
        best = std::min(best, clocks::monotonicSeconds() - t0);
    }
    const Outcome& o = reference(f);
    const double battleSeconds = static_cast<double>(o.ticks) / game::FRAMES;
    std::printf(
        "%s: %s after %lld ticks (%.1f s of battle), %llu draws, digest %s, content %s; best run "
        "%.3f ms: %.0f ns/tick, %.0f ticks/s, %.1f battles/s, %.0f x real time\n",
        kFixtures[f].name, o.result.c_str(), static_cast<long long>(o.ticks), battleSeconds,
        static_cast<unsigned long long>(o.draws), digest.hex().c_str(), contentHash(f).c_str(),
        best * 1e3, best * 1e9 / static_cast<double>(o.ticks), static_cast<double>(o.ticks) / best,
        1 / best, battleSeconds / best);
}

// The mean cost of the first and of the last thousand ticks, each the best of a few runs.
void printTickCostGrowth(size_t f) {
    constexpr size_t kSpan = 1000;
    double first = 1e9, last = 1e9;
    for (int run = 0; run < 10; ++run) {
        std::vector<double> costs;
        check(f, runBattle(f, nullptr, &costs));
        if (costs.size() < 2 * kSpan) return;
        auto mean = [&](size_t from) {
            double sum = 0;
            for (size_t i = from; i < from + kSpan; ++i)
                sum += costs[i];
            return sum / kSpan;
        };
        first = std::min(first, mean(0));
        last = std::min(last, mean(costs.size() - kSpan));
    }
    std::printf("%s: first 1000 ticks %.3f us/tick, last 1000 ticks %.3f us/tick\n",
                kFixtures[f].name, first * 1e6, last * 1e6);
}

}  // namespace

int main(int argc, char** argv) {
    if (auto loaded = tsv::load(GAME_RES_DIR "/config"); !loaded)
        die(std::string("design tables: ") + loaded.error().message);
    easy::loadConfig();
    battle::setSpineEventRoot(GAME_RES_DIR "/..");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    for (size_t f = 0; f < kFixtures.size(); ++f) {
        printRatio(f);
        printTickCostGrowth(f);
    }
    benchmark::Shutdown();
    return 0;
}
