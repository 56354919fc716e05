// The training tab of the hero info hub with the shipped training rows, the player's official
// rank and VIP level, pending results and the loopback server.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ui/check_box.h"
#include "engine/ui/loading_bar.h"
#include "stub_views.h"
#include "views/city/card/card_peiyang/card_peiyang.h"
#include "views/city/card/hero_tabs_fixture.h"

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

TEST(CardPYPending, ChangesReadFromKeysZeroToFour) {
    using Changes = std::array<int64_t, 5>;
    // Nil and an empty table both mean nothing is pending. The empty table matters because the
    // save reply in the training test clears the result that way.
    EXPECT_EQ(CardPYPanel::pendingChanges(Value()), std::nullopt);
    EXPECT_EQ(CardPYPanel::pendingChanges(makeTable()), std::nullopt);
    Value odd = makeTable();
    // Keys 1 and 4 stay unset and key 2 holds text, so all three count 0 and the result is {3, 0,
    // 0, -2, 0}. One readable change is enough for a result to exist.
    odd.set(Value(int64_t{0}), 3);
    odd.set(Value(int64_t{2}), "x");
    odd.set(Value(int64_t{3}), -2);
    EXPECT_EQ(CardPYPanel::pendingChanges(odd), (Changes{3, 0, 0, -2, 0}))
        << "a change that is not a number counts 0";
    // One negative change is enough to offer another training; gains and zeros alone are not.
    EXPECT_TRUE(CardPYPanel::retrainOffered({3, 0, -2, 1, 0}));
    EXPECT_FALSE(CardPYPanel::retrainOffered({3, 0, 0, 1, 0}));
}

class CardPYTest : public test::HeroTabsFixture {
protected:
    // Official rank 6 (caps above 0), hero 1 trained to (v, 0, 0, 0, 0).
    void own(int64_t rank, int64_t vip, const Value& pending = Value(), int64_t hp = 10) {
        merge(
            test::heroStore(1, test::heroArray(1, 3, 30, makeTable(), makeList({hp, 0, 0, 0, 0}))));
        // The rank selects the training row: rank 6 has caps above 0, rank 1 has caps of 0 and
        // rank 0 has no row.
        setRecord(ModulesRecord::officialModule, makeMap({{"level", rank}}));
        // A nil pending value leaves the training record unwritten, while an empty table writes an
        // entry for hero 1 with nothing in it.
        if (!pending.isNil()) setRecord(ModulesRecord::trainingModule, makeMap({{"1", pending}}));
        setPlayer({{"vip", Value(vip)}, {"silver", Value(1000000)}, {"cp", Value(7000)}});
        merge(makeMap({{"autoStore", makeMap({{"1", makeMap({{"925", 500}})}})}}));
    }
    CardPYPanel* open(Value actions = makeTable()) {
        return openPanel<CardPYPanel>(CardPYPanel::kViewName, std::move(actions));
    }
    // The keys are the numbers 0, 1, 2 and so on in argument order, as pendingChanges reads them.
    // Key 0 belongs to node_attr_1, so changes({3, 0, -2, 1, 0}) shows +3 there.
    static Value changes(std::initializer_list<int64_t> c) {
        Value v = makeTable();
        int64_t k = 0;
        for (int64_t x : c)
            v.set(Value(k++), x);
        return v;
    }
};

// Training is offered while nothing is pending, saving whenever something is, and training again
// only if the pending result contains a loss.
TEST_F(CardPYTest, ThePendingResultDecidesTheButtons) {
    const struct {
        const char* name;
        Value pending;
        bool train, retrain, save;
        std::string hpChange;
    } cases[] = {
        {"nothing pending", Value(), true, false, false, ""},
        {"a loss among the changes", changes({3, 0, -2, 1, 0}), false, true, true, "+3"},
        {"no loss", changes({3, 0, 0, 1, 0}), false, false, true, "+3"},
    };
    bool started = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Nil becomes an empty table so that own() writes the training record in every round.
        own(6, 6, c.pending.isNil() ? makeTable() : c.pending);
        CardPYPanel* panel = nullptr;
        if (!started) {
            panel = open();
            started = true;
        } else {
            panel = current<CardPYPanel>();
            ASSERT_NE(panel, nullptr);
            // The panel stays open across the rounds, so it has to be told to redraw hero 1 from
            // the changed records.
            panel->resetView(1, true);
        }
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(shownNode(*panel, "btn_train"), c.train);
        EXPECT_EQ(shownNode(*panel, "btn_retrain"), c.retrain);
        EXPECT_EQ(shownNode(*panel, "btn_save"), c.save);
        EXPECT_EQ(shownNode(*panel, "node_attr_1.lab_change"), !c.hpChange.empty());
        if (!c.hpChange.empty()) {
            EXPECT_EQ(textOf(*panel, "node_attr_1.lab_change"), c.hpChange);
            EXPECT_TRUE(shownNode(*panel, "node_attr_1.img_up"));
            // Key 1 is 0 in both pending results: the label still shows "0", but neither arrow
            // appears.
            EXPECT_EQ(textOf(*panel, "node_attr_2.lab_change"), "0");
            EXPECT_FALSE(shownNode(*panel, "node_attr_2.img_up"));
            EXPECT_FALSE(shownNode(*panel, "node_attr_2.img_down"));
        }
    }
}

