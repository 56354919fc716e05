// The world boss lobby drawn in a real window on a virtual display of the test's own (Xvfb) over
// the city: the battle state with its fight controls, the wait state with its countdown and
// podium, from the golden trees' arguments; hang-up switched on, and the team-size chests.

#include <gtest/gtest.h>

#include <string>

#include "badge_model.h"
#include "base/file.h"
#include "base/json.h"
#include "views/city/pvp/arena_pictures.h"
#include "views/city/world_boss/world_boss_hang_up.h"
#include "views/city/world_boss/world_boss_qxjj.h"
#include "views/city/world_boss/world_boss_view.h"

namespace {

class WorldBossPictures : public test::ArenaPicturesFixture {
protected:
    void SetUp() override {
        ArenaPicturesFixture::SetUp();
        test::BadgeModel model;
        Result<Value> rows = jsonDecode(R"([[1, 1, 1, 2501], [2, 2, 1, 2501]])");
        ASSERT_TRUE(rows);
        model.serverTable("worldBoss", *rows);
        merge(model.reply());
    }
    static Value args(const std::string& name) {
        auto text =
            readWholeFile(std::string(GAME_FIXTURES_DIR) + "/screens/" + name + ".args.json");
        EXPECT_TRUE(text);
        auto v = text ? jsonDecode(*text) : Result<Value>(Error{"unread"});
        EXPECT_TRUE(v);
        return v ? *v : Value();
    }
    WorldBossView* open(const std::string& fixture) {
        ui_->stackUI(WorldBossView::kViewName, {args(fixture).get(1)});
        advance(1.5);
        return dynamic_cast<WorldBossView*>(ui_->getStackTopView());
    }
};

TEST_F(WorldBossPictures, TheBattleDrawsItsControlsAndTheWaitItsCountdown) {
    WorldBossView* battle = open("city.world_boss.world_boss");
    ASSERT_NE(battle, nullptr);
    ASSERT_EQ(battle->fsm.getCurrStateCode(), Value(1));
    const engine::Vec2 fight = centre(*battle->getResourceNode("node_fight_functions.btn_fight"));
    const engine::Vec2 clock = centre(*battle->getResourceNode("panel_count_down"));
    const engine::ImageData battleShot = pictures_.shoot("city.world_boss.world_boss");
    ASSERT_EQ(battleShot.width, 1280);
    battle->onClose();
    advance(0.5);

    WorldBossView* wait = open("city.world_boss.world_boss@wait");
    ASSERT_NE(wait, nullptr);
    ASSERT_EQ(wait->fsm.getCurrStateCode(), Value(0));
    const engine::ImageData waitShot = pictures_.shoot("city.world_boss.world_boss@wait");
    // The fight button stands only in the battle, the countdown only in the wait.
    EXPECT_NE(pixel(battleShot, fight), pixel(waitShot, fight));
    EXPECT_NE(pixel(battleShot, clock), pixel(waitShot, clock));
}

TEST_F(WorldBossPictures, HangUpOnShowsItsDamageAndTheChestsTheirStates) {
    test::BadgeModel model;
    model.module(21, makeMap({{"hook", true},
                              {"highDamage", 12000},
                              {"damage", 30000},
                              {"hookBeginTimer", 0},
                              {"rewardLine", makeList({4})}}));
    merge(model.reply());
    ui_->stackUI(WorldBossHUPanel::kViewName, {Value(0)});
    advance(1.5);
    auto* hang = dynamic_cast<WorldBossHUPanel*>(ui_->getStackTopView());
    ASSERT_NE(hang, nullptr);
    ASSERT_TRUE(hang->getResourceNode("panel_damage.panel_settlement")->isVisible());
    const engine::Vec2 chest = centre(*hang->getResourceNode("btn_hang_up"));
    const engine::ImageData hangShot = pictures_.shoot("city.world_boss.world_boss_hang_up@on");
    ASSERT_EQ(hangShot.width, 1280);
    hang->onClose();
    advance(0.5);

    const Value qxjj = args("city.world_boss.world_boss_qxjj");
    ui_->stackUI(WorldBossQXJJPanel::kViewName, {qxjj.get(1), qxjj.get(2)});
    advance(1.0);
    auto* chests = dynamic_cast<WorldBossQXJJPanel*>(ui_->getStackTopView());
    ASSERT_NE(chests, nullptr);
    const engine::ImageData chestShot = pictures_.shoot("city.world_boss.world_boss_qxjj");
    ASSERT_EQ(chestShot.width, 1280);
    // The hang-up button stands where the chests' panel shows its bar and chests.
    EXPECT_NE(pixel(hangShot, chest), pixel(chestShot, chest));
}

}  // namespace
