// The draw popups on the real view stack with the shipped detail rows and the loopback server:
// the rates of a page with and without the featured lists and of an activity's rows, the reward
// list's lines, and the wish anchor's choices, progress and the one change message on close.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activity_world.h"
#include "engine/ui/list_view.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/scroll_view.h"
#include "pub_fixture.h"
#include "utils/easy/config.h"
#include "views/city/pub/draw_card_ratio_panel.h"
#include "views/city/pub/pub_anchor_panel.h"
#include "views/city/pub/pub_reward_info.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Opens the draw popups on the view stack and reads back, by node name, what they laid out, sent
// and posted. A test starts the server, runs the activity or merges the progress a popup will
// read, opens it, lets time advance and then inspects the top view. Activity data has to be in
// place before the opening. `changes_` is shared by the message handler and the anchor tests,
// where its size is the number of change messages posted so far.
class DrawPopups : public test::PubFixture {
protected:
    // The item cells of each line of the top view's list, by name.
    std::vector<std::vector<std::string>> lines(std::string_view list) const {
        std::vector<std::vector<std::string>> out;
        auto* l = dynamic_cast<engine::ListView*>(at(list));
        // A missing node or one of another type gives no lines, so a test fails on its comparison
        // instead of on a null pointer.
        if (!l) return out;
        for (const engine::Widget* item : l->getItems()) {
            // Items under other names are left out, so index 0 is the first row of cells even when
            // texts stand above it in the list.
            if (!item->getName().starts_with("line_")) continue;
            std::vector<std::string> cells;
            // Names are taken in child order, so the expectations check the order of the items as
            // well as their presence.
            for (const Ref<engine::Node>& c : item->getChildren())
                cells.push_back(c->getName());
            out.push_back(cells);
        }
        return out;
    }
    std::vector<std::string> firstLine(std::string_view list) const {
        const auto all = lines(list);
        // A list without lines reads as an empty line, which keeps `front()` from being called on
        // an empty vector.
        return all.empty() ? std::vector<std::string>{} : all.front();
    }
    void closeTop() {
        ui_->getStackTopView()->onClose();
        advance(0.1);
    }
    // Anchor replies: the chosen item merged into activity 168's progress.
    static Value anchorReply(int64_t item) {
        // The same item stands in `when` and in the merged `anchorItemId`: the reply for 30
        // records a wish for 30, the reply for 0 records that there is none.
        return makeMap(
            {{"when", makeMap({{"itemId", item}})},
             {"code", 0},
             {"data",
              makeMap(
                  {{"autoStore",
                    makeMap({{"3", makeMap({{"12", makeMap({{"168", makeMap({{"anchorItemId", item},
                                                                             {"anchorRoundTimes",
                                                                              0}})}})}})}})}})}});
    }
    void runRateUp(int64_t maximum) {
        // Field 1 lists the draws the activity opens and field 2 is the wish maximum, passed as
        // text, so 120 goes in as "120".
        test::ActivityWorld(*account_).activity(test::RawActivity(168).rows(
            makeList({makeMap({{"1", "7,8"}, {"2", std::to_string(maximum)}})})));
    }
    // The wish popup of activity 168 (maximum 120) over heroes 30 and 24, its first choice
    // confirmed and the reply waited for.
    PubAnchorPanel* confirmFirstChoice() {
        runRateUp(120);
        auto* panel = open<PubAnchorPanel>(
            PubAnchorPanel::kViewName,
            {Value(7), Value(168), Value(4), makeMap({{"up1", makeList({30, 24})}})});
        // The tap below needs the popup on top. The callers' ASSERT_NE on the returned pointer
        // then ends the test.
        if (!panel) return nullptr;
        advance(0.5);
        tapAt("panel_bg.panel_choice.btn_ok");
        // EXPECT and not ASSERT, since gtest's fatal checks return without a value and this method
        // has to return the panel.
        EXPECT_TRUE(settle());
        return panel;
    }
    int anchorChanges() const { return static_cast<int>(changes_.size()); }
    void SetUp() override {
        PubFixture::SetUp();
        // The address of `changes_` is both the handler's target and its key for unregistering, so
        // TearDown has to pass the same address.
        message::regMessage(
            "draw_card_anchor_change", &changes_,
            [](std::vector<int>& out, std::string_view, Args) { out.push_back(1); });
    }
    void TearDown() override {
        // Unregistering comes before the base teardown, so that nothing posted while the views go
        // away reaches this fixture's vector.
        message::unRegTargetMessages(&changes_);
        PubFixture::TearDown();
    }
    // One element for each change message. The value pushed has no meaning, only the number of
    // elements does.
    std::vector<int> changes_;
};

