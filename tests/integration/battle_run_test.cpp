// `gameclient --battle FILE.json` against the testserver with the demo's login script: headless it
// watches the battle to its end, prints the battle line, taps the result panel's back button and
// goes back to the city; a record the
// battle check refuses stops it with one line before anything runs; in a window on a virtual X
// display the screenshot shows the battle layout's back button and the map's ground, the race
// panel's bar, head and marks over the race record, and the result panels their titles, lists
// and back buttons.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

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

const std::string kBattle = GAME_SOURCE_DIR "/tests/fixtures/battle/story_3_waves.json";

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

using test::clientArgs;
using test::outputEnd;
using test::showsPicture;
using test::WindowBattle;

// The login of a player who has passed chapter 1 up to its third place.
test::LoginScript bossIntroLogin() {
    return {GAME_SOURCE_DIR "/tests/fixtures/testserver/boss_intro/login.json",
            {"--static", GAME_BINARY_DIR "/tools/demo-script/demo-static"}};
}

// Signed in, the client watches the record in a window.
WindowBattle watchInWindow(const std::string& record, const std::string& shotName, int frames,
                           const test::LoginScript& login = {}, int seconds = 110) {
    return test::runInWindow({"--battle", record}, shotName, frames, login, seconds);
}

// A point of the design area and the picture whose placeholder shows there (or, not shown, does
// not).
struct Place {
    const char* what;
    double x, y;
    std::string_view picture;
    bool shown = true;
};

TEST(BattleRun, HeadlessTheBattleRunsToItsEndAndTheClientGoesBackToTheCity) {
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    auto run = test::runProcess(
        {"/bin/sh", GAME_SOURCE_DIR "/scripts/run-demo.sh", GAME_BINARY_DIR, "--battle", kBattle},
        110);
    SCOPED_TRACE("stderr:\n" + run.err.substr(run.err.size() > 6000 ? run.err.size() - 6000 : 0));
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos);
    // The battle line, then the summary of the city it came back to. The ticks count to the end
    // view, whose wait after the result request follows the request's real duration.
    std::vector<std::string> reported;
    for (const std::string& line : lines(run.out))
        if (line.starts_with("battle: ") || line.starts_with("summary: ") ||
            line == "back in the city")
            reported.push_back(line);
    ASSERT_EQ(reported.size(), 3u) << run.out;
    EXPECT_TRUE(
        std::regex_match(reported[0], std::regex("battle: story_3_waves win star 2 ticks [0-9]+")))
        << reported[0];
    // The result panel's back button, tapped once its leave controls show.
    EXPECT_EQ(reported[1], "back in the city");
    EXPECT_TRUE(reported[2].starts_with("summary: player ")) << reported[2];
    EXPECT_NE(run.out.find("[UI Stack][PUSH]: battle.end_panels.normal_end"), std::string::npos);
    EXPECT_NE(run.out.find("SwitchUI: battle.view --> city.view, with Stash: true"),
              std::string::npos);
}

// An arena record ends on the arena result panel, whose back button (shown after 1.25 s) the run
// taps to go back to the city.
TEST(BattleRun, HeadlessAnArenaRecordEndsOnTheArenaResultAndGoesBackToTheCity) {
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    auto run =
        test::runProcess({"/bin/sh", GAME_SOURCE_DIR "/scripts/run-demo.sh", GAME_BINARY_DIR,
                          "--battle", GAME_SOURCE_DIR "/tests/fixtures/battle/arena_3v3.json"},
                         110);
    SCOPED_TRACE("stderr:\n" + run.err.substr(run.err.size() > 6000 ? run.err.size() - 6000 : 0));
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos);
    const size_t line = run.out.find("battle: arena_3v3 ");
    const size_t panel = run.out.find("[UI Stack][PUSH]: battle.end_panels.pvp_end");
    const size_t back = run.out.find("\nback in the city\n");
    ASSERT_NE(line, std::string::npos) << run.out;
    ASSERT_NE(panel, std::string::npos);
    ASSERT_NE(back, std::string::npos);
    EXPECT_LT(line, panel);
    EXPECT_LT(panel, back);
    EXPECT_NE(run.out.find("[UI Stack][POP]: battle.end_panels.pvp_end"), std::string::npos);
}

const std::string kRace = GAME_SOURCE_DIR "/tests/fixtures/battle/race_60101.json";

