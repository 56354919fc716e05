// The bag on the real view stack against the loopback server: its tabs and sections, the
// selection and the refresh, the use chain's tips and requests, the count dialogs' limits and
// buttons, the treasure and gem panels and the gem lock.

#include "views/city/bag/bag_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ctime>
#include <set>
#include <string>
#include <vector>

#include "base/json.h"
#include "engine/ui/button.h"
#include "engine/ui/list_view.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "scoped_env.h"
#include "stub_views.h"
#include "utils/easy/config.h"
#include "utils/langtool.h"
#include "views/city/bag/bag_actions.h"
#include "views/city/bag/bag_bw_panel.h"
#include "views/city/bag/bag_gem_panel.h"
#include "views/city/bag/item_choose_panel.h"
#include "views/city/bag/item_sell_panel.h"
#include "views/city/bag/item_synth_panel.h"
#include "views/city/bag/item_use_panel.h"
#include "views/city/city_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Opens the real bag view for a prepared player and drives it as a user would, by clicks and
// dialog confirms. It then checks what is drawn, which toasts appear and which requests reach the
// server. The canned replies are given when the server starts, which must come before the city and
// the bag are opened. Time moves through advance, and settle waits for a reply. Screens outside a
// test's interest are replaced by stubs that record their arguments. Server data merged by hand
// reaches the bag once its refresh message is posted.
constexpr std::string_view kBag = "city.bag.bag";
constexpr std::string_view kAwards = "common.awards_display";

// A successful reply: code 0 around the data. A refusal is the same kind of map with another code,
// as the gem lock test uses.
Value ok(const Value& data = makeTable()) {
    return makeMap({{"code", 0}, {"data", data}});
}

// Builds a gem record by position: level first, item id fifth, then the attribute lines, the
// holding treasure and the lock flag. The number of base lines can be one or two; one further line
// with a different last field is always added.
Value gem(int64_t item, int64_t level, int64_t holder, int64_t locked, int baseLines = 2) {
    Value lines = makeList({makeList({1, 1, 100, 1000, 0})});
    if (baseLines == 2) lines.asTable().append(makeList({2, 2, 50, 500, 0}));
    lines.asTable().append(makeList({5, 3, 40, 100, 3}));
    return makeList({level, 0, 0, 0, item, lines, holder, locked, makeList({0, 0, 0, 0, 0})});
}

// Wraps data the way a reply carries it: under autoStore, item counts sit in "1" and the player's
// module records in "3".
Value itemsAndRecords(const Value& items, const Value& modules) {
    return makeMap({{"autoStore", makeMap({{"1", items}, {"3", modules}})}});
}

