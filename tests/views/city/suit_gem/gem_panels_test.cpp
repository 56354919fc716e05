// The suit screen's gem choice and socketed-gem panels and the hero gem screen with its upgrade
// and wash panels, on the real view stack against the loopback server.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/scroll_view.h"
#include "gem_fixture.h"
#include "stub_views.h"
#include "uieasy/item_easy_art.h"
#include "utils/langtool.h"
#include "views/city/suit_gem/gem_update_panel.h"
#include "views/city/suit_gem/gem_view.h"
#include "views/city/suit_gem/gem_wash_panel.h"
#include "views/city/suit_gem/suit_gem_info_panel.h"
#include "views/city/suit_gem/suit_gem_select_panel.h"
#include "views/city/suit_gem/suit_view.h"

namespace {

using suit::SlotKind;
using test::gemRecord;
using test::treasureEntry;
using ::testing::ElementsAre;

// Hero 1 wears 40001 (gem 10, grade 5 at level 5), 40002 (no gem) and 40003 (gem 11, grade 5
// at level 10); hero 2 wears 40004 with gem 12 (grade 6, attribute 2); 40008 lies unworn with
// gem 13 (grade 6, attribute 1). Free: 14 (grade 6, attribute 3), 15 (grade 6, level 2), 16 and
// 17 (grade 2, 17 locked).
Value treasures() {
    // The third argument is the wearing hero, 0 for none, and the last one the socketed gems. This
    // list and the holder in gems() state the same link from both ends, so change them together.
    return makeMap({{"1", treasureEntry(40001, 1, 1, 0, makeList({10}))},
                    {"2", treasureEntry(40002, 1, 1)},
                    {"3", treasureEntry(40003, 1, 1, 0, makeList({11}))},
                    {"4", treasureEntry(40004, 1, 2, 0, makeList({12}))},
                    {"5", treasureEntry(40008, 1, 0, 0, makeList({13}))}});
}
// The holders 1, 3, 4 and 5 are keys of treasures(). Item 70015 is grade 5, 70016 grade 6 and
// 70012 grade 2.
Value gems() {
    return makeMap({{"10", gemRecord(70015, 5, 1)},
                    {"11", gemRecord(70015, 10, 3)},
                    {"12", gemRecord(70016, 3, 4, 2)},
                    {"13", gemRecord(70016, 3, 5, 1)},
                    {"14", gemRecord(70016, 1, 0, 3)},
                    {"15", gemRecord(70016, 2, 0, 1)},
                    {"16", gemRecord(70012, 1, 0, 3)},
                    {"17", gemRecord(70012, 1, 0, 3, 1)}});
}

class GemPanels : public test::GemFixture {
public:
    // The records are in the store before the server starts and the screen opens, so the suit
    // screen is built from them at once. It opens on hero 1.
    SuitView& openSuit(Value actions = makeTable()) {
        setTreasures(treasures());
        setGems(gems());
        merge(makeMap({{"autoStore", makeMap({{"1", makeMap({{"991", 20}})}})}}));
        startServer(std::move(actions));
        openCity();
        ui_->stackUI("city.suit_gem.suit", {Value(1)});
        advance(0.6);
        suit_ = dynamic_cast<SuitView*>(ui_->getStackTopView());
        EXPECT_NE(suit_, nullptr);
        return *suit_;
    }
    // The gem screen is stacked over the suit screen, so suit_ stays valid beneath it and is on
    // top again when the gem screen closes.
    GemView& openGems(int64_t hero, int64_t gemId, Value actions = makeTable()) {
        openSuit(std::move(actions));
        ui_->stackUI("city.suit_gem.gem", {Value(hero), Value(gemId)});
        advance(0.6);
        gems_ = dynamic_cast<GemView*>(ui_->getStackTopView());
        EXPECT_NE(gems_, nullptr);
        return *gems_;
    }
    // Gives the panel only if it is the host's single child and of the asked type. Null therefore
    // also exposes an old panel left beside a new one.
    template <class T>
    T* hosted(engine::Node* host) const {
        const auto children = host->getChildren();
        return children.size() == 1 ? dynamic_cast<T*>(children.front().get()) : nullptr;
    }
    template <class T>
    T* suitPanel() const {
        return hosted<T>(suit_->panelHost());
    }
    template <class T>
    T* gemPanel() const {
        return hosted<T>(gems_->panelHost());
    }
    // Accepts a null view, so a failed lookup ends as a failed expectation instead of a crash.
    static engine::Node* in(ViewBase* v, std::string_view path) {
        return v ? v->getResourceNode(path) : nullptr;
    }
    // A missing node counts as hidden, so tests first make sure that the panel itself exists.
    static bool shown(ViewBase* v, std::string_view path) {
        engine::Node* n = in(v, path);
        return n && n->isVisible();
    }
    // Whether the last request of the action carried these fields, as JSON.
    ::testing::AssertionResult lastSent(std::string_view action, std::string_view fields) const {
        // Both sides are decoded before comparing, so key order and spacing don't matter, but an
        // extra or missing field does. A request that can't be decoded becomes nil and fails the
        // match; the expected text must be valid JSON.
        const std::vector<std::string> all = sent(action);
        if (all.empty()) return ::testing::AssertionFailure() << action << " was not sent";
        if (deepEquals(jsonDecode(all.back()).valueOr(Value()), jsonDecode(fields).value()))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << action << " sent " << all.back();
    }

