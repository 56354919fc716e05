// The notice board, the power board and the ranked arena list drawn over the city in a real
// window on a virtual display of the test's own (Xvfb), as `gameclient --window` draws them. The
// pictures are kept under build/test/views_pictures/.

#include <gtest/gtest.h>

#include "views/city/city_fixture.h"
#include "views/city/gonggao/gonggao_panel.h"
#include "views/city/rank/rank_person_panel.h"
#include "views/city/rank/rank_view.h"
#include "window_pictures.h"

namespace {

// Takes a picture of the bare city, stacks each view over it and checks that the pixel under one
// chosen node has changed. entry and rankReply build the server's answer to the ranking request;
// the fixture owns the virtual window, and shootOver does the comparing. The city picture has to
// come first, since the later pictures are judged against it, and the display has to be open
// before the first shoot.
Value entry(int64_t id, int64_t score) {
    return makeMap({{"playerId", id},
                    {"name", "Player " + std::to_string(id % 100)},
                    {"avatar", 100001},
                    {"vip", 2},
                    {"privacy", 1},
                    {"level", 30},
                    {"score", score},
                    {"cp", score},
                    {"zanNumber", 7},
                    {"memo", "Come and fighta"}});
}
// Keys run from 1 and scores fall by 1000 a place: rankReply(8) holds players 600001 to 600008
// with 89000 down to 82000. The test gives this same answer to whichever list the view asks for.
Value rankReply(int count) {
    Value list = makeTable();
    for (int64_t i = 1; i <= count; ++i)
        list.set(i, entry(600000 + i, 90000 - 1000 * i));
    return makeMap(
        {{"code", 0},
         {"data", makeMap({{"list", list}, {"my", makeMap({{"rank", 6}, {"score", 5}})}})}});
}

class SocialBoardPictures : public test::CityFixture {
protected:
    // The window is opened on top of a finished base set-up and closed before the base tears down,
    // in reverse order.
    void SetUp() override {
        CityFixture::SetUp();
        pictures_.open();
    }
    void TearDown() override {
        pictures_.close();
        CityFixture::TearDown();
    }
    // The picture differs from the city's where the node of the view is drawn.
    void shootOver(const engine::ImageData& city, const char* name, engine::Node* node) {
        // Stops here on a missing node, before it is dereferenced below; the calling test itself
        // runs on.
        ASSERT_NE(node, nullptr);
        const engine::ImageData shot = pictures_.shoot(name);
        const engine::Vec2 at = node->convertToWorldSpaceAR({0, 0});
        EXPECT_NE(test::WindowPictures::pixel(city, at), test::WindowPictures::pixel(shot, at));
    }
    test::WindowPictures pictures_;
};

TEST_F(SocialBoardPictures, TheNoticeBoardThePowerBoardAndAnArenaList) {
    startServer(makeMap({{"rankList/clientGetRankList", rankReply(8)}}));
    openCity();
    const engine::ImageData city = pictures_.shoot("city.rank.before");

    Value notices = makeMap(
        {{"8", makeMap({{"id", 8},
                        {"orderId", 9},
                        {"title", "A gift for the new season"},
                        {"content", "Claim the #C3#gift#R# below."},
                        {"flag", makeMap({{"leftFlag", 3}})},
                        {"items", makeMap({{"10002", 100}})}})},
         {"2",
          makeMap({{"id", 2}, {"orderId", 5}, {"title", "Version 1.2"}, {"content", "News."}})}});
    ui_->stackUI(GonggaoPanel::kViewName, {notices, Value(true)});
    advance(1);
    auto* board = dynamic_cast<GonggaoPanel*>(ui_->getStackTopView());
    ASSERT_NE(board, nullptr);
    shootOver(city, "city.gonggao", board->getResourceNode("panel_gonggao.list_content"));
    // Without the close, the notice board would still lie under the next view and could account
    // for the changed pixel.
    ui_->closeAllStackUI();
    advance(0.5);

    ui_->stackUI(RankView::kViewName, {});
    ASSERT_TRUE(settle());
    advance(1);
    auto* rank = dynamic_cast<RankView*>(ui_->getStackTopView());
    ASSERT_NE(rank, nullptr);
    ASSERT_NE(rank->board(), nullptr);
    shootOver(city, "city.rank.rank_person_cp", rank->board()->place(1));

    rank->onChangePage(4);
    ASSERT_TRUE(settle());
    advance(1);
    // Eight entries give eight lines; the check also guards the index 0 used next.
    ASSERT_EQ(rank->lines().size(), 8u);
    shootOver(city, "city.rank.rank", rank->lines()[0].get());
}

}  // namespace