// Fixture with a player who owns something for the cases below, and helpers that read the open bag
// through view_. The helpers need open() to have run first.
class BagViewTest : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        // The timed chests' lines depend on the local day, so the zone is fixed before the bag is
        // opened.
        zone_.emplace("TZ", "UTC");
        tzset();
        easy::loadConfig();
        // The starting player. Gem 3 sits in treasure 1 and treasure 1 is worn, which the lists
        // must respect. Frame 2005 is owned for good, while 2004 is there as an item alone. Timed
        // entry 1 was last opened long ago and entry 2 on the test's own day, so one can be opened
        // and the other cannot.
        merge(itemsAndRecords(
            makeMap({{"901", 3},
                     {"914", 2},
                     {"910", 5},
                     {"940", 2},
                     {"941", 5},
                     {"920", 1},
                     {"943", 1},
                     {"949", 4},
                     {"2004", 1},
                     {"2005", 1},
                     {"944", 7},
                     {"631", 1},
                     {"50001", 3}}),
            makeMap({{"22", makeMap({{"1", makeList({5, 40001, 1, 0, makeList({})})},
                                     {"2", makeList({1, 40002, 0, 0, makeList({})})},
                                     {"3", makeList({1, 40013, 0, 0, makeList({})})}})},
                     {"44", makeMap({{"1", gem(70014, 3, 0, 0)},
                                     {"2", gem(70012, 1, 0, 0, 1)},
                                     {"3", gem(70013, 1, 1, 0)}})},
                     {"35", makeMap({{"2005", 1}})},
                     {"66", makeMap({{"1", makeList({1, 942, "20200101", 1})},
                                     {"2", makeList({1, 942, "20260303", 2})}})}})));
    }
    void TearDown() override {
        // The zone goes back before the base fixture closes, with tzset after it so the library
        // notices.
        zone_.reset();
        tzset();
        CityFixture::TearDown();
    }
    // Starts the server with the replies, opens the city, stacks the bag and waits until it has
    // opened. Tests that pass no replies must not depend on any request being answered.
    BagView& open(Value actions = makeTable()) {
        startServer(std::move(actions));
        openCity();
        ui_->stackUI(kBag);
        advance(0.6);
        view_ = dynamic_cast<BagView*>(ui_->getStackTopView());
        // A fatal assertion cannot be used in a function that returns a value, so this is an
        // EXPECT.
        EXPECT_NE(view_, nullptr);
        return *view_;
    }
    // Paths are given from below resNode, the root of the view's layout.
    engine::Node* part(std::string_view path) const {
        return view_->getChildByPath("resNode." + std::string(path));
    }
    std::string label(std::string_view path) const {
        auto* t = dynamic_cast<engine::Text*>(part(path));
        return t ? t->getString() : "<none>";
    }
    // Titles and entries share one list, so titles are picked out by their node name. They come
    // back in the order shown.
    std::vector<std::string> titles() const {
        std::vector<std::string> out;
        auto* list = dynamic_cast<engine::ListView*>(part("panel_list.li_content"));
        for (engine::Widget* item : list->getItems())
            if (item->getName() == "panel_title")
                out.push_back(
                    dynamic_cast<engine::Text*>(item->getChildByName("lab_title"))->getString());
        return out;
    }
    // The entries' keys in the tab's order, as text, since numbers and keys like "r1" are mixed.
    std::vector<std::string> keys() const {
        std::vector<std::string> out;
        for (const Value& k : view_->tabKeys())
            out.push_back(textOrNumberText(k));
        return out;
    }
    std::string selected() const { return textOrNumberText(view_->selectedKey()); }
    template <class T>
    T* topView() const {
        return dynamic_cast<T*>(ui_->getStackTopView());
    }
    // A missing node counts as not shown, so a check for absence also passes when the node was
    // never made.
    bool shown(engine::Node* n) const { return n && n->isVisible(); }
    // The treasure and gem panels are added under one shared node and are found by view name; null
    // means the panel is not there.
    engine::Node* sidePanel(const char* name) const {
        return part("panel_right.panel_right_others")->getChildByName(name);
    }
    // Closes what stands over the bag and the toasts.
    void dismiss() {
        // Closes from the top down and stops at the bag, or when no view is left. It counts on
        // each onClose taking its view off the stack.
        while (ViewBase* top = ui_->getStackTopView()) {
            if (top == view_) break;
            top->onClose();
        }
        // Toast checks compare the whole list, so old toasts must go before the next step.
        ui_->messageLayer().removeAllChildren();
        advance(0.5);
    }

    // Held as optional so TearDown can end the override before the base fixture closes.
    std::optional<test::ScopedEnv> zone_;
    // Not owned: the view belongs to the view stack. Null until open() has run.
    BagView* view_ = nullptr;
};

TEST_F(BagViewTest, TheFirstTabListsItsSectionsAndSelectsItsFirstEntry) {
    open();
    EXPECT_EQ(view_->currentTab(), "btn_xiaohao");
    // The button of the current tab is disabled, which marks the tab and stops a second press.
    EXPECT_FALSE(dynamic_cast<engine::Widget*>(part("node_ani_left.btn_xiaohao"))->isEnabled());
    // The rules give functional items index 7, yet they are the sixth title here: a section
    // without entries gets no title.
    EXPECT_THAT(titles(), ElementsAre("Item fragments", "Chests", "Event items", "Supplies",
                                      "Materials", "Functional items"));
    // Chests by quality: 910 (3), then 940 (4), then 920, 942 twice and 943 (5) by key text.
    EXPECT_THAT(keys(), ElementsAre("944", "910", "940", "920", "943", "r1", "r2", "949", "901",
                                    "914", "631", "941", "2004", "2005"));
    // Nothing was clicked yet. The first entry is 944 because item fragments are the first
    // section.
    EXPECT_EQ(selected(), "944");
    EXPECT_FALSE(shown(part("panel_list.panel_nothing")));
    EXPECT_EQ(label("panel_right.lab_name"), "Potion fragment");
    EXPECT_EQ(label("panel_right.panel_common.lab_count"), "Owned: 7");
    // Fragments: sell and combine.
    EXPECT_EQ(label("panel_right.panel_common.btn_left.lab_left"), "Sell");
    EXPECT_EQ(label("panel_right.panel_common.btn_right.lab_right"), "Combine");
    // The sell-all aid is for developer builds only.
    EXPECT_FALSE(shown(part("btn_sell_all")));

    // A chest that is not for sale shows its use button alone; the timed chest its day line.
    view_->onItemClick(Value(910));
    // 910 cannot be sold, so its left button is hidden rather than disabled.
    EXPECT_FALSE(shown(part("panel_right.panel_common.btn_left")));
    EXPECT_TRUE(shown(part("panel_right.panel_common.btn_right")));
    EXPECT_FALSE(shown(part("panel_right.panel_common.panel_tip")));
    view_->onItemClick(Value("r1"));
    // Both timed chests are item 942, but each record is an entry of its own and shows a count of
    // 1.
    EXPECT_EQ(label("panel_right.panel_common.lab_count"), "Owned: 1");
    // The record's day is 20200101, which is not today, so the line says the chest can be opened.
    EXPECT_EQ(label("panel_right.panel_common.panel_tip.lab_tip"), "It can be opened today.");
    view_->onItemClick(Value("r2"));
    // 21:06:58 UTC: 2 h 53 min to the device's midnight.
    EXPECT_EQ(label("panel_right.panel_common.panel_tip.lab_tip"), "It opens again in 2 hours.");
}

