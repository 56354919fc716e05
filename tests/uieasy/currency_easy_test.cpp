/*
 * Covers how amounts are counted, written and compared with costs, and where a shortfall leads the
 * player. The tests put holdings into the fixture's player, item and server tables, call a check,
 * then read the tips, stacked screens, confirm boxes and requests that the fake host has recorded.
 * Pressing a box's button or answering a request drives the second half of a purchase, so those
 * steps must come in that order.
 */
#include "uieasy/currency_easy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/label.h"
#include "engine/ui/text.h"
#include "log_capture.h"
#include "screen_host_fake.h"
#include "uieasy/member_args.h"
#include "utils/langtool.h"

namespace {

constexpr int64_t kSilver = 10001;
constexpr int64_t kGold = 10002;
constexpr int64_t kRechargeGold = 10011;
constexpr int64_t kMaterial = 633;   // a plain item
constexpr int64_t kShopGoods = 970;  // a server-shop item bought with gold

// The helpers build expected texts from the same language keys as the screens, so the checks do
// not hang on the wording.
class Currency : public KitScreens {
protected:
    static std::string name(int64_t id) {
        return langtool::getStr("item_name_" + std::to_string(id));
    }
    static std::string notEnough(int64_t id) {
        return langtool::formatStr("shop_not_enough_1", name(id));
    }
};

TEST_F(Currency, CountsComeFromThePlayerFieldOrTheItems) {
    // Silver and gold are read from fields of the player record; the other two ids are looked up
    // among the items.
    player_.set("silver", 120);
    player_.set("gold", 7);
    items_.set(10012, 4);
    items_.set(kMaterial, 3);
    EXPECT_EQ(uieasy::getCurrencyCount(kSilver), 120);
    EXPECT_EQ(uieasy::getCurrencyCount(10012), 4);  // mapped to itself: an item count
    EXPECT_EQ(uieasy::getCurrencyCount(kMaterial), 3);
    // A nil id counts as nothing held, and an id without a name below gives empty text.
    EXPECT_EQ(uieasy::getCurrencyCount(Value()), 0);
    EXPECT_EQ(uieasy::getCurrencyOrItemCount(kGold), 7);
    EXPECT_EQ(uieasy::getCurrencyOrItemCount(kMaterial), 3);
    EXPECT_EQ(uieasy::getCurrencyName(kSilver), "Silver");
    EXPECT_EQ(uieasy::getCurrencyName(999999), "");
}

TEST_F(Currency, NumberForms) {
    for (auto [n, text] : {std::pair{1234567, "1,234,567"},
                           {1000, "1,000"},
                           {999, "999"},
                           {100000, "100,000"},
                           {0, "0"},
                           {84, "84"},
                           {12345, "12,345"},
                           {47190, "47,190"},
                           {12, "12"},
                           {50, "50"}}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(uieasy::getCommaNumber(Value(n)), text);
    }
    setLanguage("cn");
    // From 1,000,000 on, amounts are shortened, first by 10,000 and for larger ones by
    // 100,000,000. Digits are cut, not rounded: 1,234,567 gives 123 and 1,234,567,890 gives 12.34.
    // At 999,999 the number itself comes back.
    EXPECT_EQ(uieasy::getAbbrNumber(1000000), Value("100" + langtool::getStr("unit_wan")));
    EXPECT_EQ(uieasy::getAbbrNumber(1234567), Value("123" + langtool::getStr("unit_wan")));
    EXPECT_EQ(uieasy::getAbbrNumber(1234567890), Value("12.34" + langtool::getStr("unit_yi")));
    EXPECT_EQ(uieasy::getAbbrNumber(999999), Value(999999));
    // Text that is no number counts as 0, while a missing amount is shown as question marks.
    EXPECT_EQ(uieasy::getAbbrNumber(Value("x")), Value(0));
    EXPECT_EQ(uieasy::getCYNDisplayStyle(Value()), langtool::formatStr("currency_str", "???"));
}

TEST_F(Currency, ChecksOfOneCostAndOfAList) {
    player_.set("silver", 100);
    items_.set(kMaterial, 3);
    // Holding exactly the amount needed passes.
    auto check = uieasy::whetherOwnCountMoreThanNeed(kSilver, 100);
    ASSERT_TRUE(check);
    EXPECT_TRUE(check->isCurrency);
    EXPECT_TRUE(check->pass);
    // Without an amount there is nothing to compare, so no check comes back at all.
    EXPECT_FALSE(uieasy::whetherOwnCountMoreThanNeed(kMaterial, Value()));
    EXPECT_FALSE(uieasy::whetherOwnCountMoreThanNeed2(kMaterial, 4));

    // Silver passes with 100 against 10, the item fails with 3 against 5, and the empty pair is
    // skipped, so two checks are listed and the total does not pass.
    const Value summary = uieasy::whetherSomeOwnCountMoreThanNeed(
        makeList({makeList({kSilver, 10}), makeList({kMaterial, 5}), makeList({})}));
    EXPECT_EQ(summary.getInt("cynCount"), 1);
    EXPECT_EQ(summary.getInt("cynPass"), 1);
    EXPECT_EQ(summary.getInt("itemCount"), 1);
    EXPECT_EQ(summary.getInt("itemPass"), 0);
    EXPECT_FALSE(summary.get("pass").truthy());
    EXPECT_EQ(summary.get("check").asTable().length(), 2u);
    // An empty list gives nil, but a list holding just an empty pair gives a record that does not
    // pass.
    EXPECT_TRUE(uieasy::whetherSomeOwnCountMoreThanNeed(makeTable()).isNil());
    EXPECT_FALSE(uieasy::whetherSomeOwnCountMoreThanNeed(makeList({makeList({})}))
                     .get("pass")
                     .truthy());  // nothing compared

    // The first short pair, with the way to more of it: items are outside the routing table.
    const Value costs = makeList({makeList({kSilver, 10}), makeList({kMaterial, 5})});
    // The answer is the same in both modes; ShowAccess decides whether the player is also told
    // about the missing item.
    EXPECT_FALSE(uieasy::whetherSomeOwnCountMoreThanNeed1(costs, uieasy::ShowAccess::No));
    EXPECT_TRUE(tips().empty());
    EXPECT_FALSE(uieasy::whetherSomeOwnCountMoreThanNeed1(costs, uieasy::ShowAccess::Yes));
    EXPECT_EQ(tips(), (std::vector<std::string>{notEnough(kMaterial)}));
    EXPECT_FALSE(uieasy::whetherSomeOwnCountMoreThanNeed1(makeTable()));
}

TEST_F(Currency, AShortfallLeadsWhereMoreCanBeGot) {
    struct Case {
        int64_t id;
        const char* box;   // the confirm box's text key, or null
        const char* view;  // the screen stacked (after confirming)
    };
    const Case cases[] = {
        {kSilver, "tip_go_to_jys", "city.chongzhi.jiaoyisuo"},
        {kRechargeGold, "tip_no_recharge_gold", "city.chongzhi.chongzhi"},
        {10003, nullptr, "city.chongzhi.jiaoyisuo"},
        {10020, nullptr, "city.chongzhi.jiaoyisuo"},
        {10007, nullptr, "common.obtain_way.obtain_way"},
        {971, nullptr, "common.obtain_way.obtain_way"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Both records are emptied so that no screen from the previous case counts as being on
        // top.
        views_.clear();
        stack_.clear();
        // The player holds none of these, so asking for 1 is a shortfall and triggers the lead to
        // more.
        EXPECT_FALSE(uieasy::isCurrencyEnough(c.id, 1));
        if (c.box) {
            ASSERT_EQ(viewLines().size(), 1u);
            EXPECT_EQ(lastBox().getString("content"), langtool::getStr(c.box));
            EXPECT_EQ(lastBox().getString("yesText"), "sm_confirm");
            EXPECT_EQ(lastBox().getString("noText"), "sm_cancel");
            // Declining must leave the stack empty. The box stays recorded, so the other button
            // can be pressed afterwards.
            press("noCb");
            EXPECT_TRUE(stack_.empty());
            press("yesCb");
        }
        EXPECT_EQ(stack_, (std::vector<std::string>{c.view}));
        // The opened screen receives the id as its single argument.
        EXPECT_EQ(views_.back().args, (std::vector<Value>{Value(c.id)}));
        // Not again while that screen is on top.
        uieasy::showCurrencyAccess(c.id);
        // Currencies with a box ask again, and it is the confirmation that must not stack the same
        // screen twice.
        if (c.box) press("yesCb");
        EXPECT_EQ(stack_.size(), 1u);
    }
    views_.clear();
    EXPECT_FALSE(uieasy::isCurrencyEnough(kGold, 1));  // gold goes its own way
    EXPECT_TRUE(views_.empty());
    // This id has no screen to lead to, so a tip naming it appears instead.
    uieasy::showCurrencyAccess(10021);
    EXPECT_EQ(tips(), (std::vector<std::string>{notEnough(10021)}));
}

TEST_F(Currency, AnItemShortShowsItsName) {
    items_.set(kMaterial, 3);
    EXPECT_TRUE(uieasy::isThingEnough(kMaterial, 3));
    // One short gives the tip; the passing call before it added none.
    EXPECT_FALSE(uieasy::isThingEnough(kMaterial, 4));
    EXPECT_EQ(tips(), (std::vector<std::string>{notEnough(kMaterial)}));
    // A nil id fails even when nothing is needed.
    EXPECT_FALSE(uieasy::isThingEnough(Value(), 0));
}

TEST_F(Currency, SpendingChecksRunTheCallbackOnlyWhenCovered) {
    int calls = 0;
    auto count = [&] { ++calls; };
    player_.set("gold", 50);
    player_.set("rechargeGold", 10);
    uieasy::checkGoldEnoughAndCall(50, count);
    EXPECT_EQ(calls, 1);
    // The recharge gold is not added in: 50 and 10 would make 60, yet the gold prompt opens. It
    // receives the price and the callback to run later.
    uieasy::checkCurrencyEnoughAndCall(kGold, 60, count);
    ASSERT_EQ(stack_, (std::vector<std::string>{"common.gold.no_gold_tip"}));
    EXPECT_EQ(views_.back().args[0], Value(60));
    views_.back().args[1].call({});  // the prompt calls on once the gold is exchanged
    EXPECT_EQ(calls, 2);

    // Recharge gold asks first even when it covers the price, so the callback waits for the
    // confirmation.
    uieasy::checkCurrencyEnoughAndCall(kRechargeGold, 10, count);
    EXPECT_EQ(lastBox().getString("content"), langtool::formatStr("tip_cost_lingshi", 10));
    EXPECT_EQ(calls, 2);
    press("yesCb");
    EXPECT_EQ(calls, 3);
    // The amount is compared after the confirmation: 10 held against 11 leads to the recharge
    // prompt and the callback does not run.
    uieasy::checkCurrencyEnoughAndCall(kRechargeGold, 11, count);
    press("yesCb");  // not covered: the recharge prompt instead
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(lastBox().getString("content"), langtool::getStr("tip_no_recharge_gold"));

    player_.set("silver", 5);
    uieasy::checkCurrencyEnoughAndCall(kSilver, 5, count);
    EXPECT_EQ(calls, 4);
}

TEST_F(Currency, BuyingTheShortfallAsksThenSendsAndCallsOn) {
    int calls = 0;
    auto count = [&] { ++calls; };
    test::LogCapture log;
    // Without a request name nothing can be sent, so the call logs one warning and opens no box.
    uieasy::justBuyNotEnoughAndCall(kShopGoods, 5, count, Value());
    EXPECT_EQ(log.count(LogLevel::Warn), 1u);
    EXPECT_TRUE(views_.empty());

    items_.set(kShopGoods, 2);
    // The server's prices have not come: the purchase is not offered at price 0.
    uieasy::justBuyNotEnoughAndCall(kShopGoods, 5, count, Value("buySomeThing/buy"));
    EXPECT_EQ(tips(), (std::vector<std::string>{langtool::getStr("shop_price_unknown")}));
    EXPECT_TRUE(lastBox().isNil());

    // With 2 of 5 held, three are missing. At 20 gold each they cost 60, exactly what the player
    // is given next.
    serverTsv_.set("shopPrice", makeMap({{kShopGoods, makeMap({{kGold, 20}})}}));
    player_.set("gold", 60);
    uieasy::justBuyNotEnoughAndCall(kShopGoods, 5, count, Value("buySomeThing/buy"));
    EXPECT_EQ(lastBox().getString("content"),
              langtool::formatStr("use_item_not_enough_buy_tip", 3, name(kShopGoods),
                                  "60" + name(kGold)));
    press("yesCb");
    ASSERT_EQ(requestNames(), (std::vector<std::string>{"buySomeThing/buy"}));
    // The request carries the missing 3, not the 5 needed. The callback waits for the server's
    // reply.
    EXPECT_EQ(requests_.front().args, (std::vector<Value>{kShopGoods, 3}));
    EXPECT_EQ(calls, 0);
    reply();
    EXPECT_EQ(topRefreshes_, 1);
    EXPECT_EQ(calls, 1);

    // Not enough gold as the box opened: the gold prompt, which buys on later.
    player_.set("gold", 59);
    uieasy::justBuyNotEnoughAndCall(kShopGoods, 5, count, Value("buySomeThing/buy"));
    press("yesCb");
    EXPECT_TRUE(requests_.empty());
    EXPECT_EQ(stack_.back(), "common.gold.no_gold_tip");
    // Running the prompt's continuation sends the purchase although the gold still stands at 59,
    // so the amount is not compared again here.
    views_.back().args[1].call({});
    EXPECT_EQ(requestNames(), (std::vector<std::string>{"buySomeThing/buy"}));

    items_.set(kShopGoods, 5);
    uieasy::justBuyNotEnoughAndCall(kShopGoods, 5, count, Value("buySomeThing/buy"));
    // The second purchase was never answered, so the count goes from 1 to 2 through this call
    // alone.
    EXPECT_EQ(calls, 2);  // enough held: at once
}

TEST_F(Currency, AmountWidgetsShowTheIconAndTheAmountInItsForm) {
    Ref<engine::Node> holder = addNode();
    // Draws the amount into the shared holder and returns the label's text. The holder is passed
    // as the node option, through which a new widget replaces the previous one.
    auto amountText = [&](const Value& params, const Value& amount) {
        Value p = params;
        p.set("node", uieasy::margs::handle(holder));
        Ref<engine::Node> node = uieasy::createCYNCommonUI(kSilver, amount, p);
        holder->addChild(node);
        return at(*node, "lab_count").text.value_or("<none>");
    };
    // The abbreviation depends on the language, so it is fixed first. When both forms are asked
    // for, the abbreviation wins over the commas.
    setLanguage("cn");
    EXPECT_EQ(amountText(makeMap({{"abbr", true}, {"comma", true}}), 1234567),
              "123" + langtool::getStr("unit_wan"));
    EXPECT_EQ(amountText(makeMap({{"comma", true}}), 1234567), "1,234,567");
    // With a total, the comma form applies to both numbers.
    EXPECT_EQ(amountText(makeMap({{"comma", true}, {"total", 2000}}), 1500), "1,500/2,000");
    EXPECT_EQ(amountText(makeTable(), 1500), "1500");
    size_t currencies = 0;
    for (const auto& c : holder->getChildren())
        currencies += c->getName() == "node_currency";
    EXPECT_EQ(currencies, 1u);  // each call replaces the old one

    // The label takes the tag after the icon's, 10 and then 11. The offset shifts it from the
    // icon's right edge and middle height.
    Value p = makeMap({{"offset", makeList({4, 2})}, {"renderTag", 10}});
    Ref<engine::Node> node = uieasy::createCYNCommonUI(kSilver, 5, p);
    const engine::NodeState icon = at(*node, "img_icon");
    const engine::NodeState label = at(*node, "lab_count");
    EXPECT_EQ(icon.drawTag, 10);
    EXPECT_EQ(label.drawTag, 11);
    EXPECT_EQ(label.position,
              engine::Vec2(icon.boundingBox.size.width + 4, icon.boundingBox.size.height / 2 + 2));
    // Without an id no widget is built.
    EXPECT_FALSE(uieasy::createCYNCommonUI(Value(), 5, p));

    player_.set("silver", 10);
    // Reads the colour out by value, because the label goes away with the cost node when the
    // lambda returns.
    auto costColour = [&](int64_t price) {
        Ref<engine::Node> cost = uieasy::createShopCost(
            makeMap({{"itemId", kSilver}, {"price", price}}), makeTable(), makeTable());
        auto* label = dynamic_cast<engine::Text*>(cost->getChildByName("lab_count"));
        return label ? label->getTextColor() : engine::Color4B{};
    };
    const ui::Color lit = ui::TEXT_COLOR[20];
    const ui::Color short_ = ui::TEXT_COLOR["WHITE"];
    EXPECT_EQ(costColour(10), (engine::Color4B{lit.r, lit.g, lit.b, 255}));
    // The colour changes one past the 10 held: a price of 10 is still affordable, 11 is not.
    EXPECT_EQ(costColour(11), (engine::Color4B{short_.r, short_.g, short_.b, 255}));
    EXPECT_FALSE(uieasy::createShopCost(makeMap({{"price", 1}}), makeTable(), makeTable()));

    auto [money, width] = uieasy::createMoneyAndCountSprite(kSilver, 1, makeMap({{"str", "x 5"}}));
    EXPECT_EQ(money->getName(), "node_money_count_bg");
    EXPECT_EQ(width, money->getContentSize().width);
    // The returned width spans the text as well as the icon, so it must exceed the icon's own.
    EXPECT_GT(width, at(*money, "img_money_icon").boundingBox.size.width);
}

}  // namespace
