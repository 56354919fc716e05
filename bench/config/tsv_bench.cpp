// Loading the shipped design-table pack into the store, beside reading the same files raw and
// parsing them with simdjson alone; the same at 16 times the content (every table's rows 16 times
// over, under keys of their own), written to a temporary folder.

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/file.h"
#include "base/json.h"
#include "base/number.h"
#include "base/value_arena.h"
#include "config/tsv.h"

namespace {

const std::string kRoot = GAME_RES_DIR "/config";

constexpr int kTimes = 16;

std::vector<std::string> tablePaths(const std::string& root = kRoot) {
    std::vector<std::string> out;
    for (const char* n : tsv::commonTableNames())
        out.push_back(root + "/common/" + n + ".json");
    for (const char* n : tsv::dataTableNames())
        out.push_back(root + "/data/" + n + ".json");
    return out;
}

// A table's rows kTimes over: an array repeated, an object's rows under keys of their own (whole
// numbers shifted past the largest, other keys with a suffix).
std::string timesOver(const std::string& text) {
    Value rows = jsonDecode(text).value();
    Ref<Table> out = Table::make();
    if (rows.asTable().isSequence()) {
        for (int c = 0; c < kTimes; ++c)
            rows.asTable().forEachIndex([&](int64_t, const Value& row) { out->append(row); });
        return jsonEncode(Value(std::move(out)));
    }
    int64_t span = 1;
    rows.asTable().forEach([&](const Value& k, const Value&) {
        Value n = numericKey(k);
        while (n.isInt() && n.asInt() >= span)
            span *= 10;
    });
    for (int c = 0; c < kTimes; ++c) {
        rows.asTable().forEach([&](const Value& k, const Value& row) {
            Value n = numericKey(k);
            if (n.isInt()) {
                out->set(std::to_string(n.asInt() + c * span), row);
            } else {
                out->set(c == 0 ? k : Value(std::string(k.asString()) + "_" + std::to_string(c)),
                         row);
            }
        });
    }
    return jsonEncode(Value(std::move(out)));
}

// The pack at kTimes its content, written to a temporary folder once; main removes it.
std::string gLargeRoot;

const std::string& largeRoot() {
    if (!gLargeRoot.empty()) return gLargeRoot;
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("tsv_bench_" + std::to_string(::getpid()));
    for (const char* ns : {"common", "data"})
        fs::create_directories(dir / ns);
    const std::vector<std::string> from = tablePaths(), to = tablePaths(dir.string());
    for (size_t i = 0; i < from.size(); ++i) {
        auto written = writeFileAtomic(to[i], timesOver(readWholeFile(from[i]).value()));
        if (!written) std::fprintf(stderr, "%s\n", written.error().message.c_str());
    }
    gLargeRoot = dir.string();
    return gLargeRoot;
}

size_t readAll(const std::vector<std::string>& paths) {
    size_t bytes = 0;
    for (const std::string& p : paths)
        bytes += readWholeFile(p).valueOr({}).size();
    return bytes;
}

size_t parseAll(const std::vector<std::string>& paths, simdjson::dom::parser& parser) {
    size_t elements = 0;
    for (const std::string& p : paths) {
        simdjson::padded_string text(readWholeFile(p).valueOr({}));
        simdjson::dom::element doc;
        if (parser.parse(text).get(doc) == simdjson::SUCCESS) ++elements;
    }
    return elements;
}

void BM_ReadFilesRaw(benchmark::State& state) {
    auto paths = tablePaths();
    for (auto _ : state)
        benchmark::DoNotOptimize(readAll(paths));
}
BENCHMARK(BM_ReadFilesRaw);

void BM_ReadAndBareParse(benchmark::State& state) {
    auto paths = tablePaths();
    simdjson::dom::parser parser;
    for (auto _ : state)
        benchmark::DoNotOptimize(parseAll(paths, parser));
}
BENCHMARK(BM_ReadAndBareParse);

void BM_LoadStore(benchmark::State& state) {
    for (auto _ : state) {
        auto r = tsv::load(kRoot);
        benchmark::DoNotOptimize(r);
    }
    tsv::clear();
}
// The load runs on several threads: CPU time is of the whole process, iterations go by wall time.
BENCHMARK(BM_LoadStore)->MeasureProcessCPUTime()->UseRealTime();

void BM_LoadStoreAt16Times(benchmark::State& state) {
    for (auto _ : state) {
        auto r = tsv::load(largeRoot());
        benchmark::DoNotOptimize(r);
    }
    tsv::clear();
}
BENCHMARK(BM_LoadStoreAt16Times)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The CPU time of every thread of the process.
double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Times the three side by side, interleaved, and prints the fastest runs with their ratios. The
// load is timed into an empty store by the clock and by the CPU time of all its threads;
// releasing the previous store is timed apart. The load takes again the pages the previous store
// gave back, as a reload does; it is timed apart from fresh pages too, as at start-up.
void printRatio(const char* what, const std::string& root, int runs) {
    auto paths = tablePaths(root);
    simdjson::dom::parser parser;
    double raw = 1e9, parse = 1e9, load = 1e9, loadCpu = 1e9, release = 1e9, fresh = 1e9;
    size_t bytes = 0;
    for (int i = 0; i < runs; ++i) {
        double t0 = clocks::monotonicSeconds();
        bytes = readAll(paths);
        double t1 = clocks::monotonicSeconds();
        benchmark::DoNotOptimize(parseAll(paths, parser));
        double t2 = clocks::monotonicSeconds();
        const double cpu = processCpuSeconds();
        auto r = tsv::load(root);
        double t3 = clocks::monotonicSeconds();
        loadCpu = std::min(loadCpu, processCpuSeconds() - cpu);
        if (!r.ok()) {
            std::printf("%s: load failed: %s\n", what, r.error().message.c_str());
            return;
        }
        tsv::clear();
        double t4 = clocks::monotonicSeconds();
        raw = std::min(raw, t1 - t0);
        parse = std::min(parse, t2 - t1);
        load = std::min(load, t3 - t2);
        release = std::min(release, t4 - t3);
    }
    // Apart, so that the pages given back to the system do not slow the reads above.
    for (int i = 0; i < runs; ++i) {
        valuemem::returnFreeMemory();
        double t0 = clocks::monotonicSeconds();
        benchmark::DoNotOptimize(tsv::load(root));
        fresh = std::min(fresh, clocks::monotonicSeconds() - t0);
        tsv::clear();
    }
    std::printf(
        "%s: %zu files, %.0f KB; read raw %.3f ms; read and bare parse %.3f ms; load into the "
        "store %.3f ms (%.2f x raw, %.2f x read and bare parse; %.2f%% of one second), CPU time "
        "on all its threads %.3f ms; release %.3f ms; load into fresh pages %.3f ms (%.2f x "
        "raw)\n",
        what, paths.size(), bytes / 1024.0, raw * 1e3, parse * 1e3, load * 1e3, load / raw,
        load / parse, load * 100, loadCpu * 1e3, release * 1e3, fresh * 1e3, fresh / raw);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    printRatio("design tables", kRoot, 20);
    printRatio("design tables at 16 times the content", largeRoot(), 10);
    std::error_code ignored;
    std::filesystem::remove_all(gLargeRoot, ignored);
    benchmark::Shutdown();
    return 0;
}
