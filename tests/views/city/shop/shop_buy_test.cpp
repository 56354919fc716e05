// The goods buy panel and the buy-by-number panel on the real view stack, with the server link
// against the loopback test server.

#include "views/city/shop/shop_buy_panel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/json.h"
#include "engine/label.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "uieasy/screen_host.h"
#include "utils/langtool.h"
#include "utils/message.h"
#include "views/city/city_fixture.h"
#include "views/city/shop/shop_buy_item.h"
#include "views/common/message_box.h"

namespace {

constexpr std::string_view kBuy = "city.shop.shop_buy";
constexpr std::string_view kBuyItem = "city.shop.shop_buy_item";

// The goods record as a shop hands it to the buy panel. The index of 4 counts from 1; a purchase
// request carries it one lower.
Value record(int64_t itemId, const Value& cost) {
    return makeMap({{"jishi", true},
                    {"id", 1},
                    {"index", 4},
                    {"sign", "g1"},
                    {"itemId", itemId},
                    {"count", 2},
                    {"cost", cost},
                    {"isSoldOut", false}});
}

Value gold(double price) {
    return makeMap({{"itemId", 10002}, {"price", price}});
}

// A screen with a gift page, under the buy-by-number panel.
class GiftPage final : public ViewBase, public GiftPageScreen {
public:
    // Counts the calls instead of drawing, so a test can tell one redraw from none or two.
    void refershGiftView() override { ++redraws; }
    int redraws = 0;
};
// Registers the page under a name, which is what lets stackUI create it like any other view.
const mvc::ViewRegistration<GiftPage> kGiftPage{"test.gift_page"};

class ShopBuy : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        // Unit prices the panels read from the config: 960 costs 10 of currency 10002, and 972
        // costs 60 of 10011. Items left out here, such as 450, have no unit price.
        merge(makeMap(
            {{"config",
              makeMap({{"shopPrice",
                        makeMap({{"960", makeMap({{"itemId", 960}, {"10002", 10}})},
                                 {"972", makeMap({{"itemId", 972}, {"10011", 60}})}})}})}}));
        setPlayer({{"rechargeGold", 100000}, {"gold", 5000}});
        ui_->switchUI("test.plain");
    }
    // Opens the view, lets half a second pass and looks it up again by name as the type the test
    // expects. The stack holds the view, so the reference must not be used after clearScreens() or
    // once the panel has closed itself.
    template <class T>
    T& stack(std::string_view view, std::vector<Value> args) {
        ui_->stackUI(view, std::move(args));
        advance(0.5);
        auto* v = dynamic_cast<T*>(ui_->getStackViewByName(view));
        EXPECT_TRUE(v);
        return *v;
    }
    // A missing node gives a text with its path instead of an empty string, so a wrong path cannot
    // pass for a blank label and the failure names it.
    static std::string textAt(ViewBase& v, std::string_view path) {
        auto* t = dynamic_cast<engine::Text*>(v.getResourceNode()->getChildByPath(path));
        return t ? t->getString() : "<no text " + std::string(path) + ">";
    }
    // A missing button reads as disabled. The table of number cases therefore expects true at
    // least once for every path, which proves that each button exists.
    static bool enabled(ViewBase& v, std::string_view path) {
        auto* b = dynamic_cast<engine::Button*>(v.getResourceNode()->getChildByPath(path));
        return b && b->isEnabled();
    }
    // Keeps the last match, so with several boxes open the one added latest is returned; null
    // means that none is open.
    MessageBox* messageBox() const {
        MessageBox* box = nullptr;
        for (const Ref<engine::Node>& child : ui_->messageLayer().getChildren())
            if (auto* b = dynamic_cast<MessageBox*>(child.get())) box = b;
        return box;
    }
    // Picks the requests of one action in the order the test server received them, which lets a
    // test check both their number and their fields.
    std::vector<Value> sent(std::string_view action) const {
        std::vector<Value> out;
        for (const Value& m : server_.received)
            if (m.getString("action") == action) out.push_back(m);
        return out;
    }
};

