// The weapon screens' readings of data of every shape: entries that are not records, secondary
// lines that are not triples and results that are not pairs, the cycle order, the forge materials,
// the skill shown and its icon, the recast's quality range, cost, checks and lines sent. Data is
// read as the server's replies are merged, texts that read as numbers made numbers.

#include "views/city/weapon/weapon_rules.h"

#include <array>
#include <optional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/json.h"
#include "english_pack.h"
#include "store_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using weapon::LineState;

// Numbers written as text become numbers here, so a case can hold "12" and be read like a reply.
// Text that cannot be decoded fails the test without stopping it and gives a null Value.
Value json(std::string_view text) {
    auto v = jsonDecode(text, JsonNumbers::FromText);
    EXPECT_TRUE(v) << text;
    return v ? *v : Value();
}

// The record's first four fields are level, wash level, wash experience and wearer. Missing ones
// read as 0, except the wash level, which is never below 1. A bare 12 is not taken for a level: it
// gives the same result as having no entry at all.
TEST(WeaponRules, AnEntryThatIsNoRecordCountsAsLevelZero) {
    const struct {
        const char* weapons;
        int64_t level, washLevel, washExp, wearer;
    } cases[] = {
        {R"({"1": [12, 2, 40, 7]})", 12, 2, 40, 7},
        {R"({"1": [3]})", 3, 1, 0, 0},
        {R"({"1": [5, 0]})", 5, 1, 0, 0},  // a wash level below 1 counts 1
        {R"({"1": [5, -3]})", 5, 1, 0, 0},
        {R"({"1": 12})", 0, 1, 0, 0},  // not a record
        {R"({"1": "12"})", 0, 1, 0, 0},
        {R"({"2": [12]})", 0, 1, 0, 0},  // no entry
        {R"([])", 0, 1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.weapons);
        const weapon::Entry e = weapon::entryOf(json(c.weapons), Value(1));
        // The record is a table even where the data held none, so callers can read fields from it
        // without checking first.
        EXPECT_TRUE(e.record.isTable());
        EXPECT_EQ(e.level, c.level);
        EXPECT_EQ(e.washLevel, c.washLevel);
        EXPECT_EQ(e.washExp, c.washExp);
        EXPECT_EQ(e.wearer, c.wearer);
    }
}

// A weapon whose lines open at 5, 10, 15, 20 and 25 with a top level of 20: line 5 is absent.
constexpr const char* kRow =
    R"({"maxLevel": 20, "attrOpenLevel1": 5, "attrOpenLevel2": 10, "attrOpenLevel3": 15,
        "attrOpenLevel4": 20, "attrOpenLevel5": 25, "attr2": 9})";

