// The opening battle's first talk in a window on a virtual display: signed in along the demo's
// login drive, the client opens the talk (as the battle's story opens it) and the drive takes the
// window's picture once it shows, with the speaker's portrait, the dialogue frame, the speaker's
// name and the words where "ui_juqing" places them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "base/file.h"
#include "base/json.h"
#include "battle_window.h"
#include "colour_checks.h"
#include "engine/geometry.h"
#include "engine/sdl/placeholder.h"
#include "window_shot.h"

namespace {

using engine::Color3B;
using engine::Vec2;

// Sampled points of the design-area box whose colour is within the step of `like`, or (with
// `unlike`) farther from it in some channel.
int pixelsIn(const test::WindowShot& shot, double x0, double y0, double x1, double y1,
             Color3B colour, bool like) {
    int n = 0;
    for (double y = y0; y < y1; y += 1.5)
        for (double x = x0; x < x1; x += 1.5) {
            const Color3B c = shot.at(Vec2(x, y));
            const bool near = std::abs(c.r - colour.r) < 40 && std::abs(c.g - colour.g) < 40 &&
                              std::abs(c.b - colour.b) < 40;
            n += near == like;
        }
    return n;
}

// The talk's first row (talk 101, 3 s), pictured as soon as its speaker's name shows and checked
// still there after the picture. The row ends by time: a picture some frames later may catch the
// next row (talk 102, whose speaker stands on the right) on a loaded machine, whose frames step
// further. (The battle itself reaches the talk after a time that varies with the machine's load,
// and a run's screenshot is taken at a fixed frame.)
TEST(StoryBattleRun, InAWindowTheOpeningBattlesTalkShowsItsSpeakerNameAndWords) {
    // Beside the run's own folder, which the run empties first.
    const auto folder = test::caseFolder("talk");
    const std::string picture = (folder / "talk_101.png").string();
    const std::string drive = (folder / "talk-drive.json").string();
    const std::string name = "common.juqing_panel/panel_left/lab_name";
    const Value steps = makeList({
        makeMap({{"open", "common.juqing_panel"}, {"args", makeList({101})}}),
        makeMap({{"expect", name}, {"text", "Old Master Hu"}}),
        makeMap({{"shot", picture}}),
        makeMap({{"expect", name}, {"text", "Old Master Hu"}}),
    });
    ASSERT_TRUE(writeFileAtomic(drive, jsonEncode(steps, JsonStyle::Pretty)));
    const test::WindowBattle w = test::runInWindow({"--drive", drive}, "talk_end.png", 1200);
    SCOPED_TRACE(test::outputEnd(w.run));
    ASSERT_FALSE(w.run.timedOut);
    EXPECT_EQ(w.run.status, 0) << "the row still shown after its picture";
    EXPECT_EQ(w.run.err.find("Sanitizer"), std::string::npos);
    auto image = engine::sdl::readPictureFile(picture);
    ASSERT_TRUE(image) << image.error().message;
    const test::WindowShot shot{std::move(*image)};

    // The left speaker's dialogue frame (1800 x 280 about (960, 150)), away from the name, the
    // words and the dark strip along the foot; the portrait (520 x 760 about (583, 548)) above
    // the frame, its backdrop (900 x 1080 about the same point) beside the portrait; the right
    // speaker's name place stays dark.
    const Color3B frame = engine::sdl::placeholderColor("juqing_yq/juqing_dhk.astc");
    EXPECT_TRUE(test::nearColour(shot.at(Vec2(90, 40)), frame)) << "the frame's left foot";
    EXPECT_TRUE(test::nearColour(shot.at(Vec2(1830, 270)), frame)) << "the frame's right top";
    EXPECT_FALSE(test::nearColour(shot.at(Vec2(40, 150)), frame)) << "left of the frame";
    EXPECT_TRUE(test::showsPicture(shot, 583, 800, "res/img/comics/actor/mentor_1.astc"))
        << "the portrait";
    EXPECT_TRUE(test::showsPicture(shot, 200, 700, "res/img/comics/actor/bg_left.astc"))
        << "the portrait's backdrop";

    // The name "Old Master Hu" in its gold about (260, 270), 40 high; none right of the frame's
    // middle, where the right speaker's name would stand.
    const Color3B gold(255, 220, 140);
    EXPECT_GT(pixelsIn(shot, 130, 250, 390, 290, gold, true), 20) << "the speaker's name";
    EXPECT_EQ(pixelsIn(shot, 1530, 250, 1790, 290, gold, true), 0) << "no right speaker's name";
    // The words, from the top left of the content panel (1500 x 170 at (210, 40)): their
    // first line differs from the frame in many points, the frame's end beyond them in none.
    EXPECT_GT(pixelsIn(shot, 210, 170, 1000, 210, frame, false), 50) << "the words";
    EXPECT_EQ(pixelsIn(shot, 1730, 60, 1830, 200, frame, false), 0) << "the frame beyond them";
}

}  // namespace
