// The weapon screen on the real view stack over the city's player and the loopback test server:
// stepping through the weapons, the header and main attributes, the forge page with its
// materials, power, glow, tap lock and shortfalls, the hammer, the close, and the recast page with
// its lines, checkboxes, cost, checks, requests and pending state.

#include "views/city/weapon/weapon_info.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/skeleton_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "mvc/view_registry.h"
#include "utils/message.h"
#include "views/common/redrawn_parent.h"
#include "weapon_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Wraps a store change in the envelope of a successful reply: code 0, with the decoded text under
// data.autoStore. The text has to be valid JSON, because the decoded result is dereferenced
// directly.
Value ok(std::string_view autoStore) {
    auto decoded = jsonDecode(autoStore);
    return makeMap({{"code", 0}, {"data", makeMap({{"autoStore", *decoded}})}});
}
// A reply with a code other than 0. It carries no autoStore, so the player's data stays as it was,
// and the screen answers it with an error panel that closeErrorPanel() has to remove.
Value refused() {
    return makeMap({{"code", 5}, {"message", "refused"}});
}

// Collects the first argument of each "MsgGuideClick" posted during its lifetime. The object's own
// address is the message target, which the destructor uses to unregister, so an instance has to
// stay where it was constructed.
struct GuideClicks {
    GuideClicks() {
        message::regMessage("MsgGuideClick", this,
                            [](GuideClicks& self, std::string_view, Args args) {
                                // A message without arguments is passed over, since args[0] would
                                // not exist.
                                if (!args.empty()) self.names.push_back(args[0].toString());
                            });
    }
    ~GuideClicks() { message::unRegTargetMessages(this); }
    std::vector<std::string> names;
};

class WeaponScreen : public test::WeaponFixture {
protected:
    std::string at(WeaponInfo& v, std::string_view path) {
        return textAt(*v.getResourceNode(), path);
    }
    bool shown(WeaponInfo& v, std::string_view path) { return shownAt(*v.getResourceNode(), path); }
    // Sends a real touch to the centre of the node, so whatever guards the button runs too, unlike
    // a direct call of the handler. The ASSERT leaves only this helper when the path finds
    // nothing; the calling test goes on with the failure recorded.
    void tapAt(WeaponInfo& v, std::string_view path) {
        engine::Node* n = v.getResourceNode(path);
        ASSERT_NE(n, nullptr) << path;
        engine::touch::tap(engine::touch::centreOf(*n));
        advance(0.1);
    }
    // The secondary line n's labels and checkbox.
    std::string cur(WeaponInfo& v, int n) {
        return at(v, "panel_attr.panel_sec.panel_sec_" + std::to_string(n) + ".lab_cur");
    }
    std::string next(WeaponInfo& v, int n) {
        return at(v, "panel_attr.panel_sec.panel_sec_" + std::to_string(n) + ".lab_next");
    }
    std::vector<bool> boxesShown(WeaponInfo& v) {
        std::vector<bool> out;
        for (int n = 1; n <= 5; ++n)
            out.push_back(v.checkBox(n)->isVisible());
        return out;
    }
    // The names come in child order, which lets a test check the order of the materials as well as
    // the set.
    std::vector<std::string> materials(WeaponInfo& v) {
        std::vector<std::string> names;
        for (const Ref<engine::Node>& m :
             v.getResourceNode("panel_dz.node_materials")->getChildren())
            names.push_back(m->getName());
        return names;
    }
    // Closes the standard error panel a refused request leaves on the top layer.
    void closeErrorPanel() {
        // The views are gathered before any of them is closed, because onClose() may change the
        // child list being walked. The Refs also keep each box alive until its own call has
        // returned.
        std::vector<Ref<ViewBase>> boxes;
        for (const Ref<engine::Node>& child : ui_->topLayer().getChildren())
            if (auto* box = dynamic_cast<ViewBase*>(child.get())) boxes.emplace_back(box);
        for (const Ref<ViewBase>& box : boxes)
            box->onClose();
        advance(0.1);
    }
    // Calls the checkbox handler directly with the numbers of the lines, which count from 1,
    // without a touch on the box.
    void select(WeaponInfo& v, std::initializer_list<int> lines) {
        for (int n : lines)
            v.onCheckBox(n, true);
    }
};