TEST_F(BagViewTest, EmptyTabsAndClosedFeaturesGoNowhere) {
    open();
    // The player has no equipment, so this tab is empty. It still becomes the current tab, but
    // with a placeholder, no selection and no right side.
    view_->onChangePage("btn_zhuangbei");
    advance(0.1);
    EXPECT_EQ(view_->currentTab(), "btn_zhuangbei");
    EXPECT_TRUE(shown(part("panel_list.panel_nothing")));
    EXPECT_TRUE(view_->selectedKey().isNil());
    EXPECT_FALSE(shown(part("panel_right")));
    // At level 30 the treasure tab (feature 301, level 35) keeps the tab and tips why.
    view_->onChangePage("btn_baowu");
    advance(0.1);
    // A closed feature is refused before the switch, so the earlier tab stays current and the
    // reason appears as a toast.
    EXPECT_EQ(view_->currentTab(), "btn_zhuangbei");
    ASSERT_FALSE(toasts().empty());
}

TEST_F(BagViewTest, ARefreshRemakesTheChangedIconsAndKeepsTheSelection) {
    open();
    view_->onItemClick(Value(914));
    // The number of icons made so far. The difference after a refresh shows how many were rebuilt.
    const size_t made = view_->iconsMade();
    // Kept as a pointer to check later that this very widget survived the refresh.
    engine::Widget* untouched = view_->iconOf(Value(901));
    // Changes the count of the selected item from 2 to 1 in the player's data, as a server reply
    // would.
    merge(makeMap({{"autoStore", makeMap({{"1", makeMap({{"914", 1}})}})}}));
    // The bag waits for its message.
    EXPECT_EQ(view_->iconsMade(), made);
    view_->postMsg("refreshBagItems");
    advance(0.3);
    // One changed count means one new icon. Rebuilding the whole tab would give a far larger
    // difference.
    EXPECT_EQ(view_->iconsMade(), made + 1);
    // The same pointer, so the entry that did not change kept its widget.
    EXPECT_EQ(view_->iconOf(Value(901)), untouched);
    EXPECT_EQ(selected(), "914");
    EXPECT_EQ(label("panel_right.panel_common.lab_count"), "Owned: 1");
    // Using the last of it selects the tab's first entry.
    merge(makeMap({{"autoStore", makeMap({{"1", makeMap({{"914", 0}})}})}}));
    // A count of 0 removes the entry, so the selection has to move: it goes to 944, as when the
    // tab is first opened.
    view_->postMsg("refreshBagItems");
    advance(0.3);
    EXPECT_EQ(selected(), "944");
    EXPECT_EQ(view_->iconOf(Value(914)), nullptr);
}

