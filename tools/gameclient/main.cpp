// gameclient: the client program. Starts the client through its entry sequence and runs its
// frames until the login has reached the city, then prints a summary of the merged player data
// and ends. A panel shown before the city (a connection or login error) ends the run with its
// text and a non-zero status, as does a run that is not in the city within the time-out.
//
// With --window the client draws in a desktop window and stays open in the city until the window
// is closed (or --frames have run); the summary or the error prints when it is known.
//
// With --drive FILE (repeatable) the run follows the drives' steps from start-up instead
// (app/drive.h, docs/drive.md), and --open stacks a view once they are done and the client is in
// the city. Headless the run then ends with the summary as the last line of its output; in a
// window the summary prints and the window stays open. A failing step prints its report and ends
// the run with status 1.
//
// The log prints what the client does (DEBUG 0 in a release build; --debug 2, a developer
// build's level, adds the texts of replies and pushes); --log FILE writes all of it to a file
// too, and --quiet leaves the console only the summary and the errors. --help prints the usage;
// an unknown option, a bad value or settings and content that do not load end the run before
// it starts with one line and status 2.

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/drive.h"
#include "app/game_main.h"
#include "app/game_ui.h"
#include "base/clock.h"
#include "base/file.h"
#include "base/json.h"
#include "base/log.h"
#include "base/value.h"
#include "battle_run.h"
#include "engine/director.h"
#include "engine/sdl/window.h"
#include "models/cards.h"
#include "models/game_model.h"
#include "models/items.h"
#include "models/plain_models.h"
#include "mvc/view_registry.h"
#include "program_args.h"

