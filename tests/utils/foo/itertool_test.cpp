/*
 * Checks traversal helpers over tables, lists, sorted maps and chained or renumbered sources,
 * mostly by comparing the outcome with a table decoded from a short JSON text. Folding helpers
 * come first, then those that build or trim a table, then deep equality, then the sources that
 * feed one traversal into another. Tables are shared handles here, so filter_inplace and a
 * callback that removes an entry change the very table the test still holds. deepEquals compares
 * content, which lets a freshly built result match a decoded one.
 */
#include "utils/foo/itertool.h"

#include <gtest/gtest.h>

#include "base/json.h"
#include "utils/containers/clist.h"
#include "utils/containers/cmap.h"

namespace {

Value json(const char* text) {
    return jsonDecode(text).value();
}

TEST(Itertool, Shapes) {
    struct Case {
        const char* text;
        bool isarray;
    };
    // An empty object counts as an array, and ismap must give the exact opposite of isarray in
    // these rows.
    const Case cases[] = {
        {"[1,2,3]", true},
        {"{}", true},
        {R"({"a":1})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(itertool::isarray(json(c.text)), c.isarray);
        EXPECT_EQ(itertool::ismap(json(c.text)), !c.isarray);
    }
    // Whole-number keys are not enough for an array: 3 is missing between 2 and 4.
    EXPECT_FALSE(itertool::isarray(makeMap({{1, 1}, {2, 2}, {4, 4}})));
    // A plain number has no entries and reads as empty instead of raising an error.
    EXPECT_TRUE(itertool::isempty(Value(5)));
    EXPECT_TRUE(itertool::isempty(makeTable()));
    EXPECT_FALSE(itertool::isempty(makeList({1})));
}

TEST(Itertool, Aggregates) {
    // The callback's results are what gets added: 2 becomes 20, 3 becomes 30, giving 50.
    Value list = makeList({2, 3});
    EXPECT_EQ(
        itertool::sum(list, [](const Value&, const Value& v) { return Value(v.asInt() * 10); }),
        Value(50));
    // Nothing to add gives nil, not 0, so callers can tell an empty table from a zero total.
    EXPECT_TRUE(itertool::sum(makeTable()).isNil());
    EXPECT_EQ(itertool::sum(makeList({1, 2.5})), Value(3.5));
    EXPECT_THROW(itertool::sum(makeList({1, "x"})), ValueKindError);
    Value m = json(R"({"a":4,"b":-1,"c":9})");
    EXPECT_EQ(itertool::min(m), Value(-1));
    EXPECT_EQ(itertool::max(m), Value(9));
    EXPECT_TRUE(itertool::max(makeTable()).isNil());
    EXPECT_EQ(itertool::size(m), 3);
    EXPECT_EQ(itertool::count(m, [](const Value&, const Value& v) { return v.asInt() > 0; }), 2);
    // The product 4 * -1 * 9 = -36 is the same in whatever order the entries are visited.
    EXPECT_EQ(itertool::reduce(
                  m, [](const Value& a, const Value& b) { return Value(a.asInt() * b.asInt()); }),
              Value(-36));
    // With no entry to disagree, the answer is true.
    EXPECT_TRUE(itertool::all(makeTable(), Value(1)));
    EXPECT_TRUE(itertool::all(makeList({1, 1}), Value(1)));
    EXPECT_FALSE(itertool::all(makeList({1, 2}), Value(1)));
    // The result is a key and value pair that may be absent, hence the assertion before it is
    // dereferenced.
    auto found = itertool::first(m, Value(9));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->first, Value("c"));
    EXPECT_FALSE(itertool::include(m, Value(7)));
}

TEST(Itertool, MapFilterAndInverse) {
    Value m = json(R"({"a":1,"b":2})");
    Value swapped = itertool::map(
        m, [](const Value& k, const Value& v) { return std::pair<Value, Value>(v, k); });
    EXPECT_TRUE(deepEquals(swapped, makeMap({{1, "a"}, {2, "b"}})));
    // A nil second half makes the result a list of the first halves, numbered from 1.
    Value keysOnly = itertool::map(
        m, [](const Value& k, const Value&) { return std::pair<Value, Value>(k, Value()); });
    EXPECT_TRUE(deepEquals(keysOnly, json(R"(["a","b"])")));
    // The pair's first half decides whether the entry stays and the second becomes its new key: a
    // fails 1 > 1, while b stays as "b!".
    Value renamed = itertool::filter(m, [](const Value& k, const Value& v) {
        return std::pair<bool, Value>(v.asInt() > 1, Value(std::string(k.asString()) + "!"));
    });
    EXPECT_TRUE(deepEquals(renamed, json(R"({"b!":2})")));
    // With a plain bool the kept values are renumbered from 1, so the key "a" is lost and the
    // result is [1].
    EXPECT_TRUE(
        deepEquals(itertool::filter(m, [](const Value&, const Value& v) { return v.asInt() == 1; }),
                   json("[1]")));
    EXPECT_TRUE(deepEquals(itertool::vk(m), makeMap({{1, "a"}, {2, "b"}})));
    // This comes last because it removes b from m itself; the returned value is that same table.
    Value same =
        itertool::filter_inplace(m, [](const Value& k, const Value&) { return k == Value("a"); });
    EXPECT_EQ(same, m);
    EXPECT_TRUE(deepEquals(m, json(R"({"a":1})")));
}

TEST(Itertool, EqualInDepth) {
    EXPECT_TRUE(itertool::equal(json(R"({"a":[1,{"b":2}]})"), json(R"({"a":[1,{"b":2}]})")));
    EXPECT_FALSE(itertool::equal(json(R"({"a":[1,{"b":2}]})"), json(R"({"a":[1,{"b":3}]})")));
    EXPECT_FALSE(itertool::equal(json(R"({"a":1})"), json(R"({"a":1,"b":2})")));
    EXPECT_FALSE(itertool::equal(Value(1), Value("1")));
}

TEST(Itertool, SourcesChainAndNumbering) {
    // The empty table in the middle adds nothing and does not end the chain.
    Value got =
        itertool::items(itertool::chain({makeMap({{"a", 1}}), makeTable(), makeMap({{"b", 2}})}));
    EXPECT_TRUE(deepEquals(got, json(R"([["a",1],["b",2]])"))) << jsonEncode(got);

    CList list;
    list.push_back("x");
    list.push_back("y");
    EXPECT_TRUE(deepEquals(itertool::keys(list), json("[1,2]")));
    // ikeys pairs 1, 2, ... with the keys, so taking the values of that source yields the keys
    // themselves.
    EXPECT_TRUE(deepEquals(itertool::values(itertool::ikeys(makeMap({{"p", 0}, {"q", 0}}))),
                           json(R"(["p","q"])")));

    CMap map;
    // Inserted as 10 then 2, so the expected "two", "ten" can come only from sorting the keys as
    // numbers.
    map.insert(10, "ten");
    map.insert(2, "two");
    EXPECT_TRUE(deepEquals(itertool::values(map.order_pairs()), json(R"(["two","ten"])")));
    // A source kept beyond the statement that made its sorted traversal.
    itertool::Source numbered = itertool::ivalues(map.order_pairs());
    EXPECT_TRUE(deepEquals(itertool::items(numbered), json(R"([[1,"two"],[2,"ten"]])")));

    // A walk over a table survives the callback removing entries.
    Value t = json("[1,2,3,4]");
    int visits = 0;
    itertool::each(t, [&](const Value&, const Value&) {
        ++visits;
        // Removed during the first visit, entry 4 is not reached: the walk sees 1, 2 and 3.
        t.set(4, Value());
    });
    EXPECT_EQ(visits, 3);
}

}  // namespace
