// The month card and growth fund pages on the real view stack against the loopback server: the
// cards shown, their states, claims and the purchase push; the fund's rows, purchase and push.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activity_fixture.h"
#include "engine/ui/list_view.h"
#include "stub_views.h"
#include "utils/foo/time.h"
#include "utils/message.h"
#include "utils_ui/ui/nodetool.h"
#include "views/activity/activity174.h"
#include "views/activity/activity82.h"
#include "views/activity/activity83.h"
#include "views/activity/festival_gifts.h"

namespace {

using purchase::CardState;
using test::RawActivity;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The view that shows received rewards. It is looked up by this name on the view stack, unlike the
// message box, which sits on its own layer.
constexpr const char* kAwards = "common.awards_display";
constexpr double kDay = 86400;

// Base of all the fixtures below. A test fills the world's tables, activity rows and progress,
// opens a page, taps its nodes, and then reads the labels and the requests that reached the
// server. Data has to be in place before the page opens, since the pages don't redraw by
// themselves when it changes.
class PurchasePages : public test::ActivityFixture {
protected:
    void TearDown() override {
        // The screens go first, while everything the base fixture set up for them still exists.
        clearScreens();
        ActivityFixture::TearDown();
    }
    // A layout node, or with "panelK." / "panel_item_K." first a part of a card or a row.
    static engine::Node* at(ViewBase& v, std::string_view path) {
        // Without a dot the search gives npos, and substr then returns the whole path, so a plain
        // name becomes the head unchanged.
        const size_t dot = path.find('.');
        const std::string_view head = path.substr(0, dot);
        // panel_down and panel_time start like list items but belong to the layout, so their full
        // dotted path goes to the page's own lookup below.
        if (head.starts_with("panel") && head != "panel_down" && head != "panel_time") {
            // The pages name their list differently, so both names are tried; a name that is
            // absent or is no list view drops out at the cast.
            for (const char* listName : {"li_item", "list"})
                if (auto* list = dynamic_cast<engine::ListView*>(v.getResourceNode(listName)))
                    for (engine::Widget* item : list->getItems())
                        if (item->getName() == head)
                            return dot == std::string_view::npos
                                       ? item
                                       : nodetool::get(*item, path.substr(dot + 1));
            // Null means that no item carries the name. Tests use this to show that a card has
            // left the page, so it must not fall through to the layout lookup.
            return nullptr;
        }
        return v.getResourceNode(path);
    }
    bool awardsShown() const { return ui_->getStackViewByName(kAwards) != nullptr; }
    ViewBase* messageBox() const {
        // Null when no box is open, which tests use in both directions. A box that is already open
        // would be found again, so it has to be closed before the next one is looked up.
        return dynamic_cast<ViewBase*>(ui_->messageLayer().getChildByName("common.message_box"));
    }
    static bool enabled(engine::Node* n) {
        // A missing node, or one that is no widget, reads as disabled.
        auto* w = dynamic_cast<engine::Widget*>(n);
        return w && w->isEnabled();
    }
    double now() const { return timetool::getTime(); }
    void closeAwardsIfAny() {
        // Checks that no awards appear mean something only if earlier ones are gone. Time advances
        // even when there was nothing to close.
        if (ViewBase* a = ui_->getStackViewByName(kAwards)) a->onClose();
        advance(0.3);
    }

    // Cards 101 and 102 for money (products 14 and 15), 103 for 300 recharged gold.
    void cards(std::string_view onSale, const std::string& owned) {
        // The price's meaning hangs on priceType: with 1 it is a product number, with 2 a pair of
        // currency and amount.
        world().serverTable("monthCard", R"({
            "101": {"priceType": 1, "price": 14, "day": 7, "buyActiveType": 1,
                    "buyReward": [[10011, 300]], "dailyReward": [[10011, 100]]},
            "102": {"priceType": 1, "price": 15, "day": 30, "buyActiveType": 2,
                    "dailyReward": [[10011, 150], [10001, 8000]]},
            "103": {"priceType": 2, "price": [10011, 300], "day": 90, "buyActiveType": 3,
                    "dailyReward": [[10001, 3000]]}})");
        // The ids on sale arrive as one text split by bars, such as 103|101, in the first field of
        // the activity's first row.
        world().activity(RawActivity(83).rows(makeList({makeList({std::string(onSale)})})));
        // Owned cards live in module 28, apart from the activity, so a card can be owned without
        // being on sale.
        world().module(28, owned);
    }
    Activity83* openCards() { return openPage<Activity83>(Activity83::kViewName, 83); }
    // The JSON text of an owned-card record. The cast drops the fraction of a second, which
    // to_string would otherwise print as decimals.
    std::string entry(double expiry, bool taken) const {
        return "[" + std::to_string(static_cast<int64_t>(expiry)) + ", " +
               (taken ? "true" : "false") + "]";
    }
};

