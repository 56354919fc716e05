/*
 * Compares the bytes of msgpackEncode, spelled as hex digits, with the expected wire form. Scalars
 * are taken on both sides of the limits where the encoding grows, and tables are checked for
 * becoming arrays or maps.
 */
#include "base/msgpack.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

std::string hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    // Read as unsigned, since a negative char would give a negative index for bytes from 0x80 up.
    for (unsigned char c : bytes) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

TEST(Msgpack, ScalarsTakeTheSmallestForm) {
    struct Case {
        Value value;
        std::string expected;
    };
    // 127 fits into its own byte, 7f, while 128 needs the prefix cc; likewise -32 is e0 and -33
    // becomes d0df. A text of 31 bytes has its length in the first byte, bf, and one of 32 needs
    // d9 and a length byte, 20.
    const Case cases[] = {
        {Value(), "c0"},
        {Value(true), "c3"},
        {Value(false), "c2"},
        {Value(0), "00"},
        {Value(127), "7f"},
        {Value(128), "cc80"},
        {Value(255), "ccff"},
        {Value(256), "cd0100"},
        {Value(65535), "cdffff"},
        {Value(65536), "ce00010000"},
        {Value(int64_t{4294967296}), "cf0000000100000000"},
        {Value(-1), "ff"},
        {Value(-32), "e0"},
        {Value(-33), "d0df"},
        {Value(-128), "d080"},
        {Value(-129), "d1ff7f"},
        {Value(-32769), "d2ffff7fff"},
        {Value(int64_t{-2147483649}), "d3ffffffff7fffffff"},
        {Value(std::numeric_limits<int64_t>::min()), "d38000000000000000"},
        {Value(1.5), "cb3ff8000000000000"},
        {Value(""), "a0"},
        {Value("abc"), "a3616263"},
        {Value(std::string(31, 'x')), "bf" + hex(std::string(31, 'x'))},
        {Value(std::string(32, 'x')), "d920" + hex(std::string(32, 'x'))},
        {Value(std::string(256, 'x')), "da0100" + hex(std::string(256, 'x'))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.describe());
        EXPECT_EQ(hex(msgpackEncode(c.value)), c.expected);
    }
}

TEST(Msgpack, TablesAreArraysOnlyWhenKeyedOneToN) {
    struct Case {
        const char* name;
        Value value;
        std::string expected;
    };
    // The short array form holds at most 15 items, so 16 is the first count that needs dc and a
    // two-byte length, 0010.
    Value sixteen = makeTable();
    for (int i = 0; i < 16; ++i)
        sixteen.asTable().append(Value(i));
    const std::string sixteenHex = "dc0010000102030405060708090a0b0c0d0e0f";
    Value odd = makeMap({{"a", 1}, {true, 2}});  // a boolean key has no wire form here
    // An empty table is a map, 80, and keys 1 and 3 make a map too. The boolean key is left out of
    // the count as well as the content: the header is 81, not 82. An object handle is written as
    // nil.
    const Case cases[] = {
        {"list", makeList({1, 2}), "920102"},
        {"map", makeMap({{"a", 1}}), "81a16101"},
        {"empty", makeTable(), "80"},
        {"gap", makeMap({{1, 1}, {3, 3}}), "8201010303"},
        {"nested", makeMap({{"k", makeList({makeTable()})}}), "81a16b9180"},
        {"sixteen", sixteen, sixteenHex},
        {"skipped key", odd, "81a16101"},
        {"handle", Value::object(makeRef<RefCounted>()), "c0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(hex(msgpackEncode(c.value)), c.expected);
    }
}

TEST(Msgpack, ACycleThrowsInsteadOfRecursingForever) {
    Value t = makeTable();
    t.set("self", t);
    EXPECT_THROW(msgpackEncode(t), ValueKindError);
    // Removes the table's reference to itself, which would otherwise keep it alive.
    t.set("self", Value());
}

}  // namespace
