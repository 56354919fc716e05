// The month-card page drawn in a real window on a virtual display of the test's own (Xvfb), over
// the city's player. The picture is kept under build/test/views_pictures/; the check reads the
// pixels of a card's claim button against the bare page.

#include <gtest/gtest.h>

#include "activity_fixture.h"
#include "engine/ui/list_view.h"
#include "utils/foo/time.h"
#include "views/activity/activity83.h"
#include "views/activity/festival_gifts.h"
#include "window_pictures.h"

namespace {

using engine::Vec2;
using test::RawActivity;

// Each test gets a fresh fixture object, so the window is opened and closed once per test and no
// picture state carries over from one test to the next.
class PurchasePictures : public test::ActivityFixture {
protected:
    void SetUp() override {
        ActivityFixture::SetUp();
        openCity();
        pictures_.open();
    }
    void TearDown() override {
        // Teardown undoes SetUp in reverse: the window goes first, then the screens, and the base
        // fixture last, since the steps before it still use what it set up.
        pictures_.close();
        clearScreens();
        ActivityFixture::TearDown();
    }
    test::WindowPictures pictures_;
};

TEST_F(PurchasePictures, TheMonthCardsSideBySide) {
    world().serverTable("monthCard", R"({
        "101": {"priceType": 1, "price": 14, "day": 7, "buyReward": [[10011, 300]],
                "dailyReward": [[10011, 100], [10001, 5000]], "buyActiveType": 3},
        "103": {"priceType": 2, "price": [10011, 300], "day": 90,
                "dailyReward": [[10001, 3000]], "buyActiveType": 3}})");
    // One row with a single cell names both cards, joined by a bar; the page must split it, which
    // the later check for two cards confirms.
    world().activity(RawActivity(83).rows(makeList({makeList({"101|103"})})));
    // The expiry is taken from the game clock, so it stays ten days ahead whenever the test runs.
    // Card 101 gets a record and 103 gets none, so the two are drawn from different data.
    const int64_t expiry = static_cast<int64_t>(timetool::getTime()) + 10 * 86400;
    world().module(28, R"({"101": [)" + std::to_string(expiry) + ", false]}");
    ui_->stackUI(Activity83::kViewName, {Value(83)});
    advance(1);
    auto* page = dynamic_cast<Activity83*>(ui_->getStackViewByName(Activity83::kViewName));
    // A missing view and a view of another type both give null here; ASSERT ends the test before
    // the pointer is used, and TearDown still runs.
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->cards().size(), 2u);
    const engine::ImageData shot = pictures_.shoot("activity.activity83");
    ASSERT_EQ(shot.width, 1280);
    auto* list = dynamic_cast<engine::ListView*>(page->getResourceNode("li_item"));
    ASSERT_NE(list, nullptr);
    engine::Widget* first = list->getItem(0);
    ASSERT_NE(first, nullptr);
    engine::Node* get = first->getChildByName("btn_get");
    ASSERT_NE(get, nullptr);
    const Vec2 bare = engine::touch::centreOf(*page->getResourceNode("img_bg")) + Vec2(0, 330);
    EXPECT_NE(test::WindowPictures::pixel(shot, engine::touch::centreOf(*get)),
              test::WindowPictures::pixel(shot, bare));
}

TEST_F(PurchasePictures, TheDayGiftWithItsStruckPrice) {
    Value days = makeTable();
    for (int day = 1; day <= 7; ++day)
        days.asTable().append(
            makeList({"980,300", std::to_string(day), "", "", "10011,500|10001,1000"}));
    // Starting two whole days before now makes today the third day: 2 * 86400 seconds gone, plus
    // one as days count from 1, hence the subDay of 3 expected below.
    world().activity(RawActivity(206)
                         .begin(timetool::getTime() - 2 * 86400)
                         .end(timetool::getTime() + 3 * 86400)
                         .rows(days));
    world().progress(206, R"({"exchange": [1]})");
    ui_->stackUI(Activity206::kViewName, {Value(206)});
    advance(1);
    auto* page = dynamic_cast<Activity206*>(ui_->getStackViewByName(Activity206::kViewName));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->subDay(), 3);
    const engine::ImageData shot = pictures_.shoot("activity.activity206");
    ASSERT_EQ(shot.width, 1280);
    engine::Node* buy = page->getResourceNode("btn_buy");
    ASSERT_NE(buy, nullptr);
    // Both pixels come from the same shot, 90 units apart in one column, so the check needs no
    // fixed colour, only a difference.
    EXPECT_NE(test::WindowPictures::pixel(shot, engine::touch::centreOf(*buy)),
              test::WindowPictures::pixel(shot, engine::touch::centreOf(*buy) + Vec2(0, 90)));
}

}  // namespace
