// The mall and its two buy panels on the real view stack, with the server link against the
// loopback test server.

#include "views/city/shop/shop_mall_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/json.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "models/module_records.h"
#include "stub_views.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"
#include "utils/message.h"
#include "views/city/city_fixture.h"
#include "views/city/shop/shop_mall_buy_common_panel.h"
#include "views/city/shop/shop_mall_buy_show_panel.h"
#include "views/common/message_box.h"

namespace {

// The same names open a view through stackUI and look it up afterwards, so a null lookup is how a
// test sees that a screen or panel has closed itself.
constexpr std::string_view kMall = "city.shop.shop_mall";
constexpr std::string_view kCommon = "city.shop.shop_mall_buy_common";
constexpr std::string_view kShow = "city.shop.shop_mall_buy_show";

// Builds one mall row with harmless defaults, then lays extra over it key by key. The price is
// text such as "10002,5" for the mall; the panel tests pass "" here and put a list under "price"
// in extra. So goods(1, 1, "", batch) ends up with the price list {10002, 1000} and maxBuyTimes
// 10, while its other fields keep their defaults.
Value goods(int64_t id, int64_t page, const char* price, const Value& extra = Value()) {
    Value row = makeMap({{"goodsId", id},
                         {"pageId", page},
                         {"pageName", "page " + std::to_string(page)},
                         {"sort", id},
                         {"name", "goods " + std::to_string(id)},
                         {"goods", makeList({makeList({10001, 100})})},
                         {"price", price},
                         {"payType", 1},
                         {"maxBuyTimes", ""},
                         {"emptyHide", 0},
                         {"detailId", 0}});
    // Runs last so that extra wins over a default of the same name. An extra that holds no table
    // leaves the row as built above.
    if (const ::Table* t = extra.tablePtr())
        t->forEach([&](const Value& k, const Value& v) { row.set(k, v); });
    return row;
}

// Rows are keyed by their goodsId and not by their position, so two rows with one id would leave
// just the later one. Lookups such as get(2) in the tests therefore mean goods 2.
Value tsvData(std::initializer_list<Value> rows) {
    Value data = makeTable();
    for (const Value& r : rows)
        data.set(r.getInt("goodsId"), r);
    return makeMap({{"mallTsvData", data}});
}

// Puts a player with known gold and VIP level on a plain base screen and adds readers for what the
// mall shows. A test starts its server with the replies it needs before stacking a view.
class ShopMall : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        // Several expectations rest on these two numbers: vipShow 8 and 9 lie above VIP 3 and hide
        // their goods, and 5000 gold pays for five goods at 1000.
        setPlayer({{"gold", 5000}, {"vip", 3}});
        ui_->switchUI("test.plain");
    }
    // Opens a view, lets half a second pass for it to build, and returns it by its real type. It
    // suits views that stay open; a screen expected to close during opening is stacked with
    // ui_->stackUI directly, because there is nothing to return a reference to.
    template <class T>
    T& stack(std::string_view view, std::vector<Value> args) {
        ui_->stackUI(view, std::move(args));
        advance(0.5);
        auto* v = dynamic_cast<T*>(ui_->getStackViewByName(view));
        EXPECT_TRUE(v);
        return *v;
    }
    static engine::Node* at(ViewBase& v, std::string_view path) {
        return v.getResourceNode()->getChildByPath(path);
    }
    // A missing node or one of another type yields a marker holding the path instead of a null, so
    // a failed comparison prints which path was not found.
    static std::string textAt(ViewBase& v, std::string_view path) {
        auto* t = dynamic_cast<engine::Text*>(at(v, path));
        return t ? t->getString() : "<no text " + std::string(path) + ">";
    }
    // False covers a disabled button as well as a path that leads to no button.
    static bool enabledAt(ViewBase& v, std::string_view path) {
        auto* b = dynamic_cast<engine::Button*>(at(v, path));
        return b && b->isEnabled();
    }
    // Tabs are named after their page id, not their place in the row: page 3 is tab_3 even when it
    // is the second tab. A page without a tab counts as undotted.
    static bool dotted(ShopMallView& mall, int64_t page) {
        engine::Node* tab =
            mall.getResourceNode()->getChildByPath("li_tags.tab_" + std::to_string(page));
        engine::Node* dot = tab ? tab->getChildByName("sp_red_dot") : nullptr;
        return dot && dot->isVisible();
    }
    // False means either a hidden card or goods that have no card. Where the difference matters, a
    // test compares mall.card(id) with nullptr itself.
    static bool shown(ShopMallView& mall, int64_t goodsId) {
        engine::Widget* card = mall.card(goodsId);
        return card && card->isVisible();
    }
    // Walks the whole message layer and keeps the last match, so with several boxes the one added
    // latest in child order is returned, and null when there is none.
    MessageBox* messageBox() const {
        MessageBox* box = nullptr;
        for (const Ref<engine::Node>& child : ui_->messageLayer().getChildren())
            if (auto* b = dynamic_cast<MessageBox*>(child.get())) box = b;
        return box;
    }
    void setBought(const Value& record) { setRecord(ModulesRecord::mallModule, record); }
    // Collects the first opening argument of each awards display on the stack, from the bottom up,
    // as JSON. Stack indexes start at 1 and include the top one. The length of the result is thus
    // the number of displays open at once.
    std::vector<std::string> awardsShown() const {
        std::vector<std::string> out;
        for (int i = 1; i <= ui_->getUIStackTopIdx(); ++i)
            if (ViewBase* v = ui_->getStackViewByIdx(i);
                v && v->getViewName() == "common.awards_display")
                out.push_back(jsonEncode(v->initArgs().at(0)));
        return out;
    }
};

