// Resident memory around a 50 MB reply: before it arrives, at the peak while it is decoded (the
// server link's decode, which releases the text once read) and merged into a new model, and after
// the model and the decoded value are released. Three kinds of reply: records in the shapes of the
// login reply (heroes, items, feature records), whose data model holds several copies of each hero;
// chat histories (texts); and chat histories with some records, as a large reply mostly is. The
// figures come from /proc/self (statm for resident memory, VmHWM for the peak, reset before the
// reply), so they mean something only in a build without sanitizers.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include "base/json.h"
#include "base/log.h"
#include "base/random.h"
#include "login_reply.h"
#include "models/game_model.h"
#include "net/reply_text.h"
#include "utils/foo/time.h"

namespace {

constexpr size_t kReplyBytes = 50u << 20;

void member(std::string& out, int64_t key, const Value& v) {
    if (!out.empty()) out.push_back(',');
    out += "\"" + std::to_string(key) + "\":";
    jsonEncodeTo(out, v);
}

std::string replyJson(std::string_view store) {
    std::string text = "{\"code\":0,\"message\":\"\",\"requestTag\":1,\"data\":{\"time\":" +
                       std::to_string(fixture::kLoginTime) + ",\"autoStore\":{";
    text += store;
    text += "}}}";
    return text;
}

// The autoStore members of about `bytes` of records in the shapes of the login reply: heroes,
// item counts and feature records, written piece by piece so that building the text needs no
// large value.
std::string recordsStore(size_t bytes) {
    Random rnd(99);
    std::string cards, items, modules;
    int64_t n = 0;
    while (cards.size() + items.size() + modules.size() < bytes) {
        ++n;
        member(cards, n, fixture::detail::hero(n, rnd));
        for (int64_t i = 0; i < 20; ++i)
            member(items, 10000 + (n * 20 + i) * 7, Value(std::to_string(rnd.nextInt(1, 99999))));
        if (n % 4 == 0) {
            Value record = makeTable();
            for (int64_t f = 1; f <= 40; ++f) {
                record.set(std::to_string(f),
                           f % 4 == 0 ? makeMap({{"lv", rnd.nextInt(1, 60)},
                                                 {"state", std::to_string(rnd.nextInt(0, 2))}})
                                      : Value(rnd.nextInt(0, 100000)));
            }
            member(modules, 100 + n / 4, record);
        }
    }
    return "\"1\":{" + items + "},\"2\":{" + cards + "},\"3\":{" + modules + "}";
}

// The autoStore members of about `bytes` of server and guild chat history: messages of a few
// words to a few lines.
std::string textsStore(size_t bytes) {
    static constexpr const char* kWords[] = {"the",  "guild", "boss", "is",   "up",      "again",
                                             "who",  "wants", "to",   "join", "tonight", "at",
                                             "nine", "bring", "your", "best", "heroes",  "thanks"};
    Random rnd(98);
    std::string server, guild;
    int64_t n = 0;
    while (server.size() + guild.size() < bytes) {
        ++n;
        std::string content;
        for (int64_t w = rnd.nextInt(3, 60); w > 0; --w) {
            if (!content.empty()) content.push_back(' ');
            content += kWords[rnd.nextInt(0, static_cast<int64_t>(std::size(kWords)) - 1)];
        }
        Value message = makeMap({{"key", "c" + std::to_string(n)},
                                 {"playerId", fixture::kLoginPlayerId + rnd.nextInt(0, 5000)},
                                 {"name", "player" + std::to_string(rnd.nextInt(1, 5000))},
                                 {"content", content},
                                 {"time", fixture::kLoginTime - n * 7}});
        member(n % 3 == 0 ? guild : server, n, message);
    }
    return "\"4\":{\"1\":{" + server + "}},\"5\":{\"6\":{" + guild + "}}";
}

// The records of a very large account: far denser than any reply the client gets in practice,
// every few bytes of text a number or a table.
std::string recordsReplyJson() {
    return replyJson(recordsStore(kReplyBytes));
}

// Long chat histories.
std::string textsReplyJson() {
    return replyJson(textsStore(kReplyBytes));
}

// Chat histories with 7 % of the text in records.
std::string mixedReplyJson() {
    constexpr size_t kRecordBytes = kReplyBytes * 7 / 100;
    return replyJson(recordsStore(kRecordBytes) + "," + textsStore(kReplyBytes - kRecordBytes));
}

double residentMb() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return static_cast<double>(resident) * static_cast<double>(getpagesize()) / (1 << 20);
}

