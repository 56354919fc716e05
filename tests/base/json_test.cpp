/*
 * Pins down how values become JSON text and how text becomes values: the form jsonEncode picks for
 * tables and numbers, what jsonDecode does with nulls, big integers and repeated names, and where
 * it places errors. Strict reading is checked by the kind and path of its fault, and
 * jsonDecodeReleasing by whether it empties the text it was given. Results are often encoded again
 * for comparison, because the written form also shows the order of members and whether a table
 * counts as a list.
 */
#include "base/json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <string>
#include <vector>

namespace {

TEST(JsonWrite, WireRules) {
    // A table is written as an array only if its keys run from 1 to its count. These two break
    // that rule in different ways: one has a hole at 2, the other has a single key that is not 1.
    Ref<Table> gap = Table::make();
    gap->set(1, "a");
    gap->set(3, "c");
    Ref<Table> onlyTwo = Table::make();
    onlyTwo->set(2, "b");
    struct Case {
        const char* name;
        Value value;
        const char* json;
    };
    // Reals are written with 14 significant digits, so a third ends after fourteen 3s and 3.0
    // becomes "3", while integers keep all their digits. Infinity has no JSON form and turns into
    // null. An empty table could be either a list or a map; it is written as {}.
    const Case cases[] = {
        {"sequence is an array", makeList({1, 2, 3}), "[1,2,3]"},
        {"only key 1 is an array", makeList({"x"}), "[\"x\"]"},
        {"empty table is an object", makeTable(), "{}"},
        {"gaps make an object", Value(gap), "{\"1\":\"a\",\"3\":\"c\"}"},
        {"a lone key 2 is an object", Value(onlyTwo), "{\"2\":\"b\"}"},
        {"mixed keys make an object", makeMap({{1, 1}, {"a", 2}}), "{\"1\":1,\"a\":2}"},
        {"one third", Value(1.0 / 3), "0.33333333333333"},
        {"two and a half", Value(2.5), "2.5"},
        {"integral real", Value(3.0), "3"},
        {"big integer in full", Value(int64_t{1234567890123456789}), "1234567890123456789"},
        {"negative integer", Value(-42), "-42"},
        {"real key", makeMap({{2.5, true}}), "{\"2.5\":true}"},
        {"slash not escaped", Value("a/b"), "\"a/b\""},
        {"escapes", Value(std::string("q\"b\\n\n\t\x01\x1f", 9)),
         "\"q\\\"b\\\\n\\n\\t\\u0001\\u001f\""},
        {"utf8 passes through", Value("\xe4\xb8\xad"), "\"\xe4\xb8\xad\""},
        {"infinity is null", Value(HUGE_VAL), "null"},
        {"nil", Value(), "null"},
        {"booleans", makeList({true, false}), "[true,false]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(jsonEncode(c.value), c.json);
    }
}

TEST(JsonWrite, CycleIsRefused) {
    Value t = makeTable();
    // The table now contains itself, so writing it would never end; the encoder has to notice this
    // and throw.
    t.set("self", t);
    EXPECT_THROW(jsonEncode(t), ValueKindError);
    t.set("self", Value());  // break the cycle so the table is freed
}

TEST(JsonRead, NullAndIntegerRules) {
    // A null member is left out, but a null in an array still takes up its place: [1,null,3] keeps
    // keys 1 and 3, hence size 2 and length 1. An integer stays one up to INT64_MAX; "huge" is
    // above that and becomes a real, as does a number with a fraction or an exponent, even the
    // integral 1e3.
    auto r = jsonDecode(R"({"a":null,"b":[1,null,3],"big":9223372036854775807,
        "huge":18446744073709551615,"real":1.5,"exp":1e3,"neg":-7,"s":"x\/y\u4e2d"})");
    ASSERT_TRUE(r.ok()) << r.error().message;
    const Value& v = r.value();
    EXPECT_FALSE(v.asTable().has("a"));
    Value b = v.get("b");
    EXPECT_EQ(b.asTable().size(), 2u);
    EXPECT_EQ(b.asTable().length(), 1u);
    EXPECT_EQ(b.get(3).asInt(), 3);
    EXPECT_TRUE(v.get("big").isInt());
    EXPECT_EQ(v.get("big").asInt(), INT64_MAX);
    EXPECT_TRUE(v.get("huge").isReal());
    EXPECT_TRUE(v.get("real").isReal());
    EXPECT_TRUE(v.get("exp").isReal());
    EXPECT_EQ(v.get("neg").asInt(), -7);
    EXPECT_EQ(v.get("s").asString(), "x/y\xe4\xb8\xad");
    auto top = jsonDecode("null");
    ASSERT_TRUE(top.ok());
    EXPECT_TRUE(top.value().isNil());
}

TEST(JsonRead, ObjectKeysStayTextInDocumentOrder) {
    auto r = jsonDecode(R"({"10":1,"2":2,"b":3,"a":4})");
    ASSERT_TRUE(r.ok());
    std::string order;
    r.value().asTable().forEach([&](const Value& k, const Value&) {
        EXPECT_TRUE(k.isString());
        order += std::string(k.asString()) + ",";
    });
    // Neither sorting by number nor by letter gives this order, so it can only come from the text.
    // The keys stay strings even where they look like numbers.
    EXPECT_EQ(order, "10,2,b,a,");
}

TEST(JsonRead, MalformedInputGivesErrorWithPosition) {
    struct Case {
        const char* name;
        std::string text;
        size_t position;
    };
    // Positions are byte offsets from 0. Cut-off input is reported at its end: the six bytes of
    // {"a":1 give 6. A bad escape is placed at the character that spoils it, which in ["a\q"] is
    // the q at 4, and a bad word at its first letter. With 10000 open brackets, offset
    // kJsonMaxDepth is the first bracket beyond the allowed depth.
    const Case cases[] = {
        {"empty", "", 0},
        {"truncated object", R"({"a":1)", 6},
        {"truncated string", R"(["abc)", 5},
        {"bad escape", R"(["a\q"])", 4},
        {"bad unicode escape", R"(["\u12g4"])", 6},
        {"invalid utf-8", "[\"a\xff\"]", 3},
        {"overlong utf-8", "[\"\xc0\xaf\"]", 2},
        {"trailing garbage", "[1] x", 4},
        {"missing colon", R"({"a" 1})", 5},
        {"bare word", "[tru]", 1},
        {"leading zero", "[01]", 2},
        {"control char in string", "[\"a\nb\"]", 3},
        {"nested too deep", std::string(10000, '['), kJsonMaxDepth},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = jsonDecode(c.text);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().position, c.position) << r.error().message;
        EXPECT_NE(r.error().message.find("invalid JSON"), std::string::npos);
    }
}