// ---- Month cards

TEST_F(PurchasePages, CardsOnSaleAndOwnedShowByIdCentredWithTheirDays) {
    // Twelve hours are 43200 seconds, half a day, which rounds up to the one day expected below.
    // The sale lists the higher id first to show that the page sorts.
    cards("103|101", R"({"102": )" + entry(now() + 12 * 3600, false) + "}");
    Activity83* page = openCards();
    ASSERT_NE(page, nullptr);
    // Panels and stateOf count by place in this list, not by id: panel1 is card 101, panel2 is 102
    // and panel3 is 103.
    EXPECT_THAT(page->cards(), ElementsAre(101, 102, 103));
    EXPECT_EQ(page->activeType(), 3);
    // The owned card counts its begun day; the others show their duration.
    EXPECT_EQ(textOf(at(*page, "panel2.lab_time")), "1 d");
    EXPECT_EQ(textOf(at(*page, "panel1.lab_time")), "7 d");
    // Real-money and currency prices have separate labels on the button; product 14 shows its
    // price, card 103 its 300 gold.
    EXPECT_EQ(textOf(at(*page, "panel1.btn_buy.lab_price_real")), "19.99");
    EXPECT_EQ(textOf(at(*page, "panel3.btn_buy.lab_price")), "300");
    EXPECT_EQ(page->stateOf(1), CardState::NotOwned);
    EXPECT_EQ(page->stateOf(2), CardState::Claimable);
    auto* list = dynamic_cast<engine::ListView*>(at(*page, "li_item"));
    ASSERT_NE(list, nullptr);
    // Three cards leave room in the list, which is split on both sides.
    EXPECT_GT(list->getLeftPadding(), 0);
    EXPECT_TRUE(shownNode(at(*page, "panel2.btn_get")));
    EXPECT_FALSE(shownNode(at(*page, "panel2.btn_buy")));
    EXPECT_EQ(textOf(at(*page, "panel2.btn_get.lab_buy")), "Ready to claim");
}

TEST_F(PurchasePages, ACardTakenTodayPastItsExpiryRenewsOnSaleAndLeavesOffSale) {
    // Both cards hold the same record, expired an hour ago and taken today, so being on sale is
    // the only thing that can part them.
    const std::string owned = R"({"101": )" + entry(now() - 3600, true) + R"(, "102": )" +
                              entry(now() - 3600, true) + "}";
    cards("101", owned);
    Activity83* page = openCards();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->stateOf(1), CardState::Renewable);
    EXPECT_TRUE(shownNode(at(*page, "panel1.btn_buy")));
    // A place past the last card has no state at all, which differs from NotOwned.
    EXPECT_EQ(page->stateOf(2), std::nullopt);
    EXPECT_EQ(at(*page, "panel2"), nullptr);
    auto* list = dynamic_cast<engine::ListView*>(at(*page, "li_item"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getItemCount(), 1u);
}

TEST_F(PurchasePages, AnOffSaleCardsLastDayClaimRemovesIt) {
    // Six hours ahead makes this the card's last day, so one more claim leaves nothing to come
    // back for, and the card isn't on sale to be renewed.
    const double expiry = now() + 6 * 3600;
    // The reply's autoStore is nested as 3, 28, card id. It writes the taken mark into the same
    // module 28 that cards() fills, and that is what makes the page drop the card.
    startServer(makeMap(
        {{"monthCard/getCardDailyReward",
          makeMap({{"code", 0},
                   {"data", makeMap({{"autoStore", fixture::table(R"({"3": {"28": {"102": )" +
                                                                  entry(expiry, true) + "}}}")},
                                     {"reward", fixture::table(R"({"10011": 150})")}})}})}}));
    cards("101", R"({"102": )" + entry(expiry, false) + "}");
    Activity83* page = openCards();
    ASSERT_NE(page, nullptr);
    // Checked before the tap, so that the missing panel later is the work of the claim and not of
    // the opening.
    ASSERT_EQ(page->stateOf(2), CardState::Claimable);
    tapNode(at(*page, "panel2.btn_get"));
    settle();
    advance(0.3);
    // The request names the card's id, 102, not its place on the page.
    EXPECT_THAT(sent("monthCard/getCardDailyReward"), ElementsAre(R"({"monthCardId":102})"));
    EXPECT_EQ(at(*page, "panel2"), nullptr);
    EXPECT_TRUE(awardsShown());
}

