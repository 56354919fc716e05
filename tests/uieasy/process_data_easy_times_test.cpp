/*
 * Runs the daily purchase flow on a fake screen host: how many buys a VIP level allows, how many
 * are used, what the next one costs and what the player sees before paying. The tests seed player,
 * counter and price tables, then read back toasts, boxes and opened screens. A used-up allowance
 * stops the flow before a missing price matters, and an unknown price stops it before the confirm
 * box.
 */
#include "uieasy/process_data_easy_times.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen_host_fake.h"
#include "utils/langtool.h"

namespace {

constexpr int64_t kPlainCounter = 900001;
constexpr int64_t kSkillPointBuy = 10055;  // raised by guild technology (2, 5)
constexpr int64_t kPriceId = 2;

class DailyTimes : public KitScreens {
protected:
    void SetUp() override {
        KitScreens::SetUp();
        Value times = tsv::common("function_times");
        // VIP 1 and 2 share an allowance of 2 and no column exists above 5, which gives the tests
        // a step that adds nothing and levels beyond the last column.
        const Value sixLevels = makeMap({{"timesVip0", 1},
                                         {"timesVip1", 2},
                                         {"timesVip2", 2},
                                         {"timesVip3", 3},
                                         {"timesVip4", 4},
                                         {"timesVip5", 6}});
        times.set(kPlainCounter, sixLevels);
        // The empty row puts the base allowance at 0, so what this counter returns is the guild
        // bonus alone.
        times.set(kSkillPointBuy, makeTable());
        technology_.set(2, makeMap({{5, 3}}));
        serverTsv_.set("vipGift", makeMap({{1, makeMap({{"vipLevel", 5}})},
                                           {2, makeMap({{"vipLevel", 15}})}}));
    }
    // Left out of SetUp so that a test can also see the state before prices arrive. The first
    // purchase costs 10, the second 20 and the third 50.
    void setPrices() {
        serverTsv_.set(
            "price",
            makeMap({{kPriceId,
                      makeMap({{"priceId", kPriceId},
                               {"cost", makeList({makeList({10002, 10}), makeList({10002, 20}),
                                                  makeList({10002, 50})})}})}}));
    }
    // Replaces the whole of module 40, so the counter passed last is the only one with a used
    // count. Key 1 of its record is that count.
    void used(int64_t timesId, int64_t count) {
        modules_.set(40, makeMap({{timesId, makeMap({{1, count}})}}));
    }
};

TEST_F(DailyTimes, AllowancesByVipLevelWithTheGuildBonus) {
    player_.set("vip", 8);
    EXPECT_EQ(uieasy::getFunctionTimesData(kPlainCounter), 6);  // the nearest lower column
    // A level passed in overrides the player's 8, so column 3 decides.
    EXPECT_EQ(uieasy::getFunctionTimesData(kPlainCounter, 3), 3);
    EXPECT_EQ(uieasy::getFunctionTimesData(kSkillPointBuy), 0);  // no guild, no bonus
    player_.set("guildId", 7);
    EXPECT_EQ(uieasy::getFunctionTimesData(kSkillPointBuy), 3);
    EXPECT_EQ(uieasy::getFunctionTimesData(kPlainCounter), 6);  // no bonus for other counters
    EXPECT_EQ(uieasy::getFunctionTimesData(Value()), 0);
    EXPECT_EQ(uieasy::getFunctionTimesData(123456789), 0);

    player_.set("vip", 3);
    EXPECT_EQ(uieasy::getNextAddFunctionTimesNeedVip(kPlainCounter), 4);
    player_.set("vip", 1);
    EXPECT_EQ(uieasy::getNextAddFunctionTimesNeedVip(kPlainCounter), 3);  // 2 allows no more
    player_.set("vip", 5);
    EXPECT_EQ(uieasy::getNextAddFunctionTimesNeedVip(kPlainCounter), 0);  // the top column
}

TEST_F(DailyTimes, UsedAndLeftFromTheCounterRecord) {
    modules_.set(40, makeMap({{kPlainCounter, makeMap({{1, 2}, {4, makeMap({{1101, 1}})}})}}));
    // The allowance here is the 1 of timesVip0. The record under 4 counts per instance, so
    // instance 1101 has 1 - 1 = 0 left.
    EXPECT_EQ(uieasy::getLastTimeById(kPlainCounter), 1 - 2);  // may be negative
    EXPECT_EQ(uieasy::getLastTimeById(kPlainCounter, 4, makeMap({{"instanceId", 1101}})), 0);
    EXPECT_EQ(uieasy::getModelModulesData(40, kPlainCounter, 4, makeMap({{"instanceId", 9}})),
              Value(0));
    EXPECT_EQ(uieasy::getModelModulesData(40, 5), Value(0));
    EXPECT_EQ(uieasy::getModelModulesData(Value(), kPlainCounter), Value(0));
    EXPECT_TRUE(uieasy::getModelModulesData(40, kPlainCounter).isTable());
}

TEST_F(DailyTimes, PricesByPurchaseNumberAndUnknownBeforeTheTableComes) {
    EXPECT_FALSE(uieasy::getPriceByID(kPriceId, 0));  // the server has not sent its prices
    setPrices();
    // The number already bought picks the price: 0 takes the first entry, and 7 runs past the
    // three entries and stays on the last, 50.
    for (auto [bought, amount] : {std::pair{0, 10.0}, {1, 20.0}, {2, 50.0}, {7, 50.0}}) {
        SCOPED_TRACE(bought);
        auto price = uieasy::getPriceByID(kPriceId, bought);
        ASSERT_TRUE(price);
        EXPECT_EQ(price->currency, Value(10002));
        EXPECT_EQ(price->amount, amount);
    }
    // A negative count still yields a price, with currency 0, so a caller can't take a present
    // result as a usable one.
    auto bad = uieasy::getPriceByID(kPriceId, -1);
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->currency, Value(0));
    EXPECT_FALSE(uieasy::getPriceByID(99, 0));  // no such price: unknown
}

