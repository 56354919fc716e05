// Decoding a login reply into Value, beside simdjson's bare parse of the same bytes.

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <algorithm>
#include <cstdio>

#include "bare_parse.h"
#include "base/clock.h"
#include "base/json.h"
#include "login_reply.h"

namespace {

// Built on the first call and kept, so every benchmark here and the printed ratio work on
// identical bytes.
const std::string& reply() {
    static const std::string text = fixture::makeLoginReplyJson();
    return text;
}

void BM_BareParse(benchmark::State& state) {
    // One parser serves every iteration, so its buffers are reused instead of being allocated
    // again for each parse.
    simdjson::dom::parser parser;
    // simdjson reads past the end of its input, hence the padded copy; made before the loop, it
    // stays out of the timing.
    simdjson::padded_string padded(reply());
    for (auto _ : state) {
        simdjson::dom::element doc;
        auto err = parser.parse(padded).get(doc);
        benchmark::DoNotOptimize(err);
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * reply().size()));
}
BENCHMARK(BM_BareParse);

void BM_DecodeToValue(benchmark::State& state) {
    for (auto _ : state) {
        auto v = jsonDecode(reply());
        benchmark::DoNotOptimize(v);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * reply().size()));
}
BENCHMARK(BM_DecodeToValue);

void BM_Encode(benchmark::State& state) {
    // Decoded once ahead of the loop, so only the encoding is timed.
    Value v = jsonDecode(reply()).value();
    for (auto _ : state)
        benchmark::DoNotOptimize(jsonEncode(v));
}
BENCHMARK(BM_Encode);

// Times both side by side, interleaved, and prints the ratio of the fastest runs.
void printRatio() {
    simdjson::dom::parser parser;
    simdjson::padded_string padded(reply());
    const int runs = 40;
    // Each starts far above any real run, so the first pass always replaces it and the minimum
    // holds from then on.
    double bare = 1e9, decode = 1e9, release = 1e9;
    for (int i = 0; i < runs; ++i) {
        double t0 = clocks::monotonicSeconds();
        simdjson::dom::element doc;
        auto err = parser.parse(padded).get(doc);
        benchmark::DoNotOptimize(err);
        double t1 = clocks::monotonicSeconds();
        Value v = jsonDecode(reply()).value();
        double t2 = clocks::monotonicSeconds();
        // Dropping the decoded tree here puts its release between t2 and t3; left to the end of
        // the scope, it would go untimed.
        v = Value();
        double t3 = clocks::monotonicSeconds();
        bare = std::min(bare, t1 - t0);
        decode = std::min(decode, t2 - t1);
        release = std::min(release, t3 - t2);
    }
    const bench::BareParse fastest = bench::fastestBareParse(reply(), runs);
    // The baseline is the quickest parse seen, either interleaved above or on any supported
    // kernel, so the ratio is never flattered by a slower one: a 3 ms decode over a 0.5 ms parse
    // prints 6.00.
    bare = std::min(bare, fastest.seconds);
    std::printf(
        "login reply: %.0f KB; bare parse %.3f ms (fastest kernel %s; %s); decode to Value %.3f "
        "ms on %s (ratio %.2f); release %.3f ms\n",
        reply().size() / 1024.0, bare * 1e3, fastest.kernel.c_str(), fastest.all.c_str(),
        decode * 1e3, jsonDecodeKernel().c_str(), decode / bare, release * 1e3);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    printRatio();
    benchmark::Shutdown();
    return 0;
}