    // The suit screen's messages in the order posted.
    std::vector<std::string> socketPosts() const {
        std::vector<std::string> out;
        // Keeps the two kinds in one list, so that their relative order can be checked; postedOf()
        // shows one name only.
        for (const std::string& p : posted_)
            if (p.starts_with(suit::kShowCp) || p.starts_with(suit::kResetCenter)) out.push_back(p);
        return out;
    }

    // Both pointers only observe views that the stack holds; they are set by openSuit() and
    // openGems().
    SuitView* suit_ = nullptr;
    GemView* gems_ = nullptr;
};

// Lists the ids in the order of the panel's items, so a comparison checks sorting and filtering
// together.
std::vector<int64_t> idsOf(const SuitGemSelectPanel& panel) {
    std::vector<int64_t> out;
    for (const auto& item : panel.items())
        out.push_back(item.entry.gemId.asInt());
    return out;
}

TEST_F(GemPanels, TheChoiceGroupsByQualityFreeGemsFirstAndFiltersByAttribute) {
    openSuit();
    // The hero's second treasure, 40002, has no gem, so its slot opens the choice panel rather
    // than the panel of a socketed gem.
    tapNode(suit_->slot(SlotKind::Gem, 2).node);
    auto* choice = suitPanel<SuitGemSelectPanel>();
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->treasure(), Value(2));
    // Grade 6: the free 15 (attribute 1) and 14 (3), then 13 in the higher treasure, then 12;
    // grade 5 by treasure; grade 2 the locked 17 first.
    EXPECT_EQ(idsOf(*choice), (std::vector<int64_t>{15, 14, 13, 12, 11, 10, 17, 16}));
    // The first gem of the list is chosen without a tap; it is free, hence the equip button and no
    // exchange.
    EXPECT_EQ(choice->chosen(), Value(15));
    // Quality 6 is titled "SS".
    EXPECT_EQ(textOf(in(choice, "panel_content.sc_items")->getChildByPath("title_6.lab_title")),
              "SS" + langtool::getUIStr(Value("sm_zizhi")));
    EXPECT_TRUE(shown(choice, "panel_content.btn_equip"));
    EXPECT_FALSE(shown(choice, "panel_content.btn_exchange"));

    // Attribute 2 holds only gem 12, which hero 2 wears: it offers the exchange; hidden by the
    // tick box it leaves nothing, and the box stays.
    tapNode(in(choice, "panel_content.panel_attr.btn_2"));
    EXPECT_EQ(choice->chosen(), Value(12));
    EXPECT_TRUE(shown(choice, "panel_content.btn_exchange"));
    EXPECT_FALSE(shown(choice, "panel_content.btn_equip"));
    // The button of the current filter is disabled, so it cannot be pressed again.
    EXPECT_FALSE(
        dynamic_cast<engine::Widget*>(in(choice, "panel_content.panel_attr.btn_2"))->isEnabled());
    // Gem 12 is the only one left under this filter, so hiding worn gems empties the list. The
    // tick box must stay visible, or the player could not undo that.
    tapNode(in(choice, "panel_content.chk_hide_equip"));
    EXPECT_TRUE(shown(choice, "panel_content.panel_nothing"));
    EXPECT_TRUE(shown(choice, "panel_content.chk_hide_equip"));
    EXPECT_TRUE(shown(choice, "panel_content.sm_hide_equip_gem"));
    EXPECT_FALSE(shown(choice, "panel_content.btn_equip"));
    EXPECT_FALSE(shown(choice, "panel_content.btn_exchange"));
    // An empty list also clears the choice; gem 12 must not stay chosen behind the hidden buttons.
    EXPECT_TRUE(choice->chosen().isNil());
}

