/*
 * Checks the hashing, Base64 and request signing that the client and the server must agree on to
 * the last character. The tests go from the bottom up: MD5 and Base64 against known vectors, then
 * the text a record is joined into, then the salted signature made from that text. Most are tables
 * of inputs and expected results, with SCOPED_TRACE naming the case that failed.
 */
#include "net/encrpyt.h"

#include <gtest/gtest.h>

#include <string>

#include "base/json.h"

namespace {

// A salt for tests only; a build takes its own from the settings file.
constexpr const char* kTestSalt = "0123456789ABCDEF0123456789ABCDEF";

TEST(Md5, MatchesReferenceVectors) {
    struct Case {
        const char* text;
        const char* digest;
    };
    // The last two texts, of 62 and 80 bytes, need a second 64-byte block once MD5 has added its
    // padding and length.
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(encrpyt::md5Hex(c.text), c.digest);
    }
}

TEST(Base64, MatchesReferenceVectorsBothWays) {
    struct Case {
        const char* bytes;
        const char* text;
    };
    // The lengths 0 to 6 cover every remainder by three, and so endings with two, one and no
    // padding signs.
    const Case cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(encrpyt::base64encode(c.bytes), c.text);
        EXPECT_EQ(encrpyt::base64decode(c.text), c.bytes);
    }
}

TEST(Base64, RoundTripsEveryByteValue) {
    std::string bytes;
    // The 256 bytes include zero, so the text must be carried by its length and not end at the
    // first zero byte.
    for (int i = 255; i >= 0; --i)
        bytes += static_cast<char>(i);
    std::string text = encrpyt::base64encode(bytes);
    // The 344 characters must also hold no line breaks, which some Base64 encoders put into long
    // output.
    EXPECT_EQ(
        text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
        std::string::npos);
    EXPECT_EQ(encrpyt::base64decode(text), bytes);
}

