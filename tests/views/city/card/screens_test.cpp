// The roster's filter popup and the hero handbook on the real view stack with the shipped tables.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/touch_injection.h"
#include "engine/ui/check_box.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "log_capture.h"
#include "stub_views.h"
#include "utils/easy/config.h"
#include "utils/easy/uieasy_data.h"
#include "utils/langtool.h"
#include "utils_ui/ui/nodetool.h"
#include "views/city/card/card_filter_panel.h"
#include "views/city/card/card_view.h"
#include "views/city/card/handbook_data.h"
#include "views/city/card/handbook_item.h"
#include "views/city/card/handbook_view.h"
#include "views/city/city_fixture.h"

namespace {

using ::testing::ElementsAre;

// Drives the roster's filter popup and the hero handbook through the real view stack, with
// injected taps and direct handler calls. SetUp merges the player's records before the server
// starts and the city opens; the tests then stack a view by name and read its state back. The
// filter tests keep a handle on the settings table they pass in, so a change made in the panel can
// be checked both on its options and in that table. The handbook tests that tap through to another
// view stub it and check what was asked for.
class CardScreens : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();
        // The handbook's tab lists are cached outside the fixture; clearing them here and again in
        // TearDown keeps one test's lists out of the next.
        handbook_data::resetTabCache();
        // Hero 1 owned at star 2; 6 fragments of hero 22.
        const Value hero = makeList({1, 2, 1, 3, 30, "0", makeList({1}), makeList({-1}), 1000,
                                     makeTable(), makeList({0}), makeTable(), 0, 0});
        // Hero records sit under key "2" by hero id and fragment counts under key "1", where "122"
        // holds the 6 fragments that the page of hero 22 later reports as held.
        const Value store = makeMap({{"2", makeMap({{"1", hero}})}, {"1", makeMap({{"122", 6}})}});
        merge(makeMap({{"autoStore", store}}));
        startServer();
        openCity();
    }
    void TearDown() override {
        CityFixture::TearDown();
        // Both resets run after the base teardown, so nothing done while the fixture closes down
        // can fill the lookups or the tab cache again.
        easy::resetDerivedLookups();
        handbook_data::resetTabCache();
    }
    // Stacks the named view, steps time so that it can finish opening, and casts whatever is then
    // on top. The result is null when the stack is empty or the top view has another type, so
    // callers assert on it before use.
    template <class T>
    T* open(std::string_view name, std::vector<Value> args = {}) {
        ui_->stackUI(name, std::move(args));
        advance(0.6);
        return dynamic_cast<T*>(ui_->getStackTopView());
    }
    // Qualifications 14 to 17 and 13 (no picture), combo types 1 to 3; combo 3 only at 17.
    static Value config() {
        // Builds a new table on each call, so edits made by one panel do not reach another test.
        // ZZ and Combo map an option's value to its on/off flag; ComboZZ lists for each combo the
        // qualifications that keep it enabled.
        return makeMap(
            {{"ZZ", makeMap({{13, true}, {14, true}, {15, true}, {16, false}, {17, true}})},
             {"Combo", makeMap({{1, true}, {2, true}, {3, true}})},
             {"ComboZZ", makeMap({{1, makeMap({{14, true}, {15, true}})},
                                  {2, makeMap({{16, true}})},
                                  {3, makeMap({{17, true}})}})}});
    }
    // Finds an option by group and value. The option must be one the panel shows, because the
    // search result is dereferenced unchecked: ("ZZ", 14) is fine, while ("ZZ", 13) has no entry
    // to find.
    static CardFilterPanel::Option& option(CardFilterPanel& p, const char* group, int64_t v) {
        auto& all = p.options();
        return *std::find_if(all.begin(), all.end(), [&](const CardFilterPanel::Option& o) {
            return o.group == group && o.value == Value(v);
        });
    }
    // Imitates a user's tap on an option: the box takes its new state first, then the handler runs
    // and finds it there. Calling the handler directly also reaches options that are disabled.
    void tick(CardFilterPanel& p, CardFilterPanel::Option& o, bool on) {
        o.box->setSelected(on);
        p.pressOptHander(o, CardFilterPanel::Record::Tap);
    }
};

