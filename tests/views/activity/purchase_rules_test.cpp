// The purchase pages' rules over small records: which month cards show and in what state, the
// daily rewards' scale and the cards' centring; the growth fund's purchase, claim check and row
// pictures.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "store_fixture.h"
#include "views/activity/festival_gifts.h"
#include "views/activity/purchase_rules.h"

namespace {

using purchase::CardState;
using ::testing::ElementsAre;

// Builds one owned-card record in the order the rules read it: the expiry in seconds first, then
// whether today's reward was taken.
Value entry(double expiry, bool taken) {
    return makeList({expiry, taken});
}

TEST(MonthCardRules, CardsOnSaleOrOwnedShowByAscendingId) {
    // The ids are listed out of order here and on sale, so the expected order has to come from
    // sorting. 104 has a row but is neither on sale nor owned, and 105 is owned but has no row, so
    // both stay out.
    const Value rows = fixture::table(R"({"103": {"day": 90}, "101": {"day": 7},
                                          "102": {"day": 30}, "104": {"day": 1}})");
    const Value onSale = purchase::cardsOnSale(fixture::table(R"({"1": [[103, 101]]})"));
    const Value owned = fixture::table(R"({"102": [100, false], "105": [100, false]})");
    EXPECT_THAT(purchase::shownCards(rows, onSale, owned), ElementsAre(101, 102, 103));
    // Without an activity record only owned cards show; a card without a row never.
    EXPECT_THAT(purchase::shownCards(rows, purchase::cardsOnSale(makeTable()), owned),
                ElementsAre(102));
    EXPECT_THAT(purchase::shownCards(makeTable(), onSale, owned), ElementsAre());
    // One card on sale arrives as a bare id.
    EXPECT_THAT(purchase::shownCards(rows, purchase::cardsOnSale(fixture::table(R"({"1": [104]})")),
                                     makeTable()),
                ElementsAre(104));
}

// The ids are shuffled so that neither the first nor the last entry can win by its place: 103 is
// the highest and its 3 is the answer. With no card at all the result is -1.
TEST(MonthCardRules, ThePurchaseKindComesFromTheHighestCard) {
    EXPECT_EQ(purchase::cardActiveType(fixture::table(
                  R"({"103": {"buyActiveType": 3}, "101": {"buyActiveType": 1},
                      "102": {"buyActiveType": 2}})")),
              3);
    EXPECT_EQ(purchase::cardActiveType(makeTable()), -1);
    // A highest card without the field gives the same -1 as an empty table, so a caller can't tell
    // the two apart.
    EXPECT_EQ(purchase::cardActiveType(fixture::table(R"({"101": {}})")), -1);
}

