// The treasure workshop on the real view stack against the loopback server: the strengthen
// master's rows and bars, one-click strengthen and its close message, the recast preview and its
// blocker, the dismantle slots, quick select and the coins, and the suit effects' blocks.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/json.h"
#include "config/tsv.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/image_view.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/text.h"
#include "utils/easy/config.h"
#include "utils/langtool.h"
#include "utils/message.h"
#include "views/city/baowu/baowu_master.h"
#include "views/city/baowu/baowu_qh.h"
#include "views/city/baowu/baowu_suit_effect.h"
#include "views/city/baowu/chongzhu_view.h"
#include "views/city/city_fixture.h"
#include "views/city/suit_gem/suit_records.h"

namespace {

using ::testing::ElementsAre;

// The third argument is the id of the hero wearing the treasure, and 0 means it is free. That
// decides whether the recast page lists it and whether a hero's panels count it.
Value entry(int64_t treasureId, int64_t level, int64_t wearer, int64_t star = 0,
            Value gems = makeList({})) {
    return test::treasureEntry(treasureId, level, wearer, star, std::move(gems));
}

// Wraps data in a successful reply. Code 0 marks success, and the views take their new state from
// what is under "data".
Value ok(const Value& data = makeTable()) {
    return makeMap({{"code", 0}, {"data", data}});
}

// A reply with a non-zero code. Tests use it to check a failure, and also as the answer to a
// request that must not be sent at all.
Value refused() {
    return makeMap({{"code", 5}, {"message", "refused"}});
}

// Opens one workshop view per test on top of the city and reads it back through node paths. A test
// puts the player's data in place first, then open() sets the treasure record, starts the server
// with its canned replies and stacks the view. textAt and shownAt work on view_, the view opened
// last, and posted_ gathers the reset messages that the strengthen panel sends.
class Workshop : public test::CityFixture {
public:
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();
        // Heroes 1 and 2 exist for every test, and the panels are opened for them by id.
        merge(makeMap({{"autoStore", makeMap({{"2", makeMap({{"1", test::suitHero(1, 30)},
                                                             {"2", test::suitHero(2, 25)}})}})}}));
        // The level sets the strengthen cap: 40 times the multiplier 2 lets a piece reach 80.
        setPlayer({{"level", 40}});
        // Only the message name is kept, which is enough to tell whether and how often it was
        // posted.
        message::regMessage(
            BWQHPanel::kResetCenter, this,
            [](Workshop& self, std::string_view n, Args) { self.posted_.emplace_back(n); });
    }
    void TearDown() override {
        // The handler is bound to this fixture, so it is removed before the fixture is taken down.
        message::unRegTargetMessages(this);
        CityFixture::TearDown();
        easy::resetDerivedLookups();
    }

    // T must be the concrete class registered under name, as the cast checks. The record and the
    // canned replies, keyed by request route, are in place before the view is stacked, so the view
    // is built on them from the start.
    template <class T>
    T& open(std::string_view name, std::vector<Value> args, const Value& record,
            Value actions = makeTable()) {
        setRecord(ModulesRecord::treasureModule, record);
        startServer(std::move(actions));
        openCity();
        ui_->stackUI(name, std::move(args));
        advance(0.6);
        auto* v = dynamic_cast<T*>(ui_->getStackTopView());
        EXPECT_NE(v, nullptr);
        view_ = v;
        return *v;
    }
    // A missing node or one that is not a text gives a marker with its path, so a failed
    // comparison names the node instead of showing an empty string.
    std::string textAt(std::string_view path) const {
        auto* t = dynamic_cast<engine::Text*>(view_->getResourceNode(path));
        return t ? t->getString() : "<no text " + std::string(path) + ">";
    }
    // A path that leads to no node counts as not shown.
    bool shownAt(std::string_view path) const {
        engine::Node* n = view_->getResourceNode(path);
        return n && n->isVisible();
    }
    // Section "1" of the store maps an item id to the count owned.
    void setItems(const Value& items) { merge(makeMap({{"autoStore", makeMap({{"1", items}})}})); }

