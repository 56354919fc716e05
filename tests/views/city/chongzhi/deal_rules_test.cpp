// The exchange's rules over the shipped `buy_silver` tiers: silver prices and amounts, the tab
// state with free buys, used-up days and affordable hero-experience buys, the conversion count
// and its buttons, and the held button's repeat on a virtual clock.

#include "views/city/chongzhi/deal_rules.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "config/tsv.h"

namespace {

using ::testing::ElementsAre;

class DealRules : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        auto loaded = tsv::load(GAME_RES_DIR "/config");
        ASSERT_TRUE(loaded.ok()) << loaded.error().message;
    }
    // A price list of the given amounts, its last entry beyond its end.
    static deal::Inputs withPrices(std::vector<double> prices) {
        deal::Inputs in;
        in.price = [prices](int64_t bought) -> std::optional<double> {
            if (prices.empty()) return std::nullopt;
            return prices[std::min<size_t>(static_cast<size_t>(bought), prices.size() - 1)];
        };
        return in;
    }
};

TEST_F(DealRules, SilverPricesAndAmountsByBuyNumber) {
    const auto tenthMore = [](double silver) { return silver * 1.1; };
    struct Case {
        int64_t n;
        bool bonus;
        int64_t silver;
    } cases[] = {
        {1, false, 35000},  {4, false, 39200},
        {1, true, 38500},   {40, false, 75250},  // buy 40 is priced by the lower tier (22 to 40)
        {41, false, 80850},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        const auto m =
            deal::calculateMoney(c.n, 50, c.bonus ? tenthMore : buy_silver::SilverBonus{});
        ASSERT_TRUE(m);
        EXPECT_EQ(m->silver, c.silver);
        EXPECT_EQ(m->gold, 20);
    }
    // Past 300 as 300; no tier below 1.
    EXPECT_EQ(deal::calculateMoney(350, 50)->silver, deal::calculateMoney(300, 50)->silver);
    EXPECT_FALSE(deal::calculateMoney(0, 50));
}

TEST_F(DealRules, TabsByCurrencyWithSilverForAnyOther) {
    EXPECT_EQ(deal::tabOf(10003).number, 3);
    EXPECT_EQ(deal::tabOf(10020).number, 2);
    EXPECT_EQ(deal::tabOf(10001).number, 1);
    EXPECT_EQ(deal::tabOf(std::nullopt).number, 1);
    EXPECT_EQ(deal::tabOf(10002).number, 1);
}

TEST_F(DealRules, FreeBuysLeftPriceNothingAndCountFromTheFreeAllowance) {
    deal::Inputs in;
    in.playerLevel = 50;
    in.used = 4;
    in.allowance = 10;
    in.freeAllowance = 2;
    const deal::TabState free = deal::tabState(deal::tabOf(10001), in);
    EXPECT_TRUE(free.freeLeftOver());
    EXPECT_EQ(free.freeLeft, 2);
    EXPECT_EQ(free.price, 0);
    EXPECT_EQ(free.amount, 35000 * 13 / 10);  // buy 5

    in.freeUsed = 2;
    const deal::TabState paid = deal::tabState(deal::tabOf(10001), in);
    EXPECT_FALSE(paid.freeLeftOver());
    EXPECT_EQ(paid.price, 20);

    // The stamina tab has no free buys whatever the inputs say.
    deal::Inputs stamina = withPrices({50, 100});
    stamina.freeAllowance = 3;
    stamina.allowance = 2;
    stamina.used = 2;
    stamina.amountPerBuy = 120;
    const deal::TabState s = deal::tabState(deal::tabOf(10003), stamina);
    EXPECT_EQ(s.freeLeft, 0);
    EXPECT_TRUE(s.usedUp());
    EXPECT_EQ(s.price, 100);
    EXPECT_EQ(s.amount, 120);
}