TEST_F(CardScreens, TheFilterCountsSelectsAllAndGreys) {
    const Value shared = config();
    auto* panel = open<CardFilterPanel>("city.card.card_filter", {shared});
    ASSERT_NE(panel, nullptr);
    // Qualification 13 has no picture: not shown, not counted.
    EXPECT_EQ(panel->options().size(), 7u);
    // Four qualifications with a picture (14 to 17) and three combos make 7. Only 16 starts
    // cleared, which leaves 6 selected and select-all off.
    EXPECT_EQ(panel->total(), 7);
    EXPECT_EQ(panel->selected(), 6);
    EXPECT_FALSE(panel->selectAll()->isSelected());
    // Combo 2's only qualification (16) is cleared: greyed and disabled, still selected.
    EXPECT_FALSE(option(*panel, "Combo", 2).enabled);
    EXPECT_TRUE(option(*panel, "Combo", 2).box->isSelected());

    tick(*panel, option(*panel, "ZZ", 16), true);
    // The seventh of 7 options is now on, so select-all turns itself on without being touched, and
    // combo 2 is enabled again because its qualification 16 is back.
    EXPECT_TRUE(panel->selectAll()->isSelected());
    EXPECT_TRUE(option(*panel, "Combo", 2).enabled);
    // The panel writes into the table it was given, so the change shows through the test's own
    // handle at once, without OK being pressed.
    EXPECT_TRUE(shared.get("ZZ").get(Value(int64_t{16})).truthy());

    // Select-all off clears every shown option; the one without a picture keeps its value.
    panel->selectAll()->setSelected(false);
    // As in tick, the box is set before its handler is called.
    panel->resetBtnState(false);
    EXPECT_EQ(panel->selected(), 0);
    EXPECT_TRUE(shared.get("ZZ").get(Value(int64_t{13})).truthy());
    EXPECT_FALSE(shared.get("Combo").get(Value(int64_t{1})).truthy());
    for (const auto& o : panel->options())
        if (o.group == "Combo") {
            // With every shown qualification cleared, no combo has one left that would enable it.
            EXPECT_FALSE(o.enabled);
        }

    // Greying never changes a flag.
    tick(*panel, option(*panel, "Combo", 3), true);
    // Combo 1 needs 14 or 15, so ticking 14 alone enables it. Combo 3 needs 17, which is still
    // cleared, so it stays disabled although its own flag was just set to true.
    tick(*panel, option(*panel, "ZZ", 14), true);
    EXPECT_TRUE(option(*panel, "Combo", 1).enabled);
    EXPECT_FALSE(option(*panel, "Combo", 3).enabled);
    EXPECT_TRUE(shared.get("Combo").get(Value(int64_t{3})).truthy());
}

TEST_F(CardScreens, WithOneOptionOfAGroupNothingIsGreyed) {
    Value one = config();
    // Combo 2 depends on qualification 16, which config() clears, so with other combos beside it
    // this option would be greyed, as the test above shows. Being alone in its group keeps it
    // enabled.
    one.set("Combo", makeMap({{2, true}}));
    auto* panel = open<CardFilterPanel>("city.card.card_filter", {one});
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(option(*panel, "Combo", 2).enabled);
}

TEST_F(CardScreens, AnOutsideTapAppliesAsOK) {
    MessageLog posted;
    posted.listen({"card_reset_view_from_card_filter"});
    const Value shared = config();
    auto* panel = open<CardFilterPanel>("city.card.card_filter", {shared});
    ASSERT_NE(panel, nullptr);
    // This point near the corner lies outside the popup. The tap must both post the reset message,
    // exactly once, and close the view.
    engine::touch::tap({20, 20});
    advance(0.3);
    EXPECT_EQ(posted.lines.size(), 1u);
    EXPECT_EQ(ui_->getStackTopView(), nullptr);
}

TEST_F(CardScreens, TheHandbookGridListsTabsInRowsOfFive) {
    // The stub stands in for the hero page, so a tap on a cell is recorded with its arguments and
    // no page is built.
    test::StubViews stubs({"city.card.handbookitem"});
    auto* grid = open<HandBookView>("city.card.handbook");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->shown().size(), 18u);
    EXPECT_TRUE(std::is_sorted(grid->shown().begin(), grid->shown().end()));
    // Seven cells cover one full row and the start of the next: index 4 sits at 100 + 199 * 4 =
    // 896, and index 5 wraps back to 100.
    for (size_t i = 0; i < 7; ++i) {
        engine::Widget* cell = grid->cellOf(grid->shown()[i]);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->getPositionX(), 100 + 199 * static_cast<double>(i % 5)) << i;
    }
    // The owned hero shows without its dark cover; the coming-soon hero is marked new.
    EXPECT_FALSE(nodetool::get(*grid->cellOf(1), "img_dark")->isVisible());
    EXPECT_TRUE(nodetool::get(*grid->cellOf(2), "img_dark")->isVisible());
    EXPECT_TRUE(nodetool::get(*grid->cellOf(33), "img_new")->isVisible());
    EXPECT_EQ(nodetool::get(*grid->cellOf(1), "img_avatar")->getDrawTag(), 3);

    // The handler takes the tapped tab button itself, so the test passes the real widget from the
    // layout.
    grid->onChangePage(
        dynamic_cast<engine::Widget*>(grid->getResourceNode("panel_left.btn_zizhi15")));
    advance(0.2);
    EXPECT_THAT(grid->shown(), ElementsAre(3, 4, 13, 16, 33));

    engine::touch::tap(engine::touch::centreOf(*grid->cellOf(33)));
    advance(0.1);
    EXPECT_THAT(toasts(), ElementsAre("This hero is coming soon."));
    // The toast is removed before the next tap, so that it is no longer on screen when hero 3 is
    // tapped.
    ui_->messageLayer().removeAllChildren();
    advance(0.5);
    engine::touch::tap(engine::touch::centreOf(*grid->cellOf(3)));
    advance(0.1);
    // The record covers both taps, so a single entry for hero 3 also proves that the coming-soon
    // hero 33 opened no page.
    EXPECT_THAT(stubs.openedLines(), ElementsAre("city.card.handbookitem 3"));
}

