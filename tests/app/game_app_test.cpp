#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/display.h"
#include "app/game_net.h"
#include "app/game_sdk.h"
#include "engine/director.h"
#include "engine/scene.h"
#include "game_app_fixture.h"
#include "mvc/view_registry.h"

namespace {

using test::GameAppFixture;

// The "[GameApp]" log lines, in order.
class AppLog {
public:
    AppLog() {
        previous_ = setLogSink([this](LogLevel, std::string_view line) {
            if (line.find("[GameApp]") != std::string_view::npos) lines.emplace_back(line);
        });
    }
    ~AppLog() { setLogSink(previous_); }
    // The lines that end with one of the names, as those names, in order.
    std::vector<std::string> endingWith(const std::vector<std::string>& names) const {
        std::vector<std::string> out;
        for (const std::string& l : lines)
            for (const std::string& n : names)
                if (l.size() >= n.size() && l.compare(l.size() - n.size(), n.size(), n) == 0)
                    out.push_back(n);
        return out;
    }
    std::vector<std::string> lines;

private:
    LogSink previous_;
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

TEST_F(GameAppTest, ABootstrapThatFailsLeavesNoClient) {
    options_.packageRoot = std::string(GAME_RES_DIR) + "/no-such-folder";
    testing::internal::CaptureStdout();
    const bool started = startClient();
    const std::string out = testing::internal::GetCapturedStdout();

    EXPECT_FALSE(started);
    EXPECT_EQ(gGameApp, nullptr);
    EXPECT_EQ(gGameUI, nullptr);
    EXPECT_NE(out.find("Game Main start..."), std::string::npos) << out;
    EXPECT_NE(out.find("Game main run error: "), std::string::npos) << out;
}

}  // namespace
