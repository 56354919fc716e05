// The weapon list on the real view stack over the city's player: its pages, its tiles made one a
// frame, their states and refresh, the builds broken off, the guide's hook and the tile's tap.

#include "views/city/weapon/sb_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/skeleton_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/list_view.h"
#include "utils/message.h"
#include "weapon_fixture.h"

namespace {

using ::testing::ElementsAre;

class WeaponList : public test::WeaponFixture {
protected:
    // Page 1 (qualification 14) holds weapon 1 and the added weapons 101 to 105; weapon 5 is
    // hidden.
    void addCommonWeapons() {
        for (int64_t id = 101; id <= 105; ++id)
            weaponRow(id).set("weaponQualification", 14);
    }
    static engine::SkeletonAnimation* figure(engine::Widget* tile) {
        engine::Node* holder = tile ? tile->getChildByName("node_figure") : nullptr;
        return holder ? dynamic_cast<engine::SkeletonAnimation*>(holder->getChildByName("figure"))
                      : nullptr;
    }
    static bool shown(engine::Widget* tile, std::string_view child) {
        engine::Node* n = tile ? tile->getChildByName(child) : nullptr;
        return n && n->isVisible();
    }
};

TEST_F(WeaponList, APageWithoutWeaponsHasNoButtonAndAnEmptyFirstPageStillOpens) {
    // Page 1 loses weapon 1; page 4 loses weapon 4; hidden weapon 5 stays off every page even
    // though the player holds it.
    weaponRow(1).set("hide", 1);
    weaponRow(4).set("weaponQualification", 16);
    setWeapons(R"({"5": [3]})");
    SBView& list = openList();
    advance(0.5);
    EXPECT_EQ(list.currentPage(), 1);
    EXPECT_TRUE(list.built(1));
    EXPECT_EQ(list.tileCount(1), 0u);
    const bool buttons[] = {false, true, true, false};
    for (int p = 1; p <= 4; ++p)
        EXPECT_EQ(list.pageButton(p)->isVisible(), buttons[p - 1]) << "page " << p;
    list.onChangePage(3);
    advance(0.5);
    EXPECT_EQ(list.tileCount(3), 2u);  // weapons 3 and 4
}

TEST_F(WeaponList, TilesAreMadeOneAFrameAndShowTheirState) {
    addCommonWeapons();
    setPlayer({{"silver", 0}});
    // Weapon 1 forged at 12 and affordable; 101 to 105 have no strengthen rows: free to forge.
    setWeapons(R"({"1": [12]})");
    setItems({{"651", 8}, {"653", 8}, {"658", 60}, {"5101", 8}});
    setPlayer({{"silver", 100000}});
    SBView& list = openList();
    test::pumpFrames(1, 0.02);
    const size_t first = list.tileCount(1);
    test::pumpFrames(1, 0.02);
    EXPECT_EQ(list.tileCount(1), first + 1);
    EXPECT_FALSE(list.built(1));
    advance(0.5);
    ASSERT_TRUE(list.built(1));
    ASSERT_EQ(list.tileCount(1), 6u);
    engine::Widget* forged = list.tile(1, 0);
    EXPECT_EQ(textAt(*forged, "lab_name"), "Azure Fang +12");
    ASSERT_NE(figure(forged), nullptr);
    EXPECT_EQ(figure(forged)->getCurrentAnimationName(), "stand2");
    EXPECT_FALSE(shown(forged, "img_hint_1"));
    EXPECT_TRUE(shown(forged, "img_badge"));
    // Weapon 101 has no picture of its own: it shows the fallback figure, unforged, hinted.
    engine::Widget* spare = list.tile(1, 1);
    EXPECT_EQ(figure(spare)->getCurrentAnimationName(), "stand");
    EXPECT_TRUE(shown(spare, "img_hint_1"));
    EXPECT_TRUE(shown(spare, "img_hint_2"));
    EXPECT_TRUE(shown(spare, "img_badge"));
    EXPECT_TRUE(list.pageButton(1)->getChildByName("img_badge")->isVisible());
}

TEST_F(WeaponList, MaterialsArrivingBringTheHintAndBadgeWithoutARebuild) {
    setPlayer({{"silver", 0}});
    SBView& list = openList();
    advance(0.5);
    engine::Widget* tile = list.tile(1, 0);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(textAt(*tile, "lab_name"), "Azure Fang");
    EXPECT_EQ(figure(tile)->getCurrentAnimationName(), "stand");
    EXPECT_FALSE(shown(tile, "img_hint_1"));
    EXPECT_FALSE(shown(tile, "img_badge"));
    EXPECT_FALSE(list.pageButton(1)->getChildByName("img_badge")->isVisible());

    // The forge of weapon 1 takes 5000 silver, 10 of 5101, 651 and 652 and 100 of 658.
    setPlayer({{"silver", 5000}});
    setItems({{"651", 10}, {"652", 10}, {"658", 100}, {"5101", 10}});
    advance(0.1);
    EXPECT_EQ(list.tile(1, 0), tile);
    EXPECT_TRUE(shown(tile, "img_hint_1"));
    EXPECT_TRUE(shown(tile, "img_badge"));
    EXPECT_TRUE(list.pageButton(1)->getChildByName("img_badge")->isVisible());

    // The weapon screen closing redraws the level it left without a rebuild either.
    setWeapons(R"({"1": [15]})");
    message::postMessage("shenbing_detail_view_close");
    EXPECT_EQ(list.tile(1, 0), tile);
    EXPECT_EQ(textAt(*tile, "lab_name"), "Azure Fang +15");
    EXPECT_EQ(figure(tile)->getCurrentAnimationName(), "stand2");
    // At its top level a weapon never carries a badge, whatever the player holds.
    EXPECT_FALSE(shown(tile, "img_badge"));
    EXPECT_FALSE(shown(tile, "img_hint_1"));
}

TEST_F(WeaponList, ABuildLeftOrChosenAgainStartsFromItsFirstTile) {
    addCommonWeapons();
    SBView& list = openList();
    test::pumpFrames(3, 0.02);
    ASSERT_GT(list.tileCount(1), 0u);
    ASSERT_LT(list.tileCount(1), 6u);
    // Left for page 2 mid-build: page 1 is not recorded, and comes back from its first tile.
    list.onChangePage(2);
    advance(0.3);
    EXPECT_TRUE(list.built(2));
    EXPECT_FALSE(list.built(1));
    list.onChangePage(1);
    test::pumpFrames(2, 0.02);
    EXPECT_LE(list.tileCount(1), 2u);
    // Chosen again while it is being made: over from the first tile.
    const size_t before = list.tileCount(1);
    list.onChangePage(1);
    test::pumpFrames(1, 0.02);
    EXPECT_LE(list.tileCount(1), before);
    advance(0.5);
    EXPECT_TRUE(list.built(1));
    EXPECT_EQ(list.tileCount(1), 6u);
}

TEST_F(WeaponList, TheGuideHookAnswersForPageOneOnlyOnceItIsBuilt) {
    addCommonWeapons();
    SBView& list = openList();
    test::pumpFrames(2, 0.02);
    EXPECT_FALSE(list.guideFocus("weapon", Value(1), Value()));
    advance(0.5);
    const auto focus = list.guideFocus("weapon", Value(2), Value());
    ASSERT_TRUE(focus);
    EXPECT_EQ(focus->name, Value("tile_2"));
    EXPECT_GT(focus->rect.size.width, 0);
    EXPECT_FALSE(list.guideFocus("weapon", Value(7), Value()));
    EXPECT_FALSE(list.guideFocus("card", Value(1), Value()));
}

TEST_F(WeaponList, TheFirstTilesTapPostsTheGuideClickAndOpensTheWeaponScreen) {
    addCommonWeapons();
    test::StubViews stubs({std::string(SBView::kInfoView)});
    struct Clicks {
        std::vector<std::string> lines;
    } clicks;
    message::regMessage("MsgGuideClick", &clicks, [](Clicks& self, std::string_view, Args args) {
        std::string line;
        for (const Value& a : args)
            line += a.describe() + " ";
        self.lines.push_back(line);
    });
    SBView& list = openList();
    advance(1.0);
    engine::touch::tap(engine::touch::centreOf(*list.tile(1, 0)));
    advance(0.5);
    ui_->closeAllStackUI();
    ui_->stackUI(SBView::kViewName);
    advance(1.0);
    auto* again = dynamic_cast<SBView*>(ui_->getStackViewByName(SBView::kViewName));
    ASSERT_NE(again, nullptr);
    engine::touch::tap(engine::touch::centreOf(*again->tile(1, 1)));
    advance(0.5);
    message::unRegTargetMessages(&clicks);
    EXPECT_THAT(clicks.lines, ElementsAre("tile_1 1 "));
    EXPECT_THAT(stubs.openedLines(),
                ElementsAre("city.weapon.weapon_info 1 1", "city.weapon.weapon_info 101 1"));
}

}  // namespace