TEST_F(BagViewTest, TheUseChainTipsOrSendsOrOpensItsDialog) {
    // The stubs must be in place before the views are opened. They record the name and arguments
    // of each opening in place of the real screens.
    test::StubViews stubs({"city.bag.bag_chose_use", "city.bag.bag_use", std::string(kAwards)});
    // Two replies: the awards of a used chest, and the activation that stores frame 2004 with the
    // value 1.
    open(makeMap({{"items/use", ok(makeMap({{"reward", makeMap({{"10002", 50}})}}))},
                  {"avatarFrame/activeItemAvatarFrame",
                   ok(makeMap({{"autoStore",
                                makeMap({{"3", makeMap({{"35", makeMap({{"2004", 1}})}})}})}}))}}));
    // Clicks an entry and presses its use button, then gives the step time to show a dialog, a
    // toast or a request.
    auto use = [&](const Value& key) {
        view_->onItemClick(key);
        view_->onItemUse();
        advance(0.3);
    };
    // The optional chest opens its dialog; a key chest goes to the count dialog with its key.
    use(Value(920));
    use(Value(940));
    ASSERT_EQ(stubs.opened().size(), 2u);
    // The arguments are the item id and the owned count, here one chest 920.
    EXPECT_EQ(stubs.openedLines()[0], "city.bag.bag_chose_use 920 1");
    EXPECT_EQ(stubs.opened()[1].name, "city.bag.bag_use");
    // The count dialog gets id, count and the item's row, so the third argument can be asked for
    // its itemId.
    EXPECT_EQ(stubs.opened()[1].args.at(1).toInt(), 2);
    EXPECT_EQ(stubs.opened()[1].args.at(2).getInt("itemId"), 940);
    dismiss();
    // Cleared so that the next opening is number 0 again.
    stubs.clear();
    // The timed chest opened today refuses; the other sends its timed key and shows the
    // awards 0.1 s later.
    use(Value("r2"));
    EXPECT_THAT(toasts(), ElementsAre("Opened today already. Come back in 2 hours."));
    // The refusal happens before anything is sent, so no request may have gone out.
    EXPECT_THAT(sent("items/use"), IsEmpty());
    dismiss();
    use(Value("r1"));
    ASSERT_TRUE(settle());
    // settle ends with the reply; the awards come a little later, so a further 0.2 s must pass.
    advance(0.2);
    // The request names the real item 942 and not the list key "r1". The number of the timed entry
    // goes into param.
    EXPECT_THAT(sent("items/use"), ElementsAre(R"({"itemId":942,"param":1})"));
    ASSERT_EQ(stubs.opened().size(), 1u);
    EXPECT_EQ(stubs.opened()[0].name, kAwards);
    EXPECT_EQ(stubs.opened()[0].args.at(2).describe(), "chouka_yq/ck_gxhd.astc");
    dismiss();
    // A frame owned for good is refused; a frame the player lacks is activated.
    use(Value(2005));
    EXPECT_THAT(toasts(), ElementsAre("You own this head frame for good already."));
    dismiss();
    use(Value(2004));
    ASSERT_TRUE(settle());
    // Item and frame have the same id here, and the request carries both.
    EXPECT_THAT(sent("avatarFrame/activeItemAvatarFrame"),
                ElementsAre(R"({"avatarFrameId":2004,"itemId":2004})"));
    EXPECT_THAT(toasts(), ElementsAre("Head frame activated."));
}

TEST_F(BagViewTest, TheGemCapStopsGemOreAndOneOreOpensWithoutADialog) {
    test::StubViews stubs({"city.baowu.gem_smash_stone"});
    Value newGems =
        makeMap({{"autoStore",
                  makeMap({{"1", makeMap({{"943", 0}})},
                           {"3", makeMap({{"44", makeMap({{"21", gem(70015, 1, 0, 0)}})}})}})}});
    open(makeMap({{"items/use", ok(newGems)}}));
    // With exactly the cap of gems the ore is refused.
    Value many = makeTable();
    // The ids 100 to 696 make 597 gems. With the three from SetUp that is exactly the cap of 600,
    // so setRecord adds to the record and does not replace it.
    for (int64_t id = 100; id < 697; ++id)
        many.set(std::to_string(id), gem(70012, 1, 0, 0, 1));
    setRecord(ModulesRecord::gemModule, many);
    view_->onItemClick(Value(943));
    view_->onItemUse();
    EXPECT_THAT(toasts(), ElementsAre("You hold the most gems allowed (600)."));
    dismiss();
    // Back below it, the single ore is used at once and the ore screen gets the new gem.
    bag::playerRecord(44).asTable().clear();
    // The ore is still selected from before, so no new click is needed.
    view_->onItemUse();
    advance(0.1);
    // With a single ore there is no count to choose, so the count dialog must not be on the stack.
    EXPECT_EQ(topView<ItemUsePanel>(), nullptr);
    ASSERT_TRUE(settle());
    advance(0.3);
    EXPECT_THAT(sent("items/use"), ElementsAre(R"({"itemId":943,"param":1})"));
    ASSERT_EQ(stubs.opened().size(), 1u);
    // The ore screen gets pairs of item id and gem id. The record was emptied before the use, so
    // gem 21 from the reply is the one new gem.
    EXPECT_EQ(jsonEncode(stubs.opened()[0].args.at(0)), "[[70015,21]]");
}