double peakMb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024;
    }
    return 0;
}

// Restarts the peak at the current resident size; false where the kernel does not allow it.
bool resetPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

struct Figures {
    double replyMb = 0;
    double before = 0;
    double peak = 0;
    double after = 0;
    double trimmed = 0;
    bool peakKnown = false;
};

// The reply text is made and the memory of making it returned first, so that "before" holds
// only the program; the text counts towards the peak and is released with the rest.
Figures measure(std::string (*makeReply)()) {
    Figures f;
    auto text = std::make_unique<std::string>(makeReply());
    f.replyMb = static_cast<double>(text->size()) / (1 << 20);
    malloc_trim(0);
    f.before = residentMb() - f.replyMb;
    f.peakKnown = resetPeak();
    {
        // As the server link does: the reply's text goes once it is decoded, before the merge.
        auto model = std::make_unique<GameModel>();
        Value reply = replytext::decodeServerText(std::move(*text)).value();
        model->syncFromServer(reply.get("data"));
        benchmark::DoNotOptimize(model);
        f.peak = peakMb();
        text.reset();
    }
    f.after = residentMb();
    malloc_trim(0);
    f.trimmed = residentMb();
    return f;
}

struct Composition {
    const char* name;
    std::string (*makeReply)();
    Figures figures;
};
Composition gCompositions[] = {{"records", recordsReplyJson, {}},
                               {"texts", textsReplyJson, {}},
                               {"texts with records", mixedReplyJson, {}}};

// Measures in a child process, so that neither kind of reply sees what the other left behind.
Figures measureApart(std::string (*makeReply)()) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        const Figures f = measure(makeReply);
        const ssize_t written = write(fds[1], &f, sizeof f);
        _exit(written == static_cast<ssize_t>(sizeof f) ? 0 : 1);
    }
    close(fds[1]);
    Figures f;
    if (child < 0 || read(fds[0], &f, sizeof f) != static_cast<ssize_t>(sizeof f)) f = Figures{};
    close(fds[0]);
    if (child > 0) waitpid(child, nullptr, 0);
    return f;
}

void BM_LargeReplyMemory(benchmark::State& state) {
    Composition& c = gCompositions[state.range(0)];
    state.SetLabel(c.name);
    for (auto _ : state)
        c.figures = measureApart(c.makeReply);
    state.counters["reply_MB"] = c.figures.replyMb;
    state.counters["before_MB"] = c.figures.before;
    state.counters["peak_MB"] = c.figures.peak;
    state.counters["after_MB"] = c.figures.after;
    state.counters["trimmed_MB"] = c.figures.trimmed;
}
BENCHMARK(BM_LargeReplyMemory)
    ->DenseRange(0, std::size(gCompositions) - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void printFigures(const Composition& c) {
    const Figures& f = c.figures;
    if (f.replyMb == 0) return;
    std::printf("%.1f MB reply of %s: resident before %.1f MB; ", f.replyMb, c.name, f.before);
    if (f.peakKnown) {
        std::printf("peak while decoding and merging %.1f MB (%.2f x the reply); ", f.peak,
                    f.peak / f.replyMb);
    } else {
        std::printf("peak unknown (no /proc/self/clear_refs); ");
    }
    std::printf("after release %.1f MB (%+.1f MB); after malloc_trim %.1f MB (%+.1f MB)\n", f.after,
                f.after - f.before, f.trimmed, f.trimmed - f.before);
}

}  // namespace

int main(int argc, char** argv) {
    timetool::load();
    setLogSink([](LogLevel, std::string_view) {});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    for (const Composition& c : gCompositions)
        printFigures(c);
    benchmark::Shutdown();
    return 0;
}
