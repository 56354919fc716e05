// battle-sim: runs one battle headless and prints one JSON line: its result, stars, the ticks
// run, the generator's draw count and a digest of every tick's state (the fields of the state
// line, as binary words).
//
//     battle-sim --root DIR --battle FILE.json [--seed N] [--ticks N] [--trace]
//                [--fps N] [--view null|recording] [--runs N] [--auto] [--pass]
//                [--beside FILE.json [--beside-seed N]] [--timing]
//
// DIR holds the content (design tables under DIR/res/config). --seed replaces the record's seed.
// --ticks runs at most N ticks (at a frame rate below 60, up to the frame that reaches N);
// without it the battle runs to its end view, and one that does not end within the headless
// maximum is stopped with an error (exit 1). --trace prints each tick's state line ("tick=<n>
// time=<scene tick> <unit states>", times with 17 digits) before the JSON line. --fps feeds the
// battle model 1000/N ms a frame (default 60, one tick a frame); --view gives the battle no view
// (the default) or one that records every call; --runs runs the battle N times in this process,
// one line each. The digest depends on neither. --auto turns the auto-skill switch on before the
// first tick. --pass runs the battle with the model's pass command, in one call to the battle's
// end, and shows the end view at once; it comes out as the same battle stepped tick by tick with
// --auto up to that tick (--ticks of the pass run's ticks). --beside runs a second battle record
// in the same process, a tick of one and then a tick of the other, and prints its line after
// this battle's: each comes out as it does alone. --beside-seed replaces its seed. --timing
// prints one line on standard error after the runs: the ms spent loading (tables, records,
// event-time tables), in the battles and in the digest, apart. Log lines go
// to standard error. --help prints the usage. Bad arguments or input give one line on standard
// error (an unknown option the usage after it) and exit 2.
//
// The result request of a battle that posts one is answered at once without a reply, and the
// celebration wait is measured on a clock that stands still, so a run depends on its input only.

#include <fmt/format.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/clock.h"
#include "base/error_hook.h"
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
#include "program_args.h"
#include "utils/easy/config.h"
#include "utils/foo/func.h"

namespace {

constexpr std::string_view kUsage =
    "usage: battle-sim --root DIR --battle FILE.json [--seed N] [--ticks N] [--trace] [--fps N]\n"
    "                  [--view null|recording] [--runs N] [--auto] [--pass]\n"
    "                  [--beside FILE.json [--beside-seed N]] [--timing]\n"
    "runs one battle record headless and prints its result line (docs/battle-sim.md)\n";

struct Options {
    bool help = false;
    std::string unknown;
    std::string root;
    std::string battle;
    std::optional<int64_t> seed;
    std::optional<int64_t> ticks;
    bool trace = false;
    int64_t fps = game::FRAMES;
    bool recordingView = false;
    int64_t runs = 1;
    bool autoFight = false;
    bool pass = false;
    bool timing = false;
    std::string beside;
    std::optional<int64_t> besideSeed;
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
        if (program_args::isHelp(a)) {
            o.help = true;
            return o;
        }
        if (a == "--trace") {
            o.trace = true;
        } else if (a == "--auto") {
            o.autoFight = true;
        } else if (a == "--pass") {
            o.pass = true;
        } else if (a == "--timing") {
            o.timing = true;
        } else if (a == "--root" || a == "--battle" || a == "--seed" || a == "--ticks" ||
                   a == "--fps" || a == "--view" || a == "--runs" || a == "--beside" ||
                   a == "--beside-seed") {
            auto v = value();
            if (!v) return Error{std::string(a) + " needs a value"};
            if (a == "--root") {
                o.root = *v;
            } else if (a == "--battle") {
                o.battle = *v;
            } else if (a == "--beside") {
                o.beside = *v;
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
                if (a == "--beside-seed") o.besideSeed = *n;
            }
        } else if (program_args::isOption(a)) {
            o.unknown = a;
            return o;
        } else {
            return Error{"unknown argument \"" + std::string(a) + "\""};
        }
    }
    if (o.root.empty() || o.battle.empty()) return Error{"--root and --battle are needed"};
    if (o.pass && (o.ticks || o.fps != game::FRAMES))
        return Error{"--pass runs to the end in one call: no --ticks or --fps with it"};
    if (o.besideSeed && o.beside.empty()) return Error{"--beside-seed needs --beside"};
    return o;
}

