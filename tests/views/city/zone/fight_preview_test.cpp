// The fight preview on the real view stack: the fight road into the hero selection, the checks
// before it, the sweep refusal below three stars and the reset purchase of elite levels.

#include "views/city/zone/fight_preview.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stub_views.h"
#include "utils/easy/config.h"
#include "views/city/city_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr std::string_view kPreview = "city.zone.fight_preview";
constexpr std::string_view kSelect = "common.select_heros.select_heros";
constexpr std::string_view kExchange = "city.chongzhi.jiaoyisuo";
constexpr int64_t kNormalBoss = 10102;
constexpr int64_t kElite = 20101;

class FightPreviewTest : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();
        setPlayer({{"pveStamina", 78}});
        startServer();
        openCity();
    }
    FightPanel* open(int64_t id, int64_t type, int64_t stars) {
        ui_->stackUI(kPreview, {Value(id), Value(type), Value(stars)});
        advance(0.3);
        return dynamic_cast<FightPanel*>(ui_->getStackTopView());
    }
    engine::Node* part(FightPanel& p, std::string_view name) {
        return p.getChildByPath("resNode.panel_box." + std::string(name));
    }
};

TEST_F(FightPreviewTest, FightStacksTheHeroSelectionWhoseFunc2ClosesThePreview) {
    test::StubViews stubs({std::string(kSelect)});
    FightPanel* p = open(kNormalBoss, 1, 3);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(part(*p, "btn_fight_quick")->isVisible());
    EXPECT_FALSE(part(*p, "sm_last_num")->isVisible());  // normal levels have no fight limit
    p->tapFight();
    ASSERT_EQ(stubs.opened().size(), 1u);
    const std::vector<Value>& args = stubs.opened()[0].args;
    ASSERT_EQ(args.size(), 2u);
    EXPECT_EQ(args[0], Value(kNormalBoss));
    EXPECT_TRUE(args[1].get("fight").truthy());
    EXPECT_TRUE(args[1].get("func1").isFunction());
    ASSERT_TRUE(args[1].get("func2").isFunction());
    ui_->closeAllStackUI();
    ui_->stackUI(kPreview, {Value(kNormalBoss), Value(1), Value(3)});
    advance(0.3);
    auto* again = dynamic_cast<FightPanel*>(ui_->getStackTopView());
    ASSERT_NE(again, nullptr);
    again->tapFight();
    ASSERT_EQ(stubs.opened().size(), 2u);
    stubs.opened()[1].args[1].get("func2").call({});
    advance(0.3);
    EXPECT_FALSE(ui_->isTheViewInTop(kPreview));
}

TEST_F(FightPreviewTest, ChecksComeInOrderLevelStaminaFights) {
    test::StubViews stubs({std::string(kSelect), std::string(kExchange)});
    FightPanel* p = open(kNormalBoss, 1, 3);
    ASSERT_NE(p, nullptr);
    setPlayer({{"pveStamina", 2}});
    p->tapFight();
    ASSERT_EQ(stubs.opened().size(), 1u);
    EXPECT_EQ(stubs.opened()[0].name, kExchange);
    EXPECT_EQ(stubs.opened()[0].args.at(0), Value(10003));
}

TEST_F(FightPreviewTest, SweepNeedsThreeStarsAndNormalLevelsHaveNoReset) {
    test::StubViews stubs({"common.sweep"});
    FightPanel* p = open(kNormalBoss, 1, 2);
    ASSERT_NE(p, nullptr);
    p->tapSweep();
    EXPECT_THAT(stubs.opened(), IsEmpty());
    p->tapBuyFights();
    ASSERT_EQ(toasts().size(), 2u);
    EXPECT_EQ(toasts()[1], "No more resets can be bought today.");
}

TEST_F(FightPreviewTest, AnEliteLevelWithoutFightsOffersTheResetFromFight) {
    test::StubViews stubs({std::string(kSelect)});
    setRecord(ModulesRecord::timesModule,
              makeMap({{"10072", makeMap({{"4", makeMap({{std::to_string(kElite), 99}})}})}}));
    FightPanel* p = open(kElite, 2, 3);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(part(*p, "btn_add_fight_num")->isVisible());
    p->tapFight();
    EXPECT_THAT(stubs.opened(), IsEmpty());  // no hero selection: the reset road instead
}

}  // namespace