    // Set by open(). A test that stacks a further view itself must update it before using textAt
    // or shownAt.
    ViewBase* view_ = nullptr;
    std::vector<std::string> posted_;
};

// --- Strengthen master -----------------------------------------------------------------------

TEST(WorkshopMaster, LevelFollowsTheLowestWornLevel) {
    // If the config does not load, rows stays nil and the assertion below ends the test before any
    // case runs.
    const Value rows = tsv::load(GAME_RES_DIR "/config").ok()
                           ? tsv::common("treasure_strengthen_master")
                           : Value();
    ASSERT_TRUE(rows.tablePtr());
    ASSERT_EQ(rows.tablePtr()->length(), 16u);
    // Master rows step by ten levels, so the lowest worn level decides: 35 gives master level 3
    // with target 40, and 159 gives 15 with target 160 whatever the other piece has. Past 160 the
    // result stays at 16, the last row.
    const struct {
        std::vector<int64_t> levels;
        int64_t master;
        bool top;
        int64_t target;  // the target row's level
    } cases[] = {
        {{35}, 3, false, 40},
        {{35, 36, 50, 41}, 3, false, 40},
        {{9, 50}, 0, false, 10},
        {{}, 0, false, 10},
        {{159, 170}, 15, false, 160},
        {{175, 180, 200, 176}, 16, true, 160},
        {{175, 180, 200}, 16, true, 10},  // at the top without four worn: row 1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.levels));
        const BWMasterPanel::State s = BWMasterPanel::compute(c.levels, rows);
        EXPECT_EQ(s.masterLevel, c.master);
        EXPECT_EQ(s.atTop, c.top);
        EXPECT_EQ(s.targetRow.getInt("level"), c.target);
        // At master level 0 no row has been reached yet, so there is no current row.
        EXPECT_EQ(s.currentRow.isNil(), c.master == 0);
    }
}

TEST_F(Workshop, MasterShowsEachPositionsWayToTheTargetRow) {
    auto& view = open<BWMasterPanel>(BWMasterPanel::kViewName, {Value(1)},
                                     makeMap({{"1", entry(40001, 35, 1)}}));
    // One worn piece is enough for a master level. The three empty positions do not pull it down
    // to 0.
    EXPECT_EQ(view.state().masterLevel, 3);
    EXPECT_EQ(textAt("panel_equip_1.lab_level"), "35/40");
    auto* bar = dynamic_cast<engine::LoadingBar*>(view.getResourceNode("panel_equip_1.bar_level"));
    ASSERT_NE(bar, nullptr);
    // 35 of the 40 levels needed is 87.5 percent.
    EXPECT_DOUBLE_EQ(bar->getPercent(), 87.5);
    // An empty position still gets its row, counted as level 0, and shows the position's name
    // where a treasure's would be.
    EXPECT_EQ(textAt("panel_equip_2.lab_level"), "0/40");
    EXPECT_EQ(textAt("panel_equip_2.lab_name"), langtool::getStr("treasure_pos_2"));
    EXPECT_EQ(textAt("panel_bonus.lab_master_level"), langtool::getStr("level") + " 3");
    EXPECT_EQ(textAt("panel_bonus.lab_next_master_level"), langtool::getStr("level") + " 4");
    EXPECT_TRUE(shownAt("panel_bonus.node_attrs.line_1.lab_next"));
    EXPECT_EQ(textAt("lab_tip"), langtool::formatStr(Value("treasure_tip_master_level"), 40));
}

// The lowest of the four levels is 175, beyond the last row's 160. With no next row to aim at, the
// level texts turn into the maximum label and the next-value column and its arrow are hidden.
TEST_F(Workshop, MasterAtTheTop) {
    auto& top = open<BWMasterPanel>(BWMasterPanel::kViewName, {Value(1)},
                                    makeMap({{"1", entry(40001, 175, 1)},
                                             {"2", entry(40002, 180, 1)},
                                             {"3", entry(40003, 200, 1)},
                                             {"4", entry(40004, 176, 1)}}));
    EXPECT_EQ(top.state().masterLevel, 16);
    EXPECT_EQ(textAt("lab_tip"), langtool::getStr("reached_the_highest_level"));
    for (const char* pos : {"panel_equip_1", "panel_equip_4"})
        EXPECT_EQ(textAt(std::string(pos) + ".lab_level"), langtool::getStr("max_height"));
    EXPECT_FALSE(shownAt("panel_bonus.node_attrs.line_1.lab_next"));
    EXPECT_FALSE(shownAt("panel_bonus.node_attrs.line_1.img_arrow"));
}