TEST_F(PurchasePages, FourCardsAreNotCentred) {
    // cards() lays down only three rows, so this test writes its own four, with no more than a
    // price in each.
    world().serverTable("monthCard", R"({"101": {"priceType": 2, "price": [10011, 1]},
        "102": {"priceType": 2, "price": [10011, 1]}, "103": {"priceType": 2, "price": [10011, 1]},
        "104": {"priceType": 2, "price": [10011, 1]}})");
    world().activity(RawActivity(83).rows(makeList({makeList({"101|102|103|104"})})));
    Activity83* page = openCards();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->cards().size(), 4u);
    auto* list = dynamic_cast<engine::ListView*>(at(*page, "li_item"));
    ASSERT_NE(list, nullptr);
    // Four cards no longer leave free width, so the list starts at its edge and scrolls from
    // there.
    EXPECT_EQ(list->getLeftPadding(), 0);
}

TEST_F(PurchasePages, ACardPurchaseRebuildsOnlyWithPurchaseRewards) {
    cards("101|102", "{}");
    Activity83* page = openCards();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->stateOf(2), CardState::NotOwned);
    // The purchase is stored while the page is open and still shows the old state. From here on
    // any rebuild would turn the card Claimable, so NotOwned proves that a push caused none.
    world().module(28, R"({"102": )" + entry(now() + 30 * kDay, false) + "}");
    struct Case {
        const char* what;
        Value push;
    } quiet[] = {
        {"no card part", makeMap({{"functionType", 13}, {"productId", 15}})},
        {"no purchase reward", fixture::table(R"({"monthCard": {}})")},
        {"an empty purchase reward",
         fixture::table(R"({"monthCard": {"buyMonthCardReward": {}}})")},
    };
    for (const Case& c : quiet) {
        SCOPED_TRACE(c.what);
        message::postMessage("push_functionType_13", c.push);
        // Longer than the delay a real purchase takes further down, so a late rebuild would be
        // caught too.
        advance(1.5);
        EXPECT_EQ(page->stateOf(2), CardState::NotOwned);
        EXPECT_FALSE(awardsShown());
    }
    message::postMessage(
        "push_functionType_13",
        fixture::table(R"({"monthCard": {"buyMonthCardReward": {"10011": 980}}})"));
    // The rebuild waits between 1.2 and 1.4 seconds after the push: the state is still the old one
    // here, and the new one with the awards is there 0.2 seconds later.
    advance(1.2);
    EXPECT_EQ(page->stateOf(2), CardState::NotOwned);
    advance(0.2);
    EXPECT_EQ(page->stateOf(2), CardState::Claimable);
    EXPECT_TRUE(awardsShown());
}

TEST_F(PurchasePages, ACardIsBoughtWithMoneyOrCurrency) {
    startServer(makeMap(
        {{"monthCard/buy", makeMap({{"code", 0}, {"data", makeTable()}})},
         {"recharge/recharge", makeMap({{"code", 0}, {"data", makeMap({{"orderId", "o-1"}})}})}}));
    // 600 covers the cost of 300, so the purchase isn't stopped for lack of gold.
    world().player({{"rechargeGold", Value(600)}});
    cards("101|103", "{}");
    Activity83* page = openCards();
    ASSERT_NE(page, nullptr);
    // With only 101 and 103 on sale, the second panel is card 103.
    tapNode(at(*page, "panel2.btn_buy"));
    advance(0.1);
    ViewBase* box = messageBox();
    ASSERT_NE(box, nullptr);  // recharged gold asks first
    // The test calls the box's yes callback directly instead of tapping a button. That leaves the
    // box open, so it is closed by hand before the next lookup, which would otherwise return this
    // one again.
    box->initArgs()[0].get("yesCb").call(Args{});
    settle();
    EXPECT_THAT(sent("monthCard/buy"), ElementsAre(R"({"monthCardId":103})"));
    box->onClose();
    advance(0.3);
    tapNode(at(*page, "panel1.btn_buy"));
    advance(0.1);
    box = messageBox();
    ASSERT_NE(box, nullptr);
    box->initArgs()[0].get("yesCb").call(Args{});
    settle();
    // A money card goes out as a recharge order, not as monthCard/buy. The order is searched for
    // its parts because it carries more fields than the test cares about.
    ASSERT_EQ(sent("recharge/recharge").size(), 1u);
    const std::string order = sent("recharge/recharge")[0];
    EXPECT_NE(order.find(R"("monthCardId":101)"), std::string::npos) << order;
    EXPECT_NE(order.find(R"("productType":4)"), std::string::npos) << order;
}