TEST_F(BagViewTest, SynthesesAndSalesSendTheirRequestsAndRefreshTheBag) {
    test::StubViews stubs({std::string(kAwards)});
    // The reply leaves 2 fragments, as 12 minus the ten used, and adds treasure 7 with item id
    // 40001.
    const Value fused = makeMap(
        {{"autoStore",
          makeMap(
              {{"1", makeMap({{"50001", 2}})},
               {"3",
                makeMap({{"22", makeMap({{"7", makeList({0, 40001, 0, 0, makeList({})})}})}})}})}});
    // One reply for each of the three actions. The fusion of 944 leaves 1 of 7, since two
    // syntheses at 3 use 6.
    open(makeMap(
        {{"treasure/fusion", ok(fused)},
         {"items/fusion2",
          ok(makeMap({{"autoStore", makeMap({{"1", makeMap({{"944", 1}, {"945", 2}})}})},
                      {"reward", makeMap({{"945", 2}})}}))},
         {"items/sell", ok(makeMap({{"autoStore", makeMap({{"1", makeMap({{"631", 0}})}})}}))}}));
    // The treasure tab needs level 35, so the player is raised before the tab is opened.
    setPlayer({{"level", 60}});
    // Three treasure fragments of the ten a treasure needs: refused here.
    view_->onChangePage("btn_baowu");
    advance(0.3);
    view_->onItemClick(Value(50001));
    view_->onItemHC();
    EXPECT_THAT(toasts(), ElementsAre("Not enough fragments for this treasure."));
    dismiss();
    // Twelve fragments pass the limit of ten. The refresh message keeps 50001 selected, so the
    // button can be pressed again at once.
    merge(makeMap({{"autoStore", makeMap({{"1", makeMap({{"50001", 12}})}})}}));
    view_->postMsg("refreshBagItems");
    advance(0.3);
    view_->onItemHC();
    ASSERT_TRUE(settle());
    advance(0.3);
    // The request names the treasure 40001, not the fragment item 50001 that was clicked.
    EXPECT_THAT(sent("treasure/fusion"), ElementsAre(R"({"configId":40001})"));
    ASSERT_EQ(stubs.opened().size(), 1u);
    // The awards screen is given the treasure as item id and count, built from a reply that has no
    // reward part.
    EXPECT_EQ(jsonEncode(stubs.opened()[0].args.at(0)), R"({"40001":1})");
    // The new treasure is listed after the refresh.
    EXPECT_NE(view_->iconOf(Value("t7")), nullptr);
    dismiss();
    // Item fragments go to the synthesis dialog; its confirm sends the count and the bag redraws.
    view_->onChangePage("btn_xiaohao");
    advance(0.3);
    view_->onItemClick(Value(944));
    view_->onItemHC();
    advance(0.5);
    auto* synth = dynamic_cast<ItemSynthPanel*>(ui_->getStackTopView());
    ASSERT_NE(synth, nullptr);
    // Confirms without changing the count, so the dialog's starting count is what gets sent: 2
    // from 7 fragments at 3 each.
    synth->confirm();
    ASSERT_TRUE(settle());
    advance(0.3);
    EXPECT_THAT(sent("items/fusion2"), ElementsAre(R"({"itemId":944,"times":2})"));
    EXPECT_EQ(ui_->getStackTopView()->getViewName(), kAwards);
    dismiss();
    // The reply's count is on the right side without a click or a refresh message from the test.
    EXPECT_EQ(label("panel_right.panel_common.lab_count"), "Owned: 1");
    // Selling the last one removes the entry.
    view_->onItemClick(Value(631));
    view_->onItemSell();
    advance(0.5);
    auto* sell = dynamic_cast<ItemSellPanel*>(ui_->getStackTopView());
    ASSERT_NE(sell, nullptr);
    sell->confirm();
    ASSERT_TRUE(settle());
    advance(0.3);
    // A sale is sent as a map from item id to count, here the last one of 631.
    EXPECT_THAT(sent("items/sell"), ElementsAre(R"({"items":{"631":1}})"));
    EXPECT_EQ(view_->iconOf(Value(631)), nullptr);
}

