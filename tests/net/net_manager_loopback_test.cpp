// NetManager against the loopback test server, run in this process on the engine's io loop, with
// the VXSign checks done by the client's own signing and the salt of the shipped settings.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/file.h"
#include "base/json.h"
#include "def/settings.h"
#include "engine/net/io_loop.h"
#include "frame_pump.h"
#include "log_capture.h"
#include "net/encrpyt.h"
#include "net/net_manager.h"
#include "net/ws_address.h"
#include "signed_checks.h"
#include "test_server.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The most frames a wait may take before the assertion around it fails.
constexpr int kWatchdogFrames = 600;

// Each entry serves one kind of test: "stall" and "test/quiet" leave a request without an answer,
// and "test/twice" sends a second text under tag 1. That tag equals the request's own only when
// the request is the first one its NetManager sends.
constexpr std::string_view kScript = R"({
  "limits": {"seconds": 120, "connections": 20, "messages": 1000},
  "http": {
    "authAccount/login": {"code": 0, "data": {"accountId": 7}},
    "authAccount/broken": {"status": 500, "body": "internal error"},
    "authAccount/stall": {"stall": true}
  },
  "ws": {
    "actions": {
      "test/echo": {"code": 0, "data": {"echo": "hi"}},
      "test/twice": {"code": 0, "data": {"n": 1},
                     "push": {"requestTag": 1, "code": 0, "data": {"n": 2}}},
      "test/quiet": {"silence": true}
    }
  }
})";

// If the settings cannot be loaded, the test is marked as failed and an empty salt returned. The
// caller still goes on.
std::string shippedSalt() {
    // The shipped settings address the game server by "{port}"; any port will do here.
    app::SettingsOverrides overrides;
    overrides.port = 1;
    auto settings = app::loadSettings(GAME_RES_DIR "/settings.json", overrides);
    if (!settings) {
        ADD_FAILURE() << settings.error().message;
        return {};
    }
    return settings->signSalt;
}

// Makes a new record for each call. This matters because sendWebSocketRequest writes its
// requestTag into the record it is given.
Value request(std::string_view action) {
    return makeMap({{"action", Value(action)}});
}

class NetManagerLoopback : public ::testing::Test {
protected:
    void SetUp() override {
        salt_ = shippedSalt();
        auto script = jsonDecode(kScript);
        ASSERT_TRUE(script) << script.error().message;
        // The server checks with the same salt the client signs with, so a signature fails only
        // where a test changes the salt or the content.
        script->set("salt", salt_);
        testserver::Options options;
        options.script = *script;
        options.staticDir = GAME_FIXTURES_DIR "/testserver/static";
        options.querySignCheck = test::checkQuerySign;
        options.bodySignCheck = test::checkBodySign;
        server_ = std::make_unique<testserver::TestServer>(engine::IoLoop::instance().context(),
                                                           std::move(options));
        auto port = server_->start();
        ASSERT_TRUE(port) << port.error().message;
        // The server picks its port when it starts, so the address can be put together only now.
        host_ = "127.0.0.1:" + std::to_string(*port);

        net_ = std::make_unique<NetManager>();
        net_->setWSOpenCB([this] { events_.push_back("open"); });
        net_->setServerPushSyncCB([this](std::string_view text) { pushes_.emplace_back(text); });
        net_->setWSCloseCB(
            [this](std::string_view m) { events_.push_back("close:" + std::string(m)); });
        net_->setWSErrorCB([this](std::string_view) { events_.push_back("error"); });
    }

    // The callbacks of net_ write to events_ and pushes_, which are declared after it and so would
    // be destroyed before it. Dropping net_ here keeps them from reaching dead members. The frames
    // at the end let the io loop, which outlives the test, run what the closing left behind.
    void TearDown() override {
        net_.reset();
        server_.reset();
        test::pumpFrames(2);
    }

    // An empty salt stands for the shipped one. The default query leaves out the two reconnection
    // values and has a fixed time, so repeated calls give the same address.
    std::string url(
        wsaddress::LoginQuery query = {Value(10086), Value("3f2a9c"), Value(5), 1700000000, {}, {}},
        std::string_view salt = {}) const {
        return wsaddress::signedUrl("ws", host_, query, salt.empty() ? salt_ : salt);
    }

    // A failed assertion leaves only this helper. The calling test carries on with its next line.
    void connect() {
        net_->initWebSocket(url());
        ASSERT_TRUE(test::pumpUntil([&] { return net_->isConnected(); }, kWatchdogFrames));
    }

