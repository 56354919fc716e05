/*
 * Checks what reaches the log: which levels print at which debug level, how long texts are cut,
 * and how secrets are masked in values and in URLs. LogCapture collects the printed lines for a
 * test to look at. The debug level is shared between tests, so a test that changes it saves the
 * old one first and restores it afterwards.
 */
#include "base/log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "log_capture.h"

namespace {

using test::LogCapture;

TEST(Log, AmountFollowsDebugLevel) {
    int saved = debugLevel();
    for (int level = 0; level <= 2; ++level) {
        SCOPED_TRACE(level);
        setDebugLevel(level);
        // Made inside the loop so that the count starts from zero for each level.
        LogCapture cap;
        logError("[NET]", "e");
        logWarn("[NET]", "w");
        logInfo("[NET]", "i");
        logDebug("[NET]", "d");
        // Info is what the client does, at every level; debug lines are the developer's.
        EXPECT_EQ(cap.lines().size(), level == 2 ? 4u : 3u);
        EXPECT_EQ(cap.lines()[0], "[NET] e");
    }
    setDebugLevel(saved);
}

TEST(Log, LazyTextIsBuiltOnlyWhenTheLevelPrints) {
    struct Case {
        int debug;
        LogLevel level;
        bool prints;
    };
    const Case cases[] = {{0, LogLevel::Warn, true},   {0, LogLevel::Info, true},
                          {0, LogLevel::Debug, false}, {1, LogLevel::Debug, false},
                          {2, LogLevel::Debug, true},  {0, LogLevel::Error, true}};
    int saved = debugLevel();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "DEBUG " << c.debug << ", level " << static_cast<int>(c.level));
        setDebugLevel(c.debug);
        LogCapture cap;
        int built = 0;
        // Counts its own calls: for a level that does not print, the text must not even be built.
        // The braces in it must come out unchanged, so finished text is not taken for a format
        // string.
        logLazy(c.level, "[NET]", [&] {
            ++built;
            return std::string("push {}");
        });
        EXPECT_EQ(built, c.prints ? 1 : 0);
        ASSERT_EQ(cap.lines().size(), c.prints ? 1u : 0u);
        if (c.prints) {
            EXPECT_EQ(cap.lines()[0], "[NET] push {}");
        }
    }
    setDebugLevel(saved);
}

TEST(Log, LongTextsAreShortenedToTheirFirstBytesWithTheirLength) {
    const std::string whole(kLogBodyBytes, 'a');
    EXPECT_EQ(shortenForLog(whole), whole);
    // A text of exactly kLogBodyBytes is left alone; one byte more is cut, and the note gives the
    // full length, 2049, not the length kept.
    EXPECT_EQ(shortenForLog(whole + "b"), whole + " ... (2049 bytes)");
    // A cut inside a character moves back to its first byte: "é" is two bytes.
    const std::string split = std::string(kLogBodyBytes - 1, 'a') + "\xC3\xA9";
    EXPECT_EQ(shortenForLog(split), std::string(kLogBodyBytes - 1, 'a') + " ... (2049 bytes)");
}

TEST(Log, SecretKeys) {
    for (const char* k :
         {"password",   "passWord",    "VXAccountSign",    "reconnectSign", "VXSign",
          "sign",       "token",       "accessToken",      "sdkLoginData",  "account_sign",
          "receipt",    "signSalt",    "original",         "original12",    "sign3",
          "googleSign", "googleParam", "googleOriginData", "verifyParam",   "sdkRechargeParam"}) {
        EXPECT_TRUE(isSecretKey(k)) << k;
    }
    // Near misses of the names above: "design" ends in the letters of "sign" but not as a word of
    // its own, "signIn" only begins with it, and "sign1a" has a letter after the digit, unlike
    // "sign3".
    for (const char* k : {"design", "name", "VXAccountId", "signIn", "assignment", "id",
                          "originalPrice", "sign1a", "orderId1"}) {
        EXPECT_FALSE(isSecretKey(k)) << k;
    }
}

TEST(Log, RedactsSecretsThreeLevelsDeep) {
    // The password lies under "a" and then "b", and the token in a table inside a list, so masking
    // must pass through both.
    Value record =
        makeMap({{"a", makeMap({{"b", makeMap({{"password", "hunter2"}, {"keep", 1}})}})},
                 {"list", makeList({makeMap({{"token", "t0k"}})})}});
    int saved = debugLevel();
    // Debug lines print at level 2 only; below it there would be no line to search.
    setDebugLevel(2);
    LogCapture cap;
    logValue(LogLevel::Debug, "[NET]", "send", record);
    setDebugLevel(saved);
    ASSERT_EQ(cap.lines().size(), 1u);
    EXPECT_EQ(cap.lines()[0].find("hunter2"), std::string::npos);
    EXPECT_EQ(cap.lines()[0].find("t0k"), std::string::npos);
    EXPECT_NE(cap.lines()[0].find("\"password\":\"***\""), std::string::npos);
    EXPECT_NE(cap.lines()[0].find("\"keep\":1"), std::string::npos);
    // The original stays as it was.
    EXPECT_EQ(record.getPath({"a", "b", "password"}).asString(), "hunter2");
}

TEST(Log, RedactsUrlQuery) {
    // Only the values of secret names are masked; the names, the other values and their order
    // stay.
    EXPECT_EQ(redactUrl("ws://h:1/ws?VXAccountId=7&VXAccountSign=abc&VXTimeStamp=1&VXSign=f00"),
              "ws://h:1/ws?VXAccountId=7&VXAccountSign=***&VXTimeStamp=1&VXSign=***");
    EXPECT_EQ(redactUrl("http://h/x"), "http://h/x");
}

}  // namespace
