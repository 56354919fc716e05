// The peak arena's lobby and match drawn in a real window on a virtual display of the test's own
// (Xvfb) over the city, with the shipped content: the rank panel, the defence figures and the
// buttons stand out of the backdrop; in the match both sides' card places do, a hidden enemy
// team's places too.

#include <gtest/gtest.h>

#include <string>

#include "views/city/pvp/arena_pictures.h"
#include "views/city/pvp/dfyw/dfyw_pipei_view.h"
#include "views/city/pvp/dfyw/dfyw_tuwei_view.h"

namespace {

using engine::Vec2;

Value heroArray(int64_t cardId) {
    return makeList({cardId, 3, 0, 0, 30, "0", makeList({1, 0, 0, 0}),
                     makeList({-1, -1, -1, -1, -1, -1}), 2000, makeTable(),
                     makeList({0, 0, 0, 0, 0}), makeTable(), 0, 0});
}

class PeakPictures : public test::ArenaPicturesFixture {
protected:
    void SetUp() override {
        ArenaPicturesFixture::SetUp();
        setRecord(
            ModulesRecord::peakTeamModule,
            makeMap({{"6", makeMap({{"teams",
                                     makeMap({{"1", makeMap({{"heros", makeList({1, 2, 3})}})},
                                              {"2", makeMap({{"heros", makeList({4})}})},
                                              {"3", makeMap({{"heros", makeList({5})}})}})}})}}));
    }
};

TEST_F(PeakPictures, TheLobbyDrawsItsRankPanelTeamAndButtons) {
    setRecord(ModulesRecord::peakArenaModule, makeMap({{"star", 9}}));
    ui_->stackUI(DFYWTuWeiView::kViewName, {makeMap({{"my", makeMap({{"rank", -1}})}})});
    advance(1.5);
    auto* view = dynamic_cast<DFYWTuWeiView*>(ui_->getStackTopView());
    ASSERT_NE(view, nullptr);
    const engine::ImageData shot = pictures_.shoot("city.pvp.dfyw.dfyw_tuwei");
    ASSERT_EQ(shot.width, 1280);
    const Vec2 match = centre(*view->getResourceNode("btn_pipei"));
    const engine::Color3B backdrop = pixel(shot, {match.x, match.y + 120});
    EXPECT_NE(pixel(shot, match), backdrop);
    const Vec2 title = centre(*view->getResourceNode("panel_rank.img_rank"));
    EXPECT_NE(pixel(shot, title), pixel(shot, {title.x, title.y - 200}));
    for (const char* button : {"btn_buzhen", "btn_zhanbao", "btn_jiangli"}) {
        SCOPED_TRACE(button);
        const Vec2 at = centre(*view->getResourceNode(button));
        EXPECT_NE(pixel(shot, at), pixel(shot, {at.x - 140, at.y}));
    }
    EXPECT_FALSE(view->getResourceNode("panel_stat")->isVisible());
}

TEST_F(PeakPictures, TheMatchDrawsBothSidesCardPlaces) {
    Value heros = makeMap({{"10", heroArray(10)}, {"13", heroArray(13)}});
    auto team = [&] {
        return makeMap({{"playerId", 600205},
                        {"name", "Rival"},
                        {"avatar", 100003},
                        {"heros", heros.deepCopy()}});
    };
    setRecord(
        ModulesRecord::peakArenaModule,
        makeMap({{"star", 9},
                 {"enemy",
                  makeMap({{"teamsPkData", makeMap({{"1", team()}, {"2", team()}, {"3", team()}})},
                           {"star", 10}})}}));
    ui_->stackUI(DFYWPipeiView::kViewName, {makeMap({{"my", makeMap({{"rank", 4}})}})});
    advance(1.5);
    auto* view = dynamic_cast<DFYWPipeiView*>(ui_->getStackTopView());
    ASSERT_NE(view, nullptr);
    view->tapTeam(DFYWPipeiView::Side::Enemy, 2);
    advance(1);
    const engine::ImageData shot = pictures_.shoot("city.pvp.dfyw.dfyw_pipei");
    ASSERT_EQ(shot.width, 1280);
    for (const char* place : {"panel_cards_left.node_card_1", "panel_cards_right.node_card_1",
                              "panel_cards_right.node_card_2"}) {
        SCOPED_TRACE(place);
        const Vec2 at = view->getResourceNode(place)->convertToWorldSpace({0, 0});
        EXPECT_NE(pixel(shot, at), pixel(shot, {at.x, at.y + 240}));
    }
    const Vec2 fight = centre(*view->getResourceNode("btn_fight"));
    EXPECT_NE(pixel(shot, fight), pixel(shot, {fight.x, fight.y + 120}));
}

}  // namespace
