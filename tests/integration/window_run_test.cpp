// The client in a window on a virtual X display, against the testserver with the demo's login
// script: it reaches the city, writes a screenshot, and the screenshot shows the hub's controls
// where its layout places them, and the demo player's name and power.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "base/file.h"
#include "base/json.h"
#include "case_folder.h"
#include "colour_checks.h"
#include "def/ui_def.h"
#include "demo_login.h"
#include "engine/content_files.h"
#include "engine/resource_manifest.h"
#include "engine/sdl/picture_file.h"
#include "engine/sdl/placeholder.h"
#include "engine/sprite.h"
#include "engine/sprite_frame_cache.h"
#include "engine/ui/button.h"
#include "engine/ui/layout_reader.h"
#include "process_run.h"
#include "server_process.h"
#include "window_shot.h"
#include "xvfb.h"

namespace {

using engine::Color3B;
using engine::Rect;
using engine::Vec2;

constexpr int kWidth = test::WindowShot::kWidth;
constexpr int kHeight = test::WindowShot::kHeight;
// Enough real-time frames for the login drive with its role creation and loading screen, and
// the top bar's slide-in, on a loaded machine.
constexpr int kFrames = 900;
using Shot = test::WindowShot;

// The shipped content with the sheets of the city's layouts loaded, as the client reads them.
class CityLayouts {
public:
    CityLayouts() {
        engine::content::setRoot(GAME_SOURCE_DIR);
        auto sheets = jsonDecode(*engine::content::readText("res/ui/Json/csjson_plst.json"));
        for (const char* layout : {"ui_main"}) {
            const Value list = sheets->get(std::string(layout) + ".json");
            for (size_t i = 1; list.isTable() && i <= list.asTable().length(); ++i)
                engine::SpriteFrameCache::instance().addSpriteFramesWithFile(
                    list.get(i).asString());
        }
    }
};

// The client in a window on a virtual display of its own, against the testserver with the demo's
// script.
class WindowedClient {
public:
    explicit WindowedClient(const std::string& script = GAME_BINARY_DIR
                            "/tools/demo-script/demo.json")
        : server_(script, {"--sign-salt-from", GAME_SOURCE_DIR "/res/settings.json"}) {
        ::setenv("DISPLAY", display_.name().c_str(), 1);
        ::unsetenv("WAYLAND_DISPLAY");
        ::unsetenv("SDL_VIDEODRIVER");
        test::setDemoPassword();
    }
    // A run with --window and these arguments after the client's own.
    test::ProcessRun run(const std::vector<std::string>& args) {
        std::vector<std::string> all = {GAMECLIENT_PATH,
                                        "--root",
                                        GAME_SOURCE_DIR,
                                        "--writable",
                                        (folder / "writable/").string(),
                                        "--settings",
                                        GAME_SOURCE_DIR "/res/settings.json",
                                        "--port",
                                        std::to_string(server_.port()),
                                        "--window"};
        all.insert(all.end(), args.begin(), args.end());
        return test::runProcess(all, 100);
    }
    const std::filesystem::path folder = test::caseFolder("integration");

private:
    test::XvfbDisplay display_{kWidth, kHeight};
    test::ServerProcess server_;
};

// The demo player's head area, in the design area (ui_main: node_head at (0, 860)).
constexpr Rect kPowerBox{Vec2(230, 893), engine::Size(150, 34)};
// The name after the title's slot of PLAYER_TITLE_WIDTH_MAIN.
constexpr Rect kNameBox{Vec2(320, 951), engine::Size(280, 38)};
// The scene is two design screens wide and shows its middle: its content moves 960 left.
constexpr double kSceneShift = -960;

// Pixels of the box whose colour is near the ink's.
int inkIn(const Shot& shot, const Rect& box, Color3B ink) {
    int n = 0;
    for (double y = box.getMinY(); y < box.getMaxY(); y += 1.5)
        for (double x = box.getMinX(); x < box.getMaxX(); x += 1.5) {
            const Color3B c = shot.at(Vec2(x, y));
            n += std::abs(c.r - ink.r) < 40 && std::abs(c.g - ink.g) < 40 &&
                 std::abs(c.b - ink.b) < 40;
        }
    return n;
}

TEST(WindowRun, TheHubShowsItsControlsAndTheDemoPlayersNameAndPower) {
    WindowedClient client;
    const std::string shotFile = (client.folder / "city.png").string();
    auto run = client.run({"--drive", test::demoLoginDrive(), "--screenshot", shotFile, "--frames",
                           std::to_string(kFrames)});
    SCOPED_TRACE("stdout:\n" + run.out.substr(0, 4000) + "\nstderr:\n" + run.err);
    ASSERT_FALSE(run.timedOut);
    ASSERT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("\nsummary: player "), std::string::npos);
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos);

    auto image = engine::sdl::readPictureFile(shotFile);
    ASSERT_TRUE(image) << image.error().message;
    ASSERT_EQ(image->width, kWidth);
    ASSERT_EQ(image->height, kHeight);
    const Shot shot{std::move(*image)};

    // The background, laid at the screen's centre, covers the screen: no quarter of it is black.
    for (int quarter = 0; quarter < 4; ++quarter) {
        SCOPED_TRACE("quarter " + std::to_string(quarter));
        const int x0 = quarter % 2 * kWidth / 2;
        const int y0 = quarter / 2 * kHeight / 2;
        int black = 0;
        for (int y = y0; y < y0 + kHeight / 2; ++y)
            for (int x = x0; x < x0 + kWidth / 2; ++x) {
                const size_t i = (static_cast<size_t>(y) * kWidth + x) * 4;
                black += shot.image.rgba[i] < 16 && shot.image.rgba[i + 1] < 16 &&
                         shot.image.rgba[i + 2] < 16;
            }
        EXPECT_LT(black, kWidth * kHeight / 4 / 20);
    }

    // Every control shown at the start differs from the scene's background at its centre: the
    // buttons, the side menu's panel and the function-open reward panel the demo player has.
    CityLayouts layouts;
    const Color3B background = engine::sdl::placeholderColor("main_ui/main_bg.astc");
    auto tree = engine::loadLayout("ui_main");
    ASSERT_TRUE(tree) << tree.error().message;
    int checked = 0;
    std::function<void(const engine::Node&, bool, bool)> walk = [&](const engine::Node& node,
                                                                    bool inScene, bool shown) {
        for (const Ref<engine::Node>& child : node.getChildren()) {
            const bool scene = inScene || child->getName() == "sc_bg";
            const bool reward = child->getName() == "panel_function_reward";
            const bool visible = shown && (child->isVisible() || reward);
            const bool control = dynamic_cast<const engine::Button*>(child.get()) || reward ||
                                 child->getName() == "panel_btns";
            if (control && visible) {
                const engine::Size size = child->getContentSize();
                Vec2 centre = child->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
                if (scene) centre.x += kSceneShift;
                if (centre.x > 0 && centre.x < 1920 && centre.y > 0 && centre.y < 1080) {
                    EXPECT_FALSE(test::nearColour(shot.at(centre), background)) << child->getName();
                    ++checked;
                }
            }
            walk(*child, scene, visible);
        }
    };
    walk(*tree->getRoot(), false, true);
    EXPECT_GE(checked, 20);

    // The name and the power are drawn in their boxes: the name's ink and the power's gold.
    const ui::Color name = ui::TEXT_COLOR[1];
    EXPECT_GT(inkIn(shot, kNameBox, Color3B(name.r, name.g, name.b)), 20);
    EXPECT_GT(inkIn(shot, kPowerBox, Color3B(255, 203, 90)), 20);

    // The top bar's four counts (stamina, gold, recharged gold, silver) on panels 1 to 4, each
    // centred 15 right of its panel's centre, 310 apart from the right.
    for (int panel = 1; panel <= 4; ++panel) {
        SCOPED_TRACE("top bar panel " + std::to_string(panel));
        const double centre = 1765 - 310.0 * (panel - 1);
        const Rect box{Vec2(centre - 60, 1018), engine::Size(120, 36)};
        EXPECT_GT(inkIn(shot, box, Color3B(255, 255, 255)), 20);
    }
}

