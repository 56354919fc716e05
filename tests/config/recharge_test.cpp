/*
 * Checks the purchase and VIP rules, from the store column of a product and the order of the store
 * list to pack bonuses, the money cat's next pull, the month card's picture and the privileges of
 * each VIP level. The inputs are small tables written in the tests, so an expected value can be
 * worked out from the rows beside it. Several cases pass a nil row or table, because the functions
 * must still give a usable answer then.
 */
#include "config/recharge.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "store_fixture.h"

namespace {

using config::BonusKind;
using config::StoreBuild;

// A nil channel adds no suffix at all, not even the underscore, and a numeric channel is written
// as its digits.
TEST(RechargeItemColumn, PlatformWordCapitalisedThenTheChannelSuffix) {
    const struct {
        const char* platform;
        Value channel;
        const char* column;
    } cases[] = {
        {"android", Value(), "rechargeItemAndroid"},
        {"ios", Value(), "rechargeItemIos"},
        {"ios", Value("gp2"), "rechargeItemIos_gp2"},
        {"android", Value(int64_t{7}), "rechargeItemAndroid_7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(config::rechargeItemColumn(c.platform, c.channel), c.column);
    }
}

// A row is listed if show is on and, on a device, the platform's own column holds a non-empty
// identifier. On Android, products 2 and 4 share rank 1 and so precede product 1 at rank 3, while
// 5 drops out because it has only the gp2 column. Desktop skips the identifier test but still
// leaves out product 3, whose show is 0.
TEST(RechargeStoreList, ShownRowsWithAnIdentifierByRank) {
    Value recharge = fixture::table(R"({
        "1": {"show": 1, "rank": 3, "rechargeItemAndroid": "a1", "rechargeItemIos": "i1"},
        "2": {"show": 1, "rank": 1, "rechargeItemAndroid": "a2"},
        "3": {"show": 0, "rank": 0, "rechargeItemAndroid": "a3", "rechargeItemIos": "i3"},
        "4": {"show": 1, "rank": 1, "rechargeItemAndroid": "a4", "rechargeItemIos": ""},
        "5": {"show": 1, "rank": 2, "rechargeItemAndroid_gp2": "a5", "rechargeItemIos": "i5"}
    })");
    const struct {
        const char* what;
        const char* platform;
        StoreBuild build;
        std::vector<int64_t> ids;
    } cases[] = {
        // Equal ranks keep product id order; a suffixed column does not list a product.
        {"android device", "android", StoreBuild::Device, {2, 4, 1}},
        {"ios device: no or empty identifier", "ios", StoreBuild::Device, {5, 1}},
        {"desktop lists every shown row", "ios", StoreBuild::Desktop, {2, 4, 5, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(config::rechargeStoreList(recharge, c.platform, c.build), c.ids);
    }
    // A nil table gives an empty list, even on desktop where no identifier is asked for.
    EXPECT_TRUE(config::rechargeStoreList(Value(), "ios", StoreBuild::Desktop).empty());
}

// The activity is looked at first and counts only above 1. Failing that, firstGold applies while
// the product is unbought, and extraGold comes last. For a multiplier the extra gold is the part
// above the base, gold * (multiplier - 1): 60 at 4 gives 180, and 60 at 3 gives 120.
TEST(PackBonus, FirstPurchaseMultiplierActivityAndExtraGold) {
    Value pack = fixture::table(R"({"1": {"gold": 60, "firstGold": 4}})").get(1);
    Value extra = fixture::table(R"({"1": {"gold": 60, "extraGold": 25}})").get(1);
    Value plain = fixture::table(R"({"1": {"gold": 60}})").get(1);
    Value none = makeTable();
    // Flags are keyed by the word recharge followed by the product id. The cases ask about product
    // 7, so recharge7 ends the first bonus and recharge6 has no effect on it.
    Value bought = fixture::table(R"({"recharge7": 1})");
    Value otherBought = fixture::table(R"({"recharge6": 1})");
    const struct {
        const char* what;
        Value row;
        double activity;
        Value flags;
        BonusKind kind;
        double multiplier;
        double extraGold;
    } cases[] = {
        {"first purchase", pack, 0, none, BonusKind::Multiplier, 4, 180},
        {"another product bought", pack, 0, otherBought, BonusKind::Multiplier, 4, 180},
        {"an activity of 1 or less gives way", pack, 1, none, BonusKind::Multiplier, 4, 180},
        {"an activity above 1 replaces it", pack, 2, none, BonusKind::Multiplier, 2, 60},
        {"bought once: no first bonus", pack, 0, bought, BonusKind::None, 0, 0},
        {"bought, activity running", pack, 3, bought, BonusKind::Multiplier, 3, 120},
        {"extra gold without a multiplier", extra, 0, bought, BonusKind::Extra, 0, 25},
        {"a multiplier wins over extra gold", extra, 2, none, BonusKind::Multiplier, 2, 60},
        {"nothing to show", plain, 0.5, none, BonusKind::None, 0, 0},
        {"a product without a row", Value(), 0, none, BonusKind::None, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto b = config::packBonus(c.row, 7, c.activity, c.flags);
        EXPECT_EQ(b.kind, c.kind);
        EXPECT_DOUBLE_EQ(b.multiplier, c.multiplier);
        EXPECT_DOUBLE_EQ(b.extraGold, c.extraGold);
    }
}

TEST(RechargeOrder, FieldsOfARowAndOfAMissingRow) {
    Value row = fixture::table(R"({"1": {"price": 4.99, "goodsName": "300 gold",
        "rechargeItemAndroid": "p_android", "rechargeItemAndroid_gp2": "p_gp2"}})")
                    .get(1);
    auto plain = config::rechargeOrder(row, "android");
    EXPECT_EQ(plain.storeItem, "p_android");
    EXPECT_DOUBLE_EQ(plain.price, 4.99);
    EXPECT_EQ(plain.goodsName, "300 gold");
    EXPECT_TRUE(plain.buyableOnDevice());
    EXPECT_EQ(config::rechargeOrder(row, "android", Value("gp2")).storeItem, "p_gp2");
    // No column for the platform, or none for the channel: not buyable on a device.
    EXPECT_FALSE(config::rechargeOrder(row, "ios").buyableOnDevice());
    // The suffixed column is read alone, without falling back to the plain one: gp3 finds nothing
    // even though p_android is in the row.
    EXPECT_FALSE(config::rechargeOrder(row, "android", Value("gp3")).buyableOnDevice());
    // A missing row has price -1 and not 0, so it can't be taken for a free product.
    auto missing = config::rechargeOrder(Value(), "android");
    EXPECT_EQ(missing.storeItem, "");
    EXPECT_DOUBLE_EQ(missing.price, -1);
    EXPECT_EQ(missing.goodsName, "");
    EXPECT_FALSE(missing.buyableOnDevice());
}

// The count of pulls done selects the row after it: 0 done reads row 1 at 88 gold, 1 done reads
// row 2 at 288. Past the last row the optional is empty, which differs from a pull the gold
// doesn't cover. INT64_MAX is tried because adding 1 to it would overflow, and it too must end as
// no pull.
TEST(MoneyCat, NextPullUntilTheLastRow) {
    Value pulls = fixture::table(R"({"1": {"principalAmount": 88, "maxGet": 288},
                                     "2": {"principalAmount": 288, "maxGet": 688}})");
    const struct {
        int64_t done;
        int64_t gold;
        std::optional<int64_t> cost;
        bool covers;
    } cases[] = {
        {0, 88, 88, true},
        {0, 87, 88, false},
        {1, 1000, 288, true},
        {-4, 88, 88, true},  // a count below 0 reads as none done
        {2, 1000000, std::nullopt, false},
        {INT64_MAX, 0, std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.done);
        auto pull = config::nextMoneyCatPull(pulls, c.done, c.gold);
        // ASSERT_EQ leaves the test if only one side has a value. After the continue both
        // optionals are therefore filled and may be dereferenced.
        ASSERT_EQ(pull.has_value(), c.cost.has_value());
        if (!pull) continue;
        EXPECT_EQ(pull->cost, *c.cost);
        EXPECT_EQ(pull->goldCovers, c.covers);
    }
}

// The cell holds the name without an extension, and .astc is added on the way out. A path that
// climbs out of the resources, a web address, a number and an absent img all end as nullopt, so a
// caller has one case to handle.
TEST(MonthCardPicture, TheServersNameWithItsExtensionInsideTheResources) {
    auto picture = [](std::string_view row) {
        return config::monthCardPicture(fixture::table(row).get(1));
    };
    EXPECT_EQ(picture(R"({"1": {"img": "res/ui/Resources/yueka_yq/card_101"}})"),
              "res/ui/Resources/yueka_yq/card_101.astc");
    EXPECT_EQ(picture(R"({"1": {"img": "../../etc/passwd"}})"), std::nullopt);
    EXPECT_EQ(picture(R"({"1": {"img": "https://example.com/card"}})"), std::nullopt);
    EXPECT_EQ(picture(R"({"1": {"img": 101}})"), std::nullopt);
    EXPECT_EQ(picture(R"({"1": {}})"), std::nullopt);
}

}  // namespace

namespace {

using config::highestVisibleVipLevel;
using config::vipGiftRows;
using config::vipGoldNeeded;
using config::VipPrivilege;
using config::vipPrivileges;

// A table keyed by numbers, as design tables are once loaded.
Value keyed(std::initializer_list<std::pair<int64_t, Value>> rows) {
    Value t = makeTable();
    for (const auto& [key, row] : rows)
        t.set(key, row);
    return t;
}

TEST(VipGifts, TheHighestVisibleLevelAndTheGoldStillNeeded) {
    const Value gifts = makeList({
        makeMap({{"vipLevel", 1}, {"needVipExp", 10}}),
        makeMap({{"vipLevel", 5}, {"needVipExp", 300}}),
        makeMap({{"vipLevel", 6}, {"needVipExp", 500}}),
        makeMap({{"vipLevel", 9}, {"needVipExp", 900}, {"needVipSee", 9}}),
        makeMap({{"vipLevel", "ten"}, {"needVipExp", 1000}}),
        makeMap({{"needVipExp", 1100}}),
    });
    // Two of the six rows drop out here, one with text as its vipLevel and one with none, which
    // leaves four.
    const std::map<int64_t, Value> rows = vipGiftRows(gifts);
    EXPECT_EQ(rows.size(), 4u);
    struct Case {
        int64_t vip;
        int64_t highest;
    };
    // Level 6 sets no needVipSee and is shown to a player at VIP 5. Level 9 sets it to 9, so VIP 8
    // still gets 6 and only from VIP 9 on is the answer 9.
    for (const Case& c : {Case{5, 6}, Case{8, 6}, Case{9, 9}, Case{12, 9}}) {
        SCOPED_TRACE(c.vip);
        EXPECT_EQ(highestVisibleVipLevel(rows, c.vip), c.highest);
    }
    EXPECT_EQ(highestVisibleVipLevel({}, 3), 0);
    // With 10 as the last argument the gold equals the missing experience, 500 - 350 = 150. With 1
    // the missing point comes to less than a coin, and still costs one.
    EXPECT_EQ(vipGoldNeeded(500, 350, 10), 150);
    EXPECT_EQ(vipGoldNeeded(500, 351, 10), 149);
    EXPECT_EQ(vipGoldNeeded(500, 499, 1), 1) << "a part of a coin rounds up";
}

TEST(VipPrivileges, ListedAtTheirLevelsInGroupOrder) {
    const Value vip = keyed({
        {1, makeMap({{"typeId", 1}, {"typeFunctionId", 8}, {"unlockKey", "open_8"}})},
        {2, makeMap({{"typeId", 1}, {"typeFunctionId", 9}, {"unlockKey", "open_9"}})},
        {3, makeMap({{"typeId", 2}, {"typeFunctionId", 48}, {"unlockKey", "times_48"}})},
        {4,
         makeMap({{"typeId", 2}, {"typeFunctionId", 49}, {"unlockKey", "times_49"}, {"isTop", 1}})},
        {5, makeMap({{"typeId", 3}, {"typeFunctionId", 2}, {"unlockKey", "level_2"}})},
        {6, makeMap({{"typeId", 4}, {"unlockKey", "kefu"}, {"rank", 3}})},
        {7,
         makeMap({{"typeId", 1}, {"typeFunctionId", 10}, {"unlockKey", "hidden"}, {"isHide", 1}})},
        {8, makeMap({{"typeId", 1}, {"typeFunctionId", 11}, {"unlockKey", "ranked"}, {"rank", 5}})},
    });
    // Function 9 is open from VIP 0, so it is no level's privilege and open_9 is listed nowhere.
    // Function 10 opens at 2, but its row has isHide set and stays out as well.
    const Value functionOn = keyed({{8, makeMap({{"openVip", 2}})},
                                    {9, makeMap({{"openVip", 0}})},
                                    {10, makeMap({{"openVip", 2}})},
                                    {11, makeMap({{"openVip", 2}})}});
    // A counter is listed at a level only if its column there improves on what came before.
    // Counter 48 goes from 5 to 8 at level 2 and stays at 8, so it appears at level 2 alone.
    // Counter 49 has no column for level 0 and is listed with 2 at level 1 and with 3 at level 2.
    const Value functionTimes =
        keyed({{48, makeMap({{"timesVip0", 5}, {"timesVip2", 8}, {"timesVip3", 8}})},
               {49, makeMap({{"timesVip1", 2}, {"timesVip2", 3}})}});
    // The fourth argument decides where the kefu row goes: 0 puts it at level 1, 12 at level 12,
    // and -1 leaves it out.
    const auto levels = vipPrivileges(vip, functionOn, functionTimes, 0, 3);
    // Turns one level's privileges into text so that order, new mark and count are compared
    // together. A level missing from the map gives an empty list.
    auto lines = [&](int64_t level) {
        std::vector<std::string> out;
        auto it = levels.find(level);
        if (it == levels.end()) return out;
        for (const VipPrivilege& p : it->second)
            out.push_back(p.textKey + (p.isNew ? " new" : "") +
                          (p.times.isNil() ? "" : " " + p.times.describe()));
        return out;
    };
    EXPECT_EQ(lines(1), (std::vector<std::string>{"times_49 2", "kefu new"}));
    // isTop first, higher rank next, lower id last; the improved counter after the new ones.
    EXPECT_EQ(lines(2), (std::vector<std::string>{"times_49 3", "ranked new", "open_8 new",
                                                  "level_2 new", "times_48 8"}));
    EXPECT_TRUE(lines(3).empty()) << "a column equal to the level below is no improvement";

    const auto noKefu = vipPrivileges(vip, functionOn, functionTimes, -1, 3);
    // Without the kefu row, level 1 keeps only times_49.
    EXPECT_EQ(noKefu.at(1).size(), 1u);
    const auto kefuAt12 = vipPrivileges(vip, functionOn, functionTimes, 12, 12);
    // This stops the test if level 12 is missing, since at would throw on the next line.
    ASSERT_TRUE(kefuAt12.count(12));
    EXPECT_EQ(kefuAt12.at(12).front().textKey, "kefu");
}

}  // namespace
