/*
 * Compares signed login addresses and percent-encoding with literal expected texts. The address
 * cases vary one part of the query at a time, so a difference in parameter order, encoding or
 * signature shows up as a plain text mismatch.
 */
#include "net/ws_address.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A salt for tests only; a build takes its own from the settings file.
constexpr const char* kTestSalt = "0123456789ABCDEF0123456789ABCDEF";

// Rows are best read in pairs. A reconnect player id without its sign gives the same address and
// signature as the plain row, so half a pair is dropped from both. A missing server id instead
// keeps its parameter with an empty value, and the signature changes.
TEST(WsAddress, SignedUrlMatchesTheServerFormByteForByte) {
    // The signatures were computed apart from the client: MD5(MD5(joined values) + salt).
    struct Case {
        const char* name;
        wsaddress::LoginQuery query;
        const char* url;
    };
    const Case cases[] = {
        {"plain",
         {Value(10086), Value("3f2a9c"), Value(5), 1700000000, {}, {}},
         "ws://127.0.0.1:8080/ws?VXAccountId=10086&VXAccountSign=3f2a9c&VXServerId=5"
         "&VXTimeStamp=1700000000&VXSign=ac0816bee196f3a00fcf14398eb78e1e"},
        {"reconnection",
         {Value(10086), Value("3f2a9c"), Value(5), 1700000000, Value(500012), Value("r9x")},
         "ws://127.0.0.1:8080/ws?VXAccountId=10086&VXAccountSign=3f2a9c&VXServerId=5"
         "&reconnectPlayerId=500012&reconnectSign=r9x&VXTimeStamp=1700000000"
         "&VXSign=3b5db40ef54fb7f214b74552822785d0"},
        {"no server chosen",
         {Value(10086), Value("3f2a9c"), {}, 1700000000, {}, {}},
         "ws://127.0.0.1:8080/ws?VXAccountId=10086&VXAccountSign=3f2a9c&VXServerId="
         "&VXTimeStamp=1700000000&VXSign=48af0c0570e1b1e80be963e2cc1cd702"},
        {"reconnect player id without its sign",
         {Value(10086), Value("3f2a9c"), Value(5), 1700000000, Value(500012), {}},
         "ws://127.0.0.1:8080/ws?VXAccountId=10086&VXAccountSign=3f2a9c&VXServerId=5"
         "&VXTimeStamp=1700000000&VXSign=ac0816bee196f3a00fcf14398eb78e1e"},
        // The signature covers the value itself; only the address carries it encoded.
        {"reserved characters",
         {Value(10086), Value("a+b/c=d&e f%"), Value(5), 1700000000, {}, {}},
         "ws://127.0.0.1:8080/ws?VXAccountId=10086&VXAccountSign=a%2Bb%2Fc%3Dd%26e%20f%25"
         "&VXServerId=5&VXTimeStamp=1700000000&VXSign=9c50ebc2e9695cc0367626f662389b0c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(wsaddress::signedUrl("ws", "127.0.0.1:8080", c.query, kTestSalt), c.url);
    }
}

// Encoding works byte by byte with uppercase hex digits: the two bytes C3 A9 of one UTF-8
// character become %C3%A9. Letters, digits and the four marks - . _ ~ pass unchanged, and a
// percent sign is itself encoded as %25.
TEST(WsAddress, PercentEncodeKeepsOnlyUnreservedCharacters) {
    struct Case {
        // A std::string with an explicit length, because one value starts with a zero byte that
        // would end a C string at once.
        std::string value;
        const char* encoded;
    };
    const Case cases[] = {
        {"AZaz09-._~", "AZaz09-._~"},
        {":/?#[]@", "%3A%2F%3F%23%5B%5D%40"},
        {"!$&'()*+,;=", "%21%24%26%27%28%29%2A%2B%2C%3B%3D"},
        {"% \"<>\\^`{|}", "%25%20%22%3C%3E%5C%5E%60%7B%7C%7D"},
        {std::string("\x00\x7F\xC3\xA9", 4), "%00%7F%C3%A9"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encoded);
        EXPECT_EQ(wsaddress::percentEncode(c.value), c.encoded);
    }
}

}  // namespace
