// Decoding and merging server replies into the data model, beside simdjson's bare parse of the
// same bytes: the login reply into a new model, and a 1 KB update reply into a model that holds
// the login (and, for comparison, into an empty one: a merge costs what its reply holds).

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bare_parse.h"
#include "base/clock.h"
#include "base/json.h"
#include "base/log.h"
#include "login_reply.h"
#include "models/game_model.h"
#include "utils/foo/func.h"
#include "utils/foo/time.h"

namespace {

const std::string& loginText() {
    static const std::string text = fixture::makeLoginReplyJson();
    return text;
}

const std::string& updateText() {
    static const std::string text = fixture::makeUpdateReplyJson();
    return text;
}

// What the server link does with a successful reply: decode with numeric-looking keys and texts
// read as numbers (one pass), merge.
void decodeAndMerge(GameModel& model, const std::string& text) {
    Value reply = jsonDecode(text, JsonNumbers::FromText).value();
    model.syncFromServer(reply.get("data"));
}

std::unique_ptr<GameModel> loggedInModel() {
    auto model = std::make_unique<GameModel>();
    decodeAndMerge(*model, loginText());
    return model;
}

double bareParse(simdjson::dom::parser& parser, const simdjson::padded_string& bytes) {
    double t0 = clocks::monotonicSeconds();
    simdjson::dom::element doc;
    auto err = parser.parse(bytes).get(doc);
    benchmark::DoNotOptimize(err);
    benchmark::DoNotOptimize(doc);
    return clocks::monotonicSeconds() - t0;
}

void BM_LoginBareParse(benchmark::State& state) {
    simdjson::dom::parser parser;
    simdjson::padded_string padded(loginText());
    for (auto _ : state)
        bareParse(parser, padded);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * loginText().size()));
}
BENCHMARK(BM_LoginBareParse);

void BM_LoginDecodeAndMerge(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto model = std::make_unique<GameModel>();
        state.ResumeTiming();
        decodeAndMerge(*model, loginText());
        state.PauseTiming();
        model.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * loginText().size()));
}
BENCHMARK(BM_LoginDecodeAndMerge)->Unit(benchmark::kMillisecond);

void BM_UpdateBareParse(benchmark::State& state) {
    simdjson::dom::parser parser;
    simdjson::padded_string padded(updateText());
    for (auto _ : state)
        bareParse(parser, padded);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * updateText().size()));
}
BENCHMARK(BM_UpdateBareParse);

void BM_UpdateDecodeAndMergeIntoFullModel(benchmark::State& state) {
    auto model = loggedInModel();
    for (auto _ : state)
        decodeAndMerge(*model, updateText());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * updateText().size()));
}
BENCHMARK(BM_UpdateDecodeAndMergeIntoFullModel);

// The stages of one reply, each the fastest of interleaved runs, so all see the same machine.
struct Stages {
    double bare = 1e9;
    double decode = 1e9;
    double convert = 1e9;
    double merge = 1e9;

    double total() const { return decode + convert + merge; }
    void print(const char* what, size_t bytes, const char* into) const {
        std::printf(
            "%s (%.1f KB): bare parse %.2f us; decode with numbers %.2f us (%.2f x), merge into "
            "%s %.2f us (%.2f x); decode + merge %.2f us: %.2f x the bare parse\n",
            what, static_cast<double>(bytes) / 1024, bare * 1e6, decode * 1e6, decode / bare, into,
            merge * 1e6, merge / bare, total() * 1e6, total() / bare);
    }
};

void measure(Stages& s, simdjson::dom::parser& parser, const simdjson::padded_string& padded,
             const std::string& text, GameModel& model) {
    s.bare = std::min(s.bare, bareParse(parser, padded));
    double t0 = clocks::monotonicSeconds();
    Value reply = jsonDecode(text, JsonNumbers::FromText).value();
    double t1 = clocks::monotonicSeconds();
    Value data = reply.get("data");
    double t2 = clocks::monotonicSeconds();
    model.syncFromServer(data);
    double t3 = clocks::monotonicSeconds();
    s.decode = std::min(s.decode, t1 - t0);
    s.convert = std::min(s.convert, t2 - t1);
    s.merge = std::min(s.merge, t3 - t2);
}

void printRatios() {
    simdjson::dom::parser parser;
    simdjson::padded_string login(loginText());
    simdjson::padded_string update(updateText());
    Stages loginStages, fullStages, emptyStages;
    for (int i = 0; i < 30; ++i) {
        auto model = std::make_unique<GameModel>();
        measure(loginStages, parser, login, loginText(), *model);
    }
    auto full = loggedInModel();
    auto empty = std::make_unique<GameModel>();
    for (int i = 0; i < 3000; ++i) {
        measure(fullStages, parser, update, updateText(), *full);
        measure(emptyStages, parser, update, updateText(), *empty);
    }
    // The ratios are taken against the fastest bare parse on the machine, whichever kernel.
    const bench::BareParse loginBare = bench::fastestBareParse(loginText(), 30);
    const bench::BareParse updateBare = bench::fastestBareParse(updateText(), 3000);
    loginStages.bare = std::min(loginStages.bare, loginBare.seconds);
    fullStages.bare = std::min(fullStages.bare, updateBare.seconds);
    emptyStages.bare = std::min(emptyStages.bare, updateBare.seconds);
    std::printf("bare parse kernels: login %s (%s); update %s (%s); the decode's kernel %s\n",
                loginBare.kernel.c_str(), loginBare.all.c_str(), updateBare.kernel.c_str(),
                updateBare.all.c_str(), jsonDecodeKernel().c_str());
    loginStages.print("login reply", loginText().size(), "a new model");
    fullStages.print("update reply", updateText().size(), "the full model");
    emptyStages.print("update reply", updateText().size(), "an empty model");
    std::printf("update merge, full model against empty model: %.2f\n",
                fullStages.merge / emptyStages.merge);
}

// For an instruction count (callgrind, collecting in jsonDecode or GameModel::syncFromServer):
// `--replies=N` decodes and merges the login reply, then N update replies into that model, and
// ends. The counts of N and of 0 replies differ by N updates.
int profileReplies(std::string_view arg) {
    const int n = std::atoi(std::string(arg.substr(arg.find('=') + 1)).c_str());
    auto model = loggedInModel();
    for (int i = 0; i < n; ++i)
        decodeAndMerge(*model, updateText());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    timetool::load();
    // The update reply's status names values an empty model lacks; its refusals are not measured.
    setLogSink([](LogLevel, std::string_view) {});
    if (argc == 2 && std::string_view(argv[1]).starts_with("--replies="))
        return profileReplies(argv[1]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    printRatios();
    benchmark::Shutdown();
    return 0;
}
