// The mystery shop on the real view stack, with the server link against the loopback test
// server, and its rules.

#include "views/city/shop/sm_shop_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/json.h"
#include "config/tsv.h"
#include "engine/ui/button.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"
#include "views/city/city_fixture.h"
#include "views/city/shop/mystery_rules.h"
#include "views/city/shop/shop_buy_panel.h"
#include "views/common/message_box.h"

namespace {

// These names are the view stack's keys, used both to open a screen and to find it again.
constexpr std::string_view kShop = "city.shop.shop_mystery";
constexpr std::string_view kBuy = "city.shop.shop_buy";

// Goods entries are read by position: the item id comes first, the price map keyed by currency
// item third and the discount factor fifth. The discount is a Value, so a test can pass something
// that is not a number.
Value cell(int64_t item, int64_t price, const Value& discount) {
    return makeList({item, 5, makeMap({{"10002", price}}), false, discount});
}

// The page list is out of order on purpose, so the tag test proves that the shop sorts it. Page 1
// has one discounted cell, one at factor 1 and one whose factor is a text; page 2 asks for VIP 6,
// one above the fixture's player.
Value record(double nextFlush = 0) {
    Value r = makeMap(
        {{"pages", makeList({3, 1, 2, 6})},
         {"1", makeMap({{"pageName", "smsd_page1_%s.astc"},
                        {"goods", makeList({cell(901, 999, Value(0.8)), cell(984, 100, Value(1)),
                                            cell(10001, 50, Value("x"))})}})},
         {"2", makeMap({{"pageName", "smsd_page2"},
                        {"vipLimit", 6},
                        {"goods", makeList({cell(901, 3000, Value(1))})}})},
         {"3",
          makeMap({{"pageName", "smsd_page3"}, {"goods", makeList({cell(901, 10, Value(1))})}})},
         {"6",
          makeMap({{"pageName", "smsd_page6"}, {"goods", makeList({cell(901, 10, Value(1))})}})},
         {"goodsSign", "s1"},
         {"endTimer", test::kCityServerTime + 7200}});
    // With 0 the field is left out entirely, so only the renewal test sets a timer.
    if (nextFlush > 0) r.set("nextFlushTimer", nextFlush);
    return r;
}

class MysteryShop : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        // VIP 5 lies just below page 2's limit of 6, and the gold covers the unlock unless a test
        // lowers it.
        setPlayer({{"gold", 5000}, {"vip", 5}});
        ui_->switchUI("test.plain");
    }
    // The record is merged under the same store path that the flush reply uses, so the first load
    // and the renewal reach the shop alike.
    void setRecord49(const Value& r) {
        merge(makeMap({{"autoStore", makeMap({{"3", makeMap({{"49", r}})}})}}));
    }
    // Puts the store in the state that the reply to a successful unlock request produces, without
    // going through the purchase.
    void unlockForGood() {
        merge(makeMap(
            {{"autoStore", makeMap({{"3", makeMap({{"3", makeMap({{"shopMystery", 1}})}})}})}}));
    }
    // Opens the shop over the current screen and gives it half a second before looking it up by
    // name. Without an argument the tag is nil.
    SMShopView& open(const Value& tag = Value()) {
        ui_->stackUI(kShop, {tag});
        advance(0.5);
        auto* v = dynamic_cast<SMShopView*>(ui_->getStackViewByName(kShop));
        EXPECT_TRUE(v);
        return *v;
    }
    static engine::Node* at(ViewBase& v, std::string_view path) {
        return v.getResourceNode()->getChildByPath(path);
    }
    // The loop doesn't stop at the first match, so with several boxes the last child wins; null
    // means that no box is up.
    MessageBox* messageBox() const {
        MessageBox* box = nullptr;
        for (const Ref<engine::Node>& child : ui_->messageLayer().getChildren())
            if (auto* b = dynamic_cast<MessageBox*>(child.get())) box = b;
        return box;
    }
    // The button's centre is worked out after the wait, so the tap goes where the button is by
    // then. The assertion leaves only this helper when no box is up; the calling test goes on.
    void confirmBox() {
        MessageBox* box = messageBox();
        ASSERT_NE(box, nullptr);
        advance(0.5);
        engine::touch::tap(engine::touch::centreOf(*box->getResourceNode("panel_box.btn_confirm")));
        advance(0.2);
    }
};