namespace {

constexpr std::string_view kUsage =
    "usage: gameclient [--settings FILE] [--port N] [--root DIR] [--writable DIR] [--art DIR]\n"
    "                  [--frames N] [--timeout SECONDS] [--window [--screenshot FILE.png]]\n"
    "                  [--drive FILE.json]... [--open VIEW [--args JSON] [--dump FILE.json]]\n"
    "                  [--battle FILE.json] [--platform NAME] [--device-time SECONDS]\n"
    "                  [--debug 0|1|2] [--log FILE] [--quiet]\n"
    "  --settings    the deployment settings (default <root>/res/settings.json)\n"
    "  --port        the game server's port, in place of the settings' {port}\n"
    "  --root        the folder that holds res/ (default .)\n"
    "  --writable    the client's writable folder (default $HOME/.local/share/gameclient/)\n"
    "  --art         the folder of the package's drawn pictures (BUILD/art, written by the\n"
    "                build): the window draws them in place of the placeholders\n"
    "  --frames      run at most N frames: on the virtual clock, or with --window in real time\n"
    "  --timeout     seconds to reach the city before giving up (default 30)\n"
    "  --window      draw in a window (needs a display) and stay open until it is closed\n"
    "  --screenshot  with --window and --frames: write the window's contents after the frames\n"
    "  --drive       run the steps of a drive file from start-up (docs/drive.md); repeatable,\n"
    "                the files run in order; the run ends after the last step (a window stays)\n"
    "  --open        once the drives are done and the client is in the city, stack the view\n"
    "  --args        with --open: the view's arguments, a JSON list (default [])\n"
    "  --dump        with --open: write the view's node tree once it is shown and still\n"
    "  --battle      developer build: once the drives are done and the client is in the city,\n"
    "                watch this battle record, then back to the city (the time-out then counts\n"
    "                to the return, default 600)\n"
    "  --platform    developer build: run as that platform (windows, linux, mac, android,\n"
    "                iphone, ipad), so the steps the desktop skips (the version check) run\n"
    "  --device-time developer build: the device clock stands at SECONDS (Unix time) for the\n"
    "                whole run, so the server clock reads the time of the last reply that set it\n"
    "                and countdowns read the same in every run\n"
    "  --debug       the DEBUG level: 0 (a release build's) logs what the client does, 2 (a\n"
    "                developer build's) adds the texts of replies and pushes, shortened\n"
    "  --log         write the whole log to FILE as well\n"
    "  --quiet       print only the summary or the error\n"
    "  --help, -h    print this and end\n"
    "the drives, --open and --dump: docs/drive.md\n";

struct Options {
    LaunchOptions launch;
    bool help = false;
    std::string logFile;
    bool quiet = false;
    std::optional<long> frames;
    double timeout = 30;
    bool window = false;
    std::string screenshot;
    std::vector<std::string> drives;
    std::string open;
    std::optional<std::string> openArgs;
    std::string dump;
    std::string battle;
    std::optional<double> deviceTime;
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

using Fault = std::optional<std::string>;

// One option: its name, whether a value follows it, and what it sets (a fault for a bad value).
struct OptionRow {
    std::string_view name;
    bool takesValue;
    Fault (*take)(Options& opt, const char* value);
};

Fault askForHelp(Options& o, const char*) {
    o.help = true;
    return {};
}

constexpr OptionRow kOptions[] = {
    {"--help", false, askForHelp},
    {"-h", false, askForHelp},
    {"--window", false,
     [](Options& o, const char*) -> Fault {
         o.window = true;
         return {};
     }},
    {"--settings", true,
     [](Options& o, const char* v) -> Fault {
         o.launch.settingsPath = v;
         return {};
     }},
    {"--root", true,
     [](Options& o, const char* v) -> Fault {
         o.launch.packageRoot = v;
         return {};
     }},
    {"--art", true,
     [](Options& o, const char* v) -> Fault {
         o.launch.artFolder = v;
         return {};
     }},
    {"--writable", true,
     [](Options& o, const char* v) -> Fault {
         o.launch.writablePath = v;
         if (!o.launch.writablePath.ends_with('/')) o.launch.writablePath += '/';
         return {};
     }},
    {"--port", true,
     [](Options& o, const char* v) -> Fault {
         std::optional<long> port = parseWhole(v, 1, 65535);
         if (!port) return "bad port " + std::string(v);
         o.launch.overrides.port = static_cast<int>(*port);
         return {};
     }},
    {"--frames", true,
     [](Options& o, const char* v) -> Fault {
         o.frames = parseWhole(v, 0, 100000000);
         if (!o.frames) return "bad frame count " + std::string(v);
         return {};
     }},
    {"--timeout", true,
     [](Options& o, const char* v) -> Fault {
         std::optional<long> t = parseWhole(v, 1, 3600);
         if (!t) return "bad time-out " + std::string(v);
         o.timeout = static_cast<double>(*t);
         o.timeoutGiven = true;
         return {};
     }},
    {"--battle", true,
     [](Options& o, const char* v) -> Fault {
#ifdef GAME_DEVELOPER_BUILD
         o.battle = v;
         return {};
#else
         (void)o;
         (void)v;
         return std::string("--battle is an option of the developer build");
#endif
     }},
    {"--screenshot", true,
     [](Options& o, const char* v) -> Fault {
         if (!hasExtension(v, ".png"))
             return "--screenshot writes a PNG picture: name it FILE.png, not " + std::string(v);
         o.screenshot = v;
         return {};
     }},
    {"--drive", true,
     [](Options& o, const char* v) -> Fault {
         o.drives.emplace_back(v);
         return {};
     }},
    {"--open", true,
     [](Options& o, const char* v) -> Fault {
         o.open = v;
         return {};
     }},
    {"--args", true,
     [](Options& o, const char* v) -> Fault {
         o.openArgs = v;
         return {};
     }},
    {"--dump", true,
     [](Options& o, const char* v) -> Fault {
         o.dump = v;
         return {};
     }},
    {"--device-time", true,
     [](Options& o, const char* v) -> Fault {
#ifdef GAME_DEVELOPER_BUILD
         std::optional<long> t = parseWhole(v, 0, 4102444800);
         if (!t) return "bad device time " + std::string(v);
         o.deviceTime = static_cast<double>(*t);
         return {};
#else
         (void)o;
         (void)v;
         return std::string("--device-time is an option of the developer build");
#endif
     }},
    {"--platform", true,
     [](Options& o, const char* v) -> Fault {
#ifdef GAME_DEVELOPER_BUILD
         static constexpr std::pair<std::string_view, app::Platform> kPlatforms[] = {
             {"windows", app::Platform::Windows}, {"linux", app::Platform::Linux},
             {"mac", app::Platform::Mac},         {"android", app::Platform::Android},
             {"iphone", app::Platform::IPhone},   {"ipad", app::Platform::IPad}};
         for (const auto& [name, platform] : kPlatforms) {
             if (name != v) continue;
             o.launch.platform = platform;
             return {};
         }
         return "--platform is windows, linux, mac, android, iphone or ipad, not " + std::string(v);
#else
         (void)o;
         (void)v;
         return std::string("--platform is an option of the developer build");
#endif
     }},
    {"--debug", true,
     [](Options& o, const char* v) -> Fault {
         std::optional<long> level = parseWhole(v, 0, 2);
         if (!level) return "--debug is 0, 1 or 2, not " + std::string(v);
         o.launch.debugLevel = static_cast<int>(*level);
         return {};
     }},
    {"--log", true,
     [](Options& o, const char* v) -> Fault {
         o.logFile = v;
         return {};
     }},
    {"--quiet", false,
     [](Options& o, const char*) -> Fault {
         o.quiet = true;
         return {};
     }},
};

// The options that go with others.
Fault checkTogether(const Options& opt) {
    if (!opt.screenshot.empty() && !opt.window) return "--screenshot needs --window";
    if (!opt.screenshot.empty() && opt.frames.value_or(0) < 1)
        return "--screenshot needs --frames N of 1 or more";
    if (opt.open.empty() && (opt.openArgs || !opt.dump.empty()))
        return "--args and --dump go with --open";
    return {};
}

// What is wrong with the arguments: one line, and for an option that is not one of the table's
// the usage after it.
struct ArgsFault {
    std::string line;
    std::string unknownOption;
};

std::optional<ArgsFault> parseArgs(int argc, char** argv, Options& opt) {
    Result<app::SettingsOverrides> env = app::SettingsOverrides::fromEnvironment();
    if (!env) return ArgsFault{env.error().message, {}};
    opt.launch.overrides = *env;
    opt.launch.writablePath = defaultWritablePath();
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        const OptionRow* row = nullptr;
        for (const OptionRow& r : kOptions)
            if (r.name == a) row = &r;
        if (!row) return ArgsFault{{}, std::string(a)};
        const char* value = nullptr;
        if (row->takesValue) {
            if (i + 1 >= argc) return ArgsFault{std::string(a) + " needs a value", {}};
            value = argv[++i];
        }
        if (Fault fault = row->take(opt, value)) return ArgsFault{*fault, {}};
    }
    if (opt.help) return std::nullopt;
    if (Fault fault = checkTogether(opt)) return ArgsFault{*fault, {}};
    if (!opt.battle.empty() && !opt.timeoutGiven) opt.timeout = 600;
    return std::nullopt;
}

// The steps of the drives and of --open, read before start-up; a refusal is one line.
Result<std::vector<drive::Step>> loadSteps(const Options& opt) {
    std::vector<drive::Step> steps;
    for (const std::string& file : opt.drives) {
        Result<std::vector<drive::Step>> loaded = drive::loadDrive(file);
        if (!loaded) return loaded.error();
        for (drive::Step& step : *loaded) {
            if (step.kind == drive::StepKind::Shot && !opt.window)
                return Error{step.origin + ": a shot needs --window"};
            steps.push_back(std::move(step));
        }
    }
    if (opt.open.empty()) return steps;
    if (!mvc::findView(opt.open)) return Error{"--open: no screen is named " + opt.open};
    std::vector<Value> args;
    if (opt.openArgs) {
        Result<Value> list = jsonDecode(*opt.openArgs);
        const Table* t = list ? list->tablePtr() : nullptr;
        if (!t || (!t->empty() && !t->isSequence()))
            return Error{"--args is not a JSON list: " + *opt.openArgs};
        t->forEachIndex([&](int64_t, const Value& v) { args.push_back(v); });
    }
    for (drive::Step& step : drive::openSteps(opt.open, std::move(args), opt.dump, opt.timeout))
        steps.push_back(std::move(step));
    return steps;
}

std::string summaryLine(int64_t frames, double seconds) {
    GameModel& model = *gGameModel;
    const Value items = model.items().getItems();
    const size_t itemCount = items.isTable() ? items.asTable().size() : 0;
    char line[512];
    std::snprintf(line, sizeof line,
                  "summary: player %s level %lld, %zu heroes, %zu items, %lld frames, %.2f s",
                  model.player().getString("name").c_str(),
                  static_cast<long long>(model.player().getInt("level")),
                  model.cards().getCardsNum(), itemCount, static_cast<long long>(frames), seconds);
    return line;
}

// The screen the client shows: the root view and the view on top of it.
std::string whereItStands() {
    if (!gGameUI || gGameUI->getUIRootName().empty()) return "no screen";
    std::string where = "the view " + std::string(gGameUI->getUIRootName());
    if (ViewBase* top = gGameUI->getStackTopView())
        where += " under " + std::string(top->getViewName());
    return where;
}

// Where the run's own lines (the summary, the errors) and the log's lines go: the console and,
// with --log, the file as well, every line. --quiet leaves the console the run's own lines and
// the log's errors.
class RunOutput {
public:
    ~RunOutput() { end(); }

