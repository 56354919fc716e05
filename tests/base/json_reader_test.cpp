#include "base/json_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/file.h"
#include "base/number.h"

namespace {

// The text of a value in walk order, with reals to the bit: equal texts, equal values walked
// alike.
std::string walked(const Value& v) {
    if (const Table* t = v.tablePtr()) {
        std::string out = "{";
        t->forEach([&](const Value& k, const Value& child) {
            out += walked(k) + ":" + walked(child) + ",";
        });
        return out + "}";
    }
    if (v.isReal()) return "r" + numberToText17(v.asNumber());
    if (v.isString()) return "s\"" + std::string(v.asString()) + "\"";
    return std::string(v.kindName()) + ":" + v.describe();
}

// The reader must give what simdjson's document gives, walked in the same order, or give up.
void expectAsDocument(const std::string& text, JsonNumbers numbers, JsonStrict strict,
                      bool readable) {
    SCOPED_TRACE(text);
    Value direct;
    const bool read = jsonReadDirect(text, numbers, strict, JsonRootKeys::Names, direct);
    EXPECT_EQ(read, readable);
    if (!read) {
        EXPECT_TRUE(direct.isNil());
        return;
    }
    auto document = jsonDecodeThroughDocument(text, numbers);
    ASSERT_TRUE(document.ok());
    EXPECT_EQ(walked(direct), walked(*document));
}

TEST(JsonReadDirect, ReadsAsTheDocumentOrGivesUp) {
    const struct {
        const char* text;
        bool readable;
    } cases[] = {
        {R"({"a": 1, "b": [true, false, "x"], "c": {"d": -2.5e3}})", true},
        {R"([1, -7, 0, 0.1, 1E5, 1e-3, -0.0, 123456789012345678, 1.7976931348623157e308])", true},
        {R"([5e-324, 2.2250738585072014e-308, 0.30000000000000004, 9007199254740993.0])", true},
        {R"(["q\"b\\n\/\b\f\n\r\t", "\u0041\u00e9\u4e2d\u0000", "中文 ok"])", true},
        {R"({"a_long_cell_name_1": 1, "a_long_cell_name_2": 2, "a_long_cell_name_1x": 3})", true},
        {R"([{"a_long_cell_name_1": 1}, {"a_long_cell_name_1": 2}])", true},
        {R"({"k1":1,"k2":2,"k3":3,"k4":4,"k5":5,"k6":6,"k7":7,"k8":8,"k9":9,"k10":10})", true},
        {"  [ ]  ", true},
        {"{}", true},
        {"\"text\"", true},
        {"7", true},
        // Left to the document: integers past 18 digits, -0, surrogates, out of range.
        {"[1234567890123456789]", false},
        {"[-0]", false},
        {R"(["\ud83d\ude00"])", false},
        {"[1e400]", false},
        // Not JSON.
        {"", false},
        {"[1,]", false},
        {R"({"a": 1,})", false},
        {"[01]", false},
        {"[1 2]", false},
        {"[tru]", false},
        {"[1.]", false},
        {"[.5]", false},
        {"[+1]", false},
        {R"(["\x"])", false},
        {"[\"a\tb\"]", false},
        {"[1] x", false},
        {R"({"a" 1})", false},
        {R"({a: 1})", false},
        {"[", false},
    };
    for (const auto& c : cases) {
        for (JsonNumbers numbers : {JsonNumbers::AsWritten, JsonNumbers::FromText})
            expectAsDocument(c.text, numbers, JsonStrict::No, c.readable);
    }
}

TEST(JsonReadDirect, NullsAndRepeatedNamesAsTheDocumentWhenLenient) {
    const char* texts[] = {
        R"([1, null, 3, null])",
        R"([null, 2])",
        R"({"a": null, "b": 2})",
        R"({"a": 1, "b": 2, "a": 3})",
        R"({"k1":1,"k2":2,"k3":3,"k4":4,"k5":5,"k6":6,"k7":7,"k8":8,"k9":9,"k1":0})",
        "null",
    };
    for (const char* text : texts) {
        expectAsDocument(text, JsonNumbers::AsWritten, JsonStrict::No, true);
        expectAsDocument(text, JsonNumbers::FromText, JsonStrict::No, true);
        expectAsDocument(text, JsonNumbers::AsWritten, JsonStrict::Yes, false);
    }
}

