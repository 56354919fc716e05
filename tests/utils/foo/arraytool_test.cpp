/*
 * Pins the list helpers of arraytool: selecting, sorting, changing in place, hashing, walking
 * paths, ranges and shuffling. Inputs and expected results are mostly written as JSON and compared
 * by content through expectList. What matters beyond the contents is whether a helper hands back
 * its own argument or leaves it untouched, so some tests also look at the input afterwards. List
 * positions count from 1.
 */
#include "utils/foo/arraytool.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/json.h"
#include "base/random.h"
#include "utils/foo/mrandom.h"

namespace {

Value json(const char* text) {
    return jsonDecode(text).value();
}

// Compares contents at every depth; an empty result is written as {} in the tests below.
void expectList(const Value& actual, const char* expected) {
    EXPECT_TRUE(deepEquals(actual, json(expected))) << jsonEncode(actual) << " vs " << expected;
}

TEST(Arraytool, Selections) {
    Value five = makeList({1, 2, 3, 4, 5});
    // Copies the items that listOrOne yields into a table, so that they fit the same comparison as
    // the other cases.
    auto asList = [](const std::vector<Value>& items) {
        Value list = makeTable();
        for (const Value& v : items)
            list.asTable().append(v);
        return list;
    };
    struct Case {
        const char* name;
        Value actual;
        const char* expected;
    };
    // A slice takes a start and a count, not an end: start 4 with count 5 is cut off to [4,5].
    // Start 0 acts like 1 and still gives the full three elements. The matryoshka path is nested
    // from its last key outwards, so 7 becomes {"b":7} and then sits under "a".
    const Case cases[] = {
        {"slice 4 count 5", arraytool::slice(five, 4, 5), "[4,5]"},
        {"slice 0 count 3", arraytool::slice(five, 0, 3), "[1,2,3]"},
        {"slice past the end", arraytool::slice(five, 7, 2), "{}"},
        {"first 2", arraytool::first(five, 2), "[1,2]"},
        {"first 9", arraytool::first(five, 9), "[1,2,3,4,5]"},
        {"last 2", arraytool::last(five, 2), "[4,5]"},
        {"last 0", arraytool::last(five, 0), "{}"},
        {"merge", arraytool::merge(json("[[1],[],[2,3]]")), "[1,2,3]"},
        {"filterk", arraytool::filterk(five, [](int64_t, const Value& v) { return v.asInt() % 2; }),
         "[1,3,5]"},
        {"items", arraytool::items(json("[\"a\"]")), "[[1,\"a\"]]"},
        {"matryoshka", arraytool::matryoshka(7, json("[\"a\",\"b\"]")), R"({"a":{"b":7}})"},
        {"matryoshka without path", arraytool::matryoshka(7, makeTable()), "7"},
        {"listOrOne of a list", asList(arraytool::listOrOne(five)), "[1,2,3,4,5]"},
        {"listOrOne of one", asList(arraytool::listOrOne(Value(7))), "[7]"},
        {"listOrOne of nil", asList(arraytool::listOrOne(Value())), "{}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectList(c.actual, c.expected);
    }
    // Without a count, first and last give the element itself instead of a list, and nil for an
    // empty list.
    EXPECT_EQ(arraytool::first(five), Value(1));
    EXPECT_EQ(arraytool::last(five), Value(5));
    EXPECT_TRUE(arraytool::last(makeTable()).isNil());
}

TEST(Arraytool, SortLeavesTheListAndIsStable) {
    Value list = json(R"([{"id":3,"n":"a"},{"id":1,"n":"b"},{"n":"c"},{"id":1,"n":"d"}])");
    Value byId = arraytool::sort(list, "id");
    std::string order;
    // The ids are 3, 1, none and 1 for a, b, c and d. Sorted, b stays ahead of d, then come a and
    // c.
    arraytool::each(byId, [&](int64_t, const Value& v) { order += v.getString("n"); });
    // Equal fields keep their order; a missing field goes last.
    EXPECT_EQ(order, "bdac");
    // The input still starts with a, so sort works on a copy.
    EXPECT_EQ(list.get(1).getString("n"), "a");

    expectList(arraytool::sort(json("[3,1,2]")), "[1,2,3]");
    expectList(
        arraytool::sort(json("[3,1,2]"),
                        [](const Value& a, const Value& b) { return a.asInt() > b.asInt(); }),
        "[3,2,1]");
    // A comparison that is not a strict weak ordering still gives a permutation.
    Value many = makeTable();
    for (int i = 0; i < 100; ++i)
        many.asTable().append(i % 7);
    // Claims that each element comes before every other, which is undefined behaviour for
    // std::sort. The order of the result is open, so just the length is checked.
    Value sorted = arraytool::sort(many, [](const Value&, const Value&) { return true; });
    EXPECT_EQ(sorted.asTable().length(), 100u);
}

TEST(Arraytool, InPlaceChanges) {
    Value list = makeList({1, 2, 3, 4, 5, 6});
    Value kept =
        arraytool::filter_inplace(list, [](int64_t, const Value& v) { return v.asInt() % 3 != 0; });
    // The return value is the list passed in, already shortened, and the reverse below starts from
    // these four remaining elements.
    EXPECT_EQ(kept, list);
    expectList(list, "[1,2,4,5]");
    expectList(arraytool::reverse(list), "[5,4,2,1]");
    Value a = makeList({1});
    expectList(arraytool::merge_inplace(a, makeList({2, 3})), "[1,2,3]");
}

TEST(Arraytool, HashValuesAndPaths) {
    Value list = json(R"(["a","b","a"])");
    expectList(arraytool::hash(list), R"({"a":true,"b":true})");
    // With indexes, a later duplicate overwrites an earlier one: "a" stands at 1 and 3 and maps to
    // 3.
    expectList(arraytool::hash(list, arraytool::WithIndex::Yes), R"({"a":3,"b":2})");
    // With a function, its result becomes the key and true the value, so positions 1 to 3 give the
    // keys 10, 20 and 30.
    EXPECT_TRUE(
        deepEquals(arraytool::hash(list, [](int64_t i, const Value&) { return Value(i * 10); }),
                   makeMap({{10, true}, {20, true}, {30, true}})));

    Value records = json(R"([{"id":1},{"name":"x"},{"id":false}])");
    // A record whose field is missing or false stands in for its own value, so the result has no
    // gaps.
    Value ids = arraytool::values(records, "id");
    EXPECT_EQ(ids.get(1), Value(1));
    EXPECT_EQ(ids.get(2), records.get(2));
    EXPECT_EQ(ids.get(3), records.get(3));

    Value m = json(R"({"a":5,"b":{"c":{"d":1}}})");
    EXPECT_EQ(arraytool::deepGet(m, json(R"(["a","b"])")), Value(5));
    EXPECT_EQ(arraytool::deepGet(m, json(R"(["b","c","d"])")), Value(1));
    // The path already breaks at "x"; the walk ends in nil instead of failing on the next key.
    EXPECT_TRUE(arraytool::deepGet(m, json(R"(["x","y"])")).isNil());
    EXPECT_EQ(arraytool::deepGet(m, "a"), Value(5));
    EXPECT_EQ(arraytool::fmtStr(json("[1,2.5,\"x\"]"), "<", ">"), "<1><2.5><x>");
}

TEST(Arraytool, Range) {
    struct Case {
        double a;
        std::optional<double> b;
        double step;
        std::vector<double> expected;
    };
    // The end is included. Without a second number the first one is the end and counting starts at
    // 1, so 3 gives 1, 2, 3. A step that leads away from the end gives an empty range.
    const Case cases[] = {
        {3, std::nullopt, 1, {1, 2, 3}},
        {2, 6, 2, {2, 4, 6}},
        {5, 1, -2, {5, 3, 1}},
        {1, 0, 1, {}},
    };
    for (const Case& c : cases) {
        std::vector<double> got;
        for (double x : arraytool::range(c.a, c.b, c.step))
            got.push_back(x);
        EXPECT_EQ(got, c.expected);
    }
    // A step of zero would never reach the end, so it is refused with an exception.
    EXPECT_THROW(arraytool::range(1, 5, 0), std::invalid_argument);
}

TEST(Arraytool, ShuffleKeepsElementsAndFollowsTheSeed) {
    auto eight = [] { return makeList({1, 2, 3, 4, 5, 6, 7, 8}); };
    MyRandom rng(99);
    Value l = eight();
    EXPECT_EQ(arraytool::shuffle(l, rng), l);
    // This exact order depends on the generator and on how shuffle draws from it. A change to
    // either breaks the expectation for seed 99.
    expectList(l, "[5,7,6,1,4,2,3,8]");

    Random general(3);
    Value g = eight();
    arraytool::shuffle(g, general);
    EXPECT_EQ(g.asTable().length(), 8u);
    // Eight elements that include each number from 1 to 8 can only be a permutation, so no fixed
    // order is needed for the general generator.
    Value seen = arraytool::hash(g);
    for (int i = 1; i <= 8; ++i)
        EXPECT_TRUE(seen.get(i).truthy()) << i;
}

}  // namespace
