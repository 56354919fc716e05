// gameclient: the client program. Starts the client through its entry sequence and runs its
// frames until the login has reached the city, then prints a summary of the merged player data
// and ends. A panel shown before the city (a connection or login error) ends the run with its
// text and a non-zero status, as does a run that is not in the city within the time-out.
//
// With --window the client draws in a desktop window and stays open in the city until the window
// is closed (or --frames have run); the summary or the error prints when it is known.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/game_main.h"
#include "app/game_ui.h"
#include "base/clock.h"
#include "base/log.h"
#include "base/value.h"
#include "battle_run.h"
#include "engine/director.h"
#include "engine/sdl/window.h"
#include "models/cards.h"
#include "models/game_model.h"
#include "models/items.h"
#include "models/plain_models.h"

namespace {

constexpr std::string_view kUsage =
    "usage: gameclient [--settings FILE] [--port N] [--root DIR] [--writable DIR]\n"
    "                  [--frames N] [--timeout SECONDS] [--window [--screenshot FILE.png]]\n"
    "                  [--battle FILE.json]\n"
    "  --settings    the deployment settings (default <root>/res/settings.json)\n"
    "  --port        the game server's port, in place of the settings' {port}\n"
    "  --root        the folder that holds res/ (default .)\n"
    "  --writable    the client's writable folder (default $HOME/.local/share/gameclient/)\n"
    "  --frames      run at most N frames: on the virtual clock, or with --window in real time\n"
    "  --timeout     seconds to reach the city before giving up (default 30)\n"
    "  --window      draw in a window (needs a display) and stay open until it is closed\n"
    "  --screenshot  with --window and --frames: write the window's contents after the frames\n"
    "  --battle      developer build: once in the city, watch this battle record, then back to "
    "the\n"
    "                city (the time-out then counts to the return, default 600)\n";

struct Options {
    LaunchOptions launch;
    std::optional<long> frames;
    double timeout = 30;
    bool window = false;
    std::string screenshot;
    std::string battle;
    bool timeoutGiven = false;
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
        if (a == "--window") {
            opt.window = true;
            continue;
        }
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
            opt.timeoutGiven = true;
        } else if (a == "--battle") {
            opt.battle = v;
        } else if (a == "--screenshot") {
            opt.screenshot = v;
        } else {
            return "unknown option " + std::string(a);
        }
    }
    if (!opt.screenshot.empty() && !opt.window) return "--screenshot needs --window";
    if (!opt.screenshot.empty() && opt.frames.value_or(0) < 1)
        return "--screenshot needs --frames N of 1 or more";
    if (!opt.battle.empty() && !opt.timeoutGiven) opt.timeout = 600;
    return std::nullopt;
}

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

// Watches the running client at the start of every frame and reports the outcome once it is
// known: the summary in the city, else the error. Headless, the outcome ends the run; in the
// window the client goes on until the window closes.
class Watch {
public:
    enum class Outcome { Running, InCity, Failed };
    enum class OnOutcome { End, GoOn };

    Watch(double timeout, OnOutcome onOutcome)
        : timeout_(timeout),
          onOutcome_(onOutcome),
          start_(clocks::monotonicSeconds()),
          firstFrame_(engine::Director::instance().getTotalFrames()) {}

    void check() {
        if (outcome_ != Outcome::Running) return;
        if (gGameUI && gGameUI->getUIRoot() && gGameUI->getUIRootName() == GameUI::kCityView) {
            printSummary(frames(), seconds());
            finish(Outcome::InCity);
        } else if (gGameUI && !gGameUI->lastPanelText().empty()) {
            fail(gGameUI->lastPanelText());
        } else if (!gGameUI) {
            fail("the client is not running");
        } else if (seconds() > timeout_) {
            fail("not in the city after " + std::to_string(int(timeout_)) + " s");
        }
    }
    Outcome outcome() const { return outcome_; }
    int64_t frames() const { return engine::Director::instance().getTotalFrames() - firstFrame_; }
    double seconds() const { return clocks::monotonicSeconds() - start_; }

private:
    void fail(const std::string& error) {
        std::fprintf(stderr, "gameclient: %s\n", error.c_str());
        finish(Outcome::Failed);
    }
    void finish(Outcome outcome) {
        outcome_ = outcome;
        if (onOutcome_ == OnOutcome::End) engine::Director::instance().end();
    }
    double timeout_;
    OnOutcome onOutcome_;
    double start_;
    int64_t firstFrame_;
    Outcome outcome_ = Outcome::Running;
};