// --- One-click strengthen --------------------------------------------------------------------

Value strengthenedReply() {
    // Carries treasure 1 at level 20 in the same store path the treasure record uses, so the
    // client's own copy is raised by the reply and not by the button.
    return ok(makeMap(
        {{"autoStore", makeMap({{"3", makeMap({{"22", makeMap({{"1", entry(40001, 20, 1)}})}})},
                                {"0", makeMap({{"cp", 999999}})}})}}));
}

TEST_F(Workshop, OneClickRaisesTheLowestStageAndPostsOnClose) {
    setPlayer({{"silver", 1000000}});
    auto& view = open<BWQHPanel>(BWQHPanel::kViewName, {Value(1), Value(true)},
                                 makeMap({{"1", entry(40001, 15, 1)},
                                          {"2", entry(40002, 20, 1)},
                                          {"3", entry(40003, 31, 1)},
                                          {"4", entry(40004, 40, 1)}}),
                                 makeMap({{"treasure/whileStrengthen", strengthenedReply()}}));
    // Only the lowest stage moves. The piece at 15 is aimed at 20, and the one already at 20 shows
    // 20 as its next level too, so it stays where it is.
    EXPECT_EQ(textAt("panel_equip_1.panel_level.lab_next_level"), langtool::getStr("level") + "20");
    EXPECT_EQ(textAt("panel_equip_2.panel_level.lab_next_level"), langtool::getStr("level") + "20");
    ASSERT_TRUE(view.plans()[0]);
    // The silver set above, 1000000, covers this cost, so the request is not held back for lack of
    // money.
    EXPECT_EQ(view.plans()[0]->cost.amount, 10000);
    EXPECT_NE(view.getResourceNode("node_cost.node_currency_10001"), nullptr);

    view.strengthen();
    // settle lets the reply arrive. The short advance after it gives the panel time to redraw and
    // start the effect.
    ASSERT_TRUE(settle());
    advance(0.1);
    EXPECT_TRUE(view.changed());
    EXPECT_EQ(textAt("panel_equip_1.panel_level.lab_level"), langtool::getStr("level") + "20");
    // Counts as playing only if the skeleton is visible and its track 0 runs t_upgrade, so a
    // hidden or idle skeleton does not pass.
    auto playing = [&](int pos) {
        auto* s = dynamic_cast<engine::SkeletonAnimation*>(
            view.getResourceNode("panel_equip_" + std::to_string(pos) + ".spine_equip"));
        return s && s->isVisible() && s->getCurrent(0) &&
               s->getCurrent(0)->getAnimationName() == "t_upgrade";
    };
    EXPECT_TRUE(playing(1));
    // Piece 2 was not raised, so it gets no effect.
    EXPECT_FALSE(playing(2));
    // The reset message waits for the close, even though the levels have already changed. Posting
    // it on the reply would break this check.
    EXPECT_TRUE(posted_.empty());
    view.onClose();
    EXPECT_THAT(posted_, ElementsAre("reset_suit_view_center"));
}