    std::string httpUrl(std::string_view path) const {
        return "http://" + host_ + "/" + std::string(path);
    }

    std::string salt_;
    std::string host_;
    std::unique_ptr<testserver::TestServer> server_;
    std::unique_ptr<NetManager> net_;
    std::vector<std::string> events_;
    std::vector<std::string> pushes_;
};

TEST_F(NetManagerLoopback, TagAfter65536IsOneOnTheWire) {
    // Without a socket a send uses its tag and sends nothing, so the counter can be brought
    // near its end quickly; the callbacks are forgotten when the socket opens.
    for (int i = 0; i < 65535; ++i)
        net_->sendWebSocketRequest(request("test/echo"), [](std::string_view) {});
    // Tags run from 1 to 65536 and then start again at 1, so the next two sends must get 65536 and
    // 1.
    ASSERT_EQ(net_->getCurRequestTag(), 65535);
    connect();
    // The 65535 callbacks registered without a socket are gone. Had they stayed, the wrapped tag 1
    // would meet an old one.
    EXPECT_EQ(net_->waitingCount(), 0u);

    std::vector<std::optional<int64_t>> replyTags;
    Value last, wrapped;
    for (Value* record : {&last, &wrapped}) {
        *record = request("test/echo");
        net_->sendWebSocketRequest(*record, [&](std::string_view text) {
            replyTags.push_back(NetManager::readRequestTag(text));
        });
    }
    EXPECT_EQ(last.getInt("requestTag"), 65536);
    EXPECT_EQ(wrapped.getInt("requestTag"), 1);
    EXPECT_EQ(net_->getCurRequestTag(), 1);
    ASSERT_TRUE(test::pumpUntil([&] { return replyTags.size() == 2; }, kWatchdogFrames));
    EXPECT_THAT(replyTags, ElementsAre(65536, 1));
    // Both replies found their callbacks, so neither was passed on as a push.
    EXPECT_THAT(pushes_, IsEmpty());
}

TEST_F(NetManagerLoopback, TextWithoutAWaitingCallbackIsAPush) {
    connect();
    // A second reply under a tag whose callback already ran.
    std::vector<std::string> replies;
    net_->sendWebSocketRequest(request("test/twice"),
                               [&](std::string_view text) { replies.emplace_back(text); });
    // The push is the second of the two texts, so once it is here the first has already been
    // handled.
    ASSERT_TRUE(test::pumpUntil([&] { return pushes_.size() == 1; }, kWatchdogFrames));
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(jsonDecode(replies[0])->getPath({"data", "n"}).toInt(), 1);
    EXPECT_EQ(jsonDecode(pushes_[0])->getPath({"data", "n"}).toInt(), 2);

    // A reply to a request of an earlier socket: the open forgot its callback.
    bool lateCallbackRan = false;
    // The server stays silent, which leaves this callback waiting when the socket is closed.
    net_->sendWebSocketRequest(request("test/quiet"),
                               [&](std::string_view) { lateCallbackRan = true; });
    const int64_t lateTag = net_->getCurRequestTag();
    net_->closeWebSocket(NoCloseHandler::Yes);
    connect();
    // Plays the late reply by sending a text with the old tag over the new socket. No callback
    // waits under that tag any more, so it has to arrive as a push.
    server_->pushAll(R"({"requestTag":)" + std::to_string(lateTag) + R"(,"code":0,"data":{}})");
    ASSERT_TRUE(test::pumpUntil([&] { return pushes_.size() == 2; }, kWatchdogFrames));
    EXPECT_EQ(NetManager::readRequestTag(pushes_[1]), lateTag);
    EXPECT_FALSE(lateCallbackRan);

    // Without a push handler such a text is dropped.
    net_->setServerPushSyncCB(nullptr);
    server_->pushAll(R"({"code":0,"data":{"functionType":7}})");
    // Nothing reports a dropped text, so some frames are let pass and the count must still be 2.
    test::pumpFrames(20);
    EXPECT_EQ(pushes_.size(), 2u);
    EXPECT_FALSE(lateCallbackRan);
}