// The window's work after each frame: draw, the screenshot once the frames have run, present,
// input.
class WindowFrames {
public:
    WindowFrames(engine::sdl::Window& window, const Options& opt) : window_(window), opt_(opt) {}

    void afterFrame() {
        window_.draw();
        if (opt_.frames && ++drawn_ >= *opt_.frames) {
            if (!opt_.screenshot.empty()) {
                if (Result<void> saved = window_.saveScreenshot(opt_.screenshot); !saved)
                    error_ = "cannot write " + opt_.screenshot + ": " + saved.error().message;
            }
            engine::Director::instance().end();
        }
        window_.present();
        window_.pollEvents();
    }
    const std::string& error() const { return error_; }

private:
    engine::sdl::Window& window_;
    const Options& opt_;
    int64_t drawn_ = 0;
    std::string error_;
};

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    if (std::optional<std::string> bad = parseArgs(argc, argv, opt)) {
        std::fprintf(stderr, "gameclient: %s\n%.*s", bad->c_str(), int(kUsage.size()),
                     kUsage.data());
        return 2;
    }
    std::optional<Value> battleRecord;
    if (!opt.battle.empty()) {
        Result<Value> record = BattleRun::read(opt.battle);
        if (!record) {
            std::fprintf(stderr, "gameclient: %s\n", record.error().message.c_str());
            return 2;
        }
        battleRecord = std::move(*record);
    }
    // The window opens first: the client lays itself out for its size.
    std::unique_ptr<engine::sdl::Window> window;
    if (opt.window) {
        Result<std::unique_ptr<engine::sdl::Window>> opened = engine::sdl::Window::open({});
        if (!opened) {
            std::fprintf(stderr, "gameclient: cannot open the window: %s\n",
                         opened.error().message.c_str());
            return 1;
        }
        window = std::move(*opened);
        opt.launch.frameSize = window->pixelSize();
    }
    if (!gameMain(opt.launch)) {
        std::fprintf(stderr, "gameclient: the client did not start\n");
        releaseGame();
        return 1;
    }

    engine::Director& director = engine::Director::instance();
    // Before the watch: its hook runs first.
    std::optional<BattleRun> battle;
    if (battleRecord) battle.emplace(*battleRecord, window ? BattleWindow::Yes : BattleWindow::No);
    Watch watch(opt.timeout, window ? Watch::OnOutcome::GoOn : Watch::OnOutcome::End);
    const int hook = director.addFrameStartHook([&watch] { watch.check(); });
    std::string windowError;
    if (window) {
        WindowFrames frames(*window, opt);
        if (opt.frames.value_or(1) > 0) director.run([&frames] { frames.afterFrame(); });
        windowError = frames.error();
    } else if (opt.frames) {
        director.runFrames(*opt.frames);
    } else {
        director.run();
    }
    director.removeFrameStartHook(hook);

    int status = watch.outcome() == Watch::Outcome::InCity ? 0 : 1;
    if (watch.outcome() == Watch::Outcome::Running) {
        std::fprintf(stderr, "gameclient: not in the city after %lld frames\n",
                     static_cast<long long>(watch.frames()));
    }
    if (!windowError.empty()) {
        std::fprintf(stderr, "gameclient: %s\n", windowError.c_str());
        status = 1;
    }
    releaseGame();
    window.reset();
    return status;
}