// Five goods sit on five pages and three drop out: goods 3 needs VIP 8, goods 4 is offline and
// goods 5 starts in 500 seconds. Pages 3 and 1 remain and are sorted to 1, 3, although the row for
// page 3 comes first. With no page requested, the first tab is selected.
TEST_F(ShopMall, TabsFollowTheVisibleCardsByPageIdAndFreeGoodsDotTheirTab) {
    startServer();
    auto& mall = stack<ShopMallView>(
        kMall,
        {tsvData({goods(1, 3, "10002,0"), goods(2, 1, "abc"),
                  goods(3, 2, "10002,5", makeMap({{"vipShow", 8}})),
                  goods(4, 5, "10002,5", makeMap({{"offline", 1}})),
                  goods(5, 4, "10002,5", makeMap({{"beginTime", timetool::getTime() + 500}}))}),
         Value()});
    // The checks below read cards and tabs, so the test stops here if they were not built within
    // the time stack() allows.
    ASSERT_TRUE(mall.cardsReady());
    EXPECT_EQ(mall.tabPages(), (std::vector<int64_t>{1, 3}));
    EXPECT_EQ(mall.currentPage(), 1);
    EXPECT_EQ(mall.card(4), nullptr);  // offline: no card
    EXPECT_TRUE(dotted(mall, 3));
    EXPECT_FALSE(dotted(mall, 1));  // "???" is no free goods
    EXPECT_EQ(textAt(mall, "sc_items.item_2.btn_buy.lab_value"), "???");
}

// The second opening argument is the page to select; a nil one leaves the choice to the mall.
// Selecting page 2 shows the card of goods 2 and hides that of goods 1, which belongs to page 1.
TEST_F(ShopMall, TheRequestedPageIsSelectedAndWithoutMallDataTheScreenCloses) {
    startServer();
    auto& mall = stack<ShopMallView>(
        kMall, {tsvData({goods(1, 1, "10002,3"), goods(2, 2, "10002,3")}), Value(2)});
    EXPECT_EQ(mall.currentPage(), 2);
    EXPECT_TRUE(shown(mall, 2));
    EXPECT_FALSE(shown(mall, 1));
    // Removes the first mall, so that the lookup by name below can find nothing but the second
    // one.
    clearScreens();
    ui_->stackUI(kMall, {makeTable()});
    advance(0.3);
    EXPECT_EQ(ui_->getStackViewByName(kMall), nullptr);
}

// The rows arrive with their price as text and reach the redDot data with it split into numbers:
// "10002,40" becomes [10002,40]. Creating the view again from the same data must give that same
// pair, and goods 1 at price 0 must still read as free.
TEST_F(ShopMall, TheCityBadgeGetsThePreparedRowsAndARebuildKeepsThePrices) {
    startServer();
    const Value data = tsvData({goods(1, 1, "10002,0"), goods(2, 1, "10002,40")});
    auto& mall = stack<ShopMallView>(kMall, {data, Value()});
    EXPECT_EQ(jsonEncode(account_->get("redDot").get("mall").get(2).get("price")), "[10002,40]");
    const std::vector<Value> again = {data, Value()};
    mall.onCreate(again);  // as after a battle
    advance(0.5);
    EXPECT_EQ(textAt(mall, "sc_items.item_1.btn_buy.lab_value"), langtool::getStr("free"));
    EXPECT_EQ(jsonEncode(account_->get("redDot").get("mall").get(2).get("price")), "[10002,40]");
}

