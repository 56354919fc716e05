/*
 * Checks helpers that turn numeric texts into numbers, convert map keys, bring loose data into
 * list form, draw random items and dump values as text. Inputs are built in memory or decoded from
 * JSON literals, and results are compared in depth where structure matters. Some helpers return a
 * new value and others work on the table they are given, so several tests look at the argument
 * again after the call. The random tests depend on fixed seeds and on the order of draws.
 */
#include "utils/foo/func.h"

#include <gtest/gtest.h>

#include "base/json.h"
#include "base/log.h"
#include "utils/foo/mrandom.h"

namespace {

// For literals that are known to decode: value() is taken without looking at the result first.
Value json(const char* text) {
    return jsonDecode(text).value();
}

TEST(Func, FmtTableKV2NumberValues) {
    struct Case {
        const char* text;
        Value expected;
    };
    // Leading zeros, hexadecimal, exponents and surrounding blanks are accepted, but the whole
    // text has to be a number: "12abc" and "1,5" stay texts. So do inf and nan, which a plain C
    // conversion would accept.
    const Case cases[] = {
        {"00123", Value(123)},   {"0x10", Value(16)},       {"1e3", Value(1000.0)},
        {" 7 ", Value(7)},       {"inf", Value("inf")},     {"nan", Value("nan")},
        {"-inf", Value("-inf")}, {"12abc", Value("12abc")}, {"1,5", Value("1,5")},
        {"", Value("")},         {"-2.5", Value(-2.5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The same text goes in once as a value and once as a key, so one call covers both
        // conversions.
        Value out = fmtTableKV2Number(makeMap({{"v", c.text}, {c.text, "k"}}));
        Value v = out.get("v");
        EXPECT_EQ(v.kind(), c.expected.kind());
        EXPECT_EQ(v, c.expected);
        // Keys follow the same rule; an integral number becomes an integer key.
        Value key = c.expected.isString() ? c.expected : c.expected.normalizedKey();
        EXPECT_EQ(out.get(key), Value("k"));
    }
}

TEST(Func, FmtTableKV2NumberInDepth) {
    Value reply = json(R"({"1001":"00123","name":"abc","list":["1","2",{"3":"4"}],"ok":true})");
    Value out = fmtTableKV2Number(reply);
    EXPECT_TRUE(deepEquals(out, makeMap({{1001, 123},
                                         {"name", "abc"},
                                         {"list", makeList({1, 2, makeMap({{3, 4}})})},
                                         {"ok", true}})))
        << jsonEncode(out);
    // The argument is not changed.
    EXPECT_EQ(reply.get("1001"), Value("00123"));
    // A value that is not a table is converted too, and a boolean passes through.
    EXPECT_EQ(fmtTableKV2Number(Value("42")), Value(42));
    EXPECT_EQ(fmtTableKV2Number(Value(true)), Value(true));
}

// The server link reads replies with the decoder's one-pass form; it must agree with converting
// a plain decode.
TEST(Func, FmtTableKV2NumberAgreesWithTheDecodersNumbers) {
    // In the second text the keys "01" and "1" both become 1, so the two routes must also settle
    // such a collision in the same way.
    for (const char* text :
         {R"({"code":"0","data":{"10":{"1":"5","x":["1","a","-2.5e1"]},"s":" 7 ","n":"nan"}})",
          R"([["0x10","00123"],{"01":"a","1":"b"},"1,5","12abc",true])"}) {
        SCOPED_TRACE(text);
        Value viaHelper = fmtTableKV2Number(jsonDecode(text).value());
        Value inOnePass = jsonDecode(text, JsonNumbers::FromText).value();
        EXPECT_TRUE(deepEquals(viaHelper, inOnePass))
            << jsonEncode(viaHelper) << " vs " << jsonEncode(inOnePass);
    }
}

TEST(Func, KeyConversionsRoundTrip) {
    // 1234567890123456789 is beyond 2^53, so a key that passed through a double on the way to text
    // or back would lose its last digits. The nested map checks that keys are converted at depth.
    Value m = makeMap(
        {{1, "a"}, {2.5, makeMap({{3, true}})}, {"x", 1}, {int64_t{1234567890123456789}, 0}});
    Value s = keyToString(m);
    EXPECT_EQ(s.get("1"), Value("a"));
    EXPECT_EQ(s.get("2.5").get("3"), Value(true));
    EXPECT_EQ(s.get("1234567890123456789"), Value(0));
    s.asTable().forEach([](const Value& k, const Value&) { EXPECT_TRUE(k.isString()); });
    // "x" is not numeric and has to stay a text for the round trip to give back the original map.
    Value back = keyToNumber(s);
    EXPECT_TRUE(deepEquals(back, m)) << jsonEncode(back);
    // keyToNumber leaves values alone.
    EXPECT_EQ(keyToNumber(makeMap({{"7", "8"}})).get(7), Value("8"));
    EXPECT_EQ(jsonEncodeMap(makeMap({{1, 2}, {3, 4}})), R"({"1":2,"3":4})");
}

TEST(Func, ConversionsRefuseCycles) {
    Value a = makeTable();
    // Makes the table a member of itself, so a conversion that simply followed members would never
    // end.
    a.set("self", a);
    EXPECT_THROW(keyToString(a), ValueKindError);
    EXPECT_THROW(fmtTableKV2Number(a), ValueKindError);
    // Undoes the cycle, so the table no longer holds itself when the test ends.
    a.set("self", Value());
}

TEST(Func, CheckTableData) {
    Value list = makeList({makeList({1001, 5}), makeList({1002, 1})});
    Value pair = makeList({1001, 5});
    Value empty = makeTable();
    struct Case {
        const char* name;
        Value in, def;
        Value expected;  // nil: the input itself
        bool isTable;
    };
    // The goal is a list of lists: 1001 becomes [[1001]], the pair [1001, 5] becomes [[1001, 5]],
    // and a list of pairs stays as it is. isTable is true only for that last form. A default
    // replaces nil or false and comes back without wrapping; zero is data and does not trigger it.
    const Case twoLevel[] = {
        {"single id", 1001, {}, json("[[1001]]"), false},
        {"zero", 0, {}, json("[[0]]"), false},
        {"one pair", pair, {}, makeList({pair}), false},
        {"list of pairs", list, {}, Value(), true},
        {"empty", empty, {}, makeList({empty}), false},
        {"nil with default", {}, "d", "d", false},
        {"false with default", false, "d", "d", false},
        {"nil", {}, {}, makeList({makeTable()}), false},
    };
    for (const Case& c : twoLevel) {
        SCOPED_TRACE(c.name);
        CheckedData r = checkTable2Data(c.in, c.def);
        EXPECT_EQ(r.isTable, c.isTable);
        if (c.expected.isNil()) {
            EXPECT_EQ(r.data, c.in);
        } else {
            EXPECT_TRUE(deepEquals(r.data, c.expected)) << jsonEncode(r.data);
        }
        // A wrapped table sits at index 1 of the result, since lists count from 1.
        if (c.in.isTable() && !c.isTable) {
            EXPECT_EQ(r.data.get(1), c.in);
        }
    }
    // The one-level form wraps a plain value once, returns a table as it is, and gives an empty
    // table for nil.
    CheckedData one = checkTableData(7);
    EXPECT_TRUE(deepEquals(one.data, makeList({7})));
    EXPECT_FALSE(one.isTable);
    EXPECT_EQ(checkTableData(pair).data, pair);
    EXPECT_TRUE(checkTableData(Value()).data.asTable().empty());
}

TEST(Func, TableGetRandomIsReproducible) {
    // Builds a new list on each call because drawing without repetition shortens the list it is
    // given.
    auto list = [] { return makeList({10, 20, 30, 40, 50}); };
    // The expected picks hold for seed 5 and for this number of draws. A change in how often the
    // helper asks the generator changes them even if the choice stays random.
    MyRandom rng(5);
    Value l = list();
    Value picked = tableGetRandom(rng, l, 2);
    EXPECT_EQ(picked, l);  // reduced in place
    EXPECT_TRUE(deepEquals(picked, makeList({30, 20})));

    MyRandom one(5);
    Value two = makeList({10, 20});
    EXPECT_TRUE(deepEquals(tableGetRandom(one, two, 1), makeList({20})));

    // With repetition more items can be drawn than the list has, here 3 from 2, and the result is
    // a separate list.
    MyRandom rep(5);
    Value pair = makeList({7, 8});
    Value three = tableGetRandom(rep, pair, 3, Repeat::Yes);
    EXPECT_NE(three, pair);
    EXPECT_TRUE(deepEquals(three, makeList({7, 8, 8})));

    // Without repetition, asking for 3 of 2 items gives back the list itself. Neither a count of 0
    // nor an empty list is an error.
    MyRandom other(5);
    Value small = makeList({1, 2});
    EXPECT_EQ(tableGetRandom(other, small, 3), small);
    EXPECT_TRUE(tableGetRandom(other, list(), 0).asTable().empty());
    EXPECT_TRUE(tableGetRandom(other, makeTable(), 1).asTable().empty());
}

TEST(Func, Table2DataCountAndPaths) {
    EXPECT_EQ(getTable2DataCount(makeMap({{"a", makeList({1, 2})}, {"b", 5}, {"c", makeTable()}})),
              3);
    EXPECT_EQ(isSpineFilePath("res/spine/hero.skel"), Value(true));
    // The result is not a plain boolean: this ending gives a number, .skel gives true and another
    // ending gives nil.
    EXPECT_EQ(isSpineFilePath("res/spine/hero.json"), Value(15));
    EXPECT_TRUE(isSpineFilePath("res/img/a.png").isNil());
    // The literal is split before A because a hexadecimal escape takes every hex digit that
    // follows, so \xADA would be read as one escape. Each byte is printed with a space after it,
    // the last one included.
    EXPECT_EQ(hexText("\xE4\xB8\xAD"
                      "A"),
              "E4 B8 AD 41 ");
}

TEST(Func, DumpMarksRepeatsAndDepth) {
    Value inner = makeMap({{"n", 1}});
    // a and b hold the same table, so the dump prints it under a and only refers back to .a under
    // b. This relies on a being visited first. With a depth of 1 the members of deep are listed,
    // but x is cut short.
    Value v = makeMap({{"a", inner},
                       {"b", inner},
                       {"class", "X"},
                       {"deep", makeMap({{"x", makeMap({{"y", 1}})}})}});
    std::string text = dumpText(v, "t", 1);
    EXPECT_NE(text.find("tag:t"), std::string::npos);
    EXPECT_NE(text.find("+a\n    +n [integer 1]"), std::string::npos) << text;
    EXPECT_NE(text.find("+b {.a}"), std::string::npos) << text;
    EXPECT_NE(text.find("+x ... [table]"), std::string::npos) << text;
    EXPECT_EQ(text.find("class"), std::string::npos);
    EXPECT_NE(dumpText(v, "", 9, ShowClass::Yes).find("+class"), std::string::npos);

    // 5000 items of 26 characters make 130000, far above the size at which the dump has to stop.
    Value big = makeTable();
    for (int i = 0; i < 5000; ++i)
        big.asTable().append("a long enough line of text");
    std::string cut = dumpText(big);
    EXPECT_NE(cut.find(" ... more"), std::string::npos);
    EXPECT_LT(cut.size(), 50100u);
}

}  // namespace