    Fault open(const std::string& logFile, bool quiet) {
        if (!logFile.empty()) {
            file_ = std::fopen(logFile.c_str(), "w");
            if (!file_) return "cannot write the log file " + logFile;
        }
        if (!quiet && !file_) return {};
        previous_ = setLogSink([this, quiet](LogLevel level, std::string_view line) {
            toFile(line);
            if (!quiet || level == LogLevel::Error) writeToConsole(level, line);
        });
        installed_ = true;
        return {};
    }
    void print(FILE* console, const std::string& text) {
        toFile(text);
        std::fprintf(console, "%s\n", text.c_str());
        std::fflush(console);
    }
    void end() {
        if (installed_) setLogSink(std::move(previous_));
        installed_ = false;
        if (file_) std::fclose(file_);
        file_ = nullptr;
    }

private:
    void toFile(std::string_view line) {
        if (!file_) return;
        std::fwrite(line.data(), 1, line.size(), file_);
        std::fputc('\n', file_);
        std::fflush(file_);
    }
    std::FILE* file_ = nullptr;
    bool installed_ = false;
    LogSink previous_;
};

RunOutput& output() {
    static RunOutput o;
    return o;
}

void printLine(const std::string& line) {
    output().print(stdout, line);
}

void printError(const std::string& text) {
    output().print(stderr, "gameclient: " + text);
}

// Frames and seconds since the client started.
class RunClock {
public:
    RunClock()
        : start_(clocks::monotonicSeconds()),
          firstFrame_(engine::Director::instance().getTotalFrames()) {}
    int64_t frames() const { return engine::Director::instance().getTotalFrames() - firstFrame_; }
    double seconds() const { return clocks::monotonicSeconds() - start_; }

private:
    double start_;
    int64_t firstFrame_;
};

// Watches the running client at the start of every frame and reports the outcome once it is
// known: the summary in the city, else the error. Headless, the outcome ends the run; in the
// window the client goes on until the window closes.
class Watch {
public:
    enum class Outcome { Running, InCity, Failed };
    enum class OnOutcome { End, GoOn };