TEST(Json, RoundTripsNestedData) {
    // The order id is larger than 2^53, so it would lose digits if it went through a double on the
    // way. The empty table is here because it is written as {} and must come back as an empty
    // table.
    Value original = makeMap({
        {"player",
         makeMap({{"id", int64_t{100000123456789}}, {"name", "Hero \"One\""}, {"vip", 3}})},
        {"cards", makeList({makeList({1, 5, 2}), makeList({2, 3, 1})})},
        {"ratio", 0.125},
        {"orderId", int64_t{7012345678901234567}},
        {"flags", makeList({true, false})},
        {"empty", makeTable()},
    });
    std::string text = jsonEncode(original);
    auto back = jsonDecode(text);
    ASSERT_TRUE(back.ok());
    EXPECT_TRUE(deepEquals(back.value(), original)) << text;
    // Encoding the result again must give the same text, which checks the order of members along
    // with their values.
    EXPECT_EQ(jsonEncode(back.value()), text);
    // Only the values are compared for the pretty style; its layout is not fixed here.
    auto pretty = jsonDecode(jsonEncode(original, JsonStyle::Pretty));
    ASSERT_TRUE(pretty.ok());
    EXPECT_TRUE(deepEquals(pretty.value(), original));
}

// A text that strict reading refuses: the fault's kind, its path and the error's message.
struct StrictFault {
    const char* text;
    JsonFault::Kind kind;
    // Steps from the root to the fault: a string for a member name, a number counted from 1 for a
    // place in an array.
    std::vector<Value> path;
    const char* message;
};

// Reads each text strictly and checks message, kind and path. The path sizes are asserted before
// the loop so that indexing stays in range. A failed ASSERT returns from this helper only: the
// remaining cases are skipped, but the calling test goes on.
void expectStrictFaults(std::span<const StrictFault> cases, JsonRootKeys rootKeys) {
    for (const StrictFault& c : cases) {
        SCOPED_TRACE(c.text);
        JsonFault fault;
        auto r = jsonDecodeStrict(c.text, &fault, rootKeys);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().message, c.message);
        EXPECT_EQ(fault.kind, c.kind);
        ASSERT_EQ(fault.path.size(), c.path.size());
        for (size_t i = 0; i < c.path.size(); ++i)
            EXPECT_EQ(fault.path[i], c.path[i]) << i;
    }
}

