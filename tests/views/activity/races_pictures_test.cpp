// The ranking board and the money cat drawn in a real window on a virtual display of the test's
// own (Xvfb), over the city's player: the board inside the ranking hub with its top three and
// reward rows, and the money cat after a pull has stopped its reel. The pictures are kept under
// build/test/views_pictures/; the checks read the pixels of a rank slot and of the reel against
// bare parts of the screens.

#include <gtest/gtest.h>

#include "activity_fixture.h"
#include "utils/foo/time.h"
#include "views/activity/activity103.h"
#include "views/activity/activity119.h"
#include "window_pictures.h"

namespace {

using engine::Vec2;
using test::RawActivity;

class RacesPictures : public test::ActivityFixture {
protected:
    void SetUp() override {
        ActivityFixture::SetUp();
        openCity();
        pictures_.open();
    }
    void TearDown() override {
        pictures_.close();
        clearScreens();
        ActivityFixture::TearDown();
    }
    test::WindowPictures pictures_;
};

TEST_F(RacesPictures, TheRankingBoardInItsHub) {
    startServer(makeMap(
        {{"activity/getRankList",
          makeMap({{"code", 0},
                   {"data", makeMap({{"list", makeList({makeMap({{"playerId", 9},
                                                                 {"name", "Aria"},
                                                                 {"score", 1200},
                                                                 {"avatar", 100002}})})},
                                     {"my", makeMap({{"rank", 0}, {"score", 1200}})}})}})}}));
    world().activity(RawActivity(119)
                         .title("Recharge Race")
                         .end(timetool::getTime() + 3 * 86400)
                         .rows(fixture::table(R"({"1": ["1,1", "0", "", "", "10002,500|969,2"],
                                                  "2": ["2,3", "500", "", "", "10002,300"],
                                                  "3": ["4,10", "300", "", "", "10002,100"]})")));
    Activity* hub = openHub({Value(3)});
    ASSERT_NE(hub, nullptr);
    settle();
    advance(1);
    auto* page = dynamic_cast<Activity119*>(
        hub->getResourceNode("panel_center")->getChildByName(Activity119::kViewName));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->isVisible());
    const engine::ImageData shot = pictures_.shoot("activity.activity119");
    ASSERT_EQ(shot.width, 1280);
    engine::Node* slot = page->getResourceNode("sc_rank.panel_rank_1.img_medal");
    engine::Node* range = page->getResourceNode("sc_content")->getChildByPath("reward_1");
    ASSERT_NE(slot, nullptr);
    ASSERT_NE(range, nullptr);
    EXPECT_NE(test::WindowPictures::pixel(shot, engine::touch::centreOf(*slot)),
              test::WindowPictures::pixel(shot, engine::touch::centreOf(*slot) + Vec2(0, 160)));
}

TEST_F(RacesPictures, TheMoneyCatAfterAPull) {
    startServer(
        makeMap({{"activity/getReward",
                  makeMap({{"code", 0},
                           {"data", makeMap({{"rewardShow", makeMap({{"10002", 1234}})}})}})}}));
    setPlayer({{"gold", 100000}, {"vip", 5}});
    world().activity(RawActivity(103).end(timetool::getTime() + 86400));
    world().progress(103, R"({"times": 2})");
    ui_->stackUI(Activity103::kViewName, {Value(103)});
    advance(0.6);
    auto* cat = dynamic_cast<Activity103*>(ui_->getStackViewByName(Activity103::kViewName));
    ASSERT_NE(cat, nullptr);
    cat->tapStart();
    settle();
    advance(14);
    ASSERT_FALSE(cat->pulling());
    const engine::ImageData shot = pictures_.shoot("activity.activity103");
    ASSERT_EQ(shot.width, 1280);
    engine::Node* reel = cat->getResourceNode("panel_main.panel_nums");
    ASSERT_NE(reel, nullptr);
    const Vec2 centre = engine::touch::centreOf(*reel);
    EXPECT_NE(test::WindowPictures::pixel(shot, centre),
              test::WindowPictures::pixel(shot, centre + Vec2(0, 200)));
}

}  // namespace