TEST_F(GemPanels, TheChoiceMovesAnUnwornGemInOneRequestAndTakesAWornOneFromItsHero) {
    // These replies succeed without changing records, so gem 13 stays in treasure 5 and the second
    // half starts from the same store.
    Value actions = makeMap({{"treasure/wearGem", makeList({test::gemOk()})},
                             {"treasure/unWearGem", makeList({test::gemOk()})}});
    openSuit(actions);
    tapNode(suit_->slot(SlotKind::Gem, 2).node);
    auto* choice = suitPanel<SuitGemSelectPanel>();
    ASSERT_NE(choice, nullptr);
    tapNode(in(choice, "panel_content.panel_attr.btn_1"));
    tapNode(in(choice, "panel_content.sc_items")->getChildByName("gem_13"));
    // Gem 13 sits in treasure 5, which no hero wears, so it is offered like a free gem although it
    // has a holder.
    ASSERT_TRUE(shown(choice, "panel_content.btn_equip"));
    tapNode(in(choice, "panel_content.btn_equip"));
    // Moving it takes the wear request alone; nothing is taken out first.
    EXPECT_TRUE(sent("treasure/unWearGem").empty());
    EXPECT_TRUE(lastSent("treasure/wearGem", R"({"treasureId": 2, "gemId": 13, "pos": 1})"));
    // The power change is posted before the reset of the centre.
    EXPECT_THAT(socketPosts(), ElementsAre(::testing::StartsWith("suit_view_show_cp {\"fromCp\""),
                                           "reset_suit_view_center"));

    // Dropping the first move's messages lets the later check count those of the exchange alone.
    posted_.clear();
    // The panel is looked up again because the suit screen was reset after the first request and
    // the old pointer may be stale.
    choice = suitPanel<SuitGemSelectPanel>();
    ASSERT_NE(choice, nullptr);
    tapNode(in(choice, "panel_content.panel_attr.btn_2"));
    tapNode(in(choice, "panel_content.btn_exchange"));
    MessageBox* box = messageBox();
    ASSERT_NE(box, nullptr);
    const std::string content = box->contentText();
    // The box must name hero 2, who would lose the gem.
    EXPECT_NE(content.find(uieasy::cardNameText(Value(2)).value_or("?")), std::string::npos)
        << content;
    tapNode(box->btnConfirm());
    EXPECT_TRUE(lastSent("treasure/unWearGem", R"({"gemId": 12})"));
    EXPECT_TRUE(lastSent("treasure/wearGem", R"({"treasureId": 2, "gemId": 12, "pos": 1})"));
    // Over the whole test: one request for the move, then two for the exchange, taking the gem out
    // before putting it in.
    EXPECT_THAT(received(),
                ElementsAre("treasure/wearGem", "treasure/unWearGem", "treasure/wearGem"));
    // The exchange needs two requests but resets the centre just once.
    EXPECT_THAT(postedOf(suit::kResetCenter), ElementsAre("reset_suit_view_center"));
}

TEST_F(GemPanels, TheSocketedGemOpensTheGemScreenAndComesOut) {
    // The gem screen is replaced by a stub that notes how it was opened, so this test depends only
    // on the arguments passed to it.
    test::StubViews stubs({"city.suit_gem.gem"});
    openSuit(makeMap({{"treasure/unWearGem", makeList({test::gemOk()})}}));
    // Slot 1 holds gem 10, so the same kind of tap opens the socketed-gem panel here.
    tapNode(suit_->slot(SlotKind::Gem, 1).node);
    auto* info = suitPanel<SuitGemInfoPanel>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->gemId(), Value(10));
    EXPECT_FALSE(textOf(in(info, "panel_content.lab_name")).empty());
    tapNode(in(info, "panel_content.btn_unload"));
    EXPECT_TRUE(lastSent("treasure/unWearGem", R"({"gemId": 10})"));
    EXPECT_THAT(socketPosts(),
                ElementsAre(::testing::StartsWith("suit_view_show_cp"), "reset_suit_view_center"));
    // A reply without records merges nothing: the gem stays, and so does its panel.
    info = suitPanel<SuitGemInfoPanel>();
    ASSERT_NE(info, nullptr);
    tapNode(in(info, "panel_content.btn_peiyang"));
    // The line holds the view's name, hero 1 and gem 10, the arguments that openGems() passes as
    // well.
    EXPECT_THAT(stubs.openedLines(), ElementsAre("city.suit_gem.gem 1 10"));
}

