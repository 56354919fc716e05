/*
 * Turns saved god entries into states and checks what is derived from them: the next action, pips,
 * respec count, attribute rows and display texts. An entry is a list of god level, attribute
 * levels and reset count, and currGodDataHandler joins it with the jisi rows for caps and top
 * level. Tests on the fixture depend on the shipped rows, while the slot test puts its own small
 * table in the store.
 */
#include "config/god_altar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/json.h"
#include "config/row_index.h"
#include "store_fixture.h"

namespace {

using config::GodAction;

Value json(std::string_view text) {
    // A parse failure is recorded without stopping the test, and the nil value returned then keeps
    // the caller from reading an empty result.
    auto v = jsonDecode(text);
    EXPECT_TRUE(v.ok());
    return v ? *v : Value();
}

class GodAltarShipped : public fixture::ShippedPack {
protected:
    void SetUp() override {
        // The base set-up has to finish before tsv::common is asked for the tables.
        fixture::ShippedPack::SetUp();
        // Both tables are nested by id and then by level, the shape in which the handler and the
        // row lookups receive them.
        tables_.jisi = config::indexRows(tsv::common("jisi"), {{"id"}, {"level"}});
        tables_.jisiSkill = config::indexRows(tsv::common("jisi_skill"), {{"id"}, {"level"}});
    }
    std::optional<config::GodState> state(std::string_view gods, int64_t godId = 1) {
        return config::currGodDataHandler(fixture::table(gods), Value(godId), tables_);
    }
    config::GodTables tables_;
};

// Writes one "level/cap " per slot and "- " for a slot without an attribute. The trailing space
// belongs to the result, so the expected strings end with one too.
std::string levels(const config::GodState& s) {
    std::string out;
    for (const auto& a : s.attr)
        out += a ? std::to_string(a->attrLv) + "/" + std::to_string(a->attrMax) + " " : "- ";
    return out;
}

TEST_F(GodAltarShipped, StateAndActionOfAGod) {
    struct Case {
        const char* name;
        const char* gods;
        int64_t godLv;
        bool active, canUp, isMax;
        const char* attrs;
        GodAction action;
    };
    // The cap is five times the god level, 15 at level 3 and 45 at level 9, and level 0 already
    // shows the 5 of level 1. canUp asks that the attributes stand at their caps, whether or not
    // the god is active; the entry with level "four" has both canUp and Activate, so activation
    // goes first. Break needs an active god with canUp below the top level, which is why the
    // capped god at level 9 gets None.
    const Case cases[] = {
        {"no entry", R"({})", 0, false, false, false, "0/5 0/5 0/5 0/5 0/5 ", GodAction::Activate},
        {"level 0 entry", R"({"1": [0, [3]]})", 0, false, false, false, "3/5 0/5 0/5 0/5 0/5 ",
         GodAction::Activate},
        {"one short of the caps", R"({"1": [3, [15, 15, 15, 15, 14]]})", 3, true, false, false,
         "15/15 15/15 15/15 15/15 14/15 ", GodAction::None},
        {"all five capped", R"({"1": [3, [15, 15, 15, 15, 15]]})", 3, true, true, false,
         "15/15 15/15 15/15 15/15 15/15 ", GodAction::Break},
        {"top level, still raising", R"({"1": [9, [40, 45, 45, 45, 45]]})", 9, true, false, true,
         "40/45 45/45 45/45 45/45 45/45 ", GodAction::None},
        {"top level, all capped", R"({"1": [9, [45, 45, 45, 45, 45]]})", 9, true, true, true,
         "45/45 45/45 45/45 45/45 45/45 ", GodAction::None},
        {"missing attribute levels", R"({"1": [2, [10]]})", 2, true, false, false,
         "10/10 0/10 0/10 0/10 0/10 ", GodAction::None},
        // Bad input: an entry that is no list, levels that are no numbers.
        {"entry not a list", R"({"1": 4})", 0, false, false, false, "0/5 0/5 0/5 0/5 0/5 ",
         GodAction::Activate},
        {"level not a number", R"({"1": ["four", [5, 5, 5, 5, 5]]})", 0, false, true, false,
         "5/5 5/5 5/5 5/5 5/5 ", GodAction::Activate},
        {"attribute levels not numbers", R"({"1": [1, ["x", {}, 5, 5, 5]]})", 1, true, false, false,
         "0/5 0/5 5/5 5/5 5/5 ", GodAction::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = state(c.gods);
        // Stops here on an empty state, as the lines below dereference it.
        ASSERT_TRUE(s);
        EXPECT_EQ(s->godLv, c.godLv);
        EXPECT_EQ(s->isActive, c.active);
        EXPECT_EQ(s->canActive, !c.active);
        EXPECT_EQ(s->canUp, c.canUp);
        EXPECT_EQ(s->isMax, c.isMax);
        EXPECT_EQ(levels(*s), c.attrs);
        EXPECT_EQ(config::godAction(s), c.action);
    }
}

TEST_F(GodAltarShipped, MissingArgumentsGiveNoStateAndNoAction) {
    EXPECT_FALSE(config::currGodDataHandler(Value(), Value(1), tables_));
    EXPECT_FALSE(config::currGodDataHandler(makeTable(), Value(), tables_));
    EXPECT_EQ(config::godAction(std::nullopt), GodAction::None);
    // A god without rows has no attributes and no top level.
    auto s = state("{}", 7);
    ASSERT_TRUE(s);
    EXPECT_EQ(levels(*s), "- - - - - ");
    // Having no attributes does not count as having all of them capped.
    EXPECT_FALSE(s->canUp);
    EXPECT_FALSE(s->isMax);
}

TEST_F(GodAltarShipped, SecondGodUsesItsOwnAttributeIds) {
    auto s = state(R"({"2": [1, [1, 2, 3, 4, 5]]})", 2);
    ASSERT_TRUE(s);
    std::vector<int64_t> ids;
    for (const auto& a : s->attr)
        ids.push_back(a->id.asInt());
    EXPECT_EQ(ids, (std::vector<int64_t>{6, 7, 8, 9, 10}));
}

TEST(GodAltarAction, ActivationNeedsSparAboveZeroOnly) {
    // The amount matters for Activate, where any fraction above 0 will do. Break is available even
    // at 0, and None stays unavailable even at 100.
    EXPECT_FALSE(config::godActionAvailable(GodAction::Activate, 0));
    EXPECT_TRUE(config::godActionAvailable(GodAction::Activate, 0.5));
    EXPECT_TRUE(config::godActionAvailable(GodAction::Break, 0));
    EXPECT_FALSE(config::godActionAvailable(GodAction::None, 100));
}

TEST_F(GodAltarShipped, PipsCountTheLevelsOfTheCurrentGodLevel) {
    auto s = state(R"({"1": [4, [17, 20, 15, 16, 19]]})");
    ASSERT_TRUE(s);
    std::vector<int64_t> pips;
    for (const auto& a : s->attr)
        pips.push_back(config::godAttrPips(*a));
    // God level 4 caps at 20 and its band starts at 15, so level 17 shows 2 pips, 20 shows 5 and
    // 15 shows 0.
    EXPECT_EQ(pips, (std::vector<int64_t>{2, 5, 0, 1, 4}));
    // Levels left behind by a lowered cap never show more than five or fewer than none.
    EXPECT_EQ(config::godAttrPips({Value(1), 20, 30, true}), 5);
    // The second value is the cap and the third the level: 3 lies 12 below the band's start of 15
    // and is held at 0, just as 30 lies 15 above it and is held at 5.
    EXPECT_EQ(config::godAttrPips({Value(1), 20, 3, false}), 0);
}

TEST_F(GodAltarShipped, RespecCountIsOnePlusTheAttributeLevels) {
    struct Case {
        const char* gods;
        int64_t count, resetTimes;
    };
    const Case cases[] = {
        {R"({"1": [2, [10, 8, 6, 7, 9], 3]})", 41, 3},
        {R"({"1": [1, [], "twice"]})", 1, 0},
        {R"({"1": [1]})", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gods);
        auto s = state(c.gods);
        ASSERT_TRUE(s);
        // The first case is 1 + 10 + 8 + 6 + 7 + 9 = 41. Missing attribute levels add nothing, so
        // the other two stay at 1, and a reset count that is text or absent reads as 0.
        EXPECT_EQ(config::godRespecCount(*s), c.count);
        EXPECT_EQ(s->resetTimes, c.resetTimes);
    }
}

TEST_F(GodAltarShipped, AttributeRowAtLevelZeroIsTheFirstRowWorthNothing) {
    auto s = state(R"({"1": [1, [0, 3]]})");
    ASSERT_TRUE(s);
    Value zero = config::godAttrRow(tables_, *s->attr[0]);
    EXPECT_EQ(zero.getInt("level"), 0);
    EXPECT_EQ(zero.getNumber("upValue"), 0);
    // The material still comes from the first row; level and upValue are what change to 0.
    EXPECT_EQ(zero.getInt("materialId1"), 10019);
    // The table's own row is left as it was.
    EXPECT_DOUBLE_EQ(config::godAttrRowAt(tables_, Value(1), 1).getNumber("upValue"), 16.8);
    EXPECT_DOUBLE_EQ(config::godAttrRow(tables_, *s->attr[1]).getNumber("upValue"), 25.2);
    // Attribute levels end at 45, the cap of god level 9, so 46 finds no row.
    EXPECT_TRUE(config::godAttrRowAt(tables_, Value(1), 46).isNil());
}

TEST(GodAltarRows, SlotsWithoutAPairHaveNoAttribute) {
    // A slot counts when it holds a pair of attribute id and cap. A bare number, a one-element
    // list and the absent attr4 all leave their slots empty.
    fixture::ScopedStore store({{"jisi", R"({
        "1": {"id": 1, "level": 1, "attr1": [1, 5], "attr2": 3, "attr3": [4], "attr5": [5, 5]}
    })"}});
    // The skill table stays nil because building the state does not need it.
    config::GodTables tables{config::indexRows(tsv::common("jisi"), {{"id"}, {"level"}}), Value()};
    auto s = config::currGodDataHandler(fixture::table(R"({"1": [1, [5, 5, 5, 5, 5]]})"), Value(1),
                                        tables);
    ASSERT_TRUE(s);
    EXPECT_EQ(levels(*s), "5/5 - - - 5/5 ");
    // Empty slots do not hold back canUp: both real attributes are at 5/5. Level 1 is this god's
    // single row and therefore also its top.
    EXPECT_TRUE(s->canUp);
    EXPECT_TRUE(s->isMax);
    // 1 + 5 + 5 = 11; the levels saved for the three empty slots are left out, or the count would
    // be 26.
    EXPECT_EQ(config::godRespecCount(*s), 11);
}

TEST(GodAltarTexts, PercentagesAndPlainValues) {
    struct Case {
        const char* row;
        int64_t level;  // 0: the bonus line of the row
        const char* text;
    };
    // Type 2 prints a percentage and type 1 the plain number. The skill text multiplies by the
    // level, so 1.5 at level 3 gives 4.5, while the bonus line takes the row's value and puts a
    // plus before it. The 2.3 case guards against floating point: 2.3 * 100 falls just under 230,
    // and cutting it off directly would print 229%.
    const Case cases[] = {
        {R"({"upValue": 0.1, "valueType": 2})", 3, "30%"},
        {R"({"upValue": 0.1, "valueType": 2})", 7, "70%"},
        {R"({"upValue": 0.23, "valueType": 2})", 10, "230%"},
        {R"({"upValue": 1.5, "valueType": 1})", 3, "4.5"},
        {R"({"upValue": 16.8, "valueType": 1})", 0, "+16.8"},
        {R"({"upValue": 84, "valueType": 1})", 0, "+84"},
        {R"({"upValue": 0.1, "valueType": 2})", 0, "+10%"},
        {R"({"upValue": 2.3, "valueType": 2})", 0, "+230%"},
        {R"({"upValue": 0.125, "valueType": 2})", 0, "+12%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " at " + std::to_string(c.level));
        const Value row = json(c.row);
        EXPECT_EQ(c.level ? config::godSkillValueText(row, c.level) : config::godAttrBonusText(row),
                  c.text);
    }
    EXPECT_EQ(config::godPercent(0.29 * 10), 290);
    // Half a percent goes toward zero on both sides: 12.5 prints as 12 in the table above, and
    // -12.5 gives -12 here.
    EXPECT_EQ(config::godPercent(-0.125), -12);
}

}  // namespace