    // The watch looks only while ready() says so (a battle still to be watched).
    Watch(double timeout, OnOutcome onOutcome, std::function<bool()> ready)
        : timeout_(timeout), onOutcome_(onOutcome), ready_(std::move(ready)) {}

    void check() {
        if (outcome_ != Outcome::Running) return;
        if (!ready_()) {
            if (clock_.seconds() > timeout_)
                fail("not back in the city after " + std::to_string(int(timeout_)) + " s");
            return;
        }
        if (gGameUI && gGameUI->getUIRoot() && gGameUI->getUIRootName() == GameUI::kCityView) {
            printLine(summaryLine(clock_.frames(), clock_.seconds()));
            finish(Outcome::InCity);
        } else if (gGameUI && !gGameUI->lastPanelText().empty()) {
            fail(gGameUI->lastPanelText());
        } else if (!gGameUI) {
            fail("the client is not running");
        } else if (clock_.seconds() > timeout_) {
            fail("not in the city after " + std::to_string(int(timeout_)) + " s");
        }
    }
    Outcome outcome() const { return outcome_; }
    int64_t frames() const { return clock_.frames(); }

private:
    void fail(const std::string& error) {
        printError(error);
        finish(Outcome::Failed);
    }
    void finish(Outcome outcome) {
        outcome_ = outcome;
        if (onOutcome_ == OnOutcome::End) engine::Director::instance().end();
    }
    double timeout_;
    OnOutcome onOutcome_;
    std::function<bool()> ready_;
    RunClock clock_;
    Outcome outcome_ = Outcome::Running;
};

// Runs the drive at the start of every frame, before the frame's updates. Headless, its end ends
// the run and the summary waits to be the last line; in the window the summary prints at once and
// the window stays open. A failing step ends the run either way.
class DriveWatch {
public:
    // End the run, go on (the window stays) with the summary printed, or go on quietly (the
    // city's watch reports the run once a battle after the drives is over).
    enum class OnDone { End, GoOn, Continue };