TEST_F(Workshop, OneClickWithNothingToRaiseSendsNothingAndCloseStaysQuiet) {
    // Player level 40, strengthen multiplier 2: every piece capped at 80.
    auto& view = open<BWQHPanel>(BWQHPanel::kViewName, {Value(1)},
                                 makeMap({{"1", entry(40001, 80, 1)}, {"2", entry(40002, 80, 1)}}),
                                 makeMap({{"treasure/whileStrengthen", refused()}}));
    // With nothing left to raise, a tip takes the place of the cost.
    EXPECT_NE(view.getResourceNode("node_cost.rich_tip"), nullptr);
    view.strengthen();
    advance(0.2);
    // The panel decides this without the server: no request goes out, and the toast names level
    // 41, one above the player's 40, as the level that lifts the cap.
    EXPECT_TRUE(sent("treasure/whileStrengthen").empty());
    EXPECT_THAT(toasts(), ElementsAre(langtool::formatStr(
                              Value("treasure_tip_player_reach_level_can_up"), "", 41, "")));
    // Nothing changed, so closing posts no reset message.
    view.onClose();
    EXPECT_TRUE(posted_.empty());
}

TEST_F(Workshop, ARefusedOneClickLeavesLevelsAndTheFlag) {
    setPlayer({{"silver", 1000000}});
    auto& view =
        open<BWQHPanel>(BWQHPanel::kViewName, {Value(1)}, makeMap({{"1", entry(40001, 15, 1)}}),
                        makeMap({{"treasure/whileStrengthen", refused()}}));
    view.strengthen();
    ASSERT_TRUE(settle());
    // The request did go out once, so what follows tests the handling of the refusal and not a
    // check made before sending.
    EXPECT_EQ(sent("treasure/whileStrengthen").size(), 1u);
    EXPECT_FALSE(view.changed());
    // The shown level follows the player's record, which a refusal leaves at 15.
    EXPECT_EQ(textAt("panel_equip_1.panel_level.lab_level"), langtool::getStr("level") + "15");
}

// --- Recast ----------------------------------------------------------------------------------

TEST_F(Workshop, RecastPreviewsHalfOfWhatWentIn) {
    // Gem 7 must be in the gem record, because treasure 2 below refers to it by that id.
    setRecord(ModulesRecord::gemModule,
              makeMap({{"7", makeList({3, 0, 0, 0, 70013, makeList({}), 2, 0, makeList({})})}}));
    auto& view = open<ChongZhuView>(ChongZhuView::kViewName, {},
                                    makeMap({{"1", entry(40001, 25, 0)},
                                             {"2", entry(40004, 1, 0, 0, makeList({7}))},
                                             {"3", entry(40002, 30, 1)}}));
    EXPECT_EQ(textAt("panel_cz.lab_return"),
              langtool::formatStr(Value("chongzhu_tip_return"), "50%"));
    // Worn treasures are not listed.
    EXPECT_EQ(view.shownKeys().size(), 2u);
    view.selectForRecast(1);
    ASSERT_TRUE(view.recastChoice());
    // The share is 50 percent, so the 44000 of item 10001 stands for about 88000 spent on reaching
    // level 25.
    EXPECT_EQ(view.recastChoice()->returns.at(50001), 10);
    EXPECT_EQ(view.recastChoice()->returns.at(10001), 44000);
    EXPECT_NE(view.getResourceNode("panel_cz.panel_preview.node_return.return_50001"), nullptr);
    view.selectForRecast(2);
    // A set gem comes back whole and is kept apart in gemId. It is not an entry of returns, though
    // the preview draws it beside them.
    EXPECT_EQ(view.recastChoice()->returns.size(), 1u);
    EXPECT_EQ(view.recastChoice()->gemId, Value(7));
    EXPECT_NE(view.getResourceNode("panel_cz.panel_preview.node_return.return_gem"), nullptr);
}

TEST_F(Workshop, NoFreeTreasureShowsNothingAndTheButtonAsks) {
    auto& view =
        open<ChongZhuView>(ChongZhuView::kViewName, {}, makeMap({{"1", entry(40001, 25, 1)}}));
    EXPECT_TRUE(shownAt("panel_nothing"));
    // The only treasure is worn by hero 1, so the list is empty and there is no choice. The button
    // then answers with a toast.
    EXPECT_FALSE(view.recastChoice());
    view.recast();
    EXPECT_THAT(toasts(), ElementsAre(langtool::getStr("chongzhu_please_select_one_cz_item")));
}