// ---- Growth fund

class GrowthFund : public PurchasePages {
protected:
    // Row 1 sets the purchase; rows at levels 20, 30 and 40.
    void fund(int64_t id, const char* currency, const char* price, std::string_view progress) {
        // Fields are text as the server sends them. The third holds the condition and the shown
        // value, so 30,300 asks for level 30, or 30 login days on the other fund. Only the first
        // row names a currency and a price.
        world().activity(RawActivity(id).rows(makeList({
            makeList({currency, price, "20,200", "3", "10011,200"}),
            makeList({"", "", "30,300", "", "10002,300"}),
            makeList({"", "", "40,400", "", "10001,400"}),
        })));
        // Whether the fund was bought and which rows were taken is kept here, apart from the rows
        // themselves.
        world().progress(id, progress);
    }
    Activity82* openFund(int64_t id) {
        // Asking for a row too early would give null from at(), so the wait belongs to opening the
        // page.
        auto* page = openPage<Activity82>(Activity82::kViewName, id);
        advance(0.5);  // the rows come in turn
        return page;
    }
};

TEST_F(GrowthFund, RowsShowTheirConditionUntilBoughtAndClaimAtTheirLevel) {
    world().player({{"level", Value(30)}, {"vip", Value(5)}});
    // Level and VIP are both high enough for row 2; only the missing purchase keeps its button
    // hidden.
    fund(82, "10011", "300", "{}");
    Activity82* page = openFund(82);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(textOf(at(*page, "panel_item_2.lab_condition")), "Reach level 30");
    EXPECT_FALSE(shownNode(at(*page, "panel_item_2.btn_receive")));
    EXPECT_EQ(textOf(at(*page, "panel_down.lab_buy_conditon")), "Requires VIP 3");
    // The page read its progress when it opened, so it is closed and opened again for the bought
    // fund.
    clearScreens();

    // rewardLine lists the rows already claimed: row 1 shows as received, row 2 can be claimed at
    // level 30, and row 3 still waits for level 40.
    world().progress(82, R"({"active": true, "rewardLine": [1]})");
    page = openFund(82);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(shownNode(at(*page, "panel_item_1.node_get")));
    EXPECT_TRUE(shownNode(at(*page, "panel_item_2.btn_receive")));  // level 30 exactly
    EXPECT_TRUE(shownNode(at(*page, "panel_item_3.lab_condition")));
    EXPECT_EQ(textOf(at(*page, "panel_down.btn_buy.lab_buy")), "Bought");
    EXPECT_FALSE(enabled(at(*page, "panel_down.btn_buy")));
    // The VIP level fell below the need: level rows claim nothing.
    world().player({{"vip", Value(1)}});
    // The check reads the player's present values, so it turns false without reopening or
    // redrawing the page.
    EXPECT_FALSE(page->checkReceiveCondition(2));
}

TEST_F(GrowthFund, TheLoginDayFundReadsTheCounterAndIgnoresTheVipLevel) {
    world().player({{"vip", Value(0)}});
    fund(188, "10011", "300", R"({"active": true})");
    Activity82* page = openFund(188);
    ASSERT_NE(page, nullptr);
    // A counter that isn't stored shows as 0 days, yet it opens no row.
    EXPECT_EQ(textOf(at(*page, "lab_login_day")), "Days logged in: 0");
    EXPECT_FALSE(page->checkReceiveCondition(1));
    EXPECT_EQ(textOf(at(*page, "panel_item_1.lab_condition")), "Log in 20 days");
    // The login days sit in module 41 under 42. With 25 of them row 1, which needs 20, opens and
    // row 2, which needs 30, stays shut; the VIP level of 0 plays no part.
    world().module(41, R"({"42": 25})");
    EXPECT_TRUE(page->checkReceiveCondition(1));
    EXPECT_FALSE(page->checkReceiveCondition(2));
}

