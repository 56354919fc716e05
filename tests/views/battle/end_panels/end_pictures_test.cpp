// The peak arena's series result drawn in a real window on a virtual display of the test's own
// (Xvfb). The picture is kept under build/test/views_pictures/ to be looked at; the checks read
// the pixels where "ui_pvp_dfpvp_endani" places the tier title and the score part.

#include <gtest/gtest.h>

#include "colour_checks.h"
#include "views/common/common_screens_fixture.h"
#include "engine/sdl/placeholder.h"
#include "views/battle/end_panels/dfyw_end_before.h"
#include "window_pictures.h"

namespace {

using engine::Vec2;

class EndPictures : public test::CommonScreensFixture {
public:
    void SetUp() override {
        CommonScreensFixture::SetUp();
        auto loaded = tsv::load(GAME_RES_DIR "/config");
        ASSERT_TRUE(loaded.ok()) << loaded.error().message;
        pictures_.open();
    }
    void TearDown() override {
        pictures_.close();
        CommonScreensFixture::TearDown();
    }
    test::WindowPictures pictures_;
};

TEST_F(EndPictures, AtTheTopStarTheSeriesResultShowsTheTierTitleAndTheScorePart) {
    const Value pre = makeMap({{"matchScore", makeList({1, 1})},
                               {"star", 20},
                               {"rank", 7},
                               {"score", 1500}});
    ui_->stackUI(DFYWBeforeEndPanel::kViewName,
                 {makeMap({{"isWin", true}}), pre,
                  makeMap({{"data", makeMap({{"rank", 4}, {"score", 1488}})}})});
    advance(4.6);
    const engine::ImageData shot = pictures_.shoot("battle.end_panels.dfyw_end_before");
    ASSERT_EQ(shot.width, 1280);
    auto shows = [&](Vec2 at, std::string_view picture) {
        return test::nearColour(test::WindowPictures::pixel(shot, at),
                                engine::sdl::placeholderColor(picture));
    };
    // The tier title 260 x 70 at (960, 570); the score part 800 x 210 at (960, 310), its
    // left edge at 560.
    EXPECT_TRUE(shows({840, 545}, "pvp_yq/dfpvp/text_df_0.astc"));
    EXPECT_TRUE(shows({580, 220}, "pvp_yq/dfpvp/df_result_di.astc"));
    EXPECT_FALSE(shows({540, 220}, "pvp_yq/dfpvp/df_result_di.astc"));
}

}  // namespace
