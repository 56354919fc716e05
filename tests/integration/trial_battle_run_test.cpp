// `gameclient --battle` with the guild boss and coin trial records against the demo's script:
// headless each battle ends on its own result panel, whose back button the run taps, and the
// client goes back to the city; in a window on a virtual X display the coin trial's panel shows
// its values and buttons where its layout places them, and so does the guild boss's panel,
// opened with its screen fixture, once its timeline has played.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "base/file.h"
#include "battle_window.h"
#include "case_folder.h"
#include "colour_checks.h"
#include "demo_login.h"
#include "engine/sdl/picture_file.h"
#include "engine/sdl/placeholder.h"
#include "process_run.h"
#include "server_process.h"
#include "window_shot.h"
#include "xvfb.h"

namespace {

const std::string kFixtures = GAME_SOURCE_DIR "/tests/fixtures/battle/";

TEST(TrialBattleRun, HeadlessEachRecordEndsOnItsPanelAndGoesBackToTheCity) {
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    struct Case {
        const char* record;
        const char* line;  // the battle line, as a pattern
        const char* panel;
    };
    for (const Case& c : {
             Case{"guild_boss.json", "battle: guild_boss_130101 fail star 3 ticks [0-9]+\n",
                  "[UI Stack][PUSH]: battle.end_panels.guild_boss_end"},
             Case{"coin_trial.json", "battle: coin_trial_40101 win star 3 ticks [0-9]+\n",
                  "[UI Stack][PUSH]: battle.end_panels.cbdk_end"},
         }) {
        SCOPED_TRACE(c.record);
        auto run = test::runProcess({"/bin/sh", GAME_SOURCE_DIR "/scripts/run-demo.sh",
                                     GAME_BINARY_DIR, "--battle", kFixtures + c.record},
                                    110);
        SCOPED_TRACE("stderr:\n" +
                     run.err.substr(run.err.size() > 6000 ? run.err.size() - 6000 : 0));
        ASSERT_FALSE(run.timedOut);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos);
        std::smatch found;
        ASSERT_TRUE(std::regex_search(run.out, found, std::regex(c.line))) << run.out;
        const size_t panel = run.out.find(c.panel);
        const size_t back = run.out.find("back in the city\n");
        ASSERT_NE(panel, std::string::npos);
        ASSERT_NE(back, std::string::npos);
        EXPECT_LT(panel, back);
        EXPECT_NE(run.out.find("summary: player ", back), std::string::npos);
        EXPECT_EQ(run.out.find("normal_end"), std::string::npos);
    }
}

// Whether any pixel of the design-area box shows near the colour.
bool anyNear(const test::WindowShot& shot, double x0, double y0, double x1, double y1,
             engine::Color3B colour) {
    for (double y = y0; y <= y1; y += 1.5)
        for (double x = x0; x <= x1; x += 1.5)
            if (test::closeColour(shot.at(engine::Vec2(x, y)), colour)) return true;
    return false;
}

bool shows(const test::WindowShot& shot, double x, double y, std::string_view picture) {
    return test::showsPicture(shot, x, y, picture);
}

// The client in a window, signed in, then with the arguments; its picture after the frames, once
// the panel has been stacked. Nothing when it could not be taken (the failure says why).
std::optional<test::WindowShot> shootInWindow(const std::string& name,
                                              const std::vector<std::string>& then, int frames,
                                              std::string_view panel) {
    test::WindowBattle w = test::runInWindow(then, name + ".png", frames);
    SCOPED_TRACE(test::outputEnd(w.run));
    EXPECT_FALSE(w.run.timedOut);
    EXPECT_EQ(w.run.err.find("Sanitizer"), std::string::npos);
    EXPECT_NE(w.run.out.find("[PUSH]: " + std::string(panel)), std::string::npos);
    EXPECT_TRUE(w.shot) << w.shotError;
    if (w.run.timedOut) return std::nullopt;
    return std::move(w.shot);
}

TEST(TrialBattleRun, InAWindowTheCoinTrialPanelShowsItsValuesAndButtons) {
    // The battle takes about 760 ticks in real time; the panel then waits for the player's tap.
    const std::optional<test::WindowShot> shot =
        shootInWindow("coin_trial", {"--battle", kFixtures + "coin_trial.json"}, 2100,
                      "battle.end_panels.cbdk_end");
    ASSERT_TRUE(shot);
    // panel_box is 900 x 560 about the centre, so its own origin is at (510, 260).
    constexpr double x0 = 510, y0 = 260;
    struct Place {
        const char* what;
        double x, y;
        std::string_view picture;
    };
    // Inside each picture, away from the texts on it.
    const Place places[] = {
        {"the back button", 520, 45, "common_yq/btn_blue.astc"},
        {"the statistics button", 220, 45, "common_yq/btn_gray.astc"},
        {"the base reward's coin", 470, 340, "common_yq/icon_yinbi.astc"},
    };
    for (const Place& p : places)
        EXPECT_TRUE(shows(*shot, x0 + p.x, y0 + p.y, p.picture)) << p.what;
    // The damage and the star bonus in their colours, right of their captions.
    EXPECT_TRUE(anyNear(*shot, x0 + 460, y0 + 405, x0 + 560, y0 + 435, {255, 214, 90}))
        << "the total damage";
    EXPECT_TRUE(anyNear(*shot, x0 + 460, y0 + 265, x0 + 540, y0 + 295, {120, 255, 120}))
        << "the star bonus";
    EXPECT_FALSE(anyNear(*shot, x0 + 460, y0 + 320, x0 + 560, y0 + 340, {120, 255, 120}))
        << "no star bonus colour on the base reward's row";
}

TEST(TrialBattleRun, InAWindowTheGuildBossPanelShowsItsValuesAndButtonsAfterItsTimeline) {
    auto args = readWholeFile(GAME_SOURCE_DIR
                              "/tests/fixtures/screens/battle.end_panels.guild_boss_end.args.json");
    ASSERT_TRUE(args);
    const std::optional<test::WindowShot> shot = shootInWindow(
        "guild_boss_end", {"--open", "battle.end_panels.guild_boss_end", "--args", *args}, 1500,
        "battle.end_panels.guild_boss_end");
    ASSERT_TRUE(shot);
    // The buttons at the foot, right.
    EXPECT_TRUE(shows(*shot, 1745, 45, "common_yq/btn_blue.astc")) << "the back button";
    EXPECT_TRUE(shows(*shot, 1485, 45, "common_yq/btn_gray.astc")) << "the statistics button";
    // The damage (panel_dmg is 560 x 80 about (1360, 760)), the score and the share in their
    // colour, right of their captions.
    const engine::Color3B gold{255, 214, 90};
    EXPECT_TRUE(anyNear(*shot, 1080 + 220, 720 + 25, 1080 + 320, 720 + 55, gold)) << "the damage";
    EXPECT_TRUE(anyNear(*shot, 1400, 285, 1500, 315, gold)) << "the score";
    EXPECT_TRUE(anyNear(*shot, 1400, 225, 1500, 255, gold)) << "the damage share";
}

}  // namespace