TEST_F(NetManagerLoopback, SecondConnectKeepsTheFirstSocket) {
    connect();
    test::LogCapture log;
    // Another time stamp makes this address differ from the first, so getWsUrl can show which of
    // the two is kept.
    const std::string second = url({Value(10086), Value("3f2a9c"), Value(5), 1700000099, {}, {}});
    net_->initWebSocket(second);
    EXPECT_TRUE(log.contains("@WebSocket is already running! Do not repeat connect!"));
    // The new address is stored even though no second socket is opened.
    EXPECT_EQ(net_->getWsUrl(), second);

    bool replied = false;
    net_->sendWebSocketRequest(request("test/echo"), [&](std::string_view) { replied = true; });
    ASSERT_TRUE(test::pumpUntil([&] { return replied; }, kWatchdogFrames));
    EXPECT_EQ(server_->openSockets(), 1u);
    EXPECT_TRUE(net_->isConnected());
    EXPECT_THAT(events_, ElementsAre("open"));
}

TEST_F(NetManagerLoopback, ExplicitCloseRunsNoCloseEvent) {
    struct Case {
        NoCloseHandler noHandler;
        std::vector<std::string> events;
    };
    // With the handler allowed, an explicit close reports the client's own text "handle close".
    // With NoCloseHandler::Yes it reports nothing.
    const Case cases[] = {
        {NoCloseHandler::Yes, {"open"}},
        {NoCloseHandler::No, {"open", "close:handle close"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.noHandler == NoCloseHandler::Yes ? "no handler" : "with handler");
        events_.clear();
        connect();
        net_->closeWebSocket(c.noHandler);
        EXPECT_FALSE(net_->isConnected());
        EXPECT_FALSE(net_->getWebSocket().hasSocket());
        // Once the server has seen the close, the extra frames give a late second event time to
        // show up in events_.
        ASSERT_TRUE(test::pumpUntil([&] { return server_->openSockets() == 0; }, kWatchdogFrames));
        test::pumpFrames(20);
        EXPECT_EQ(events_, c.events);
    }
}

TEST_F(NetManagerLoopback, ServerCloseReachesTheCloseHandlerOnce) {
    // The built-in reconnection, switched on, still leaves the close to the handler.
    for (bool needReconnect : {false, true}) {
        SCOPED_TRACE(needReconnect ? "built-in reconnection on" : "off");
        events_.clear();
        // Both settings go in before the connection is made. The close reason sent by the server
        // is what the handler receives as its text.
        net_->setNeedReconnect(needReconnect);
        net_->setReconnectUrl(url());
        connect();
        server_->closeAll(4001, "kicked");
        ASSERT_TRUE(test::pumpUntil([&] { return !net_->isConnected(); }, kWatchdogFrames));
        // Time for a repeated close, or for an "open" from an unwanted reconnection, to be
        // recorded.
        test::pumpFrames(20);
        EXPECT_THAT(events_, ElementsAre("open", "close:kicked"));
        // The closed socket was dropped, so the next connect opens a new one.
        EXPECT_FALSE(net_->getWebSocket().hasSocket());
    }
}

TEST_F(NetManagerLoopback, ServerChecksTheSignedAddress) {
    struct Case {
        const char* name;
        wsaddress::LoginQuery query;
        std::string salt;
        bool opens;
    };
    const std::string wrongSalt = "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF";
    // The first case adds the two reconnection values to the signed query. The second uses
    // characters such as "&", "=" and "%" that have a meaning in an address, so they must reach
    // the server unchanged for the signature to match. The third is the default query signed with
    // another salt, so nothing but the salt can be the cause of its refusal.
    const Case cases[] = {
        {"reconnection",
         {Value(10086), Value("3f2a9c"), Value(5), 1700000000, Value(500012), Value("r9x")},
         salt_,
         true},
        {"reserved characters",
         {Value("a&b=c"), Value("x+y/z?w#v%"), {}, 1700000000, {}, {}},
         salt_,
         true},
        {"another salt",
         {Value(10086), Value("3f2a9c"), Value(5), 1700000000, {}, {}},
         wrongSalt,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events_.clear();
        net_->initWebSocket(url(c.query, c.salt));
        ASSERT_TRUE(test::pumpUntil([&] { return !events_.empty(); }, kWatchdogFrames));
        if (c.opens) {
            EXPECT_THAT(events_, ElementsAre("open"));
            // The socket must go before the next case, since initWebSocket keeps one that is
            // already running.
            net_->closeWebSocket(NoCloseHandler::Yes);
        } else {
            // A refused opening gives two events, the error first and then the close, so the wait
            // goes on for the second.
            ASSERT_TRUE(test::pumpUntil([&] { return events_.size() == 2; }, kWatchdogFrames));
            EXPECT_EQ(events_[0], "error");
            EXPECT_TRUE(events_[1].starts_with("close:"));
            EXPECT_FALSE(net_->isConnected());
        }
    }
}

TEST_F(NetManagerLoopback, FailedOpeningReportsAnErrorThenTheClose) {
    uint16_t deadPort = 0;
    {
        // Started only to be given a free port. It is destroyed at the end of the block, so
        // nothing listens there when the client connects.
        testserver::TestServer gone(engine::IoLoop::instance().context(), {});
        auto port = gone.start();
        ASSERT_TRUE(port);
        deadPort = *port;
    }
    net_->initWebSocket("ws://127.0.0.1:" + std::to_string(deadPort) + "/ws");
    ASSERT_TRUE(test::pumpUntil([&] { return events_.size() == 2; }, kWatchdogFrames));
    // A third event would turn up during these frames and fail the count below.
    test::pumpFrames(10);
    ASSERT_EQ(events_.size(), 2u);
    EXPECT_EQ(events_[0], "error");
    EXPECT_TRUE(events_[1].starts_with("close:"));
    EXPECT_FALSE(net_->isConnected());
    EXPECT_FALSE(net_->getWebSocket().hasSocket());
}

TEST_F(NetManagerLoopback, HttpRequestsCompleteOnce) {
    Value body = makeMap({{"account", "someone"}, {"VXAccountId", 0}, {"timeStamp", 1700000000}});
    // The signature covers the body as it is before VXSign is added, and the text is encoded only
    // afterwards so that it carries the signature.
    body.set("VXSign", encrpyt::signMD5(body, salt_));
    const std::string signedBody = jsonEncode(body);
    // A deep copy, so that the change does not reach the signed body. It keeps the old VXSign,
    // which no longer fits the new account name, and the server answers 403.
    Value tampered = body.deepCopy();
    tampered.set("account", "someone else");
    // Read from the same directory the server hands out, so the reply can be compared with the
    // whole file.
    auto file = readWholeFile(GAME_FIXTURES_DIR "/testserver/static/serverlist.json");
    ASSERT_TRUE(file);

    struct Case {
        const char* name;
        engine::HttpMethod method;
        std::string path;
        std::string body;
        int status;
        std::string reply;  // empty: not compared
    };
    const Case cases[] = {
        {"signed post", engine::HttpMethod::Post, "authAccount/login", signedBody, 200, {}},
        {"tampered post", engine::HttpMethod::Post, "authAccount/login", jsonEncode(tampered), 403,
         "bad sign"},
        {"server failure", engine::HttpMethod::Post, "authAccount/broken", signedBody, 500,
         "internal error"},
        {"static file", engine::HttpMethod::Get, "serverlist.json?1700000000", {}, 200, *file},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<engine::HttpResponse> responses;
        net_->sendHttpRequest(c.method, httpUrl(c.path), c.body,
                              [&](const engine::HttpResponse& r) { responses.push_back(r); });
        ASSERT_TRUE(test::pumpUntil([&] { return !responses.empty(); }, kWatchdogFrames));
        // A second completion of the same request would arrive in these frames.
        test::pumpFrames(5);
        ASSERT_EQ(responses.size(), 1u);
        // ok() tells whether an answer came at all. It holds for the 403 and the 500 too, so the
        // status has to be checked apart from it.
        EXPECT_TRUE(responses[0].ok()) << responses[0].errorText;
        EXPECT_EQ(responses[0].status, c.status);
        if (!c.reply.empty()) {
            EXPECT_EQ(responses[0].body, c.reply);
        }
    }
}

TEST_F(NetManagerLoopback, HttpRequestTimesOutAfterThreeSeconds) {
    Value body = makeMap({{"VXAccountId", 0}});
    // The signature must be right, or the request could be refused at once instead of being left
    // to stall.
    body.set("VXSign", encrpyt::signMD5(body, salt_));
    std::vector<engine::HttpResponse> responses;
    auto req = net_->sendHttpRequest(
        engine::HttpMethod::Post, httpUrl("authAccount/stall"), jsonEncode(body),
        [&](const engine::HttpResponse& r) { responses.push_back(r); });
    // 29 frames of 0.1 s make 2.9 s, just short of the limit. Three more make 3.2 s, by which time
    // the request must have ended exactly once, as a timeout.
    test::pumpFrames(29, 0.1);
    EXPECT_THAT(responses, IsEmpty());
    EXPECT_FALSE(req->finished());
    test::pumpFrames(3, 0.1);
    ASSERT_EQ(responses.size(), 1u);
    EXPECT_EQ(responses[0].failure, engine::HttpFailure::TimedOut);
}

}  // namespace