TEST(JsonReadDirect, NumberKeysAsTheDocument) {
    const char* texts[] = {
        R"({"1": "a", "2": "b", "3": "c"})",
        R"({"2": "b", "1": "a", "x": "1.5"})",
        R"({"1.0": 1, "2.5": 2, "-3": 3, "07": 4, "1e2": 5})",
        R"({"1": 1, "1.0": 2})",
        // Keyed 1 to the count: in order, out of order, with a key twice, after a null.
        R"({"1": {"x": 1}, "2": [1, "a long text past the short size"], "3": "3", "4": null})",
        R"({"1": "a", "3": "c", "2": "b", "4": "d"})",
        R"({"1": "a", "1": "b", "3": "c"})",
        R"({"1": "a", "2": null, "2": "b"})",
        R"({"1": 1, "2.0": 2, "3": 3})",
        R"([{"1": [{"1": 1, "2": 2}], "2": {"1": "x"}}, {"1": 0}])",
        // A run keyed 1, 2, ... among other members: before, between and after it, or one that
        // would continue it or stands twice.
        R"({"0": "a", "1": "b", "2": "c", "3": "d"})",
        R"({"1": 3, "4": 1, "6": 2})",
        R"({"x": 1, "1": 2, "y": "a long text past the short size", "2.0": 4, "-1": 5})",
        R"({"1": 1, "2": 2, "3": 3, "x": 4, "x": 5})",
        R"({"1": 1, "a": 2, "1": 3})",
        R"({"1": 1, "a": 2, "2": 3, "3": 4, "0": 5, "0": 6})",
        R"({"5": 5, "1": 1, "2": 2, "3": 3, "4": 4})",
        R"({"1": 0, "k1": 1, "k2": 2, "k3": 3, "k4": 4, "k5": 5, "k6": 6, "k7": 7, "k8": 8})",
        R"({"1": 0, "k1": 1, "k2": 2, "k3": 3, "k4": 4, "k5": 5, "k6": 6, "k7": 7, "k8": 8, "k9": 9})",
    };
    for (const char* text : texts)
        expectAsDocument(text, JsonNumbers::FromText, JsonStrict::No, true);
}

TEST(JsonReadDirect, RowKeysOfDesignTables) {
    // Rows keyed by the numbers their names read as; two names of one number are left to the
    // document, which names the fault.
    Value rows;
    ASSERT_TRUE(jsonReadDirect(R"({"2": {"a": 1}, "1": {"a": 2}, "x": {}})", JsonNumbers::AsWritten,
                               JsonStrict::Yes, JsonRootKeys::Numbers, rows));
    EXPECT_EQ(rows.get(1).getInt("a"), 2);
    EXPECT_EQ(rows.get(2).getInt("a"), 1);
    EXPECT_TRUE(rows.get("x").isTable());
    EXPECT_TRUE(rows.get("1").isNil());
    EXPECT_FALSE(jsonReadDirect(R"({"7": {}, "7.0": {}})", JsonNumbers::AsWritten, JsonStrict::Yes,
                                JsonRootKeys::Numbers, rows));
    EXPECT_TRUE(rows.isNil());
}

TEST(JsonReadDirect, ShippedDesignTablesAsTheDocument) {
    namespace fs = std::filesystem;
    size_t files = 0;
    for (const char* ns : {"common", "data"}) {
        for (const auto& entry : fs::directory_iterator(fs::path(GAME_RES_DIR) / "config" / ns)) {
            auto text = readWholeFile(entry.path().string());
            ASSERT_TRUE(text.ok()) << entry.path();
            expectAsDocument(*text, JsonNumbers::AsWritten, JsonStrict::Yes, true);
            ++files;
        }
    }
    EXPECT_GT(files, 100u);
}

// Containers far larger than the members' stack keeps between texts: it grows while the members of
// the containers around them wait on it, gives its room back after them, and the next texts,
// large and small, read as before.
TEST(JsonReadDirect, ContainersLargerThanTheKeptStackReadAsTheDocument) {
    std::string big = R"([{"before": {"x": [1, 2]}, "names": {)";
    for (int i = 0; i < 150000; ++i)
        big += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
    big += R"(}, "list": [)";
    for (int i = 0; i < 200000; ++i)
        big += (i ? "," : "") + std::to_string(i % 977);
    big += R"(], "after": "tail"}, [3, {"y": "z"}]])";
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        expectAsDocument(big, JsonNumbers::FromText, JsonStrict::No, true);
        expectAsDocument(R"({"a": [1, {"b": 2}], "c": "d"})", JsonNumbers::AsWritten,
                         JsonStrict::No, true);
    }
}

}  // namespace
