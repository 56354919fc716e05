/*
 * Checks that the collection bonus adds up the attribute pairs of every stage from 1 to the one
 * reached, per group and page. The sum depends on a global lookup, so the store is filled first,
 * then loadConfig builds the lookup, and the reset at the end drops it again.
 */
#include "utils/easy/collection_attrs.h"

#include <gtest/gtest.h>

#include "base/json.h"
#include "store_fixture.h"
#include "utils/easy/config.h"
#include "utils/foo/func.h"

namespace {

// Text keys become numbers, so that records and expected sums compare by the same keys. A text
// that fails to parse marks the test as failed and yields nil.
Value json(std::string_view text) {
    auto v = jsonDecode(text);
    EXPECT_TRUE(v.ok()) << text;
    return v.ok() ? keyToNumber(*v) : Value();
}

// Two pages of hero groups; the sheet's row keys mean nothing. The bonus reads the groups
// through the lookup, so there is none before the lookups are loaded.
TEST(CollectionAttrs, SumsThePairsOfEveryStageReached) {
    fixture::ScopedStore store{{{"tujian_card", R"({
        "2": {"id": 1, "groupId": 1, "maxLevel": 3, "attr1": [4, 10], "attr2": [[4, 5], [5, 2]],
              "attr3": [5, 100]},
        "3": {"id": 1, "groupId": 2, "maxLevel": 2, "attr1": [[9, 1]], "attr2": [9, 1]},
        "4": {"id": 2, "groupId": 1, "maxLevel": 1, "attr1": [4, 1000]}
    })"}}};
    const Value reached = json(R"({"5_1": {"1": 1}})");
    EXPECT_TRUE(deepEquals(collection::getAllAddAttrs(reached), json("{}")));
    easy::loadConfig();
    struct Case {
        const char* what;
        const char* record;
        const char* expected;
    };
    // In the second case group 1 at stage 2 gives 10 + 5 for attribute 4 and 2 for attribute 5,
    // and group 2 at stage 1 gives 1 for attribute 9. The huge stage stops at group 2's maxLevel
    // of 2, hence 9 gets 2.
    const Case cases[] = {
        {"nothing activated", "{}", "{}"},
        {"stages up to the one reached", R"({"5_1": {"1": 2, "2": 1}})", R"({"4":15,"5":2,"9":1})"},
        {"every page", R"({"5_1": {"1": 3}, "5_2": {"1": 1}})", R"({"4":1015,"5":102})"},
        {"a stage beyond the last", R"({"5_1": {"2": 1000000000}})", R"({"9":2})"},
        {"other categories do not count", R"({"1_1": [101, 102], "level": 4})", "{}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Value got = collection::getAllAddAttrs(json(c.record));
        EXPECT_TRUE(deepEquals(got, json(c.expected))) << jsonEncode(got);
    }
    easy::resetDerivedLookups();
}

}  // namespace
