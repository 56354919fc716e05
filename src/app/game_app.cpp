/*
 * Runs one session of the client, from display set-up to shutdown. The constructor loads the
 * libraries and puts up the main scene, whose per-frame update feeds the network, the data model
 * and a background battle. onStartGame then builds the modules, shows the login view and preloads
 * shared resources under it; the login begins once the preload is over. The background battle is a
 * coroutine that simulates a fight in slices and yields to the frame loop while UI tasks run.
 * onClean ends a session once, and hands the objects that may still be on the call stack to a
 * release after the frame.
 */
#include "app/game_app.h"

#include <cmath>
#include <utility>

#include "app/account_fields.h"
#include "app/game_main.h"
#include "app/game_net.h"
#include "app/game_sdk.h"
#include "app/game_ui.h"
#include "app/lib.h"
#include "app/login_screen.h"
#include "app/model_link.h"
#include "app/uieasy_link.h"
#include "base/clock.h"
#include "base/error_hook.h"
#include "base/log.h"
#include "base/random.h"
#include "battle/battle_data_check.h"
#include "battle/gate/gate.h"
#include "battle/map_info.h"
#include "battle/scene.h"
#include "def/app_def.h"
#include "def/game_def.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/scene.h"
#include "engine/task.h"
#include "mvc/view_base.h"
#include "settings/build_settings.h"
#include "settings/display.h"
#include "uieasy/local_settings.h"
#include "uieasy/preload_easy.h"
#include "uieasy/sound_easy.h"
#include "utils/easy/calc_attr.h"
#include "utils/easy/derived_build.h"
#include "utils_ui/cache/cache.h"

GameApp* gGameApp = nullptr;

namespace {

constexpr std::string_view kTag = "[GameApp]";

// The data model as the server link sees it.
NetModel netModel() {
    NetModel m;
    m.syncFromServer = [](const Value& data, Push push) {
        syncModelFromServer(data, push == Push::Yes);
    };
    m.account = [](std::string_view key) { return currentAccountField(key); };
    return m;
}

// The start-up preload: music, the derived lookups, the loading skeletons (each a task of its
// own, whose yields are the preload's), then the shared widget templates at once.
engine::Task preloadBody(GameUI& ui) {
    engine::Task steps[] = {uieasy::preloadMusics(), uieasy::preloadCfgEasy(),
                            uieasy::preloadLoadingSpines()};
    // The tasks run strictly one after another: each is resumed until it stops yielding, and each
    // of its yields is passed on as one of this coroutine's own, so the loader's budget covers the
    // inner work too.
    for (engine::Task& step : steps)
        while (step.resume() == engine::TaskStep::Yielded)
            co_await engine::yieldFrame();
    ui.addCommonUIResourceNode();
}

}  // namespace

// --- Construction ------------------------------------------------------------------------------

GameApp::GameApp(const LaunchOptions& options) : options_(options) {
    gGameApp = this;
    // The clock value is scaled by 1000 before rounding, so 12.345 gives the seed 12345 and starts
    // a fraction of a second apart still get different seeds.
    generalRandom().seed64(static_cast<uint64_t>(std::llround(clocks::deviceTime() * 1000)));
    moreDisplaySettings();
    addSearchPaths();
    printSearchPaths();
    allLibs();
    engine::Director::instance().setDisplayStats(gBuildSettings.SHOW_FPS ? engine::Stats::On
                                                                         : engine::Stats::Off);
    logf(LogLevel::Info, kTag,
         "channel {}, child channel {}, language {}, zone {}, UNIVERSAL_TIMEDELTA {} h, static "
         "files {}, game server {}",
         app::CHANNEL.value_or("nil"), app::CHANNEL_CHILD.value_or("nil"), app::LANGUAGE,
         app::TIMEZONE.value_or("cn"), static_cast<double>(app::UNIVERSAL_TIMEDELTA) / 3600,
         app::STATIC_FILE_URL.value_or("nil"), app::GAME_URL.value_or("nil"));
    createMainScene();
}

GameApp::~GameApp() {
    // A run that was never ended is cleaned here, while the modules that onClean works on still
    // exist.
    if (!isFinished_) onClean();
    // The scheduled update captures this object by raw pointer, so it must be taken off in case
    // the scene is still referenced elsewhere.
    if (scene_) scene_->unscheduleUpdate();
    // The view stack goes before the scene that holds its layers.
    ui_.reset();
    // Cleared only if it still points here, so that destroying an old app does not wipe the
    // pointer to a newer one.
    if (gGameApp == this) gGameApp = nullptr;
}

void GameApp::moreDisplaySettings() {
    gDisplay = computeDisplayGeometry(options_.frameSize, gBuildSettings.DESIGN_RESOLUTION);
    engine::Director::instance().setWinSize(gDisplay.newFrameSize);
    logInfo(kTag, describeDisplayGeometry(gDisplay));
}

void GameApp::addSearchPaths() {
    // NOTE: the desktop's script folder "src" has no counterpart here: the modules are compiled
    // in, so the search paths stay {patch folder, package root}.
}