TEST_F(GrowthFund, BelowTheVipNeedTheBuyButtonOffersTheVipPage) {
    // Stands in for the VIP page and records how it was opened, so the test can check the name and
    // arguments without the real view.
    test::StubViews stubs({"city.chongzhi.chongzhi"});
    world().player({{"vip", Value(1)}});
    fund(82, "10011", "300", "{}");
    Activity82* page = openFund(82);
    ASSERT_NE(page, nullptr);
    tapNode(at(*page, "panel_down.btn_buy"));
    advance(0.1);
    ViewBase* box = messageBox();
    ASSERT_NE(box, nullptr);
    box->initArgs()[0].get("yesCb").call(Args{});
    advance(0.3);
    EXPECT_THAT(stubs.openedLines(), ElementsAre("city.chongzhi.chongzhi nil 2"));
    // The box leads only to the VIP page; no purchase request may go out below the needed level.
    EXPECT_THAT(sent("activity/getReward"), IsEmpty());
}

TEST_F(GrowthFund, ACurrencyPurchaseShowsBuySuccessOnceBought) {
    // The reply itself stores the fund as active, under 3, 12 and the activity id, so this
    // purchase needs no push to be seen as bought.
    startServer(makeMap(
        {{"activity/getReward",
          makeMap({{"code", 0},
                   {"data", makeMap({{"autoStore",
                                      fixture::table(
                                          R"({"3": {"12": {"82": {"active": true}}}})")}})}})}}));
    world().player({{"vip", Value(5)}, {"rechargeGold", Value(600)}});
    fund(82, "10011", "300", "{}");
    Activity82* page = openFund(82);
    ASSERT_NE(page, nullptr);
    tapNode(at(*page, "panel_down.btn_buy"));
    advance(0.1);
    ViewBase* box = messageBox();
    ASSERT_NE(box, nullptr);  // recharged gold asks first
    box->initArgs()[0].get("yesCb").call(Args{});
    // Closed so that the next messageBox() finds the success message and not this question.
    box->onClose();
    settle();
    advance(0.3);
    // Buying the fund is sent as idx 0, which can't be mistaken for a row, since rows count from
    // 1.
    EXPECT_THAT(sent("activity/getReward"), ElementsAre(R"({"type":82,"idx":0})"));
    box = messageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->initArgs()[0].get("content"), Value("Purchase complete"));
    EXPECT_EQ(textOf(at(*page, "panel_down.btn_buy.lab_buy")), "Bought");
}

TEST_F(GrowthFund, OnlyThePushForTheFundsProductShowsThePurchase) {
    world().player({{"vip", Value(5)}});
    // Currency 1 makes this a real-money fund with product 14, so its result comes by push and the
    // button shows a money price.
    fund(82, "1", "14", "{}");
    Activity82* page = openFund(82);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(textOf(at(*page, "panel_down.btn_buy.lab_buy")), "19.99");
    EXPECT_TRUE(shownNode(at(*page, "panel_down.lab_activetype")));
    // Stored before the pushes, so a redraw on a wrong one would already read Bought. The first
    // push names another product, and the second has an activity part but no product at all.
    world().progress(82, R"({"active": true})");
    message::postMessage("push_functionType_13", fixture::table(R"({"productId": 15})"));
    message::postMessage("push_functionType_13", fixture::table(R"({"activity": {}})"));
    advance(0.2);
    EXPECT_NE(textOf(at(*page, "panel_down.btn_buy.lab_buy")), "Bought");
    // The matching product redraws the button, and the reward it brings opens the awards view.
    message::postMessage("push_functionType_13", fixture::table(R"({"productId": 14,
                                            "activity": {"reward": {"10011": 200}}})"));
    advance(0.2);
    EXPECT_EQ(textOf(at(*page, "panel_down.btn_buy.lab_buy")), "Bought");
    EXPECT_TRUE(awardsShown());
}

// ---- Privilege days

