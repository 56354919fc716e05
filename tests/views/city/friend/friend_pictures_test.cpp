// The follows screen's news tab and another player's card drawn over the city in a real window on
// a virtual display of the test's own (Xvfb), as `gameclient --window` draws them: a follow
// notice and two duels with their result images; the card with its rows and buttons. The
// pictures are kept under build/test/views_pictures/.

#include <gtest/gtest.h>

#include "views/city/city_fixture.h"
#include "views/city/friend/friend_view.h"
#include "views/common/player_info_panel.h"
#include "window_pictures.h"

namespace {

using engine::Vec2;

Value who(int64_t id, const char* name) {
    return makeMap({{"playerId", id}, {"name", name}, {"level", 40}, {"avatar", 100001}});
}
// The first player is the one who followed or attacked. A false pk makes the entry a follow notice
// and a true one a duel, whose win is told from the first player's side. The time lies 3700 s, a
// little over an hour, before the server's clock.
Value news(const Value& first, const Value& second, const Value& pk, int64_t win) {
    return makeMap({{"replayId", 9010},
                    {"playerData1", first},
                    {"playerData2", second},
                    {"serverData",
                     makeMap({{"pk", pk}, {"win", win}, {"time", test::kCityServerTime - 3700}})}});
}

// The window opens after the base fixture is up and closes before the base is torn down, so it
// lives inside the city's lifetime.
class FollowsPictures : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        pictures_.open();
    }
    void TearDown() override {
        pictures_.close();
        CityFixture::TearDown();
    }
    test::WindowPictures pictures_;
};

TEST_F(FollowsPictures, TheNewsTabWithANoticeAndTwoDuels) {
    const Value me = who(500012, "Ann");
    const Value bo = who(300002, "Bo");
    // The keys are the news ids and the tab draws the largest first: Cai's follow notice, then the
    // duel Ann won against Bo, then the one Bo won against her.
    startServer(makeMap(
        {{"friend/getClientListBase", makeMap({{"data", makeMap({{"list", makeList({bo})}})}})},
         {"replayList/getList",
          makeMap({{"data", makeMap({{"3", news(who(500007, "Cai"), me, Value(false), 0)},
                                     {"2", news(me, bo, Value(true), 1)},
                                     {"1", news(bo, me, Value(true), 1)}})}})}}));
    openCity();
    // Taken before the screen is stacked, as the picture to compare the later one with.
    const engine::ImageData city = pictures_.shoot("city.friend.friend.before");
    ui_->stackUI(FriendView::kViewName, {Value(int64_t{1})});
    advance(0.5);
    ASSERT_TRUE(settle());
    auto* view = dynamic_cast<FriendView*>(ui_->getStackTopView());
    ASSERT_NE(view, nullptr);
    view->selectTab(FriendView::Tab::News);
    ASSERT_TRUE(settle());
    advance(1);
    ASSERT_EQ(view->list(FriendView::Tab::News).getItems().size(), 3u);
    const engine::ImageData shot = pictures_.shoot("city.friend.friend.news");
    // The button's anchor point in world coordinates; the same point is read from both pictures.
    const Vec2 tabs = view->getResourceNode("panel_friend.panel_tabs.btn_tab_news")
                          ->convertToWorldSpaceAR({0, 0});
    // A differing colour at the tab button shows that the screen was really drawn over the city
    // there. The rest of the picture is kept for the eye and not compared.
    EXPECT_NE(test::WindowPictures::pixel(city, tabs), test::WindowPictures::pixel(shot, tabs));
}

TEST_F(FollowsPictures, AnotherPlayersCard) {
    startServer();
    openCity();
    const engine::ImageData city = pictures_.shoot("common.player_info.before");
    // The card takes its player from the show entry of its argument, so the extra fields go into
    // the record before the view is stacked.
    Value bo = who(300002, "Bo");
    bo.set("cp", 9000);
    bo.set("guildName", "Night Owls");
    bo.set("friendTotalPkTimes", 3);
    bo.set("friendTotalPkWinTimes", 2);
    ui_->stackUI(PlayerInfoPanel::kViewName, {makeMap({{"show", bo}})});
    advance(1.5);
    auto* view = dynamic_cast<PlayerInfoPanel*>(ui_->getStackTopView());
    ASSERT_NE(view, nullptr);
    const engine::ImageData shot = pictures_.shoot("common.player_info");
    const Vec2 follow =
        view->getResourceNode("panel_info.btn_follow")->convertToWorldSpaceAR({0, 0});
    // The same one-pixel comparison, here at the follow button.
    EXPECT_NE(test::WindowPictures::pixel(city, follow), test::WindowPictures::pixel(shot, follow));
}

}  // namespace
