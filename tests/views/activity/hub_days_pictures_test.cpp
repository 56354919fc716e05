// The recharge-day chests and the exchange page drawn in a real window on a virtual display of
// the test's own (Xvfb), over the city's player. The pictures are kept under
// build/test/views_pictures/; the checks read the pixels of a chest and of a cost icon against
// the bare page.

#include <gtest/gtest.h>

#include "activity_fixture.h"
#include "utils/foo/time.h"
#include "views/activity/activity29.h"
#include "views/activity/recharge_days.h"
#include "window_pictures.h"

namespace {

using engine::Vec2;
using test::RawActivity;

// Each test feeds one activity its rows and player progress, stacks the page for it, lets one
// second pass so the page can settle, and takes a picture. It then finds a small node on the page
// and expects the pixel at its centre to differ from a pixel at a fixed offset from a larger node.
// The asserts on the page, the picture width and the node come first, since the pixel reads depend
// on them.
constexpr double kDay = 86400;

class HubDaysPictures : public test::ActivityFixture {
protected:
    void SetUp() override {
        ActivityFixture::SetUp();
        openCity();
        pictures_.open();
    }
    // Takes things down in the reverse of SetUp: pictures first, then the screens, and the base
    // fixture last. GoogleTest also runs this after a failed ASSERT, so a test may return early
    // without cleaning up.
    void TearDown() override {
        pictures_.close();
        clearScreens();
        ActivityFixture::TearDown();
    }
    test::WindowPictures pictures_;
};

TEST_F(HubDaysPictures, TheRechargeDaysWithTheirChestsAlongTheBar) {
    const double now = timetool::getTime();
    world().activity(RawActivity(89)
                         .begin(now - 3.5 * kDay)
                         .end(now + 3 * kDay)
                         .rows(makeList({
                             makeList({"", "30", "1", "activity89_tier_1", "10001,2000|10003,10"}),
                             makeList({"2", "", "1", "", "10011,50"}),
                             makeList({"3", "", "1", "", "10011,100|969,1"}),
                             makeList({"5", "", "1", "", "10011,200|970,1"}),
                             makeList({"", "98", "2", "activity89_tier_2", "10001,5000"}),
                         })));
    // Days 1 and 4 reach the 30 of tier 1 and day 2 does not, so two days count, just enough for
    // the 2-day chest.
    world().progress(89, R"({"recordRecharge": {"1": 30, "2": 10, "4": 60}})");
    ui_->stackUI(Activity89::kViewName, {Value(89)});
    advance(1);
    auto* page = dynamic_cast<Activity89*>(ui_->getStackViewByName(Activity89::kViewName));
    ASSERT_NE(page, nullptr);
    const engine::ImageData shot = pictures_.shoot("activity.activity89");
    ASSERT_EQ(shot.width, 1280);
    engine::Node* chest = page->getResourceNode("panel_progress.node_baoxiang_2");
    ASSERT_NE(chest, nullptr);
    // The reference point lies 200 units along y from the panel's centre. It must stay clear of
    // the chests if the layout changes, or the comparison loses its meaning.
    const Vec2 bare =
        engine::touch::centreOf(*page->getResourceNode("panel_progress")) + Vec2(0, 200);
    EXPECT_NE(test::WindowPictures::pixel(shot, engine::touch::centreOf(*chest)),
              test::WindowPictures::pixel(shot, bare));
}

TEST_F(HubDaysPictures, TheExchangeRowsWithTheirCostsAndRewards) {
    world().activity(RawActivity(29)
                         .begin(timetool::getTime() - kDay)
                         .rows(makeList({
                             makeList({"5", "3", "901,2", "", "10001,5000"}),
                             makeList({"", "2", "901,3|984,10", "", "10003,20"}),
                         })));
    world().progress(29, R"({"exchange": {"1": 1}})");
    ui_->stackUI(Activity29::kViewName, {Value(29)});
    advance(1);
    auto* page = dynamic_cast<Activity29*>(ui_->getStackViewByName(Activity29::kViewName));
    ASSERT_NE(page, nullptr);
    const engine::ImageData shot = pictures_.shoot("activity.activity29");
    ASSERT_EQ(shot.width, 1280);
    engine::Widget* row = page->rowWidget(1);
    ASSERT_NE(row, nullptr);
    // Row 1 has the single cost 901,2, so its first cost icon is the one to look for; row 2 has
    // two costs, split by the bar.
    engine::Node* cost = row->getChildByPath("node_awards.need_item_1");
    ASSERT_NE(cost, nullptr);
    const Vec2 bare = engine::touch::centreOf(*page->getResourceNode("list")) + Vec2(0, 300);
    EXPECT_NE(test::WindowPictures::pixel(shot, engine::touch::centreOf(*cost)),
              test::WindowPictures::pixel(shot, bare));
}

}  // namespace
