// The weapon tab of the hero info hub with the shipped weapon rows, the player's weapons and the
// loopback server.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "presentation_fixture.h"
#include "stub_views.h"
#include "views/city/card/card_weapon.h"
#include "views/city/card/hero_tabs_fixture.h"
#include "views/city/weapon/weapon_choose.h"

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Checks when a weapon's secondary line is shown, locked or hidden, and then runs the weapon tab
// inside the hub through wearing and removing. A test sets the weapon record first and calls
// open() after it, which adds hero 1, scripts the server's replies and returns the panel. A tap
// sends a request, the reply's autoStore changes the store, and the tab redraws from there. The
// power messages that the hub fixture collects in cpPosts_ show which power a change counts from.
TEST(CardWeaponLines, OpenLockedOrHiddenByLevelAndTheTopLevel) {
    using Show = CardWeaponPanel::LineShow;
    const Value row = makeMap({{"attrOpenLevel1", 10},
                               {"attrOpenLevel2", 20},
                               {"attrOpenLevel3", 30},
                               {"attrOpenLevel4", 35},
                               {"maxLevel", 30}});
    const struct {
        int line;
        bool haveLine;
        Show want;
    } cases[] = {
        {1, true, Show::Value},  {1, false, Show::Locked}, {2, true, Show::Locked},
        {3, true, Show::Locked}, {4, true, Show::Hidden},  {5, true, Show::Hidden},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(CardWeaponPanel::lineShow(row, c.line, 12, c.haveLine), c.want);
    }
}

// The figures are looked up in the shipped resource manifest.
class CardWeaponSpine : public PresentationFixture {};

TEST_F(CardWeaponSpine, AWeaponWithoutItsOwnPictureShowsTheFirst) {
    EXPECT_EQ(CardWeaponPanel::spineName(2), "weapon_2");
    // This needs an id for which the manifest has no figure; if weapon 99 ever gets one, pick
    // another.
    EXPECT_EQ(CardWeaponPanel::spineName(99), "weapon_1");
}

class CardWeaponTest : public test::HeroTabsFixture {
protected:
    // The weapon record has to be set before this call, because the panel is built from it.
    // Returns null if the hub or a panel of this type did not open.
    CardWeaponPanel* open(Value actions = makeTable()) {
        merge(test::heroStore(1, test::heroArray(1, 3)));
        return openPanel<CardWeaponPanel>(CardWeaponPanel::kViewName, std::move(actions));
    }
    // Weapon 3 (top level 30, lines opening every 5 levels) at level 12 on hero 1, with two
    // secondary lines and a third that is not a triple.
    static Value weapon3(int64_t hero) {
        // The first slot is the weapon's level and the fourth the hero wearing it, with 0 for
        // nobody. In a secondary line the second number is the amount shown, so {4, 120, 500}
        // appears as +120.
        return makeMap({{"3", makeList({12, 0, 0, hero,
                                        makeList({makeList({4, 120, 500}), makeList({5, 30, 100}),
                                                  makeList({6})})})}});
    }
};

TEST_F(CardWeaponTest, TheWornWeaponShowsItsLines) {
    setRecord(ModulesRecord::weaponModule, weapon3(1));
    CardWeaponPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->weaponId(), 3);
    EXPECT_FALSE(shownNode(*panel, "panel_none"));
    EXPECT_THAT(textOf(*panel, "panel_weapon.lab_name"), testing::EndsWith(" +12"));
    EXPECT_TRUE(shownNode(*panel, "panel_weapon.lab_main_1"));
    EXPECT_FALSE(shownNode(*panel, "panel_weapon.lab_main_2"));
    EXPECT_THAT(textOf(*panel, "panel_weapon.lab_line_1"), HasSubstr("+120"));
    EXPECT_THAT(textOf(*panel, "panel_weapon.lab_line_2"), HasSubstr("+30"));
    EXPECT_EQ(textOf(*panel, "panel_weapon.lab_line_3"), "Opens at level 15");
    EXPECT_EQ(textOf(*panel, "panel_weapon.lab_line_4"), "Opens at level 20");
}

