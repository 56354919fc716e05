#include "app/game_main.h"

#include <cstdio>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "app/game_app.h"
#include "app/game_sdk.h"
#include "app/game_ui.h"
#include "app/sdk_entry_points.h"
#include "base/error_hook.h"
#include "base/log.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "settings/build_settings.h"
#include "settings/gvars.h"
#include "utils/langtool.h"

namespace {

constexpr std::string_view kTag = "[GameApp]";

LaunchOptions gOptions;
// The running application object; gGameApp points at it.
std::unique_ptr<GameApp> gApp;

// Objects of a released client, freed at the start of the next frame.
struct Released {
    std::vector<std::shared_ptr<void>> objects;
    int hook = 0;
};
Released& released() {
    static Released r;
    return r;
}

void freeReleased() {
    Released& r = released();
    if (r.hook) engine::Director::instance().removeFrameStartHook(r.hook);
    r.hook = 0;
    // Moved out first: freeing an object may release another one.
    while (!r.objects.empty()) {
        std::vector<std::shared_ptr<void>> batch = std::move(r.objects);
        r.objects.clear();
        batch.clear();
    }
}

void globalErrorHook(std::string_view message, std::string_view trace) {
    static bool inHook = false;
    // Through the log, so that a log file holds it too; the line end is the log's.
    std::string text = errorBlock(message, trace);
    text.pop_back();
    logError("", text);
    if (inHook || !editorEnabled() || !gGameUI) return;
    // The error box, with the game paused until its OK; an error while showing it is only
    // printed.
    inHook = true;
    try {
        engine::Director::instance().pause();
        gGameUI->showErrorPanel(std::string(message),
                                [] { engine::Director::instance().resume(); });
    } catch (const std::exception& e) {
        engine::Director::instance().resume();
        logError("", std::string("error hook: ") + e.what());
    }
    inHook = false;
}

// Ends the running GameApp, if any; it is freed at the start of the next frame.
void releaseRunningApp() {
    if (gApp) {
        gApp->onClean();
        releaseAfterFrame(std::shared_ptr<GameApp>(std::move(gApp)));
    }
    gGameApp = nullptr;
}

// Builds and starts a GameApp; a failure is reported in one line and leaves no client. A fault
// (not a refused input) shows where it was raised in a developer build.
StartOutcome startApp(Reloaded reloaded) {
    StartOutcome outcome = StartOutcome::Failed;
    std::string message;
    std::string trace;
    try {
        gApp = std::make_unique<GameApp>(gOptions);
        gApp->onStartGame(reloaded);
        return StartOutcome::Started;
    } catch (const StartRefused& e) {
        outcome = StartOutcome::Refused;
        message = e.what();
    } catch (const ClientError& e) {
        message = e.what();
        trace = e.trace();
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
        message = "unknown error";
    }
    logError("", "Game main run error: " + message);
#ifdef GAME_DEVELOPER_BUILD
    if (!trace.empty()) logError("", trace);
#endif
    releaseRunningApp();
    return outcome;
}

}  // namespace

void releaseAfterFrame(std::shared_ptr<void> object) {
    if (!object) return;
    Released& r = released();
    r.objects.push_back(std::move(object));
    // Installed afresh each time: a Director reset (tests) drops the hooks it holds.
    engine::Director& director = engine::Director::instance();
    if (r.hook) director.removeFrameStartHook(r.hook);
    r.hook = director.addFrameStartHook([] { freeReleased(); });
}

const LaunchOptions& launchOptions() {
    return gOptions;
}

StartOutcome gameMain(LaunchOptions options) {
    logInfo("", "Game Main start...");
    setErrorHook(globalErrorHook);
    installSdkEntryPoints();

    gOptions = std::move(options);
    engine::FileUtils& files = engine::FileUtils::instance();
    files.setWritablePath(gOptions.writablePath);
    files.setPackageRoot(gOptions.packageRoot);
    files.setArtFolder(gOptions.artFolder);
    engine::useFileUtilsForContent();
    GVARS = {};
    return startApp(Reloaded::No);
}

void reloadGame() {
    logInfo(kTag, "reloadGame: the running client is released");
    releaseRunningApp();
    // The new client's library list resets the process state first (lib::resetProcessState):
    // the routes into the old view stack and UI kit, the shared key-value store and the rest.
    logInfo(kTag, "reloadGame: a new client starts");
    startApp(Reloaded::Yes);
}

void exitGame() {
    if (gGameApp) gGameApp->onEnd();
}

void confirmExitGame() {
    if (!gGameUI) return;
    Value options = makeTable();
    options.set("content", langtool::getStr("exit_game"));
    options.set("yesCb", Value::function([](Args) {
                    if (gGameSdk) gGameSdk->exit([](const Value&) {});
                }));
    options.set("noCb", Value::function([](Args) {}));
    gGameUI->showErrorMessagePanel(options);
}

void releaseGame() {
    releaseRunningApp();
    if (gGameSdk) releaseAfterFrame(std::shared_ptr<GameSdk>(std::move(gGameSdk)));
    freeReleased();
    sdkUiRoutes().clear();
    // The Director lives on past the process's statics: what its scene, actions, timers and touch
    // listeners still hold (a screen left stacked, a battle left paused) goes now, while the
    // message bus and the design tables its exit handlers reach are still there.
    engine::Director::instance().reset();
}