class PrivilegeDays : public PurchasePages {
protected:
    // The privilege (product 16, 7 days), a free row, a paid row (product 17) of five rewards.
    void privilege(const std::string& progress) {
        // Row 1 describes the privilege itself, so the gifts start at row 2. Rewards are split by
        // bars, each an id and a count.
        world().activity(RawActivity(174).rows(makeList({
            makeList({"16", "3", "7"}),
            makeList({"0", "", "", "name_1", "10011,50"}),
            makeList({"17", "", "", "name_2", "10011,1|10002,2|10001,3|10011,4|10002,5"}),
        })));
        world().progress(174, progress);
    }
    Activity174* openDays() { return openPage<Activity174>(Activity174::kViewName, 174); }
    // Takes the activity's row number, so the free gift is 2 and the paid one 3. A row that isn't
    // there gives null, which the label and visibility checks then receive.
    static engine::Node* rowPart(Activity174& page, int64_t index, std::string_view path) {
        engine::Widget* row = page.rowWidget(index);
        return row ? nodetool::get(*row, path) : nullptr;
    }
};

TEST_F(PrivilegeDays, TheButtonReadsTheDaysLeftOrTheDaysBought) {
    // The cast drops the fraction, so the expiry lies at most one second ahead; rounding up still
    // makes it one day.
    privilege(R"({"stillTimer": )" + std::to_string(static_cast<int64_t>(now()) + 1) + "}");
    Activity174* page = openDays();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->daysLeft(), 1);
    EXPECT_EQ(textOf(at(*page, "lab_desc_1")), "Privilege active: 1 days left");
    EXPECT_EQ(textOf(at(*page, "btn_buy_days.lab_btn_name")), "29.99: 7 more days");
    EXPECT_TRUE(shownNode(at(*page, "btn_buy_days.spine_glow")));
    clearScreens();
    // Without stillTimer no days are left, and the button offers the first purchase instead of
    // more days.
    privilege("{}");
    page = openDays();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->daysLeft(), 0);
    EXPECT_EQ(textOf(at(*page, "lab_desc_1")), "Bonus: 6 extra days");
    EXPECT_EQ(textOf(at(*page, "btn_buy_days.lab_btn_name")), "29.99 for 7 days");
    // Five rewards two by two: the fifth on the right of the third line.
    engine::Node* awards = rowPart(*page, 3, "node_awards");
    ASSERT_NE(awards, nullptr);
    ASSERT_EQ(awards->getChildren().size(), 5u);
    // In cells the first reward is at (-0.5, 0), the third at (-0.5, -1) and the fifth at (0.5,
    // -2). Comparing positions checks the layout without fixing the cell's size in pixels.
    const engine::Vec2 first = awards->getChildren()[0]->getPosition();
    const engine::Vec2 fifth = awards->getChildren()[4]->getPosition();
    EXPECT_GT(fifth.x, first.x);
    EXPECT_LT(fifth.y, awards->getChildren()[2]->getPosition().y);
}

TEST_F(PrivilegeDays, AFreeRowIsTakenWithoutPaymentAndAPaidRowBuysWithItsIndex) {
    // recordBuy is keyed by row number, so the reply marks row 2 as taken and leaves the paid row
    // 3 alone.
    startServer(makeMap(
        {{"activity/getReward",
          makeMap({{"code", 0},
                   {"data",
                    makeMap({{"autoStore",
                              fixture::table(R"({"3": {"12": {"174": {"recordBuy": {"2": 1}}}}})")},
                             {"reward", fixture::table(R"({"10011": 50})")}})}})},
         {"recharge/recharge", makeMap({{"code", 0}, {"data", makeMap({{"orderId", "o-1"}})}})}}));
    privilege("{}");
    Activity174* page = openDays();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(textOf(rowPart(*page, 2, "btn_buy.lab_state")), "Free");
    EXPECT_EQ(textOf(rowPart(*page, 3, "btn_buy.lab_state")), "49.99");
    tapNode(rowPart(*page, 2, "btn_buy"));
    settle();
    advance(0.3);
    EXPECT_THAT(sent("activity/getReward"), ElementsAre(R"({"type":174,"idx":2,"times":1})"));
    // A taken row swaps its button for the bought mark, so it can't be claimed twice from here.
    EXPECT_TRUE(shownNode(rowPart(*page, 2, "img_bought")));
    EXPECT_FALSE(shownNode(rowPart(*page, 2, "btn_buy")));
    EXPECT_THAT(sent("recharge/recharge"), IsEmpty());
    clearScreens();
    // Without the privilege the paid row is bought with its own index.
    page = openDays();
    ASSERT_NE(page, nullptr);
    tapNode(rowPart(*page, 3, "btn_buy"));
    advance(0.1);
    ViewBase* box = messageBox();
    ASSERT_NE(box, nullptr);
    box->initArgs()[0].get("yesCb").call(Args{});
    settle();
    ASSERT_EQ(sent("recharge/recharge").size(), 1u);
    const std::string order = sent("recharge/recharge")[0];
    // innerId is the row's number, 3, not its product 17; together with the activity type it says
    // which gift the payment is for.
    EXPECT_NE(order.find(R"("innerId":3)"), std::string::npos) << order;
    EXPECT_NE(order.find(R"("activityType":174)"), std::string::npos) << order;
}

