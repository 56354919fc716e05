// The client in a window on a virtual X display, against the testserver with the demo's login
// script: it reaches the city, writes a screenshot, and the screenshot shows the city's widgets
// where the city's layouts place them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "base/file.h"
#include "base/json.h"
#include "case_folder.h"
#include "colour_checks.h"
#include "demo_login.h"
#include "engine/content_files.h"
#include "engine/resource_manifest.h"
#include "engine/sdl/picture_file.h"
#include "engine/sdl/placeholder.h"
#include "engine/sprite.h"
#include "engine/sprite_frame_cache.h"
#include "engine/ui/layout_reader.h"
#include "process_run.h"
#include "server_process.h"
#include "xvfb.h"

namespace {

using engine::Color3B;
using engine::Rect;
using engine::Vec2;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
// Enough real-time frames for the login drive (about 250) and the top bar's slide-in.
constexpr int kFrames = 600;

// The 1280 x 720 window shows the 1920 x 1080 design area at 2/3.
struct Shot {
    engine::ImageData image;

    Color3B at(Vec2 world) const {
        const int x = static_cast<int>(world.x * 2 / 3);
        const int y = static_cast<int>((1080 - world.y) * 2 / 3);
        const size_t i = (static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4;
        return Color3B(image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]);
    }
};

// Where a node of a layout lies in the design area, with its layout's sheets loaded: read by the
// engine from the shipped content, as the client reads it.
class CityLayouts {
public:
    CityLayouts() {
        engine::content::setRoot(GAME_SOURCE_DIR);
        auto sheets = jsonDecode(*engine::content::readText("res/ui/Json/csjson_plst.json"));
        for (const char* layout : {"ui_city_view", "ui_topui"}) {
            const Value list = sheets->get(std::string(layout) + ".json");
            for (size_t i = 1; list.isTable() && i <= list.asTable().length(); ++i)
                engine::SpriteFrameCache::instance().addSpriteFramesWithFile(
                    list.get(i).asString());
        }
    }
    // The node's rectangle in the design area and its picture.
    std::tuple<Rect, std::string> find(const char* layout, const char* path) {
        auto tree = engine::loadLayout(layout);
        EXPECT_TRUE(tree) << tree.error().message;
        if (!tree) return {};
        const engine::Node* node = tree->getRoot()->getChildByPath(path);
        EXPECT_TRUE(node) << layout << ": " << path;
        if (!node) return {};
        const engine::Size s = node->getContentSize();
        const Vec2 lo = node->convertToWorldSpace(Vec2(0, 0));
        const Vec2 hi = node->convertToWorldSpace(Vec2(s.width, s.height));
        return {Rect(lo, engine::Size(hi.x - lo.x, hi.y - lo.y)),
                node->inspectPicture().value_or("")};
    }
};

// The client in a window on a virtual display of its own, against the testserver with the demo's
// script.
class WindowedClient {
public:
    WindowedClient() {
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
    test::ServerProcess server_{GAME_BINARY_DIR "/tools/demo-script/demo.json",
                                {"--sign-salt-from", GAME_SOURCE_DIR "/res/settings.json"}};
};

TEST(WindowRun, TheCityShowsItsWidgetsWhereItsLayoutsPlaceThem) {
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

    // Not blank: the background, the pictures and the text.
    std::set<std::tuple<int, int, int>> colours;
    for (size_t i = 0; i + 3 < shot.image.rgba.size(); i += 4)
        colours.emplace(shot.image.rgba[i], shot.image.rgba[i + 1], shot.image.rgba[i + 2]);
    EXPECT_GE(colours.size(), 5u);

    // Each picture shows its placeholder inside its rectangle (off the caption in the middle),
    // and what lies just beside it differs.
    CityLayouts layouts;
    struct Widget {
        const char* layout;
        const char* path;
    };
    const Widget pictures[] = {
        {"ui_city_view", "img_city_bg"},
        {"ui_city_view", "img_city_icon"},
        {"ui_topui", "panel_top.img_gold"},
    };
    for (const Widget& w : pictures) {
        SCOPED_TRACE(w.path);
        const auto [rect, picture] = layouts.find(w.layout, w.path);
        ASSERT_FALSE(rect.empty());
        ASSERT_FALSE(picture.empty());
        // Near its lower-left corner, clear of the caption in the middle.
        const Vec2 inside(rect.getMinX() + 10, rect.getMinY() + 10);
        const Color3B expected = engine::sdl::placeholderColor(picture);
        EXPECT_TRUE(test::nearColour(shot.at(inside), expected));
        const Vec2 beside(rect.getMinX() - 6, inside.y);
        EXPECT_FALSE(test::nearColour(shot.at(beside), expected));
    }

    // The gold label's text is drawn in its box: white ink on what lies below it.
    const auto [label, none] = layouts.find("ui_topui", "panel_top.lab_gold");
    ASSERT_FALSE(label.empty());
    int ink = 0;
    for (double y = label.getMinY(); y < label.getMaxY(); y += 1.5)
        for (double x = label.getMinX(); x < label.getMaxX(); x += 1.5) {
            const Color3B c = shot.at(Vec2(x, y));
            if (c.r > 220 && c.g > 220 && c.b > 220) ++ink;
        }
    EXPECT_GT(ink, 5);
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

}  // namespace