TEST_F(CardWeaponTest, EquipWithoutAnyWeaponToasts) {
    setRecord(ModulesRecord::weaponModule, makeTable());
    CardWeaponPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    // The empty panel stands for "nothing worn"; whether the player has any weapon at all matters
    // when the button is pressed, and here it ends in a toast.
    EXPECT_TRUE(shownNode(*panel, "panel_none"));
    tapAt(*panel->getResourceNode("panel_none.btn_equip"));
    EXPECT_THAT(toasts(), ElementsAre("You have no divine weapon yet."));
}

TEST_F(CardWeaponTest, ARemovalCountsFromThePowerAtThatPress) {
    setRecord(ModulesRecord::weaponModule, weapon3(1));
    setPlayer({{"cp", Value(9000)}});
    CardWeaponPanel* panel =
        open(makeMap({{"weapon/unWear",
                       test::okReply(makeMap(
                           {{"autoStore", makeMap({{"0", makeMap({{"cp", 8500}})},
                                                   {"3", makeMap({{"20", weapon3(0)}})}})}}))}}));
    ASSERT_NE(panel, nullptr);
    // The power moves from 9000 to 9100 after the panel opened, and the reply lowers it to 8500.
    // The expected 9100 shows that it is read at the press, neither at opening nor after the
    // merge.
    setPlayer({{"cp", Value(9100)}});
    engine::touch::tap(engine::touch::centreOf(*panel->getResourceNode("panel_weapon.btn_remove")));
    ASSERT_TRUE(settle());
    advance(0.1);
    EXPECT_THAT(sent("weapon/unWear"), ElementsAre(R"({"weaponId":3})"));
    EXPECT_THAT(cpPosts_, ElementsAre(R"({"fromCp":9100,"id":1})"));
    EXPECT_TRUE(shownNode(*panel, "panel_none"));
    // The reply returns weapon 3 with 0 in its hero slot, so it is still owned but no longer worn.
    EXPECT_EQ(panel->weaponId(), std::nullopt);
}

TEST_F(CardWeaponTest, EquipOpensTheChoiceWhoseWearRedrawsTheHubsTab) {
    setRecord(ModulesRecord::weaponModule, weapon3(0));
    setPlayer({{"cp", Value(9000)}});
    CardWeaponPanel* panel = open(makeMap(
        {{"weapon/wear", test::okReply(makeMap(
                             {{"autoStore", makeMap({{"0", makeMap({{"cp", 9600}})},
                                                     {"3", makeMap({{"20", weapon3(1)}})}})}}))}}));
    ASSERT_NE(panel, nullptr);
    // Weapon 3 exists but nobody wears it, so the tab starts empty and the button opens the choice
    // instead of a toast.
    EXPECT_TRUE(shownNode(*panel, "panel_none"));
    tapAt(*panel->getResourceNode("panel_none.btn_equip"));
    advance(0.3);
    auto* choice = dynamic_cast<WeaponChoose*>(ui_->getStackTopView());
    ASSERT_NE(choice, nullptr);
    // The choice is stacked on the hub, not on the tab.
    EXPECT_EQ(choice->getStackParent(), hub_);
    EXPECT_EQ(choice->selected(), 3);
    engine::touch::tap(engine::touch::centreOf(*choice->getResourceNode("panel_detail.btn_wear")));
    ASSERT_TRUE(settle());
    advance(0.1);
    EXPECT_THAT(sent("weapon/wear"), ElementsAre(R"({"weaponId":3,"heroId":1})"));
    EXPECT_EQ(ui_->getStackViewByName(WeaponChoose::kViewName), nullptr);
    EXPECT_THAT(cpPosts_, ElementsAre(R"({"fromCp":9000,"id":1})"));
    // The hub's resetView redrew the tab with the worn weapon.
    CardWeaponPanel* tab = current<CardWeaponPanel>();
    // The tab is fetched again instead of using the earlier pointer, since resetting the hub may
    // have replaced the panel.
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->weaponId(), 3);
    EXPECT_FALSE(shownNode(*tab, "panel_none"));
}

}  // namespace