// Opens the dialogs straight from the stack, without the bag, so the id and count they are given
// come from the test. The keys still come from the player's items.
TEST_F(BagViewTest, TheCountDialogsClampAndEnableTheirButtons) {
    startServer();
    openCity();
    // Stacks a dialog and returns whatever is on top half a second later. That is null when the
    // dialog has closed itself.
    auto dialog = [&](std::string_view name, std::vector<Value> args) {
        ui_->stackUI(name, std::move(args));
        advance(0.5);
        return ui_->getStackTopView();
    };
    // A button counts as enabled when it is there and takes touches; a missing one counts as
    // disabled.
    auto enabled = [](ViewBase* v, const char* button) {
        auto* b = dynamic_cast<engine::Widget*>(
            v->getChildByPath("resNode.panel_box." + std::string(button)));
        return b && b->isTouchEnabled();
    };
    auto text = [](ViewBase* v, const char* name) {
        auto* t = dynamic_cast<engine::Text*>(
            v->getChildByPath("resNode.panel_box." + std::string(name)));
        return t ? t->getString() : "<none>";
    };
    // 2 chests and 5 keys: two openings.
    ViewBase* use = dialog("city.bag.bag_use", {Value(940), Value(2), makeTable()});
    // The label shows the chosen count and the upper limit. SetUp gives 5 keys, so the 2 chests
    // are the limit.
    EXPECT_EQ(text(use, "lab_shuliang"), "1/2");
    // A step of 10 from 1 would pass the limit and stops at 2. Plus then goes off and minus stays
    // on.
    dynamic_cast<bag::CountDialog*>(use)->step(10);
    EXPECT_EQ(text(use, "lab_shuliang"), "2/2");
    EXPECT_FALSE(enabled(use, "btn_jia"));
    EXPECT_TRUE(enabled(use, "btn_jian"));
    clearScreens();
    // Nothing owned: 0, and OK only closes.
    use = dialog("city.bag.bag_use", {Value(903), Value(0), makeTable()});
    EXPECT_EQ(text(use, "lab_shuliang"), "0/0");
    // At a count of 0 there is nothing to use, so confirm closes the dialog and sends no request.
    dynamic_cast<ItemUsePanel*>(use)->confirm();
    advance(0.1);
    EXPECT_EQ(ui_->getStackTopView(), nullptr);
    EXPECT_THAT(sent("items/use"), IsEmpty());
    // Selling the one owned: only -1 is enabled, and it reaches 0.
    ViewBase* sell = dialog("city.bag.bag_sell", {Value(631), Value(1)});
    EXPECT_EQ(text(sell, "lab_shuliang"), "1/1");
    // The dialog starts at 1 of 1, its top, so the three buttons that raise the count are off.
    EXPECT_FALSE(enabled(sell, "btn_jia"));
    EXPECT_FALSE(enabled(sell, "btn_10"));
    EXPECT_FALSE(enabled(sell, "btn_zuida"));
    EXPECT_TRUE(enabled(sell, "btn_jian"));
    // Selling allows 0 as its lower end, unlike using, so one step down works and then minus goes
    // off as well.
    dynamic_cast<bag::CountDialog*>(sell)->step(-1);
    EXPECT_EQ(text(sell, "lab_shuliang"), "0/1");
    EXPECT_FALSE(enabled(sell, "btn_jian"));
    clearScreens();
    // 7 fragments at 3: two syntheses, starting at two.
    ViewBase* synth = dialog("city.bag.bag_synth", {Value(944), Value(7)});
    // Synthesis starts at its top count, so the add button is off from the beginning.
    EXPECT_EQ(text(synth, "lab_count"), "2/2");
    EXPECT_FALSE(enabled(synth, "btn_add"));
    clearScreens();
    // A key chest without a key closes at once with its tip.
    merge(makeMap({{"autoStore", makeMap({{"1", makeMap({{"941", 0}})}})}}));
    // The dialog is told of 2 chests but finds no key 941 among the items, so it closes by itself
    // and leaves the reason as a toast.
    dialog("city.bag.bag_use", {Value(940), Value(2), makeTable()});
    EXPECT_EQ(ui_->getStackTopView(), nullptr);
    EXPECT_THAT(toasts(), ElementsAre("You have no key for this chest."));
}