TEST_F(WeaponScreen, TheArrowsStepThroughTheCycleAndWrapAtBothEnds) {
    WeaponInfo& v = openInfo(1);
    EXPECT_THAT(v.cycle(), ElementsAre(1, 2, 3, 4));
    // Starts at the first place of the cycle, so one step back lands on the last, weapon 4, and
    // the step forward after it wraps to weapon 1 again.
    v.changeShenbing(-1);
    EXPECT_EQ(v.weaponId(), 4);
    EXPECT_EQ(at(v, "panel_weapon.lab_name"), "Dragon Halberd");
    v.changeShenbing(1);
    EXPECT_EQ(v.weaponId(), 1);
    v.changeShenbing(1);
    EXPECT_EQ(v.weaponId(), 2);
}

TEST_F(WeaponScreen, AHiddenWeaponShowsItsOwnDataAndStepsFromTheFirst) {
    // The record holds level 3, wash level 1, no experience and wearer 7. Weapon 5 is missing from
    // the cycle, yet the screen opens on it and reads its name and level.
    setWeapons(R"({"5": [3, 1, 0, 7]})");
    WeaponInfo& v = openInfo(5, 2);
    EXPECT_EQ(v.weaponId(), 5);
    EXPECT_EQ(v.openMode(), WeaponInfo::OpenMode::Hero);
    EXPECT_EQ(at(v, "panel_weapon.lab_name"), "Hidden Blade +3");
    // A weapon outside the cycle is taken to stand at the first place, so a step of one leads to
    // the second weapon, 2, and not to weapon 1.
    v.changeShenbing(1);
    EXPECT_EQ(v.weaponId(), 2);
}

// The figures follow 300 plus 73 for each level: 300 + 12 * 73 = 1176 at level 12, 1249 at level
// 13 and 1395 at the top level, 15. An unforged weapon names the top value without an arrow, while
// at the top level the arrow stays beside the word for the maximum.
TEST_F(WeaponScreen, MainAttributesShowTheNextValueTheTopValueOrMax) {
    const struct {
        const char* weapons;
        const char* cur;
        const char* next;
        bool arrow;
    } cases[] = {
        {R"({"1": [0]})", "Attack +300", "At top level: 1395", false},
        {R"({"1": [12]})", "Attack +1176", "Attack +1249", true},
        {R"({"1": [15]})", "Attack +1395", "( MAX )", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.weapons);
        setWeapons(c.weapons);
        WeaponInfo& v = openInfo(1);
        EXPECT_EQ(at(v, "panel_attr.panel_main_1.lab_cur"), c.cur);
        EXPECT_EQ(at(v, "panel_attr.panel_main_1.lab_next"), c.next);
        EXPECT_EQ(shown(v, "panel_attr.panel_main_1.img_arrow"), c.arrow);
        EXPECT_FALSE(shown(v, "panel_attr.panel_main_2"));
        // The screen has to go before the next case, so that openInfo() builds a new one from the
        // next weapons rather than meeting the old one still on the stack.
        clearScreens();
    }
}