TEST_F(DealRules, AffordableHeroExperienceBuysRunUntilTheGoldOrTheAllowanceEnds) {
    struct Case {
        double gold;
        int64_t used;
        int64_t allowance;
        int64_t affordable;
    } cases[] = {
        {20 + 40 + 60 + 80 * 4, 0, 30, 7},  // 7 buys priced 20, 40, 60, then 80
        {19, 0, 30, 0},
        {10000, 25, 30, 5},  // up to the allowance
        {10000, 30, 30, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gold);
        deal::Inputs in = withPrices({20, 40, 60, 80});
        in.gold = c.gold;
        in.used = c.used;
        in.allowance = c.allowance;
        EXPECT_EQ(deal::tabState(deal::tabOf(10020), in).affordable, c.affordable);
    }
    deal::Inputs in = withPrices({20, 40, 60, 80});
    EXPECT_EQ(deal::heroExpTotal(in, 1, 3), 40 + 60 + 80);
    EXPECT_FALSE(deal::heroExpTotal(withPrices({}), 0, 1));
    // An unknown price is no buy.
    deal::Inputs unknown = withPrices({});
    unknown.allowance = 5;
    unknown.gold = 1000;
    const deal::TabState s = deal::tabState(deal::tabOf(10020), unknown);
    EXPECT_FALSE(s.priced);
    EXPECT_EQ(s.affordable, 0);
}

TEST_F(DealRules, ConversionMaximumWithinTheCeilingAndTheItemsHeld) {
    struct Case {
        double stamina, each, owned;
        int64_t maximum;
    } cases[] = {
        {490, 20, 5, 1},                   // room 10 gives 0, raised to 1
        {400, 30, 10, 3},                  // room 100
        {400, 30, 2, 2},                   // the items held
        {500, 30, 5, 1},                   // no room
        {620, 30, 5, 1},  {497, 0, 9, 3},  // an item without stamina counts 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stamina);
        EXPECT_EQ(deal::conversionMaximum(c.stamina, c.each, c.owned), c.maximum);
    }
}

TEST_F(DealRules, CountButtonsByCountAndMaximum) {
    const auto states = [](int64_t count, int64_t maximum) {
        const deal::CountButtons b = deal::countButtons(count, maximum);
        return std::vector<bool>{b.minus, b.plus, b.plusTen, b.maximum};
    };
    EXPECT_THAT(states(1, 1), ElementsAre(false, false, false, false));
    EXPECT_THAT(states(1, 30), ElementsAre(false, true, true, true));
    EXPECT_THAT(states(30, 30), ElementsAre(true, false, false, false));
    EXPECT_THAT(states(25, 30), ElementsAre(true, true, false, true));
    EXPECT_THAT(states(20, 30), ElementsAre(true, true, true, true));
}

TEST_F(DealRules, AHeldButtonRepeatsFasterAndAReleaseStepsOnce) {
    deal::StepRepeat repeat;
    EXPECT_EQ(repeat.advance(1), 0);  // not held
    EXPECT_EQ(repeat.release(), 0);

    // Frames of 1 ms: the times of the steps.
    repeat.press();
    std::vector<double> at;
    double t = 0;
    while (at.size() < 152) {
        t += 0.001;
        for (int i = repeat.advance(0.001); i > 0; --i)
            at.push_back(t);
    }
    EXPECT_NEAR(at[0], 0.2, 1e-6);
    EXPECT_NEAR(at[1] - at[0], 0.1, 1e-6);
    EXPECT_NEAR(at[10] - at[9], 0.08, 1e-6);
    EXPECT_NEAR(at[30] - at[29], 0.05, 1e-6);
    EXPECT_NEAR(at[80] - at[79], 0.02, 1e-6);
    EXPECT_NEAR(at[150] - at[149], 0.002, 1e-6);
    EXPECT_EQ(repeat.release(), 1);
    EXPECT_EQ(repeat.advance(1), 0);

    // A long frame makes every step due within it.
    repeat.press();
    EXPECT_EQ(repeat.advance(0.5), 4);  // 0.2, 0.3, 0.4, 0.5
}

}  // namespace