// A window run with the build's drawn pictures (--art) and a screenshot after the frames, which
// stays in the case folder: the screen it shows draws no placeholder.
void expectDrawnShot(const std::string& what, std::vector<std::string> args, bool checkExit) {
    SCOPED_TRACE(what);
    WindowedClient client;
    const std::string shotFile = (client.folder / (what + "_art.png")).string();
    args.insert(args.begin(), {"--art", GAME_BINARY_DIR "/art", "--screenshot", shotFile});
    auto run = client.run(args);
    SCOPED_TRACE("stdout:\n" + run.out.substr(0, 4000) + "\nstderr:\n" + run.err);
    ASSERT_FALSE(run.timedOut);
    if (checkExit) {
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos);
    }
    EXPECT_NE(run.out.find(shotFile + ": 0 placeholders drawn"), std::string::npos);
    EXPECT_TRUE(engine::sdl::readPictureFile(shotFile));
}

// A screen stacked over the city by --open with the arguments of its golden tree.
std::vector<std::string> openedOverTheCity(const std::string& view) {
    Result<std::string> args =
        readWholeFile(std::string(GAME_FIXTURES_DIR) + "/screens/" + view + ".args.json");
    return {"--drive", test::demoLoginDrive(),           "--open",   view,
            "--args",  args ? *args : std::string("[]"), "--frames", std::to_string(kFrames)};
}