TEST_F(WeaponScreen, TheForgePageListsMaterialsInOrderAndShowsThePower) {
    setWeapons(R"({"1": [12]})");
    WeaponInfo& v = openInfo(1);
    EXPECT_EQ(at(v, "panel_dz.lab_title"), "Strengthen");
    // The three items keep the order of their fields in the step's row and the chips, 5101, come
    // last.
    EXPECT_THAT(materials(v),
                ElementsAre("material_651", "material_653", "material_658", "material_5101"));
    EXPECT_EQ(at(v, "panel_dz.panel_silver.lab_silver"), "3000");
    // Without a stored power, grade 14's row of battle_power; with one, the stored value.
    EXPECT_EQ(v.shownPower(), 1000);
    // The record is changed behind the open screen, so resetView() is called after each change to
    // have the power worked out again.
    setRecord(ModulesRecord::powerModule, makeMap({{"weapon", makeMap({{"1", 2680}})}}));
    v.resetView(1);
    EXPECT_EQ(v.shownPower(), 2680);
    EXPECT_EQ(at(v, "panel_dz.node_power.lab_power"), "2680");
    // A stored power that is no number counts as none, and the value from the table returns.
    setRecord(ModulesRecord::powerModule, makeMap({{"weapon", makeMap({{"1", "high"}})}}));
    v.resetView(1);
    EXPECT_EQ(v.shownPower(), 1000);
    // The text is still stored as the power here, so the grade decides, and grade 18 has no power
    // to offer: the result is 0 rather than the last value shown.
    weaponRow(1).set("weaponQualification", 18);
    v.resetView(1);
    EXPECT_EQ(v.shownPower(), 0);
}

TEST_F(WeaponScreen, AtTheTopLevelTheForgeControlsGiveWayToTheMark) {
    // Level 15 is the top level of weapon 1. There is no further step to pay for, so the button,
    // the materials and the silver are hidden together.
    setWeapons(R"({"1": [15]})");
    WeaponInfo& v = openInfo(1);
    EXPECT_TRUE(shown(v, "panel_dz.img_max"));
    EXPECT_FALSE(shown(v, "panel_dz.btn_strengthen"));
    EXPECT_FALSE(shown(v, "panel_dz.node_materials"));
    EXPECT_FALSE(shown(v, "panel_dz.panel_silver"));
}

TEST_F(WeaponScreen, TheGlowShowsExactlyWhenTheStepIsAffordable) {
    setWeapons(R"({"1": [12]})");
    setPlayer({{"silver", 3000}});
    // Silver and the three items meet the cost exactly and the chips are one short, 7 of 8, so a
    // single shortfall is enough to keep the glow off.
    setItems({{"651", 8}, {"653", 8}, {"658", 60}, {"5101", 7}});
    WeaponInfo& v = openInfo(1);
    EXPECT_FALSE(v.glowShown());
    // Only the chips are set; the other counts stay from the call above. The glow comes on without
    // resetView(), after a short advance, so the open screen follows changes of the items by
    // itself. Owning exactly the cost is enough.
    setItems({{"5101", 8}});
    advance(0.1);
    EXPECT_TRUE(v.glowShown());
}

TEST_F(WeaponScreen, ForgingChangesTheFigureAndTitleOnTheRedrawAfterTheReply) {
    // The reply creates the record of weapon 2 at level 1 and brings item 651 down to 0. The
    // screen has to learn its new level from this merged data.
    startServer(makeMap({{"weapon/active", ok(R"({"3": {"20": {"2": [1]}}, "1": {"651": 0}})")}}));
    setPlayer({{"silver", 20000}});
    setItems({{"651", 10}, {"652", 10}, {"658", 100}, {"5102", 10}});
    WeaponInfo& v = openInfo(2);
    ASSERT_NE(v.figure(), nullptr);
    EXPECT_EQ(v.figure()->getCurrentAnimationName(), "stand");
    EXPECT_EQ(at(v, "panel_dz.lab_title"), "Forge");
    EXPECT_TRUE(v.glowShown());
    v.onForge();
    // settle() waits for the reply and the advance after it gives the screen time for its redraw.
    // Without the advance the checks below could still read the old figure and title.
    ASSERT_TRUE(settle());
    advance(0.1);
    EXPECT_EQ(v.level(), 1);
    EXPECT_EQ(v.figure()->getCurrentAnimationName(), "stand2");
    EXPECT_EQ(at(v, "panel_dz.lab_title"), "Strengthen");
    EXPECT_EQ(at(v, "panel_weapon.lab_name"), "Ember Staff +1");
    // An unforged weapon is sent to weapon/active; one that already has a level goes to
    // weapon/levelUp, as the next test shows.
    EXPECT_THAT(sent("weapon/active"), ElementsAre(R"({"weaponId":2})"));
}