TEST(JsonRead, StrictReadingRefusesNullAndRepeatedNames) {
    using Kind = JsonFault::Kind;
    // In the fourth case the null is under "10", then "w", then the second array element, then
    // "x", so the path is {"10", "w", 2, "x"}; "10" stays a string because it is a name. A name
    // given twice is refused even when both values are equal, as in {"a":1,"a":1}.
    const StrictFault cases[] = {
        {"null", Kind::Null, {}, "null"},
        {R"({"a":1,"b":null})", Kind::Null, {"b"}, R"(null at ["b"])"},
        {R"([1,[2,null]])", Kind::Null, {2, 2}, R"(null at [2][2])"},
        {R"({"10":{"w":[[1,2],{"x":null}]}})",
         Kind::Null,
         {"10", "w", 2, "x"},
         R"(null at ["10"]["w"][2]["x"])"},
        {R"({"a":1,"a":1})", Kind::RepeatedName, {"a"}, R"(a repeated member name at ["a"])"},
        {R"({"1":{"k":1,"j":2,"k":3}})",
         Kind::RepeatedName,
         {"1", "k"},
         R"(a repeated member name at ["1"]["k"])"},
        {R"([{"x":[{"y":1,"y":2}]}])",
         Kind::RepeatedName,
         {1, "x", 1, "y"},
         R"(a repeated member name at [1]["x"][1]["y"])"},
    };
    expectStrictFaults(cases, JsonRootKeys::Names);
    // "1" and "1.0" are two names to JSON; only the store reads them as one key.
    const char* clean = R"({"1":{"a":[1,2.5,"x"],"b":{}},"1.0":[],"2":true})";
    auto strict = jsonDecodeStrict(clean);
    ASSERT_TRUE(strict.ok()) << strict.error().message;
    // Without a fault, strict reading must give the same value as the lenient reader.
    EXPECT_TRUE(deepEquals(strict.value(), jsonDecode(clean).value()));

    JsonFault fault;
    // Starts from a different kind so that the check below proves the call itself sets Invalid.
    // Broken syntax is located by the error's position, and the path stays empty.
    fault.kind = Kind::Null;
    auto invalid = jsonDecodeStrict(R"({"a":1)", &fault);
    ASSERT_FALSE(invalid.ok());
    EXPECT_EQ(invalid.error().position, 6u);
    EXPECT_EQ(fault.kind, Kind::Invalid);
    EXPECT_TRUE(fault.path.empty());
}

TEST(JsonRead, StrictReadingCanKeyTheRootByNumbers) {
    using Kind = JsonFault::Kind;
    // "7" and "7.0" differ as names but both read as the number 7, so the path holds the number.
    // The same spelling twice is caught as a repeated name instead, and its path holds the string
    // "7".
    const StrictFault cases[] = {
        {R"({"7":{},"7.0":{}})",
         Kind::RepeatedNumber,
         {7},
         "two member names of one number at [7]"},
        {R"({"7":{},"7":{}})", Kind::RepeatedName, {"7"}, R"(a repeated member name at ["7"])"},
        // A fault of another kind is reported first, wherever it is.
        {R"({"7":{},"7.0":{},"8":null})", Kind::Null, {"8"}, R"(null at ["8"])"},
        {R"({"1":{},"01":{},"2":{"a":1,"a":2}})",
         Kind::RepeatedName,
         {"2", "a"},
         R"(a repeated member name at ["2"]["a"])"},
        {R"({"05":{"a":null}})", Kind::Null, {"05", "a"}, R"(null at ["05"]["a"])"},
    };
    expectStrictFaults(cases, JsonRootKeys::Numbers);
    // Only the root's names: members further down keep theirs, and an array keeps its keys.
    auto rows = jsonDecodeStrict(R"({"2":{"9":"x"},"1":{"9":"y"},"b":{},"2.5":{}})", nullptr,
                                 JsonRootKeys::Numbers);
    ASSERT_TRUE(rows.ok()) << rows.error().message;
    // The text has row 2 before row 1, yet they are written as 1, 2: with number keys they form a
    // run from 1 that goes ahead of "b" and 2.5. The name "b" reads as no number and stays a
    // string, which also keeps the whole table an object.
    EXPECT_EQ(jsonEncode(*rows), R"({"1":{"9":"y"},"2":{"9":"x"},"b":{},"2.5":{}})");
    EXPECT_TRUE(rows->getPath({2, "9"}).isString());
    EXPECT_TRUE(rows->get(2.5).isTable());
    auto list = jsonDecodeStrict(R"([{"1":2}])", nullptr, JsonRootKeys::Numbers);
    ASSERT_TRUE(list.ok());
    // If the inner "1" had become a number, its table would have the single key 1, count as a
    // list, and be written as [[2]].
    EXPECT_EQ(jsonEncode(*list), R"([{"1":2}])");
}