TEST_F(DrawPopups, TheFeaturedListsReplaceThePageGroupsOnlyInTheCopy) {
    start();
    // The order of the cases matters: the first opening puts 5 and 6 in group 1, and the two after
    // it must show 30 and 24 again. Had the first one written into the shared rows, the second
    // would still show 5 and 6.
    const struct {
        const char* name;
        Value extra;
        std::vector<std::string> group1;
    } cases[] = {
        {"up1 of two heroes", makeMap({{"up1", makeList({5, 6})}}), {"item_5", "item_6"}},
        {"a second opening without extra", makeTable(), {"item_30", "item_24"}},
        {"an empty up1", makeMap({{"up1", makeTable()}}), {"item_30", "item_24"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open<DrawCardRatioPanel>(DrawCardRatioPanel::kViewName, {Value(1), Value(4), c.extra});
        advance(0.3);
        EXPECT_THAT(firstLine("pl_card_info.li_reward"), ElementsAreArray(c.group1));
        closeTop();
    }
    // up2 with no group 3 in the page's rows replaces nothing.
    const Value rows = DrawCardRatioPanel::pageRows(Value(3), makeMap({{"up2", makeList({5})}}));
    // The replacement only fills a group that exists; it must not create group 3 for page 3.
    EXPECT_EQ(rows.get(3).isNil(), true);
    // With a group 3 the copy takes up2, and the shared lookup keeps the design items.
    const Value page1 = DrawCardRatioPanel::pageRows(Value(1), makeMap({{"up2", makeList({5})}}));
    // Lists count from 1, so `get(1)` is the first item: 5 in the returned copy, while the config
    // row checked next still starts with 969.
    EXPECT_EQ(page1.get(3).get("itemId").get(1).toInt(), 5);
    EXPECT_EQ(alterConfigs->draw_card_detal.get(1).get(3).get("itemId").get(1).toInt(), 969);
}

TEST_F(DrawPopups, AnActivitysRatesShowMalformedMarkupAsTextAndSkipItemsThatAreNoNumbers) {
    start();
    // Group 2 is absent on purpose. Groups are read from 1 upwards and stop at the first gap, so
    // group 3 with item 5 must not appear. In group 1 the text "30" counts as an item and "x" is
    // dropped, which leaves 30 and 24.
    const Value rows =
        makeMap({{"1", makeMap({{"title", "Group #C0xFF"},
                                {"desc", "Rates #Cbroken"},
                                {"itemId", makeList({"30", "x", 24})}})},
                 {"3", makeMap({{"title", "never reached"}, {"itemId", makeList({5})}})}});
    ASSERT_NE(open<DrawCardRatioPanel>(DrawCardRatioPanel::kViewName, {Value(2), rows}), nullptr);
    advance(0.3);
    // The outer matcher allows exactly one line, so this also proves that item 5 of group 3 was
    // not laid out.
    EXPECT_THAT(lines("pl_card_info.li_reward"), ElementsAre(ElementsAre("item_30", "item_24")));
    EXPECT_THAT(textAt("pl_card_info.li_reward"), HasSubstr("Rates"));
}

TEST_F(DrawPopups, TheRewardListLaysTenALineAndItsPanelTapCloses) {
    start();
    auto* list = open<PubRewardInfo>(PubRewardInfo::kViewName, {});
    ASSERT_NE(list, nullptr);
    advance(0.5);
    const auto all = lines("pl_card_info.li_reward");
    // Guards the two index reads below, which would run past the end of a shorter list.
    ASSERT_GE(all.size(), 2u);
    EXPECT_EQ(all[0].size(), 10u);
    EXPECT_EQ(all[1].size(), 2u);  // row 1 holds twelve
    engine::Node* cell = test::findNamed(*at("pl_card_info.li_reward"), "item_1");
    ASSERT_NE(cell, nullptr);
    // The scale sits on the cell's first child, not on the cell itself.
    EXPECT_DOUBLE_EQ(cell->getChildren().front()->getScale(), 0.9);
    // Inside the panel, beside its list.
    engine::Node* panel = at("pl_card_info");
    // The point is given in the panel's own coordinates and converted, so the tap stays inside the
    // panel wherever the layout places it.
    engine::touch::tap(panel->convertToWorldSpace({20, 20}));
    advance(0.2);
    EXPECT_EQ(ui_->getStackViewByName(PubRewardInfo::kViewName), nullptr);
}

TEST_F(DrawPopups, FiveChoicesScrollInAGridOfThreeAndFourStandInOneRow) {
    start();
    // Four choices still fit one row without scrolling; the fifth switches to the grid of three
    // columns.
    const struct {
        Value up1;
        engine::ScrollDirection direction;
    } cases[] = {
        {makeList({1, 2, 3, 4, 5}), engine::ScrollDirection::Vertical},
        {makeList({1, 2, 3, 4}), engine::ScrollDirection::None},
    };
    for (const auto& c : cases) {
        auto* panel = open<PubAnchorPanel>(
            PubAnchorPanel::kViewName, {Value(7), Value(168), Value(4), makeMap({{"up1", c.up1}})});
        ASSERT_NE(panel, nullptr);
        auto* sv = dynamic_cast<engine::ScrollView*>(at("panel_bg.panel_choice.sv_choice"));
        ASSERT_NE(sv, nullptr);
        EXPECT_EQ(sv->getDirection(), c.direction);
        EXPECT_EQ(panel->choices().size(), c.up1.asTable().length());
        EXPECT_EQ(panel->selected().toInt(), 1);  // the first at once
        // The fourth choice tells the layouts apart. With three columns it is the first to wrap,
        // so it stands below choice 1, and y grows upwards; in one row both share the same y.
        const auto* first = test::findNamed(*at("panel_bg.panel_choice.sv_choice"), "choice_1");
        const auto* fourth = test::findNamed(*at("panel_bg.panel_choice.sv_choice"), "choice_4");
        ASSERT_TRUE(first && fourth);
        if (c.direction == engine::ScrollDirection::None)
            EXPECT_DOUBLE_EQ(first->getPosition().y, fourth->getPosition().y);
        else
            EXPECT_LT(fourth->getPosition().y, first->getPosition().y);
        closeTop();
    }
}

TEST_F(DrawPopups, TheAnchorPanelReadsTheProgressAgainstTheMaximum) {
    start();
    runRateUp(120);
    // A recorded `anchorItemId` makes the popup open on its progress panel and not on the choice.
    test::ActivityWorld(*account_).progress(168, R"({"anchorItemId": 30, "anchorRoundTimes": 30})");
    open<PubAnchorPanel>(PubAnchorPanel::kViewName, {Value(7), Value(168), Value(4), makeTable()});
    EXPECT_TRUE(shown("panel_bg.panel_anchor"));
    EXPECT_FALSE(shown("panel_bg.panel_choice"));
    EXPECT_EQ(textAt("panel_bg.panel_anchor.node_progress_text"), "Wish progress 30/120");
    auto* bar = dynamic_cast<engine::LoadingBar*>(at("panel_bg.panel_anchor.bar_anchor"));
    ASSERT_NE(bar, nullptr);
    // 30 of 120 rounds is 25 percent.
    EXPECT_DOUBLE_EQ(bar->getPercent(), 25);
    closeTop();
    // A maximum of 0: an empty bar and the text with 0.
    runRateUp(0);
    open<PubAnchorPanel>(PubAnchorPanel::kViewName, {Value(7), Value(168), Value(4), makeTable()});
    EXPECT_EQ(textAt("panel_bg.panel_anchor.node_progress_text"), "Wish progress 30/0");
    EXPECT_DOUBLE_EQ(
        dynamic_cast<engine::LoadingBar*>(at("panel_bg.panel_anchor.bar_anchor"))->getPercent(), 0);
    // Looking at the progress and closing twice changes no wish, so no message may be posted.
    EXPECT_THAT(changes_, IsEmpty());
}

TEST_F(DrawPopups, ChoosingThenCancellingPostsOneChangeOnClose) {
    start(makeMap({{"drawCardUp/anchor", makeList({anchorReply(30), anchorReply(0)})}}));
    PubAnchorPanel* panel = confirmFirstChoice();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(shown("panel_bg.panel_anchor"));
    tapAt("panel_bg.panel_anchor.btn_canel");
    // Cancelling asks first. The box is on the message layer, so its button is reached through the
    // box itself and not through `at`, which the other checks use for the popup.
    ViewBase* box = messageLayerView("common.message_box");
    ASSERT_NE(box, nullptr);
    advance(0.5);
    engine::touch::tap(engine::touch::centreOf(*box->getResourceNode("panel_box.btn_confirm")));
    // The confirmation sends the second request; the panels switch back only after its reply has
    // been merged.
    ASSERT_TRUE(settle());
    advance(0.2);
    EXPECT_TRUE(shown("panel_bg.panel_choice"));
    // Two wishes have changed by now, yet nothing is posted while the popup is open. The close
    // below turns both into one message.
    EXPECT_THAT(changes_, IsEmpty());
    closeTop();
    EXPECT_EQ(anchorChanges(), 1);
    const Value sent = server_.received.back();
    EXPECT_EQ(sent.getString("action"), "drawCardUp/anchor");
    // Item 0 in the last request is how a cancelled wish is sent.
    EXPECT_EQ(sent.getInt("itemId"), 0);
    EXPECT_EQ(sent.getInt("activityType"), 168);
}

TEST_F(DrawPopups, ARefusedWishKeepsThePopupAsItWas) {
    start(makeMap({{"drawCardUp/anchor", makeMap({{"code", 5}, {"message", "wish refused"}})}}));
    PubAnchorPanel* panel = confirmFirstChoice();
    ASSERT_NE(panel, nullptr);
    // Reply code 5 leaves the popup unchanged: it does not count as changed, hero 30 stays
    // selected, and closing therefore posts nothing.
    EXPECT_FALSE(panel->changed());
    EXPECT_EQ(panel->selected().toInt(), 30);
    panel->onClose();
    EXPECT_THAT(changes_, IsEmpty());
}

}  // namespace
