// The official rank ladder drawn in a real window on a virtual display of the test's own (Xvfb)
// over the city, with the shipped content: the left panel stands out of the ladder, the held
// levels' link lines are drawn and the next one's is not, and the marker stands out of the ladder;
// the level info panel over it draws its box, its rows of players and its promotion button.

#include <gtest/gtest.h>

#include "engine/ui/list_view.h"
#include "views/city/guanpin/guanpin_info_panel.h"
#include "views/city/guanpin/guanpin_view.h"
#include "views/city/pvp/arena_pictures.h"

namespace {

using engine::Vec2;

class GuanpinPictures : public test::ArenaPicturesFixture {};

TEST_F(GuanpinPictures, TheLadderDrawsTheHeldLevelsLinesThePanelAndTheMarker) {
    setRecord(ModulesRecord::officialModule, makeMap({{"level", 6}, {"renown", 2100}}));
    const Value data = makeMap({{"dominate", makeMap({{"playerId", 9}, {"name", "Jade"}})}});
    ui_->stackUI(GuanPinView::kViewName, {data});
    advance(1.5);
    auto* view = dynamic_cast<GuanPinView*>(ui_->getStackTopView());
    ASSERT_NE(view, nullptr);
    const engine::ImageData shot = pictures_.shoot("city.guanpin.guanpin_bg");
    ASSERT_EQ(shot.width, 1280);
    auto iconOf = [&](int level) {
        engine::Node* node = view->getResourceNode("sc_bg.node_base.node" + std::to_string(level));
        return node->getChildByName("node_item")->getChildByName("btn_icon");
    };
    // Levels 6 and 7 are both on the screen once the ladder centred the held level: the held
    // level's link line is drawn, the next one's is not.
    const Vec2 litAt = centre(*iconOf(6));
    const Vec2 greyAt = centre(*iconOf(7));
    ASSERT_GT(litAt.y, 0);
    ASSERT_LT(greyAt.y, 720);
    auto lineAt = [&](int level) {
        return centre(*view->getResourceNode("sc_bg.node_base.img_line" + std::to_string(level)));
    };
    const engine::Color3B ground = pixel(shot, {greyAt.x + 150, greyAt.y});
    EXPECT_NE(pixel(shot, lineAt(6)), ground);
    EXPECT_EQ(pixel(shot, lineAt(7)), ground);
    // The left panel and the next-level marker stand out of the ladder beside them.
    engine::Node* panel = view->getResourceNode("panel_left");
    const Vec2 inPanel = panel->convertToWorldSpace({60, 60});
    const Vec2 beside = panel->convertToWorldSpace({panel->getContentSize().width + 40, 60});
    EXPECT_NE(pixel(shot, inPanel), pixel(shot, beside));
    const Vec2 marker = centre(*view->getResourceNode("sc_bg.node_next_lv.img_tip_1"));
    EXPECT_NE(pixel(shot, marker), pixel(shot, {marker.x + 200, marker.y}));
}

TEST_F(GuanpinPictures, TheLevelInfoDrawsItsBoxRowsAndPromotionButton) {
    setRecord(ModulesRecord::officialModule, makeMap({{"level", 6}, {"renown", 2100}}));
    const Value data = makeMap({{"dominate", makeMap({{"playerId", 9}, {"name", "Jade"}})}});
    ui_->stackUI(GuanPinView::kViewName, {data});
    advance(1.5);
    auto* ladder = dynamic_cast<GuanPinView*>(ui_->getStackTopView());
    ASSERT_NE(ladder, nullptr);
    auto hero = [](int64_t id, int64_t power) {
        return makeList({id, 3, 1, 2, 30, 0, makeList({2, 2, 1, 0}), makeList({}), power,
                         makeTable(), makeList({}), makeList({}), 0, 0});
    };
    const Value list = makeList({makeMap({{"playerId", 500701},
                                          {"name", "Amber"},
                                          {"avatar", 100003},
                                          {"renown", 2400},
                                          {"heros", makeMap({{"3", hero(3, 3200)}})}}),
                                 makeMap({{"playerId", 500702},
                                          {"name", "Clerk"},
                                          {"avatar", 100065},
                                          {"renown", 2250},
                                          {"heros", makeMap({{"65", hero(65, 4100)}})}})});
    ui_->stackUI(GPInfoPanel::kViewName,
                 {Value::object(Ref<engine::Node>(ladder)), Value(7), Value(6), list, Value()});
    advance(1.5);
    auto* panel = dynamic_cast<GPInfoPanel*>(ui_->getStackTopView());
    ASSERT_NE(panel, nullptr);
    const engine::ImageData shot = pictures_.shoot("city.guanpin.guanpin_info");
    ASSERT_EQ(shot.width, 1280);
    // The box stands out of the dimmed ladder beside it.
    engine::Node* box = panel->getResourceNode("panel_box");
    const Vec2 inBox = box->convertToWorldSpace({30, box->getContentSize().height / 2});
    const Vec2 outside = box->convertToWorldSpace({-30, box->getContentSize().height / 2});
    EXPECT_NE(pixel(shot, inBox), pixel(shot, outside));
    // Each row's challenge button stands out of its row; the enabled promotion button too.
    auto* rows = dynamic_cast<engine::ListView*>(panel->getResourceNode("right.list_player"));
    ASSERT_EQ(rows->getItems().size(), 2u);
    for (engine::Widget* row : rows->getItems()) {
        engine::Node* button = row->getChildByName("btn_challenge");
        ASSERT_NE(button, nullptr);
        const Vec2 at = centre(*button);
        EXPECT_NE(pixel(shot, {at.x - 50, at.y}), pixel(shot, {at.x - 200, at.y}));
    }
    engine::Node* promote = panel->getResourceNode("down.btn_promote");
    ASSERT_TRUE(promote->isVisible());
    const Vec2 at = centre(*promote);
    EXPECT_NE(pixel(shot, {at.x - 60, at.y}), pixel(shot, {at.x - 250, at.y}));
}

}  // namespace