    DriveWatch(std::vector<drive::Step> steps, drive::Driver::Shot shot, OnDone onDone)
        : driver_(std::move(steps), std::move(shot)), onDone_(onDone) {}

    void check() {
        if (reported_) return;
        const drive::Driver::State state = driver_.tick();
        if (state == drive::Driver::State::Running) return;
        reported_ = true;
        if (state == drive::Driver::State::Failed) {
            printError(driver_.failureLine() + "\n" + driver_.failureState());
            engine::Director::instance().end();
            return;
        }
        if (onDone_ == OnDone::Continue) return;
        summary_ = summaryLine(clock_.frames(), clock_.seconds());
        if (onDone_ == OnDone::GoOn) {
            printLine(summary_);
            summary_.clear();
        } else {
            engine::Director::instance().end();
        }
    }
    drive::Driver::State state() const { return driver_.state(); }
    // What the drive was at when the run ended before it did.
    std::string unfinished() const {
        return "the drive was not done after " + std::to_string(clock_.frames()) +
               " frames (at step " + std::to_string(driver_.current() + 1) + " of " +
               std::to_string(driver_.stepCount()) + ")";
    }
    // The summary still to print, once nothing else will.
    const std::string& summary() const { return summary_; }

private:
    drive::Driver driver_;
    OnDone onDone_;
    RunClock clock_;
    bool reported_ = false;
    std::string summary_;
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
                if (Result<void> saved = window_.saveScreenshot(opt_.screenshot); !saved) {
                    error_ = "cannot write " + opt_.screenshot + ": " + saved.error().message;
                } else {
                    // Pictures without a file drawn in it (none where --art covers the screen).
                    logf(LogLevel::Info, "[window]", "screenshot {}: {} placeholders drawn",
                         opt_.screenshot, window_.lastDrawStats().placeholders);
                    shot_ = true;
                }
            }
            engine::Director::instance().end();
        }
        window_.present();
        window_.pollEvents();
    }
    const std::string& error() const { return error_; }
    // Whether the frames ran out and the screenshot was written.
    bool shot() const { return shot_; }