TEST(BattleRun, HeadlessTheRaceRunsToItsGoalAndTheClientGoesBackToTheCity) {
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    auto run = test::runProcess(
        {"/bin/sh", GAME_SOURCE_DIR "/scripts/run-demo.sh", GAME_BINARY_DIR, "--battle", kRace},
        110);
    SCOPED_TRACE("stderr:\n" + run.err.substr(run.err.size() > 6000 ? run.err.size() - 6000 : 0));
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos);
    EXPECT_TRUE(
        std::regex_search(run.out, std::regex("\nbattle: race_60101 win star 3 ticks [0-9]+\n")))
        << run.out;
    EXPECT_NE(run.out.find("\nback in the city\n"), std::string::npos);
}

TEST(BattleRun, InAWindowTheRaceShowsItsBarHeadAndMarks) {
    // The race round begins about 500 frames in, and the race lasts about 45 s.
    const WindowBattle w = watchInWindow(kRace, "race.png", 620);
    SCOPED_TRACE(outputEnd(w.run));
    ASSERT_FALSE(w.run.timedOut);
    EXPECT_EQ(w.run.err.find("Sanitizer"), std::string::npos);
    EXPECT_NE(w.run.out.find("SwitchUI: city.view --> battle.view"), std::string::npos);
    ASSERT_TRUE(w.shot) << w.shotError;
    auto shows = [&](double x, double y, std::string_view picture) {
        return showsPicture(*w.shot, x, y, picture);
    };
    // Points of ui_yjdx_panel away from the placeholders' names: the bar's ground and the marks
    // of heroes 1206 and 1202, which stand for the whole race.
    const Place places[] = {
        {"the bar", 750, 885, "yjdx_yq/bar_bg.astc"},
        {"the mark of 1206", 985, 866, "yjdx_yq/mark_dl.astc"},
        {"the mark of 1202", 1287, 866, "yjdx_yq/mark_lz.astc"},
    };
    for (const Place& p : places)
        EXPECT_TRUE(shows(p.x, p.y, p.picture)) << p.what;
    // The head's frame stands somewhere along the bar, at its left end until the fight starts.
    bool head = false;
    for (double x = 410; x < 1500 && !head; x += 4)
        head = shows(x, 980, "yjdx_yq/head_frame.astc");
    EXPECT_TRUE(head);
    // The count-down, 4 s of real time in the window, is held by the race on the view stack
    // (YjdxPanelTest), whose frames do not depend on the machine's load.
}

// A content root of links to the shipped one, without the folder's entry `left`.
void linkAllBut(const std::filesystem::path& from, const std::filesystem::path& to,
                const std::vector<std::string>& path) {
    std::filesystem::create_directories(to);
    for (const auto& entry : std::filesystem::directory_iterator(from)) {
        const std::string name = entry.path().filename().string();
        if (!path.empty() && name == path.front()) {
            if (path.size() > 1)
                linkAllBut(entry.path(), to / name, {path.begin() + 1, path.end()});
            continue;
        }
        std::filesystem::create_symlink(entry.path(), to / name);
    }
}

TEST(BattleRun, HeadlessABattleWithoutAHeroSkeletonPrintsTheLoadingBoxAndExitsOne) {
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    const auto folder = test::caseFolder("integration");
    const std::filesystem::path root = folder / "root";
    std::filesystem::remove_all(root);
    linkAllBut(GAME_SOURCE_DIR, root, {"res", "spine", "hero", "hero1", "hero1.json"});
    test::ServerProcess server(GAME_BINARY_DIR "/tools/demo-script/demo.json",
                               {"--sign-salt-from", GAME_SOURCE_DIR "/res/settings.json"});
    std::vector<std::string> args = clientArgs(folder, server.port());
    args[2] = root.string();
    test::setDemoPassword();
    for (const std::string& a :
         {std::string("--drive"), test::demoLoginDrive(), std::string("--battle"), kBattle})
        args.push_back(a);
    auto run = test::runProcess(args, 100);
    SCOPED_TRACE("stderr:\n" + run.err.substr(run.err.size() > 6000 ? run.err.size() - 6000 : 0));
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos);
    EXPECT_NE(run.err.find(" [error] can't find res path: res/spine/hero/hero1/hero1.skel"),
              std::string::npos);
    EXPECT_NE(run.err.find("gameclient: Some of the game's files could not be loaded."),
              std::string::npos);
    EXPECT_EQ(run.out.find("SwitchUI: city.view --> battle.view"), std::string::npos);
}

