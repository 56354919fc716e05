// The testserver program with --sign-salt-from: the VXSign of WebSocket openings and posts is
// checked with the salt of the deployment settings, which wins over the script's own salt.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/json.h"
#include "def/settings.h"
#include "engine/net/http_client.h"
#include "frame_pump.h"
#include "net/encrpyt.h"
#include "net/ws_address.h"
#include "process_run.h"
#include "server_process.h"

namespace {

constexpr int kWatchdogFrames = 600;
const std::string kSettings = GAME_RES_DIR "/settings.json";
// The script carries a salt of its own, which the settings' salt must replace.
const std::string kScript = GAME_FIXTURES_DIR "/testserver/basic.json";
// Must stay equal to the salt in basic.json: the tests sign with it to show that the server
// refuses it once the settings' salt is in force.
constexpr const char* kScriptSalt = "0123456789ABCDEF0123456789ABCDEF";

// Reads the expected salt from the same settings file the server is given. A failed load is
// recorded with ADD_FAILURE, since gtest's ASSERT macros need a function that returns void.
std::string settingsSalt() {
    app::SettingsOverrides overrides;
    overrides.port = 1;
    auto settings = app::loadSettings(kSettings, overrides);
    if (!settings) {
        ADD_FAILURE() << settings.error().message;
        return {};
    }
    return settings->signSalt;
}

// Each test gets a server process of its own. The test signs with the salt it read itself, so the
// two sides agree only through the settings file.
class SignedServer : public ::testing::Test {
protected:
    void SetUp() override {
        salt_ = settingsSalt();
        // With equal salts the tests could not tell which of the two the server used.
        ASSERT_NE(salt_, kScriptSalt);
        server_.emplace(kScript, std::vector<std::string>{"--sign-salt-from", kSettings});
    }

    // Sends one request and pumps frames until its response comes. Returns the HTTP status, or -1
    // after kWatchdogFrames, a value no case expects.
    int send(engine::HttpMethod method, const std::string& target, const std::string& body = {},
             bool upgrade = false) {
        auto rq = engine::HttpRequest::create(method, server_->address("http", target));
        // A WebSocket opening sent as a plain GET, so that its status can be read: 101 when
        // accepted, 403 when the sign is refused.
        if (upgrade) {
            rq->setHeader("Connection", "Upgrade");
            rq->setHeader("Upgrade", "websocket");
            rq->setHeader("Sec-WebSocket-Version", "13");
            rq->setHeader("Sec-WebSocket-Key", "dGhlIHNhbXBsZSBub25jZQ==");
        }
        if (!body.empty()) rq->setBody(body);
        std::optional<engine::HttpResponse> got;
        rq->send([&](const engine::HttpResponse& r) { got = r; });
        if (!test::pumpUntil([&] { return got.has_value(); }, kWatchdogFrames)) return -1;
        return got->status;
    }

    // The status of a WebSocket upgrade at "/ws" with that signed query.
    int open(const std::string& query) {
        return send(engine::HttpMethod::Get, "/ws?" + query, {}, true);
    }

    std::string salt_;
    std::optional<test::ServerProcess> server_;
};

// Builds the URL with a throwaway scheme and host and keeps what follows the '?', so the query is
// signed by wsaddress itself.
std::string queryOf(const wsaddress::LoginQuery& q, const std::string& salt) {
    std::string url = wsaddress::signedUrl("ws", "h", q, salt);
    return url.substr(url.find('?') + 1);
}

TEST_F(SignedServer, OpeningsPassOnlyWithTheSettingsSalt) {
    const wsaddress::LoginQuery login{
        Value(10001), Value("demo-sign-10001"), Value(1), 1767225600, {}, {}};
    // The first four fields are those of the login; the last two, empty there, are filled in here.
    const wsaddress::LoginQuery reconnect{Value(10001), Value("demo-sign-10001"), Value(1),
                                          1767225600,   Value(1000012345),        Value("r-sign")};
    std::string tampered = queryOf(login, salt_);
    // 17 is the length of "VXAccountId=10001". The sign stays the one made for the old id.
    tampered.replace(tampered.find("VXAccountId=10001"), 17, "VXAccountId=10002");
    std::string unsigned_ = queryOf(login, salt_);
    // With one argument, erase cuts to the end of the text, so this relies on VXSign being the
    // last field.
    unsigned_.erase(unsigned_.find("&VXSign="));
    struct Case {
        const char* name;
        std::string query;
        int status;
    };
    const Case cases[] = {
        {"login", queryOf(login, salt_), 101},
        {"reconnection", queryOf(reconnect, salt_), 101},
        {"the script's salt", queryOf(login, kScriptSalt), 403},
        {"a tampered account id", tampered, 403},
        {"no VXSign", unsigned_, 403},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(open(c.query), c.status);
    }
}

TEST_F(SignedServer, PostsPassOnlyWithTheSettingsSalt) {
    Value body = makeMap({{"account", "someone"},
                          {"VXAccountId", 0},
                          {"VXAccountSign", 0},
                          {"timeStamp", 1767225600}});
    // Signs b as given and puts the sign in a deep copy, so that body itself stays without one for
    // the unsigned case.
    auto signedWith = [&](const Value& b, const std::string& salt) {
        Value s = b.deepCopy();
        s.set("VXSign", encrpyt::signMD5(b, salt));
        return s;
    };
    // Changed after signing, so the sign no longer fits the fields.
    Value tampered = signedWith(body, salt_);
    tampered.set("account", "someone else");
    Value flagged = signedWith(body, salt_);
    flagged.set("guest", true);  // a member kind that has no signed form
    struct Case {
        const char* name;
        std::string body;
        int status;
    };
    const Case cases[] = {
        {"signed", jsonEncode(signedWith(body, salt_)), 200},
        {"the script's salt", jsonEncode(signedWith(body, kScriptSalt)), 403},
        {"a tampered field", jsonEncode(tampered), 403},
        {"a true/false member", jsonEncode(flagged), 403},
        {"unsigned", jsonEncode(body), 403},
        {"not JSON", "account=someone", 403},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(send(engine::HttpMethod::Post, "/authAccount/login", c.body), c.status);
    }
}

TEST(SignSaltOption, UnreadableSettingsStopTheServerBeforeItListens) {
    const std::string missing = GAME_BINARY_DIR "/no-such-settings.json";
    // The script and the port are sound, so only the settings file can stop the server. The status
    // is 1 here, while a bad command line or script ends with 2.
    auto run = test::runProcess(
        {TESTSERVER_PATH, "--script", kScript, "--sign-salt-from", missing, "--port", "0"}, 30);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");  // no port line
    EXPECT_NE(run.err.find("no-such-settings.json"), std::string::npos) << run.err;
}

}  // namespace
