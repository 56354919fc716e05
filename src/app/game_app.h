#pragma once
// GameApp: the application object, one per start or reload, held in gGameApp. It owns the main
// scene and the core singletons, drives them from the per-frame update and runs the background
// battle.
//
// Model:
// - Construction: the display geometry from the frame size, the search paths, the library list
//   (lib.h; on the desktop build the derived lookups too), the frame statistics, and the main
//   scene "MainScene", made the running scene with onUpdate scheduled on it every frame.
// - start (from onStartGame): GameNet, GameModel, gGameSdk, gCache and GameUI, in this order,
//   wired to each other; a 1/60 s frame interval; "login.view" as the root view with the reload
//   flag; then the start-up preload on a bare view of the base layer: music, the derived
//   lookups, the loading skeletons and the shared widget templates, two resumes a frame. One
//   second after it ends the stored local settings are applied and the login screen's
//   beginShow starts the login sequence.
// - Every frame (onUpdate, the first update hook of the scene): GameNet, then GameModel, then
//   the background battle, which advances only while no screen task runs (uiCoroutineFlag 0 or
//   less).
// - onClean ends the run: the model, the view stack and gCache are cleaned, the link is closed
//   without its close handler, and the link and the model are dropped once the current frame is
//   over (the call may come from inside one of their callbacks). From then on onUpdate does
//   nothing. The entry sequence (game_main.h) then builds the next GameApp or ends the process.
// Engine thread only.

#include <memory>
#include <optional>
#include <stdexcept>

#include "app/launch_options.h"
#include "base/ref.h"
#include "base/value.h"
#include "engine/task.h"
#include "mvc/view_app.h"
#include "utils_ui/ui/asyncload.h"

class GameModel;
class GameNet;
class GameSdk;
class GameUI;
class ViewBase;

namespace engine {
class Scene;
}

enum class Reloaded { No, Yes };

// The start refused by its input: settings or content that do not load. The entry sequence
// prints the message alone, as one line, without the error hook's block and its stack trace.
class StartRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
enum class LowFps { No, Yes };

class GameApp final : public ViewApp {
public:
    static constexpr std::string_view kMainSceneName = "MainScene";
    // The start-up preload: its budget of spread-out resumes, resumes per frame, and the wait
    // between its end and the login screen's beginShow.
    static constexpr int kPreloadBudget = 100;
    static constexpr int kPreloadResumesPerFrame = 2;
    static constexpr double kPreloadShowDelay = 1;
    static constexpr std::string_view kPreloadViewName = "preloadRes";
    // The background battle: budget, resumes per frame, and battle steps between two yields.
    static constexpr int kBackupBudget = 999999;
    static constexpr int kBackupResumesPerFrame = 2;
    static constexpr int kBackupStepsPerResume = 10;

    // Stores the instance in gGameApp and builds it; settings, a constant or a design table that
    // do not load throw StartRefused (the bootstrap reports it).
    explicit GameApp(const LaunchOptions& options);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    // Stores the flag and starts.
    void onStartGame(Reloaded reloaded);
    void start(Reloaded reloaded);

    // The per-frame update (seconds).
    void onUpdate(double dt);
    // Releases the running client (see the model); the instance is not started again.
    void onClean();
    // onClean, then ends the Director, which ends the program's frame loop.
    void onEnd();

    // The frame interval: 1/30 s for LowFps::Yes, else 1/60 s.
    void changeLowFPS(LowFps isLow);
    // The UI-task counter: +1 when a screen task starts, -1 when it ends.
    void setUICoroutineFlag(TaskRunning running) override;
    // Simulates a server-run battle in the background; a battle still running is dropped first.
    void startBackupBattleCoroutine(const Value& battleInput);
    // Logs the search paths, the writable path and the package root.
    void printSearchPaths() const;

    engine::Scene& getScene() override { return *scene_; }
    GameNet* net() const { return net_.get(); }
    GameModel* model() const { return model_.get(); }
    GameSdk* sdk() const { return sdk_; }
    GameUI* ui() const { return ui_.get(); }
    Reloaded isReloaded() const { return isReloaded_; }
    bool isFinished() const { return isFinished_; }
    int uiCoroutineFlag() const { return uiCoroutineFlag_; }
    const AsyncLoad* backupCoroutineLoader() const { return backupCoroutineLoader_.get(); }
    const LaunchOptions& options() const { return options_; }
    // The last background battle that finished: {battleId, result, steps}, without a result
    // when it was stopped at the tick limit; {battleId, error} when its record was refused; nil
    // before.
    const Value& lastBackupBattleResult() const { return lastBackupBattleResult_; }

private:
    void moreDisplaySettings();
    void addSearchPaths();
    void allLibs();
    void createMainScene();
    void initModules();
    void preloadRes(std::function<void()> onDone);
    void afterPreload();
    void updateBackupCoroutine(double dt);
    engine::Task backupBattle(Value input);

    LaunchOptions options_;
    Ref<engine::Scene> scene_;
    std::unique_ptr<GameNet> net_;
    std::shared_ptr<GameModel> model_;
    GameSdk* sdk_ = nullptr;
    std::unique_ptr<GameUI> ui_;
    Reloaded isReloaded_ = Reloaded::No;
    bool isFinished_ = false;
    // Read by the server link's callbacks, which may outlive this object by a frame.
    std::shared_ptr<bool> finishing_ = std::make_shared<bool>(false);
    int uiCoroutineFlag_ = 0;
    std::unique_ptr<AsyncLoad> backupCoroutineLoader_;
    Value lastBackupBattleResult_;
};

// The application object of the running client; null before start-up and between the end of one
// run and the start of the next.
extern GameApp* gGameApp;