// A line is open when the weapon is forged, has reached the line's level and holds a triple for
// it. Failing that it is locked, or absent if its opening level is above the weapon's top level.
// With level 12 and a top level of 20, level 5 is open, 15 is locked and 25 is absent.
TEST(WeaponRules, SecondaryLinesAreOpenLockedOrAbsent) {
    const Value row = json(kRow);
    const struct {
        const char* entry;
        LineState states[5];
        int shown;
    } cases[] = {
        // Level 12: lines 1 and 2 held; 3 and 4 within the top level, 5 above it.
        {R"([12, 1, 0, 0, [[1, 20, 32], [9, 2.5, 5]]])",
         {LineState::Open, LineState::Open, LineState::Locked, LineState::Locked,
          LineState::Absent},
         4},
        // Not forged: nothing open, even with lines.
        {R"([0, 1, 0, 0, [[1, 20, 32]]])",
         {LineState::Locked, LineState::Locked, LineState::Locked, LineState::Locked,
          LineState::Absent},
         4},
        // Past line 2's level but field 5 lacks it, and line 1 is no triple.
        {R"([12, 1, 0, 0, [[1, 20]]])",
         {LineState::Locked, LineState::Locked, LineState::Locked, LineState::Locked,
          LineState::Absent},
         4},
        {R"([12, 1, 0, 0, "lines"])",
         {LineState::Locked, LineState::Locked, LineState::Locked, LineState::Locked,
          LineState::Absent},
         4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        const weapon::Entry e =
            weapon::entryOf(json(std::string(R"({"1": )") + c.entry + "}"), Value(1));
        // Each case gives only the record, which is wrapped under weapon 1 so that it passes
        // through entryOf() as real data does.
        const weapon::SecondaryLines lines = weapon::secondaryLines(row, e);
        for (int n = 0; n < 5; ++n)
            EXPECT_EQ(lines[n].state, c.states[n]) << "line " << n + 1;
        EXPECT_EQ(weapon::shownLineCount(lines), c.shown);
    }
}

TEST(WeaponRules, TheFixedLineNamesItsAttributeWhileLockedAndKeepsTheHeldOneWhenOpen) {
    const Value row = json(kRow);
    const weapon::Entry locked =
        weapon::entryOf(json(R"({"1": [7, 1, 0, 0, [[1, 20, 32]]]})"), Value(1));
    const weapon::SecondaryLine lockedLine = weapon::secondaryLines(row, locked)[1];
    EXPECT_TRUE(lockedLine.fixed);
    EXPECT_EQ(lockedLine.state, LineState::Locked);
    EXPECT_EQ(lockedLine.attr, Value(9));

    const weapon::Entry open =
        weapon::entryOf(json(R"({"1": [12, 1, 0, 0, [[1, 20, 32], [5, 30, 60]]]})"), Value(1));
    const weapon::SecondaryLine openLine = weapon::secondaryLines(row, open)[1];
    EXPECT_TRUE(openLine.fixed);
    EXPECT_EQ(openLine.attr, Value(5));
    // Fixed depends on the row alone: the same open record gives an ordinary line when the row has
    // no attr2.
    EXPECT_FALSE(
        weapon::secondaryLines(json(R"({"maxLevel": 18, "attrOpenLevel2": 10})"), open)[1].fixed);
}

TEST(WeaponRules, PendingResultsArePairsKeyedByTheLineMinusOne) {
    const Value row = json(kRow);
    const weapon::Entry e = weapon::entryOf(
        json(R"({"1": [12, 1, 0, 0, [[1, 20, 32], [9, 2.5, 5]], {"0": [5, 420], "1": [9]}]})"),
        Value(1));
    const weapon::SecondaryLines lines = weapon::secondaryLines(row, e);
    ASSERT_TRUE(lines[0].pending);
    EXPECT_EQ(lines[0].pending->attr, Value(5));
    EXPECT_EQ(lines[0].pending->value, Value(420));
    EXPECT_FALSE(lines[1].pending);  // not a pair
    EXPECT_TRUE(weapon::hasPending(e));
    // An empty sixth field is the same as none: the weapon is not pending.
    EXPECT_FALSE(
        weapon::hasPending(weapon::entryOf(json(R"({"1": [12, 1, 0, 0, [], {}]})"), Value(1))));
}

// Qualification 14 comes before 16, and within 14 the lower id goes first, giving 2, 4, 1. Weapon
// 3 is left out as hidden and 5 because its row is not a table.
TEST(WeaponRules, TheCycleIsByQualificationThenIdWithoutHiddenWeaponsAndWraps) {
    const Value weapons =
        json(R"({"4": {"weaponQualification": 14}, "1": {"weaponQualification": 16},
        "3": {"weaponQualification": 14, "hide": 1}, "2": {"weaponQualification": 14},
        "5": "no row"})");
    const std::vector<int64_t> cycle = weapon::cycleList(weapons);
    EXPECT_THAT(cycle, ElementsAre(2, 4, 1));
    EXPECT_EQ(weapon::cycleIndex(cycle, 1), 2u);
    EXPECT_EQ(weapon::cycleIndex(cycle, 3), 0u);  // hidden: the first place
    // With three places, a step forward from 2 gives 0 and a step back from 0 gives 2, so a
    // negative step must not produce a negative index.
    const struct {
        size_t from;
        int delta;
        size_t to;
    } steps[] = {{2, 1, 0}, {0, -1, 2}, {0, 1, 1}, {1, -1, 0}};
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::Message() << s.from << " " << s.delta);
        EXPECT_EQ(weapon::stepIndex(s.from, cycle.size(), s.delta), s.to);
    }
    // An empty cycle gives place 0; a plain remainder by the size would divide by zero.
    EXPECT_EQ(weapon::stepIndex(0, 0, 1), 0u);
}

