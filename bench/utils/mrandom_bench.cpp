// Draws per second of the battle generator: fractions, dice and the seeded shuffle of a drop list.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

#include "base/clock.h"
#include "utils/foo/arraytool.h"
#include "utils/foo/mrandom.h"

namespace {

void BM_Fraction(benchmark::State& state) {
    MyRandom r(12345);
    for (auto _ : state)
        benchmark::DoNotOptimize(r.random());
    // One draw per iteration, so the reported items per second are draws per second.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Fraction);

void BM_Dice(benchmark::State& state) {
    MyRandom r(12345);
    for (auto _ : state)
        benchmark::DoNotOptimize(r.random(1, 6));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Dice);

void BM_ShuffleTwenty(benchmark::State& state) {
    MyRandom r(12345);
    Value list = makeTable();
    for (int i = 1; i <= 20; ++i)
        list.asTable().append(i);
    // The list is shuffled in place and not put back, so each pass starts from the order the last
    // one left.
    for (auto _ : state)
        arraytool::shuffle(list, r);
    // Counts elements and not shuffles: 1000 iterations are reported as 20000 items.
    state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_ShuffleTwenty);

// Times a fixed number of draws of each kind and prints draws per second.
void printRates() {
    const int draws = 5'000'000;
    MyRandom r(2024);
    // The shortest time of five runs for each kind, so a run slowed by other load does not count;
    // 1e9 seconds is a start that a real run undercuts.
    double best[2] = {1e9, 1e9};
    for (int run = 0; run < 5; ++run) {
        double t0 = clocks::monotonicSeconds();
        double sum = 0;
        for (int i = 0; i < draws; ++i)
            sum += r.random();
        double t1 = clocks::monotonicSeconds();
        int64_t total = 0;
        for (int i = 0; i < draws; ++i)
            total += r.random(1, 100);
        double t2 = clocks::monotonicSeconds();
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(total);
        best[0] = std::min(best[0], t1 - t0);
        best[1] = std::min(best[1], t2 - t1);
    }
    // 5000000 draws in a best time of 0.025 s print as 200.0 M draws/s.
    std::printf("myrandom: random() %.1f M draws/s; random(1, 100) %.1f M draws/s\n",
                draws / best[0] / 1e6, draws / best[1] / 1e6);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    printRates();
    benchmark::Shutdown();
    return 0;
}