TEST_F(Workshop, ARefusedRecastOnlyLiftsTheBlocker) {
    auto& view =
        open<ChongZhuView>(ChongZhuView::kViewName, {}, makeMap({{"1", entry(40001, 25, 0)}}),
                           makeMap({{"treasure/dismantling", refused()}}));
    // No treasure is selected by hand here: the page picks one when it opens, so recast has
    // something to send.
    view.recast();
    // The blocker goes up with the request, before any reply, which keeps further input out while
    // it is pending.
    EXPECT_TRUE(view.blocked());
    ASSERT_TRUE(settle());
    advance(0.1);
    EXPECT_FALSE(view.blocked());
    EXPECT_EQ(ui_->getStackTopView(), &view);  // no error panel over it
    // The choice survives the refusal, so the same treasure can be tried again.
    EXPECT_TRUE(view.recastChoice());
}

TEST_F(Workshop, ARecastRemovesTheIconAndShowsTheAward) {
    // The reward is what the award screen shows, and autoStoreDel names treasure 1 by its store
    // path, which takes it out of the record.
    const Value reply =
        ok(makeMap({{"reward", makeMap({{"50001", 5}})},
                    {"autoStoreDel", makeMap({{"3", makeMap({{"22", makeMap({{"1", 1}})}})}})}}));
    auto& view =
        open<ChongZhuView>(ChongZhuView::kViewName, {},
                           makeMap({{"1", entry(40001, 25, 0)}, {"2", entry(40004, 1, 0)}}),
                           makeMap({{"treasure/dismantling", reply}}));
    view.selectForRecast(1);
    view.recast();
    ASSERT_TRUE(settle());
    advance(1.2);
    EXPECT_FALSE(view.blocked());
    EXPECT_THAT(view.shownKeys(), ElementsAre(2));
    // The choice moves on to the remaining treasure and does not keep pointing at the removed one.
    EXPECT_EQ(view.recastChoice()->instanceId, 2);
    EXPECT_EQ(ui_->getStackTopView()->getViewName(), "common.awards_display");
}

// --- Dismantle -------------------------------------------------------------------------------

// Seven fragment kinds: 50001 to 50007 (50005 to 50007 of quality 3).
Value sevenKinds() {
    Value items = makeTable();
    for (int64_t id = 50001; id <= 50007; ++id)
        items.set(std::to_string(id), 2);
    return items;
}

TEST_F(Workshop, SlotsHoldSixKindsAndQuickSelectFillsTheRest) {
    setItems(sevenKinds());
    auto& view = open<ChongZhuView>(ChongZhuView::kViewName, {}, makeTable());
    view.showPage(ChongZhuView::kDismantlePage);
    // Picked out of id order on purpose, because slots keep the order of picking.
    for (int64_t id : {50003, 50001, 50002, 50004})
        view.toggleFragment(id);
    view.quickSelect();
    // Quick select leaves the four picks alone and puts the next unpicked kinds, 50005 and 50006,
    // into the two free slots.
    EXPECT_THAT(view.slots(), ElementsAre(50003, 50001, 50002, 50004, 50005, 50006));
    // A filled slot's touch area covers the slot itself.
    engine::Node* slot = view.getResourceNode("panel_pos.img_pos_1");
    ASSERT_NE(slot, nullptr);
    engine::Node* item = slot->getChildByName("slot_item");
    ASSERT_NE(item, nullptr);
    // The item is a child of the slot, so its box is in the slot's own coordinates and must start
    // at 0, 0.
    EXPECT_EQ(item->getBoundingBox(), engine::Rect({0, 0}, slot->getContentSize()));
    // All six slots are taken, so a seventh kind is turned away with a toast and the slots stay as
    // they are.
    view.toggleFragment(50007);
    EXPECT_THAT(toasts(), ElementsAre(langtool::getStr("chongzhu_selected_is_max")));
    view.toggleFragment(50001);
    // Taking a kind out leaves 0 in its slot. The others do not move up, so their places on screen
    // stay put.
    EXPECT_THAT(view.slots(), ElementsAre(50003, 0, 50002, 50004, 50005, 50006));
    // Iron: attribute2 of each kind times the two owned.
    double iron = 0;
    for (int64_t id : {50003, 50002, 50004, 50005, 50006})
        iron += tsv::commonRow("item", id).getNumber("attribute2") * 2;
    EXPECT_EQ(view.ironTotal(), iron);
    // Back from the recast page, nothing is selected.
    view.showPage(ChongZhuView::kRecastPage);
    view.showPage(ChongZhuView::kDismantlePage);
    // Changing the page drops the selection, and the iron total goes back to 0 with it.
    EXPECT_THAT(view.slots(), ElementsAre(0, 0, 0, 0, 0, 0));
    EXPECT_EQ(view.ironTotal(), 0);
}