TEST_F(WeaponScreen, ASecondTapWithinTwoSecondsDoesNothingEvenAfterAFailure) {
    startServer(makeMap({{"weapon/levelUp", refused()}}));
    setWeapons(R"({"1": [12]})");
    setPlayer({{"silver", 3000}});
    setItems({{"651", 8}, {"653", 8}, {"658", 60}, {"5101", 8}});
    WeaponInfo& v = openInfo(1);
    tapAt(v, "panel_dz.btn_strengthen");
    ASSERT_TRUE(settle());
    // The panel of the refused request is closed first, so that the next tap is stopped by the tap
    // lock and not by a panel lying above the button.
    closeErrorPanel();
    // Counting only the fixed advances, the second tap comes 0.1 + 0.1 + 0.5 = 0.7 seconds after
    // the first, inside the lock. The refusal in between has not lifted it.
    advance(0.5);
    tapAt(v, "panel_dz.btn_strengthen");
    ASSERT_TRUE(settle());
    EXPECT_EQ(sent("weapon/levelUp").size(), 1u);
    // The third tap comes 0.7 + 0.1 + 1.6 = 2.4 seconds after the first by the same count, past
    // the two seconds, and is sent.
    advance(1.6);
    tapAt(v, "panel_dz.btn_strengthen");
    ASSERT_TRUE(settle());
    EXPECT_EQ(sent("weapon/levelUp").size(), 2u);
    EXPECT_EQ(v.level(), 12);
}

TEST_F(WeaponScreen, ShortfallsShowTheirTipOrTheSilverBoxAndStillPostTheGuideClick) {
    // The message box is replaced by a stub that records how it was opened, so its text can be
    // read from the arguments without a real box on the screen.
    test::StubViews stubs({"common.message_box"});
    GuideClicks clicks;
    setWeapons(R"({"1": [12]})");
    const struct {
        int64_t silver, chips, items;
        const char* tip;  // nullptr: the silver box
    } cases[] = {
        {0, 0, 0, nullptr},  // silver comes first
        {3000, 0, 0, "Not enough materials to strengthen this weapon."},
        {3000, 8, 0, "Not enough materials to strengthen this weapon."},
    };
    for (const auto& c : cases) {
        // The sums 0, 3000 and 3008 differ, so the trace tells the three cases apart.
        SCOPED_TRACE(c.silver + c.chips);
        setPlayer({{"silver", c.silver}});
        setItems({{"5101", c.chips}, {"651", c.items}, {"653", c.items}, {"658", c.items}});
        WeaponInfo& v = openInfo(1);
        // Boxes recorded in an earlier case are dropped here, as the stubs outlive the loop; the
        // guide clicks are left to add up and are checked once after it.
        stubs.clear();
        v.onForge();
        advance(0.1);
        if (c.tip) {
            EXPECT_THAT(toasts(), ElementsAre(c.tip));
            EXPECT_THAT(stubs.opened(), IsEmpty());
        } else {
            EXPECT_THAT(toasts(), IsEmpty());
            ASSERT_EQ(stubs.opened().size(), 1u);
            EXPECT_EQ(stubs.opened()[0].args.at(0).get("content"),
                      Value("Not enough silver. Exchange for more?"));
        }
        clearScreens();
    }
    // One click per case, so the guide is told of the press even when the forge stops at a
    // shortfall.
    EXPECT_THAT(clicks.names, ElementsAre("btn_strengthen", "btn_strengthen", "btn_strengthen"));
}

TEST_F(WeaponScreen, TheHammerShakesTheFigureHalfASecondIn) {
    WeaponInfo& v = openInfo(1);
    ASSERT_NE(v.figure(), nullptr);
    const double home = v.figure()->getPositionX();
    // The figure is still at home after 0.46 seconds, to its right at 0.56 and back by 1.16. The
    // last check allows a tiny difference, because a position put together from several moves need
    // not come back to exactly the same double.
    v.playHammerAni();
    advance(0.46);
    EXPECT_DOUBLE_EQ(v.figure()->getPositionX(), home);
    advance(0.1);
    EXPECT_GT(v.figure()->getPositionX(), home);
    advance(0.6);
    EXPECT_NEAR(v.figure()->getPositionX(), home, 1e-9);
}

