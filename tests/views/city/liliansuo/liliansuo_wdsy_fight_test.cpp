// The tower floor preview on the real view stack against the test server: the floor and its
// enemies, the pass line from the server's counts, the immunity and hero-type lines, and the fire
// button's hand-over to the hero selection.

#include "views/city/liliansuo/liliansuo_wdsy_fight.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/json.h"
#include "config/tsv.h"
#include "engine/touch_injection.h"
#include "engine/ui/list_view.h"
#include "engine/ui/rich_text.h"
#include "node_text.h"
#include "stub_views.h"
#include "utils/easy/config.h"
#include "views/city/city_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr std::string_view kFight = WDSYFightPanel::kViewName;
constexpr std::string_view kSelect = "common.select_heros.select_heros";

// SetUp stops short of starting the server, because its answer to the pass-count request is given
// at the start. Each test therefore calls begin with its reply before it opens a preview.
class TowerPreviewTest : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();
    }
    void begin(const Value& passInfo) {
        startServer(makeMap({{"tower/getEnterPassInfo", passInfo}}));
        openCity();
        messages_.listen({"MsgGuideClick"});
    }
    // Copies the row, so that a test can change a floor's limits without changing the shared
    // config.
    static Value floorRow(int64_t tower, int64_t floor) {
        return tsv::commonRow("tower_" + std::to_string(tower), Value(floor)).deepCopy();
    }
    // The instance id is 119999 plus 100 for each tower plus 1, which gives 120100 for tower 1 and
    // 120200 for tower 2. The pass counts come from the server after the view opens, so the helper
    // settles and runs another frame before it returns.
    WDSYFightPanel* open(int64_t floor, const Value& row, int64_t tower = 1) {
        ui_->stackUI(kFight, {Value(119999 + 100 * tower + 1), Value(floor), row, Value(tower)});
        advance(0.6);
        settle();
        advance(0.1);
        return dynamic_cast<WDSYFightPanel*>(ui_->getStackTopView());
    }
    static engine::Node* at(WDSYFightPanel& p, std::string_view path) {
        return p.getResourceNode("panel_box." + std::string(path));
    }
    // Returns a marker when the label is missing, so that a line that was never built is not
    // mistaken for an empty one.
    static std::string passLine(WDSYFightPanel& p) {
        auto* line =
            dynamic_cast<engine::RichText*>(at(p, "node_pass")->getChildByName("lab_pass"));
        return line ? line->getLaidOutText() : "<none>";
    }
    MessageLog messages_;
};

