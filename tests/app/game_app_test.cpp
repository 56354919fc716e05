#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/game_main.h"
#include "app/game_net.h"
#include "app/game_sdk.h"
#include "def/app_def.h"
#include "engine/actions.h"
#include "engine/audio_engine.h"
#include "engine/director.h"
#include "engine/scene.h"
#include "engine/sprite_frame_cache.h"
#include "frame_pump.h"
#include "game_app_fixture.h"
#include "log_capture.h"
#include "mvc/view_registry.h"
#include "settings/display.h"
#include "settings/gvars.h"
#include "uieasy/host.h"
#include "uieasy/log_easy.h"
#include "uieasy/preload_easy.h"
#include "uieasy/sound_easy.h"
#include "uieasy/table.h"
#include "utils/easy/calc_attr.h"
#include "utils/easy/config.h"
#include "utils/foo/math.h"
#include "utils/langtool.h"
#include "views/login/login_view.h"

namespace {

using test::GameAppFixture;

// The "[GameApp]" log lines, in order.
class AppLog {
public:
    // The lines that end with one of the names, as those names, in order.
    std::vector<std::string> endingWith(const std::vector<std::string>& names) const {
        std::vector<std::string> out;
        for (const std::string& l : capture_.lines()) {
            if (l.find("[GameApp]") == std::string::npos) continue;
            for (const std::string& n : names)
                if (l.size() >= n.size() && l.compare(l.size() - n.size(), n.size(), n) == 0)
                    out.push_back(n);
        }
        return out;
    }

private:
    test::LogCapture capture_;
};

class GameAppTest : public GameAppFixture {};

TEST_F(GameAppTest, StartMakesTheSingletonsInOrderAndShowsTheLoginScreen) {
    AppLog log;
    ASSERT_TRUE(startClient());

    const std::vector<std::string> singletons = {"GameNet", "GameModel", "gGameSdk", "gCache",
                                                 "GameUI"};
    EXPECT_EQ(log.endingWith(singletons), singletons);
    ASSERT_NE(gGameApp, nullptr);
    EXPECT_EQ(gGameApp->net(), gGameNet);
    EXPECT_EQ(gGameApp->ui(), gGameUI);
    EXPECT_EQ(gGameApp->sdk(), gGameSdk.get());
    EXPECT_NE(gGameApp->model(), nullptr);

    engine::Director& d = engine::Director::instance();
    EXPECT_EQ(d.getRunningScene(), &gGameApp->getScene());
    EXPECT_EQ(d.getRunningScene()->getName(), GameApp::kMainSceneName);
    EXPECT_DOUBLE_EQ(d.getAnimationInterval(), 1.0 / 60);

    ASSERT_NE(gGameUI->getUIRoot(), nullptr);
    EXPECT_EQ(gGameUI->getUIRootName(), "login.view");
    ASSERT_EQ(gGameUI->getUIRoot()->initArgs().size(), 1u);
    EXPECT_EQ(gGameUI->getUIRoot()->initArgs()[0], Value(false));
    EXPECT_EQ(gGameApp->isReloaded(), Reloaded::No);
    // The desktop build's developer level.
    EXPECT_EQ(DEBUG(), 2);
}

TEST_F(GameAppTest, ShortNumbersTakeTheBuildsLanguageAndUnitTexts) {
    ASSERT_TRUE(startClient());
    ASSERT_EQ(app::LANGUAGE, "en");
    const std::string hundredMillions = langtool::getStr("unit_shiyi");
    const std::string millions = langtool::getStr("unit_baiwan");
    EXPECT_NE(hundredMillions, "unit_shiyi");
    EXPECT_NE(millions, "unit_baiwan");
    EXPECT_EQ(easymath::getShortNumber(int64_t{2500000000}), Value("25" + hundredMillions));
    EXPECT_EQ(easymath::getShortNumber(2500000), Value("2" + millions));
    EXPECT_EQ(easymath::getShortNumber(123456), Value(123456));
}

TEST_F(GameAppTest, TheLayersSitWhereTheFrameSizePutsTheDesignArea) {
    options_.frameSize = {2048, 1536};
    ASSERT_TRUE(startClient());

    EXPECT_EQ(gDisplay.policy, ResolutionPolicy::FixedWidth);
    EXPECT_DOUBLE_EQ(gDisplay.designOrigin.y, 180);
    const engine::Size win = engine::Director::instance().getWinSize();
    EXPECT_DOUBLE_EQ(win.width, 1920);
    EXPECT_DOUBLE_EQ(win.height, 1440);
    EXPECT_DOUBLE_EQ(gGameUI->viewLayer().getPosition().y, 180);
    EXPECT_DOUBLE_EQ(gGameUI->topLayer().getPosition().y, 0);
}

// A start that its settings or content refuse says why in one error line, in the words of the
// one who runs the client, and leaves no client.
TEST_F(GameAppTest, ARefusedStartSaysWhyInOneLineAndLeavesNoClient) {
    const std::string res = std::string(GAME_RES_DIR);
    // A package root with the settings and the channel file but no design tables.
    const std::filesystem::path bare = test::caseFolder("app");
    std::filesystem::create_directories(bare / "res");
    std::filesystem::copy_file(res + "/settings.json", bare / "res/settings.json");
    std::filesystem::copy_file(res + "/channel.plist", bare / "res/channel.plist");
    const std::string badJson = (bare / "bad.json").string();
    std::ofstream(badJson) << R"({"signSalt": )";

    struct Case {
        const char* name;
        std::string root;
        std::string settings;
        bool port;
        std::string says;
    };
    const Case cases[] = {
        {"a root without res", res + "/no-such-folder", "", true,
         "no settings at " + res +
             "/no-such-folder/res/settings.json: run from the project folder or pass --root DIR"},
        {"settings that are not JSON", res + "/..", badJson, true,
         badJson + ": invalid JSON at byte 13"},
        {"no port for {port}", res + "/..", "", false,
         res + "/../res/settings.json: \"{port}\" needs the game server's port: pass --port N"},
        {"a root without res/config", bare.string(), "", true,
         "no design tables at " + bare.string() + "/res/config: the folder is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        options_.packageRoot = c.root;
        options_.settingsPath = c.settings;
        options_.overrides.port = c.port ? std::optional<int>(9) : std::nullopt;
        test::LogCapture log;
        EXPECT_EQ(gameMain(options_), StartOutcome::Refused);
        EXPECT_EQ(gGameApp, nullptr);
        EXPECT_EQ(gGameUI, nullptr);
        EXPECT_TRUE(log.contains("Game Main start..."));
        ASSERT_EQ(log.count(LogLevel::Error), 1u) << testing::PrintToString(log.lines());
        EXPECT_EQ(log.count(LogLevel::Error, "Game main run error: " + c.says), 1u)
            << testing::PrintToString(log.lines());
        EXPECT_FALSE(log.contains("stack traceback"));
        releaseGame();
    }
}

// The start-up preload's bare view while it exists.
ViewBase* preloadView() {
    if (!gGameUI) return nullptr;
    return dynamic_cast<ViewBase*>(gGameUI->baseLayer().getChildByName(GameApp::kPreloadViewName));
}

bool preloadRunning() {
    ViewBase* v = preloadView();
    return v && v->asyncLoader() && v->asyncLoader()->isRunning();
}

// The login screen is the root and its sequence has begun.
bool loginStarted() {
    auto* login = gGameUI ? dynamic_cast<LoginView*>(gGameUI->getUIRoot()) : nullptr;
    return login && login->state() != LoginView::State::Init;
}

// A server-run battle as the push dispatch hands it over: an arena stage with one hero against
// nobody, which the battle decides 5 s into its round.
Value battleInput(int64_t battleId, int64_t seed) {
    Value input = makeTable();
    input.set("battleId", Value(battleId));
    input.set("isServerRunBattle", Value(true));
    input.set("randSeed", Value(seed));
    input.set("sceneID", Value(10085));
    input.set("playerData1",
              makeMap({{"playerId", 1}, {"heros", makeMap({{1, makeList({1, 1, 1, 1, 1})}})}}));
    return input;
}

// The times the music was (re)started.
size_t musicStarts() {
    size_t n = 0;
    for (const engine::AudioCall& call : engine::AudioEngine::instance().getCalls())
        n += call.op == engine::AudioOp::PlayMusic ? 1 : 0;
    return n;
}

TEST_F(GameAppTest, ThePreloadRunsOverFramesAndTheLoginStartsOneSecondAfterIt) {
    ASSERT_TRUE(startClient());
    ASSERT_TRUE(preloadRunning());
    // It holds the UI-task counter while it runs.
    EXPECT_GT(gGameApp->uiCoroutineFlag(), 0);
    // On the desktop build the lookups exist before the preload.
    EXPECT_TRUE(alterConfigs.has_value());

    int frames = 0;
    ASSERT_TRUE(test::pumpUntil(
        [&] {
            ++frames;
            return !preloadRunning();
        },
        120));
    // A dozen resumes or so at two a frame, well inside the budget of 100.
    EXPECT_LT(frames, GameApp::kPreloadBudget / GameApp::kPreloadResumesPerFrame);
    EXPECT_EQ(gGameApp->uiCoroutineFlag(), 0);
    EXPECT_NE(gGameUI->getCommonUINode("ui_common_ui", "panel_item"), nullptr);
    EXPECT_FALSE(loginStarted());

    const double end = clocks::frameTime();
    ASSERT_TRUE(test::pumpUntil(loginStarted, 120));
    EXPECT_NEAR(clocks::frameTime() - end, GameApp::kPreloadShowDelay, 2.5 * test::kFrameDt);
    EXPECT_EQ(preloadView(), nullptr);

    // beginShow ran once: the login music started once, and stays the only start.
    test::pumpFrames(120);
    EXPECT_EQ(musicStarts(), 1u);
}

TEST_F(GameAppTest, TheBackgroundBattleWaitsWhileAScreenTaskRuns) {
    ASSERT_TRUE(startClient());
    ASSERT_TRUE(preloadRunning());
    gGameApp->startBackupBattleCoroutine(battleInput(77, 5));
    const AsyncLoad* loader = gGameApp->backupCoroutineLoader();
    ASSERT_NE(loader, nullptr);
    // Background tasks hold no count.
    EXPECT_EQ(gGameApp->uiCoroutineFlag(), 1);

    while (preloadRunning()) {
        test::pumpFrames(1);
        EXPECT_EQ(loader->tickTime(), 0) << "advanced during the preload";
    }
    ASSERT_TRUE(
        test::pumpUntil([] { return !gGameApp->lastBackupBattleResult().isNil(); }, 60 * 60));
    const Value& result = gGameApp->lastBackupBattleResult();
    EXPECT_EQ(result.get("battleId"), Value(77));
    const std::string outcome = result.getString("result");
    EXPECT_TRUE(outcome == "win" || outcome == "fail") << outcome;
    // At most 20 battle steps a frame.
    const double framesRun = loader->tickTime() / test::kFrameDt;
    EXPECT_GE(framesRun + 1,
              static_cast<double>(result.getInt("steps")) /
                  (GameApp::kBackupStepsPerResume * GameApp::kBackupResumesPerFrame));
}

// The background battle builds the calculator when it finds it absent (a build still to come),
// as a hero's attributes do (model_link_test.cpp), and so never runs a battle without units.
TEST_F(GameAppTest, TheBackgroundBattleBuildsTheMissingCalculator) {
    ASSERT_TRUE(startClient());
    ASSERT_TRUE(test::pumpUntil([] { return !preloadRunning(); }, 120));
    easy::resetDerivedLookups();
    gGameApp->startBackupBattleCoroutine(battleInput(3, 4));
    ASSERT_TRUE(
        test::pumpUntil([] { return !gGameApp->lastBackupBattleResult().isNil(); }, 60 * 60));
    EXPECT_TRUE(calcAttrHelper.has_value());
    // The one hero stood on its side: the battle was decided, not stopped at its tick limit.
    EXPECT_EQ(gGameApp->lastBackupBattleResult().getString("result"), "win");
}

// Another player's record is outside input: a bad number refuses the battle with a one-line error.
TEST_F(GameAppTest, TheBackgroundBattleRefusesABadRecord) {
    ASSERT_TRUE(startClient());
    ASSERT_TRUE(test::pumpUntil([] { return !preloadRunning(); }, 120));
    Value input = battleInput(9, 4);
    input.get("playerData1").get("heros").set(1, makeList({1, "many", 1, 1, 1}));
    gGameApp->startBackupBattleCoroutine(input);
    ASSERT_TRUE(
        test::pumpUntil([] { return !gGameApp->lastBackupBattleResult().isNil(); }, 60 * 60));
    const Value& result = gGameApp->lastBackupBattleResult();
    EXPECT_EQ(result.get("battleId"), Value(9));
    EXPECT_TRUE(result.get("result").isNil());
    EXPECT_NE(result.getString("error"), "");
    EXPECT_EQ(result.getString("error").find('\n'), std::string::npos);
}

TEST_F(GameAppTest, ASecondServerBattleReplacesTheOneRunning) {
    ASSERT_TRUE(startClient());
    ASSERT_TRUE(test::pumpUntil([] { return !preloadRunning(); }, 120));
    gGameApp->startBackupBattleCoroutine(battleInput(1, 11));
    test::pumpFrames(2);
    ASSERT_TRUE(gGameApp->lastBackupBattleResult().isNil());
    gGameApp->startBackupBattleCoroutine(battleInput(2, 12));
    ASSERT_TRUE(
        test::pumpUntil([] { return !gGameApp->lastBackupBattleResult().isNil(); }, 60 * 60));
    EXPECT_EQ(gGameApp->lastBackupBattleResult().get("battleId"), Value(2));
}

TEST_F(GameAppTest, ReloadRebuildsTheClientAndKeepsTheProcessRecord) {
    ASSERT_TRUE(startClient());
    ASSERT_TRUE(test::pumpUntil(loginStarted, 240));

    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        uieasy::playMusic(ui::MUSIC_NAME["city"]);
        ASSERT_EQ(GVARS.lastPalyMusic, ui::MUSIC_NAME["city"]);
        const size_t starts = musicStarts();
        WeakRef<engine::Scene> oldScene(&gGameApp->getScene());
        WeakRef<engine::Node> oldBase(&gGameUI->baseLayer());
        // From inside a frame, as the OK button of a panel does.
        engine::performWithDelay(
            gGameUI->baseLayer(), [] { reloadGame(); }, 0);
        test::pumpFrames(2);

        ASSERT_NE(gGameApp, nullptr);
        EXPECT_EQ(gGameApp->isReloaded(), Reloaded::Yes);
        EXPECT_TRUE(oldScene.expired());
        EXPECT_TRUE(oldBase.expired());
        EXPECT_EQ(engine::Director::instance().getRunningScene(), &gGameApp->getScene());
        EXPECT_EQ(gGameUI->getUIRootName(), "login.view");
        EXPECT_EQ(gGameUI->getUIRoot()->initArgs().at(0), Value(true));
        // The new client finds the music in the kept record and does not restart it.
        EXPECT_EQ(GVARS.lastPalyMusic, ui::MUSIC_NAME["city"]);
        uieasy::playMusic(ui::MUSIC_NAME["city"]);
        EXPECT_EQ(musicStarts(), starts);
        // The UI kit's table is filled again, and its host reaches the new UI.
        EXPECT_TRUE(uieasy::table().get("fmtServerPushStr").isFunction());
        EXPECT_EQ(uieasy::host().timerNode(), &gGameUI->baseLayer());
        ASSERT_TRUE(test::pumpUntil(loginStarted, 240));
    }
}

TEST_F(GameAppTest, TheUiKitsTableAndHostReachTheRunningClient) {
    ASSERT_TRUE(startClient());
    ASSERT_TRUE(test::pumpUntil(loginStarted, 240));
    EXPECT_TRUE(uieasy::table().get("setUILabelStr").isFunction());
    ASSERT_TRUE(uieasy::host().timerNode);
    EXPECT_EQ(uieasy::host().timerNode(), &gGameUI->baseLayer());
    EXPECT_FALSE(uieasy::isHaveCard(1));

    // The switch from the login to the city, step by step as the preloading screen runs it.
    engine::Task toCity = uieasy::on2CityAsync(gGameUI->getUIRootName());
    for (int i = 0; i < 100 && !toCity.done(); ++i)
        toCity.resume();
    ASSERT_TRUE(toCity.done());
    EXPECT_EQ(gGameUI->getUIRootName(), "city.view");
    EXPECT_TRUE(engine::SpriteFrameCache::instance().isSpriteFramesWithFileLoaded(
        "res/img/common_icon/common_icon.plist"));
    EXPECT_EQ(uieasy::host().rootView(), gGameUI->getUIRoot());
    EXPECT_TRUE(uieasy::host().gvars().isTable());
    // A screen the kit opens that is not built is skipped, not raised.
    EXPECT_EQ(uieasy::host().stackUI("common.not_built", {}), nullptr);
    EXPECT_EQ(gGameUI->getUIStackTopIdx(), 0);
    // A tip opens the tips host, empty for a type without its node.
    uieasy::table().call("showTipsView", 99, makeTable());
    EXPECT_EQ(gGameUI->getStackTopView()->getViewName(), "common.tips.tips_entrance");
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

TEST_F(GameAppTest, ExitEndsTheDirectorAndConfirmOnlyAsks) {
    ASSERT_TRUE(startClient());
    confirmExitGame();
    EXPECT_EQ(gGameUI->lastPanelText(), langtool::getStr("exit_game"));
    EXPECT_FALSE(engine::Director::instance().isEnded());

    exitGame();
    EXPECT_TRUE(gGameApp->isFinished());
    EXPECT_TRUE(engine::Director::instance().isEnded());
}

}  // namespace