TEST_F(CardPYTest, TimesMultiplyThePriceAndTenNeedsVipSix) {
    own(6, 5);
    CardPYPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    test::StubViews stubs({"common.message_box"});
    tapAt(*panel->getResourceNode("cb_times_5"));
    EXPECT_EQ(panel->times(), 5);
    // One training by way 2 costs 3 and 3000, so five cost 15 and 15000, and the ten further down
    // cost 30 and 30000.
    EXPECT_EQ(amounts(panel->getResourceNode("node_way_2.node_cost")),
              (std::vector<std::string>{"15", "15000"}));
    tapAt(*panel->getResourceNode("cb_times_10"));
    EXPECT_EQ(panel->times(), 5) << "below VIP 6 the former choice stays";
    ASSERT_THAT(stubs.opened(), SizeIs(1));
    EXPECT_THAT(stubs.opened()[0].args.at(0).get("content").toString(), HasSubstr("VIP 6"));
    // The refused box must end up unselected as well, otherwise it would show ten while times()
    // still returns 5.
    auto* ten = dynamic_cast<engine::CheckBox*>(panel->getResourceNode("cb_times_10"));
    ASSERT_NE(ten, nullptr);
    EXPECT_FALSE(ten->isSelected());

    // The VIP level is raised with the panel still open, so chooseTimes has to read it at the
    // moment of the choice.
    setPlayer({{"vip", Value(6)}});
    EXPECT_TRUE(panel->chooseTimes(10));
    EXPECT_EQ(amounts(panel->getResourceNode("node_way_2.node_cost")),
              (std::vector<std::string>{"30", "30000"}));
}

// A value of 0 under a cap of 0 counts as reached. The bar must show 100 without relying on the
// quotient 0 / 0.
TEST_F(CardPYTest, CapsOfZeroShowMaxWithAFullBar) {
    own(1, 6, Value(), 0);
    CardPYPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(textOf(*panel, "node_attr_1.lab_value"), "0/0(MAX)");
    auto* bar = dynamic_cast<engine::LoadingBar*>(panel->getResourceNode("node_attr_1.bar_value"));
    ASSERT_NE(bar, nullptr);
    EXPECT_DOUBLE_EQ(bar->getPercent(), 100);
    // Nothing is pending here, which would otherwise show the button; reached caps take
    // precedence.
    EXPECT_FALSE(shownNode(*panel, "btn_train")) << "every attribute at its cap";
}

TEST_F(CardPYTest, TrainingThenSavingAsksTheServerAndCountsThePower) {
    own(6, 6);
    // The two replies play out one training. The first stores the pending changes {2, 0, 1, 0, 0}
    // for hero 1; the second empties them and brings the hero with the changes applied: 10 + 2 =
    // 12, 0 + 0 = 0 and 0 + 1 = 1.
    CardPYPanel* panel = open(makeMap(
        {{"heros/culture",
          test::okReply(makeMap(
              {{"autoStore",
                makeMap(
                    {{"3", makeMap({{"46", makeMap({{"1", changes({2, 0, 1, 0, 0})}})}})}})}}))},
         {"heros/cultureEnd",
          test::okReply(makeMap(
              {{"autoStore",
                makeMap(
                    {{"3", makeMap({{"46", makeMap({{"1", makeTable()}})}})},
                     {"2", makeMap({{"1", test::heroArray(1, 3, 30, makeTable(),
                                                          makeList({12, 0, 1, 0, 0}))}})}})}}))}}));
    ASSERT_NE(panel, nullptr);
    tapAt(*panel->getResourceNode("node_way_2.cb_way"));
    EXPECT_EQ(panel->way(), 2);
    engine::touch::tap(engine::touch::centreOf(*panel->getResourceNode("btn_train")));
    // The reply must be merged and the panel redrawn before the buttons are read, and the save
    // button can be tapped only after that.
    ASSERT_TRUE(settle());
    advance(0.1);
    // The type is the way chosen by the tap above, and washIdxs names all five attributes with the
    // same numbers from 0 to 4 that key the changes.
    EXPECT_THAT(sent("heros/culture"),
                ElementsAre(R"({"heroId":1,"type":2,"times":1,"washIdxs":[0,1,2,3,4]})"));
    EXPECT_TRUE(shownNode(*panel, "btn_save"));
    // The result {2, 0, 1, 0, 0} has no loss, so it can be saved but not rolled again.
    EXPECT_FALSE(shownNode(*panel, "btn_retrain"));
    engine::touch::tap(engine::touch::centreOf(*panel->getResourceNode("btn_save")));
    ASSERT_TRUE(settle());
    advance(0.1);
    EXPECT_THAT(sent("heros/cultureEnd"), ElementsAre(R"({"heroId":1,"save":1})"));
    // Two requests were sent but one power change is posted, because training alone leaves the
    // hero as it was. fromCp is the 7000 set by own().
    EXPECT_THAT(cpPosts_, ElementsAre(R"({"fromCp":7000,"id":1})"));
    EXPECT_TRUE(shownNode(*panel, "btn_train"));
    // Only the value is compared, since the cap after the slash comes from the shipped rows.
    EXPECT_THAT(textOf(*panel, "node_attr_1.lab_value"), testing::StartsWith("12/"));
}

TEST_F(CardPYTest, ARankWithoutARowLeavesTheTabEmpty) {
    own(0, 6);
    openPanel<CardPYPanel>(CardPYPanel::kViewName);
    // The hub must be there, so that the null panel below can only mean an empty tab.
    ASSERT_NE(hub_, nullptr);
    advance(0.1);
    EXPECT_EQ(current<CardPYPanel>(), nullptr);
}

}  // namespace