// The design tables that battles, their records' checks and the lookups battles read
// (easy::loadBattleLookups) read; the others are left unread. A run that reads another stops
// with an error naming it (tsv::load), which is to be added here.
constexpr std::string_view kBattleTables[] = {
    "buff",     "card",    "card_attr",   "card_skin",    "config",       "instance",
    "map_info", "skill",   "skill_combo", "skill_common", "skill_flyobj", "skill_node",
    "tower_1",  "tower_2", "tower_3",     "weapon",       "weapon_skill", "weather",
};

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

#if defined(__SANITIZE_ADDRESS__)
#define BATTLE_SIM_TEARDOWN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BATTLE_SIM_TEARDOWN 1
#endif
#endif

// The process's end once its lines are out. The design tables and the derived lookups are left
// to the system instead of freed table by table (about a fifth of a 6v6 battle); under
// AddressSanitizer they are freed, so that its leak check still sees the whole teardown.
int finish(int status) {
#ifdef BATTLE_SIM_TEARDOWN
    return status;
#else
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
#endif
}

// Seconds spent hashing the ticks' states, counted under --timing.
double digestSeconds = 0;

// One battle of a run: its model, view and digest, stepped a frame at a time.
class Battle {
public:
    Battle(const Value& data, const Options& o) : o_(o) {
        if (o.recordingView) {
            view_ = makeRef<battle::RecordingBattleView>();
            proxy_ = battle::ViewProxy(view_);
        }
        model_.init(data, proxy_, {&link_, [] { return 0.0; }});
        model_.initScene();
        scene_ = model_.getScene();
        if (!o.timing && !o.trace) {
            // The usual run: the digest alone, without the option tests at every tick.
            scene_->setTickObserver([this](const battle::Scene& scene, int64_t tick) {
                battle::addSceneState(digest_, scene, tick);
            });
        } else {
            scene_->setTickObserver([this](const battle::Scene& scene, int64_t tick) {
                const double t0 = o_.timing ? clocks::monotonicSeconds() : 0;
                battle::addSceneState(digest_, scene, tick);
                if (o_.timing) digestSeconds += clocks::monotonicSeconds() - t0;
                if (o_.trace) std::printf("%s\n", battle::sceneStateText(scene, tick).c_str());
            });
        }
        if (o.autoFight) {
            const Value on[] = {Value(true)};
            model_.operateToModel(battle::BattleOperate["auto"], on);
        }
        if (o.pass) model_.operateToModel(battle::BattleOperate["pass"]);
    }
    ~Battle() { model_.onClean(); }
    Battle(const Battle&) = delete;
    Battle& operator=(const Battle&) = delete;

    bool done() const { return scene_->isAllEnd || scene_->ticksRun() >= limit(); }
    void step() { model_.update(1000.0 / static_cast<double>(o_.fps)); }

    // The JSON line; a battle stopped at the headless maximum gets an error line first.
    std::string line() const {
        if (stoppedAtMaximum()) {
            std::fprintf(stderr, "battle-sim: the battle did not end within %lld ticks; stopped\n",
                         static_cast<long long>(limit()));
        }
        const battle::Gate& gate = *scene_->gate;
        const std::string result = gate.result.empty() ? "null" : jsonText(gate.result);
        const std::string star = gate.gateStar ? std::to_string(*gate.gateStar) : "null";
        return fmt::format(R"({{"result":{},"star":{},"ticks":{},"draws":{},"digest":"{}"}})",
                           result, star, scene_->ticksRun(), scene_->myrandom.draws(),
                           digest_.hex());
    }
    // The pass run stops there too, but shows the end view.
    bool stoppedAtMaximum() const {
        return o_.pass ? !scene_->isBattleEnd : !scene_->isAllEnd && !o_.ticks;
    }

private:
    int64_t limit() const { return o_.ticks.value_or(battle::kMaxHeadlessTicks); }

