/*
 * Checks the state of a hero's bonds with a partner or a weapon, and how a stored value tells
 * whether a title or frame is held. Holdings plays the player's possessions: it hands bondState
 * two lookups, one for hero stars and one for weapon levels, and the bond row, the price table and
 * the top star come in beside them. The expected states cover the condition for the next level,
 * its price and the percentage shown.
 */
#include "config/hero_bond.h"

#include <gtest/gtest.h>

#include <map>

#include "shipped_tables.h"

namespace {

using config::BondState;
using config::Holding;

// The lookups keep a pointer to this object, so it must outlive them and must not be moved while
// they are in use. They read the maps at each call, so later changes to the maps are seen.
struct Holdings {
    std::map<int64_t, int64_t> heroStars;  // owned heroes
    std::map<int64_t, int64_t> weaponLevels;
    // A hero that is not owned gives no value rather than star 0, whereas a missing weapon gives
    // level 0.
    config::HeroStarOf heroStar() const {
        return [this](int64_t id) -> std::optional<int64_t> {
            auto it = heroStars.find(id);
            if (it == heroStars.end()) return std::nullopt;
            return it->second;
        };
    }
    config::WeaponLevelOf weaponLevel() const {
        return [this](int64_t id) {
            auto it = weaponLevels.find(id);
            return it == weaponLevels.end() ? 0 : it->second;
        };
    }
};

class BondRules : public ShippedTables {};

// An inactive bond shows what activation would bring: activeStar 3 times 5 makes 15 percent, the
// same as at level 3. After that each level needs one star more than its number, so level 3 asks
// star 4 of both heroes.
TEST_F(BondRules, HeroBondThroughItsLevels) {
    // Hero 1 with partner 4: activates at star 3, 5 % per level.
    Value bond = makeMap({{"heroId", 1},
                          {"connectType", 1},
                          {"connectSon1", 4},
                          {"activeStar", 3},
                          {"attrValue", 5},
                          {"attrType", 5}});
    struct Case {
        const char* name;
        int64_t level;
        std::map<int64_t, int64_t> stars;
        int64_t maxStar;
        double shown;
        int64_t neededStar;
        bool met;
        bool top;
        int64_t silver;
    };
    // At the top no cost is given and conditionMet is false, even where the stars would do: with a
    // top star of 5, level 5 names star 6 as needed and both heroes have it.
    const Case cases[] = {
        {"inactive, both at star 3", 0, {{1, 3}, {4, 3}}, 7, 15, 3, true, false, 100000},
        {"inactive, partner not owned", 0, {{1, 5}}, 7, 15, 3, false, false, 100000},
        {"inactive, partner below star", 0, {{1, 3}, {4, 2}}, 7, 15, 3, false, false, 100000},
        {"level 3, both at star 4", 3, {{1, 4}, {4, 4}}, 7, 15, 4, true, false, 200000},
        {"level 3, owner at star 3", 3, {{1, 3}, {4, 4}}, 7, 15, 4, false, false, 200000},
        {"level 6 needs star 7", 6, {{1, 7}, {4, 7}}, 7, 30, 7, true, false, 500000},
        {"level 7 at the top star", 7, {{1, 7}, {4, 7}}, 7, 35, 8, false, true, 0},
        {"a lower top star ends earlier", 5, {{1, 6}, {4, 6}}, 5, 25, 6, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Holdings h{c.stars, {}};
        BondState s = config::bondState(bond, c.level, h.heroStar(), h.weaponLevel(),
                                        table("card_connection_price"), c.maxStar);
        EXPECT_DOUBLE_EQ(s.shownPercent, c.shown);
        EXPECT_EQ(s.neededStar, c.neededStar);
        EXPECT_EQ(s.conditionMet, c.met);
        EXPECT_EQ(s.atTop, c.top);
        if (c.top) {
            EXPECT_FALSE(s.cost);
        } else {
            ASSERT_TRUE(s.cost);
            EXPECT_EQ(*s.cost, (config::ItemCount{10001, c.silver}));
        }
    }
    // inForce is a fraction of what applies now, 3 * 5 / 100 = 0.15. At level 0 it is 0 although
    // shownPercent already promises 15.
    Holdings h{{{1, 4}, {4, 4}}, {}};
    EXPECT_DOUBLE_EQ(
        config::bondState(bond, 3, h.heroStar(), h.weaponLevel(), table("card_connection_price"), 7)
            .inForce,
        0.15);
    EXPECT_DOUBLE_EQ(
        config::bondState(bond, 0, h.heroStar(), h.weaponLevel(), table("card_connection_price"), 7)
            .inForce,
        0);
}

// connectSon1 is a weapon id here. The owner has star 6 in the table cases, enough for activation
// and for the step after level 5, so the weapon level alone decides.
TEST_F(BondRules, WeaponBondNeedsTheWeaponLevel) {
    Value bond = makeMap({{"heroId", 1},
                          {"connectType", 2},
                          {"connectSon1", 1},
                          {"activeStar", 2},
                          {"attrValue", 4},
                          {"attrType", 4}});
    struct Case {
        const char* name;
        int64_t level;
        int64_t weaponLevel;
        int64_t neededWeaponLevel;
        bool met;
    };
    const Case cases[] = {
        {"inactive, weapon not owned", 0, 0, 1, false},
        {"inactive, weapon at level 1", 0, 1, 1, true},
        {"level 5, weapon at 29", 5, 29, 30, false},
        {"level 5, weapon at 30", 5, 30, 30, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Holdings h{{{1, 6}}, {{1, c.weaponLevel}}};
        // Removes the entry so that the case tests a weapon that is absent, not one stored at
        // level 0.
        if (c.weaponLevel == 0) h.weaponLevels.clear();
        BondState s = config::bondState(bond, c.level, h.heroStar(), h.weaponLevel(),
                                        table("card_connection_price"), 7);
        EXPECT_EQ(s.neededWeaponLevel, c.neededWeaponLevel);
        EXPECT_EQ(s.conditionMet, c.met);
    }
    // The owner's star still counts for a weapon bond.
    Holdings low{{{1, 5}}, {{1, 40}}};
    EXPECT_FALSE(config::bondState(bond, 5, low.heroStar(), low.weaponLevel(),
                                   table("card_connection_price"), 7)
                     .conditionMet);
}

// Either 1 or the item's own id, 2004 here, means held for good. Another small number such as 7
// means not held, the same as 0 or nil, while the large values count as expiring.
TEST(Holding, ValuesOfTheTitlesAndFramesRecords) {
    struct Case {
        Value value;
        Holding expected;
    };
    const Case cases[] = {
        {Value(1), Holding::ForGood},
        {Value(2004), Holding::ForGood},
        {Value(1700000000), Holding::Expiring},
        {Value(100000), Holding::Expiring},
        {Value(0), Holding::None},
        {Value(), Holding::None},
        {Value(7), Holding::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.describe());
        EXPECT_EQ(config::holdingOf(2004, c.value), c.expected);
    }
}

}  // namespace