TEST_F(MysteryShop, PageTagsShowInAscendingOrderAndTheArgumentPicksThePage) {
    setRecord49(record());
    startServer();
    SMShopView& shop = open(Value(2));
    // The record lists 3, 1, 2, 6; the numbers have gaps, so a list index is not a page number.
    EXPECT_EQ(shop.tags(), (std::vector<int64_t>{1, 2, 3, 6}));
    auto* list = dynamic_cast<engine::ListView*>(at(shop, "panel_left.li_tags"));
    ASSERT_EQ(list->getItemCount(), 4u);
    EXPECT_EQ(list->getItem(0)->getName(), "btn_tag_1");
    EXPECT_EQ(list->getItem(2)->getName(), "btn_tag_3");
    EXPECT_EQ(shop.getCurrTag(), 2);
    // The first shop is taken down so that the lookup by name can only find the second one.
    clearScreens();
    // Page 9 is not in the record, so the shop falls back to the first page instead of showing
    // nothing.
    EXPECT_EQ(open(Value(9)).getCurrTag(), 1);
}

TEST_F(MysteryShop, ADiscountShowsItsBadgeTheStruckPriceAndTheBuyPanelChargesIt) {
    setRecord49(record());
    startServer();
    SMShopView& shop = open(Value(1));
    struct Case {
        int64_t n;
        bool badge;
        const char* discounted;  // "" for no strike-through
    };
    // Cell 1 costs 999 at 0.8, which is 799.2 and shows as 799. Cell 2 has factor 1 and cell 3 a
    // factor that is no number; both count as undiscounted.
    const Case cases[] = {{1, true, "799"}, {2, false, ""}, {3, false, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        engine::Widget* goods = shop.goodsCell(c.n);
        ASSERT_TRUE(goods);
        EXPECT_EQ(goods->getChildByName("img_discount")->isVisible(), c.badge);
        engine::Node* currency = goods->getChildByPath("node_cost.node_currency");
        auto* copy = dynamic_cast<engine::Text*>(currency->getChildByName("lab_discounted"));
        // A missing label reads as an empty string, so one comparison covers both the discounted
        // cell and the plain ones.
        EXPECT_EQ(copy ? copy->getString() : std::string(), c.discounted);
        // The first character of "" is the terminating zero, so the strike is expected just where
        // a discounted price is.
        EXPECT_EQ(currency->getChildByName("img_strike") != nullptr, *c.discounted != 0);
    }
    auto* badge =
        dynamic_cast<engine::Text*>(shop.goodsCell(1)->getChildByPath("img_discount.lab_discount"));
    // The factor 0.8 is shown as 8; only the first character is compared because the rest of the
    // label is not this test's concern.
    EXPECT_EQ(badge->getString().substr(0, 1), "8");
    // The cell keeps its goods record as a user field, with the discounted cost already worked out
    // in it.
    EXPECT_EQ(shop.goodsCell(1)->getUserField("goods").get("discountCost").getNumber("price"), 799);
    engine::touch::tap(engine::touch::centreOf(*shop.goodsCell(1)));
    advance(0.5);
    auto* panel = dynamic_cast<ShopBuyPanel*>(ui_->getStackViewByName(kBuy));
    ASSERT_TRUE(panel);
    // The price is taken from the panel's own opening argument, which shows that 799 rather than
    // 999 is handed over from the shop.
    EXPECT_EQ(jsonEncode(ShopBuyPanel::priceOf(panel->initArgs().at(0))),
              R"({"itemId":10002,"price":799})");
}

TEST_F(MysteryShop, AVipPageBadgesItsGoodsAndTheBuyPanelRefusesALowerPlayer) {
    setRecord49(record());
    startServer();
    SMShopView& shop = open(Value(2));
    engine::Node* vip = shop.goodsCell(1)->getChildByName("img_vip");
    EXPECT_TRUE(vip->isVisible());
    EXPECT_EQ(dynamic_cast<engine::Text*>(vip->getChildByPath("panel_lab.lab_vip"))->getString(),
              "6");
    engine::touch::tap(engine::touch::centreOf(*shop.goodsCell(1)));
    advance(0.5);
    auto* panel = dynamic_cast<ShopBuyPanel*>(ui_->getStackViewByName(kBuy));
    ASSERT_TRUE(panel);
    // Calls the purchase directly: the player's VIP 5 is below the page's 6, so a box must appear
    // and no request may leave.
    panel->buy();
    advance(0.3);
    EXPECT_NE(messageBox(), nullptr);
    EXPECT_TRUE(sent("shopMystery/buy").empty());
}

TEST_F(MysteryShop, TheRefreshBarShowsOnlyUnlockedAndForPagesWithCounters) {
    setRecord49(record());
    startServer();
    SMShopView& locked = open(Value(1));
    // While the shop is locked, even page 1, which has refresh counters, keeps its bar hidden and
    // shows the unlock panel instead.
    EXPECT_FALSE(at(locked, "panel_bottom.img_require")->isVisible());
    EXPECT_TRUE(at(locked, "panel_right.panel_unlock")->isVisible());
    EXPECT_EQ(dynamic_cast<engine::Text*>(at(locked, "panel_right.img_slogan_bg.panel_vip.lab_vip"))
                  ->getString(),
              "7");
    clearScreens();
    unlockForGood();
    // Page 6 separates the two conditions: the shop is unlocked now, yet the bar stays hidden.
    SMShopView& shop = open(Value(6));
    EXPECT_FALSE(at(shop, "panel_right.panel_unlock")->isVisible());
    EXPECT_FALSE(at(shop, "panel_bottom.img_require")->isVisible());  // no counters above 5
}

TEST_F(MysteryShop, TheUnlockIsRefusedBelowTheVipLevelOrWithoutGoldAndThenShowsTheBar) {
    setRecord49(record());
    startServer(makeMap(
        {{"buySomeThing/openMysteryShop",
          makeMap({{"code", 0},
                   {"data", makeMap({{"autoStore",
                                      makeMap({{"3", makeMap({{"3", makeMap({{"shopMystery",
                                                                              1}})}})}})}})}})}}));
    // The row shares its storage with the loaded table, so setting openVip to 6 changes the rule
    // the shop checks, one above the player's level.
    Value row = tsv::commonRow("function_on", Value(92));
    const Value before = row.get("openVip");
    row.set("openVip", 6);
    SMShopView& shop = open(Value(1));
    engine::touch::tap(engine::touch::centreOf(*at(shop, "panel_right.panel_unlock.btn_unlock")));
    advance(0.3);
    confirmBox();
    EXPECT_THAT(toasts(), testing::Contains(langtool::getStr("vip_level_insufficient")));
    // Put back before the next attempt; otherwise the VIP check would go on refusing and the
    // changed table would outlive this test.
    row.set("openVip", before);
    // Clears the old box and toast so that the next confirmBox() can only find the box of its own
    // attempt.
    ui_->messageLayer().removeAllChildren();
    advance(0.5);

    setPlayer({{"gold", 10}});
    engine::touch::tap(engine::touch::centreOf(*at(shop, "panel_right.panel_unlock.btn_unlock")));
    advance(0.3);
    confirmBox();
    // With 10 gold the confirmation is refused on the client, before any request.
    EXPECT_TRUE(sent("buySomeThing/openMysteryShop").empty());
    ui_->messageLayer().removeAllChildren();
    advance(0.5);

    setPlayer({{"gold", 5000}});
    engine::touch::tap(engine::touch::centreOf(*at(shop, "panel_right.panel_unlock.btn_unlock")));
    advance(0.3);
    confirmBox();
    ASSERT_TRUE(settle());
    advance(0.1);
    // The count covers all three attempts: only the last one reached the server.
    EXPECT_EQ(sent("buySomeThing/openMysteryShop").size(), 1u);
    EXPECT_FALSE(at(shop, "panel_right.panel_unlock")->isVisible());
    EXPECT_TRUE(at(shop, "panel_bottom.img_require")->isVisible());
}

TEST_F(MysteryShop, TheTimedRenewalShowsTheFirstPageAndLeavesAPanelOverAnotherPage) {
    // The timer ends 1.5 seconds from now. Opening the shop and the buy panel takes 1.0 of them,
    // so the panel is up before the renewal, and the later wait of 1.5 passes the deadline.
    setRecord49(record(timetool::getTime() + 1.5));
    // The renewed record's next flush is a day away, so the reply does not start another renewal
    // at once.
    Value renewed = record(timetool::getTime() + 86400);
    startServer(makeMap(
        {{"shopMystery/flush",
          makeMap({{"code", 0},
                   {"data",
                    makeMap({{"autoStore", makeMap({{"3", makeMap({{"49", renewed}})}})}})}})}}));
    SMShopView& shop = open(Value(3));
    engine::touch::tap(engine::touch::centreOf(*shop.goodsCell(1)));
    advance(0.5);
    ASSERT_NE(ui_->getStackViewByName(kBuy), nullptr);
    advance(1.5);
    ASSERT_TRUE(settle());
    advance(0.1);
    // The request names page 3, the one shown when the timer ran out, although the shop then goes
    // to page 1.
    EXPECT_EQ(sent("shopMystery/flush"), (std::vector<std::string>{R"({"pageId":3})"}));
    EXPECT_EQ(shop.getCurrTag(), 1);
    EXPECT_NE(ui_->getStackViewByName(kBuy), nullptr);
}

// A picture name with a placeholder gets "n" or "s" filled in; one without it gets the suffix and
// extension appended. Both forms end up in the same folder.
TEST(MysteryRules, PageButtonPicturesAndDiscounts) {
    EXPECT_EQ(mystery::pageButtonPicture(Value("smsd_page1_%s.astc"), false),
              "2_anniusucai_yq/smsd_page1_n.astc");
    EXPECT_EQ(mystery::pageButtonPicture(Value("smsd_page2"), true),
              "2_anniusucai_yq/smsd_page2_s.astc");
    EXPECT_EQ(mystery::discountOf(makeList({1, 1, makeTable(), false, "x"})), 1);
    // The two checks differ near zero: a factor of 0.0004 is not applied to the price but still
    // counts as one to show, while 1 does neither.
    EXPECT_FALSE(mystery::discounts(0.0004));
    EXPECT_TRUE(mystery::showsDiscount(0.0004));
    EXPECT_FALSE(mystery::showsDiscount(1));
    // Page 6 has no refresh ids, which is why its bar stays hidden even when the shop is unlocked.
    EXPECT_FALSE(mystery::refreshIds(6).has_value());
    EXPECT_EQ(mystery::refreshIds(1)->freeId, 10096);
    EXPECT_EQ(mystery::refreshIds(5)->paidId, 10115);
    EXPECT_EQ(mystery::refreshIds(3)->priceId, 34);
    // A malformed entry gives an empty result rather than a record with made-up fields.
    EXPECT_FALSE(mystery::goodsRecord(makeList({"x", 1}), 1, 1, Value(), 0).has_value());
}

}  // namespace
