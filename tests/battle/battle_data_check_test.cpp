// The check of a player-versus-player battle input from another client over the shipped content:
// the sample replay input passes, and each member the builder would drop or read otherwise is
// refused with its path.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "base/file.h"
#include "base/json.h"
#include "battle/battle_data_check.h"
#include "shipped_tables.h"
#include "utils/foo/func.h"

namespace {

// Checks battle::checkBattleInput by feeding it a decoded replay input, whole or with one change
// made. A test takes a new input from sample(), edits it in place, often through the hero()
// lookup, and runs the check once or more. Edits reach the input because a Value read out of a
// table still refers to that same table. Refusals are compared with the exact error text, so the
// reported path and wording are both pinned.
class BattleInputCheck : public ShippedTables {
protected:
    // Reads and decodes the fixture on every call, so callers get separate tables and may damage
    // theirs freely. The EXPECT lines do not stop a failed read: it falls back to an empty text or
    // Value, since the ASSERT macros cannot be used in a function that returns a value.
    static Value sample() {
        auto text = readWholeFile(GAME_FIXTURES_DIR "/battle_input/pvp_input.json");
        EXPECT_TRUE(text);
        auto decoded = jsonDecode(text.valueOr(std::string()));
        EXPECT_TRUE(decoded);
        // JSON object keys are texts. Without this conversion, hero() would look up the number 4
        // and miss the key "4".
        return keyToNumber(decoded.valueOr(Value()));
    }
    // Returns the hero's table itself, not a copy, so setting slot 5 of hero 2 on playerData1
    // changes what the check later reports as playerData1.heros.2.5.
    static Value hero(const Value& input, const char* side, int64_t cardId) {
        return input.get(side).get("heros").get(cardId);
    }
};

TEST_F(BattleInputCheck, TheSampleInputOfEachArenaStagePasses) {
    for (int64_t instance : {10085, 10086, 10087}) {
        SCOPED_TRACE(instance);
        Value input = sample();
        input.set("instanceID", instance);
        const Result<void> checked = battle::checkBattleInput(input);
        EXPECT_TRUE(checked) << (checked ? "" : checked.error().message);
    }
}

TEST_F(BattleInputCheck, RefusesEachBadMemberNamingIt) {
    // JSON can write neither infinity nor NaN, so such values are set on the decoded tables.
    const double inf = std::numeric_limits<double>::infinity();
    // spoil takes the input by reference, so a row can replace it whole as well as edit its
    // tables.
    struct Case {
        const char* what;
        std::function<void(Value&)> spoil;
        const char* error;
    };
    // Slots count from 1: clearing slot 14 leaves 13, and appending to a full hero makes 15.
    const Case cases[] = {
        {"no battle id", [](Value& v) { v.set("battleId", Value()); }, "battleId: missing"},
        {"a text seed", [](Value& v) { v.set("randSeed", "abc"); },
         "randSeed: text where a number is expected"},
        {"a fraction seed", [](Value& v) { v.set("randSeed", 1.5); },
         "randSeed: a fraction where a whole number is expected"},
        {"no seed", [](Value& v) { v.set("randSeed", Value()); }, "randSeed: missing"},
        {"an instance without a row", [](Value& v) { v.set("instanceID", 999999); },
         "instanceID: instance 999999 has no row"},
        {"a story stage", [](Value& v) { v.set("instanceID", 101); },
         "instanceID: instance 101 is no player-versus-player stage"},
        {"another scene", [](Value& v) { v.set("sceneID", 101); },
         "sceneID: a stage other than instanceID's"},
        {"no challenger", [](Value& v) { v.set("playerData1", Value()); }, "playerData1: missing"},
        {"a defender that is a text", [](Value& v) { v.set("playerData2", "x"); },
         "playerData2: not a record"},
        {"heroes that are a number", [](Value& v) { v.get("playerData1").set("heros", 3); },
         "playerData1.heros: not a record"},
        {"a 13-slot hero",
         [](Value& v) { hero(v, "playerData2", 4).asTable().set(int64_t{14}, Value()); },
         "playerData2.heros.4: 13 slots where a hero has 14"},
        {"a 15-slot hero", [](Value& v) { hero(v, "playerData2", 4).asTable().append(0); },
         "playerData2.heros.4: 15 slots where a hero has 14"},
        {"a text level", [](Value& v) { hero(v, "playerData1", 2).set(int64_t{5}, "high"); },
         "playerData1.heros.2.5: text where a number is expected"},
        {"an infinite power", [inf](Value& v) { hero(v, "playerData1", 1).set(int64_t{9}, inf); },
         "playerData1.heros.1.9: a number that is not finite"},
        {"a NaN skill level",
         [](Value& v) { hero(v, "playerData1", 1).get(int64_t{7}).set(int64_t{2}, std::nan("")); },
         "playerData1.heros.1.7.2: a number that is not finite"},
        {"bonds that are a number", [](Value& v) { hero(v, "playerData1", 1).set(int64_t{10}, 1); },
         "playerData1.heros.1.10: not a list"},
        {"a fraction card id", [](Value& v) { hero(v, "playerData1", 5).set(int64_t{1}, 5.5); },
         "playerData1.heros.5.1: no whole card id"},
        {"a hero keyed by a name",
         [](Value& v) {
             // The copy is a valid hero, which leaves its key as the only fault.
             v.get("playerData2").get("heros").set("x", hero(v, "playerData2", 3).deepCopy());
         },
         "playerData2.heros.x: a hero keyed by no whole card id"},
        {"a position of a text", [](Value& v) { v.get("playerData1").get("posIds").set(1, "a"); },
         "playerData1.posIds.1: no whole number"},
        {"a plan that is a number", [](Value& v) { v.get("playerData1").set("plan", 1); },
         "playerData1.plan: not a record"},
        {"a plan of a text id",
         [](Value& v) {
             // The plan must be a record here, or the refusal would stop at the plan and not reach
             // its id.
             v.get("playerData1").set("plan", makeMap({{"id", "one"}}));
         },
         "playerData1.plan.id: no whole number"},
        {"bonuses that are a list entry",
         [](Value& v) { v.get("playerData2").set("ext", "weapon"); },
         "playerData2.ext: not a record"},
        {"no hero on either side",
         [](Value& v) {
             // Both sides are emptied, yet the expected path names only the first.
             v.get("playerData1").set("heros", makeTable());
             v.get("playerData2").set("heros", makeTable());
         },
         "playerData1.heros: no hero on either side"},
        {"a list for a record",
         [](Value& v) {
             v = makeList({1, 2});
         },
         "the battle input is not an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new sample per row keeps one row's damage out of the next.
        Value input = sample();
        c.spoil(input);
        const Result<void> checked = battle::checkBattleInput(input);
        // Stops the test on an unexpected pass, because error() is meaningful only for a refusal.
        ASSERT_FALSE(checked);
        EXPECT_EQ(checked.error().message, c.error);
    }
}

// A side of more heroes than the stage's faction holds: six pass a ranked stage, seven do not.
TEST_F(BattleInputCheck, RefusesMoreHeroesThanTheStageHolds) {
    Value input = sample();
    input.set("instanceID", 10086);
    // Shares the table inside input, so heroes added through it count in both checks below.
    const Value heros = input.get("playerData2").get("heros");
    // Three copies join the three heroes already there, making six. Each copy keeps hero 3's slots
    // under another key, so the pass also shows that a key need not match the card id in slot 1.
    for (int64_t id : {1, 2, 5})
        heros.set(id, hero(input, "playerData2", 3).deepCopy());
    const Result<void> six = battle::checkBattleInput(input);
    EXPECT_TRUE(six) << (six ? "" : six.error().message);
    // Key 7 is new to the side; reusing a key would replace a hero and leave the count at six.
    heros.set(7, hero(input, "playerData2", 3).deepCopy());
    const Result<void> seven = battle::checkBattleInput(input);
    ASSERT_FALSE(seven);
    EXPECT_EQ(seven.error().message, "playerData2.heros: 7 heroes where a side holds 6");
}

}  // namespace