// The four groups stand for grades 14 to 17 in that order. Every held weapon with a row counts,
// even with an empty record or at level 0, and hidden weapon 5 is included, unlike in the cycle.
TEST(WeaponRules, TheChoiceGroupsByGradeInIdOrderWithHiddenWeaponsAndWithoutRowless) {
    const Value rows = json(R"({"1": {"weaponQualification": 14}, "2": {"weaponQualification": 15},
        "5": {"weaponQualification": 14, "hide": 1}, "4": {"weaponQualification": 17},
        "7": {"weaponQualification": 13}, "8": {"weaponQualification": 14}})");
    const struct {
        const char* name;
        const char* weapons;
        std::array<std::vector<int64_t>, 4> groups;
        // The first choice comes from the highest grade that has a weapon: 4 from grade 17, or 2
        // from grade 15 when the grades above are empty. With no weapon in the groups there is no
        // choice.
        std::optional<int64_t> first;
    } cases[] = {
        {"every grade",
         R"({"8": [1], "4": [], "5": [], "1": [2], "2": [0], "9": [3]})",
         {{{1, 5, 8}, {2}, {}, {4}}},
         4},
        {"the highest grade empty", R"({"2": [], "1": []})", {{{1}, {2}, {}, {}}}, 2},
        {"a grade outside the four and no row", R"({"7": [], "9": []})", {}, std::nullopt},
        {"no record", "[]", {}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const weapon::ChooseGroups groups = weapon::chooseGroups(json(c.weapons), rows);
        for (int g = 0; g < 4; ++g)
            EXPECT_EQ(groups[g], c.groups[g]) << "group " << g + 1;
        EXPECT_EQ(weapon::firstChosen(groups), c.first);
    }
}

// Having field 1 at all decides the source, not its value: [0] already reads the level table, with
// 520 for attack. An empty record, or one holding only field 4, falls back to the row's base
// number, 300.
TEST(WeaponRules, MainLinesReadTheLevelTableWithFieldOneElseTheBaseValues) {
    const Value row = json(
        R"({"baseAttrId1": 5, "baseAttrNum1": 300, "baseAttrId2": 4, "baseAttrNum2": 1800,
            "baseAttrId3": 999, "baseAttrNum3": 7})");
    const Value levelAttrs = json(R"({"attack": 520, "hp": 2100})");
    const struct {
        const char* entry;
        Value attack, hp;
    } cases[] = {
        {R"({"1": [0]})", Value(520.0), Value(2100.0)},
        {R"({"1": [3, 1]})", Value(520.0), Value(2100.0)},
        {R"({"1": []})", Value(300), Value(1800)},
        {R"({"1": {"4": 2}})", Value(300), Value(1800)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        const weapon::Entry e = weapon::entryOf(json(c.entry), Value(1));
        const auto lines = weapon::mainLines(row, e, levelAttrs);
        // Stops the test if a line is missing, because both are dereferenced right after.
        ASSERT_TRUE(lines[0] && lines[1]);
        EXPECT_EQ(lines[0]->attr.toInt(), 5);
        EXPECT_EQ(lines[0]->value.toNumber(), c.attack.toNumber());
        EXPECT_EQ(lines[1]->value.toNumber(), c.hp.toNumber());
        // An attribute number that names no attribute has no line.
        EXPECT_FALSE(lines[2]);
    }
    // A levelled weapon whose level table lacks the attribute reads 0.
    const auto bare =
        weapon::mainLines(row, weapon::entryOf(json(R"({"1": [2]})"), Value(1)), Value());
    ASSERT_TRUE(bare[0]);
    EXPECT_EQ(bare[0]->value.toNumber(), 0);
}

// An item needs both its id and its count. In the second case item 1 has neither, item 3 has no
// count and the chip count is 0, which leaves 653 alone. In the third the count has no id and the
// chips are no number, so nothing is listed.
TEST(WeaponRules, MaterialsAreTheItemsInOrderThenTheChipsAndSkipRowsWithoutACount) {
    const struct {
        const char* row;
        std::vector<std::pair<int64_t, double>> expected;
    } cases[] = {
        {R"({"chipNum": 8, "itemId1": 651, "itemNum1": 8, "itemId2": 653, "itemNum2": 8,
             "itemId3": 658, "itemNum3": 60})",
         {{651, 8}, {653, 8}, {658, 60}, {5101, 8}}},
        {R"({"chipNum": 0, "itemId2": 653, "itemNum2": 8, "itemId3": 658})", {{653, 8}}},
        {R"({"itemNum1": 8, "chipNum": "x"})", {}},
        {R"({})", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        std::vector<std::pair<int64_t, double>> got;
        for (const weapon::Material& m : weapon::materials(json(c.row), Value(5101)))
            got.emplace_back(m.itemId.toInt(), m.count);
        EXPECT_EQ(got, c.expected);
    }
    // A step without a row, as above the top level, gives an empty list rather than a failure.
    EXPECT_THAT(weapon::materials(Value(), Value(5101)), IsEmpty());
}