TEST(WindowRun, WithTheDrawnPicturesTheLoginAndTheCityDrawNoPlaceholder) {
    // A run without a drive stays at the login, which the player would go on from.
    expectDrawnShot("login", {"--frames", "120"}, false);
    expectDrawnShot("city",
                    {"--drive", test::demoLoginDrive(), "--frames", std::to_string(kFrames)}, true);
}

TEST(WindowRun, WithTheDrawnPicturesTheHeroScreensDrawNoPlaceholder) {
    expectDrawnShot("roster", openedOverTheCity("city.card.card"), true);
    expectDrawnShot("info_hub", openedOverTheCity("city.card.card_info.card_info"), true);
}

TEST(WindowRun, WithTheDrawnPicturesTheRoadToABattleDrawsNoPlaceholder) {
    expectDrawnShot("levels", openedOverTheCity("city.zone.level"), true);
    expectDrawnShot("selection", openedOverTheCity("common.select_heros.select_heros"), true);
}

TEST(WindowRun, WithTheDrawnPicturesABattleAndItsResultDrawNoPlaceholder) {
    expectDrawnShot("result", openedOverTheCity("battle.end_panels.normal_end"), true);
    // Cut off by its frames in the middle of the fight: figures standing, walking and attacking.
    expectDrawnShot("battle",
                    {"--drive", test::demoLoginDrive(), "--battle",
                     GAME_FIXTURES_DIR "/battle/arena_6v6.json", "--frames", "1500"},
                    false);
}

// The demo's login drive and a wait for the city pass in the window as they do headless; a shot
// step writes the window's picture, and the window stays open after the last step.
TEST(WindowRun, DrivesPassInTheWindowAndAShotWritesItsPicture) {
    WindowedClient client;
    const std::string shotFile = (client.folder / "drive.png").string();
    const std::string city = (client.folder / "city.json").string();
    ASSERT_TRUE(
        writeFileAtomic(city, R"([{"wait": "city.view"}, {"shot": ")" + shotFile + R"("}])"));
    auto run = client.run(
        {"--drive", test::demoLoginDrive(), "--drive", city, "--frames", std::to_string(kFrames)});
    SCOPED_TRACE("stdout:\n" + run.out.substr(0, 4000) + "\nstderr:\n" + run.err);
    ASSERT_FALSE(run.timedOut);
    ASSERT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("\nsummary: player "), std::string::npos);
    auto image = engine::sdl::readPictureFile(shotFile);
    ASSERT_TRUE(image) << image.error().message;
    EXPECT_EQ(image->width, kWidth);
    EXPECT_EQ(image->height, kHeight);
}

// The veteran's bag in the window: its first tab and its gem tab, each with its icons drawn over
// the list's panel and the selected entry's detail on the right.
TEST(WindowRun, TheBagShowsItsFirstTabAndItsGemTab) {
    WindowedClient client(GAME_BINARY_DIR "/tools/demo-script/demo-veteran.json");
    const std::string first = (client.folder / "bag.png").string();
    const std::string gems = (client.folder / "bag_gem.png").string();
    const std::string drive = (client.folder / "bag.json").string();
    ASSERT_TRUE(
        writeFileAtomic(drive, R"([{"wait": "city.view/btn_bag"}, {"tap": "city.view/btn_bag"},
                   {"wait": "city.bag.bag/item_910"}, {"frames": 40}, {"shot": ")" +
                                   first + R"("}, {"tap": "city.bag.bag/btn_baoshi"},
                   {"wait": "city.bag.bag/city.bag.bag_panel_gem/btn_lock"}, {"frames": 40},
                   {"shot": ")" + gems +
                                   R"("}])"));
    auto run = client.run({"--drive", test::veteranLoginDrive(), "--drive", drive, "--frames",
                           std::to_string(kFrames)});
    SCOPED_TRACE("stdout:\n" + run.out.substr(0, 4000) + "\nstderr:\n" + run.err);
    ASSERT_FALSE(run.timedOut);
    ASSERT_EQ(run.status, 0);
    const Color3B panel = engine::sdl::placeholderColor("common_yq/panel_bg.astc");
    for (const std::string& file : {first, gems}) {
        SCOPED_TRACE(file);
        auto image = engine::sdl::readPictureFile(file);
        ASSERT_TRUE(image) << image.error().message;
        ASSERT_EQ(image->width, kWidth);
        const Shot shot{std::move(*image)};
        // The list's panel shows beside its first row, and the first row's first icon (under
        // the first title) differs from it; so does the detail icon on the right.
        EXPECT_TRUE(test::nearColour(shot.at(Vec2(1150, 500)), panel));
        EXPECT_FALSE(test::nearColour(shot.at(Vec2(390, 860)), panel));
        EXPECT_FALSE(test::nearColour(shot.at(Vec2(1360, 880)), panel));
    }
}