TEST_F(TowerPreviewTest, ThePassLineReadsTheServersCounts) {
    begin(makeMap({{"code", 0},
                   {"data", makeMap({{"enterNum", 1520},
                                     {"passNumArray", makeList({1480, 1300, 1122, 960, 815})}})}}));
    WDSYFightPanel* p = open(5, floorRow(1, 5));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(test::nodeText(at(*p, "img_frame_bg.lab_dijiceng")), "Floor 5");
    // The counts are listed by floor from 1, so floor 5 reads the fifth entry, 815, and not the
    // one at index 5.
    EXPECT_EQ(passLine(*p), "Entered: 1520\nPassed this floor: 815");
    EXPECT_EQ(at(*p, "node_zhenrong.node_hero")->getChildrenCount(), 3u);
    EXPECT_EQ(dynamic_cast<engine::ListView*>(at(*p, "li_items"))->getItems().size(), 2u);

    struct Case {
        const char* name;
        Value data;
        const char* line;
    };
    // The panel still shows floor 5. A list with one entry has nothing for it and gives 0, and a
    // count that is text gives 0 as well, while an entered count that can be read is kept.
    const Case cases[] = {
        {"no entry for the floor", makeMap({{"enterNum", 30}, {"passNumArray", makeList({4})}}),
         "Entered: 30\nPassed this floor: 0"},
        {"no passNumArray", makeMap({{"enterNum", 30}}), "Entered: 30\nPassed this floor: 0"},
        {"counts that are no numbers",
         makeMap({{"enterNum", "many"}, {"passNumArray", makeList({1, 2, 3, 4, "few"})}}),
         "Entered: 0\nPassed this floor: 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Feeds the reply straight to the panel, so the line can be checked for each form of data
        // without a new server.
        p->showPassInfo(c.data);
        EXPECT_EQ(passLine(*p), c.line);
    }
}

// A reply with a code other than 0 builds no line at all, which differs from a good reply with
// missing counts, where zeros are shown.
TEST_F(TowerPreviewTest, ARefusedCountLeavesThePassLineEmpty) {
    begin(makeMap({{"code", 5}, {"message", "busy"}}));
    WDSYFightPanel* p = open(5, floorRow(1, 5));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(at(*p, "node_pass")->getChildrenCount(), 0u);
}

TEST_F(TowerPreviewTest, TheImmunityAndHeroTypeLinesShowWhatTheFloorLimits) {
    begin(makeMap({{"code", 0}, {"data", makeTable()}}));
    struct Case {
        const char* name;
        Value row;
        const char* buff;  // null: hidden
        bool combo;
    };
    // Sets both immunities on one copied row. There is a single line for the two, and the magic
    // one takes it.
    Value both = floorRow(1, 1);
    both.set("immuneMagicDamage", 1);
    both.set("immuneDamage", 1);
    // Floor 6 of tower 1 carries the physical immunity in its own config row, so nothing is set
    // here.
    Value physical = floorRow(1, 6);
    const Case cases[] = {
        {"no limits", floorRow(1, 1), nullptr, false},
        {"immune to both shows the magic line", both,
         "The enemies here are immune to magic damage.", false},
        {"immune to physical damage", physical, "The enemies here are immune to physical damage.",
         false},
        {"two hero types", floorRow(2, 3), nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The floor number stays 1 while the row changes, so the lines must come from the row
        // handed in and not from a lookup by floor.
        WDSYFightPanel* p = open(1, c.row);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(at(*p, "node_buff")->isVisible(), c.buff != nullptr);
        if (c.buff) {
            EXPECT_EQ(test::nodeText(at(*p, "node_buff.lab_buff")), c.buff);
        }
        EXPECT_EQ(at(*p, "node_combo")->isVisible(), c.combo);
        if (c.combo) {
            // The container holds one child for each hero type the floor allows, which is two for
            // floor 3 of tower 2.
            engine::Node* types = at(*p, "node_combo")->getChildByName("node_combo_types");
            ASSERT_NE(types, nullptr);
            EXPECT_EQ(types->getChildrenCount(), 2u);
        }
        clearScreens();
    }
}

// The preview stays under the selection after the fire button and goes only when the selection
// calls the func2 it was given. A player who backs out of the selection thus returns to the
// preview.
TEST_F(TowerPreviewTest, FireHandsTheFloorToTheSelectionWhichClosesThePreview) {
    begin(makeMap({{"code", 0}, {"data", makeTable()}}));
    test::StubViews stubs({std::string(kSelect)});
    struct Case {
        int64_t tower;
        int64_t floor;
        Value limit;
    };
    for (const Case& c : {Case{1, 5, makeList({0})}, Case{2, 3, makeList({2, 7})}}) {
        SCOPED_TRACE(c.tower);
        // Both lists are emptied for each case, so the checks below can expect exactly one opening
        // and one click.
        stubs.clear();
        messages_.lines.clear();
        WDSYFightPanel* p = open(c.floor, floorRow(c.tower, c.floor), c.tower);
        ASSERT_NE(p, nullptr);
        engine::touch::tap(engine::touch::centreOf(*at(*p, "btn_fire")));
        advance(0.4);
        ASSERT_EQ(stubs.opened().size(), 1u);
        const auto& args = stubs.opened()[0].args;
        EXPECT_EQ(args[0], Value(119999 + 100 * c.tower + 1));
        EXPECT_EQ(args[1].get("fight"), Value(true));
        EXPECT_EQ(args[1].get("gateID"), Value(c.floor));
        // Compared as JSON text, so the two lists are matched by their contents and order.
        EXPECT_EQ(jsonEncode(args[1].get("limitCombo")), jsonEncode(c.limit));
        EXPECT_THAT(messages_.lines, ElementsAre("MsgGuideClick btn_fire"));
        // The selection's launch runs func2: the preview goes.
        ui_->getStackTopView()->onClose();
        advance(0.2);
        // Closing the selection without a launch must leave this same panel on top, not a newly
        // built one.
        ASSERT_EQ(ui_->getStackTopView(), p);
        // Stands in for the launch, with no arguments. The panel is gone after this call, so p
        // must not be used below it.
        args[1].get("func2").call({});
        advance(0.2);
        EXPECT_EQ(ui_->getStackTopView(), nullptr);
    }
}

}  // namespace
