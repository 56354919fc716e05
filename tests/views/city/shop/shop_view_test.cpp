// The item shops, their buy panel and the junk offer on the real view stack, with the server
// link against the loopback test server.

#include "views/city/shop/shop_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/json.h"
#include "engine/ui/button.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "utils/langtool.h"
#include "utils/message.h"
#include "views/city/city_fixture.h"
#include "views/city/shop/shop_buy_panel.h"
#include "views/city/shop/shop_sell_useless_panel.h"

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr std::string_view kShop = "city.shop.shop";
constexpr std::string_view kBuy = "city.shop.shop_buy";
// Appears both as the goods limited to three in the seven-goods list and as the last field of the
// shop rows in the config.
constexpr int64_t kToken = 983;

// Builds a row the way the server sends it, read by position, with the currency id as a text key
// in the price table. Without a limit the row has four elements; no nil fifth is added.
Value goods(int64_t item, int64_t currency, int64_t price, bool soldOut,
            const Value& limit = Value()) {
    Value row = makeList({item, 1, makeMap({{std::to_string(currency), price}}), soldOut});
    if (!limit.isNil()) row.asTable().append(limit);
    return row;
}

// The end timer is a moment in server time, after which the shop renews its list. Tests steer
// reloads with it by placing it seconds ahead, a day ahead or in the past.
Value listReply(const Value& rows, const char* sign, double endTimer) {
    return makeMap({{"code", 0},
                    {"data", makeMap({{"shop", makeMap({{"goods", rows},
                                                        {"goodsSign", sign},
                                                        {"shopEndTimer", endTimer}})}})}});
}

// Seven goods of shop 1: a token limited to 3 (1 bought), equipment 201 in two rows, a sold-out
// gift and three plain goods.
Value sevenGoods() {
    // The order is part of the tests: cell n shows row n, counted from 1. The token has to stay
    // third, because the purchase record set up by the fixture is filed under "1_3", shop 1, place
    // 3.
    return makeList({goods(984, 10002, 100, false), goods(450, 10001, 2000, false),
                     goods(kToken, 10002, 50, false, makeList({1, 1, 3})),
                     goods(201, 10002, 300, false), goods(201, 10002, 580, false),
                     goods(960, 10002, 20, true), goods(1, 10002, 999, false)});
}

// Replaces the config of all seven shops and its prices with small known rows and gives the player
// one earlier purchase. Each test then sets the server's replies with serve() and opens the screen
// with open().
class ShopScreen : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        Value shops = makeTable();
        // The seven shops get the same row apart from their number. The sixth field is the refresh
        // mode, 0 here, which a later test changes to 3.
        for (int shop = 1; shop <= 7; ++shop)
            shops.set(std::to_string(shop),
                      makeList({makeList({shop, "shop", 0, 0, 0, 0, kToken})}));
        Value prices = makeTable();
        for (int id = 11; id <= 17; ++id)
            prices.set(
                std::to_string(id),
                makeMap({{"priceId", id},
                         {"cost", makeList({makeList({10002, 20}), makeList({10002, 50})})}}));
        merge(makeMap({{"config", makeMap({{"shop", shops}, {"price", prices}})}}));
        // One token of shop 1 is already bought: "1_3" is shop 1, place 3. This is where the 1/3
        // on the third cell comes from.
        merge(makeMap(
            {{"autoStore",
              makeMap({{"3", makeMap({{"74", makeMap({{"1", makeMap({{"1_3", 1},
                                                                     {"sign", "s"}})}})}})}})}}));
        ui_->switchUI("test.plain");
    }
    // To be called before open(), since the opening shop already asks the server for its list.
    void serve(Value actions = makeTable()) { startServer(std::move(actions)); }
    // Waits for the list to arrive and then for the cells to be drawn, so callers can read them at
    // once. The optional argument is the id of the shop to select.
    ShopView& open(std::vector<Value> args = {}) {
        ui_->stackUI(kShop, std::move(args));
        EXPECT_TRUE(settle());
        advance(0.5);
        auto* shop = dynamic_cast<ShopView*>(ui_->getStackViewByName(kShop));
        EXPECT_TRUE(shop);
        return *shop;
    }
    static engine::Node* at(ShopView& shop, std::string_view path) {
        return shop.getResourceNode()->getChildByPath(path);
    }
    static std::string textIn(engine::Node* node, std::string_view path) {
        auto* t = node ? dynamic_cast<engine::Text*>(node->getChildByPath(path)) : nullptr;
        return t ? t->getString() : "<no text " + std::string(path) + ">";
    }
    // A cell that does not exist counts as not sold out.
    static bool soldOut(ShopView& shop, int64_t n) {
        engine::Widget* cell = shop.goodsCell(n);
        return cell && cell->getChildByName("img_sold_out")->isVisible();
    }
    void tapNode(engine::Node& node) {
        engine::touch::tap(engine::touch::centreOf(node));
        advance(0.1);
    }
    // Hides the method of the same name in CityFixture, which the mall's tests use to compare
    // messages as texts. Here the whole messages are returned, in the order received, so that
    // single fields can be checked.
    std::vector<Value> sent(std::string_view action) const {
        std::vector<Value> out;
        for (const Value& m : server_.received)
            if (m.getString("action") == action) out.push_back(m);
        return out;
    }
    // Answers for shop 1 alone, through the "when" condition. The renewal lies a day ahead, so no
    // reload mixes with what a test is doing. Only the data part of listReply is taken, because
    // the entry brings its own code.
    Value commonActions() const {
        return makeMap(
            {{"shop/get", makeList({makeMap(
                              {{"when", makeMap({{"shopId", 1}})},
                               {"code", 0},
                               {"data", listReply(sevenGoods(), "g1", test::kCityServerTime + 86400)
                                            .get("data")}})})}});
    }
};