// Pixels of the halves that differ between two pictures of the window: {left, right}.
std::pair<int, int> changedHalves(const engine::ImageData& before, const engine::ImageData& after) {
    int left = 0;
    int right = 0;
    for (int y = 0; y < kHeight; y += 2)
        for (int x = 0; x < kWidth; x += 2) {
            const size_t i = (static_cast<size_t>(y) * kWidth + x) * 4;
            const bool changed = std::abs(before.rgba[i] - after.rgba[i]) +
                                     std::abs(before.rgba[i + 1] - after.rgba[i + 1]) +
                                     std::abs(before.rgba[i + 2] - after.rgba[i + 2]) >
                                 30;
            (x > kWidth / 2 ? right : left) += changed;
        }
    return {left, right};
}

// Runs the drive of these steps after the demo's login and reads the pictures it takes.
void runForShots(WindowedClient& client, const std::string& name, const Value& steps,
                 const std::vector<std::string>& shots, std::vector<engine::ImageData>& pictures) {
    const std::string drive = (client.folder / name).string();
    ASSERT_TRUE(writeFileAtomic(drive, jsonEncode(steps)));
    auto run = client.run(
        {"--drive", test::demoLoginDrive(), "--drive", drive, "--frames", std::to_string(kFrames)});
    SCOPED_TRACE("stdout:\n" + run.out.substr(0, 4000) + "\nstderr:\n" + run.err);
    ASSERT_FALSE(run.timedOut);
    ASSERT_EQ(run.status, 0);
    for (const std::string& shot : shots) {
        auto image = engine::sdl::readPictureFile(shot);
        ASSERT_TRUE(image) << shot;
        ASSERT_EQ(image->rgba.size(), static_cast<size_t>(kWidth) * kHeight * 4);
        pictures.push_back(std::move(*image));
    }
}

// A right panel of the hero info hub changed the right half, and the hero's side stayed.
void expectRightHalfRedrawn(const engine::ImageData& before, const engine::ImageData& after) {
    const auto [left, right] = changedHalves(before, after);
    EXPECT_GT(right, kWidth * kHeight / 4 / 50) << "the tab's own widgets";
    EXPECT_GT(right, left) << "the hero's side stays as it was";
}

// The hero info hub of hero 2 on its level-up tab, then on its star-up tab, then on its skill
// tab: each tab redraws the right half of the window, the hero's side stays.
TEST(WindowRun, TheStarUpAndSkillTabsDrawOverTheRightArea) {
    WindowedClient client;
    const std::vector<std::string> shots = {(client.folder / "card_detail.png").string(),
                                            (client.folder / "card_star_up.png").string(),
                                            (client.folder / "card_skill.png").string()};
    const std::string hub = "city.card.card_info.card_info/city.card.card_info.card_info_1/";
    const std::string detail = hub + "city.card.card_detail_star_skin.card_detail";
    const std::string tab = hub + "city.card.card_detail_star_skin.card_star_up";
    const std::string skills = hub + "city.card.card_skill";
    const Value steps = makeList({
        makeMap(
            {{"open", "city.card.card_info.card_info"}, {"args", makeList({makeList({2}), 1})}}),
        makeMap({{"wait", detail + "/node_exp/lab_level"}}),
        makeMap({{"frames", 30}}),
        makeMap({{"shot", shots[0]}}),
        makeMap({{"tap", detail + "/node_btns/btn_up_star"}}),
        makeMap({{"wait", tab + "/btn_active"}}),
        makeMap({{"frames", 30}}),
        makeMap({{"shot", shots[1]}}),
        makeMap({{"tap", "city.card.card_info.card_info/node_btlist/btn_skill"}}),
        makeMap({{"wait", skills + "/node_skill_1/node_level/btn_up_skill"}}),
        makeMap({{"frames", 30}}),
        makeMap({{"shot", shots[2]}}),
    });
    std::vector<engine::ImageData> pictures;
    ASSERT_NO_FATAL_FAILURE(runForShots(client, "hero_tabs.json", steps, shots, pictures));
    for (size_t i = 1; i < pictures.size(); ++i) {
        SCOPED_TRACE(shots[i]);
        expectRightHalfRedrawn(pictures[i - 1], pictures[i]);
    }
}

