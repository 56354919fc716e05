// A layout of 500 nodes (panels of buttons, texts, pictures and a list) loaded from its JSON
// text, beside the bare JSON decode of the same text; prints the time per node and the ratio.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "base/clock.h"
#include "base/json.h"
#include "engine/director.h"
#include "engine/resource_manifest.h"
#include "engine/ui/layout_reader.h"

namespace {

// buildLayout divides its rows by this count, and the sum here holds only while each panel has
// nine children and the list eight items; the loops use those two numbers as literals.
constexpr int kPanels = 49;  // 1 root + 49 panels x (1 + 9 children) + 1 list + 8 items = 500

// Builds the JSON by plain concatenation. A comma goes before each element except the first, and c
// % 3 over nine children gives each panel three buttons, three texts and three pictures.
std::string buildLayout() {
    std::string rows;
    for (int p = 0; p < kPanels; ++p) {
        std::string children;
        for (int c = 0; c < 9; ++c) {
            if (!children.empty()) children += ",";
            std::string name = "\"n" + std::to_string(p) + "_" + std::to_string(c) + "\"";
            switch (c % 3) {
                case 0:
                    // Buttons fall on c = 0, 3 and 6, so their x positions are 0, 60 and 120.
                    children += "{\"type\": \"Button\", \"name\": " + name +
                                ", \"picture\": \"btn.astc\", \"text\": \"OK\", \"position\": [" +
                                std::to_string(c * 20) + ", 10]}";
                    break;
                case 1:
                    children += "{\"type\": \"Text\", \"name\": " + name +
                                ", \"text\": \"label text\", \"fontSize\": 28, \"outline\": "
                                "{\"color\": [0, 0, 0], \"size\": 2}}";
                    break;
                default:
                    children += "{\"type\": \"ImageView\", \"name\": " + name +
                                ", \"picture\": \"icon.astc\", \"scale\": 0.8, \"anchor\": [0, 0]}";
                    break;
            }
        }
        if (!rows.empty()) rows += ",";
        // Panels are 120 high and 130 apart, leaving a gap of 10; the last one, p = 48, starts at
        // y = 6240, far outside the 1080 high root.
        rows += "{\"type\": \"Layout\", \"name\": \"panel_" + std::to_string(p) +
                "\", \"size\": [400, 120], \"position\": [0, " + std::to_string(p * 130) +
                "], \"children\": [" + children + "]}";
    }
    std::string items;
    for (int i = 0; i < 8; ++i)
        items += std::string(i ? "," : "") + "{\"type\": \"Layout\", \"size\": [300, 60]}";
    // The leading comma is unconditional, so rows must already hold at least one panel; with
    // kPanels at 0 the text would not be valid JSON.
    rows += ",{\"type\": \"ListView\", \"name\": \"li\", \"size\": [300, 400], \"children\": [" +
            items + "]}";
    return "{\"root\": {\"type\": \"Layout\", \"name\": \"root\", \"size\": [1920, 1080], "
           "\"children\": [" +
           rows + "]}}";
}

// Lists the two picture names that buildLayout writes, so keep both in step. Both users of the
// loader call this before their first load.
void installManifest() {
    auto doc = jsonDecode(R"({"pictures": {"btn.astc": [200, 80], "icon.astc": [100, 100]}})");
    (void)engine::ResourceManifest::instance().loadFromValue(*doc);
}

// The text is built on the first call and kept, so the load and the bare decode read the same
// bytes.
const std::string& layoutText() {
    static const std::string text = buildLayout();
    return text;
}

void BM_LoadLayout500(benchmark::State& state) {
    installManifest();
    size_t nodes = 0;
    for (auto _ : state) {
        // The tree lives for one pass of the loop, so releasing it is part of the measured time.
        auto tree = engine::loadLayoutFromText(layoutText(), "bench");
        if (!tree) {
            state.SkipWithError(tree.error().message.c_str());
            // After SkipWithError the loop must not go on; returning also leaves out the counters,
            // which would have no node count to report.
            return;
        }
        nodes = tree->nodeCount();
        benchmark::DoNotOptimize(tree->getRoot().get());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(nodes));
    state.counters["nodes"] = static_cast<double>(nodes);
}
BENCHMARK(BM_LoadLayout500)->Unit(benchmark::kMicrosecond);

void BM_DecodeOnly(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(jsonDecode(layoutText()));
}
BENCHMARK(BM_DecodeOnly)->Unit(benchmark::kMicrosecond);

void printSummary() {
    installManifest();
    size_t nodes = 0;
    // Start values far above a real run, so the first round replaces them and std::min then keeps
    // the fastest of five.
    double load = 1e9, decode = 1e9;
    for (int round = 0; round < 5; ++round) {
        double t0 = clocks::monotonicSeconds();
        auto tree = engine::loadLayoutFromText(layoutText(), "bench");
        // The clock is read while the tree is still alive, so its release is not in this figure.
        load = std::min(load, clocks::monotonicSeconds() - t0);
        if (tree) nodes = tree->nodeCount();
        t0 = clocks::monotonicSeconds();
        benchmark::DoNotOptimize(jsonDecode(layoutText()));
        decode = std::min(decode, clocks::monotonicSeconds() - t0);
    }
    // nodes stays 0 when no load succeeded, and the division below needs it above zero.
    if (nodes == 0) return;
    double n = static_cast<double>(nodes);
    // Seconds become microseconds per node: a load of 0.001 s over 500 nodes prints as 2.00. The
    // ratio needs no node count, since it would cancel out.
    std::printf(
        "layout of %zu nodes: %.2f us per node to load; the JSON decode alone %.2f us per node "
        "(ratio %.1f)\n",
        nodes, load * 1e6 / n, decode * 1e6 / n, load / decode);
    engine::Director::instance().reset();
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    printSummary();
    benchmark::Shutdown();
    return 0;
}