TEST_F(GemPanels, TheGemScreenSelectsItsTargetAndFollowsHeroesAndPositions) {
    GemView& view = openGems(1, 11);
    // Gem 11 sits at position 3: selected, with the upgrade panel.
    EXPECT_EQ(view.selection().position, 3);
    auto* up = gemPanel<GemUpdatePanel>();
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->gemId(), Value(11));
    // The two empty cases differ: position 2 has a treasure without a gem, while hero 1 wears no
    // treasure at position 4.
    EXPECT_EQ(view.position(2).status, GemView::Status::NoGem);
    EXPECT_EQ(view.position(4).status, GemView::Status::NoSuit);
    EXPECT_EQ(view.spinePath(), "res/spine/gem/gem_5_1/gem_5_1.skel");

    // The wash tab replaces the upgrade panel and follows the next position by resetView.
    tapNode(in(&view, "btn_xl_func"));
    auto* wash = gemPanel<GemXLPanel>();
    ASSERT_NE(wash, nullptr);
    tapNode(view.position(1).node);
    // Comparing pointers proves that the panel was reused and only given the new gem.
    EXPECT_EQ(gemPanel<GemXLPanel>(), wash);
    EXPECT_EQ(wash->gemId(), Value(10));

    // Hero 3 carries no gem: refused. Hero 2's noted position 1 is empty: its gem at 4.
    tapNode(view.heroCell(Value(3)));
    EXPECT_THAT(toasts(), ElementsAre(langtool::getStr(Value("no_equip_any_gem"))));
    // A refused hero leaves the selection as it was, so the screen never points at a hero without
    // gems.
    EXPECT_EQ(view.selection().heroId, Value(1));
    clearToasts();
    tapNode(view.heroCell(Value(2)));
    // Treasure 40004 is at position 4, so that is where hero 2's only gem is found; the wash tab
    // stays open across the change.
    EXPECT_EQ(view.selection().position, 4);
    EXPECT_EQ(wash->gemId(), Value(12));
}

TEST_F(GemPanels, ConfirmingTheEmptySocketClosesOnItAndTheSuitScreenSelectsIt) {
    GemView& view = openGems(1, 10);
    // Hero 1's treasure at position 2 has no gem, so the tap asks whether to go and equip one.
    tapNode(view.position(2).node);
    MessageBox* box = messageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->contentText(), langtool::getStr(Value("no_gem_go_to_equip")));
    tapNode(box->btnConfirm());
    advance(0.3);
    EXPECT_THAT(postedOf(suit::kSyncSelect), ElementsAre("suit_view_sync_select 1 2 2 null"));
    // Confirming closes the gem screen, so the suit screen below is on top again, the very same
    // object as before.
    EXPECT_EQ(ui_->getStackTopView(), suit_);
    EXPECT_EQ(suit_->markedSlot(), std::pair(SlotKind::Gem, int64_t{2}));
    // The marked socket is empty, so the suit screen shows the choice panel for it.
    EXPECT_NE(suitPanel<SuitGemSelectPanel>(), nullptr);
}