// Goods 1 is free, may be bought once and is hidden when used up. Goods 2 names goods 1 in
// beforeGoodsId, so it stays hidden until its predecessor is bought up. One purchase therefore
// swaps the two cards, but not before the page is selected again.
TEST_F(ShopMall, BoughtUpHiddenGoodsVanishAtTheNextTabSelectionAndTheirSuccessorShows) {
    startServer(makeMap(
        {{"mall/buy",
          makeMap(
              {{"code", 0},
               {"data",
                makeMap({{"reward", makeMap({{"10001", 5}})},
                         {"autoStore",
                          makeMap({{"3",
                                    makeMap({{"27",
                                              makeMap({{"1", makeMap({{"1", 1}})}})}})}})}})}})}}));
    auto& mall = stack<ShopMallView>(
        kMall, {tsvData({goods(1, 1, "10002,0", makeMap({{"maxBuyTimes", 1}, {"emptyHide", 1}})),
                         goods(2, 1, "10002,7", makeMap({{"beforeGoodsId", 1}}))}),
                Value()});
    EXPECT_TRUE(shown(mall, 1));
    EXPECT_FALSE(shown(mall, 2));
    EXPECT_TRUE(dotted(mall, 1));
    auto* buy = dynamic_cast<engine::Button*>(at(mall, "sc_items.item_1.btn_buy"));
    ASSERT_TRUE(buy);
    // Tapping the button on the free card is enough to buy it; no buy panel has to be confirmed in
    // between.
    engine::touch::tap(engine::touch::centreOf(*buy));
    ASSERT_TRUE(settle());
    advance(0.2);
    EXPECT_TRUE(shown(mall, 1));  // stays until a tab is selected
    // Page 1 is already the current page. Selecting it again still works out anew which cards are
    // visible, and the tab stays because goods 2 now fills the page.
    mall.selectPage(1);
    EXPECT_FALSE(shown(mall, 1));
    EXPECT_TRUE(shown(mall, 2));
    EXPECT_EQ(mall.tabPages(), (std::vector<int64_t>{1}));
}

// Goods 20 starts 1.5 seconds after the data is made, so it is still hidden after the half second
// spent in stack(). The further 2.6 seconds bring the total to 3.1, past the start plus the one
// second the mall may take to notice. Twelve other cards give the list something to scroll.
TEST_F(ShopMall, AWindowOpeningWhileOpenShowsItsCardWithinASecondKeepingTheScroll) {
    startServer();
    std::initializer_list<Value> many = {
        goods(1, 1, "10002,1"),  goods(2, 1, "10002,1"),  goods(3, 1, "10002,1"),
        goods(4, 1, "10002,1"),  goods(5, 1, "10002,1"),  goods(6, 1, "10002,1"),
        goods(7, 1, "10002,1"),  goods(8, 1, "10002,1"),  goods(9, 1, "10002,1"),
        goods(10, 1, "10002,1"), goods(11, 1, "10002,1"), goods(12, 1, "10002,1")};
    Value data = tsvData(many);
    // get() hands out the same inner table that data holds, so this set adds the row to data
    // itself. The key repeats the goodsId, as tsvData does for its rows.
    data.get("mallTsvData")
        .set(20, goods(20, 1, "10002,1",
                       makeMap({{"beginTime", timetool::getTime() + 1.5},
                                {"endTime", timetool::getTime() + 3 * 86400}})));
    auto& mall = stack<ShopMallView>(kMall, {data, Value()});
    EXPECT_FALSE(shown(mall, 20));
    auto* list = dynamic_cast<engine::ScrollView*>(at(mall, "sc_items"));
    ASSERT_TRUE(list);
    list->jumpToBottom();
    // Height plus the container's y measures the scroll place from the top of the content, which
    // stays the same when a card is added. With a height of 900 and y 0 it is 900; if the list
    // grows to 1000, y has to become -100 to keep the same cards in view.
    const double fromTop =
        list->getInnerContainerSize().height + list->getInnerContainerPosition().y;
    advance(2.6);
    EXPECT_TRUE(shown(mall, 20));
    EXPECT_NEAR(list->getInnerContainerSize().height + list->getInnerContainerPosition().y, fromTop,
                1e-6);
    auto* countdown = dynamic_cast<engine::Text*>(
        mall.card(20)->getChildByName("img_limit")->getChildByName("lab_time"));
    ASSERT_TRUE(countdown);
    // The window ends three days after the data was made and about three seconds have gone by, so
    // two whole days are left.
    EXPECT_EQ(countdown->getString(), "2 d");
}

