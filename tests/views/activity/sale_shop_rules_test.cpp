// The flash sale's, discount shop's and money cat's rules over small rows and records: goods
// rows read leniently, the purchase checks in their order, the buy-count clamp and the rounded
// totals, the discount in tenths, the money cat's counts, reel and win log.

#include "views/activity/sale_shop_rules.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store_fixture.h"
#include "views/activity/money_cat_rules.h"

namespace {

using ::testing::ElementsAre;

// Builds goods for the check tests. A VIP or level demand of 0 is met by any player used here, so
// a case names just the demands it wants to fail.
sale_shop::SaleGoods goods(int64_t limit, int64_t vip = 0, int64_t level = 0) {
    sale_shop::SaleGoods g;
    g.itemId = Value(969);
    g.count = 1;
    g.canBuyTimes = limit;
    g.vipLimit = vip;
    g.levelLimit = level;
    g.cynId = Value(10002);
    g.price = 99;
    return g;
}

TEST(SaleGoodsRows, MissingValuesCountZeroAndARowWithoutAPriceIsLeftOut) {
    // The fields in order are item and count, buy limit, stock, VIP level, original price, price
    // by currency, and player level. Row 2 ends before its price and is the one left out.
    const Value rows = fixture::table(R"({"1": [{"969": 2}, 5, 50, "3", 199, {"10002": 99}, "x"],
                                          "2": [{"970": 1}, 3],
                                          "3": [{"972": 1}, 1, 10, 0, 0, {"10011": 7, "10002": 9}]})");
    const auto all = sale_shop::readAllGoods(rows);
    // Fatal on a mismatch, because the lines below index into the result.
    ASSERT_EQ(all.size(), 2u);
    const sale_shop::SaleGoods& first = all[0].second;
    EXPECT_EQ(all[0].first, 1);
    EXPECT_EQ(first.itemId, Value(969));
    EXPECT_EQ(first.count, 2);
    EXPECT_EQ(first.canBuyTimes, 5);
    EXPECT_EQ(first.have, 50);
    EXPECT_EQ(first.vipLimit, 3);  // a numeric text
    EXPECT_EQ(first.oriPrice, 199);
    EXPECT_EQ(first.price, 99);
    EXPECT_EQ(first.levelLimit, 0);  // not numeric
    // The third keeps its own index; of two prices the smallest currency id.
    EXPECT_EQ(all[1].first, 3);
    EXPECT_EQ(all[1].second.cynId, Value(10002));
    EXPECT_EQ(all[1].second.levelLimit, 0);
}

TEST(SaleGoodsRows, StockByIndexIsZeroWhenAbsentOrKeyedByNoNumber) {
    // The misses below all give 0, the same as a stored 0, so goods without a stock entry count as
    // sold out in the flash sale.
    EXPECT_EQ(sale_shop::countAt(fixture::table(R"({"1": 12, "2": 0})"), 1), 12);
    EXPECT_EQ(sale_shop::countAt(fixture::table(R"({"1": 12})"), 2), 0);
    EXPECT_EQ(sale_shop::countAt(fixture::table(R"({"a": 4})"), 1), 0);
    EXPECT_EQ(sale_shop::countAt(Value(), 1), 0);
}