TEST_F(CardScreens, TheHeroPageShowsTheNextStepCostAndTheWeapon) {
    // Hero 22, not owned, 6 fragments against star 1's first step.
    auto* page = open<HandBookItem>("city.card.handbookitem", {Value(int64_t{22})});
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->progress().atMaxStar);
    EXPECT_EQ(page->progress().held, 6);
    EXPECT_GT(page->progress().cost, 0);
    auto* caption = dynamic_cast<engine::Text*>(page->getResourceNode("lab_weapon_caption"));
    EXPECT_TRUE(caption->isVisible());
    EXPECT_FALSE(page->getResourceNode("panel_weapon")->isVisible());
    // The first page is closed before the second is stacked, so the top view read next belongs to
    // hero 1.
    ui_->closeAllStackUI();
    advance(0.5);

    // Hero 1 has weapon 1; a skin of another hero shows hero 1's own look.
    page = open<HandBookItem>("city.card.handbookitem", {Value(int64_t{1}), Value(int64_t{8021})});
    ASSERT_NE(page, nullptr);
    // Skin 8021 does not belong to hero 1, so the page falls back to skin id 0 and the name
    // checked below is the hero's own.
    EXPECT_EQ(page->skinId(), 0);
    EXPECT_FALSE(page->getResourceNode("lab_weapon_caption")->isVisible());
    EXPECT_TRUE(page->getResourceNode("panel_weapon")->isVisible());
    auto* name = dynamic_cast<engine::Text*>(page->getResourceNode("node_name.lab_name"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getString(), "Ironwall Guard");
}

TEST_F(CardScreens, AHeroPageTalentTapShowsThatTalentsTip) {
    auto* page = open<HandBookItem>("city.card.handbookitem", {Value(int64_t{1})});
    ASSERT_NE(page, nullptr);
    // The stub is installed after the hero page is open, and from here on it catches the tip that
    // the tap opens.
    test::StubViews stubs({"common.tips.tips_entrance"});
    const auto& icons = page->getResourceNode("node_talent")->getChildren();
    ASSERT_GE(icons.size(), 2U);
    engine::touch::tap(engine::touch::centreOf(*icons[1]));
    advance(0.1);
    ASSERT_EQ(stubs.opened().size(), 1U);
    const std::vector<Value>& args = stubs.opened()[0].args;
    ASSERT_GE(args.size(), 4U);
    EXPECT_EQ(args[1].getInt("cardId"), 1) << "the record is the tip's data";
    // The record counts talents from 1 while the icon list counts from 0, so icons[1] gives idx 2.
    EXPECT_EQ(args[1].getInt("idx"), 2);
    EXPECT_TRUE(args[3].isFunction()) << "placed left or right of the icon";
}

TEST_F(CardScreens, APageForASkinTakesItsNameAndSkills) {
    auto* page =
        open<HandBookItem>("city.card.handbookitem", {Value(int64_t{1}), Value(int64_t{8012})});
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->skinId(), 8012);
    // The expected skills come from the same lookup over the shipped tables, so the check holds
    // when the table data changes, as long as the page asks for hero and skin together.
    EXPECT_TRUE(
        deepEquals(page->skills(), uieasy::getCardSkills(Value(int64_t{1}), Value(int64_t{8012}))));
    auto* name = dynamic_cast<engine::Text*>(page->getResourceNode("node_name.lab_name"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getString(), langtool::getStr(Value("skin_name_8012")));
}

TEST_F(CardScreens, AHeroWithoutACardRowClosesItsPage) {
    // The capture must exist before the view is stacked, because the warning is logged while the
    // page opens.
    test::LogCapture log;
    // Stacked directly, not through open(), since no page is expected to remain for a cast.
    ui_->stackUI("city.card.handbookitem", {Value(int64_t{999})});
    advance(0.6);
    EXPECT_EQ(ui_->getStackTopView(), nullptr);
    EXPECT_EQ(log.count(LogLevel::Warn, "hero 999 has no card row"), 1u);
}

}  // namespace
