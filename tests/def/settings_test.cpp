#include "def/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

constexpr const char* kSalt = "0123456789ABCDEF0123456789ABCDEF";

std::string withSalt(const std::string& members) {
    return std::string("{\"signSalt\": \"") + kSalt + "\"" + (members.empty() ? "" : ", ") +
           members + "}";
}

TEST(Settings, ShippedFileWithAPortGiven) {
    auto s = app::loadSettings(GAME_RES_DIR "/settings.json", {.port = 4567});
    ASSERT_TRUE(s.ok()) << s.error().message;
    EXPECT_EQ(s->signSalt.size(), 32u);
    EXPECT_EQ(s->httpScheme, "http");
    EXPECT_EQ(s->wsScheme, "ws");
    EXPECT_EQ(s->gameUrl, "127.0.0.1:4567");
    EXPECT_EQ(s->port, 4567);
    const Value options = s->channels.getPath({"test_channel", "options"});
    EXPECT_EQ(options.getString(2), "http://127.0.0.1:4567/static/");
    EXPECT_EQ(options.getString(3), "http://127.0.0.1:4567/update/");
    EXPECT_EQ(s->channels.getPath({"test_channel", "names", "xingMax"}), Value(100));
    // A deployment gives the automatic accounts' password; the shipped file gives none.
    EXPECT_FALSE(s->autoAccountPassword.has_value());
}

TEST(Settings, PortComesFromTheCallerThenTheEnvironmentThenTheFile) {
    const std::string text = withSalt(R"("port": 1111, "gameUrl": "127.0.0.1:{port}")");
    unsetenv(app::PORT_ENV);
    auto fromEnv = app::SettingsOverrides::fromEnvironment();
    ASSERT_TRUE(fromEnv.ok());
    EXPECT_EQ(app::parseSettings(text, *fromEnv)->gameUrl, "127.0.0.1:1111");

    setenv(app::PORT_ENV, "2222", 1);
    fromEnv = app::SettingsOverrides::fromEnvironment();
    ASSERT_TRUE(fromEnv.ok());
    EXPECT_EQ(app::parseSettings(text, *fromEnv)->gameUrl, "127.0.0.1:2222");

    app::SettingsOverrides given = *fromEnv;
    given.port = 3333;
    EXPECT_EQ(app::parseSettings(text, given)->gameUrl, "127.0.0.1:3333");

    for (const char* bad : {"0", "70000", "http", "12.5"}) {
        setenv(app::PORT_ENV, bad, 1);
        EXPECT_FALSE(app::SettingsOverrides::fromEnvironment().ok()) << bad;
    }
    unsetenv(app::PORT_ENV);
}

TEST(Settings, AbsentMembersTakeTheirDefaults) {
    auto s = app::parseSettings(withSalt(""));
    ASSERT_TRUE(s.ok()) << s.error().message;
    EXPECT_EQ(s->httpScheme, "http");
    EXPECT_EQ(s->wsScheme, "ws");
    EXPECT_FALSE(s->gameUrl.has_value());
    EXPECT_EQ(s->port, 0);
    EXPECT_EQ(s->netConnectTimeOut, 5);
    EXPECT_EQ(s->netConnectTimeOutLong, 10);
    EXPECT_EQ(s->netConnectTimeOutAlways, 999);
    EXPECT_TRUE(s->channels.asTable().empty());
    EXPECT_FALSE(s->autoAccountPassword.has_value());

    auto password = app::parseSettings(withSalt(R"("autoAccountPassword": "012345")"));
    ASSERT_TRUE(password.ok()) << password.error().message;
    EXPECT_EQ(password->autoAccountPassword, "012345");

    auto secure = app::parseSettings(withSalt(R"("httpScheme": "https", "wsScheme": "wss")"));
    ASSERT_TRUE(secure.ok());
    EXPECT_EQ(secure->httpScheme, "https");
    EXPECT_EQ(secure->wsScheme, "wss");
}

TEST(Settings, MistakesAreErrorsThatNameThem) {
    const struct {
        std::string text;
        const char* mentions;
    } cases[] = {
        {"{}", "signSalt"},
        {R"({"signSalt": "0123456789abcdef0123456789abcdef"})", "signSalt"},
        {R"({"signSalt": "0123456789ABCDEF"})", "signSalt"},
        {withSalt(R"("wsScheme": "tcp")"), "wsScheme"},
        {withSalt(R"("httpsScheme": "https")"), "httpsScheme"},
        {withSalt(R"("gameUrl": "127.0.0.1:{port}")"), app::PORT_ENV},
        {withSalt(R"("port": 0)"), "port"},
        {withSalt(R"("netConnectTimeOut": 0)"), "netConnectTimeOut"},
        {withSalt(R"("channels": {"c": {"options": {"10": true}}})"), "channels.c.options.10"},
        {withSalt(R"("channels": {"c": {"options": {"5": "yes"}}})"), "channels.c.options.5"},
        {withSalt(R"("channels": {"c": {"options": {"vosk_pay_way": 1.5}}})"), "vosk_pay_way"},
        {withSalt(R"("channels": {"c": {"names": {"xingMax": 100}}})"), "mingMax"},
        {withSalt(R"("channels": {"c": {"option": {}}})"), "option"},
        {withSalt(R"("account": {"id": "10001", "sign": "s"})"), "account"},
        {withSalt(R"("autoAccountPassword": 123456)"), "autoAccountPassword"},
        {withSalt(R"("autoAccountPassword": "12345")"), "autoAccountPassword"},
        {withSalt(R"("autoAccountPassword": "1234567")"), "autoAccountPassword"},
        {withSalt(R"("autoAccountPassword": "12345a")"), "autoAccountPassword"},
        {withSalt(R"("autoAccountPassword": "12&VXServerId=9")"), "autoAccountPassword"},
        {"[1, 2]", "object"},
        {"{", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto s = app::parseSettings(c.text);
        ASSERT_FALSE(s.ok());
        EXPECT_NE(s.error().message.find(c.mentions), std::string::npos) << s.error().message;
        // A refused password is a secret all the same.
        EXPECT_EQ(s.error().message.find("VXServerId"), std::string::npos) << s.error().message;
    }
}

TEST(Settings, ChannelOptionsKeepTheirKinds) {
    auto s = app::parseSettings(withSalt(R"("port": 80, "channels": {"c": {"options": {
        "1": 12345, "2": "http://h:{port}/{port}", "5": true, "use_child_channel": 0,
        "recharge_method": "card", "vosk_pay_way": 3}}})"));
    ASSERT_TRUE(s.ok()) << s.error().message;
    const Value o = s->channels.getPath({"c", "options"});
    EXPECT_EQ(o.get(1), Value(12345));
    EXPECT_EQ(o.get(2), Value("http://h:80/80"));
    EXPECT_EQ(o.get(5), Value(true));
    EXPECT_EQ(o.get("use_child_channel"), Value(0));
    EXPECT_EQ(o.get("vosk_pay_way"), Value(3));
    EXPECT_TRUE(o.get("2").isNil()) << "numbered options are number keys";
}

}  // namespace
