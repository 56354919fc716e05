/*
 * Checks how a hero's card row is read where its columns come in several shapes, and how a worn
 * skin changes the result. Single numbers and lists must lead to the same lists. The skin id picks
 * a variant, which selects the skill set and is reported by heroLook as well. Talents are matched
 * against their own table and the hero's star.
 */
#include "config/hero_card.h"

#include <gtest/gtest.h>

#include "shipped_tables.h"

namespace {

using Ids = std::vector<int64_t>;

// Data may hold a bare number where a list is meant; a missing column gives an empty list.
TEST(HeroCard, ComboTypeOfOneNumberIsAListOfOne) {
    EXPECT_EQ(config::comboTypes(makeMap({{"comboType", 3}})), Ids{3});
    EXPECT_EQ(config::comboTypes(makeMap({{"comboType", makeList({3})}})), Ids{3});
    EXPECT_EQ(config::comboTypes(makeMap({{"comboType", makeList({1, 7})}})), (Ids{1, 7}));
    EXPECT_TRUE(config::comboTypes(makeTable()).empty());
    EXPECT_EQ(config::roleTags(makeMap({{"location", 2}})),
              config::roleTags(makeMap({{"location", makeList({2})}})));
}

TEST(HeroCard, SkillsForASkinVariant) {
    Value card = makeMap(
        {{"skills", makeList({makeList({1000, 1100, 1200, 1300, 1400}), makeList({1001, 1101})})}});
    struct Case {
        int64_t skin;
        Ids expected;
    };
    // The last digit of the skin id is the variant, and variant 1 uses the second list. That list
    // replaces entries by position, so 1001 and 1101 take the first two places and the rest stay.
    const Case cases[] = {
        {0, {1000, 1100, 1200, 1300, 1400}},
        {8011, {1001, 1101, 1200, 1300, 1400}},  // variant 1: list 2 overwrites its positions
        {8012, {1000, 1100, 1200, 1300, 1400}},  // variant 2 without a list 3
        {8010, {1000, 1100, 1200, 1300, 1400}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skin);
        EXPECT_EQ(config::skillsForSkin(card, c.skin), c.expected);
    }
    EXPECT_TRUE(config::skillsForSkin(Value(), 8011).empty());

    // A set on its own, or a bare id, is the only set; a variant's set longer than the base set
    // adds its entries.
    struct Cell {
        Value skills;
        int64_t skin;
        Ids expected;
    };
    // A flat list is one set, not a list of variants, so skin 8011 finds nothing to overlay.
    const Cell cells[] = {
        {makeList({1000, 1100, 1200}), 8011, {1000, 1100, 1200}},
        {Value(1000), 0, {1000}},
        {makeList({makeList({1000, 1100}), makeList({1001, 1101, 1201})}),
         8011,
         {1001, 1101, 1201}},
        {makeTable(), 0, {}},
    };
    for (const Cell& c : cells) {
        SCOPED_TRACE(c.skills.describe());
        EXPECT_EQ(config::skillsForSkin(makeMap({{"skills", c.skills}}), c.skin), c.expected);
    }
}

class HeroCardShipped : public ShippedTables {};

TEST_F(HeroCardShipped, TalentsOfAHeroAtStarFive) {
    auto talents = config::talentStates(row("card", 1), table("card_masteries"), 5);
    ASSERT_EQ(talents.size(), 5u);
    std::vector<bool> inForce;
    for (const auto& t : talents)
        inForce.push_back(t.inForce);
    // Talents needing stars 2, 5, 6, 7 and 3 (the last told only by its text).
    EXPECT_EQ(inForce, (std::vector<bool>{true, true, false, false, true}));
    EXPECT_EQ(talents[1].needStar, 5);
    EXPECT_EQ(talents[4].attrId, 0);
    EXPECT_FALSE(row("card_masteries", 105).getString("desc").empty());
    // A single talent id counts as a list of one; unknown ids are left out.
    Value card = makeMap({{"talents", 201}});
    EXPECT_EQ(config::talentStates(card, table("card_masteries"), 1).size(), 1u);
    EXPECT_TRUE(
        config::talentStates(makeMap({{"talents", makeList({9999})}}), table("card_masteries"), 7)
            .empty());
}

// Without a skin row the animation falls back to the card, but the variant still follows the id,
// 8013 giving 3. Skin 0 means the hero's own look, even if a skin row is passed.
TEST(HeroCard, LookWithAndWithoutASkin) {
    Value card = makeMap({{"cardAni", "hero1"}});
    Value skin = makeMap({{"aniName", "hero1_skin2"}});
    auto worn = config::heroLook(card, skin, 8012);
    EXPECT_EQ(worn.aniName, "hero1_skin2");
    EXPECT_EQ(worn.skillVariant, 2);
    auto noRow = config::heroLook(card, Value(), 8013);
    EXPECT_EQ(noRow.aniName, "hero1");
    EXPECT_EQ(noRow.skillVariant, 3);
    auto own = config::heroLook(card, skin, 0);
    EXPECT_EQ(own.aniName, "hero1");
    EXPECT_EQ(own.skillVariant, 0);
}

}  // namespace
