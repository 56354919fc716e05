// The flash sale, the discount shop, their buy-count panel and promotion popup, and the money
// cat on the real view stack against the loopback server: the stamps and checks of the cards,
// a stock push under the open panel, the panel's clamp and rounded cost, the leave request on
// every close, the re-roll's limit, the popup's chain messages, and the money cat's reel, its
// one pull at a time, its last tier and its win log deferred while spinning.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activity_fixture.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "stub_views.h"
#include "utils/foo/time.h"
#include "utils/message.h"
#include "views/activity/activity103.h"
#include "views/activity/sale_shops.h"

namespace {

using test::RawActivity;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Target of the popup chain's message handlers; it keeps the names in the order they were posted.
struct Chain {
    std::vector<std::string> posted;
};

// Same field order as the shop rows the rules read: item 969, limit, stock, VIP level, original
// price 199, price in currency 10002, and no level demand.
Value goodsRow(int64_t limit, int64_t have, int64_t vip, int64_t price) {
    return makeList({makeMap({{"969", 1}}), limit, have, vip, 199, makeMap({{"10002", price}}), 0});
}

// Shared ground for the shop tests: it records the popup chain's messages and opens screens with
// the activity data stored beforehand. The money cat's fixture builds on it.
class SaleShops : public test::ActivityFixture {
protected:
    void SetUp() override {
        ActivityFixture::SetUp();
        // Both messages go into one log, so a case can check which was posted and that the other
        // was not.
        for (const char* name : {"msgOnNextPopUp", "msgOnClosePopUp"})
            message::regMessage(name, &chain_, [](Chain& self, std::string_view msg, Args) {
                self.posted.emplace_back(msg);
            });
    }
    void TearDown() override {
        // The handlers hold the address of chain_, a member that dies with this fixture object, so
        // they must go before the next test posts. Doing it first also keeps messages posted while
        // the screens are cleared out of the log.
        message::unRegTargetMessages(&chain_);
        clearScreens();
        ActivityFixture::TearDown();
    }
    // Opens a view and returns it as T, or null if it is not on the stack or has another type, so
    // callers assert the result before using it.
    template <class T>
    T* stack(std::string_view view, std::vector<Value> args) {
        ui_->stackUI(view, std::move(args));
        advance(0.6);
        return dynamic_cast<T*>(ui_->getStackViewByName(view));
    }
    // A negative beginFromNow gives a sale already running, a positive one a sale still to come.
    // have is the current stock by goods index.
    Activity121* openSale(double beginFromNow, const Value& have) {
        world().activity(RawActivity(121)
                             .begin(timetool::getTime() + beginFromNow)
                             .end(timetool::getTime() + 86400));
        // Three of goods 1 are already bought, so its limit of 5 leaves 2; goods 2 has none
        // bought.
        world().progress(121, R"({"exchange": {"1": 3}})");
        // The rows carry the full stock, 50 and 20, while the current stock comes separately under
        // seckillShop. The cards show the two together, as in "Stock: 0/20".
        const Value data = makeMap(
            {{"seckillShopTsvData", makeList({goodsRow(5, 50, 0, 99), goodsRow(3, 20, 0, 300)})},
             {"seckillShop", makeMap({{"have", have}})}});
        return stack<Activity121>(Activity121::kViewName, {Value(121), data});
    }
    void tapCard(SaleShop& shop, int64_t index) {
        // Removes tips left by an earlier tap, so that a check on the toasts afterwards sees just
        // what this tap caused.
        ui_->messageLayer().removeAllChildren();
        tapNode(shop.card(index));
        advance(0.3);
    }
    // The path is relative to the card; the card itself must exist, as it is used without a null
    // check.
    static std::string cardText(SaleShop& shop, int64_t index, std::string_view path) {
        return textOf(shop.card(index)->getChildByPath(path));
    }
    // Reads the price the panel displays, not a computed value, so the tests cover the rounding
    // together with the label.
    static std::string priceOf(Activity121BuyPanel& panel) {
        engine::Node* count = panel.getResourceNode("panel_main.node_price")
                                  ->getChildByPath("node_currency.lab_count");
        return textOf(count);
    }
    Chain chain_;
};

TEST_F(SaleShops, TheFlashSaleStampsAndChecksItsCards) {
    startServer();
    Activity121* sale = openSale(-60, fixture::table(R"({"1": 12, "2": 0})"));
    ASSERT_NE(sale, nullptr);
    // Stock 0 stamps the card though none was bought; its tap meets the stock check last.
    EXPECT_TRUE(shownNode(sale->card(2)->getChildByName("img_bought")));
    EXPECT_FALSE(shownNode(sale->card(1)->getChildByName("img_bought")));
    EXPECT_EQ(cardText(*sale, 2, "lab_remain"), "Stock: 0/20");
    // The label counts what is left to buy, 5 - 3 = 2, not what was bought.
    EXPECT_EQ(cardText(*sale, 1, "lab_can_buy_times"), "Purchases: 2");
    tapCard(*sale, 2);
    EXPECT_THAT(toasts(), ElementsAre("Sold out."));
    // The tip alone would not prove that the purchase was stopped, so the panel must be absent as
    // well.
    EXPECT_EQ(ui_->getStackViewByName(Activity121BuyPanel::kViewName), nullptr);
}

TEST_F(SaleShops, BeforeItsBeginEveryCardTipsTheSaleHasNotStarted) {
    startServer();
    Activity121* sale = openSale(3600, fixture::table(R"({"1": 12, "2": 0})"));
    ASSERT_NE(sale, nullptr);
    // Goods 2 has no stock either, yet gets the same tip, because the time is checked before the
    // stock.
    for (int64_t index : {1, 2}) {
        SCOPED_TRACE(index);
        tapCard(*sale, index);
        EXPECT_THAT(toasts(), ElementsAre("The sale has not started yet."));
    }
    // The sale begins in 3600 s and some time has passed since, so the countdown is just under an
    // hour. The seconds are left out of the match because they depend on how much passed.
    EXPECT_THAT(textOf(sale->getResourceNode("lab_remain_time")), HasSubstr("Starts in 00:59:"));
}

TEST_F(SaleShops, ThePanelClampsItsCountAndChargesTheRoundedUpTotal) {
    startServer();
    setPlayer({{"gold", 100000}});
    Activity121* sale = openSale(-60, fixture::table(R"({"1": 12, "2": 0})"));
    ASSERT_NE(sale, nullptr);
    tapCard(*sale, 1);
    auto* panel =
        dynamic_cast<Activity121BuyPanel*>(ui_->getStackViewByName(Activity121BuyPanel::kViewName));
    ASSERT_NE(panel, nullptr);
    // A limit of 5 with 3 bought: 1 or 2.
    EXPECT_EQ(panel->max(), 2);
    // From 1, adding 10 gives 11, which is cut to 2.
    panel->change(10);
    EXPECT_EQ(panel->count(), 2);
    // Goes back to 1 first, so that adding the maximum gives 3 and the clamp has something to cut.
    // The later step of -5 from 2 gives -3 and stops at 1.
    panel->change(-1);
    panel->change(panel->max());
    EXPECT_EQ(panel->count(), 2);
    panel->change(-5);
    EXPECT_EQ(panel->count(), 1);
    // A stock push under the panel updates the shop; the panel keeps the stock it was given.
    message::postMessage("push_functionType_16",
                         fixture::table(R"({"seckillShop": {"have": {"1": 7, "2": 0}}})"));
    // No time is advanced after the post, so the shop has to take in the new stock while the
    // message is being posted.
    EXPECT_EQ(sale->stockAt(1), 7);
    EXPECT_EQ(cardText(*sale, 1, "lab_remain"), "Stock: 7/50");
    EXPECT_EQ(textOf(panel->getResourceNode("panel_main.lab_stock")), "Stock: 12");
}

TEST_F(SaleShops, TheDiscountShopsPanelChargesPriceTimesCountTimesDiscountRoundedUp) {
    startServer();
    // The third field allows 2 re-rolls, all used according to the record below. There is no
    // option list, so no discount range can be shown.
    world().activity(RawActivity(181).rows(fixture::table(R"({"1": [0, 0, 2]})")));
    world().progress(181, R"({"discount": 0.85, "todayTrun": 2})");
    // The goods row has stock 0. The card still opens its panel further down, because this shop
    // has no stock check.
    Activity181* shop = stack<Activity181>(
        Activity181::kViewName,
        {Value(181), makeMap({{"gShopConfigData", makeList({goodsRow(5, 0, 0, 99)})}})});
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(textOf(shop->getResourceNode("panel_right.lab_all_discount")), "8.5");
    // The card's badge keeps whole tenths, so 0.85 shows as 80% here while the shop's own label
    // says 8.5.
    EXPECT_EQ(cardText(*shop, 1, "img_discount.lab_discount"), "80%");
    EXPECT_EQ(cardText(*shop, 1, "lab_discount_price"), "84");
    // One option (none here) hides the range tip.
    EXPECT_FALSE(shownNode(shop->getResourceNode("lab_discount_tip")));
    // Both re-rolls used: the tip, nothing sent, 0 left.
    EXPECT_EQ(textOf(shop->getResourceNode("panel_right.lab_refresh_times")), "Re-rolls left: 0");
    ui_->messageLayer().removeAllChildren();
    // The limit has to stop the re-roll before the confirm box as well as before the request, so
    // both are checked after the tip.
    shop->tapReroll();
    EXPECT_THAT(toasts(), ElementsAre("No re-rolls left today."));
    EXPECT_EQ(ui_->messageLayer().getChildByName("common.message_box"), nullptr);
    EXPECT_THAT(sent("activity/getReward"), IsEmpty());

    tapCard(*shop, 1);
    auto* panel =
        dynamic_cast<Activity121BuyPanel*>(ui_->getStackViewByName(Activity121BuyPanel::kViewName));
    ASSERT_NE(panel, nullptr);
    // Raises the count from 1 to 2: 99 * 2 * 0.85 = 168.3 is charged as 169, one more than twice
    // the 84 on the card.
    panel->change(1);
    EXPECT_EQ(priceOf(*panel), "169");
    // The panel is shared with the flash sale and must hide its stock label for a shop that has no
    // stock.
    EXPECT_FALSE(shownNode(panel->getResourceNode("panel_main.lab_stock")));
}

TEST_F(SaleShops, EveryCloseOfTheFlashSaleTellsTheServerOnce) {
    startServer();
    world().activity(RawActivity(121));
    // Opened with nil data, so the leave request does not depend on goods having arrived.
    auto* sale = stack<Activity121>(Activity121::kViewName, {Value(121), Value()});
    ASSERT_NE(sale, nullptr);
    sale->onClose();
    settle();
    // Exactly one: a second request from another step of the closing would fail here. The settle
    // before it gives the request time to reach the server.
    EXPECT_EQ(sent("globalSeckillShop/leaveSeckillShop").size(), 1u);
    EXPECT_EQ(ui_->getStackViewByName(Activity121::kViewName), nullptr);
}

TEST_F(SaleShops, ThePopupsGoEndsTheChainAndOutsideItOnlyCloses) {
    struct Case {
        const char* what;
        // Passed to the popup as its second argument; it says whether the popup was opened as part
        // of the chain.
        bool popup;
        const char* button;
        std::vector<std::string> posted;
        size_t requests;
    };
    // Inside the chain, go ends it and asks for the activity's data, while close passes on to the
    // next popup. Outside it, neither a message nor a request may go out, or a chain that is not
    // running would be moved on.
    const std::vector<Case> cases = {
        {"go from the chain", true, "panel_main.btn_go", {"msgOnClosePopUp"}, 1},
        {"close from the chain", true, "panel_main.btn_close", {"msgOnNextPopUp"}, 0},
        {"go outside the chain", false, "panel_main.btn_go", {}, 0},
    };
    world().activity(RawActivity(181));
    world().progress(181, R"({"discount": 0.9})");
    startServer(makeMap(
        {{"activity/getPlayerActivityData", makeMap({{"code", 0}, {"data", makeTable()}})}}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The server's record of requests grows over the whole loop, so each case compares against
        // the count from before its own popup.
        const size_t before = sent("activity/getPlayerActivityData").size();
        chain_.posted.clear();
        ViewBase* popup =
            stack<ViewBase>(Activity181PopupPanel::kViewName, {Value(181), Value(c.popup)});
        ASSERT_NE(popup, nullptr);
        // A whole number of tenths is shown without a decimal part: 0.9 gives "9", not "9.0".
        EXPECT_EQ(textOf(popup->getResourceNode("panel_main.lab_discount")), "9");
        tapNode(popup->getResourceNode(c.button));
        // The chain hears at once, before the reply.
        EXPECT_EQ(chain_.posted, c.posted);
        EXPECT_EQ(ui_->getStackViewByName(Activity181PopupPanel::kViewName), nullptr);
        // Messages and the closed popup are checked before this point, the request after it,
        // because the server sees it only once the traffic has settled.
        settle();
        EXPECT_EQ(sent("activity/getPlayerActivityData").size() - before, c.requests);
        clearScreens();
    }
}

// Takes over the setup and the stack helper of SaleShops and adds ways to open the money cat with
// a given number of pulls and to feed its win log.
class MoneyCatScreen : public SaleShops {
protected:
    static std::string firstLogName(Activity103& cat) {
        auto* list = dynamic_cast<engine::ListView*>(cat.getResourceNode("panel_main.list"));
        engine::Widget* first = list ? list->getItem(0) : nullptr;
        // The marker keeps an empty list apart from a first row whose name is empty.
        return first ? textOf(first->getChildByName("lab_name")) : "<none>";
    }
    // times is the number of pulls already made, so the screen opens on the tier after it.
    Activity103* openCat(int64_t times) {
        world().activity(RawActivity(103).end(timetool::getTime() + 86400));
        world().progress(103, "{\"times\": " + std::to_string(times) + "}");
        return stack<Activity103>(Activity103::kViewName, {Value(103)});
    }
    // Merges a log into the auto store under 4, 9, 1, apart from any pull reply, so a test can
    // deliver one at a chosen moment, such as during a spin.
    void winLog(std::string_view json) {
        merge(makeMap(
            {{"autoStore",
              makeMap({{"4", makeMap({{"9", makeMap({{"1", fixture::table(json)}})}})}})}}));
    }
};

TEST_F(MoneyCatScreen, A1234WinStopsTheColumnsRightToLeftOnItsDigits) {
    // One reply carries both the win and the new pull count, 3, stored under 3, 12, 103.
    startServer(makeMap(
        {{"activity/getReward",
          makeMap(
              {{"code", 0},
               {"data",
                makeMap(
                    {{"rewardShow", makeMap({{"10002", 1234}})},
                     {"autoStore",
                      makeMap(
                          {{"3", makeMap({{"12", makeMap({{"103", makeMap({{"times",
                                                                            3}})}})}})}})}})}})}}));
    setPlayer({{"gold", 100000}, {"vip", 5}});
    Activity103* cat = openCat(2);
    ASSERT_NE(cat, nullptr);
    // VIP 5 allows 6 pulls and 2 are made, which leaves 4. The cost beside it is that of the third
    // tier.
    EXPECT_EQ(textOf(cat->getResourceNode("panel_main.lab_count")), "Pulls left: 4");
    EXPECT_EQ(textOf(cat->getResourceNode("panel_main.lab_cost")), "888");
    winLog(R"({"1": {"name": "Old", "rewardShow": {"10002": 5}, "logTimer": 1}})");
    // Gives the list time to show "Old" before the reel starts; without it the check during the
    // spin would have nothing to compare with.
    advance(1.1);
    cat->tapStart();
    cat->tapStart();  // a second pull while the first is in flight is not sent
    settle();
    EXPECT_EQ(sent("activity/getReward").size(), 1u);
    EXPECT_TRUE(cat->pulling());
    // A win logged mid-spin waits for the flag to clear.
    winLog(R"({"1": {"name": "New", "rewardShow": {"10002": 9}, "logTimer": 2}})");
    // Longer than the 1.1 s that is enough when the reel stands still, so an unchanged list means
    // that the new entry is held back and not merely late.
    advance(2);
    EXPECT_EQ(firstLogName(*cat), "Old");
    advance(12);
    EXPECT_FALSE(cat->pulling());
    EXPECT_THAT(cat->reelDigits(), ElementsAre(0, 0, 1, 2, 3, 4));
    // Columns are numbered from the left, so the last digit of 1234 stops first and the leading
    // zero last.
    EXPECT_THAT(cat->stopOrder(), ElementsAre(6, 5, 4, 3, 2, 1));
    // The reply already set the count to 3. Adding the pull on top of that would give 4, so the
    // record's number has to replace the local count.
    EXPECT_EQ(cat->pullsMade(), 3);
    EXPECT_EQ(textOf(cat->getResourceNode("panel_main.lab_count")), "Pulls left: 3");
    EXPECT_EQ(textOf(cat->getResourceNode("panel_main.lab_cost")), "2088");
    advance(1.1);
    EXPECT_EQ(firstLogName(*cat), "New");
}

TEST_F(MoneyCatScreen, AReplyWithoutAnAmountSpinsToZeroAndCountsThePull) {
    // The reply succeeds but holds neither a win nor a new count. The screen must still finish its
    // spin and count the pull itself, from 0 to 1.
    startServer(makeMap({{"activity/getReward", makeMap({{"code", 0}, {"data", makeTable()}})}}));
    setPlayer({{"gold", 100000}, {"vip", 5}});
    Activity103* cat = openCat(0);
    ASSERT_NE(cat, nullptr);
    cat->tapStart();
    settle();
    advance(14);
    EXPECT_THAT(cat->reelDigits(), ElementsAre(0, 0, 0, 0, 0, 0));
    EXPECT_EQ(cat->pullsMade(), 1);
}

TEST_F(MoneyCatScreen, AfterTheLastTierTheStartButtonOpensTheVipBox) {
    startServer();
    setPlayer({{"gold", 100000}, {"vip", 20}});
    // All 14 tiers are done, so it is the tiers that have run out and not the allowance of this
    // VIP level.
    Activity103* cat = openCat(14);
    ASSERT_NE(cat, nullptr);
    EXPECT_EQ(textOf(cat->getResourceNode("panel_main.lab_count")), "All pulls used");
    // There is no row after the last tier, so cost and highest win both read 0.
    EXPECT_EQ(textOf(cat->getResourceNode("panel_main.lab_cost")), "0");
    EXPECT_EQ(textOf(cat->getResourceNode("panel_main.lab_max_gold")), "0");
    cat->tapStart();
    advance(0.3);
    EXPECT_NE(ui_->messageLayer().getChildByName("common.message_box"), nullptr);
    // The box takes the place of the pull, so no request may go out with it.
    EXPECT_THAT(sent("activity/getReward"), IsEmpty());
}

TEST_F(MoneyCatScreen, UsedAllowanceNamesTheNextVipLevel) {
    startServer();
    setPlayer({{"gold", 100000}, {"vip", 5}});
    // Uses up the 6 pulls of VIP 5. The next level allows 7, hence the 1 more in the text, and the
    // pull stays blocked although tiers remain.
    Activity103* cat = openCat(6);
    ASSERT_NE(cat, nullptr);
    EXPECT_EQ(textOf(cat->getResourceNode("panel_main.lab_count")), "VIP 6 gives 1 more pulls");
    EXPECT_FALSE(cat->canPull());
}

}  // namespace