// A screen below the weapon screen that counts its redraws.
class CountingParent final : public ViewBase, public RedrawnParent {
public:
    // The count is static because the view registry's factory creates the instance and the test
    // holds no pointer to it. It is shared by all instances, so each case sets it back to 0.
    static inline int redraws = 0;
    void resetView() override { ++redraws; }
};

TEST_F(WeaponScreen, ClosingInHeroModeRedrawsTheParentOnceAndAlwaysTellsTheList) {
    // The test view takes a place in the shared registry. The entry it displaces is kept and put
    // back at the end, so later tests find the registry as it was.
    const auto previous = mvc::replaceView(mvc::ViewEntry{
        "test.weapon_parent", "", false, [] { return Ref<ViewBase>(makeRef<CountingParent>()); }});
    int closes = 0;
    message::regMessage("shenbing_detail_view_close", &closes,
                        [](int& n, std::string_view, Args) { ++n; });
    for (int64_t mode : {2, 1}) {
        SCOPED_TRACE(mode);
        CountingParent::redraws = 0;
        // The parent is stacked before the weapon screen, which puts it directly below and makes
        // it the one that closing uncovers.
        ui_->stackUI("test.weapon_parent");
        WeaponInfo& v = openInfo(1, mode);
        v.onClose();
        advance(0.1);
        EXPECT_EQ(CountingParent::redraws, mode == 2 ? 1 : 0);
        clearScreens();
    }
    // The handler writes through the address of a local variable, so it has to be unregistered
    // before that variable goes out of scope.
    message::unRegTargetMessages(&closes);
    mvc::restoreView("test.weapon_parent", previous);
    EXPECT_EQ(closes, 2);
}

// --- The recast page ----------------------------------------------------------------------------

// Weapon 2 (top level 20, lines open at 5 to 25, line 2 fixed to attack, washCost 10) at level
// 16: lines 1 to 3 open, 4 locked, 5 absent.
constexpr const char* kThreeLines =
    R"({"2": [16, 1, 0, 0, [[9, 2.5, 5], [5, 300, 700], [4, 400, 1500]]]})";

TEST_F(WeaponScreen, OpenLinesOfAForgedWeaponAreTheOnlyOnesToChoose) {
    setWeapons(kThreeLines);
    WeaponInfo& v = openInfo(2);
    EXPECT_THAT(boxesShown(v), ElementsAre(false, false, false, false, false));
    EXPECT_EQ(cur(v, 1), "Critical Rate +2.5%");
    EXPECT_EQ(next(v, 1), "Ceiling +5%");
    EXPECT_EQ(next(v, 2), "Fixed line, ceiling +700");
    EXPECT_EQ(cur(v, 4), "Random attribute");
    EXPECT_EQ(next(v, 4), "Opens at weapon level 20");
    EXPECT_FALSE(shown(v, "panel_attr.panel_sec.panel_sec_5"));
    v.changeCZOrDZ(WeaponInfo::Page::ChongZhu);
    EXPECT_THAT(boxesShown(v), ElementsAre(true, true, true, false, false));
    // The fixed line is chosen like any other and keeps its ceiling text.
    select(v, {1, 2, 3});
    EXPECT_EQ(next(v, 2), "Fixed line, ceiling +700");
    // The pair holds the number of lines chosen first and the number that can be chosen second.
    EXPECT_EQ(v.getSelectedSecAttr(), std::make_pair(3, 3));
    EXPECT_TRUE(shown(v, "panel_cz.node_cost"));
    EXPECT_THAT(texts(*v.getResourceNode("panel_cz.node_cost")),
                testing::Contains(HasSubstr("/30")));
    v.onCheckBox(3, false);
    EXPECT_THAT(texts(*v.getResourceNode("panel_cz.node_cost")),
                testing::Contains(HasSubstr("/20")));
    v.changeCZOrDZ(WeaponInfo::Page::DuanZao);
    EXPECT_THAT(boxesShown(v), ElementsAre(false, false, false, false, false));
}

