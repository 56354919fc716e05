/*
 * Checks how parseUrl() splits an address into scheme, host, port and request target, how
 * hostHeader() puts host and port together again, and which addresses are refused outright.
 */
#include "engine/net/url.h"

#include <gtest/gtest.h>

namespace {

TEST(Url, ParsesTheAddressesOfBothClients) {
    struct Case {
        const char* text;
        const char* scheme;
        const char* host;
        int port;
        const char* target;
        const char* hostHeader;
    };
    // A missing port comes from the scheme (443 for https) and stays out of the host header, while
    // 8080 is kept there. The scheme is put in lower case, a fragment is dropped, and a bare query
    // gets a slash in front. IPv6 brackets go from host but return in the header.
    const Case cases[] = {
        {"http://127.0.0.1:8080/authAccount/login", "http", "127.0.0.1", 8080, "/authAccount/login",
         "127.0.0.1:8080"},
        {"https://example.org", "https", "example.org", 443, "/", "example.org"},
        {"ws://game-1.example.org:81/ws?VXAccountId=1&VXSign=ab", "ws", "game-1.example.org", 81,
         "/ws?VXAccountId=1&VXSign=ab", "game-1.example.org:81"},
        {"WSS://h/ws#frag", "wss", "h", 443, "/ws", "h"},
        {"http://h?x=1", "http", "h", 80, "/?x=1", "h"},
        {"ws://[::1]:9/ws", "ws", "::1", 9, "/ws", "[::1]:9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto u = engine::parseUrl(c.text);
        ASSERT_TRUE(u.ok()) << u.error().message;
        EXPECT_EQ(u->scheme, c.scheme);
        EXPECT_EQ(u->host, c.host);
        EXPECT_EQ(u->port, c.port);
        EXPECT_EQ(u->target, c.target);
        EXPECT_EQ(u->hostHeader(), c.hostHeader);
    }
}

TEST(Url, RefusesWhatCouldChangeTheRequest) {
    // Ports 0 and 65536 lie just outside the valid range. The CR LF would end the request line and
    // let the text after it pass as a header.
    for (const char* bad : {"127.0.0.1/x", "ftp://h/", "http:///x", "http://h:0/",
                            "http://h:65536/", "http://h:12a/", "http://h:/", "http://user@h/",
                            "http://h/a b", "http://h/a\r\nX-Injected: 1", "ws://[::1/ws"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(engine::parseUrl(bad).ok());
    }
}

}  // namespace
