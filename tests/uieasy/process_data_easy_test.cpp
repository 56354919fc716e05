/*
 * Checks that two ways to ask for a card's skills, the registered table member and the global
 * calculator, give one answer for the same card and skin.
 */
#include "uieasy/process_data_easy.h"

#include <gtest/gtest.h>

#include "base/json.h"
#include "store_fixture.h"
#include "utils/easy/calc_attr.h"
#include "utils/easy/config.h"

namespace {

// The kit's member and the calculator's give the same skills, from the card row.
TEST(ProcessDataEasy, CardSkillsOfTheTableAndOfTheCalculatorAreOne) {
    // Card 1 has a base list and a shorter second list. Skin 8011 lays the second over the first
    // slots: 10, 11 become 11, 21, while 12, 13, 14 stay.
    fixture::ScopedStore store({{"card", R"({"1": {"skills": [[10, 11, 12, 13, 14], [11, 21]]},
                                             "2": {"skills": [20, 21, 22]}})"}});
    easy::loadCalcAttr();
    uieasy::Table table;
    uieasy::addProcessDataEasy(table);
    struct Case {
        Value cardId;
        Value skinId;
        const char* expected;
    };
    const Case cases[] = {
        {Value(1), Value(8011), "[11,21,12,13,14]"},
        {Value(1), Value(), "[10,11,12,13,14]"},
        {Value(2), Value(8021), "[20,21,22]"},
        {Value(99), Value(0), "{}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cardId.describe() + " " + c.skinId.describe());
        EXPECT_EQ(jsonEncode(table.call("getCardSkills", c.cardId, c.skinId)), c.expected);
        EXPECT_EQ(jsonEncode(calcAttrHelper->getCardSkills(c.cardId, c.skinId)), c.expected);
    }
    easy::resetDerivedLookups();
}

}  // namespace