TEST(Base64, DecoderSkipsForeignCharactersAndDropsTrailingBits) {
    struct Case {
        const char* text;
        const char* bytes;
    };
    // Characters outside the alphabet are passed over wherever they stand, even between padding
    // signs. In "Zm9vY" the first four characters give "foo", and the fifth adds only six bits,
    // too few for a byte.
    const Case cases[] = {
        {"Zm9v\r\nYmFy", "foobar"},
        {"  Zm 9v\tYg = =\n", "foob"},
        {"Zm9v*Ym!E=", "fooba"},
        {"Zm9vY", "foo"},  // six bits left over
        {"Z", ""},
        {"====", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(encrpyt::base64decode(c.text), c.bytes);
    }
}

TEST(SignText, JoinsValuesInSortedKeyOrder) {
    struct Case {
        const char* what;
        Value record;
        const char* text;
    };
    // Keys sort by byte value, so "B", "a", "b" give 3, 1, 2. A pair "{}" turns into "[]" after
    // the values are joined: "x{" and "}y" meet as "x{}y" and become "x[]y", while in "{{}}" only
    // the inner pair changes. Reals are written with at most 14 significant digits, so 3.0 signs
    // as "3" and 123456789012345.0 as "1.2345678901234e+14". In the login body the letters A to L
    // spell out the sorted order, and the nested channelParam is left out.
    const Case cases[] = {
        {"upper case first, lists and records skipped",
         makeMap({{"b", "2"},
                  {"a", "1"},
                  {"B", "3"},
                  {"t", makeList({"x", "y"})},
                  {"r", makeMap({{"k", "v"}})}}),
         "312"},
        {"a number and a text sign alike", makeMap({{"n", 12}}), "12"},
        {"the text 12", makeMap({{"n", "12"}}), "12"},
        {"braces across two values", makeMap({{"a", "x{"}, {"b", "}y"}}), "x[]y"},
        {"nested braces", makeMap({{"a", "{{}}"}}), "{[]}"},
        {"empty record", makeTable(), ""},
        {"number keys ascending, then texts",
         makeMap({{"a", "f"}, {10, "c"}, {2, "b"}, {1, "a"}, {"9", "e"}, {"10", "d"}}), "abcdef"},
        {"number forms", makeMap({{"a", 2.5}, {"b", 1.0 / 3}, {"c", 3.0}, {"d", -7}}),
         "2.50.333333333333333-7"},
        {"integers stay whole past 14 digits, reals sign as they are sent",
         makeMap({{"a", int64_t{100001234567890}}, {"b", 1e15}, {"c", 123456789012345.0}}),
         "1000012345678901e+151.2345678901234e+14"},
        {"websocket opening",
         makeMap({{"VXTimeStamp", 1700000000},
                  {"VXServerId", ""},
                  {"VXAccountSign", "abc"},
                  {"VXAccountId", 10086}}),
         "10086abc1700000000"},
        {"websocket reopening",
         makeMap({{"reconnectSign", "rs"},
                  {"reconnectPlayerId", 300001},
                  {"VXTimeStamp", 1700000000},
                  {"VXServerId", 3},
                  {"VXAccountSign", "abc"},
                  {"VXAccountId", 10086}}),
         "10086abc31700000000300001rs"},
        {"account login body",
         makeMap({{"account", "D"},
                  {"password", "J"},
                  {"cryptPassword", "F"},
                  {"guest", "H"},
                  {"VXAccountId", "A"},
                  {"VXAccountSign", "B"},
                  {"packageId", "I"},
                  {"deviceCode", "G"},
                  {"clientType", "E"},
                  {"playerId", "K"},
                  {"timeStamp", "L"},
                  {"VXTimeStamp", "C"},
                  {"channelParam", makeMap({{"x", "y"}})}}),
         "ABCDEFGHIJKL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(encrpyt::signText(c.record), c.text);
    }
}

// The server signs the record it decodes from the wire, so every number must sign as the JSON
// writer sends it.
TEST(SignText, NumbersSignAsTheWireCarriesThem) {
    // The last two differ only in kind. 9007199254740993 is 2^53 + 1, which a double cannot hold,
    // so the real is already rounded while the integer keeps all its digits.
    const Value numbers[] = {
        int64_t{123456789012345}, 123456789012345.0,        1e15, 3.0, -7, 0.1, 1.0 / 3, 2.5e-7,
        9007199254740993.0,       int64_t{9007199254740993}};
    for (const Value& n : numbers) {
        SCOPED_TRACE(n.describe());
        const std::string wire = jsonEncode(n);
        EXPECT_EQ(encrpyt::signedValueText(n), wire);
        // Decoding may turn a real into an integer, as 3.0 travels as "3". The signature must come
        // out the same on both sides of the trip.
        Value record = makeMap({{"n", n}, {"VXTimeStamp", 1700000000}});
        Result<Value> received = jsonDecode(jsonEncode(record));
        ASSERT_TRUE(received);
        EXPECT_EQ(encrpyt::signMD5(*received, kTestSalt), encrpyt::signMD5(record, kTestSalt));
    }
}

TEST(SignText, RefusesMembersWithoutSignedForm) {
    // Unlike lists and records, which are skipped, a boolean or a function throws, so a record
    // holding one cannot be signed with that member quietly missing.
    EXPECT_THROW(encrpyt::signText(makeMap({{"guest", true}})), ValueKindError);
    EXPECT_THROW(encrpyt::signText(makeMap({{"f", Value::function([](Args) {})}})), ValueKindError);
}

TEST(SignMD5, HashesTwiceWithTheSalt) {
    struct Case {
        Value record;
        const char* signature;
    };
    // Expected values computed apart from this code: md5(md5(text) + salt).
    const Case cases[] = {
        {makeMap({{"b", "2"}, {"a", "1"}, {"B", "3"}, {"t", makeList({1})}}),
         "e1890b139bc8b12e7e726a47ffa7a9d4"},
        {makeTable(), "0ed66960679670ee23df216bcc47e658"},
        {makeMap({{"VXAccountId", 10086},
                  {"VXAccountSign", "abc"},
                  {"VXServerId", ""},
                  {"VXTimeStamp", 1700000000}}),
         "ed719042c6e0ad804df63e75516ebc02"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signature);
        EXPECT_EQ(encrpyt::signMD5(c.record, kTestSalt), c.signature);
    }
    // The salt alone must change the result, even for a record with no text to sign.
    EXPECT_NE(encrpyt::signMD5(makeTable(), "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"),
              encrpyt::signMD5(makeTable(), kTestSalt));
}

}  // namespace
