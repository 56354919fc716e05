/*
 * These tests pin down the rules behind the dfyw views as plain functions, with no view, server or
 * player state involved. Most feed small JSON records through the json helper and compare the
 * returned number, text or table. Much of the input has the wrong kind or is missing, because the
 * rules must answer it with zero, an empty text, an empty table or no value.
 */
#include "views/city/pvp/dfyw/dfyw_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "base/json.h"

namespace {

// A text that does not parse fails the test and still yields nil, so the caller carries on. EXPECT
// is used because gtest's ASSERT macros need a function returning void.
Value json(std::string_view text) {
    auto v = jsonDecode(text);
    EXPECT_TRUE(v) << text;
    return v ? *v : Value();
}

TEST(DfywRules, RatesAreCutDownToTwoDecimals) {
    struct Case {
        double wins, matches;
        std::string text;
    };
    // 2 of 3 is 0.666…, which gives 0.66 where rounding would give 0.67. Trailing zeros are
    // dropped, and no matches gives 0 even with 5 wins, so nothing is divided by zero.
    const Case cases[] = {{2, 3, "0.66"}, {1, 2, "0.5"}, {0, 0, "0"}, {3, 3, "1"},
                          {1, 3, "0.33"}, {0, 5, "0"},   {5, 0, "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.wins) + " of " + std::to_string(c.matches));
        EXPECT_EQ(dfyw_rules::rateText(c.wins, c.matches), c.text);
    }
}

TEST(DfywRules, FieldsOfAnotherKindReadAsZero) {
    const Value record =
        json(R"({"star": "9", "score": 12, "winTimes": [2, "x"], "matchTimes": 4})");
    // The text "9" is not converted to a number. Pair positions count from 1, and a plain number
    // in place of the pair also reads as zero.
    EXPECT_EQ(dfyw_rules::number(record, "star"), 0);
    EXPECT_EQ(dfyw_rules::number(record, "score"), 12);
    EXPECT_EQ(dfyw_rules::pairEntry(record, "winTimes", 1), 2);
    EXPECT_EQ(dfyw_rules::pairEntry(record, "winTimes", 2), 0);
    EXPECT_EQ(dfyw_rules::pairEntry(record, "matchTimes", 1), 0);
    EXPECT_EQ(dfyw_rules::pairEntry(Value("x"), "winTimes", 1), 0);
}

TEST(DfywRules, TheMatchesLeftLeaveOutThePlayerAndNeverGoBelowZero) {
    struct Case {
        const char* record;
        int64_t left;
    };
    // The result is the maximum less one for the player, less the other ids met: 16 - 1 - 3 = 12.
    // When 77 is in the list it is not counted again, so 16 - 1 - 2 = 13. A maximum of 0 would
    // give -1 and is held at 0.
    const Case cases[] = {
        {R"({"finalMatchMax": 16, "finalMatch": [1, 2, 3]})", 12},
        {R"({"finalMatchMax": 16, "finalMatch": [1, 2, 77]})", 13},
        {R"({"finalMatchMax": 4, "finalMatch": {"5": true, "6": true, "8": true}})", 0},
        {R"({"finalMatchMax": 0})", 0},
        {R"({"finalMatchMax": "16", "finalMatch": []})", 0},
        {R"({"finalMatchMax": 3, "finalMatch": "x"})", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        EXPECT_EQ(dfyw_rules::matchesLeft(json(c.record), Value(77)), c.left);
    }
}

TEST(DfywRules, ThePhaseTextFollowsTheStatus) {
    EXPECT_EQ(dfyw_rules::phaseKey(Value(1)), "dfyw_time_tip2");
    EXPECT_EQ(dfyw_rules::phaseKey(Value(2)), "dfyw_time_tip2");
    EXPECT_EQ(dfyw_rules::phaseKey(Value(3)), "dfyw_time_tip3");
    EXPECT_EQ(dfyw_rules::phaseKey(Value(4)), "dfyw_time_tip1");
    EXPECT_EQ(dfyw_rules::phaseKey(Value(5)), "");
    EXPECT_EQ(dfyw_rules::phaseKey(Value()), "");
}

// The ids are kept apart, so two players of two seasons never share their teams.
TEST(DfywRules, TheAttackTeamsKeySeparatesThePlayerFromTheSeason) {
    EXPECT_EQ(dfyw_rules::attackTeamsKey(Value(1000012), Value(7)), "dfywteam_1000012_7");
    // Without a separator both pairs would run together as 10000127.
    EXPECT_NE(dfyw_rules::attackTeamsKey(Value(1000012), Value(7)),
              dfyw_rules::attackTeamsKey(Value(100001), Value(27)));
    // A missing, textual or fractional id gives no key at all.
    EXPECT_FALSE(dfyw_rules::attackTeamsKey(Value(), Value(7)));
    EXPECT_FALSE(dfyw_rules::attackTeamsKey(Value(5), Value("7")));
    EXPECT_FALSE(dfyw_rules::attackTeamsKey(Value(5.5), Value(7)));
}

TEST(DfywRules, StoredAttackTeamsOfAnotherShapeReadAsNone) {
    struct Case {
        const char* stored;
        bool kept;
    };
    // Three teams are needed, as a list or as an object keyed "1" to "3", each with a list of
    // numeric hero ids that is not empty. One bad team rejects the whole value.
    const Case cases[] = {
        {R"([{"heros": [1, 2], "plan": [3]}, {"heros": [4]}, {"heros": [5]}])", true},
        {R"({"1": {"heros": [1]}, "2": {"heros": [4]}, "3": {"heros": [5]}})", true},
        {R"([{"heros": [1]}, {"heros": [4]}])", false},
        {R"([{"heros": [1]}, {"heros": []}, {"heros": [5]}])", false},
        {R"([{"heros": [1]}, {"heros": ["a"]}, {"heros": [5]}])", false},
        {R"([{"heros": {"x": 1}}, {"heros": [4]}, {"heros": [5]}])", false},
        {R"("dfywteam")", false},
        {"null", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        const std::optional<Value> teams = dfyw_rules::storedAttackTeams(json(c.stored));
        EXPECT_EQ(teams.has_value(), c.kept);
        if (teams) {
            EXPECT_TRUE(teams->get(3).get("heros").isTable());
        }
    }
}

TEST(DfywRules, BuiltTeamsHoldOnlyOwnedHeroesArrays) {
    const Value teams =
        json(R"({"1": {"heros": [1, 2, 9], "plan": [4]}, "2": {"heros": "x"}, "3": "none"})");
    // Nil stands for a hero the player does not own, here 9, and such a hero is left out of the
    // built team.
    const Value built = dfyw_rules::builtTeams(teams, [](const Value& id) {
        return id.toInt() == 9 ? Value()
                               : makeList({id, 3, 0, 0, 1, 0, makeList({}), makeList({}), 500});
    });
    EXPECT_EQ(jsonEncode(built.get(1).get("heros").get(1)), "[1,3,0,0,1,0,{},{},500]");
    EXPECT_TRUE(built.get(1).get("heros").get(9).isNil());
    EXPECT_TRUE(built.get(1).get("heros").get(2).isTable());
    EXPECT_EQ(jsonEncode(built.get(1).get("plan")), "[4]");
    // A team of the wrong shape still gets an empty heros table, so readers can index it without a
    // check.
    EXPECT_TRUE(built.get(2).get("heros").isTable());
    EXPECT_TRUE(built.get(3).get("heros").isTable());
    EXPECT_EQ(built.get(3).get("heros").asTable().length(), 0);
}

TEST(DfywRules, ADefenceIsFieldSixPresentAndNotEmpty) {
    EXPECT_TRUE(dfyw_rules::hasDefence(json(R"({"teams": {"1": {"heros": [1]}}})")));
    EXPECT_FALSE(dfyw_rules::hasDefence(json("{}")));
    EXPECT_FALSE(dfyw_rules::hasDefence(Value()));
    EXPECT_EQ(jsonEncode(dfyw_rules::defenceTeam(json(R"({"teams": {"2": {"heros": [3]}}})"), 2)),
              R"({"heros":[3]})");
    // A team that is no table reads as an empty one.
    EXPECT_EQ(jsonEncode(dfyw_rules::defenceTeam(json(R"({"teams": [5]})"), 1)), "{}");
}

}  // namespace