TEST_F(PrivilegeDays, WhileThePrivilegeLastsAPaidRowIsClaimedAndAnyPushRedraws) {
    // The reply brings a reward but no autoStore, so the stored progress, and with it the running
    // privilege, stays as the test set it.
    startServer(
        makeMap({{"activity/getReward",
                  makeMap({{"code", 0},
                           {"data", makeMap({{"reward", fixture::table(R"({"10011": 1})")}})}})}}));
    const std::string lasting =
        R"({"stillTimer": )" + std::to_string(static_cast<int64_t>(now()) + 3 * 86400) + "}";
    privilege(lasting);
    Activity174* page = openDays();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(textOf(rowPart(*page, 3, "btn_buy.lab_state")), "Ready to claim");
    tapNode(rowPart(*page, 3, "btn_buy"));
    settle();
    // While the privilege runs, a row with a price goes through the same claim request as a free
    // one, and no order is made.
    EXPECT_THAT(sent("activity/getReward"), ElementsAre(R"({"type":174,"idx":3,"times":1})"));
    closeAwardsIfAny();
    // The privilege ended and another activity's purchase arrived: redrawn, nothing shown.
    world().progress(174, "{}");
    message::postMessage("push_functionType_13",
                         fixture::table(R"({"activity": {"activityType": 171,
                                                         "reward": {"10002": 5}}})"));
    advance(0.3);
    EXPECT_EQ(textOf(rowPart(*page, 3, "btn_buy.lab_state")), "49.99");
    EXPECT_FALSE(awardsShown());
}

// ---- Festival gifts

class FestivalGifts : public PurchasePages {
protected:
    // A free gift of limit 1 and a paid one (product 19) of limit 2.
    void gifts(int64_t id, std::string_view progress) {
        // The first field is the product, with 0 for a free gift, and the third is how often the
        // gift can be had. There is no leading row as on the privilege page, so the gifts are rows
        // 1 and 2.
        world().activity(RawActivity(id).rows(makeList({
            makeList({"0", "3", "1", "0", "10001,2000"}),
            makeList({"19", "", "2", "0", "10011,980|10001,1|10002,2|10003,3"}),
        })));
        world().progress(id, progress);
    }
    // Works on the type both gift lists share, so the same lookup serves 205 and 207.
    static engine::Node* rowPart(GiftListPage& page, int64_t index, std::string_view path) {
        engine::Widget* row = page.rowWidget(index);
        return row ? nodetool::get(*row, path) : nullptr;
    }
};

TEST_F(FestivalGifts, ASoldOutGiftIsDisabledOn205AndStampedOn207) {
    // One purchase of a gift with limit 1 sells it out; gift 2 has none of its two and stays on
    // sale.
    gifts(205, R"({"recordBuy": {"1": 1}})");
    auto* list = openPage<Activity205>(Activity205::kViewName, 205);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(textOf(rowPart(*list, 1, "btn_buy.lab_state")), "Bought");
    EXPECT_FALSE(enabled(rowPart(*list, 1, "btn_buy")));
    EXPECT_EQ(textOf(rowPart(*list, 1, "lab_progress")), "Recharged 1/1");
    EXPECT_EQ(textOf(rowPart(*list, 2, "lab_desc")), "Festival tier 99.99");
    EXPECT_TRUE(enabled(rowPart(*list, 2, "btn_buy")));
    clearScreens();
    gifts(207, R"({"recordBuy": {"1": 1}})");
    auto* stamped = openPage<Activity207>(Activity207::kViewName, 207);
    ASSERT_NE(stamped, nullptr);
    // The same progress looks different on this page: the button goes away and a stamp takes its
    // place, where 205 keeps the button but disables it.
    EXPECT_FALSE(shownNode(rowPart(*stamped, 1, "btn_buy")));
    EXPECT_TRUE(shownNode(rowPart(*stamped, 1, "img_bought")));
    EXPECT_EQ(textOf(rowPart(*stamped, 2, "btn_buy.lab_state")), "99.99");
    // Four rewards three to a line: the fourth starts the second line.
    engine::Node* awards = rowPart(*stamped, 2, "node_awards");
    ASSERT_NE(awards, nullptr);
    ASSERT_EQ(awards->getChildren().size(), 4u);
    // Three to a line puts rewards 1 to 3 on the first line, so the fourth returns to the first
    // one's x, further down.
    EXPECT_EQ(awards->getChildren()[3]->getPositionX(), awards->getChildren()[0]->getPositionX());
    EXPECT_LT(awards->getChildren()[3]->getPositionY(), awards->getChildren()[0]->getPositionY());
}