// Checks two separate decisions on the same inputs: cardState never hears about the sale, while
// cardLeavesPage weighs it. That is why an expired, taken card is Renewable in both sale cases but
// leaves only when it is off sale.
TEST(MonthCardRules, StatesAndLeavingThePage) {
    struct Case {
        const char* what;
        Value entry;
        // Handed in directly, not worked out from the entry, so the expiry of 1 in the cases has
        // no bearing on the days. The -20000 is about what an expiry of 0 gives against a present
        // clock: 1767225600 / 86400 is some 20454 days.
        int64_t daysLeft;
        bool onSale;
        CardState state;
        bool leaves;
    } cases[] = {
        {"not owned, on sale", Value(), -20000, true, CardState::NotOwned, false},
        {"open today", entry(1, false), 5, false, CardState::Claimable, false},
        {"taken today", entry(1, true), 5, false, CardState::Taken, false},
        {"expired today, taken, on sale", entry(1, true), 0, true, CardState::Renewable, false},
        {"expired today, taken, off sale", entry(1, true), 0, false, CardState::Renewable, true},
        {"last day, open, off sale", entry(1, false), 1, false, CardState::Claimable, false},
        {"last day, taken, off sale", entry(1, true), 1, false, CardState::Taken, true},
        {"last day, taken, on sale", entry(1, true), 1, true, CardState::Taken, false},
        {"long expired, off sale", entry(1, false), -3, false, CardState::Claimable, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(purchase::cardState(c.entry, c.daysLeft), c.state);
        // Off sale, a taken card goes once one day or less is left, and a long expired one goes
        // even if its reward was never taken. No case on sale leaves.
        EXPECT_EQ(purchase::cardLeavesPage(c.onSale, c.entry, c.daysLeft), c.leaves);
    }
}

// Text in the expiry's place and a missing record both read as 0 instead of failing, so such a
// card counts as expired long ago.
TEST(MonthCardRules, AnExpiryThatIsNoNumberCountsZero) {
    EXPECT_EQ(purchase::cardExpiry(makeList({"soon", false})), 0);
    EXPECT_EQ(purchase::cardExpiry(Value()), 0);
    EXPECT_EQ(purchase::cardExpiry(entry(1767225600, false)), 1767225600);
    // A record cut short after its expiry has no taken mark, which reads as not taken.
    EXPECT_FALSE(purchase::cardTakenToday(makeList({1})));
}

// The scale only ever shrinks in these cases: what fits stays at 1, and so does a count or a width
// of zero, where there is nothing to fit.
TEST(MonthCardRules, DailyRewardsShrinkToFitAndFewCardsAreCentred) {
    EXPECT_DOUBLE_EQ(purchase::awardScale(5, 100), 0.832);
    EXPECT_DOUBLE_EQ(purchase::awardScale(4, 100), 1);  // 464 fits
    EXPECT_DOUBLE_EQ(purchase::awardScale(0, 100), 1);
    EXPECT_DOUBLE_EQ(purchase::awardScale(3, 0), 1);
    // The padding is half of the free width: (1300 - 1140) / 2 = 80 for three cards of 380, and
    // (1300 - 380) / 2 = 460 for one. Four cards take 1520, more than the view has, and the
    // padding stays at 0 instead of turning negative.
    EXPECT_DOUBLE_EQ(purchase::centringPadding(1300, 1140, 3), 80);
    EXPECT_DOUBLE_EQ(purchase::centringPadding(1300, 380, 1), 460);
    EXPECT_DOUBLE_EQ(purchase::centringPadding(1300, 1520, 4), 0);
}

// The first field of row 1 decides how the second is read. With 10011 it is a currency and 300 is
// the cost; with 1 the purchase is for real money and 14 is the product to recharge.
TEST(GrowthFundRules, ThePurchaseOfRowOne) {
    const purchase::FundPurchase currency =
        purchase::fundPurchase(fixture::table(R"({"1": [10011, 300]})"));
    EXPECT_FALSE(currency.realMoney);
    EXPECT_EQ(currency.currencyId, 10011);
    EXPECT_EQ(currency.cost, 300);
    // A currency purchase carries no recharge id, so this field tells the two kinds apart as well.
    EXPECT_FALSE(currency.rechargeId);
    const purchase::FundPurchase money =
        purchase::fundPurchase(fixture::table(R"({"1": [1, 14, [0, 0], 3]})"));
    EXPECT_TRUE(money.realMoney);
    EXPECT_EQ(money.rechargeId, 14);
    EXPECT_EQ(money.activeType, Value(3));
    // Without a row 1 the numbers fall back to zero, and the active type to an integer zero, not
    // to an empty value.
    const purchase::FundPurchase none = purchase::fundPurchase(makeTable());
    EXPECT_EQ(none.currencyId, 0);
    EXPECT_EQ(none.cost, 0);
    EXPECT_EQ(none.activeType, Value(int64_t{0}));
}

TEST(GrowthFundRules, WhenARowCanBeClaimed) {
    // The third field holds the pair that matters here: 30 is the condition to reach and 300 the
    // value shown for the row.
    const Value row30 = fixture::table(R"({"3": [30, 300]})");
    const Value noCondition = fixture::table(R"({"5": [[10011, 1]]})");
    // A player of the level fund, activity 82, who needs VIP 3. Such a row asks for three things
    // at once: the fund bought, the VIP level met and the row's level reached.
    auto level = [](bool bought, double lvl, double vip) {
        purchase::FundPlayer p;
        p.activityId = 82;
        p.bought = bought;
        p.level = lvl;
        p.vip = vip;
        p.needVip = 3;
        return p;
    };
    // A bought login-day fund, activity 188. The days are optional because a counter that was
    // never stored differs from zero days; the level stays unset, as this fund doesn't compare it.
    auto login = [](std::optional<double> days, double vip) {
        purchase::FundPlayer p;
        p.activityId = 188;
        p.bought = true;
        p.loginDays = days;
        p.vip = vip;
        p.needVip = 3;
        return p;
    };
    struct Case {
        const char* what;
        purchase::FundPlayer player;
        Value row;
        bool claimable;
    } cases[] = {
        {"not bought at level 50", level(false, 50, 5), row30, false},
        {"bought, VIP below the need", level(true, 50, 2), row30, false},
        {"bought, the row's level exactly", level(true, 30, 3), row30, true},
        {"bought, below the level", level(true, 29, 5), row30, false},
        {"no condition needs 9999", level(true, 9998, 5), noCondition, false},
        {"login days without the counter", login(std::nullopt, 5), row30, false},
        {"login days reached, VIP not looked at", login(30, 0), row30, true},
        {"login days short", login(29, 5), row30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(purchase::fundRowClaimable(c.player, c.row), c.claimable);
    }
    // The same missing condition reads as two numbers: 0 for the label and 9999 for the
    // comparison. Using the shown 0 in the claim check would open the row to everyone who bought
    // the fund.
    EXPECT_EQ(purchase::fundConditionShown(noCondition), 0);
    EXPECT_EQ(purchase::fundCondition(noCondition), 9999);
    EXPECT_EQ(purchase::fundShownValue(row30), 300);
}

// A number 1 counts as bought like a true would, while a stored false or an absent field doesn't.
TEST(GrowthFundRules, BoughtAndRowPictures) {
    EXPECT_TRUE(purchase::fundBought(fixture::table(R"({"active": 1})")));
    EXPECT_FALSE(purchase::fundBought(fixture::table(R"({"active": false})")));
    EXPECT_FALSE(purchase::fundBought(makeTable()));
    // The item id picks the folder and file name, and the row number only goes in at the end. An
    // id other than these two, or an empty value, gives no picture.
    EXPECT_EQ(purchase::fundRowPicture(Value(10002), 2), "activity_yq/fuli/fl_188/jb_icon_2.astc");
    EXPECT_EQ(purchase::fundRowPicture(Value(10011), 3),
              "activity_yq/fuli/fl_82/fl_82_icon_3.astc");
    EXPECT_FALSE(purchase::fundRowPicture(Value(10001), 1));
    EXPECT_FALSE(purchase::fundRowPicture(Value(), 1));
}

// Days are rounded up: one second left is already a day, exactly 86400 seconds are still one, and
// 86401 begin a second. A past, missing or non-numeric expiry gives 0.
TEST(PrivilegeRules, DaysLeftCountABegunDay) {
    const double now = 1767225600;
    EXPECT_EQ(purchase::privilegeDaysLeft(Value(now + 1), now), 1);
    EXPECT_EQ(purchase::privilegeDaysLeft(Value(now + 86400), now), 1);
    EXPECT_EQ(purchase::privilegeDaysLeft(Value(now + 86401), now), 2);
    EXPECT_EQ(purchase::privilegeDaysLeft(Value(now - 5), now), 0);
    EXPECT_EQ(purchase::privilegeDaysLeft(Value(), now), 0);
    EXPECT_EQ(purchase::privilegeDaysLeft(Value("soon"), now), 0);
}

TEST(PrivilegeRules, RowStates) {
    using purchase::PrivilegeRow;
    const double now = 1767225600;
    // The first field is the product to pay for; 0 there marks the row as free.
    const Value paid = makeList({17});
    const Value free = makeList({0});
    struct Case {
        const char* what;
        Value row;
        const char* progress;
        PrivilegeRow state;
    } cases[] = {
        {"free", free, R"({})", PrivilegeRow::Claim},
        {"free, taken", free, R"({"recordBuy": [0, 1]})", PrivilegeRow::Taken},
        {"paid without the privilege", paid, R"({})", PrivilegeRow::Buy},
        {"paid, privilege ended", paid, R"({"stillTimer": 1767225000})", PrivilegeRow::Buy},
        {"paid, privilege lasts", paid, R"({"stillTimer": 1767225601})", PrivilegeRow::Claim},
        {"paid, no-number timer", paid, R"({"stillTimer": "x"})", PrivilegeRow::Buy},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases ask about row 2, so in the list [0, 1] it is the second entry that marks the
        // row as taken. The timers sit 600 seconds before and one second after now, on either side
        // of the privilege's end.
        EXPECT_EQ(purchase::privilegeRow(c.row, 2, fixture::table(c.progress), now), c.state);
    }
}

// Positions are in units of a cell, with lines going down from 0. Odd rewards go left and even
// ones right, except the fifth, which takes the right-hand cell of the third line just as the
// sixth does.
TEST(PrivilegeRules, RewardsGoTwoByTwo) {
    const std::pair<double, double> expected[] = {{-0.5, 0}, {0.5, 0},  {-0.5, -1},
                                                  {0.5, -1}, {0.5, -2}, {0.5, -2}};
    for (int64_t k = 1; k <= 6; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(purchase::privilegeCell(k), expected[k - 1]);
    }
}

// The day is the number of whole days since the begin plus one: 86399 seconds in is still day 1,
// 86400 is day 2. Ten days in would be day 11, but seven rows cap it at 7, and no rows cap it at
// 0.
TEST(FestivalRules, TheDayGiftsDayIsCappedAtTheRows) {
    const double begin = 1767225600;
    EXPECT_EQ(festival::subDay(begin, begin, 7), 1);
    EXPECT_EQ(festival::subDay(begin + 86399, begin, 7), 1);
    EXPECT_EQ(festival::subDay(begin + 86400, begin, 7), 2);
    EXPECT_EQ(festival::subDay(begin + 10 * 86400, begin, 7), 7);
    EXPECT_LE(festival::subDay(begin - 1, begin, 7), 0);  // before the begin: no day row
    EXPECT_EQ(festival::subDay(begin, begin, 0), 0);
}

// Some ids, such as 85 and 173, have a picture of their own, others share the one named after
// their page, and the rest have none, so callers must handle an empty result.
TEST(FestivalRules, GiftTitlesByPageAndId) {
    EXPECT_EQ(festival::giftTitle(205, 85), "activity_yq/huodong/hd_85.astc");
    EXPECT_EQ(festival::giftTitle(205, 405), "activity_yq/huodong/hd_205.astc");
    EXPECT_EQ(festival::giftTitle(207, 173), "activity_yq/huodong/hd_173.astc");
    EXPECT_EQ(festival::giftTitle(207, 303), "activity_yq/huodong/hd_207.astc");
    EXPECT_FALSE(festival::giftTitle(205, 87));
    EXPECT_FALSE(festival::giftTitle(207, 84));
}

}  // namespace