// At a price of 100, an amount of 250 under "3" with 0 under "1" gives two whole boxes. Raising
// "1" to 200 leaves 50, less than one box costs, so a tap shows the contents and sends no request.
TEST_F(ShopMall, TheSpendGiftBoxCountsBoxesAndBelowThePriceShowsItsContents) {
    startServer();
    setBought(makeMap({{"10000000", makeMap({{"3", 250}, {"1", 0}})}}));
    auto& mall = stack<ShopMallView>(
        kMall, {tsvData({goods(1, 1, "10002,3"),
                         goods(9, 10000000, "10002,100", makeMap({{"maxBuyTimes", 5}}))}),
                Value()});
    EXPECT_EQ(textAt(mall, "panel_gift.panel_item.lab_count"), "x 2");
    EXPECT_EQ(textAt(mall, "panel_gift.bar_cost.lab_bar"), "250/100");
    // Goods on page 10000000 are drawn in the gift panel and get no card in the list.
    EXPECT_EQ(mall.card(9), nullptr);
    setBought(makeMap({{"10000000", makeMap({{"3", 250}, {"1", 200}})}}));
    auto* box = dynamic_cast<engine::Widget*>(at(mall, "panel_gift.panel_item"));
    engine::touch::tap(engine::touch::centreOf(*box));
    advance(0.4);
    EXPECT_TRUE(sent("mall/getBoxReward").empty());
    EXPECT_EQ(awardsShown().size(), 1u);
}

// The sole goods needs VIP 9, so the mall has neither cards nor tabs, yet it must still react to a
// delivery. A push without a "mall" entry is ignored; one with it opens the awards display with
// the mallReward table as sent.
TEST_F(ShopMall, APurchaseDeliveredByPushShowsItsRewardEvenWithEveryGoodsHidden) {
    startServer();
    auto& mall = stack<ShopMallView>(
        kMall, {tsvData({goods(1, 1, "10002,3", makeMap({{"vipShow", 9}}))}), Value()});
    EXPECT_TRUE(mall.tabPages().empty());
    message::postMessage("push_functionType_13", makeMap({{"orderId", "o1"}}));
    advance(0.3);
    EXPECT_TRUE(awardsShown().empty());  // not a mall delivery
    message::postMessage("push_functionType_13",
                         makeMap({{"orderId", "o2"},
                                  {"mall", makeMap({{"mallReward", makeMap({{"10002", 60}})}})}}));
    // The display opens with a delay: none is there after 0.1 seconds, and it is up after 0.3 in
    // total.
    advance(0.1);
    EXPECT_TRUE(awardsShown().empty());
    advance(0.2);
    EXPECT_EQ(awardsShown(), (std::vector<std::string>{R"({"10002":60})"}));
}

TEST_F(ShopMall, TheBatchPanelStepsWithinItsAllowance) {
    startServer(makeMap({{"mall/buy", makeMap({{"code", 0}, {"data", makeTable()}})}}));
    const Value batch =
        makeMap({{"batch", 1}, {"price", makeList({10002, 1000})}, {"maxBuyTimes", 10}});
    auto& panel = stack<ShopMallBuyCommonPanel>(kCommon, {goods(1, 1, "", batch)});
    EXPECT_EQ(panel.buyMaxTimes(), 5);  // 5000 gold at 1000 each, 10 left
    EXPECT_EQ(panel.count(), 1);
    EXPECT_FALSE(enabledAt(panel, "panel_bg.panel_batch.btn_sub"));
    panel.addOrSub(-1);
    EXPECT_EQ(panel.count(), 5);  // down from 1 wraps to the allowance
    // From 5 this goes down to 4, and the step of 10 that follows would reach 14 but stops at the
    // allowance of 5. Only stepping down from 1 wraps round.
    panel.addOrSub(-1);
    panel.addOrSub(10);
    EXPECT_EQ(panel.count(), 5);
    EXPECT_FALSE(enabledAt(panel, "panel_bg.panel_batch.btn_add"));
    // The cost shown is for the whole batch: 5 times 1000.
    EXPECT_EQ(textAt(panel, "panel_bg.panel_batch.btn_buy.panel_cost.lab_value"), "5000");
    clearScreens();

    // Nothing affordable: the count shows 0, both steps are off and buying sends nothing.
    setPlayer({{"gold", 10}});
    // 10 gold does not pay for one goods at 1000, so the allowance is 0 and the count starts there
    // instead of at 1.
    auto& broke = stack<ShopMallBuyCommonPanel>(kCommon, {goods(1, 1, "", batch)});
    EXPECT_EQ(broke.count(), 0);
    EXPECT_FALSE(enabledAt(broke, "panel_bg.panel_batch.btn_add"));
    EXPECT_FALSE(enabledAt(broke, "panel_bg.panel_batch.btn_sub"));
    auto* buy = at(broke, "panel_bg.panel_batch.btn_buy");
    engine::touch::tap(engine::touch::centreOf(*buy));
    advance(0.3);
    EXPECT_TRUE(sent("mall/buy").empty());
    clearScreens();

    // Unlimited goods: as many as the holding pays for, at most 999.
    setPlayer({{"gold", 100000}});
    // maxBuyTimes keeps its default of "", which sets no limit. 100000 gold at 1 each would pay
    // for 100000, so the cap of 999 decides.
    const Value cheap = makeMap({{"batch", 1}, {"price", makeList({10002, 1})}});
    EXPECT_EQ(stack<ShopMallBuyCommonPanel>(kCommon, {goods(2, 1, "", cheap)}).buyMaxTimes(), 999);
    clearScreens();

    // Real money never batches.
    const Value cash = makeMap({{"batch", 1}, {"payType", 2}, {"price", makeList({6})}});
    // The row asks for batches, but payType 2 overrules it: the single buy button and the tip are
    // shown in place of the batch controls.
    auto& money = stack<ShopMallBuyCommonPanel>(kCommon, {goods(3, 1, "", cash)});
    EXPECT_FALSE(at(money, "panel_bg.panel_batch")->isVisible());
    EXPECT_TRUE(at(money, "panel_bg.btn_buy")->isVisible());
    EXPECT_TRUE(at(money, "panel_bg.lab_tip")->isVisible());
}