void GameApp::printSearchPaths() const {
    const engine::FileUtils& files = engine::FileUtils::instance();
    std::string paths;
    for (const std::string& p : files.searchPaths())
        paths += (paths.empty() ? "" : ", ") + p;
    logf(LogLevel::Debug, kTag, "search paths: {}", paths);
    logf(LogLevel::Debug, kTag, "writable path: {}", files.writablePath());
    logf(LogLevel::Debug, kTag, "package root: {}", files.packageRoot());
}

void GameApp::allLibs() {
    Result<void> loaded = lib::loadAll(options_);
    // A failed load throws out of the constructor, so neither the scene nor any module is created.
    if (!loaded) throw StartRefused(loaded.error().message);
    if (options_.isDesktop()) {
        useDesktopSettings();
        easy::buildDerivedNow();
    }
    // The level the launch asked for stands over the build's, on every reload too.
    if (options_.debugLevel) setDEBUG(*options_.debugLevel);
}

void GameApp::createMainScene() {
    scene_ = engine::Scene::create();
    scene_->setName(std::string(kMainSceneName));
    engine::Director::instance().runWithScene(scene_);
    scene_->scheduleUpdate([this](double dt) { onUpdate(dt); });
}

// --- Start -------------------------------------------------------------------------------------

void GameApp::onStartGame(Reloaded reloaded) {
    isReloaded_ = reloaded;
    start(reloaded);
}

// The modules come first because every later step uses ui_. The login view is already the root
// while the preload runs, and afterPreload looks for it there.
void GameApp::start(Reloaded reloaded) {
    initModules();
    // The defaults of the display settings: the stored ones are applied after the preload.
    changeLowFPS(ui::DISPLAY_SETTINGS.highFps ? LowFps::No : LowFps::Yes);
    ui_->switchUI(GameUI::kLoginView, {Value(reloaded == Reloaded::Yes)});
    preloadRes([this] { afterPreload(); });
}

void GameApp::initModules() {
    net_ = std::make_unique<GameNet>();
    net_->setModel(netModel());
    // The closure holds its own copy of the pointer instead of this object, and sees the change
    // when onClean sets the flag.
    net_->setAppFinishing([finishing = finishing_] { return *finishing; });
    logDebug(kTag, "GameNet");

    model_ = makeGameModel();
    logDebug(kTag, "GameModel");

    // On a reload the previous SDK object may still be in use further up the call stack, so it is
    // kept until the frame is over instead of being destroyed by the assignment below.
    if (gGameSdk) releaseAfterFrame(std::shared_ptr<GameSdk>(std::move(gGameSdk)));
    gGameSdk = std::make_unique<GameSdk>();
    gGameSdk->setModelSource(runningSdkModels);
    sdk_ = gGameSdk.get();
    logDebug(kTag, "gGameSdk");

    gCache.init();
    logDebug(kTag, "gCache");

    GameUI::Hooks hooks;
    hooks.reloadGame = [] { reloadGame(); };
    hooks.playMusic = [](std::string_view name) { uieasy::playMusic(name); };
    ui_ = std::make_unique<GameUI>(*this, std::move(hooks));
    logDebug(kTag, "GameUI");

    installPushHost(engine::FileUtils::instance().writablePath());
    installUieasyHost();
}

void GameApp::preloadRes(std::function<void()> onDone) {
    Ref<ViewBase> view =
        ui_->createSimpleView({}, &ui_->baseLayer(), std::string(kPreloadViewName));
    ViewBase* bare = view.get();
    GameUI* ui = ui_.get();
    // The loader belongs to the bare view, so a reload during the preload ends it with the view.
    bare->asyncFor([ui]() -> engine::Task { return preloadBody(*ui); },
                   [bare, onDone = std::move(onDone)](double seconds, AsyncLoad::Reason) {
                       logf(LogLevel::Info, kTag, "preload done in {:.2f} s", seconds);
                       engine::performWithDelay(
                           *bare,
                           [bare, onDone] {
                               // Removing the view can drop its last reference, and with it the
                               // action that holds this closure. The extra reference keeps both
                               // alive until onDone has returned.
                               Ref<ViewBase> keep(bare);
                               bare->removeFromParent();
                               onDone();
                           },
                           kPreloadShowDelay);
                   },
                   kPreloadBudget, kPreloadResumesPerFrame);
}

void GameApp::afterPreload() {
    // The session may have been ended before the preload's callback came.
    if (isFinished_) return;
    uieasy::syncLocalSettings();
    uieasy::openMusic(ui::DISPLAY_SETTINGS.musicOn);
    uieasy::openSound(ui::DISPLAY_SETTINGS.soundOn);
    logf(LogLevel::Info, kTag, "musicOn {}, soundOn {}", ui::DISPLAY_SETTINGS.musicOn,
         ui::DISPLAY_SETTINGS.soundOn);
    if (auto* login = dynamic_cast<LoginScreen*>(ui_->getUIRoot()))
        login->beginShow();
    else
        logWarn(kTag, "the root view is no login screen; the login does not start");
}