TEST_F(DailyTimes, NoPurchaseLeftToastsAtTheTopVipElseOffersTheVipScreen) {
    int paid = 0;
    // A call with true raises the count; one with false leaves it unchanged.
    auto onPay = [&](bool ok) { paid += ok; };
    player_.set("vip", 3);
    used(kPlainCounter, 3);
    uieasy::buySomethingTimesCheck(kPlainCounter, kPriceId, Value(), onPay);
    const Value box = lastBox();
    EXPECT_EQ(box.getString("content"), langtool::getStr("pvp_buy_times_is_Max"));
    EXPECT_EQ(box.getString("yesText"), "tip_see_vip");
    press("yesCb");
    EXPECT_EQ(stack_, (std::vector<std::string>{"city.chongzhi.chongzhi"}));

    // Without this, lastBox below would still find the box from the first half of the test.
    views_.clear();
    player_.set("vip", 15);  // allows 6, the column of VIP 5
    used(kPlainCounter, 6);
    uieasy::buySomethingTimesCheck(
        kPlainCounter, kPriceId, Value(), onPay,
        [](double bought, double allowed) { return formatText("%s/%s", bought, allowed); });
    EXPECT_EQ(tips(), (std::vector<std::string>{"6/6"}));
    EXPECT_TRUE(lastBox().isNil());
    EXPECT_EQ(paid, 0);
}

TEST_F(DailyTimes, ThePriceBoxThenThePayment) {
    int paid = 0;
    auto onPay = [&](bool ok) { paid += ok; };
    player_.set("vip", 3);
    // One of the three allowed is used, so the allowance passes and the second price, 20, applies.
    used(kPlainCounter, 1);
    // The price table has not come: no purchase at price 0.
    uieasy::buySomethingTimesCheck(kPlainCounter, kPriceId, Value(), onPay);
    EXPECT_EQ(tips(), (std::vector<std::string>{langtool::getStr("shop_price_unknown")}));
    EXPECT_TRUE(lastBox().isNil());

    setPrices();
    // Exactly the price: a balance equal to the cost is enough.
    player_.set("gold", 20);
    Value opts = makeTable();
    uieasy::buySomethingTimesCheck(kPlainCounter, kPriceId, opts, onPay);
    EXPECT_EQ(opts.getInt("index"), 1);  // the defaults are written in
    EXPECT_EQ(
        lastBox().getString("content"),
        langtool::formatStr("buy_some_times_price_tip", 20, langtool::getStr("item_name_10002"),
                            langtool::getStr("item_desc_900001"), 1));
    press("noCb");
    EXPECT_EQ(paid, 0);
    press("yesCb");
    EXPECT_EQ(paid, 1);

    // Without the box, and short of gold: the gold prompt, which pays on later.
    used(kPlainCounter, 2);
    uieasy::buySomethingTimesCheck(kPlainCounter, kPriceId, makeMap({{"isShowBuyBox", false}}),
                                   onPay);
    EXPECT_EQ(stack_, (std::vector<std::string>{"common.gold.no_gold_tip"}));
    EXPECT_EQ(paid, 1);
    // The prompt's second argument holds the payment callback. Two bought make the next cost 50
    // against 20 gold, so nothing is paid until this runs.
    views_.back().args[1].call({});
    EXPECT_EQ(paid, 2);

    // Paid in an item the player lacks: its shortage toast, no payment.
    serverTsv_.set("price",
                   makeMap({{kPriceId, makeMap({{"cost", makeList({makeList({633, 5})})}})}}));
    views_.clear();
    // The list now has one entry, and it also serves the third purchase.
    uieasy::priceCheck(kPlainCounter, kPriceId, makeMap({{"isShowBuyBox", false}}), {}, onPay);
    EXPECT_EQ(tips(), (std::vector<std::string>{langtool::formatStr(
                          "shop_not_enough_1", langtool::getStr("item_name_633"))}));
    EXPECT_EQ(paid, 2);
}

TEST_F(DailyTimes, TheTimesBoxOpensTheVipPage) {
    uieasy::showTimesNotEnough(makeMap({{"tip", "none left"}}));
    EXPECT_EQ(lastBox().getString("content"), "none left");
    EXPECT_EQ(lastBox().getString("yesText"), "sm_confirm");
    EXPECT_EQ(lastBox().getString("noText"), "sm_cancel");
    press("yesCb");
    EXPECT_EQ(viewLines().back(), "stack city.chongzhi.chongzhi 2");
}

}  // namespace