TEST_F(ShopMall, ThePanelTellsTheMallAfterAPurchaseWhenItCloses) {
    startServer(makeMap(
        {{"mall/buy",
          makeMap({{"code", 0}, {"data", makeMap({{"reward", makeMap({{"10001", 1}})}})}})}}));
    std::vector<std::string> posted;
    // The registration is made before the purchase, and the fixture is its target, the key by
    // which unRegTargetMessages drops it at the end.
    message::regMessage("shop_mall_buy_goods", this, [&](ShopMall&, std::string_view, Args a) {
        posted.push_back(a[0].describe());
    });
    auto& panel = stack<ShopMallBuyCommonPanel>(
        kCommon, {goods(7, 1, "", makeMap({{"price", makeList({10002, 10})}}))});
    auto* buy = at(panel, "panel_bg.btn_buy");
    engine::touch::tap(engine::touch::centreOf(*buy));
    ASSERT_TRUE(settle());
    advance(0.2);
    // Without the batch flag a purchase asks for exactly one. The panel then closes itself and
    // posts one message with the goods id, here 7.
    EXPECT_EQ(sent("mall/buy"), (std::vector<std::string>{R"({"goodsId":7,"buyTimes":1})"}));
    EXPECT_EQ(ui_->getStackViewByName(kCommon), nullptr);
    EXPECT_EQ(posted, (std::vector<std::string>{"7"}));
    message::unRegTargetMessages(this);
}

// The id 18011 is read as hero 1 with skin 8011. It also matches the second goods entry, so the
// showcase can select it and no message box appears.
TEST_F(ShopMall, TheShowcaseSelectsItsDetailItemOrWarnsAndTakesTheFirst) {
    startServer();
    const Value skin = makeMap({{"detailId", 18011},
                                {"goods", makeList({makeList({10001, 5}), makeList({18011, 10})})},
                                {"price", makeList({10002, 300})}});
    EXPECT_EQ(ShopMallBuyShowPanel::heroFigure(Value(18011))->hero, Value(1));
    EXPECT_EQ(ShopMallBuyShowPanel::heroFigure(Value(18011))->skin, 8011);
    auto& panel = stack<ShopMallBuyShowPanel>(kShow, {goods(1, 1001, "", skin)});
    EXPECT_NE(at(panel, "panel_bg.node_show.showcase"), nullptr);
    EXPECT_EQ(messageBox(), nullptr);
    clearScreens();
    // set() changes the table behind the handle, so const on skin does not prevent it, and the
    // goods() call below copies the new value into a fresh row. 4242 matches neither 10001 nor
    // 18011, which leads to the warning box.
    skin.set("detailId", 4242);
    stack<ShopMallBuyShowPanel>(kShow, {goods(1, 1001, "", skin)});
    ASSERT_NE(messageBox(), nullptr);
}

}  // namespace