// --- The frame loop ----------------------------------------------------------------------------

void GameApp::onUpdate(double dt) {
    // The modules exist only between initModules and onClean, while the scene updates from
    // construction on, hence the null checks below.
    if (isFinished_) return;
    if (net_) net_->update(dt);
    if (model_) updateGameModel(*model_, dt);
    updateBackupCoroutine(dt);
}

void GameApp::changeLowFPS(LowFps isLow) {
    engine::Director::instance().setAnimationInterval(
        isLow == LowFps::Yes ? game::ANIMATION_INTERVAL_LOW : game::ANIMATION_INTERVAL);
}

void GameApp::setUICoroutineFlag(TaskRunning running) {
    // A count, not a switch: after two Yes calls and one No it stands at 1 and the background
    // battle stays paused. Each Yes needs its matching No.
    uiCoroutineFlag_ += running == TaskRunning::Yes ? 1 : -1;
}

void GameApp::updateBackupCoroutine(double dt) {
    if (uiCoroutineFlag_ > 0) return;
    if (backupCoroutineLoader_ && backupCoroutineLoader_->isRunning())
        backupCoroutineLoader_->update(dt);
}

void GameApp::startBackupBattleCoroutine(const Value& battleInput) {
    if (!backupCoroutineLoader_) backupCoroutineLoader_ = std::make_unique<AsyncLoad>(this);
    // The task keeps its own copy of the input; the loader ends a battle still running first.
    auto body = [this, input = battleInput]() -> engine::Task { return backupBattle(input); };
    backupCoroutineLoader_->init(std::move(body), {}, kBackupBudget, AsyncLoad::Kind::Background,
                                 kBackupResumesPerFrame);
}

// The input is taken by value because the coroutine outlives the call that created it and reads
// the input again after its yields.
engine::Task GameApp::backupBattle(Value input) {
    // The calculator is built here when a battle arrives before it, as hero attributes build it.
    Value battleData = easy::calcAttrHelperNow().getNormalBattleData(input);
    battleData.set("serverFmtData", input);
    // The server's record is outside input: a refused one gives an error instead of a battle.
    if (auto checked = battle::checkBattleData(battleData); !checked) {
        logf(LogLevel::Error, kTag, "background battle {} refused: {}",
             input.get("battleId").describe(), checked.error().message);
        lastBackupBattleResult_ =
            makeMap({{"battleId", input.get("battleId")}, {"error", checked.error().message}});
        co_return;
    }
    battleData = battle::withMapInfo(battleData);
    // Ends this resume here, so that preparing the data and setting up the scene do not fall into
    // the same slice.
    co_await engine::yieldFrame();

    battle::Scene scene;
    scene.init(battleData);
    int64_t steps = 0;
    // The step limit stops a battle that never reaches its end; such a battle still leaves a
    // result below, with its step count, and is logged as an error.
    while (!scene.isBattleEnd && steps < battle::kMaxHeadlessTicks) {
        scene.update(game::FRAME_TICK);
        // The count is raised before the test, so with a slice of 10 the yields come after steps
        // 10, 20 and so on, never before the first step.
        if (++steps % kBackupStepsPerResume == 0) co_await engine::yieldFrame();
    }
    Value result = makeTable();
    result.set("battleId", input.get("battleId"));
    // The key is left out when the gate has no result, so readers must allow for its absence.
    if (!scene.gate->result.empty()) result.set("result", Value(scene.gate->result));
    result.set("steps", Value(steps));
    if (scene.isBattleEnd) {
        logf(LogLevel::Info, kTag, "background battle {} finished: {} after {} steps",
             input.get("battleId").describe(), scene.gate->result, steps);
    } else {
        logf(LogLevel::Error, kTag, "background battle {} did not end within {} steps; stopped",
             input.get("battleId").describe(), steps);
    }
    lastBackupBattleResult_ = std::move(result);
}

// --- The end of a run --------------------------------------------------------------------------

void GameApp::onClean() {
    if (isFinished_) return;
    // Set before any teardown, so a call back into onClean from the steps below returns at once
    // and onUpdate does nothing more.
    isFinished_ = true;
    *finishing_ = true;
    // A background battle of this run ends with it.
    if (backupCoroutineLoader_) backupCoroutineLoader_->overNoCallBack();
    // The model and the views are cleaned while the network object still exists; it is shut down
    // after them and released last, together with the model, once the frame is over. The move
    // leaves net_ null.
    if (model_) cleanGameModel(*model_);
    if (ui_) ui_->clean();
    gCache.clean();
    if (net_) net_->shutDown(NoCloseHandler::Yes);
    releaseAfterFrame(std::shared_ptr<GameNet>(std::move(net_)));
    releaseAfterFrame(std::move(model_));
}

void GameApp::onEnd() {
    onClean();
    engine::Director::instance().end();
}