TEST_F(Workshop, DismantleAsksForRareKindsSendsSlotOrderAndFliesCoins) {
    setItems(makeMap({{"50001", 4}, {"50002", 1}, {"50013", 3}}));
    // Both ids are deleted outright although four of 50001 were owned: dismantling a kind uses up
    // the whole stack.
    const Value reply =
        ok(makeMap({{"autoStoreDel", makeMap({{"1", makeMap({{"50002", 1}, {"50001", 1}})}})}}));
    auto& view = open<ChongZhuView>(ChongZhuView::kViewName, {}, makeTable(),
                                    makeMap({{"items/dismantlingManyItems", reply}}));
    view.showPage(ChongZhuView::kDismantlePage);
    view.dismantle();
    // An empty selection is answered with a toast.
    EXPECT_THAT(toasts(), ElementsAre(langtool::getStr("chongzhu_please_select_one_fj_item")));
    view.toggleFragment(50002);
    view.toggleFragment(50001);
    // Counts only the view's direct image children, which is where the flying coins are added. The
    // count taken before is subtracted, so the page's own images do not matter.
    auto images = [&] {
        int n = 0;
        for (const Ref<engine::Node>& child : view.getChildren())
            if (dynamic_cast<engine::ImageView*>(child.get())) ++n;
        return n;
    };
    const int before = images();
    view.dismantle();
    ASSERT_TRUE(settle());
    // The ids go out in slot order, 50002 first, and not sorted. The request leaves without a
    // question box for these kinds.
    EXPECT_THAT(sent("items/dismantlingManyItems"), ElementsAre(R"({"items":[50002,50001]})"));
    // The reply alone does not lift the blocker. It stays up while the coins fly and is gone 2.5
    // seconds later.
    EXPECT_TRUE(view.blocked());
    advance(2.5);
    EXPECT_FALSE(view.blocked());
    EXPECT_THAT(view.shownKeys(), ElementsAre(50013));
    EXPECT_EQ(images() - before, 34);
    clearScreens();
}

TEST_F(Workshop, AKindOfQualityFourAsksFirst) {
    setItems(makeMap({{"50013", 3}}));
    auto& view = open<ChongZhuView>(ChongZhuView::kViewName, {}, makeTable(),
                                    makeMap({{"items/dismantlingManyItems", refused()}}));
    view.showPage(ChongZhuView::kDismantlePage);
    view.quickSelect();
    view.dismantle();
    advance(0.3);
    // The request is held until the question is answered, so none may be sent at this point.
    EXPECT_TRUE(sent("items/dismantlingManyItems").empty());
    ViewBase* box = nullptr;
    // The question box lies in the message layer and not on the view stack, so getStackTopView
    // would not find it.
    for (const Ref<engine::Node>& child : ui_->messageLayer().getChildren())
        if (auto* v = dynamic_cast<ViewBase*>(child.get());
            v && v->getViewName() == "common.message_box")
            box = v;
    ASSERT_NE(box, nullptr);
}

// --- Suit effects ----------------------------------------------------------------------------

std::vector<std::string> blockShape(const std::vector<BWSuitEffPanel::Block>& blocks) {
    // Turns each block into suit, pieces and star lines, with an asterisk after a highlighted
    // star. "4x2:01*2345" is the two-piece block of suit 4 with lines for stars 0 to 5 and star 1
    // highlighted.
    std::vector<std::string> out;
    for (const auto& b : blocks) {
        std::string s = std::to_string(b.suitId) + "x" + std::to_string(b.pieces) + ":";
        for (const auto& l : b.lines)
            s += std::to_string(l.star) + (l.highlighted ? "*" : "");
        out.push_back(s);
    }
    return out;
}