TEST_F(WeaponScreen, TheLockedFixedLineNamesItsAttribute) {
    setWeapons(R"({"2": [7, 1, 0, 0, [[9, 2.5, 5]]]})");
    WeaponInfo& v = openInfo(2);
    EXPECT_EQ(cur(v, 2), "Fixed: Attack");
    EXPECT_EQ(next(v, 2), "Fixed line opens at weapon level 10");
}

TEST_F(WeaponScreen, APendingResultShowsItsOwnAttributeOnTheRecastPageOnly) {
    setWeapons(R"({"2": [16, 1, 0, 0, [[9, 2.5, 5], [5, 300, 700]], {"0": [5, 420]}]})");
    WeaponInfo& v = openInfo(2);
    EXPECT_EQ(next(v, 1), "Ceiling +5%");
    v.changeCZOrDZ(WeaponInfo::Page::ChongZhu);
    EXPECT_EQ(next(v, 1), "Attack +420");
    EXPECT_TRUE(shown(v, "panel_attr.panel_sec.panel_sec_1.img_arrow"));
    // Only save and cancel; the pending line is marked; no cost.
    EXPECT_TRUE(v.checkBox(1)->isSelected());
    EXPECT_FALSE(v.checkBox(2)->isSelected());
    EXPECT_TRUE(shown(v, "panel_cz.btn_save"));
    EXPECT_TRUE(shown(v, "panel_cz.btn_cancel"));
    EXPECT_FALSE(shown(v, "panel_cz.btn_recast"));
    EXPECT_FALSE(shown(v, "panel_cz.node_cost"));
    // Closed and opened again, it is still pending.
    clearScreens();
    // The new screen has no choice of its own to go by, so the pending state is read from the
    // player's record.
    WeaponInfo& again = openInfo(2);
    again.changeCZOrDZ(WeaponInfo::Page::ChongZhu);
    EXPECT_FALSE(shown(again, "panel_cz.btn_recast"));
    EXPECT_TRUE(shown(again, "panel_cz.btn_save"));
}

// Wash level 1 gives qualities 2 to 3, green to blue, and level 6 gives 4 to 6, purple to red.
// Level 0 counts as 1 and so reads like the first case. The texts are filled in without turning to
// the recast page.
TEST_F(WeaponScreen, TheWashLevelLineNamesTheLowestAndHighestQuality) {
    const struct {
        const char* weapons;
        const char* lowest;
        const char* highest;
    } cases[] = {
        {R"({"2": [16, 1, 40]})", "Green", "Blue"},
        {R"({"2": [16, 6, 40]})", "Purple", "Red"},
        {R"({"2": [16, 0, 40]})", "Green", "Blue"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.weapons);
        setWeapons(c.weapons);
        WeaponInfo& v = openInfo(2);
        const std::vector<std::string> wash = texts(*v.getResourceNode("panel_cz.node_wash"));
        ASSERT_EQ(wash.size(), 1u);
        EXPECT_THAT(wash[0], HasSubstr(c.lowest));
        EXPECT_THAT(wash[0], HasSubstr(c.highest));
        EXPECT_THAT(at(v, "panel_cz.lab_exp"), HasSubstr("40/"));
        clearScreens();
    }
}

