// battle-sim: runs one battle headless and prints one JSON line: its result, stars, the ticks
// run, the generator's draw count and a digest of every tick's state line.
//
//     battle-sim --root DIR --battle FILE.json [--seed N] [--ticks N] [--trace]
//                [--fps N] [--view null|recording] [--runs N]
//
// DIR holds the content (design tables under DIR/res/config). --seed replaces the record's seed.
// --ticks runs at most N ticks (at a frame rate below 60, up to the frame that reaches N);
// without it the battle runs to its end view, and one that does not end within the headless
// maximum is stopped with an error (exit 1). --trace prints each tick's state line ("tick=<n>
// time=<scene tick> <unit states>", times with 17 digits) before the JSON line. --fps feeds the
// battle model 1000/N ms a frame (default 60, one tick a frame); --view gives the battle no view
// (the default) or one that records every call; --runs runs the battle N times in this process,
// one line each. The digest depends on neither. Log lines go to standard error. Bad arguments or
// input give one line on standard error and exit 2.
//
// The result request of a battle that posts one is answered at once without a reply, and the
// celebration wait is measured on a clock that stands still, so a run depends on its input only.

#include <fmt/format.h>

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/file.h"
#include "base/json.h"
#include "base/log.h"
#include "base/number.h"
#include "battle/battle_data_check.h"
#include "battle/battle_model.h"
#include "battle/digest.h"
#include "battle/gate/gate.h"
#include "battle/map_info.h"
#include "battle/scene.h"
#include "battle/spine_events/spine_event_cache.h"
#include "battle/view.h"
#include "config/tsv.h"
#include "utils/easy/config.h"
#include "utils/foo/func.h"

namespace {

constexpr const char* kUsage =
    "usage: battle-sim --root DIR --battle FILE.json [--seed N] [--ticks N] [--trace] [--fps N] "
    "[--view null|recording] [--runs N]";

struct Options {
    std::string root;
    std::string battle;
    std::optional<int64_t> seed;
    std::optional<int64_t> ticks;
    bool trace = false;
    int64_t fps = game::FRAMES;
    bool recordingView = false;
    int64_t runs = 1;
};

int fail(const std::string& message) {
    std::fprintf(stderr, "battle-sim: %s\n", message.c_str());
    return 2;
}

std::optional<int64_t> wholeNumber(std::string_view text) {
    auto v = parseFiniteNumber(text);
    if (!v || !v->isIntegral()) return std::nullopt;
    return v->asInt();
}

// The options, or the error line.
Result<Options> parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        auto value = [&]() -> std::optional<std::string_view> {
            if (i + 1 >= argc) return std::nullopt;
            return std::string_view(argv[++i]);
        };
        if (a == "--trace") {
            o.trace = true;
        } else if (a == "--root" || a == "--battle" || a == "--seed" || a == "--ticks" ||
                   a == "--fps" || a == "--view" || a == "--runs") {
            auto v = value();
            if (!v) return Error{std::string(a) + " needs a value"};
            if (a == "--root") {
                o.root = *v;
            } else if (a == "--battle") {
                o.battle = *v;
            } else if (a == "--view") {
                if (*v != "null" && *v != "recording")
                    return Error{"--view is null or recording, not \"" + std::string(*v) + "\""};
                o.recordingView = *v == "recording";
            } else {
                auto n = wholeNumber(*v);
                if (!n)
                    return Error{std::string(a) + " needs a whole number, not \"" +
                                 std::string(*v) + "\""};
                if (a == "--ticks" && *n < 0) return Error{"--ticks needs a number of 0 or more"};
                if (a == "--fps" && (*n < 1 || *n > game::FRAMES))
                    return Error{"--fps needs a number from 1 to 60"};
                if (a == "--runs" && *n < 1) return Error{"--runs needs a number of 1 or more"};
                if (a == "--seed") o.seed = *n;
                if (a == "--ticks") o.ticks = *n;
                if (a == "--fps") o.fps = *n;
                if (a == "--runs") o.runs = *n;
            }
        } else {
            return Error{"unknown argument \"" + std::string(a) + "\""};
        }
    }
    if (o.root.empty() || o.battle.empty()) return Error{kUsage};
    return o;
}

