/*
 * Feeds exchange reward rows of several arena shapes to the help view conversion and compares the
 * brackets it returns, written as JSON. The conversion is reached in two ways: as a direct C++
 * call, and by member name through the kit's shared table once load() has filled it. Dungeon types
 * 101, 102 and 103 are converted, while the other types tried here, 1 and 104, hand the input
 * back.
 */
#include "uieasy/help_easy.h"

#include <gtest/gtest.h>

#include <string>

#include "base/json.h"
#include "uieasy/include.h"
#include "uieasy/table.h"

namespace {

// The brackets as JSON, rewards in order (an empty list reads "{}").
std::string brackets(const Value& table, const Value& type) {
    // A nil result gets its own word, so a case can tell "no answer" from an empty list.
    const Value out = uieasy::exchangeRewardTsvInHelpView(table, type);
    return out.isNil() ? "nil" : jsonEncode(out);
}

TEST(HelpEasy, EachArenaFormBecomesBrackets) {
    // The larger id goes in first, so the expected [10002,50],[10001,1000] holds only if insertion
    // order survives; sorting by id would swap the two.
    Value first = makeTable();
    first.set(10002, 50);
    first.set(10001, 1000);
    Value second = makeTable();
    second.set(902, 2);
    // Slot 3 is absent while slot 4 is filled, so code that skipped the gap instead of stopping at
    // it would add [902,3] to the rewards.
    Value weather = makeMap({{"min", 4},
                             {"max", -1},
                             {"rewardItemId1", 10002},
                             {"rewardItemNum1", 5},
                             {"rewardItemId2", ""},
                             {"rewardItemNum2", 1},
                             {"rewardItemId4", 902},
                             {"rewardItemNum4", 3}});
    struct Case {
        const char* name;
        Value table;
        Value type;
        std::string json;
    };
    const Case cases[] = {
        {"ranked, both maps: the first map's items first",
         makeList({makeList({1, 1, first, second})}), 101,
         R"([{"min":1,"max":1,"rewards":[[10002,50],[10001,1000],[902,2]]}])"},
        {"ranked, the first map only", makeList({makeList({2, 10, second})}), 101,
         R"([{"min":2,"max":10,"rewards":[[902,2]]}])"},
        // The weather arena's places stop at the first absent id; an empty id is kept.
        {"weather", makeList({weather}), 102,
         R"([{"min":4,"max":-1,"rewards":[[10002,5],["",1]]}])"},
        {"peak, the second map is not read", makeList({makeList({3, 5, second, first})}), 103,
         R"([{"min":3,"max":5,"rewards":[[902,2]]}])"},
        {"a type as text", makeList({makeList({3, 5, second})}), "103",
         R"([{"min":3,"max":5,"rewards":[[902,2]]}])"},
        {"rows that are no record are left out", makeList({7, makeList({3, 5})}), 103,
         R"([{"min":3,"max":5,"rewards":{}}])"},
        {"an empty table", makeTable(), 101, "{}"},
        {"another dungeon type", makeList({makeList({1, 2})}), 1, "[[1,2]]"},
        {"no table", Value(), 101, "nil"},
        {"no type", makeList({makeList({1, 2})}), Value(), "nil"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(brackets(c.table, c.type), c.json);
    }
}

TEST(HelpEasy, AnotherTypeGetsTheSameTableBack) {
    const Value table = makeList({makeList({1, 2})});
    EXPECT_EQ(uieasy::exchangeRewardTsvInHelpView(table, 104), table);
}

TEST(HelpEasy, TheMemberIsInTheKitsTable) {
    // Members can be looked up by name only after load(); the clear() at the end empties the
    // shared table again, so nothing loaded here stays behind for later tests.
    uieasy::load();
    EXPECT_EQ(uieasy::table().moduleOf("exchangeRewardTsvInHelpView"), "help_easy");
    EXPECT_EQ(jsonEncode(uieasy::table().call("exchangeRewardTsvInHelpView",
                                              makeList({makeList({1, 1, makeTable()})}), 103)),
              R"([{"min":1,"max":1,"rewards":{}}])");
    uieasy::table().clear();
}

}  // namespace
