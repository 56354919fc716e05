// The worship of the top official on the real view stack against the loopback server: the rows
// of the shipped worship table with their rewards and prices, the checks of a worship in their
// order, the request with its rewards and the count left, and rows of the wrong shape.

#include "views/city/guanpin/guanpin_chaogong_panel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/tsv.h"
#include "engine/ui/button.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "stub_views.h"
#include "utils_ui/ui/nodetool.h"
#include "views/city/city_fixture.h"

namespace {

using ::testing::Contains;
using ::testing::IsEmpty;

// Differs from 500012, the id a test below uses for the player himself, so a panel opened with it
// allows the homage.
constexpr int64_t kTopOfficial = 500301;

class GPChaoGongPanelTest : public test::CityFixture {
protected:
    // Gives null when the view on top is not this panel, so the tests assert the result before
    // using it.
    GPChaoGongPanel* open(const Value& topOfficial = Value(kTopOfficial)) {
        ui_->stackUI(GPChaoGongPanel::kViewName, {topOfficial});
        advance(0.6);
        return dynamic_cast<GPChaoGongPanel*>(ui_->getStackTopView());
    }
    // Sets the counter the panel subtracts from the daily limit. With a limit of 1, a used count
    // of 0 reads "1/1" and a count of 1 reads "0/1".
    void worshipsUsed(int64_t used) {
        setRecord(ModulesRecord::timesModule, makeMap({{"10129", makeMap({{"1", used}})}}));
    }
    static std::vector<engine::Widget*> rows(GPChaoGongPanel& p) {
        return dynamic_cast<engine::ListView*>(p.getResourceNode("panel_box.list_worship"))
            ->getItems();
    }
    static std::string textIn(engine::Node& row, std::string_view name) {
        auto* t = dynamic_cast<engine::Text*>(nodetool::get(row, name));
        return t ? t->getString() : "<none>";
    }
    // An absent node counts as not shown, so a false result does not prove that the node exists.
    static bool shownIn(engine::Node& row, std::string_view name) {
        engine::Node* n = nodetool::get(row, name);
        return n && n->isVisible();
    }
    // Returns whole messages in the order they were received, so a test can check both how many
    // went out and what they carried.
    std::vector<Value> sentOf(std::string_view action) const {
        std::vector<Value> out;
        for (const Value& m : server_.received)
            if (m.get("action").describe() == action) out.push_back(m);
        return out;
    }
};

// The expected texts and numbers come from the shipped worship table, so a change to its rows has
// to be followed here.
TEST_F(GPChaoGongPanelTest, TheRowsShowTheirTextsRewardsAndPricesInKeyOrder) {
    startServer();
    openCity();
    // Set before opening, because the count line is checked right after the panel is shown.
    worshipsUsed(0);
    GPChaoGongPanel* p = open();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(
        dynamic_cast<engine::Text*>(p->getResourceNode("panel_box.lab_last_time"))->getString(),
        "Homage left today: 1/1");
    const std::vector<engine::Widget*> r = rows(*p);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(textIn(*r[0], "lab_desc"), "A modest homage");
    EXPECT_EQ(textIn(*r[1], "lab_desc"), "A grand homage");
    EXPECT_EQ(textIn(*r[0], "lab_reward_num1"), "x1");
    EXPECT_EQ(textIn(*r[0], "lab_reward_num2"), "x10");
    EXPECT_EQ(textIn(*r[1], "lab_reward_num1"), "x2");
    EXPECT_EQ(textIn(*r[1], "lab_reward_num2"), "x30");
    for (engine::Widget* row : r)
        for (const char* icon : {"node_reward_icon1", "node_reward_icon2"}) {
            engine::Node* holder = nodetool::get(*row, icon);
            // Exactly one icon per holder: a second one would mean that a row was filled twice.
            ASSERT_EQ(holder->getChildrenCount(), 1u) << icon;
            EXPECT_DOUBLE_EQ(holder->getChildren()[0]->getScale(), 0.6);
        }
    // Row 1 is free; row 2 shows the silver price on its button.
    EXPECT_TRUE(shownIn(*r[0], "lab_free"));
    EXPECT_FALSE(shownIn(*r[0], "btn_chaogong.node_need_price"));
    EXPECT_FALSE(shownIn(*r[1], "lab_free"));
    ASSERT_TRUE(shownIn(*r[1], "btn_chaogong.node_need_price"));
    engine::Node* price = nodetool::get(*r[1], "btn_chaogong.node_need_price");
    ASSERT_EQ(price->getChildrenCount(), 1u);
    EXPECT_EQ(price->getChildren()[0]->getName(), "node_money_count_bg");
}

// The steps build on each other: the same panel and the same list of opened stubs are used from
// the silver check to the end, so their order matters.
TEST_F(GPChaoGongPanelTest, AWorshipIsCheckedInOrderThenSentAndItsRewardsShown) {
    test::StubViews stubs({"common.awards_display", "common.message_box"});
    // The reply carries no rewards, just the new value 1 of the counter that worshipsUsed() sets.
    // The count line falls to 0/1 through this update, and the rewards shown later match those of
    // the table's first row.
    startServer(makeMap(
        {{"official/worship",
          makeMap(
              {{"code", 0},
               {"data",
                makeMap({{"autoStore",
                          makeMap({{"3", makeMap({{"40",
                                                   makeMap({{"10129",
                                                             makeMap({{"1", 1}})}})}})}})}})}})}}));
    openCity();
    const std::vector<GPChaoGongPanel::Worship> worships = GPChaoGongPanel::getWorshipData();
    ASSERT_EQ(worships.size(), 2u);
    // The top official himself is refused on both rows.
    worshipsUsed(0);
    // Opened with the player's own id as the top official.
    GPChaoGongPanel* p = open(Value(500012));
    ASSERT_NE(p, nullptr);
    for (const auto& w : worships) {
        // Clears the toasts of the row before, so each row has to raise the message itself.
        ui_->messageLayer().removeAllChildren();
        // Calls the handler directly with a table row instead of tapping the button.
        p->onChaoGong(w);
        EXPECT_THAT(toasts(), Contains("You cannot pay homage to yourself."));
    }
    clearScreens();

    // Short of silver for row 2: the source of silver (a confirm box) instead of the request.
    setPlayer({{"silver", 100}});
    p = open();
    ASSERT_NE(p, nullptr);
    p->onChaoGong(worships[1]);
    ASSERT_EQ(stubs.opened().size(), 1u);
    EXPECT_EQ(stubs.opened()[0].name, "common.message_box");
    EXPECT_TRUE(sentOf("official/worship").empty());
    // Its confirm opens the exchange on its silver tab.
    stubs.opened()[0].args.at(0).get("yesCb").call({});
    EXPECT_NE(ui_->getStackViewByName("city.chongzhi.jiaoyisuo"), nullptr);
    // The free row needs no silver and goes out.
    p->onChaoGong(worships[0]);
    ASSERT_TRUE(settle());
    advance(0.1);
    ASSERT_EQ(sentOf("official/worship").size(), 1u);
    // The type sent is the key of the row in the table, 1 for the free one.
    EXPECT_EQ(sentOf("official/worship")[0].get("worshipType"), Value(1));
    // The message box is still entry 0 of the list, so the rewards view is entry 1.
    ASSERT_EQ(stubs.opened().size(), 2u);
    EXPECT_EQ(stubs.opened()[1].name, "common.awards_display");
    const Value shownRewards = stubs.opened()[1].args.at(0);
    EXPECT_TRUE(deepEquals(shownRewards, makeList({makeList({910, 1}), makeList({925, 10})})))
        << shownRewards.describe();
    EXPECT_EQ(
        dynamic_cast<engine::Text*>(p->getResourceNode("panel_box.lab_last_time"))->getString(),
        "Homage left today: 0/1");
    // None left now: the tip, and nothing sent.
    setPlayer({{"silver", 100000}});
    p->onChaoGong(worships[1]);
    EXPECT_THAT(toasts(), Contains("None are left today."));
    // Still the single request of the free row, so the refused homage sent nothing.
    EXPECT_EQ(sentOf("official/worship").size(), 1u);
}

// Row 1 has no cost, and the first of its two rewards is not a pair of id and count. Row 2 is not
// a record at all.
TEST_F(GPChaoGongPanelTest, ARowWithoutACostIsFreeAndBadRewardsAreSkipped) {
    startServer();
    openCity();
    // Works on a deep copy, so the shipped table is not changed through a shared value.
    Value store = tsv::store().deepCopy();
    Value table = makeTable();
    table.set(Value(1), makeMap({{"describe", "ui_military_free"},
                                 {"reward", makeList({Value("x"), makeList({925, 5})})}}));
    table.set(Value(2), Value("broken"));
    store.get("common").set("guanpin_worship", table);
    // The changed store must be in place before the panel opens and builds its rows from it.
    tsv::setStore(store);
    GPChaoGongPanel* p = open();
    ASSERT_NE(p, nullptr);
    const std::vector<engine::Widget*> r = rows(*p);
    // Two keys but one row: the broken entry is left out and does not leave an empty row.
    ASSERT_EQ(r.size(), 1u);
    EXPECT_TRUE(shownIn(*r[0], "lab_free"));
    // The valid reward moves up to the first slot because the bad one before it takes none. The
    // second slot then has its number hidden and its icon holder empty.
    EXPECT_EQ(textIn(*r[0], "lab_reward_num1"), "x5");
    EXPECT_FALSE(shownIn(*r[0], "lab_reward_num2"));
    EXPECT_EQ(nodetool::get(*r[0], "node_reward_icon2")->getChildrenCount(), 0u);
}

}  // namespace
