/*
 * Checks the table helpers that order, combine and flatten keyed records. Inputs are mostly small
 * JSON texts, and results are compared by content or as a string of keys that makes the order
 * visible. Some helpers change their first argument in place (mergeAdd, merge_sum, merge_sum2), so
 * those tests inspect the target afterwards, while the set operations are checked through the
 * table they return.
 */
#include "utils/foo/maptool.h"

#include <gtest/gtest.h>

#include "base/json.h"
#include "base/value_order.h"

namespace {

Value json(const char* text) {
    return jsonDecode(text).value();
}

// Joins the keys with commas in traversal order, so one string comparison checks both membership
// and order.
std::string keysOf(const OrderedPairs& pairs) {
    std::string out;
    for (auto [k, v] : pairs)
        out += (out.empty() ? "" : ",") + k.describe();
    return out;
}

TEST(Maptool, KeyOrderPairs) {
    // Keys of mixed kinds: numbers come first by size, then texts by byte value, which puts "B"
    // before "a".
    Value m = makeMap({{"b", 1}, {2, 2}, {"B", 3}, {10, 4}, {"a", 5}});
    EXPECT_EQ(keysOf(maptool::key_order_pairs(m)), "2,10,B,a,b");
    // Swapping the comparator's arguments reverses the whole order, numbers included.
    EXPECT_EQ(keysOf(maptool::key_order_pairs(
                  m, [](const Value& a, const Value& b) { return keyOrderLess(b, a); })),
              "b,a,B,10,2");
    // Values are read as each key is reached.
    std::string seen;
    for (auto [k, v] : maptool::key_order_pairs(m)) {
        // Removing "a" at the first key leaves it in the traversal, but its value then reads as
        // nil: 2, 4, 3, "-", 1 gives "243-1".
        if (k == Value(2)) m.set("a", Value());
        seen += v.isNil() ? "-" : v.describe();
    }
    EXPECT_EQ(seen, "243-1");
}

TEST(Maptool, OrderPairsByField) {
    Value m = json(R"({"x":{"f":5},"y":{"f":1},"z":{"f":3},"w":{"f":1}})");
    // w and y tie at f = 1 and are separated by key order; z (3) and x (5) follow.
    EXPECT_EQ(keysOf(maptool::order_pairs(m, "f")), "w,y,z,x");
    EXPECT_EQ(keysOf(maptool::order_pairs(m)), "w,x,y,z");
}

TEST(Maptool, MergeAdd) {
    Value target = json(R"({"a":1,"b":{"c":2}})");
    Value source = json(R"({"a":2,"b":{"c":3,"d":1},"e":5})");
    // Works in place and returns the target: a is 1 + 2, the nested c is 2 + 3, and d and e are
    // added.
    EXPECT_EQ(maptool::mergeAdd(target, source), target);
    EXPECT_TRUE(deepEquals(target, json(R"({"a":3,"b":{"c":5,"d":1},"e":5})")))
        << jsonEncode(target);
    // A key that target lacks shares source's table.
    Value shared = json(R"({"t":{"x":1}})");
    Value into = makeTable();
    maptool::mergeAdd(into, shared);
    // Since both hold one table, a later change made through either is seen through the other.
    EXPECT_EQ(into.get("t"), shared.get("t"));

    struct Case {
        const char* name;
        const char* target;
        const char* source;
    };
    // A key present on both sides must hold two numbers or two tables; these mixtures throw.
    const Case errors[] = {
        {"table meets number", R"({"b":{"c":1}})", R"({"b":2})"},
        {"number meets table", R"({"b":2})", R"({"b":{"c":1}})"},
        {"number meets text", R"({"b":2})", R"({"b":"x"})"},
    };
    for (const Case& c : errors) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(maptool::mergeAdd(json(c.target), json(c.source)), ValueKindError);
    }
}

TEST(Maptool, SetOperations) {
    Value a = json(R"({"x":1,"y":2,"z":3})");
    Value b = json(R"({"y":20,"z":30,"w":40})");
    Value c = json(R"({"z":300})");
    struct Case {
        const char* name;
        Value actual;
        const char* expected;
    };
    // Where tables share a key the later value wins, also in the intersection. xor_ works like a
    // chain of pairs: a with b leaves x and w, then c brings z back as 300, so z, present in all
    // three, is kept while y, present in two, is dropped.
    const Case cases[] = {
        {"merge", maptool::merge({a, b}), R"({"x":1,"y":20,"z":30,"w":40})"},
        {"intersection", maptool::intersection({a, b, c}), R"({"z":300})"},
        {"minus", maptool::minus({a, b}), R"({"x":1})"},
        {"xor", maptool::xor_({a, b, c}), R"({"x":1,"w":40,"z":300})"},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.name);
        EXPECT_TRUE(deepEquals(cs.actual, json(cs.expected))) << jsonEncode(cs.actual);
    }
}

TEST(Maptool, MergeSum) {
    Value attrs = json(R"({"1":10,"2":5})");
    // The sources are added in turn and may create keys: "3" starts at 2 and ends at 2.5.
    maptool::merge_sum(attrs, {json(R"({"1":1,"3":2})"), json(R"({"3":0.5})")});
    EXPECT_TRUE(deepEquals(attrs, json(R"({"1":11,"2":5,"3":2.5})"))) << jsonEncode(attrs);
    Value only = json(R"({"a":1,"b":false})");
    // Unlike merge_sum, this adds no new key, so c is ignored; b holds false and stays false
    // although the source has 3.
    maptool::merge_sum2(only, {json(R"({"a":2,"b":3,"c":4})")});
    EXPECT_TRUE(deepEquals(only, json(R"({"a":3,"b":false})"))) << jsonEncode(only);
}

TEST(Maptool, WalkKeyAndKVStr) {
    // Leaves are mapped to their path from the root, the leaf's own key included. The empty table
    // under c counts as a leaf.
    Value m = json(R"({"a":{"b":1,"c":{}},"d":2})");
    EXPECT_TRUE(
        deepEquals(maptool::walkKey(m), json(R"({"b":["a","b"],"c":["a","c"],"d":["d"]})")));
    // Keys are written in sorted order, with their values behind them and nested tables expanded
    // in place: 3 and 1.5, then a with 1x2y, then b and 2. A separator goes between key and value,
    // also before a nested table.
    Value signed_ = makeMap({{"b", 2}, {"a", makeMap({{2, "y"}, {1, "x"}})}, {3, 1.5}});
    EXPECT_EQ(maptool::getOrderKVStr(signed_), "31.5a1x2yb2");
    EXPECT_EQ(maptool::getOrderKVStr(signed_, {}, "="), "3=1.5a=1=x2=yb=2");
}

}  // namespace