// Runs that end in the middle of things, as --frames ends them, leave the sanitizers nothing to
// report: a window run with a screen stacked over the city, and a battle cut off before its end.
TEST(BattleRun, RunsCutOffByTheirFramesEndCleanly) {
    const WindowBattle w =
        test::runInWindow({"--open", "common.function_open_reward"}, "stacked.png", 700);
    SCOPED_TRACE(outputEnd(w.run));
    ASSERT_FALSE(w.run.timedOut);
    EXPECT_EQ(w.run.status, 0);
    // Stacked until the run's end takes it down.
    const size_t summary = w.run.out.find("\nsummary: ");
    ASSERT_NE(summary, std::string::npos);
    EXPECT_LT(w.run.out.find("[UI Stack][PUSH]: common.function_open_reward"), summary);
    EXPECT_GT(w.run.out.find("[UI Stack][POP]: common.function_open_reward"), summary);
    EXPECT_EQ(w.run.err.find("Sanitizer"), std::string::npos);

    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    auto run = test::runProcess({"/bin/sh", GAME_SOURCE_DIR "/scripts/run-demo.sh", GAME_BINARY_DIR,
                                 "--battle", kBattle, "--frames", "2500"},
                                110);
    SCOPED_TRACE("stderr:\n" + run.err.substr(run.err.size() > 6000 ? run.err.size() - 6000 : 0));
    ASSERT_FALSE(run.timedOut);
    EXPECT_NE(run.out.find("SwitchUI: city.view --> battle.view"), std::string::npos);
    EXPECT_EQ(run.out.find("back in the city"), std::string::npos);
    EXPECT_NE(run.err.find("not in the city after 2500 frames"), std::string::npos);
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos);
}

