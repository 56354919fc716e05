/*
 * Checks the silver and gold of buying silver against the shipped tables: tier lookup, yield per
 * purchase, bonus, offers of several purchases and the daily allowance. A purchase number picks a
 * tier, the tier gives the silver at a player level, and an optional bonus function is applied
 * before rounding down.
 */
#include "config/buy_silver.h"

#include <gtest/gtest.h>

#include "store_fixture.h"

namespace {

class BuySilverShipped : public fixture::ShippedPack {};

TEST_F(BuySilverShipped, YieldAndPriceOfTheNthPurchase) {
    struct Case {
        int64_t n;
        int64_t tierKey;
        int64_t silver;  // at player level 50, before the guild bonus
    };
    const Case cases[] = {
        {1, 1, 35000},
        {2, 2, 36400},
        {4, 2, 39200},
        {5, 5, 45500},
        {10, 5, 49000},
        {21, 11, 63000},
        // Tiers 22 and 40 both include purchase 40; the lower one prices it.
        {40, 22, 75250},
        {41, 40, 80850},
        {201, 201, 210000},
        // From purchase 300 on, every purchase costs what purchase 300 does.
        {300, 201, 244650},
        {301, 201, 244650},
        {5000, 201, 244650},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        auto tier = buy_silver::tierFor(c.n);
        ASSERT_TRUE(tier);
        EXPECT_EQ(tier->key, c.tierKey);
        EXPECT_EQ(buy_silver::silverWithBonus(c.n, 50), c.silver);
        EXPECT_EQ(buy_silver::goldOf(c.n), 20);
    }
    EXPECT_FALSE(buy_silver::tierFor(0));
    EXPECT_EQ(buy_silver::silverOf(0, 50), 0);
    EXPECT_EQ(buy_silver::goldOf(-3), 0);
}

TEST_F(BuySilverShipped, GuildBonusIsAppliedThenRoundedDown) {
    auto share = [](double s) { return s + s * 0.2; };
    EXPECT_EQ(buy_silver::silverWithBonus(1, 50, share), 42000);
    auto odd = [](double s) { return s * 1.001; };
    // 36400 * 1.001 is 36436.4, which rounds down to 36436.
    EXPECT_EQ(buy_silver::silverWithBonus(2, 50, odd), 36436);
}

TEST_F(BuySilverShipped, SeveralPurchasesStopAtTheTierAndTheAllowance) {
    struct Case {
        int64_t next, allowance;
        int64_t count, gold, silver;
    };
    // An offer ends at the tier's last purchase or at the allowance, whichever comes first: from 2
    // the tier ends at 4, from 5 an allowance of 7 leaves 5, 6 and 7. A first purchase beyond the
    // allowance gives an empty offer, and so does 301.
    const Case cases[] = {
        {1, 10, 1, 20, 35000},
        {2, 10, 3, 60, 36400 + 37800 + 39200},
        {5, 7, 3, 60, 45500 + 46200 + 46900},
        {8, 7, 0, 0, 0},
        {301, 500, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.next) + " of " + std::to_string(c.allowance));
        auto offer = buy_silver::severalPurchases(c.next, 50, c.allowance);
        EXPECT_EQ(offer.count, c.count);
        EXPECT_EQ(offer.gold, c.gold);
        EXPECT_EQ(offer.silver, c.silver);
    }
    // Each purchase is rounded down before the sum.
    auto offer = buy_silver::severalPurchases(2, 50, 10, [](double s) { return s * 1.001; });
    // Rounding the sum instead would give 113513, one more than the 113512 expected here.
    EXPECT_EQ(offer.silver, 36436 + 37837 + 39239);
}

TEST_F(BuySilverShipped, DailyAllowanceFromTheTimesTable) {
    EXPECT_EQ(buy_silver::dailyAllowance(0), 10);
    EXPECT_EQ(buy_silver::dailyAllowance(3), 25);
    // With an empty times table the same argument falls from 25 back to 10.
    fixture::ScopedStore without({{"function_times", "{}"}});
    EXPECT_EQ(buy_silver::dailyAllowance(3), 10);
}

}  // namespace