private:
    engine::sdl::Window& window_;
    const Options& opt_;
    int64_t drawn_ = 0;
    std::string error_;
    bool shot_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    if (std::optional<ArgsFault> bad = parseArgs(argc, argv, opt)) {
        if (!bad->unknownOption.empty())
            return program_args::refuseOption("gameclient", bad->unknownOption, kUsage);
        return program_args::refuse("gameclient", bad->line);
    }
    if (opt.help) return program_args::printUsage(kUsage);
    if (Fault fault = output().open(opt.logFile, opt.quiet))
        return program_args::refuse("gameclient", *fault);
    Result<std::vector<drive::Step>> steps = loadSteps(opt);
    if (!steps) {
        printError(steps.error().message);
        return program_args::kRefused;
    }
    if (opt.deviceTime) clocks::setDeviceTimeSource([t = *opt.deviceTime] { return t; });
    const bool driven = !opt.drives.empty() || !opt.open.empty();
    // The window opens first: the client lays itself out for its size.
    std::unique_ptr<engine::sdl::Window> window;
    if (opt.window) {
        Result<std::unique_ptr<engine::sdl::Window>> opened = engine::sdl::Window::open({});
        if (!opened) {
            printError("cannot open the window: " + opened.error().message);
            return 1;
        }
        window = std::move(*opened);
        opt.launch.frameSize = window->pixelSize();
    }
    // A start that fails has said why in its one line.
    if (const StartOutcome started = gameMain(opt.launch); started != StartOutcome::Started) {
        releaseGame();
        return started == StartOutcome::Refused ? program_args::kRefused : 1;
    }
    // The battle record is checked against the design tables, which the start has loaded.
    std::optional<Value> battleRecord;
    if (!opt.battle.empty()) {
        Result<Value> record = BattleRun::read(opt.battle);
        if (!record) {
            printError(record.error().message);
            releaseGame();
            return program_args::kRefused;
        }
        battleRecord = std::move(*record);
    }

    engine::Director& director = engine::Director::instance();
    std::optional<Watch> watch;
    std::optional<DriveWatch> driveWatch;
    std::optional<BattleRun> battle;
    std::vector<int> hooks;
    if (driven) {
        drive::Driver::Shot shot;
        if (window) {
            shot = [&window](const std::string& file) {
                window->draw();
                return window->saveScreenshot(file);
            };
        }
        // A battle after the drives: the city's watch ends the run once the battle is back.
        const DriveWatch::OnDone onDone = battleRecord ? DriveWatch::OnDone::Continue
                                          : window     ? DriveWatch::OnDone::GoOn
                                                       : DriveWatch::OnDone::End;
        driveWatch.emplace(std::move(*steps), std::move(shot), onDone);
        hooks.push_back(director.addFrameStartHook([&driveWatch] { driveWatch->check(); }));
    }
    if (battleRecord) {
        // Before the city's watch: its hook runs first, so the watch sees the city only once the
        // battle is over.
        battle.emplace(*battleRecord, window ? BattleWindow::Yes : BattleWindow::No, [&driveWatch] {
            return !driveWatch || driveWatch->state() == drive::Driver::State::Done;
        });
    }
    if (!driven || battleRecord) {
        watch.emplace(opt.timeout, window ? Watch::OnOutcome::GoOn : Watch::OnOutcome::End,
                      [&battle] { return !battle || battle->done(); });
        hooks.push_back(director.addFrameStartHook([&watch] { watch->check(); }));
    }
    std::string windowError;
    bool windowShot = false;
    if (window) {
        WindowFrames frames(*window, opt);
        if (opt.frames.value_or(1) > 0) director.run([&frames] { frames.afterFrame(); });
        windowError = frames.error();
        windowShot = frames.shot();
    } else if (opt.frames) {
        director.runFrames(*opt.frames);
    } else {
        director.run();
    }
    for (int hook : hooks)
        director.removeFrameStartHook(hook);

    int status = 1;
    std::string summary;
    if (driveWatch && driveWatch->state() == drive::Driver::State::Running)
        printError(driveWatch->unfinished());
    if (driveWatch && !watch) {
        if (driveWatch->state() == drive::Driver::State::Done) status = 0;
        summary = driveWatch->summary();
    } else if (!driveWatch || driveWatch->state() == drive::Driver::State::Done) {
        if (watch->outcome() == Watch::Outcome::InCity) status = 0;
        if (watch->outcome() == Watch::Outcome::Running) {
            // A window without a drive leaves the login to the player: its picture is the run.
            if (windowShot && !driven && !battleRecord) {
                status = 0;
                summary = "summary: the window stood at " + whereItStands() + " after " +
                          std::to_string(watch->frames()) + " frames; " + opt.screenshot +
                          " written";
            } else {
                printError("not in the city after " + std::to_string(watch->frames()) + " frames");
            }
        }
    }
    if (battle && battle->failed()) status = 1;
    if (!windowError.empty()) {
        printError(windowError);
        status = 1;
    }
    releaseGame();
    window.reset();
    // Last, after what the client logs as it ends.
    if (!summary.empty()) printLine(summary);
    return status;
}
