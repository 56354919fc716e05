// Content checks of the shipped recharge catalogue and money-cat pulls: the rows as the game fixes
// them, and the store list and order fields the purchase flow reads from them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/number.h"
#include "config/recharge.h"
#include "shipped_tables.h"

namespace {

using config::StoreBuild;

class ShopContent : public ShippedTables {};

// The price as the identifiers write it: two decimals.
std::string priceText(double price) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", price);
    return buf;
}

TEST_F(ShopContent, RechargePacksAndGiftProductsAsGiven) {
    Value recharge = table("recharge");
    ASSERT_EQ(recharge.asTable().length(), 19u);
    const struct {
        int64_t rank;
        double price;
        int64_t gold;
        int64_t firstGold;
        int icon;
        const char* ani;  // the suffix of "stand" and "kneel"
    } packs[] = {
        {7, 99.99, 6480, 3, 6, "3"}, {6, 49.99, 3280, 3, 5, "2"}, {5, 29.99, 1980, 4, 5, "2"},
        {4, 19.99, 1280, 4, 5, "2"}, {3, 14.99, 980, 4, 4, "2"},  {2, 4.99, 300, 4, 4, ""},
        {1, 0.99, 60, 4, 3, ""},
    };
    for (int64_t id = 1; id <= 7; ++id) {
        SCOPED_TRACE(id);
        const auto& p = packs[id - 1];
        Value r = row("recharge", id);
        const std::string price = priceText(p.price);
        EXPECT_EQ(r.getInt("show"), 1);
        EXPECT_EQ(r.getInt("rank"), p.rank);
        EXPECT_DOUBLE_EQ(r.getNumber("price"), p.price);
        EXPECT_EQ(r.getString("currency"), "USD");
        EXPECT_EQ(r.getInt("gold"), p.gold);
        EXPECT_EQ(r.getInt("exp"), p.gold);
        EXPECT_EQ(r.getInt("firstGold"), p.firstGold);
        EXPECT_EQ(r.getInt("extraGold"), 0);
        EXPECT_EQ(r.getInt("recommend"), 1);
        EXPECT_EQ(r.getString("icon"),
                  "res/ui/Resources/chongzhi_yq/vip_icon_" + std::to_string(p.icon) + ".astc");
        EXPECT_EQ(r.getString("ani1"), std::string("stand") + p.ani);
        EXPECT_EQ(r.getString("ani2"), std::string("kneel") + p.ani);
        EXPECT_EQ(r.getString("rechargeItemAndroid"), "product_" + price + "_tamor");
        EXPECT_EQ(r.getString("rechargeItemIos"), "product_tamor_ticket_" + price);
        EXPECT_TRUE(r.get("point").isNil());
    }
    const double gifts[] = {0.99,  1.99,  2.99,  4.99,  9.99,  14.99,
                            19.99, 24.99, 29.99, 49.99, 74.99, 99.99};
    for (int64_t id = 8; id <= 19; ++id) {
        SCOPED_TRACE(id);
        Value r = row("recharge", id);
        const std::string price = priceText(gifts[id - 8]);
        EXPECT_EQ(r.getInt("show", -1), 0);
        EXPECT_DOUBLE_EQ(r.getNumber("price"), gifts[id - 8]);
        EXPECT_EQ(r.getString("rechargeItemAndroid"), "product_" + price + "_tamor_gift");
        EXPECT_EQ(r.getString("rechargeItemIos"), "product_tamor_gift_ticket_" + price);
        // Gift products carry only these cells.
        EXPECT_EQ(r.asTable().size(), 6u);
    }
}

TEST_F(ShopContent, TheStoreListsThePacksCheapestFirst) {
    const std::vector<int64_t> packs = {7, 6, 5, 4, 3, 2, 1};
    for (const char* platform : {"android", "ios"}) {
        SCOPED_TRACE(platform);
        EXPECT_EQ(config::rechargeStoreList(table("recharge"), platform, StoreBuild::Device),
                  packs);
        EXPECT_EQ(config::rechargeStoreList(table("recharge"), platform, StoreBuild::Desktop),
                  packs);
    }
    // A sub-channel with its own recharge item id still lists the packs, but the shipped table
    // has no suffixed columns, so a device cannot buy them.
    const Value channel("sub1");
    EXPECT_TRUE(config::rechargeOrder(row("recharge", 7), "android").buyableOnDevice());
    EXPECT_FALSE(config::rechargeOrder(row("recharge", 7), "android", channel).buyableOnDevice());
    // Every product can be bought on both platforms without a channel suffix.
    for (int64_t id = 1; id <= 19; ++id)
        for (const char* platform : {"android", "ios"})
            EXPECT_TRUE(config::rechargeOrder(row("recharge", id), platform).buyableOnDevice())
                << id << " " << platform;
    // The first-purchase bonus of the cheapest pack: 4 times, 180 extra gold.
    auto bonus = config::packBonus(row("recharge", 7), 7, 0, makeTable());
    EXPECT_EQ(bonus.kind, config::BonusKind::Multiplier);
    EXPECT_DOUBLE_EQ(bonus.extraGold, 180);
}

TEST_F(ShopContent, MoneyCatPullsAsGiven) {
    Value pulls = table("money_cat");
    const int64_t given[][2] = {
        {88, 288},        {288, 688},       {888, 1888},      {2088, 4888},    {5088, 9888},
        {10888, 18888},   {20888, 38888},   {40888, 78888},   {88888, 138888}, {148888, 218888},
        {228888, 326666}, {326666, 466666}, {466666, 666666}, {666666, 999999}};
    ASSERT_EQ(pulls.asTable().length(), std::size(given));
    const double chances[] = {0.22, 0.19, 0.15, 0.13, 0.12, 0.06, 0.05, 0.04, 0.03, 0.01};
    const double factors[] = {1.2, 1.22, 1.24, 1.26, 1.28, 1.3, 1.32, 1.34, 1.37, 1.4};
    for (int64_t n = 1; n <= static_cast<int64_t>(std::size(given)); ++n) {
        SCOPED_TRACE(n);
        Value r = row("money_cat", n);
        EXPECT_EQ(r.getInt("principalAmount"), given[n - 1][0]);
        EXPECT_EQ(r.getInt("maxGet"), given[n - 1][1]);
        // The payout shows on six digit wheels.
        EXPECT_LT(r.getInt("maxGet"), 1000000);
        double sum = 0;
        for (int i = 1; i <= 10; ++i) {
            EXPECT_DOUBLE_EQ(r.getNumber("probability" + std::to_string(i)), chances[i - 1]);
            EXPECT_DOUBLE_EQ(r.getNumber("proportion" + std::to_string(i)), factors[i - 1]);
            sum += r.getNumber("probability" + std::to_string(i));
        }
        EXPECT_NEAR(sum, 1.0, 1e-9);
    }
    auto last = config::nextMoneyCatPull(pulls, 13, 666666);
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(last->cost, 666666);
    EXPECT_EQ(last->maxGet, 999999);
    EXPECT_TRUE(last->goldCovers);
    EXPECT_FALSE(config::nextMoneyCatPull(pulls, 14, 99999999).has_value());
}

}  // namespace
