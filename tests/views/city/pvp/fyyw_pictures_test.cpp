// The weather arena and its promotion drawn in a real window on a virtual display of the test's
// own (Xvfb) over the city, with the shipped content: the arena over its battle map once the map
// stands, its opponents' slots out of the map, and the promotion's panel with its reward lines.

#include <gtest/gtest.h>

#include <string>

#include "base/file.h"
#include "base/json.h"
#include "views/city/pvp/arena_pictures.h"
#include "views/city/pvp/fyyw_activity_view.h"
#include "views/city/pvp/pvp_fyyw_view.h"

namespace {

using engine::Vec2;

class WeatherPictures : public test::ArenaPicturesFixture {
protected:
    static Value args(const char* name) {
        auto text =
            readWholeFile(std::string(GAME_FIXTURES_DIR) + "/screens/" + name + ".args.json");
        EXPECT_TRUE(text);
        auto v = text ? jsonDecode(*text) : Result<Value>(Error{"unread"});
        EXPECT_TRUE(v);
        return v ? *v : Value();
    }
};

TEST_F(WeatherPictures, TheArenaDrawsItsSlotsOverTheBuiltBattleMap) {
    const Value a = args("city.pvp.pvp_fyyw");
    ui_->stackUI(PVPFYYWView::kViewName, {a.get(1)});
    advance(1.5);
    auto* view = dynamic_cast<PVPFYYWView*>(ui_->getStackTopView());
    ASSERT_NE(view, nullptr);
    ASSERT_FALSE(view->getResourceNode("panel_bg.img_bg")->isVisible());
    const engine::ImageData shot = pictures_.shoot("city.pvp.pvp_fyyw");
    ASSERT_EQ(shot.width, 1280);
    engine::Node* first = view->getResourceNode("node_enemy_1");
    const Vec2 slot = centre(*first);
    // The map's hills between the slots and the slot's own plate differ.
    const engine::Color3B map = pixel(shot, {first->getPositionX() - 12, slot.y});
    EXPECT_NE(pixel(shot, slot), map);
    // The ground strip at the bottom and the sky at the top are two parts of the map.
    EXPECT_NE(pixel(shot, {1900, 40}), pixel(shot, {1900, 1060}));
}

TEST_F(WeatherPictures, ThePromotionDrawsItsPanelAndRewardLines) {
    const Value a = args("city.pvp.pvp_fyyw_activity");
    ui_->stackUI(FYYWActivityView::kViewName, {a.get(1), Value(false)});
    advance(1.5);
    auto* view = dynamic_cast<FYYWActivityView*>(ui_->getStackTopView());
    ASSERT_NE(view, nullptr);
    const engine::ImageData shot = pictures_.shoot("city.pvp.pvp_fyyw_activity");
    ASSERT_EQ(shot.width, 1280);
    const Vec2 go = centre(*view->getResourceNode("panel_main.btn_go"));
    const Vec2 panel = centre(*view->getResourceNode("panel_main"));
    EXPECT_NE(pixel(shot, go), pixel(shot, {panel.x, go.y + 120}));
    // Outside the panel: the dimmed city, darker than the panel.
    EXPECT_LT(brightness(pixel(shot, {100, 540})), brightness(pixel(shot, panel)) + 1);
}

}  // namespace