TEST(SaleChecks, TheFlashSaleChecksInTheirOrder) {
    struct Case {
        const char* what;
        sale_shop::SaleGoods g;
        double begin;
        // The player is given as level, then VIP, the reverse of the vip and level arguments of
        // goods().
        sale_shop::Player p;
        int64_t stock;
        int64_t bought;
        std::string tip;
        std::string arg;
    };
    // Most cases begin exactly at now, which counts as begun; a begin one second later does not.
    const double now = 1000;
    // The first case fails every check at once and the later ones lift them in turn, which fixes
    // the order: time, level, VIP, buy limit, stock. With level 30 against 40, for instance, the
    // level tip wins although the VIP level, limit and stock fail too.
    const std::vector<Case> cases = {
        {"not begun, whatever else fails",
         goods(1, 9, 99),
         now + 1,
         {1, 0},
         0,
         5,
         "activity121_time_not_touch",
         ""},
        {"level", goods(1, 9, 40), now, {30, 0}, 0, 5, "activity_buy_level_not_enough", "40"},
        {"VIP names the goods' level", goods(1, 6), now, {30, 2}, 0, 5, "ui_vip_can_buy", "6"},
        {"limit reached", goods(3), now, {30, 2}, 0, 3, "activity_121_no_buy_times", ""},
        {"a stale count past the limit",
         goods(3),
         now,
         {30, 2},
         5,
         4,
         "activity_121_no_buy_times",
         ""},
        {"sold out after the other checks",
         goods(3),
         now,
         {30, 2},
         0,
         0,
         "shop_goods_sold_out",
         ""},
        {"open", goods(3), now, {30, 2}, 2, 1, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty tip means the purchase may go on; arg carries the number that the tip's text
        // names, such as the level 40.
        const sale_shop::Check check =
            sale_shop::flashSaleCheck(c.g, c.begin, now, c.p, c.stock, c.bought);
        EXPECT_EQ(check.tip, c.tip);
        EXPECT_EQ(check.arg, c.arg);
    }
    // The discount shop has no time or stock check.
    EXPECT_TRUE(sale_shop::discountShopCheck(goods(3), {30, 2}, 2).ok());
    EXPECT_EQ(sale_shop::discountShopCheck(goods(3, 0, 50), {30, 2}, 2).tip,
              "activity_buy_level_not_enough");
    EXPECT_EQ(sale_shop::discountShopCheck(goods(3), {30, 2}, 3).tip, "activity_121_no_buy_times");
}

TEST(SaleChecks, TheStampShowsWithoutStockOrAtTheLimit) {
    // The last argument says whether stock counts. With it off, stock 0 leaves the card unstamped,
    // but reaching the buy limit stamps it either way, also when the count has gone past it, as 7
    // of 5.
    EXPECT_TRUE(sale_shop::soldOutStamp(goods(5), 0, 0, true));
    EXPECT_FALSE(sale_shop::soldOutStamp(goods(5), 0, 0, false));
    EXPECT_TRUE(sale_shop::soldOutStamp(goods(5), 9, 5, true));
    EXPECT_TRUE(sale_shop::soldOutStamp(goods(5), 9, 7, false));
    EXPECT_FALSE(sale_shop::soldOutStamp(goods(5), 9, 4, true));
}

TEST(BuyCount, ClampAndTotals) {
    // A limit of 5 with 3 bought allows 1 or 2; +10 and max both give 2.
    const int64_t max = sale_shop::maxCount(goods(5), 3);
    EXPECT_EQ(max, 2);
    EXPECT_EQ(sale_shop::clampCount(1 + 10, max), 2);
    EXPECT_EQ(sale_shop::clampCount(1 + max, max), 2);
    EXPECT_EQ(sale_shop::clampCount(2 - 1 - 1, max), 1);
    // 5 - 7 would be -2; the result stops at 0 and so never turns negative for a stale count.
    EXPECT_EQ(sale_shop::maxCount(goods(5), 7), 0);
    // The charge rounds up, the card rounds down; whole products stay whole.
    EXPECT_EQ(sale_shop::totalCost(99, 2, 0.85), 169);
    EXPECT_EQ(sale_shop::cardPrice(99, 0.85), 84);
    // 0.7 has no exact binary form, so the rounding must allow for a tiny error: a product a hair
    // above 210 would otherwise be charged as 211.
    EXPECT_EQ(sale_shop::totalCost(100, 3, 0.7), 210);
    EXPECT_EQ(sale_shop::cardPrice(100, 0.7), 70);
    EXPECT_EQ(sale_shop::totalCost(99, 2, 1), 198);
}

TEST(Discounts, TenthsBadgesRerollsAndRange) {
    EXPECT_EQ(sale_shop::discountText(0.85), "8.5");
    // The badge keeps whole tenths and cuts the rest, so 8.5 gives 8.
    EXPECT_EQ(sale_shop::discountBadge(0.85), 8);
    EXPECT_EQ(sale_shop::discountBadge(0.7), 7);
    // Without a record, or without a discount in it, the factor is 1, which shows as "10" in
    // tenths.
    EXPECT_EQ(sale_shop::discountOf(Value()), 1.0);
    EXPECT_EQ(sale_shop::discountText(sale_shop::discountOf(makeTable())), "10");
    // Field 3 is the number of re-rolls allowed and field 4 lists the options, whose first number
    // is the discount. They are out of order on purpose: the range 8 to 9 has to be searched for,
    // not read off the ends.
    const Value first = fixture::table(R"({"3": 2, "4": [[0.8, 10], [0.9, 60], [0.85, 30]]})");
    EXPECT_EQ(sale_shop::rerollsLeft(first, fixture::table(R"({"todayTrun": 2})")), 0);
    // 2 allowed less 5 used stops at 0.
    EXPECT_EQ(sale_shop::rerollsLeft(first, fixture::table(R"({"todayTrun": 5})")), 0);
    EXPECT_EQ(sale_shop::rerollsLeft(first, makeTable()), 2);
    EXPECT_EQ(sale_shop::discountRange(first), (std::pair<double, double>{8, 9}));
    // One option hides the range tip (the lowest stays 10).
    EXPECT_EQ(sale_shop::discountRange(fixture::table(R"({"4": [[0.8, 10]]})")).first, 10);
}

TEST(MoneyCat, CountLines) {
    const Value rows = fixture::table(R"({"1": {"principalAmount": 88, "maxGet": 288},
                                          "2": {"maxGet": 688}})");
    EXPECT_EQ(money_cat::tierCount(rows), 2);
    // The second argument is the number of pulls already made, so 0 reads row 1 and 2 is past the
    // end of these two rows.
    EXPECT_EQ(money_cat::nextTier(rows, 0).stake, 88);
    EXPECT_EQ(money_cat::nextTier(rows, 1).stake, 0);  // no stake in the row
    EXPECT_EQ(money_cat::nextTier(rows, 2).max, 0);    // past the last row
    struct Case {
        int64_t made, allowed, tiers, nextVip, nextAllowed;
        std::string key;
        std::vector<int64_t> args;
        bool canPull;
    };
    // 2 of 6 pulls made leaves 4. At 6 of 6, VIP 6 with 7 pulls offers 7 - 6 = 1 more. With all 14
    // tiers done, the unused allowance of 20 no longer matters. Without a next VIP level the plain
    // line stays, with 0 left.
    const std::vector<Case> cases = {
        {2, 6, 14, 6, 7, "activity103_count_desc", {4}, true},
        {6, 6, 14, 6, 7, "activity103_count_desc2", {6, 1}, false},
        {14, 20, 14, 0, 0, "activity103_count_desc3", {}, false},
        {6, 6, 14, 0, 0, "activity103_count_desc", {0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.made);
        const money_cat::Count count =
            money_cat::countLine(c.made, c.allowed, c.tiers, c.nextVip, c.nextAllowed);
        EXPECT_EQ(count.key, c.key);
        EXPECT_EQ(count.args, c.args);
        EXPECT_EQ(count.canPull, c.canPull);
    }
    EXPECT_EQ(money_cat::pullsMade(Value(), 0), 0);
    // The record's own count wins over the second argument, which is used when the record has
    // none.
    EXPECT_EQ(money_cat::pullsMade(fixture::table(R"({"times": 3})"), 9), 3);
    EXPECT_EQ(money_cat::pullsMade(makeTable(), 4), 4);
}

TEST(MoneyCat, TheReelsDigitsStepsAndTimings) {
    EXPECT_THAT(money_cat::reelDigits(1234), ElementsAre(0, 0, 1, 2, 3, 4));
    EXPECT_THAT(money_cat::reelDigits(0), ElementsAre(0, 0, 0, 0, 0, 0));
    // The reel has six columns: short amounts are padded with zeros on the left, and of longer
    // ones the last six digits remain.
    EXPECT_THAT(money_cat::reelDigits(12345678), ElementsAre(3, 4, 5, 6, 7, 8));
    EXPECT_EQ(money_cat::columnSteps(1, 0, 0), 240);
    // The arguments are column, digit shown and digit wanted. Column 1 makes 240 steps, or 24 full
    // turns, plus the forward distance: from 5 to 4 is 9, giving 249. Column 6 has 40 as its base,
    // so 4 to 2 gives 40 + 8 = 48. The reel never runs backwards.
    EXPECT_EQ(money_cat::columnSteps(1, 5, 4), 249);
    EXPECT_EQ(money_cat::columnSteps(6, 2, 4), 42);
    EXPECT_EQ(money_cat::columnSteps(6, 4, 2), 48);
    EXPECT_EQ(money_cat::stepSeconds(6), 0.03);
    EXPECT_EQ(money_cat::stepSeconds(5), 0.2);
    EXPECT_EQ(money_cat::stepSeconds(3), 0.2);
    EXPECT_EQ(money_cat::stepSeconds(2), 0.4);
    EXPECT_EQ(money_cat::stepSeconds(1), 0.4);
}

TEST(MoneyCat, AmountsAndTheWinLog) {
    EXPECT_EQ(money_cat::amountOf(fixture::table(R"({"10002": 1234})")), 1234);
    // A bare number is not taken as the amount; it has to be stored under the currency id.
    EXPECT_EQ(money_cat::amountOf(Value(55)), 0);
    EXPECT_EQ(money_cat::amountOf(Value()), 0);
    // Newest first: B and D tie at 30 and keep their key order, A follows with 10, and C without a
    // time comes last. Entry 5 is no record and is left out.
    const Value log = fixture::table(R"({"1": {"name": "A", "logTimer": 10},
                                         "2": {"name": "B", "logTimer": 30},
                                         "3": {"name": "C"},
                                         "4": {"name": "D", "logTimer": 30}, "5": 7})");
    std::vector<std::string> names;
    for (const Value& e : money_cat::winLogEntries(log))
        names.push_back(e.getString("name"));
    EXPECT_THAT(names, ElementsAre("B", "D", "A", "C"));
}

}  // namespace