// Cells come in pairs, so seven goods fill three rows and half of a fourth; the eighth cell exists
// but is hidden. The button of the selected shop is disabled, which tells it from the others.
TEST_F(ShopScreen, OpensOnTheCommonShopWithSevenGoodsInFourRows) {
    serve(commonActions());
    ShopView& shop = open();
    EXPECT_EQ(shop.getCurrShopID(), 1);
    ASSERT_EQ(sent("shop/get").size(), 1u);
    EXPECT_EQ(sent("shop/get")[0].getInt("shopId"), 1);
    auto* list = dynamic_cast<engine::ListView*>(at(shop, "li_items"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->getItemCount(), 4u);
    EXPECT_TRUE(shop.goodsCell(7)->isVisible());
    EXPECT_FALSE(shop.goodsCell(8)->isVisible());  // the last row's second cell
    EXPECT_FALSE(
        dynamic_cast<engine::Button*>(at(shop, "panel_left.li_shops.btn_js"))->isEnabled());

    // The limited token reads 1/3 and can be bought; the sold-out gift cannot.
    EXPECT_EQ(textIn(shop.goodsCell(3), "img_limit_bj.lab_limit_times"), "1/3");
    EXPECT_FALSE(soldOut(shop, 3));
    EXPECT_TRUE(soldOut(shop, 6));
    // A tap on sold-out goods is answered with a toast, and the buy panel stays away.
    tapNode(*shop.goodsCell(6));
    EXPECT_THAT(toasts(), Contains(langtool::getStr("shop_goods_sold_out")));
    EXPECT_EQ(ui_->getStackViewByName(kBuy), nullptr);

    // The guide finds goods 3 in row 2's first cell.
    const auto focus = shop.setShopInView(3);
    ASSERT_TRUE(focus);
    EXPECT_EQ(focus->name, Value("node_item_1"));
    // Goods 3 is the first cell of the second pair. List items count from 0, so that row is item
    // 1: (3 - 1) / 2 = 1 with nothing over.
    EXPECT_EQ(shop.goodsCell(3), list->getItem(1)->getChildByName("node_item_1"));
    // There are seven goods, so place 9 gives an empty result, not a neighbouring cell.
    EXPECT_FALSE(shop.setShopInView(9));
}

// When the requested shop is closed, no other shop is chosen in its place. No list is asked for,
// the list stays hidden, and all seven shop buttons remain enabled because none of them is the
// current one.
TEST_F(ShopScreen, AClosedShopToastsItsReasonAndSelectsNothing) {
    serve();
    ShopView& shop = open({Value(3)});
    EXPECT_FALSE(shop.getCurrShopID());
    EXPECT_THAT(sent("shop/get"), IsEmpty());
    ASSERT_FALSE(toasts().empty());
    for (const char* b :
         {"btn_js", "btn_yw", "btn_sy", "btn_lh", "btn_ry", "btn_jt", "btn_jingt"}) {
        SCOPED_TRACE(b);
        EXPECT_TRUE(dynamic_cast<engine::Button*>(at(shop, std::string("panel_left.li_shops.") + b))
                        ->isEnabled());
    }
    EXPECT_FALSE(at(shop, "li_items")->isVisible());
}

// Three purchases take three paths. The replies are matched on goodsIdx: 2 raises the token's
// bought count to 2, 3 succeeds with no data, and the last entry has no condition and so refuses
// the purchase of the first goods.
TEST_F(ShopScreen, BuyingMarksTheGoodsAndSendsItsPlaceAndSign) {
    Value actions = commonActions();
    actions.set(
        "shop/buy",
        makeList(
            {makeMap(
                 {{"when", makeMap({{"goodsIdx", 2}})},
                  {"code", 0},
                  {"data",
                   makeMap(
                       {{"autoStore",
                         makeMap(
                             {{"3",
                               makeMap({{"74", makeMap({{"1", makeMap({{"1_3", 2}})}})}})}})}})}}),
             makeMap({{"when", makeMap({{"goodsIdx", 3}})}, {"code", 0}, {"data", makeTable()}}),
             makeMap({{"code", 5}, {"message", "stale"}})}));
    serve(actions);
    ShopView& shop = open();
    struct Clicks {
        std::vector<std::string> names;
    } clicks;
    // Joins the arguments of one message with spaces, so a click that names a cell and a number
    // becomes one line, and a button without further arguments is just its name.
    message::regMessage("MsgGuideClick", &clicks, [](Clicks& self, std::string_view, Args args) {
        std::string line;
        for (const Value& a : args)
            line += (line.empty() ? "" : " ") + a.describe();
        self.names.push_back(line);
    });

    // The limited token: bought 1 of 3, it stays on sale and reads 2/3.
    tapNode(*shop.goodsCell(3));
    auto* panel = dynamic_cast<ShopBuyPanel*>(ui_->getStackViewByName(kBuy));
    ASSERT_TRUE(panel);
    panel->buy();
    ASSERT_TRUE(settle());
    advance(0.2);
    ASSERT_EQ(sent("shop/buy").size(), 1u);
    EXPECT_EQ(sent("shop/buy")[0].getInt("shopId"), 1);
    // The request counts places from 0, while cells and the keys of the purchase record count from
    // 1: the third cell is index 2 here and "1_3" in the record. The sign is the one that came
    // with the list.
    EXPECT_EQ(sent("shop/buy")[0].getInt("goodsIdx"), 2);
    EXPECT_EQ(sent("shop/buy")[0].getString("goodsSign"), "g1");
    EXPECT_EQ(ui_->getStackViewByName(kBuy), nullptr);
    // The new count comes from the reply's autoStore. With 2 of 3 bought, the limit is not reached
    // and the goods stay on sale.
    EXPECT_EQ(textIn(shop.goodsCell(3), "img_limit_bj.lab_limit_times"), "2/3");
    EXPECT_FALSE(soldOut(shop, 3));
    advance(0.5);

    // One of the two rows of equipment 201: both are sold out.
    tapNode(*shop.goodsCell(4));
    panel = dynamic_cast<ShopBuyPanel*>(ui_->getStackViewByName(kBuy));
    ASSERT_TRUE(panel);
    panel->buy();
    ASSERT_TRUE(settle());
    advance(0.2);
    EXPECT_TRUE(soldOut(shop, 4));
    EXPECT_TRUE(soldOut(shop, 5));
    EXPECT_FALSE(soldOut(shop, 1));
    advance(0.5);

    // A refused purchase (another sign) closes the panel and marks nothing.
    tapNode(*shop.goodsCell(1));
    panel = dynamic_cast<ShopBuyPanel*>(ui_->getStackViewByName(kBuy));
    ASSERT_TRUE(panel);
    panel->buy();
    ASSERT_TRUE(settle());
    advance(0.2);
    EXPECT_EQ(ui_->getStackViewByName(kBuy), nullptr);
    EXPECT_FALSE(soldOut(shop, 1));
    clearScreens();

    message::unRegTargetMessages(&clicks);
    EXPECT_THAT(clicks.names, Contains("node_item_1 1"));
    EXPECT_THAT(clicks.names, Contains("btn_buy"));
}

// The replies are used in turn, the first at the opening and the second at the reload. The first
// list runs out two seconds after the start, so advancing three seconds passes it. The open buy
// panel belongs to goods of the old list and must go with it.
TEST_F(ShopScreen, ATimedRenewalReloadsTheShopAndClosesItsBuyPanel) {
    const double now = test::kCityServerTime;
    Value actions = makeMap(
        {{"shop/get",
          makeList({listReply(sevenGoods(), "g1", now + 2),
                    listReply(makeList({goods(901, 10001, 100, false)}), "g2", now + 86400)})}});
    serve(actions);
    ShopView& shop = open();
    tapNode(*shop.goodsCell(1));
    ASSERT_NE(ui_->getStackViewByName(kBuy), nullptr);
    advance(3);
    ASSERT_TRUE(settle());
    advance(0.2);
    EXPECT_EQ(sent("shop/get").size(), 2u);
    EXPECT_EQ(ui_->getStackViewByName(kBuy), nullptr);
    // The new list has one row, so the second cell is hidden; a cell still showing here would be
    // left over from the seven.
    EXPECT_FALSE(shop.goodsCell(2)->isVisible());  // one goods now
    EXPECT_FALSE(shop.reloadRunning());
    advance(2);
    EXPECT_EQ(sent("shop/get").size(), 2u);  // the new renewal lies a day ahead
}

// The second reply reports success but carries no "shop" entry. The reload was sent, and the seven
// goods stay on screen instead of being replaced by an empty list.
TEST_F(ShopScreen, AReloadReplyWithoutItsListKeepsTheCachedOne) {
    serve(makeMap({{"shop/get", makeList({listReply(sevenGoods(), "g1", test::kCityServerTime + 2),
                                          makeMap({{"code", 0}, {"data", makeTable()}})})}}));
    ShopView& shop = open();
    advance(3);
    ASSERT_TRUE(settle());
    EXPECT_EQ(sent("shop/get").size(), 2u);
    EXPECT_TRUE(shop.goodsCell(7)->isVisible());
}

// An end time a minute before the opening is not due, however long the screen stays open. Without
// that rule a server that keeps sending an old time would be asked again and again.
TEST_F(ShopScreen, ARenewalBeforeTheOpeningReloadsNothing) {
    serve(makeMap({{"shop/get", listReply(sevenGoods(), "g1", test::kCityServerTime - 60)}}));
    ShopView& shop = open();
    advance(3);
    EXPECT_EQ(sent("shop/get").size(), 1u);
    EXPECT_TRUE(shop.reloadQueue().empty());
}

// Shop 1 runs out four seconds after the start and shop 2 after two. About three seconds in, the
// reload of shop 2 is refused, and by five seconds that of shop 1 must still have been sent. That
// makes four requests: shops 1, 2, 2 and 1.
TEST_F(ShopScreen, AFailedReloadOfOneShopLeavesTheOthersReloading) {
    const double now = test::kCityServerTime;
    // In turn: shop 1 at opening, shop 2 when selected, shop 2's reload refused, shop 1's.
    serve(makeMap({{"shop/get", makeList({listReply(sevenGoods(), "g1", now + 4),
                                          listReply(sevenGoods(), "g2", now + 2),
                                          makeMap({{"code", 5}, {"message", "closed"}}),
                                          listReply(sevenGoods(), "g1b", now + 86400)})}}));
    ShopView& shop = open();
    shop.selectShop(2);
    ASSERT_TRUE(settle());
    ASSERT_TRUE(shop.cached(2));
    advance(2.5);
    ASSERT_TRUE(settle());
    // A refusal drops the cached list, unlike a successful reply without a list, which keeps it.
    EXPECT_FALSE(shop.cached(2));  // forgotten: its next selection loads it
    EXPECT_FALSE(shop.reloadRunning());
    advance(2);
    ASSERT_TRUE(settle());
    ASSERT_EQ(sent("shop/get").size(), 4u);
    EXPECT_EQ(sent("shop/get")[3].getInt("shopId"), 1);
}

// The bar must disappear for either reason on its own, so each case changes one thing: mode 3
// keeps the allowances, and the second case goes back to mode 0 and empties them. The remaining
// time is shown in both.
TEST_F(ShopScreen, RefreshModeThreeOrNoAllowanceHidesTheRefreshBarButNotTheTime) {
    serve(makeMap({{"shop/get", listReply(sevenGoods(), "g1", test::kCityServerTime + 60)}}));
    ShopView& shop = open();
    EXPECT_TRUE(at(shop, "panel_bottom.img_require")->isVisible());
    const struct {
        const char* name;
        int mode;
        bool allowances;
    } cases[] = {{"mode 3", 3, true}, {"no allowance", 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        merge(makeMap(
            {{"config",
              makeMap({{"shop", makeMap({{"1", makeList({makeList({1, "shop", 0, 0, 0, c.mode,
                                                                   kToken})})}})}})}}));
        Value times = tsv::common("function_times");
        // The function_times table is shared config and outlasts this test, so the two entries
        // emptied below are kept here and put back after the checks. Those checks are EXPECTs,
        // which do not leave the function, so a failed one does not skip the restoring.
        const Value saved[] = {times.get(10086), times.get(10101)};
        if (!c.allowances) {
            times.set(10086, makeTable());
            times.set(10101, makeTable());
        }
        // The shop is already open when the config changes; this message makes it draw the bar
        // again.
        message::postMessage("currencyRefresh");
        EXPECT_FALSE(at(shop, "panel_bottom.img_require")->isVisible());
        EXPECT_FALSE(textIn(shop.getResourceNode(), "panel_bottom.lab_time").empty());
        times.set(10086, saved[0]);
        times.set(10101, saved[1]);
    }
}

// Exactly one guide click is expected, the one for "btn_shop". The listener is in place before the
// tap because the click is posted while the shop closes.
TEST_F(ShopScreen, ClosingPostsTheGuidesShopClick) {
    serve(commonActions());
    ShopView& shop = open();
    struct Clicks {
        std::vector<std::string> names;
    } clicks;
    message::regMessage("MsgGuideClick", &clicks, [](Clicks& self, std::string_view, Args args) {
        if (!args.empty()) self.names.push_back(args[0].describe());
    });
    tapNode(*at(shop, "panel_top.btn_end"));
    message::unRegTargetMessages(&clicks);
    EXPECT_THAT(clicks.names, ElementsAre("btn_shop"));
    EXPECT_EQ(ui_->getStackViewByName(kShop), nullptr);
}

// The player holds 691, 692 and 984, of which the first two are sell-only. The offer adds up their
// worth to 400 and sells them whole, with the item ids as text keys in the request; 984 must not
// appear there.
TEST_F(ShopScreen, TheJunkOfferListsTheSellOnlyItemsAndSellsThemAsTexts) {
    serve(makeMap({{"shop/get", listReply(sevenGoods(), "g1", test::kCityServerTime + 60)},
                   {"items/sell", makeMap({{"code", 0}, {"data", makeTable()}})}}));
    // Has to be merged before open(), because the offer comes up by itself once the shop is open.
    merge(
        makeMap({{"autoStore", makeMap({{"1", makeMap({{"691", 3}, {"692", 5}, {"984", 2}})}})}}));
    open();
    advance(0.5);
    auto* offer =
        dynamic_cast<ShopSellUselessPanel*>(ui_->getStackViewByName("city.shop.shop_sell_useless"));
    ASSERT_TRUE(offer);
    EXPECT_EQ(textIn(offer->getResourceNode(), "panel_box.node_silver.node_currency.lab_count"),
              "400");
    offer->confirm();
    ASSERT_TRUE(settle());
    ASSERT_EQ(sent("items/sell").size(), 1u);
    EXPECT_EQ(jsonEncode(sent("items/sell")[0].get("items")), R"({"691":3,"692":5})");
    EXPECT_EQ(ui_->getStackViewByName("city.shop.shop_sell_useless"), nullptr);
}

// The point tapped lies near the screen's corner, outside the offer. That closes it just as
// confirming does, but no sell request may go out.
TEST_F(ShopScreen, ATapBesideTheJunkOfferSellsNothing) {
    serve(makeMap({{"shop/get", listReply(sevenGoods(), "g1", test::kCityServerTime + 60)}}));
    merge(makeMap({{"autoStore", makeMap({{"1", makeMap({{"691", 3}})}})}}));
    open();
    advance(0.5);
    ASSERT_NE(ui_->getStackViewByName("city.shop.shop_sell_useless"), nullptr);
    engine::touch::tap({20, 20});
    advance(0.3);
    EXPECT_EQ(ui_->getStackViewByName("city.shop.shop_sell_useless"), nullptr);
    EXPECT_THAT(sent("items/sell"), IsEmpty());
}

}  // namespace
