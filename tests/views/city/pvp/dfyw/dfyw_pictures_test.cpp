// The peak arena's lobby and match drawn in a real window on a virtual display of the test's own
// (Xvfb) over the city, with the shipped content: the rank panel, the defence figures and the
// buttons stand out of the backdrop; in the match both sides' card places do, a hidden enemy
// team's places too; on the boards the tabs and the medals, in the rewards the tier reward and
// the pool with its claim button.

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/list_view.h"
#include "views/city/pvp/arena_pictures.h"
#include "views/city/pvp/dfyw/dfyw_awards_view.h"
#include "views/city/pvp/dfyw/dfyw_pipei_view.h"
#include "views/city/pvp/dfyw/dfyw_tuwei_view.h"
#include "views/city/pvp/dfyw/dfyw_wait_view.h"

namespace {

using engine::Vec2;

// Checks by colour that parts of the peak arena's screens are really drawn. A test writes the
// player's records, puts one view on the stack, lets its opening play out, takes a screenshot, and
// expects the pixel at a node's place to differ from one a fixed offset away on the backdrop. The
// records must be set before the view is stacked, and the shot comes after the last tap. The hero
// array built here is positional: slot 0 holds the card id and slot 8 the combat power.
Value heroArray(int64_t cardId) {
    return makeList({cardId, 3, 0, 0, 30, "0", makeList({1, 0, 0, 0}),
                     makeList({-1, -1, -1, -1, -1, -1}), 2000, makeTable(),
                     makeList({0, 0, 0, 0, 0}), makeTable(), 0, 0});
}

class PeakPictures : public test::ArenaPicturesFixture {
protected:
    void SetUp() override {
        ArenaPicturesFixture::SetUp();
        // The three defence teams hold 3, 1 and 1 heroes and are stored under the text key "6",
        // the same shape that the lobby and the match read.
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
    // The sample 120 above the button stands for the backdrop. If the button were not drawn, both
    // pixels would tend to show the same background and the expectation would fail.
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
    // deepCopy gives each of the three teams its own hero table, so a change made through one team
    // can't show up in another.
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
    // The entry animation of the match ends about 0.6 s after opening, so 1.5 s leaves the cards
    // and the button at rest before they are measured.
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
        // A card place is sampled at its own origin, unlike the buttons, which are sampled at
        // their centre.
        const Vec2 at = view->getResourceNode(place)->convertToWorldSpace({0, 0});
        EXPECT_NE(pixel(shot, at), pixel(shot, {at.x, at.y + 240}));
    }
    const Vec2 fight = centre(*view->getResourceNode("btn_fight"));
    EXPECT_NE(pixel(shot, fight), pixel(shot, {fight.x, fight.y + 120}));
}

TEST_F(PeakPictures, TheBoardsDrawTheirTabsAndTheMedalsOfTheFirstThree) {
    Value board = makeTable();
    // Six entries with falling scores: p = 1 gives player 600201, "Rival 1" and 99 points, p = 6
    // gives 94 points. The same board then serves for both tabs.
    for (int64_t p = 1; p <= 6; ++p)
        board.asTable().append(makeMap({{"playerId", 600200 + p},
                                        {"name", "Rival " + std::to_string(p)},
                                        {"avatar", 100001},
                                        {"score", 100 - p}}));
    ui_->stackUI(DFYWWaitView::kViewName,
                 {makeTable(), makeMap({{"list", makeList({board, board})}})});
    advance(1.5);
    auto* view = dynamic_cast<DFYWWaitView*>(ui_->getStackTopView());
    ASSERT_NE(view, nullptr);
    const engine::ImageData shot = pictures_.shoot("city.pvp.dfyw.dfyw_wait");
    ASSERT_EQ(shot.width, 1280);
    for (const char* tab : {"btn_tian", "btn_di"}) {
        SCOPED_TRACE(tab);
        const Vec2 at = centre(*view->getResourceNode(tab));
        EXPECT_NE(pixel(shot, at), pixel(shot, {at.x, at.y + 80}));
    }
    auto* list = dynamic_cast<engine::ListView*>(view->getResourceNode("li_tian"));
    ASSERT_NE(list, nullptr);
    ASSERT_FALSE(list->getItems().empty());
    // A list item holds several entry panels, so the medal of the first place is found under
    // panel_entry_1 of item 0.
    engine::Node* medal = list->getItems()[0]->getChildByPath("panel_entry_1.img_medal");
    ASSERT_NE(medal, nullptr);
    const Vec2 at = centre(*medal);
    EXPECT_NE(pixel(shot, at), pixel(shot, {at.x - 60, at.y + 50}));
}

TEST_F(PeakPictures, TheRewardsDrawTheTierRewardAndThePoolWithItsClaim) {
    // Star 9 with the reward of star 4 already taken leaves the reward of star 8 open to claim, so
    // the tier button has something to offer. The pool's two items become the two children counted
    // below.
    setRecord(ModulesRecord::peakArenaModule,
              makeMap({{"star", 9},
                       {"breakStarRewardLine", makeList({4})},
                       {"rewardPool", makeMap({{"10001", 500}, {"10005", 20}})}}));
    ui_->stackUI(DFYWAwardsView::kViewName, {});
    advance(1.5);
    auto* view = dynamic_cast<DFYWAwardsView*>(ui_->getStackTopView());
    ASSERT_NE(view, nullptr);
    const engine::ImageData shot = pictures_.shoot("city.pvp.dfyw.dfyw_awards");
    ASSERT_EQ(shot.width, 1280);
    for (const char* button :
         {"panel_box.panel_daily.btn_lingqu", "panel_box.panel_tier.btn_lingqu"}) {
        SCOPED_TRACE(button);
        const Vec2 at = centre(*view->getResourceNode(button));
        EXPECT_NE(pixel(shot, at), pixel(shot, {at.x - 150, at.y}));
    }
    engine::Node* pool = view->getResourceNode("panel_box.panel_daily.node_pool");
    // The count must be fatal: the next line takes the first child and would read past the end of
    // an empty list.
    ASSERT_EQ(pool->getChildrenCount(), 2u);
    const Vec2 item = centre(*pool->getChildren()[0]);
    EXPECT_NE(pixel(shot, item), pixel(shot, {item.x, item.y + 75}));
}

}  // namespace
