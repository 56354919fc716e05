// gameclient: the client program, headless. Starts the client through its entry sequence, runs
// its frames until the login has reached the city, then prints a summary of the merged player
// data and ends. A panel shown before the city (a connection or login error) ends the run with
// its text and a non-zero status, as does a run that is not in the city within the time-out.

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "app/game_main.h"
#include "app/game_ui.h"
#include "base/clock.h"
#include "base/log.h"
#include "base/value.h"
#include "engine/director.h"
#include "models/cards.h"
#include "models/game_model.h"
#include "models/items.h"
#include "models/plain_models.h"

namespace {

constexpr std::string_view kUsage =
    "usage: gameclient [--settings FILE] [--port N] [--root DIR] [--writable DIR]\n"
    "                  [--frames N] [--timeout SECONDS]\n"
    "  --settings  the deployment settings (default <root>/res/settings.json)\n"
    "  --port      the game server's port, in place of the settings' {port}\n"
    "  --root      the folder that holds res/ (default .)\n"
    "  --writable  the client's writable folder (default $HOME/.local/share/gameclient/)\n"
    "  --frames    run at most N frames on the virtual clock instead of in real time\n"
    "  --timeout   seconds to reach the city before giving up (default 30)\n";

struct Options {
    LaunchOptions launch;
    std::optional<long> frames;
    double timeout = 30;
};

std::optional<long> parseWhole(const char* text, long lo, long hi) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (!end || end == text || *end || v < lo || v > hi) return std::nullopt;
    return v;
}

std::string defaultWritablePath() {
    const char* home = std::getenv("HOME");
    if (!home || !*home) return "writable/";
    return std::string(home) + "/.local/share/gameclient/";
}

// Returns an error text for bad arguments.
std::optional<std::string> parseArgs(int argc, char** argv, Options& opt) {
    Result<app::SettingsOverrides> env = app::SettingsOverrides::fromEnvironment();
    if (!env) return env.error().message;
    opt.launch.overrides = *env;
    opt.launch.writablePath = defaultWritablePath();
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (i + 1 >= argc) return "missing value after " + std::string(a);
        const char* v = argv[++i];
        if (a == "--settings") {
            opt.launch.settingsPath = v;
        } else if (a == "--root") {
            opt.launch.packageRoot = v;
        } else if (a == "--writable") {
            opt.launch.writablePath = v;
            if (!opt.launch.writablePath.ends_with('/')) opt.launch.writablePath += '/';
        } else if (a == "--port") {
            std::optional<long> port = parseWhole(v, 1, 65535);
            if (!port) return "bad port " + std::string(v);
            opt.launch.overrides.port = static_cast<int>(*port);
        } else if (a == "--frames") {
            opt.frames = parseWhole(v, 0, 100000000);
            if (!opt.frames) return "bad frame count " + std::string(v);
        } else if (a == "--timeout") {
            std::optional<long> t = parseWhole(v, 1, 3600);
            if (!t) return "bad time-out " + std::string(v);
            opt.timeout = static_cast<double>(*t);
        } else {
            return "unknown option " + std::string(a);
        }
    }
    return std::nullopt;
}

// Watches the running client at the start of every frame.
class Watch {
public:
    enum class Outcome { Running, InCity, Failed };

    explicit Watch(double timeout) : timeout_(timeout), start_(clocks::monotonicSeconds()) {}

    void check() {
        if (outcome_ != Outcome::Running) return;
        if (gGameUI && gGameUI->getUIRoot() && gGameUI->getUIRootName() == GameUI::kCityView) {
            finish(Outcome::InCity, {});
        } else if (gGameUI && !gGameUI->lastPanelText().empty()) {
            finish(Outcome::Failed, gGameUI->lastPanelText());
        } else if (!gGameUI) {
            finish(Outcome::Failed, "the client is not running");
        } else if (seconds() > timeout_) {
            finish(Outcome::Failed,
                   "not in the city after " + std::to_string(int(timeout_)) + " s");
        }
    }
    Outcome outcome() const { return outcome_; }
    const std::string& error() const { return error_; }
    double seconds() const { return clocks::monotonicSeconds() - start_; }

private:
    void finish(Outcome outcome, std::string error) {
        outcome_ = outcome;
        error_ = std::move(error);
        engine::Director::instance().end();
    }
    double timeout_;
    double start_;
    Outcome outcome_ = Outcome::Running;
    std::string error_;
};

void printSummary(int64_t frames, double seconds) {
    GameModel& model = *gGameModel;
    const Value items = model.items().getItems();
    const size_t itemCount = items.isTable() ? items.asTable().size() : 0;
    std::printf("summary: player %s level %lld, %zu heroes, %zu items, %lld frames, %.2f s\n",
                model.player().getString("name").c_str(),
                static_cast<long long>(model.player().getInt("level")), model.cards().getCardsNum(),
                itemCount, static_cast<long long>(frames), seconds);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    if (std::optional<std::string> bad = parseArgs(argc, argv, opt)) {
        std::fprintf(stderr, "gameclient: %s\n%.*s", bad->c_str(), int(kUsage.size()),
                     kUsage.data());
        return 2;
    }
    if (!gameMain(opt.launch)) {
        std::fprintf(stderr, "gameclient: the client did not start\n");
        releaseGame();
        return 1;
    }

    engine::Director& director = engine::Director::instance();
    Watch watch(opt.timeout);
    const int hook = director.addFrameStartHook([&watch] { watch.check(); });
    const int64_t firstFrame = director.getTotalFrames();
    if (opt.frames)
        director.runFrames(*opt.frames);
    else
        director.run();
    director.removeFrameStartHook(hook);
    const int64_t frames = director.getTotalFrames() - firstFrame;

    int status = 0;
    switch (watch.outcome()) {
        case Watch::Outcome::InCity:
            printSummary(frames, watch.seconds());
            break;
        case Watch::Outcome::Failed:
            std::fprintf(stderr, "gameclient: %s\n", watch.error().c_str());
            status = 1;
            break;
        case Watch::Outcome::Running:
            std::fprintf(stderr, "gameclient: not in the city after %lld frames\n",
                         static_cast<long long>(frames));
            status = 1;
            break;
    }
    releaseGame();
    return status;
}