TEST_F(GemPanels, FoodMarksStopAtTheTopLevelAndTheEatSendsThemInIdOrder) {
    Value eaten = gemRecord(70015, 7, 1);
    // The reply raises gem 10 to level 7 by replacing its record. The deletion is then written
    // into the same reply in place, since get() returns a shared table and position 1 is the first
    // reply.
    Value actions = makeMap(
        {{"gem/eat",
          makeList({test::gemOk(makeMap({{"3", makeMap({{"44", makeMap({{"10", eaten}})}})}}))})}});
    // The reply also removes gem 16.
    actions.get("gem/eat").get(1).get("data").set(
        "autoStoreDel", makeMap({{"3", makeMap({{"44", makeMap({{"16", 1}})}})}}));
    openGems(1, 10, actions);
    auto* up = gemPanel<GemUpdatePanel>();
    ASSERT_NE(up, nullptr);
    // Free and unlocked: 15, 14 (grade 6) and 16; never the locked 17 or a socketed gem.
    EXPECT_EQ(up->foodOrder(), (std::vector<Value>{Value(15), Value(14), Value(16)}));
    EXPECT_EQ(textOf(in(up, "lab_exp")), "0/165");

    tapNode(in(up, "btn_show_up"));
    ASSERT_TRUE(up->foodShown());
    tapNode(in(up, "btn_up"));
    // With no gem marked the button only gives a hint.
    EXPECT_THAT(toasts(), ElementsAre(langtool::getStr(Value("gem_tip_select_eat_gems"))));
    clearToasts();

    // 14 gives 800: past the next level's 165, the bar full; 15 then reaches level 10.
    tapNode(up->foodIcon(Value(14)));
    // The text shows the full surplus, 800 of 165, while the bar stops at 100 percent.
    EXPECT_EQ(textOf(in(up, "lab_exp")), "800/165");
    EXPECT_EQ(dynamic_cast<engine::LoadingBar*>(in(up, "bar_exp"))->getPercent(), 100);
    EXPECT_FALSE(up->atMax());
    tapNode(up->foodIcon(Value(15)));
    // Gems 14 and 15 together reach the top level, where no next level is left to count towards,
    // so the label disappears.
    EXPECT_TRUE(up->atMax());
    EXPECT_FALSE(shown(up, "lab_exp"));
    tapNode(up->foodIcon(Value(16)));
    EXPECT_THAT(toasts(), ElementsAre(langtool::getStr(Value("gem_can_upgrade_to_highest_level"))));
    // Once the top is reached, further marks are refused with a toast, so no gem is eaten for
    // nothing.
    EXPECT_FALSE(up->marked(Value(16)));
    clearToasts();
    // Taking a mark back must lower the forecast again; only then can gem 16 be marked.
    tapNode(up->foodIcon(Value(15)));
    EXPECT_FALSE(up->atMax());
    tapNode(up->foodIcon(Value(16)));
    EXPECT_TRUE(up->marked(Value(16)));

    engine::Node* kept = up->foodIcon(Value(14));
    tapNode(in(up, "btn_up"));
    EXPECT_TRUE(lastSent("gem/eat", R"({"gemId": 10, "gemIds": [14, 16]})"));
    // The reply deletes only gem 16, so 14 stays in the list although it was sent: the list
    // follows the store, not the request.
    EXPECT_EQ(up->foodOrder(), (std::vector<Value>{Value(15), Value(14)}));
    // The icon is the same node as before, so the list is updated in place, while its mark is
    // cleared after the eat.
    EXPECT_EQ(up->foodIcon(Value(14)), kept);
    EXPECT_FALSE(up->marked(Value(14)));
    EXPECT_THAT(postedOf(gem::kAttributesChange), ElementsAre("gem_attributes_change"));
    EXPECT_EQ(postedOf(suit::kShowCp).size(), 1u);
}

TEST_F(GemPanels, AWashPaysForItsKeptLinesSendsTheOthersAndKeepsATopRoll) {
    Value washed =
        gemRecord(70015, 10, 3, 1, 0, makeList({0, 1, 0, 1, 0}), makeList({6, 3, 4, 5, 2}));
    Value actions =
        makeMap({{"gem/wash", makeList({test::gemOk(makeMap(
                                  {{"3", makeMap({{"44", makeMap({{"11", washed}})}})}}))})}});
    openGems(1, 11, actions);
    tapNode(in(gems_, "btn_xl_func"));
    auto* wash = gemPanel<GemXLPanel>();
    ASSERT_NE(wash, nullptr);
    // The price depends on the lines kept: 4 with none, 12 with two.
    EXPECT_EQ(wash->order().cost.count, 4);
    tapNode(wash->control(2));
    tapNode(wash->control(4));
    EXPECT_EQ(wash->order().count, 2);
    EXPECT_EQ(wash->order().cost.count, 12);
    ASSERT_NE(in(wash, "panel_cost")->getChildByName("node_cost"), nullptr);

    // Tapped directly because tapNode() lets 0.6 seconds pass, by which time the half-second touch
    // block would be over.
    engine::touch::tap(engine::touch::centreOf(*in(wash, "btn_xl")));
    settle();
    advance(0.1);
    EXPECT_TRUE(lastSent("gem/wash", R"({"gemId": 11, "attrIdxs": [0, 2, 4],
                             "attrAttrLock": [false, true, false, true, false]})"));
    // The reply's effect blocks touches for half a second; then line 1's grade-6 roll is kept.
    EXPECT_TRUE(shown(wash, "panel_cant_touch"));
    advance(0.5);
    EXPECT_FALSE(shown(wash, "panel_cant_touch"));
    EXPECT_TRUE(wash->control(1)->isSelected());
    EXPECT_TRUE(wash->control(2)->isSelected());
    EXPECT_FALSE(wash->control(3)->isSelected());
    EXPECT_THAT(postedOf(gem::kAttributesChange), ElementsAre("gem_attributes_change"));

    // Every line kept: nothing to wash.
    for (size_t k : {3, 5})
        tapNode(wash->control(k));
    EXPECT_EQ(wash->order().cost.count, 0);
    tapNode(in(wash, "btn_xl"));
    EXPECT_THAT(toasts(), ElementsAre(langtool::getStr(Value("gem_tip_select_one_attr"))));
    // The count is still that of the first wash, so the last press sent nothing.
    EXPECT_EQ(sent("gem/wash").size(), 1u);
}

}  // namespace