// The level shown is the highest whose openLevel the weapon has reached: 29 is past 20 but not 30,
// so level 2. Below the first opening level the result is level 0 with the row of level 1, which
// lets the screen say when the skill opens.
TEST(WeaponRules, TheSkillShownIsTheLevelReachedOrLevelOneBelowIt) {
    const Value levels = json(R"({"1": {"openLevel": 10, "icon": "xln_1.astc"},
        "2": {"openLevel": 20}, "3": {"openLevel": 30}})");
    const struct {
        int64_t weaponLevel, level, openLevel;
    } cases[] = {{0, 0, 10}, {9, 0, 10}, {10, 1, 10}, {29, 2, 20}, {45, 3, 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.weaponLevel);
        const auto s = weapon::shownSkill(levels, c.weaponLevel);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->level, c.level);
        EXPECT_EQ(s->row.getInt("openLevel"), c.openLevel);
    }
    // Without any skill levels there is no row to fall back on, so the result is empty and callers
    // have to check it.
    EXPECT_FALSE(weapon::shownSkill(Value(), 10));
    EXPECT_FALSE(weapon::shownSkill(makeTable(), 10));
}

// A number is accepted as a bare name too, since a name made only of digits becomes a number when
// the data is read.
TEST(WeaponRules, TheSkillIconPathAddsTheExtensionOnlyToABareName) {
    EXPECT_EQ(weapon::skillIconPath(Value("xln_1.astc")), "res/img/skill_icon/xln_1.astc");
    EXPECT_EQ(weapon::skillIconPath(Value("xln_1")), "res/img/skill_icon/xln_1.astc");
    EXPECT_EQ(weapon::skillIconPath(Value(7)), "res/img/skill_icon/7.astc");
}

// Levels 1 to 6 each have a range. Any other level tried, 0 and 7, gives 1 to 1. Weapon data does
// not reach the 0 case, because entryOf() raises a wash level below 1 to 1.
TEST(WeaponRules, TheRecastQualitiesFollowTheWashLevel) {
    const struct {
        int64_t level, lowest, highest;
    } cases[] = {{1, 2, 3}, {2, 2, 4}, {3, 3, 4}, {4, 3, 5},
                 {5, 4, 5}, {6, 4, 6}, {7, 1, 1}, {0, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(weapon::recastQualities(c.level), std::make_pair(c.lowest, c.highest));
    }
}

TEST(WeaponRules, TheRecastCostsWashCostPerLineAndChecksInOrder) {
    // Three lines at 10 cost 30. A washCost that is missing or is no number gives 0, which the
    // check below does not treat as free.
    EXPECT_EQ(weapon::recastCost(json(R"({"washCost": 10})"), 3), 30);
    EXPECT_EQ(weapon::recastCost(json(R"({"washCost": "ten"})"), 3), 0);
    EXPECT_EQ(weapon::recastCost(json(R"({})"), 3), 0);
    using weapon::RecastCheck;
    // The checks go from lines to choice to stones, and the first that fails is reported: with no
    // line visible, two selected and no stones, the answer is still NoLine. Owning exactly the
    // cost, 20 for 20, is enough.
    const struct {
        int visible, selected;
        int64_t cost, owned;
        RecastCheck check;
    } cases[] = {
        {0, 0, 0, 0, RecastCheck::NoLine},  // no line comes first
        {0, 2, 20, 0, RecastCheck::NoLine},
        {3, 0, 0, 0, RecastCheck::NoneChosen},
        {3, 2, 20, 19, RecastCheck::ShortOfStones},
        {3, 2, 0, 30, RecastCheck::ShortOfStones},  // a weapon without a washCost
        {3, 2, 20, 20, RecastCheck::Send},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.visible << " " << c.selected << " " << c.cost);
        EXPECT_EQ(weapon::checkRecast(c.visible, c.selected, c.cost, c.owned), c.check);
    }
    EXPECT_THAT(weapon::attrIds({true, true, true, false, false}, {true, false, true, true, false}),
                ElementsAre(0, 2));
}

// Texts in English whatever language an earlier case left.
class WeaponAttrText : public fixture::EnglishShippedPack {};

// Values keep their decimals without rounding, so 20.25 stays 20.25, and a null value reads as 0.
// An attribute that is unknown, like 999, or given as text has no text at all, which is different
// from an empty string.
TEST_F(WeaponAttrText, ValuesShowAsStoredAndPercentagesCarryTheSign) {
    const struct {
        Value attr;
        Value value;
        std::optional<std::string> text;
    } cases[] = {
        {Value(5), Value(1234), "Attack +1234"},       {Value(1), Value(20.25), "Strength +20.25"},
        {Value(9), Value(2.5), "Critical Rate +2.5%"}, {Value(9), Value(), "Critical Rate +0%"},
        {Value(999), Value(5), std::nullopt},          {Value("attack"), Value(5), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attr.toString());
        EXPECT_EQ(weapon::attrText(c.attr, c.value), c.text);
    }
    EXPECT_EQ(weapon::attrSuffix(Value(9)), "%");
    EXPECT_EQ(weapon::attrSuffix(Value(5)), "");
}

}  // namespace