TEST_F(WeaponScreen, TheRecastChecksRunInOrderBeforeAnythingIsSent) {
    // The server runs without prepared replies; it is there to record a request should a check let
    // one through.
    startServer();
    const struct {
        const char* weapons;
        std::vector<int> lines;
        int64_t stones;
        const char* tip;
    } cases[] = {
        {R"({"2": [0]})", {}, 100, "Raise the weapon's level to open a line to recast."},
        {R"({"2": [3]})", {}, 100, "Raise the weapon's level to open a line to recast."},
        {kThreeLines, {}, 100, "Choose the lines to recast."},
        {kThreeLines, {1, 3}, 19, "Not enough recast stones."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.weapons);
        setWeapons(c.weapons);
        setItems({{"657", c.stones}});
        WeaponInfo& v = openInfo(2);
        v.changeCZOrDZ(WeaponInfo::Page::ChongZhu);
        for (int n : c.lines)
            v.onCheckBox(n, true);
        v.onRecast();
        advance(0.1);
        EXPECT_THAT(toasts(), ElementsAre(c.tip));
        clearScreens();
    }
    // Waits for anything still on its way, since an empty list read too early would prove nothing.
    ASSERT_TRUE(settle());
    EXPECT_THAT(sent("weapon/wash"), IsEmpty());
}

TEST_F(WeaponScreen, ARecastSendsTheChosenLinesAndSaveOrCancelKeepsThemChosen) {
    const std::string pending =
        R"({"3": {"20": {"2": [16, 1, 0, 0, [[9, 2.5, 5], [5, 300, 700], [4, 400, 1500]],
            {"0": [9, 4], "2": [4, 900]}]}}, "1": {"657": 80}})";
    // The first washEnd reply is tied to requests with save 1 and writes the new values into the
    // lines. The second has no condition and answers the cancel with the lines as they were before
    // the recast. Neither holds a sixth field, so nothing is pending afterwards.
    startServer(makeMap(
        {{"weapon/wash", ok(pending)},
         {"weapon/washEnd",
          makeList({makeMap({{"when", makeMap({{"save", 1}})},
                             {"code", 0},
                             {"data", makeMap({{"autoStore", *jsonDecode(
                                                                 R"({"3": {"20": {"2": [16, 1, 0, 0,
                                     [[9, 4, 5], [5, 300, 700], [4, 900, 1500]]]}}})")}})}}),
                    ok(R"({"3": {"20": {"2": [16, 1, 0, 0,
                        [[9, 2.5, 5], [5, 300, 700], [4, 400, 1500]]]}}})")})}}));
    setWeapons(kThreeLines);
    setItems({{"657", 100}});
    WeaponInfo& v = openInfo(2);
    v.changeCZOrDZ(WeaponInfo::Page::ChongZhu);
    select(v, {1, 3});
    v.onRecast();
    ASSERT_TRUE(settle());
    advance(0.1);
    EXPECT_THAT(sent("weapon/wash"), ElementsAre(R"({"weaponId":2,"attrIds":[0,2]})"));
    EXPECT_EQ(next(v, 1), "Critical Rate +4%");
    EXPECT_EQ(next(v, 3), "HP +900");
    EXPECT_FALSE(shown(v, "panel_cz.btn_recast"));

    v.saveOrCanelCZ(true);
    ASSERT_TRUE(settle());
    advance(0.1);
    // The saved value has moved from the pending column to the current one, and the recast button
    // is back because the merged record has no pending results left.
    EXPECT_EQ(cur(v, 1), "Critical Rate +4%");
    EXPECT_TRUE(shown(v, "panel_cz.btn_recast"));
    EXPECT_TRUE(v.checkBox(1)->isSelected());
    EXPECT_FALSE(v.checkBox(2)->isSelected());
    EXPECT_TRUE(v.checkBox(3)->isSelected());

    // Tests the request with save 0 and the choice that outlives it; the values of the lines are
    // not looked at again.
    v.saveOrCanelCZ(false);
    ASSERT_TRUE(settle());
    EXPECT_THAT(sent("weapon/washEnd"),
                ElementsAre(R"({"weaponId":2,"save":1})", R"({"weaponId":2,"save":0})"));
    EXPECT_TRUE(v.checkBox(1)->isSelected());
    // Another weapon clears the choice.
    v.changeShenbing(1);
    // Returning to weapon 2 does not bring the choice back, so the choice is dropped on leaving
    // and not kept for each weapon.
    v.changeShenbing(-1);
    EXPECT_EQ(v.getSelectedSecAttr().first, 0);
}

}  // namespace