// Answers every result request at once, without a reply.
class HeadlessLink final : public battle::ResultLink {
public:
    Posted post(std::string_view, std::vector<Value>, OnOk onOk, OnErr) override {
        if (onOk) onOk(Value());
        return Posted::Sent;
    }
};

std::string jsonText(const std::string& s) {
    return jsonEncode(Value(s));
}

// One run of the battle; prints its line. True when it was stopped at the headless maximum.
bool runBattle(const Value& data, const Options& o) {
    HeadlessLink link;
    battle::BattleModel model;
    battle::ViewProxy proxy;
    Ref<battle::RecordingBattleView> view;
    if (o.recordingView) {
        view = makeRef<battle::RecordingBattleView>();
        proxy = battle::ViewProxy(view);
    }
    model.init(data, proxy, {&link, [] { return 0.0; }});
    battle::Digest digest;
    auto observe = [&](const battle::Scene& scene, int64_t tick) {
        const std::string state = battle::sceneStateText(scene, tick);
        digest.add(state);
        if (o.trace) std::printf("%s\n", state.c_str());
    };
    model.initScene();
    battle::Scene& scene = *model.getScene();
    scene.setTickObserver(observe);
    const int64_t limit = o.ticks.value_or(battle::kMaxHeadlessTicks);
    const double frameMs = 1000.0 / static_cast<double>(o.fps);
    while (!scene.isAllEnd && scene.ticksRun() < limit)
        model.update(frameMs);
    const bool stoppedAtMaximum = !scene.isAllEnd && !o.ticks;
    if (stoppedAtMaximum) {
        std::fprintf(stderr, "battle-sim: the battle did not end within %lld ticks; stopped\n",
                     static_cast<long long>(limit));
    }

    const battle::Gate& gate = *scene.gate;
    const std::string result = gate.result.empty() ? "null" : jsonText(gate.result);
    const std::string star = gate.gateStar ? std::to_string(*gate.gateStar) : "null";
    std::printf("{\"result\":%s,\"star\":%s,\"ticks\":%lld,\"draws\":%llu,\"digest\":\"%s\"}\n",
                result.c_str(), star.c_str(), static_cast<long long>(scene.ticksRun()),
                static_cast<unsigned long long>(scene.myrandom.draws()), digest.hex().c_str());
    model.onClean();
    return stoppedAtMaximum;
}

}  // namespace

int main(int argc, char** argv) {
    auto parsed = parse(argc, argv);
    if (!parsed) return fail(parsed.error().message);
    const Options& o = *parsed;
    setLogSink([](LogLevel, std::string_view line) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    });

    if (auto loaded = tsv::load(o.root + "/res/config"); !loaded)
        return fail("design tables: " + loaded.error().message);
    easy::loadConfig();

    auto text = readWholeFile(o.battle);
    if (!text) return fail(o.battle + ": " + text.error().message);
    auto decoded = jsonDecode(*text);
    if (!decoded) {
        return fail(fmt::format("{}: {} at byte {}", o.battle, decoded.error().message,
                                decoded.error().position));
    }
    Value data = keyToNumber(*decoded);
    if (auto checked = battle::checkBattleData(data); !checked)
        return fail(o.battle + ": " + checked.error().message);
    if (o.seed) data.set("randSeed", *o.seed);
    data = battle::withMapInfo(data);
    battle::setSpineEventRoot(o.root);

    bool stoppedAtMaximum = false;
    for (int64_t run = 0; run < o.runs; ++run)
        stoppedAtMaximum = runBattle(data, o) || stoppedAtMaximum;
    return stoppedAtMaximum ? 1 : 0;
}