TEST_F(BagViewTest, TheChoiceDialogLaysOutItsChoicesAndWaitsForOne) {
    startServer();
    openCity();
    // This is the table's own row and not a copy. The changes made below must be seen by the
    // panel, which looks the chest up by its id.
    const Value chest = tsv::commonRow("item", Value(920));
    // Taken before the row is changed, so both passes of the loop pick from the full list.
    const Value nine = chest.get("attribute1");
    // Five choices fill one row exactly; the sixth starts a second one.
    for (int n : {5, 6}) {
        SCOPED_TRACE(n);
        Value choices = makeTable();
        for (int i = 1; i <= n; ++i)
            choices.asTable().append(nine.get(i));
        choices.asTable().append(makeList({"bad"}));  // no pair: left out
        chest.set("attribute1", choices);
        ui_->stackUI("city.bag.bag_chose_use", {Value(920), Value(1)});
        advance(0.6);
        auto* panel = topView<ItemChoosePanel>();
        ASSERT_NE(panel, nullptr);
        // Must hold before the cells are looked up by number below; the malformed entry appended
        // last is not counted.
        ASSERT_EQ(panel->choices().size(), static_cast<size_t>(n));
        auto* sc =
            dynamic_cast<engine::ScrollView*>(panel->getChildByPath("resNode.panel_box.sc_items"));
        // Cells in the same row share their y position, so the number of different values is the
        // number of rows.
        std::set<double> rows;
        std::vector<double> xs;
        for (int i = 1; i <= n; ++i) {
            engine::Node* cell =
                sc->getInnerContainer()->getChildByName("choice_" + std::to_string(i));
            ASSERT_NE(cell, nullptr);
            rows.insert(cell->getPositionY());
            xs.push_back(cell->getPositionX());
        }
        EXPECT_EQ(rows.size(), n <= 5 ? 1u : 2u);
        if (n == 5) {
            // Centred: as far from the left edge as the last is from the right.
            const double right = sc->getContentSize().width - (xs.back() + 170);
            EXPECT_NEAR(xs.front(), right, 1e-6);
        } else {
            // The sixth cell stands right below the first, so a second row begins at the left and
            // is not centred by itself.
            EXPECT_EQ(xs[5], xs[0]);
        }
        auto* get =
            dynamic_cast<engine::Widget*>(panel->getChildByPath("resNode.panel_box.btn_get"));
        // The button is off until something is chosen. Calling confirm directly gets past the
        // button, so the panel's own check must give the tip.
        EXPECT_FALSE(get->isEnabled());
        panel->confirm();
        EXPECT_THAT(toasts(), ElementsAre("Choose one item first."));
        panel->choose(1);
        EXPECT_TRUE(get->isEnabled());
        // choose counts from 0 while the list counts from 1, so choose(1) is the second choice.
        // The first value of its pair is the item.
        EXPECT_EQ(panel->chosen().describe(), nine.get(2).get(1).describe());
        clearScreens();
    }
    // A level below the chest's own tips instead of sending.
    chest.set("attribute3", Value(40));
    ui_->stackUI("city.bag.bag_chose_use", {Value(920), Value(1)});
    advance(0.6);
    auto* panel = topView<ItemChoosePanel>();
    ASSERT_NE(panel, nullptr);
    // A choice is made first, so the refusal can only come from the level and not from a missing
    // choice.
    panel->choose(0);
    panel->confirm();
    EXPECT_THAT(toasts(), ElementsAre(langtool::getStr(Value("level_not_enough"))));
    EXPECT_THAT(sent("items/use"), IsEmpty());
}

