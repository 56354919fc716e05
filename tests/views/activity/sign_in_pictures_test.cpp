// The sign-in page and the login-day grid drawn in a real window on a virtual display of the
// test's own (Xvfb), inside the welfare hub over the city's player against the loopback server.
// The pictures are kept under build/test/views_pictures/; the checks read the pixels of cells
// in different states.

#include <gtest/gtest.h>

#include "activity_fixture.h"
#include "views/activity/activity127.h"
#include "views/activity/activity310.h"
#include "window_pictures.h"

namespace {

using engine::Vec2;
using test::RawActivity;

Value gridDays() {
    Value out = makeTable();
    for (int d = 1; d <= 7; ++d)
        out.asTable().append(makeList({d, "", "", "", d == 7 ? "10002,100" : "10003,20"}));
    return out;
}

Value month() {
    Value days = makeTable();
    for (int d = 1; d <= 30; ++d)
        days.set(std::to_string(d),
                 makeList({makeMap({{d % 5 == 0 ? "10002" : "10001", d % 5 == 0 ? 50 : 1000}}),
                           d == 5 ? 3 : 0}));
    return days;
}

class SignInPictures : public test::ActivityFixture {
protected:
    void SetUp() override {
        ActivityFixture::SetUp();
        startServer(makeMap(
            {{"activity/getPlayerActivityData",
              makeMap({{"code", 0}, {"data", makeMap({{"dailySignConfigData", month()}})}})}}));
        world()
            .activity(RawActivity(127).order(2).title("Daily Sign-in"))
            .activity(RawActivity(310).order(1).title("Login Calendar").rows(gridDays()))
            .module(26, R"({"signTimes": 4, "signDoneType": 0, "sign2": 6, "reSignTimes": 0})")
            .progress(310, R"({"recordDay": [1, 2, 3], "rewardLine": [1]})");
        // The city as the root loads the sheets the item icons draw from.
        openCity();
        pictures_.open();
    }
    void TearDown() override {
        pictures_.close();
        clearScreens();
        ActivityFixture::TearDown();
    }
    static Vec2 centre(engine::Node* node) { return engine::touch::centreOf(*node); }

    test::WindowPictures pictures_;
};

TEST_F(SignInPictures, TheSignInAndTheGridPages) {
    Activity* hub = openHub({Value(2), Value(127)});
    ASSERT_NE(hub, nullptr);
    settle();
    advance(1);
    auto* sign = dynamic_cast<Activity127*>(hub->pageView(hub->chosen()));
    ASSERT_NE(sign, nullptr);
    ASSERT_TRUE(sign->built());
    const engine::ImageData signIn = pictures_.shoot("activity.activity127");
    ASSERT_EQ(signIn.width, 1280);
    // A signed day wears its mask, today's cell its claimable mark.
    const Vec2 signed1 = centre(sign->cellWidget(1)->getChildByName("img_mask"));
    const Vec2 today = centre(sign->cellWidget(5)->getChildByName("img_can_receive"));
    EXPECT_NE(test::WindowPictures::pixel(signIn, signed1),
              test::WindowPictures::pixel(signIn, today));

    tapNode(hub->pageBtns()[1]);
    advance(1);
    auto* grid = dynamic_cast<Activity310*>(hub->pageView(2));
    ASSERT_NE(grid, nullptr);
    const engine::ImageData cells = pictures_.shoot("activity.activity310");
    // Day 1 is claimed, day 2 claimable, day 4 not yet: their backgrounds differ beside the
    // icons, which are alike.
    const Vec2 beside{-100, 0};
    const Vec2 claimed = centre(grid->cellWidget(1)) + beside;
    const Vec2 bright = centre(grid->cellWidget(2)) + beside;
    const Vec2 waiting = centre(grid->cellWidget(4)) + beside;
    EXPECT_NE(test::WindowPictures::pixel(cells, claimed),
              test::WindowPictures::pixel(cells, bright));
    EXPECT_NE(test::WindowPictures::pixel(cells, bright),
              test::WindowPictures::pixel(cells, waiting));
}

}  // namespace
