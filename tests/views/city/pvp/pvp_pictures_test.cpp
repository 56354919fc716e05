// The arena hub and the ranked arena drawn in a real window on a virtual display of the test's
// own (Xvfb) over the city, with the shipped content: the entries, the opponents' slots and
// their buttons stand out of what lies around them, and a locked entry is dimmed.

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/list_view.h"
#include "utils_ui/ui/nodetool.h"
#include "views/city/pvp/arena_pictures.h"
#include "views/city/pvp/pvp_replay_panel.h"
#include "views/city/pvp/pvp_view.h"
#include "views/city/pvp/pvp_zqdj_view.h"

namespace {

using engine::Vec2;

class ArenaPictures : public test::ArenaPicturesFixture {};

TEST_F(ArenaPictures, TheHubDrawsItsThreeEntriesWithTheLockedOnesDimmed) {
    ui_->stackUI(PVPView::kViewName);
    advance(1.5);
    auto* hub = dynamic_cast<PVPView*>(ui_->getStackTopView());
    ASSERT_NE(hub, nullptr);
    const engine::ImageData shot = pictures_.shoot("city.pvp.pvp");
    ASSERT_EQ(shot.width, 1280);
    const Vec2 ranked = centre(*hub->getResourceNode("panel_zqdj"));
    const Vec2 weather = centre(*hub->getResourceNode("panel_fyyw"));
    // Between the first two entries: the dimmed city.
    const engine::Color3B gap = pixel(shot, {(ranked.x + weather.x) / 2, ranked.y});
    EXPECT_NE(pixel(shot, ranked), gap);
    EXPECT_NE(pixel(shot, weather), gap);
    // The weather entry is locked at the demo player's level: drawn at 70 of 255.
    EXPECT_LT(brightness(pixel(shot, weather)), brightness(pixel(shot, ranked)));
}

TEST_F(ArenaPictures, TheRankedArenaDrawsItsSlotsAndTheirButtons) {
    const Value hero = makeList({3, 3, 1, 2, 30, 0, makeList({2, 2, 1, 0}), makeList({}), 2600,
                                 makeTable(), makeList({}), makeList({}), 0, 0});
    auto opponent = [&](int64_t id, int64_t rank) {
        return makeMap({{"playerId", id},
                        {"name", "P" + std::to_string(id)},
                        {"rank", rank},
                        {"avatar", 100003},
                        {"heros", makeMap({{"3", hero}})}});
    };
    const Value data =
        makeMap({{"rank", 10},
                 {"mailReward", makeMap({{"10002", 120}})},
                 {"pkData", makeList({opponent(1, 3), opponent(2, 9), opponent(3, 12)})}});
    ui_->stackUI(PVPZQDJView::kViewName, {data});
    advance(1.5);
    auto* view = dynamic_cast<PVPZQDJView*>(ui_->getStackTopView());
    ASSERT_NE(view, nullptr);
    const engine::ImageData shot = pictures_.shoot("city.pvp.pvp_zqdj");
    ASSERT_EQ(shot.width, 1280);
    engine::Node* first = view->getResourceNode("node_enemy_1");
    const engine::Color3B backdrop = pixel(shot, {first->getPositionX() - 10, 600});
    EXPECT_NE(pixel(shot, {first->getPositionX() + 20, 400}), backdrop);
    // Slot 1 fights, slot 3 sweeps: their buttons stand out of the slot behind them.
    for (const char* button : {"node_enemy_1.btn_fight", "node_enemy_3.btn_saodang"}) {
        SCOPED_TRACE(button);
        const Vec2 at = centre(*view->getResourceNode(button));
        EXPECT_NE(pixel(shot, at), pixel(shot, {at.x, at.y + 70}));
    }
    EXPECT_FALSE(view->getResourceNode("node_enemy_4")->isVisible());
}

// The replay list over the dimmed ranked arena: each line stands out of the panel, and its
// result mark and play button out of the line behind them.
TEST_F(ArenaPictures, TheReplayListDrawsItsLinesWithTheirMarksAndButtons) {
    auto summary = [](int64_t id, int64_t first, int64_t win) {
        const Value me = makeMap({{"playerId", 500012}, {"name", "Me"}, {"avatar", 100001}});
        const Value rival =
            makeMap({{"playerId", 9}, {"name", "Rival"}, {"avatar", 100003}, {"rank", 3}});
        return makeMap({{"replayId", id},
                        {"playerData1", first == 1 ? me : rival},
                        {"playerData2", first == 1 ? rival : me},
                        {"serverData", makeMap({{"win", win}, {"oldRank", 10}, {"newRank", 3}})}});
    };
    const Value data = makeMap({{"3", summary(3, 1, 1)}, {"2", summary(2, 2, 1)}});
    ui_->stackUI(PVPReplayPanel::kViewName, {data, Value(1)});
    advance(1.5);
    auto* view = dynamic_cast<PVPReplayPanel*>(ui_->getStackTopView());
    ASSERT_NE(view, nullptr);
    const engine::ImageData shot = pictures_.shoot("city.pvp.pvp_replay");
    ASSERT_EQ(shot.width, 1280);
    auto* list = dynamic_cast<engine::ListView*>(view->getResourceNode("panel_box.list_replay"));
    ASSERT_EQ(list->getItems().size(), 2u);
    engine::Node* box = view->getResourceNode("panel_box");
    const Vec2 boxCorner = box->convertToWorldSpace({30, 30});
    const Vec2 outside = {boxCorner.x - 60, boxCorner.y};
    EXPECT_NE(pixel(shot, boxCorner), pixel(shot, outside));
    for (engine::Widget* line : list->getItems()) {
        SCOPED_TRACE(line->getTag());
        const Vec2 play = centre(*nodetool::get(*line, "btn_lingqu"));
        const Vec2 challenge = line->convertToWorldSpace({140, 20});
        EXPECT_NE(pixel(shot, play), pixel(shot, challenge));
        const char* mark = line->getTag() == 3 ? "img_win" : "img_fail";
        EXPECT_NE(pixel(shot, centre(*nodetool::get(*line, mark))), pixel(shot, challenge));
    }
}

}  // namespace
