// The older recruitment screen on the real view stack with the shipped tables and the loopback
// server: its guarantee texts, free-draw labels, the weapon buttons behind their feature and
// their missing rows, the token draw activity's panel and the soul burst from the last panel.

#include "views/city/pub/pub_old_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "activity_world.h"
#include "config/tsv.h"
#include "pub_fixture.h"
#include "uieasy/process_data_easy_times.h"

namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

class OldPub : public test::PubFixture {
protected:
    PubOldView* openOld() {
        auto* v = open<PubOldView>(PubOldView::kViewName, {});
        advance(0.5);
        return v;
    }
    void closeTop() {
        ui_->getStackTopView()->onClose();
        advance(0.1);
    }
};

TEST_F(OldPub, TheGuaranteeTextsCountTheStandardDraws) {
    start();
    const struct {
        const char* name;
        Value record;
        const char* gold;
        const char* weapon;
    } cases[] = {
        {"no record", Value(), "Recruit 50 more times", "Recruit 50 more times"},
        {"7 singles and 2 tens", makeMap({{"totalDrawTimes", makeMap({{"3", 7}, {"4", 2}})}}),
         "Recruit 23 more times", "Recruit 50 more times"},
        // The record's entry is replaced whole: the gold draws are gone.
        {"weapon draws", makeMap({{"totalDrawTimes", makeMap({{"5", 1}, {"6", 1}})}}),
         "Recruit 50 more times", "Recruit 39 more times"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.record.isNil()) setRecord(ModulesRecord::drawModule, c.record);
        ASSERT_NE(openOld(), nullptr);
        EXPECT_THAT(textAt("panel_gold.node_baodi"), HasSubstr(c.gold));
        EXPECT_THAT(textAt("panel_gold.node_baodi"), HasSubstr("top hero"));
        EXPECT_THAT(textAt("panel_weapon.node_baodi"), HasSubstr(c.weapon));
        EXPECT_THAT(textAt("panel_weapon.node_baodi"), HasSubstr("weapon"));
        closeTop();
    }
}

TEST_F(OldPub, FreeCommonDrawsLeftHideThePrice) {
    start();
    const auto allowed = static_cast<int64_t>(uieasy::getFunctionTimesData(Value(10066)));
    ASSERT_GE(allowed, 2);
    const auto gold = static_cast<int64_t>(uieasy::getFunctionTimesData(Value(10067)));
    setRecord(ModulesRecord::timesModule, makeMap({{"10066", makeMap({{"1", allowed - 2}})},
                                                   {"10067", makeMap({{"1", gold}})}}));
    ASSERT_NE(openOld(), nullptr);
    EXPECT_FALSE(shown("panel_common.btn_one_1.node_price"));
    EXPECT_EQ(textAt("panel_common.btn_one_1.lab_free"), "Free 2/" + std::to_string(allowed));
    // The gold draws used up show their price.
    EXPECT_TRUE(shown("panel_gold.btn_one_3.node_price"));
    EXPECT_FALSE(shown("panel_gold.btn_one_3.lab_free"));
}

TEST_F(OldPub, AWeaponButtonAsksItsFeatureFirstAndKeepsTheLastPanel) {
    start(makeMap({{"drawCard/draw", makeMap({{"code", 0}, {"data", makeTable()}})}}));
    // A weapon row for this test, priced in a token the player holds.
    const Value rows = tsv::common("draw_card");
    Value weapon = rows.get(3).deepCopy();
    weapon.set("drawType", 5);
    rows.set(5, weapon);
    const Value feature = tsv::common("function_on").get(81);
    const Value wasOpen = feature.get("isOpen");
    feature.set("isOpen", 0);
    merge(makeMap({{"autoStore", makeMap({{"1", makeMap({{"970", 5}})}})}}));
    PubOldView* v = openOld();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->lastPanel(), at("panel_gold"));
    tapAt("panel_weapon.btn_one_5");
    ASSERT_TRUE(settle());
    EXPECT_THAT(received(), Not(Contains("drawCard/draw")));
    EXPECT_EQ(v->lastPanel(), at("panel_gold"));
    EXPECT_NE(messageLayerView("common.tip"), nullptr);
    // The missing ten-draw row: a grey button without a price that sends nothing.
    EXPECT_FALSE(shown("panel_weapon.btn_ten_6.node_price"));
    feature.set("isOpen", wasOpen);
    advance(1.1);
    tapAt("panel_weapon.btn_one_5");
    ASSERT_TRUE(settle());
    EXPECT_THAT(received(), Contains("drawCard/draw"));
    EXPECT_EQ(v->lastPanel(), v->getResourceNode("panel_weapon"));
    rows.set(5, Value());
}

TEST_F(OldPub, TheTokenDrawPanelShowsOnlyWhileItsActivityRuns) {
    start();
    ASSERT_NE(openOld(), nullptr);
    EXPECT_FALSE(shown("panel_activity"));
    closeTop();
    test::ActivityWorld(*account_).activity(test::RawActivity(143));
    ASSERT_NE(openOld(), nullptr);
    EXPECT_TRUE(shown("panel_activity"));
    // The token draw asks for its activity's data before it opens.
    tapAt("panel_activity");
    ASSERT_TRUE(settle());
    EXPECT_THAT(received(), Contains("activity/getPlayerActivityData"));
}

TEST_F(OldPub, TheDragonSoulsBurstFromTheLastPanel) {
    start();
    PubOldView* v = openOld();
    ASSERT_NE(v, nullptr);
    message::postMessage("draw_card_refresh_view", makeMap({{10016, 250}, {969, 10}}));
    int icons = 0;
    for (const Ref<engine::Node>& c : at("panel_gold")->getChildren())
        icons += c->getName() == "soul_icon";
    EXPECT_EQ(icons, 100);
    message::postMessage("draw_card_refresh_view", makeMap({{969, 10}}));
    int after = 0;
    for (const Ref<engine::Node>& c : at("panel_gold")->getChildren())
        after += c->getName() == "soul_icon";
    EXPECT_EQ(after, 100);  // no souls, no burst
}

}  // namespace