TEST_F(Workshop, SuitEffectsByForm) {
    // Hero 1: three pieces of suit 4 at stars 2, 3 and 1 and a piece of suit 1; hero 2 all four
    // of suit 4; hero 3 two of the unstarred suit 1; hero 4 nothing.
    const Value record = makeMap({{"1", entry(40013, 1, 1, 2)},
                                  {"2", entry(40014, 1, 1, 3)},
                                  {"3", entry(40015, 1, 1, 1)},
                                  {"4", entry(40004, 1, 1, 0)},
                                  {"5", entry(40013, 1, 2, 2)},
                                  {"6", entry(40014, 1, 2, 3)},
                                  {"7", entry(40015, 1, 2, 1)},
                                  {"8", entry(40016, 1, 2, 4)},
                                  {"9", entry(40001, 1, 3)},
                                  {"10", entry(40002, 1, 3)}});
    // With the second argument true, the first is a suit id: both blocks are listed and nothing is
    // highlighted. Otherwise it is a hero id. Three pieces reach only the two-piece block, four
    // reach both. The highlight follows the lowest star among the suit's pieces: 2, 3, 1 and 4
    // give star 1. The single suit 1 piece of hero 1 forms no block.
    const struct {
        const char* name;
        std::vector<Value> args;
        std::vector<std::string> shape;
    } cases[] = {
        {"bag form", {Value(4), Value(true)}, {"4x2:012345", "4x4:012345"}},
        {"three of suit 4 and one other", {Value(1)}, {"4x2:01*2345"}},
        {"four of suit 4", {Value(2)}, {"4x2:01*2345", "4x4:01*2345"}},
        {"an unstarred suit", {Value(3)}, {"1x2:0*"}},
        {"no treasure", {Value(4)}, {}},
        {"no card id", {}, {}},
    };
    // Only the first case goes through open(), which also starts the server and the city. The
    // later ones clear the screens, stack the panel again and set view_ themselves.
    bool first = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (first) {
            open<BWSuitEffPanel>(BWSuitEffPanel::kViewName, c.args, record);
            first = false;
        } else {
            clearScreens();
            ui_->stackUI(BWSuitEffPanel::kViewName, c.args);
            advance(0.6);
            view_ = ui_->getStackTopView();
        }
        auto* view = dynamic_cast<BWSuitEffPanel*>(view_);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(blockShape(view->shownBlocks()), c.shape);
        // The notice must show exactly when there are no blocks, so every case checks it in one
        // direction or the other.
        EXPECT_EQ(shownAt("sm_not_any_suit_effec"), c.shape.empty());
    }
}

TEST(WorkshopSuitEffects, ASkillWithoutAShortTextShowsNoEffect) {
    // This test has no fixture, so it loads the config itself and resets the derived lookups at
    // its end.
    ASSERT_TRUE(tsv::load(GAME_RES_DIR "/config").ok());
    easy::loadConfig();
    const auto blocks = BWSuitEffPanel::blocks({{4, {4, -1}}});
    // Four pieces of suit 4 give the two-piece and the four-piece block, and index 1 is the
    // four-piece one.
    ASSERT_EQ(blocks.size(), 2u);
    ASSERT_FALSE(blocks[1].lines.empty());
    const Value skill = tsv::commonRow("skill_common", 120);
    // The presence of desc_short decides whether an effect is shown, but the text itself comes
    // from desc. Without desc_short the line ends after the colon and space.
    const std::string effect = skill.isTable() && !skill.get("desc_short").isNil()
                                   ? langtool::getStr(skill.get("desc"))
                                   : std::string();
    EXPECT_EQ(blocks[1].lines[0].text, "0" + langtool::getStr("star") + ": " + effect);
    easy::resetDerivedLookups();
}

}  // namespace
