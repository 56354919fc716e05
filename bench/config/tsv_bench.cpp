// Loading the shipped design-table pack into the store, beside reading the same files raw and
// parsing them with simdjson alone.

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/file.h"
#include "config/tsv.h"

namespace {

const std::string kRoot = GAME_RES_DIR "/config";

std::vector<std::string> tablePaths() {
    std::vector<std::string> out;
    for (const char* n : tsv::commonTableNames())
        out.push_back(kRoot + "/common/" + n + ".json");
    for (const char* n : tsv::dataTableNames())
        out.push_back(kRoot + "/data/" + n + ".json");
    return out;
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
BENCHMARK(BM_LoadStore);

// Times the three side by side, interleaved, and prints the fastest runs with their ratios.
void printRatio() {
    auto paths = tablePaths();
    simdjson::dom::parser parser;
    const int runs = 20;
    double raw = 1e9, parse = 1e9, load = 1e9;
    size_t bytes = 0;
    for (int i = 0; i < runs; ++i) {
        double t0 = clocks::monotonicSeconds();
        bytes = readAll(paths);
        double t1 = clocks::monotonicSeconds();
        benchmark::DoNotOptimize(parseAll(paths, parser));
        double t2 = clocks::monotonicSeconds();
        auto r = tsv::load(kRoot);
        double t3 = clocks::monotonicSeconds();
        if (!r.ok()) {
            std::printf("design tables: load failed: %s\n", r.error().message.c_str());
            return;
        }
        raw = std::min(raw, t1 - t0);
        parse = std::min(parse, t2 - t1);
        load = std::min(load, t3 - t2);
    }
    tsv::clear();
    std::printf(
        "design tables: %zu files, %.0f KB; read raw %.3f ms; read and bare parse %.3f ms; "
        "load into the store %.3f ms (%.2f x raw, %.2f x bare parse; %.2f%% of one second)\n",
        paths.size(), bytes / 1024.0, raw * 1e3, parse * 1e3, load * 1e3, load / raw, load / parse,
        load * 100);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    printRatio();
    benchmark::Shutdown();
    return 0;
}