TEST(JsonRead, NumbersFromTextInOnePass) {
    // FromText turns strings that read as numbers into numbers, in keys and in values at every
    // depth here. Leading zeros and spaces around the digits are accepted, so "00123" gives 123
    // and " 9 " gives 9, but "inf" and "true" stay strings.
    const char* text = R"({"1001":"00123","name":"abc","inf":"inf","list":["1","2.5","x"],
        "nested":{"7":{"8":" 9 "}},"flag":"true"})";
    auto r = jsonDecode(text, JsonNumbers::FromText);
    ASSERT_TRUE(r.ok());
    const Value& v = r.value();
    EXPECT_TRUE(v.get(1001).isInt());
    EXPECT_EQ(v.get(1001).asInt(), 123);
    EXPECT_EQ(v.getString("name"), "abc");
    EXPECT_EQ(v.getString("inf"), "inf");
    EXPECT_TRUE(deepEquals(v.get("list"), makeList({1, 2.5, "x"})));
    EXPECT_EQ(v.getPath({"nested", 7, 8}).asInt(), 9);
    EXPECT_EQ(v.getString("flag"), "true");
    // Read without FromText, the same text keeps its key as a string.
    EXPECT_TRUE(jsonDecode(text).value().get("1001").isString());
}

TEST(JsonRead, RepeatedKeysKeepTheFirstPlaceAndTheLastValue) {
    struct Case {
        const char* name;
        const char* text;
        JsonNumbers numbers;
        const char* written;
    };
    // With FromText, "1" and "01" are one key: the later "y" replaces "x" but stays in front of
    // "b". "1" and "1.0" also merge, leaving only key 1, so the result is a list with one item. A
    // null first member leaves key 2 alone, which is no list. Read as written, the keys stay
    // strings and the table stays an object even for "1" and "2".
    const Case cases[] = {
        {"a text key twice", R"({"a":1,"b":2,"a":3})", JsonNumbers::AsWritten, R"({"a":3,"b":2})"},
        {"two texts of one number", R"({"1":"x","b":2,"01":"y"})", JsonNumbers::FromText,
         R"({"1":"y","b":2})"},
        {"1 and 1.0", R"({"1":"a","1.0":"b"})", JsonNumbers::FromText, R"(["b"])"},
        {"keys 1..n", R"({"1":"a","2":"b","3":"c"})", JsonNumbers::FromText, R"(["a","b","c"])"},
        {"keys 1..n out of order", R"({"3":"c","1":"a","2":"b"})", JsonNumbers::FromText,
         R"(["a","b","c"])"},
        {"key 1 then a gap", R"({"1":"a","3":"c","x":0})", JsonNumbers::FromText,
         R"({"1":"a","3":"c","x":0})"},
        {"a null first member", R"({"1":null,"2":"b"})", JsonNumbers::FromText, R"({"2":"b"})"},
        {"keys 1..n as written", R"({"1":"a","2":"b"})", JsonNumbers::AsWritten,
         R"({"1":"a","2":"b"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = jsonDecode(c.text, c.numbers);
        ASSERT_TRUE(r.ok()) << r.error().message;
        EXPECT_EQ(jsonEncode(r.value()), c.written);
    }
}

// Small texts go through the shared parser, larger ones into an arena, the largest through a
// parser of their own: all read alike, and their errors are placed alike.
TEST(JsonRead, TextsOfEverySizeReadAlike) {
    for (int records : {10, 300, 20000}) {
        SCOPED_TRACE(records);
        Value list = makeTable();
        for (int i = 1; i <= records; ++i) {
            // The count is stored as a string so that the two modes differ: reading as written
            // must give it back with its quotes, while FromText makes it a number. With 300
            // records the last one is "2100" and reads as 2100.
            list.asTable().append(makeMap({{"id", i},
                                           {"name", "record number " + std::to_string(i)},
                                           {"count", std::to_string(i * 7)},
                                           {"parts", makeList({i, 2.5, true, "p"})}}));
        }
        const std::string text = jsonEncode(makeMap({{"list", list}, {"n", records}}));
        auto asWritten = jsonDecode(text);
        ASSERT_TRUE(asWritten.ok()) << asWritten.error().message;
        EXPECT_EQ(jsonEncode(asWritten.value()), text);
        auto fromText = jsonDecode(text, JsonNumbers::FromText);
        ASSERT_TRUE(fromText.ok());
        EXPECT_EQ(fromText.value().getPath({"list", records, "count"}).asInt(), records * 7);
        // The added space sits at offset text.size(), so the stray x, where the error belongs, is
        // one further.
        auto bad = jsonDecode(text + " x");
        ASSERT_FALSE(bad.ok());
        EXPECT_EQ(bad.error().position, text.size() + 1);
    }
}

// A large text that the one-pass reader reads whole, with the asked root member, goes while it is
// read; every other text stays for its caller. What is read is what jsonDecode reads either way.
TEST(JsonRead, ALargeTextIsReleasedWhileReadOnlyWhenItReadsWhole) {
    // Records of long texts: large enough to be released, few values to read.
    const std::string words(2000, 'w');
    std::string records;
    // Stops at 17 MiB. A record takes more than 2000 bytes, so that is fewer than 9000 records.
    // The numbers inside are strings, which gives FromText something to convert.
    for (int i = 0; records.size() < (size_t{17} << 20); ++i)
        records += (i ? ",\"" : "\"") + std::to_string(10000 + i) + "\":[\"" +
                   std::to_string(i * 7) + "\",{\"lv\":3,\"state\":\"2\"},\"" + words + "\"]";
    const std::string data = "\"data\":{" + records + "}";
    // The text goes only if the root's own "code" is a number equal to 0, written 0 or 0.0. The
    // string "0" does not count, although FromText would read it as a number, and neither does a
    // "code" further down. Of two codes the later decides, so 0 followed by 3 keeps the text, but
    // a later null does not undo the 0. With an empty member name no such condition applies.
    const struct {
        const char* name;
        std::string text;
        std::string_view member;
        bool released;
    } cases[] = {
        {"a success", "{\"code\":0," + data + "}", "code", true},
        {"no member asked", "[{" + data + "}]", "", true},
        {"the code as a real", "{\"code\":0.0," + data + "}", "code", true},
        {"a null code after it", "{\"code\":0," + data + ",\"code\":null}", "code", true},
        {"a refusal", "{\"code\":5," + data + "}", "code", false},
        {"the later code wins", "{\"code\":0," + data + ",\"code\":3}", "code", false},
        {"the code as a text", "{\"code\":\"0\"," + data + "}", "code", false},
        {"no code", "{" + data + "}", "code", false},
        {"the code deeper down", "{\"x\":{\"code\":0}," + data + "}", "code", false},
        {"a text the one-pass reader leaves", "{\"code\":0," + data + ",\"s\":\"\\ud83d\\ude00\"}",
         "code", false},
        {"invalid", "{\"code\":0," + data + ",}", "code", false},
        {"a small text", "{\"code\":0,\"data\":{\"1\":\"7\"}}", "code", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<Value> expected = jsonDecode(c.text, JsonNumbers::FromText);
        // The call may empty its argument, so it works on a copy and c.text remains for the
        // comparison.
        std::string text = c.text;
        const Result<Value> read = jsonDecodeReleasing(text, JsonNumbers::FromText, c.member, 0);
        EXPECT_EQ(text.empty(), c.released);
        if (!c.released) {
            // A text that is kept must be whole, not partly consumed, because the caller may still
            // need it.
            EXPECT_EQ(text, c.text);
        }
        ASSERT_EQ(read.ok(), expected.ok());
        // For invalid text both readers must fail at the same place, and there is no value left to
        // compare.
        if (!read) {
            EXPECT_EQ(read.error().position, expected.error().position);
            continue;
        }
        EXPECT_TRUE(deepEquals(*read, *expected));
    }
}

}  // namespace
