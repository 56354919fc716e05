// The tower entrance on the real view stack over the city: which towers open from the tower
// record, how a locked, an open and a complete tower look, the sweeps left, the taps and the
// close, and a record without floors passed.

#include "views/city/liliansuo/liliansuo_wdsy_entrance.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/touch_injection.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "node_text.h"
#include "stub_views.h"
#include "utils/easy/config.h"
#include "views/city/city_fixture.h"

namespace {

using liliansuo::TowerEntry;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr std::string_view kEntrance = WDSYEntranceView::kViewName;
constexpr std::string_view kFloors = "city.liliansuo.liliansuo_wdsy";

// Tower 1 is open from the start. A later tower needs a floor table, and then either an entry of
// its own or a complete tower before it: {1: 10, 2: 3, 3: 2} opens tower 3 at 2 although tower 2
// has only 3 of its 10 floors.
TEST(TowerEntries, LaterTowersOpenByTheirOwnEntryOrACompleteTowerBefore) {
    // The number of floors in each tower's table. An empty optional stands for a tower without a
    // table, which stays locked even if the record has an entry for it.
    const std::array<std::optional<int64_t>, 3> tenEach{10, 10, 10};
    struct Case {
        const char* name;
        Value pos;
        std::array<std::optional<int64_t>, 3> floors;
        std::array<TowerEntry, 3> want;
    };
    // An empty {} in the expected towers means locked, with 0 floors and not complete. Complete
    // means that the floors passed reach the table's size, so 9 of 10 keeps the next tower shut
    // and 10 opens it at 0.
    const Case cases[] = {
        {"a new player", makeTable(), tenEach, {{{true, 0, false}, {}, {}}}},
        {"tower 1 complete, tower 2 never entered",
         makeMap({{1, 10}}),
         tenEach,
         {{{true, 10, true}, {true, 0, false}, {}}}},
        {"tower 2 entered and complete",
         makeMap({{1, 10}, {2, 10}}),
         tenEach,
         {{{true, 10, true}, {true, 10, true}, {true, 0, false}}}},
        {"a server entry for tower 3 while tower 2 is incomplete",
         makeMap({{1, 10}, {2, 3}, {3, 2}}),
         tenEach,
         {{{true, 10, true}, {true, 3, false}, {true, 2, false}}}},
        {"tower 1 incomplete keeps tower 2 locked",
         makeMap({{1, 9}}),
         tenEach,
         {{{true, 9, false}, {}, {}}}},
        {"an entry that is not a number counts 0",
         makeMap({{1, "five"}}),
         tenEach,
         {{{true, 0, false}, {}, {}}}},
        {"a tower without a table is locked",
         makeMap({{1, 10}, {2, 4}}),
         {10, std::nullopt, 10},
         {{{true, 10, true}, {}, {}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Needs neither a view nor a server, as the rule depends only on the positions and the
        // table sizes passed in.
        const auto got = liliansuo::towerEntries(c.pos, c.floors);
        for (size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE("tower " + std::to_string(i + 1));
            EXPECT_EQ(got[i].open, c.want[i].open);
            EXPECT_EQ(got[i].pos, c.want[i].pos);
            EXPECT_EQ(got[i].max, c.want[i].max);
        }
    }
}

class TowerEntranceTest : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();
        startServer();
        openCity();
        // The reset message is what the entrance posts when it leaves, so it is collected together
        // with the clicks.
        messages_.listen({"MsgGuideClick", "liliansuo_reset"});
    }
    WDSYEntranceView* open() {
        ui_->stackUI(kEntrance, {Value(23)});
        advance(0.6);
        return dynamic_cast<WDSYEntranceView*>(ui_->getStackTopView());
    }
    // Gives null both when the path does not exist and when the node is of another type.
    template <class T = engine::Node>
    static T* at(WDSYEntranceView& v, std::string_view path) {
        return dynamic_cast<T*>(v.getResourceNode(path));
    }
    MessageLog messages_;
};

// One record gives all three looks, as 10 floors complete tower 1, 4 leave tower 2 open, and an
// unfinished tower 2 keeps tower 3 locked.
TEST_F(TowerEntranceTest, LockedOpenAndCompleteTowersLookApart) {
    // Tower 1 complete, tower 2 at 4 floors, tower 3 locked behind it.
    setRecord(ModulesRecord::towerModule, makeMap({{"pos", makeMap({{"1", 10}, {"2", 4}})}}));
    WDSYEntranceView* v = open();
    ASSERT_NE(v, nullptr);
    struct Row {
        const char* panel;
        bool pass;
        bool floorShown;
        const char* floor;
        int bgOpacity;
        bool lockShown;
    };
    const Row rows[] = {
        {"panel_simple", true, false, "", 255, false},
        {"panel_common", false, true, "4", 255, false},
        {"panel_hard", false, false, "", WDSYEntranceView::kLockedOpacity, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.panel);
        const std::string p(r.panel);
        EXPECT_EQ(at(*v, p + ".img_pass")->isVisible(), r.pass);
        EXPECT_EQ(at(*v, p + ".lab_floor_num")->isVisible(), r.floorShown);
        EXPECT_EQ(at(*v, p + ".sm_floor")->isVisible(), r.floorShown);
        // The floor number is compared only where it is shown, since the other panels hide the
        // label and its text does not matter there.
        if (r.floorShown) {
            EXPECT_EQ(test::nodeText(at(*v, p + ".lab_floor_num")), r.floor);
        }
        EXPECT_EQ(at(*v, p + ".img_bg")->getOpacity(), r.bgOpacity);
        // The lock is optional in the layout, so a panel without one is skipped here instead of
        // failing.
        if (engine::Node* lock = at(*v, p + ".img_lock")) {
            EXPECT_EQ(lock->isVisible(), r.lockShown);
            if (r.lockShown) {
                EXPECT_EQ(lock->getOpacity(), WDSYEntranceView::kLockOpacity);
            }
        }
    }
    // The first panel has no lock picture at all, as tower 1 starts open. Code that walks the
    // three panels has to allow for the null.
    EXPECT_EQ(at(*v, "panel_simple.img_lock"), nullptr);
}

// One sweep a day is allowed, and the count stops at 0: 3 used would be -2 but shows 0. The hall's
// cards differ here, as they do show a negative count.
TEST_F(TowerEntranceTest, TheSweepsLeftAreNeverBelowZero) {
    // The pos table may be empty but must be there, because the entrance closes itself without it.
    setRecord(ModulesRecord::towerModule, makeMap({{"pos", makeTable()}}));
    struct Case {
        int64_t used;
        const char* shown;
    };
    for (const Case& c : {Case{0, " 1"}, Case{1, " 0"}, Case{3, " 0"}}) {
        SCOPED_TRACE(c.used);
        setRecord(ModulesRecord::timesModule, makeMap({{"10081", makeMap({{"1", c.used}})}}));
        WDSYEntranceView* v = open();
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(test::nodeText(at(*v, "node_clear_times.lab_times")), c.shown);
        clearScreens();
    }
}

TEST_F(TowerEntranceTest, AnOpenTowerOpensItsFloorsAndALockedOneNothing) {
    test::StubViews stubs({std::string(kFloors)});
    // Tower 2 has no entry here and is open only because tower 1 is complete, so tapping it also
    // covers the tower a player is about to enter for the first time.
    setRecord(ModulesRecord::towerModule, makeMap({{"pos", makeMap({{"1", 10}})}}));
    WDSYEntranceView* v = open();
    ASSERT_NE(v, nullptr);
    // Calls the handler directly, so the refusal is tested in the handler and does not rest on the
    // button being out of reach.
    v->tapTower(3);  // locked
    advance(0.2);
    EXPECT_THAT(stubs.openedLines(), IsEmpty());
    engine::touch::tap(engine::touch::centreOf(*at(*v, "panel_simple.img_bg")));
    advance(0.6);
    // Closes the stubbed floor view, so that the entrance is on top again before the next tower is
    // tapped.
    ui_->getStackTopView()->onClose();
    advance(0.2);
    v->tapTower(2);
    advance(0.6);
    EXPECT_THAT(stubs.openedLines(),
                ElementsAre(std::string(kFloors) + " 1", std::string(kFloors) + " 2"));
    // There are two clicks for three taps: unlike the hall's cards, a locked tower posts nothing.
    EXPECT_THAT(messages_.lines,
                ElementsAre("MsgGuideClick panel_simple", "MsgGuideClick panel_common"));
}

TEST_F(TowerEntranceTest, AMissingPosAndTheCloseButtonBothTellTheHall) {
    // A record without `pos`: the entrance leaves at once.
    setRecord(ModulesRecord::towerModule, makeMap({{"rewardLine", makeTable()}}));
    ui_->stackUI(kEntrance, {});
    advance(0.6);
    EXPECT_EQ(ui_->getStackTopView(), nullptr);
    // The hall is told even when the entrance could not be shown, so its cards are brought up to
    // date on either way out.
    EXPECT_THAT(messages_.lines, ElementsAre("liliansuo_reset"));

    // Drops the message of the first half, so that the one expected below can only come from the
    // close button.
    messages_.lines.clear();
    setRecord(ModulesRecord::towerModule, makeMap({{"pos", makeTable()}}));
    WDSYEntranceView* v = open();
    ASSERT_NE(v, nullptr);
    engine::touch::tap(engine::touch::centreOf(*at(*v, "btn_end")));
    advance(0.3);
    EXPECT_THAT(messages_.lines, ElementsAre("liliansuo_reset"));
    EXPECT_EQ(ui_->getStackTopView(), nullptr);
}

}  // namespace