TEST(BattleRun, ARefusedRecordIsOneLineAndStatusTwo) {
    const auto folder = test::caseFolder("integration");
    struct Case {
        const char* file;
        const char* error;
    };
    const Case cases[] = {
        {"bad_not_object.json", "bad_not_object.json: "},
        {"bad_text_number.json", "bad_text_number.json: roleData."},
        {"no_such_file.json", "no_such_file.json: "},
        // Records the battle would fight without end, or as if the ids were not there.
        {"bad_no_units.json", "bad_no_units.json: roleData: no unit on either side"},
        {"bad_dead_unit.json", "bad_dead_unit.json: roleData.cards.1.1.dataTb.hp: "},
        {"bad_same_ids.json", "bad_same_ids.json: roleData.cards.1.2: a unit whose id 1 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::vector<std::string> args = clientArgs(folder, 1);
        args.push_back("--battle");
        args.push_back(GAME_SOURCE_DIR "/tests/fixtures/battle/" + std::string(c.file));
        auto run = test::runProcess(args, 30);
        ASSERT_FALSE(run.timedOut);
        EXPECT_EQ(run.status, 2);
        // The record is checked once the design tables are loaded: no battle, no city.
        EXPECT_EQ(run.out.find("battle:"), std::string::npos);
        EXPECT_EQ(run.out.find("SwitchUI: login.view --> city.view"), std::string::npos);
        const std::vector<std::string> err = lines(run.err);
        ASSERT_EQ(err.size(), 1u) << run.err;
        EXPECT_TRUE(err[0].starts_with("gameclient: ")) << err[0];
        EXPECT_NE(err[0].find(c.error), std::string::npos) << err[0];
    }
}

TEST(BattleRun, InAWindowTheBattleShowsItsBackButtonOverTheGround) {
    const WindowBattle w = watchInWindow(kBattle, "battle.png", 900);
    SCOPED_TRACE(outputEnd(w.run));
    ASSERT_FALSE(w.run.timedOut);
    EXPECT_EQ(w.run.err.find("Sanitizer"), std::string::npos);
    EXPECT_NE(w.run.out.find("SwitchUI: city.view --> battle.view"), std::string::npos);
    ASSERT_TRUE(w.shot) << w.shotError;
    const test::WindowShot& shot = *w.shot;
    auto at = [&](double x, double y) { return shot.at(engine::Vec2(x, y)); };
    // "btn_back" is 96 x 96 at (80, 1000) in ui_battle; near its lower-left corner its picture's
    // placeholder shows, and beside it something else.
    const engine::Color3B back = engine::sdl::placeholderColor("battle_yq/btn_back.astc");
    EXPECT_TRUE(test::nearColour(at(42, 962), back));
    EXPECT_FALSE(test::nearColour(at(20, 962), back));
    // Stage 10104's map map_1 lays its own ground (1920 x 360 from the foot of the screen).
    const engine::Color3B ground = engine::sdl::placeholderColor("res/map/map_1/ground.astc");
    EXPECT_TRUE(test::nearColour(at(200, 40), ground));
    EXPECT_FALSE(test::nearColour(at(200, 700), ground));
}

// Against the login that leaves stage 4 of chapter 1 uncleared, round 3 of story_3_waves stops on
// the introduction of hero 1207, which waits for OK: the picture shows its title and the hero
// where "ui_boss_info" places them.
TEST(BattleRun, InAWindowRoundThreeOfAnUnclearedStageShowsTheBossIntroduction) {
    // Round 3 begins about 5000 frames in, fewer on a loaded machine, whose frames step further;
    // the introduction holds the battle from then on.
    const WindowBattle w = watchInWindow(kBattle, "boss_info.png", 6000, bossIntroLogin(), 280);
    SCOPED_TRACE(outputEnd(w.run));
    ASSERT_FALSE(w.run.timedOut);
    // The run ends paused, away from the city; the sanitizers find nothing to report there too.
    EXPECT_EQ(w.run.err.find("Sanitizer"), std::string::npos);
    EXPECT_NE(w.run.out.find("SwitchUI: city.view --> battle.view"), std::string::npos);
    ASSERT_TRUE(w.shot) << w.shotError;
    // "img_title" at (560, 920), 560 x 130: inside it, away from its caption, and beside it.
    const std::string_view title = "boss_info_yq/title_new_boss.astc";
    EXPECT_TRUE(showsPicture(*w.shot, 600, 900, title));
    EXPECT_TRUE(showsPicture(*w.shot, 800, 870, title));
    EXPECT_FALSE(showsPicture(*w.shot, 900, 900, title));
    // The hero's figure (skeleton hero7) stands on "node_hero" at (560, 320): the borders of its
    // see-through box cross the line 210 above its feet left and right of 560.
    auto border = [&](double from, double to) {
        for (double x = from; x <= to; x += 1)
            if (showsPicture(*w.shot, x, 530, "hero7")) return true;
        return false;
    };
    EXPECT_TRUE(border(380, 440));
    EXPECT_TRUE(border(680, 740));
    EXPECT_FALSE(border(480, 640));
}

// Watches the record in a window and checks the battle line, the result panel pushed and the
// places.
void checkResultPicture(const std::string& record, int frames, const std::string& battleLine,
                        const std::string& panel, std::initializer_list<Place> places) {
    const WindowBattle w = watchInWindow(
        GAME_SOURCE_DIR "/tests/fixtures/battle/" + record + ".json", record + ".png", frames);
    SCOPED_TRACE(outputEnd(w.run));
    ASSERT_FALSE(w.run.timedOut);
    EXPECT_EQ(w.run.err.find("Sanitizer"), std::string::npos);
    EXPECT_NE(w.run.out.find(battleLine), std::string::npos);
    EXPECT_NE(w.run.out.find("[PUSH]: " + panel), std::string::npos);
    ASSERT_TRUE(w.shot) << w.shotError;
    for (const Place& p : places)
        EXPECT_EQ(showsPicture(*w.shot, p.x, p.y, p.picture), p.shown) << p.what;
}

// Stage 10101 against weak enemies: won with three stars in about 430 ticks, so the panel has
// played its opening by frame 1500 and waits for the player's tap. Each place lies inside its
// picture, near a corner the halo and the glow do not reach; one lies beside the back button.
TEST(BattleRun, InAWindowAQuickWinEndsOnTheResultPanelWithItsTitleStarsAndBack) {
    checkResultPicture("quick_win", 1500, "battle: quick_win win star 3",
                       "battle.end_panels.normal_end",
                       {
                           {"the title", 720, 945, "battle_yq/bt_zhandoushengli.astc"},
                           {"the first star", 795, 742, "jiesuan_yq/js_xing.astc"},
                           {"the third star", 1125, 742, "jiesuan_yq/js_xing.astc"},
                           {"the back button", 1590, 45, "common_yq/btn_blue.astc"},
                           {"beside the back button", 1500, 45, "common_yq/btn_blue.astc", false},
                       });
}

// The arena result in a window: a quick ranked-arena win (the quick win's heroes on stage 10086)
// ends on "ui_battle_result_data". Its lists are 880 x 560 at 490 and 1430, 555 high (15 above
// the centre), their rows 110 high from the top. In the first rows: the own top damage dealer's
// full bar, the opponent's 91 % bar of damage taken, the own empty healing bar; below the first
// bar the row's own place.
TEST(BattleRun, InAWindowAnArenaWinShowsBothListsAndTheBackButton) {
    const std::string_view bar = "battle_yq/bar_full.astc";
    checkResultPicture("arena_quick", 1800, "battle: arena_quick win", "battle.end_panels.pvp_end",
                       {
                           {"the title", 760, 915, "text_yq/jiesuan_sheng.astc"},
                           {"the own damage bar", 230, 772, bar},
                           {"below the own damage bar", 230, 748, bar, false},
                           {"the opponent's bar of damage taken", 1390, 766, bar},
                           {"the own empty healing bar", 670, 766, bar, false},
                           {"the back button", 1660, 35, "common_yq/btn_blue.astc"},
                           {"beside the back button", 1630, 35, "common_yq/btn_blue.astc", false},
                       });
}

}  // namespace