    const Options& o_;
    HeadlessLink link_;
    Ref<battle::RecordingBattleView> view_;
    battle::ViewProxy proxy_;
    battle::BattleModel model_;
    battle::Scene* scene_ = nullptr;
    battle::Digest digest_;
};

// One run: the battle, and the one beside it when there is one, a frame of each in turn; prints
// their lines. True when one was stopped at the headless maximum.
bool runBattles(const Value& data, const std::optional<Value>& beside, const Options& o) {
    Battle first(data, o);
    std::optional<Battle> second;
    if (beside) second.emplace(*beside, o);
    while (!first.done() || (second && !second->done())) {
        if (!first.done()) first.step();
        if (second && !second->done()) second->step();
    }
    std::printf("%s\n", first.line().c_str());
    if (second) std::printf("%s\n", second->line().c_str());
    return first.stoppedAtMaximum() || (second && second->stoppedAtMaximum());
}

// A battle record from a file, checked, with the seed replaced when one is given and the map's
// information added.
Result<Value> readBattle(const std::string& file, std::optional<int64_t> seed) {
    auto data = battle::readBattleRecord(file, battle::StoryUnits::None);
    if (!data) return data;
    if (seed) data->set("randSeed", *seed);
    return battle::withMapInfo(*data);
}

// Reads the records and runs them; the exit status.
int runAll(const Options& o, double start) {
    auto data = readBattle(o.battle, o.seed);
    if (!data) return fail(data.error().message);
    std::optional<Value> beside;
    if (!o.beside.empty()) {
        auto read = readBattle(o.beside, o.besideSeed);
        if (!read) return fail(read.error().message);
        beside = *read;
    }
    const double loaded = clocks::monotonicSeconds();
    bool stoppedAtMaximum = false;
    for (int64_t run = 0; run < o.runs; ++run)
        stoppedAtMaximum = runBattles(*data, beside, o) || stoppedAtMaximum;
    if (o.timing) {
        const double battles = clocks::monotonicSeconds() - loaded - digestSeconds;
        std::fprintf(stderr, "battle-sim: load %.3f ms, battles %.3f ms, digest %.3f ms\n",
                     (loaded - start) * 1e3, battles * 1e3, digestSeconds * 1e3);
    }
    return stoppedAtMaximum ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    auto parsed = parse(argc, argv);
    if (!parsed) return fail(parsed.error().message);
    const Options& o = *parsed;
    if (o.help) return program_args::printUsage(kUsage);
    if (!o.unknown.empty()) return program_args::refuseOption("battle-sim", o.unknown, kUsage);
    const double start = clocks::monotonicSeconds();
    setLogSink([](LogLevel, std::string_view line) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    });

    // The animation event-time tables, which the first scene would load, are read beside the
    // design tables. A fault is left for the first scene, which loads them again and stops with
    // it as before; a run that stops sooner never sees it.
    battle::setSpineEventRoot(o.root);
    std::jthread events([] {
        try {
            battle::ensureSpineEventsIncluded();
        } catch (...) {
        }
    });
    if (auto loaded = tsv::load(o.root + "/res/config", 0, {}, kBattleTables); !loaded)
        return fail("design tables: " + loaded.error().message);
    easy::loadBattleLookups();
    events.join();

    // A fault of the engine or a table read outside kBattleTables ends the run in one line.
    try {
        return finish(runAll(o, start));
    } catch (const ClientError& e) {
        return fail(e.what());
    }
}
