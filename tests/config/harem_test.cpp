/*
 * Checks the companion rules against the shipped data, and against small inline tables where one
 * rule has to stand alone. The harem functions are handed no configuration table, so the data must
 * be in place first, through HaremShipped or a ScopedStore kept alive in the test. Favour levels
 * add up to a total, the total picks a row of attribute pairs, and attrName turns their numbers
 * into the keys of the resulting record. Progress, mood and list orders stand apart from that
 * chain.
 */
#include "config/harem.h"

#include <gtest/gtest.h>

#include <map>

#include "base/json.h"
#include "store_fixture.h"

namespace {

using harem::ChestState;

// An empty string means the number has no name, and haremAttrs drops such a pair.
std::string attrName(int64_t number) {
    static const std::map<int64_t, std::string> names = {
        {4, "hp"}, {5, "attack"}, {6, "magicAttack"}, {7, "defence"}, {8, "magicDefence"}};
    auto it = names.find(number);
    return it == names.end() ? std::string() : it->second;
}

Value companion(int64_t gfLevel, int64_t gf = 0) {
    return makeMap({{"gfLevel", gfLevel}, {"gf", gf}});
}

class HaremShipped : public fixture::ShippedPack {};

TEST_F(HaremShipped, BonusesOfTheTotalFavourLevel) {
    Value companions = makeMap({{3, companion(5)}, {10, companion(12)}});
    ASSERT_EQ(harem::totalFavourLevel(companions), 17);
    auto pairs = harem::bonusPairs(17);
    // The row at 17 holds 17 times the row at 1: 17 * 12 = 204 for hp and 17 * 5.6 = 95.2 for
    // attack.
    EXPECT_EQ(pairs, (std::vector<std::pair<int64_t, double>>{
                         {4, 204}, {5, 95.2}, {6, 134.3}, {7, 62.9}, {8, 52.7}}));
    EXPECT_EQ(jsonEncode(harem::haremAttrs(1, attrName)),
              R"({"hp":12,"attack":5.6,"magicAttack":7.9,"defence":3.7,"magicDefence":3.1})");
    // A number the attribute table does not name is skipped.
    auto withoutMagicDefence = [](int64_t n) { return n == 8 ? std::string() : attrName(n); };
    EXPECT_TRUE(harem::haremAttrs(17, withoutMagicDefence).get("magicDefence").isNil());
    EXPECT_DOUBLE_EQ(harem::haremAttrs(17, withoutMagicDefence).getNumber("attack"), 95.2);
    // No companions: a total of 0, which has no row and no bonus.
    EXPECT_EQ(harem::totalFavourLevel(makeTable()), 0);
    EXPECT_TRUE(harem::bonusPairs(0).empty());
    EXPECT_TRUE(harem::haremAttrs(0, attrName).asTable().empty());
}

// Pairs are read in order until one is absent: row 1 lacks attr2, so its attr3 is not reached. Row
// 2 has no gap; 99 has no name and drops out, and the two pairs for 4 add up to 10 + 1 = 11.
TEST(HaremPairs, EndAtTheFirstMissingAttribute) {
    fixture::ScopedStore store({{"harem_attribute", R"({
        "1": {"attr1": 4, "val1": 10, "attr3": 5, "val3": 7},
        "2": {"attr1": 4, "val1": 10, "attr2": 99, "val2": 3, "attr3": 4, "val3": 1}
    })"}});
    EXPECT_EQ(harem::bonusPairs(1).size(), 1u);
    EXPECT_EQ(jsonEncode(harem::haremAttrs(2, attrName)), R"({"hp":11})");
}

// A card without favour rows has a last level of 0. At its last level a companion still reports a
// need, 1425 for card 3 as at level 27, so callers must look at atMax and not at need.
TEST_F(HaremShipped, FavourProgressUpToTheLastLevel) {
    EXPECT_EQ(harem::maxFavourLevel(3), 28);
    EXPECT_EQ(harem::maxFavourLevel(10), 10);
    EXPECT_EQ(harem::maxFavourLevel(99), 0);
    struct Case {
        int64_t cardId, level;
        int64_t need;
        double probability;
        bool atMax;
    };
    const Case cases[] = {
        {3, 1, 100, 5, false},     {3, 5, 300, 1, false},     {3, 11, 1125, 1, false},
        {3, 21, 1325, 0.9, false}, {3, 27, 1425, 0.9, false}, {3, 28, 1425, 0.9, true},
        {10, 10, 900, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cardId) + " at " + std::to_string(c.level));
        auto f = harem::favourProgress(c.cardId, companion(c.level, 40));
        EXPECT_EQ(f.level, c.level);
        EXPECT_EQ(f.gf, 40);
        EXPECT_EQ(f.need, c.need);
        EXPECT_DOUBLE_EQ(f.probability, c.probability);
        EXPECT_EQ(f.atMax, c.atMax);
    }
}

// Chest positions are fractions of the scale of 200: 0.25 opens chest 1 at mood 50, and 1.0 opens
// chest 2 at 200. The moodLine list holds the numbers of the chests already claimed.
TEST_F(HaremShipped, MoodLevelAndChests) {
    struct Case {
        int64_t mood;
        Value claimed;
        int64_t shown, level;
        ChestState chest1, chest2;
    };
    const Case cases[] = {
        {10, makeTable(), 10, 1, ChestState::Locked, ChestState::Locked},
        {50, makeTable(), 50, 2, ChestState::Claimable, ChestState::Locked},
        {120, makeList({1}), 120, 2, ChestState::Claimed, ChestState::Locked},
        // Above the scale the number shows the scale; both chests may be open.
        {250, makeTable(), 200, 3, ChestState::Claimable, ChestState::Claimable},
        {200, makeList({1, 2}), 200, 3, ChestState::Claimed, ChestState::Claimed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mood);
        auto m = harem::mood(3, makeMap({{"mood", c.mood}, {"moodLine", c.claimed}}));
        EXPECT_EQ(m.shown, c.shown);
        EXPECT_EQ(m.level, c.level);
        EXPECT_EQ(m.chest1, c.chest1);
        EXPECT_EQ(m.chest2, c.chest2);
        EXPECT_DOUBLE_EQ(m.chest1At, 0.25);
        EXPECT_DOUBLE_EQ(m.chest2At, 1.0);  // chest 2 sits at the full scale
    }
}

TEST_F(HaremShipped, ListOrders) {
    Value owned = makeMap({{65, companion(1)}, {3, companion(2)}, {30, companion(1)}});
    auto order = harem::giftOrder(owned);
    EXPECT_EQ(order, (std::vector<int64_t>{3, 30, 65}));
    // Stepping wraps at both ends, and an id outside the list, such as 13, comes back unchanged.
    EXPECT_EQ(harem::stepCompanion(order, 65, 1), 3);
    EXPECT_EQ(harem::stepCompanion(order, 3, -1), 65);
    EXPECT_EQ(harem::stepCompanion(order, 30, 1), 65);
    EXPECT_EQ(harem::stepCompanion(order, 13, 1), 13);
    // Owned companions lead and the others follow; 18 after 22 shows that the order is not that of
    // the card ids.
    EXPECT_EQ(harem::overviewOrder(makeMap({{65, companion(1)}, {30, companion(1)}})),
              (std::vector<int64_t>{30, 65, 3, 10, 13, 16, 19, 22, 18, 24}));
    EXPECT_TRUE(harem::giftOrder(makeTable()).empty());
}

// The number column decides first and the card id only breaks ties, so 4 with number 2 comes after
// 9 and 16.
TEST(HaremOrder, TiesOfNumberGoByCardId) {
    fixture::ScopedStore store({{"harem_princess", R"({
        "16": {"number": 1}, "4": {"number": 2}, "9": {"number": 1}
    })"}});
    EXPECT_EQ(harem::giftOrder(makeMap({{16, companion(1)}, {4, companion(1)}, {9, companion(1)}})),
              (std::vector<int64_t>{9, 16, 4}));
}

}  // namespace