TEST_F(FestivalGifts, AFreeGiftIsClaimedWithoutAPurchaseAndOtherPushesOnlyRedraw) {
    startServer(makeMap(
        {{"activity/getReward",
          makeMap({{"code", 0},
                   {"data",
                    makeMap({{"autoStore",
                              fixture::table(R"({"3": {"12": {"205": {"recordBuy": {"1": 1}}}}})")},
                             {"reward", fixture::table(R"({"10001": 2000})")}})}})}}));
    gifts(205, "{}");
    auto* page = openPage<Activity205>(Activity205::kViewName, 205);
    ASSERT_NE(page, nullptr);
    tapNode(rowPart(*page, 1, "btn_buy"));
    settle();
    advance(0.3);
    // Unlike the privilege page's claim, this request carries no times field.
    EXPECT_THAT(sent("activity/getReward"), ElementsAre(R"({"type":205,"idx":1})"));
    EXPECT_THAT(sent("recharge/recharge"), IsEmpty());
    EXPECT_EQ(textOf(rowPart(*page, 1, "btn_buy.lab_state")), "Bought");
    // The claim opened the awards view; it has to go before the next push is checked for showing
    // none.
    closeAwardsIfAny();
    // Gift 2 reaches its limit of 2 in the stored progress only. The push that follows is for
    // activity 207, so the new label proves the redraw, and the closed awards view proves that the
    // reward was left alone.
    world().progress(205, R"({"recordBuy": {"1": 1, "2": 2}})");
    message::postMessage("push_functionType_13",
                         fixture::table(R"({"activity": {"activityType": 207,
                                                         "reward": {"10002": 5}}})"));
    advance(0.3);
    EXPECT_EQ(textOf(rowPart(*page, 2, "btn_buy.lab_state")), "Bought");
    EXPECT_FALSE(awardsShown());
    // The same push with this page's own activity type does show its reward.
    message::postMessage("push_functionType_13",
                         fixture::table(R"({"activity": {"activityType": 205,
                                                         "reward": {"10002": 5}}})"));
    advance(0.3);
    EXPECT_TRUE(awardsShown());
}

TEST_F(FestivalGifts, TheDayGiftFollowsTheDaysSinceTheBegin) {
    std::vector<Value> rows;
    Value days = makeTable();
    // One row for each day, all with the same prices, so the expected old price doesn't depend on
    // which day is picked.
    for (int day = 1; day <= 7; ++day)
        days.asTable().append(makeList({"980,300", std::to_string(day), "", "", "10011,500"}));
    struct Case {
        const char* what;
        // Seconds between the begin and now; a negative number puts the begin in the future.
        double beginAgo;
        int64_t day;
        const char* old;
    } cases[] = {
        {"day 1", 10, 1, "980"},
        {"ten days into seven rows", 10 * kDay, 7, "980"},
        {"before the begin", -kDay, 0, "???"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case gets its own copy of the rows, so nothing done to them on one page carries
        // over to the next. Ten days ago would be day 11, which seven rows cap at 7.
        world().activity(RawActivity(206).begin(now() - c.beginAgo).rows(days.deepCopy()));
        world().progress(206, R"({"exchange": []})");
        auto* page = openPage<Activity206>(Activity206::kViewName, 206);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->subDay(), c.day);
        EXPECT_EQ(textOf(at(*page, "lab_old")), c.old);
        // Without an end time no time shows at all.
        EXPECT_FALSE(shownNode(at(*page, "panel_time.sm_yongjiu_time")));
        tapNode(at(*page, "btn_buy"));
        advance(0.1);
        // Before the begin there is no day to buy, so the tap opens no box.
        EXPECT_EQ(messageBox() != nullptr, c.day > 0);
        // Also clears the box the tap opened; otherwise the last case, which expects none, could
        // find an earlier one.
        clearScreens();
    }
}

}  // namespace