TEST_F(BagViewTest, TreasureAndGemPanelsAndTheGemLock) {
    // High enough for the treasure tab, which stays closed at the starting level of 30.
    setPlayer({{"level", 60}});
    const Value lockedGem =
        makeMap({{"autoStore",
                  makeMap({{"3", makeMap({{"44", makeMap({{"1", gem(70014, 3, 0, 1)}})}})}})}});
    const Value freeGem =
        makeMap({{"autoStore",
                  makeMap({{"3", makeMap({{"44", makeMap({{"1", gem(70014, 3, 0, 0)}})}})}})}});
    // gem/lock has two replies, taken in turn: the first lock succeeds, the second is refused with
    // code 5. The unlock in between has its own reply.
    open(
        makeMap({{"gem/lock", makeList({ok(lockedGem), makeMap({{"code", 5}, {"message", "no"}})})},
                 {"gem/unLock", ok(freeGem)}}));
    view_->onChangePage("btn_baowu");
    advance(0.3);
    EXPECT_EQ(view_->currentTab(), "btn_baowu");
    // Free treasures first.
    EXPECT_THAT(keys(), ElementsAre("50001", "t3", "t2", "t1"));
    view_->onItemClick(Value("t2"));
    auto* bw = dynamic_cast<BagBWPanel*>(sidePanel("city.bag.bag_panel_baowu"));
    ASSERT_NE(bw, nullptr);
    // The treasure's own panel takes the place of the common one, so the two are never shown
    // together.
    EXPECT_FALSE(shown(part("panel_right.panel_common")));
    // Treasure 40002 has one attribute: one line.
    auto* lines = bw->getChildByPath("resNode.panel_bw.panel_desc.li_content");
    ASSERT_NE(lines, nullptr);
    // The second line stays hidden instead of showing an empty attribute.
    EXPECT_TRUE(shown(lines->getChildByName("panel_attr_1")));
    EXPECT_FALSE(shown(lines->getChildByName("panel_attr_2")));
    // Suit 1: its four pieces, only the shown one in colour.
    engine::Node* icons = bw->getChildByPath("resNode.panel_bw.sc_suit.node_icons");
    ASSERT_NE(icons, nullptr);
    std::vector<std::string> grey;
    for (int64_t piece : {40001, 40002, 40003, 40004}) {
        engine::Node* icon = icons->getChildByName("icon_" + std::to_string(piece));
        ASSERT_NE(icon, nullptr) << piece;
        // A program state on the icon marks it as drawn in grey; an icon in colour has none.
        if (icon->getProgramState()) grey.push_back(std::to_string(piece));
    }
    // 40001 is grey although the player owns it as treasure 1. Colour marks the piece being looked
    // at, not what is owned.
    EXPECT_THAT(grey, ElementsAre("40001", "40003", "40004"));
    // A second treasure reuses the panel; a gem replaces it.
    view_->onItemClick(Value("t3"));
    // The same pointer: the panel is refilled for the next treasure, as its shown treasure now
    // being 40013 confirms.
    EXPECT_EQ(sidePanel("city.bag.bag_panel_baowu"), bw);
    EXPECT_EQ(bw->shownTreasure().toInt(), 40013);
    view_->onChangePage("btn_baoshi");
    advance(0.3);
    // Gem 3 is missing because it sits in treasure 1.
    EXPECT_THAT(keys(), ElementsAre("g1", "g2"));
    view_->onItemClick(Value("g1"));
    // The panels share one place, so opening the gem panel takes the treasure panel away. The old
    // pointer bw must not be used from here on.
    EXPECT_EQ(sidePanel("city.bag.bag_panel_baowu"), nullptr);
    auto* gp = dynamic_cast<BagGemPanel*>(sidePanel("city.bag.bag_panel_gem"));
    ASSERT_NE(gp, nullptr);
    // These two texts name the action and not the state: the lock text is shown while the gem is
    // free.
    engine::Node* smLock = gp->getChildByPath("resNode.panel_gem.btn_lock.sm_lock");
    engine::Node* smUnlock = gp->getChildByPath("resNode.panel_gem.btn_lock.sm_unlock");
    const std::string sign(ui::IconName["ImgGemLockSign"]);
    // Looks the sign up anew at each call, because the icon may have been rebuilt since the last
    // one.
    auto listSign = [&] {
        engine::Node* n = view_->iconOf(Value("g1"))->getChildByPath("node_item." + sign);
        return n && n->isVisible();
    };
    auto detailSign = [&] {
        // The large icon on the right carries a sign of its own, which must change together with
        // the one in the list.
        engine::Node* n = part("panel_right.node_icon.node_detail_icon." + sign);
        return n && n->isVisible();
    };
    EXPECT_TRUE(shown(smLock));
    EXPECT_FALSE(shown(smUnlock));
    EXPECT_FALSE(listSign());
    // Lock: the unlock text and both signs; unlock reverses them.
    gp->lockUnLockGem();
    // Signs and texts follow the reply, so they are checked after it has arrived.
    ASSERT_TRUE(settle());
    EXPECT_THAT(sent("gem/lock"), ElementsAre(R"({"gemId":1})"));
    EXPECT_TRUE(shown(smUnlock));
    EXPECT_FALSE(shown(smLock));
    EXPECT_TRUE(listSign());
    EXPECT_TRUE(detailSign());
    gp->lockUnLockGem();
    ASSERT_TRUE(settle());
    EXPECT_THAT(sent("gem/unLock"), ElementsAre(R"({"gemId":1})"));
    EXPECT_TRUE(shown(smLock));
    EXPECT_FALSE(listSign());
    EXPECT_FALSE(detailSign());
    // A refused lock keeps the text.
    gp->lockUnLockGem();
    ASSERT_TRUE(settle());
    EXPECT_TRUE(shown(smLock));
    EXPECT_FALSE(shown(smUnlock));
    // A lock message for a gem the bag does not list changes nothing.
    view_->postMsg("gem_lock_unlock", Value(3));
    view_->postMsg("gem_lock_unlock", Value(99));
    EXPECT_FALSE(listSign());
}

}  // namespace