TEST(WindowRun, WithoutADisplayTheWindowIsAOneLineError) {
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    ::unsetenv("SDL_VIDEODRIVER");
    const auto folder = test::caseFolder("integration");
    auto run = test::runProcess({GAMECLIENT_PATH, "--root", GAME_SOURCE_DIR, "--writable",
                                 (folder / "writable/").string(), "--window"},
                                30);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "gameclient: cannot open the window: no display (DISPLAY and "
              "WAYLAND_DISPLAY are unset)\n");
}

// The hub of hero 65 on its level-up tab, then on its equipment tab, which redraws the right half;
// then the advance popup opened over the city, drawn in the middle of the window.
TEST(WindowRun, TheEquipmentTabAndTheAdvancePopupDraw) {
    WindowedClient client;
    const std::vector<std::string> shots = {(client.folder / "card_detail_65.png").string(),
                                            (client.folder / "card_equip.png").string(),
                                            (client.folder / "card_advanc.png").string()};
    const std::string hub = "city.card.card_info.card_info/city.card.card_info.card_info_1/";
    const std::string detail = hub + "city.card.card_detail_star_skin.card_detail";
    const std::string equip = hub + "city.card.card_equip.card_equip";
    const Value steps = makeList({
        makeMap(
            {{"open", "city.card.card_info.card_info"}, {"args", makeList({makeList({65}), 1})}}),
        makeMap({{"wait", detail + "/node_exp/lab_level"}}),
        makeMap({{"frames", 30}}),
        makeMap({{"shot", shots[0]}}),
        makeMap({{"tap", "city.card.card_info.card_info/node_btlist/btn_equip"}}),
        makeMap({{"wait", equip + "/btn_equip"}}),
        makeMap({{"frames", 30}}),
        makeMap({{"shot", shots[1]}}),
        makeMap({{"tap", "city.card.card_info.card_info/btn_end"}}),
        makeMap({{"expect", "city.card.card_info.card_info"}, {"visible", false}}),
        makeMap({{"open", "city.card.card_equip.card_advanc"},
                 {"args", makeList({65, makeMap({{"quality", 1}, {"star", 3}, {"cp", 17000}})})}}),
        makeMap({{"wait", "city.card.card_equip.card_advanc/node_skill/lab_skill_name"}}),
        makeMap({{"frames", 30}}),
        makeMap({{"shot", shots[2]}}),
    });
    std::vector<engine::ImageData> pictures;
    ASSERT_NO_FATAL_FAILURE(runForShots(client, "equip_tabs.json", steps, shots, pictures));
    expectRightHalfRedrawn(pictures[0], pictures[1]);
    const auto [popupLeft, popupRight] = changedHalves(pictures[1], pictures[2]);
    EXPECT_GT(popupLeft, kWidth * kHeight / 4 / 50) << "the popup spans both halves";
    EXPECT_GT(popupRight, kWidth * kHeight / 4 / 50);
}

// Without a drive the window leaves the login to the player: a run that ends by its frames
// with its picture written has done what it was asked, where a headless run that never reaches
// the city has failed.
TEST(WindowRun, AWindowWithoutADriveEndsWellOnceItsScreenshotIsWritten) {
    WindowedClient client;
    const std::string shotFile = (client.folder / "login.png").string();
    auto run = client.run({"--screenshot", shotFile, "--frames", "300"});
    SCOPED_TRACE("stdout:\n" + run.out.substr(0, 4000) + "\nstderr:\n" + run.err);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(std::filesystem::exists(shotFile));
    EXPECT_NE(run.out.find("summary: the window stood at the view login"), std::string::npos);
    EXPECT_EQ(run.err.find("not in the city"), std::string::npos);

    ::unsetenv("DISPLAY");
    auto headless =
        test::runProcess({GAMECLIENT_PATH, "--root", GAME_SOURCE_DIR, "--writable",
                          (client.folder / "writable/").string(), "--settings",
                          GAME_SOURCE_DIR "/res/settings.json", "--port", "1", "--frames", "300"},
                         100);
    ASSERT_FALSE(headless.timedOut);
    EXPECT_EQ(headless.status, 1) << headless.err;
    EXPECT_EQ(headless.out.find("summary: the window stood"), std::string::npos);
}

}  // namespace