TEST_F(ShopBuy, TheDetailsFollowTheItemType) {
    startServer();
    const struct {
        const char* name;
        int64_t itemId;
        bool attributes;    // the equipment's attribute rows instead of a text
        const char* text;   // the detail text's key, "" for none
        int64_t previewed;  // the hero of the side panel, 0 for none
    } cases[] = {
        {"wearable equipment", 201, true, "", 0},
        {"type 26 above 399", 450, false, "item_desc_450", 0},
        {"hero fragment", 101, false, "", 1},
        {"hero", 1, false, "item_desc_1", 1},
        {"token", 983, false, "item_desc_983", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& panel = stack<ShopBuyPanel>(kBuy, {record(c.itemId, gold(100))});
        engine::Node* equip = panel.getResourceNode()->getChildByPath("panel_goods.node_equip");
        EXPECT_EQ(equip->getChildrenCount() > 0, c.attributes);
        const std::string detail = textAt(panel, "panel_goods.lab_detail");
        // Equipment leaves the label blank because its attribute rows take its place. A case with
        // a key must show exactly that text, and the hero fragment, which has no key here, must
        // just show something.
        if (c.attributes)
            EXPECT_EQ(detail, "");
        else if (*c.text)
            EXPECT_EQ(detail, langtool::getStr(c.text));
        else
            EXPECT_FALSE(detail.empty());
        ViewBase* side = panel.sidePanel();
        EXPECT_EQ(side != nullptr, c.previewed != 0);
        // Fragment 101 and hero 1 both have to preview hero 1, so the argument is compared with
        // the hero's id and not with the item's.
        if (side) {
            EXPECT_EQ(side->getViewName(), "city.shop.shop_buy_jh");
            EXPECT_EQ(side->initArgs().at(0), Value(c.previewed));
        }
        // Clears the stack so that the next lookup by name finds the new panel and not the one
        // from this case.
        clearScreens();
    }
}

TEST_F(ShopBuy, ADiscountChargesTheDiscountedPriceWithItsCorner) {
    Value goods = record(983, gold(999));
    // Moves the goods from one shop to the other: with jishi emptied and smsd set, the purchase
    // goes out as shopMystery/buy.
    goods.set("jishi", Value());
    goods.set("smsd", true);
    goods.set("discount", 0.8);
    // The discounted price is supplied ready-made, 999 * 0.8 = 799.2 cut to 799, and the panel has
    // to show it in place of cost.
    goods.set("discountCost", gold(799));
    startServer(makeMap({{"shopMystery/buy", makeMap({{"code", 0}, {"data", makeTable()}})}}));
    auto& panel = stack<ShopBuyPanel>(kBuy, {goods});
    EXPECT_EQ(textAt(panel, "panel_goods.node_price.node_currency.lab_count"), "799");
    engine::Node* icon = panel.getResourceNode()->getChildByPath("panel_goods.node_icon");
    // An assertion, because the checks below read child 0 directly.
    ASSERT_EQ(icon->getChildrenCount(), 1u);
    EXPECT_NE(icon->getChildren()[0]->getChildByName("img_discount_corner"), nullptr);
    auto* corner =
        dynamic_cast<engine::Label*>(icon->getChildren()[0]->getChildByName("lab_discount_corner"));
    ASSERT_TRUE(corner);
    // The corner shows the discount in tenths, so 0.8 becomes "8" followed by the translated word.
    EXPECT_EQ(corner->getString(), "8" + langtool::getStr("discount_1"));
    panel.buy();
    ASSERT_TRUE(settle());
    ASSERT_EQ(sent("shopMystery/buy").size(), 1u);
    // The record's index of 4 is sent as 3, because the request counts goods from 0.
    EXPECT_EQ(sent("shopMystery/buy")[0].getInt("goodsIdx"), 3);
    EXPECT_EQ(uieasy::hostPlayer().getNumber("gold"), 5000);  // the server charges, not us
}

TEST_F(ShopBuy, AMysteryGoodsAboveThePlayersVipIsRefusedLocally) {
    // The price of 10 is far below the player's 5000 gold, so the refusal can come from the VIP
    // limit and not from a lack of money.
    Value goods = record(983, gold(10));
    goods.set("jishi", Value());
    goods.set("smsd", true);
    goods.set("vipLimit", 5);
    startServer();
    auto& panel = stack<ShopBuyPanel>(kBuy, {goods});
    panel.buy();
    advance(0.3);
    // Both halves matter: the player gets a message, and nothing is sent to the server.
    EXPECT_NE(messageBox(), nullptr);
    EXPECT_TRUE(sent("shopMystery/buy").empty());
}

TEST_F(ShopBuy, TheNumberButtonsFollowTheNumber) {
    startServer();
    auto& panel = stack<ShopBuyItem>(kBuyItem, {Value(960), Value(1)});
    // A plus button is enabled only while its whole step still fits under 1000: 900 + 100 fits,
    // 901 + 100 does not, and 991 + 10 does not while 991 + 1 does. Minus is disabled at 1 and at
    // 0, and the maximum button goes off only at 1000 itself.
    const struct {
        int64_t number;
        bool minus, plus, ten, hundred, max;
    } cases[] = {
        {1, false, true, true, true, true},       {991, true, true, false, false, true},
        {901, true, true, true, false, true},     {900, true, true, true, true, true},
        {1000, true, false, false, false, false}, {0, false, true, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        panel.setNumber(c.number);
        EXPECT_EQ(enabled(panel, "panel_box.btn_jian"), c.minus);
        EXPECT_EQ(enabled(panel, "panel_box.btn_jia"), c.plus);
        EXPECT_EQ(enabled(panel, "panel_box.btn_add_ten"), c.ten);
        EXPECT_EQ(enabled(panel, "panel_box.btn_add_100"), c.hundred);
        EXPECT_EQ(enabled(panel, "panel_box.btn_max"), c.max);
        EXPECT_EQ(textAt(panel, "panel_box.lab_number"), std::to_string(c.number));
    }
    // The total follows the number: 3 at 10 each is 30.
    panel.setNumber(3);
    EXPECT_EQ(textAt(panel, "panel_box.node_coin.node_currency.lab_count"), "30");
    // 3 - 5 would be -2, and the number stops at 0 instead.
    panel.step(-5);
    EXPECT_EQ(panel.number(), 0);
    panel.exchange();  // nothing at 0
    advance(0.2);
    EXPECT_TRUE(sent("buySomeThing/buyHaremGfItem").empty());
}

TEST_F(ShopBuy, ATokenWithoutADrawScreenBuysTheFirstPageThatCostsIt) {
    startServer(makeMap(
        {{"buySomeThing/buyDrawCardToken",
          makeMap({{"code", 0}, {"data", makeMap({{"reward", makeMap({{"972", 2}})}})}})}}));
    // Stands in for the reward screen and records that it was opened. It has to exist before the
    // reply arrives, since the reply is what opens that screen.
    test::StubViews stubs({"common.awards_display"});
    auto& panel = stack<ShopBuyItem>(kBuyItem, {Value(972), Value(2)});
    // Nobody answers the request for a page id in this test, so the panel has to find the page by
    // the token's cost. The next test covers the answered case.
    EXPECT_EQ(panel.drawPageId(), 7);
    EXPECT_EQ(panel.currency(), 10011);
    EXPECT_EQ(panel.unitPrice(), 60);
    panel.exchange();
    advance(0.3);
    MessageBox* confirm = messageBox();  // recharged gold is spent after a confirmation
    ASSERT_TRUE(confirm);
    // The request goes out only after this tap; without it settle() would have no purchase to wait
    // for.
    engine::touch::tap(engine::touch::centreOf(*confirm->btnConfirm()));
    advance(0.1);
    ASSERT_TRUE(settle());
    advance(0.2);
    ASSERT_EQ(sent("buySomeThing/buyDrawCardToken").size(), 1u);
    EXPECT_EQ(sent("buySomeThing/buyDrawCardToken")[0].getInt("drawCardId"), 7);
    EXPECT_EQ(sent("buySomeThing/buyDrawCardToken")[0].getInt("num"), 2);
    // The panel closes itself after the purchase, so the panel reference is not used from here on.
    EXPECT_EQ(ui_->getStackViewByName(kBuyItem), nullptr);
    EXPECT_THAT(stubs.openedLines(), ::testing::Contains(::testing::HasSubstr("awards_display")));
}

TEST_F(ShopBuy, AnOpenDrawScreensPageWinsAndAnotherTypeBuysNothing) {
    startServer();
    // An empty type is enough, because the object only serves as the target that the handler is
    // registered and later removed under.
    struct DrawScreen {
    } draw;
    // Plays an open draw screen: the panel asks for the page id while it opens, and the answer
    // comes back as a second message.
    message::regMessage("get_draw_card_page_id", &draw, [](DrawScreen&, std::string_view, Args) {
        message::postMessage("send_draw_card_page_id", Value(7));
    });
    auto& token = stack<ShopBuyItem>(kBuyItem, {Value(970)});
    // The handler is removed once the panel has its answer, before draw goes out of scope. The
    // checks below show that the panel kept the page id.
    message::unRegTargetMessages(&draw);
    EXPECT_EQ(token.drawPageId(), 7);
    EXPECT_EQ(token.currency(), 10011);
    clearScreens();

    // Without a unit price the total reads "???" and nothing is bought.
    auto& other = stack<ShopBuyItem>(kBuyItem, {Value(450)});
    EXPECT_EQ(other.currency(), 10001);
    EXPECT_EQ(textAt(other, "panel_box.node_coin.node_currency.lab_count"), "???");
    other.exchange();
    advance(0.2);
    // Both purchase actions are checked, since an item of another type must not fall through to
    // either of them.
    EXPECT_TRUE(sent("buySomeThing/buyHaremGfItem").empty());
    EXPECT_TRUE(sent("buySomeThing/buyDrawCardToken").empty());
}

TEST_F(ShopBuy, AGiftPurchaseRedrawsTheGiftPageBeneath) {
    startServer(makeMap(
        {{"buySomeThing/buyHaremGfItem",
          makeMap({{"code", 0}, {"data", makeMap({{"reward", makeMap({{"960", 1}})}})}})}}));
    test::StubViews stubs({"common.awards_display"});
    // The page is stacked first so that it lies under the buy panel when the purchase succeeds.
    auto* page = dynamic_cast<GiftPage*>(ui_->stackUI("test.gift_page").get());
    ASSERT_TRUE(page);
    auto& panel = stack<ShopBuyItem>(kBuyItem, {Value(960), Value(2)});
    // No confirmation is tapped here, unlike with the token: this item is priced in currency
    // 10002, and the request goes out at once.
    panel.exchange();
    ASSERT_TRUE(settle());
    advance(0.2);
    ASSERT_EQ(sent("buySomeThing/buyHaremGfItem").size(), 1u);
    EXPECT_EQ(sent("buySomeThing/buyHaremGfItem")[0].getInt("buyTimes"), 2);
    // Exactly one redraw: 0 would leave the gift page with old numbers, and 2 would mean that the
    // purchase was announced twice.
    EXPECT_EQ(page->redraws, 1);
}

}  // namespace
