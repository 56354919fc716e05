/*
 * Drives a WebSocket through opening, messages, pushes, closing and failures, with a scripted test
 * server at the other end. The fixture turns each handler call into a line of text in events_, so
 * that a case can compare whole sequences of events. open() sets the handlers and connects, one of
 * the pump methods runs frames until enough lines have come, and the case then reads or clears the
 * list. Handlers may run only while frames are pumped, which event() checks through pumping_.
 * Since open() expects an empty list, a case clears old lines before it opens another socket.
 */
#include "engine/net/web_socket.h"

#include <gtest/gtest.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <fstream>
#include <string>
#include <vector>

#include "base/json.h"
#include "case_folder.h"
#include "engine/net/tls.h"
#include "frame_pump.h"
#include "log_capture.h"
#include "server_process.h"
#include "test_certificate.h"

namespace {

using engine::WebSocket;
using engine::WebSocketState;

const std::string kScript = GAME_FIXTURES_DIR "/testserver/basic.json";

// Records every event of one socket as a line ("open", "message <text>", "error",
// "close <code> <reason>") and checks that each arrives inside a frame.
class WsFixture : public ::testing::Test {
protected:
    // With expectOpen the socket comes back open and its "open" line is already removed, so a case
    // counts its own events from zero. Without it the socket comes back still connecting, for
    // cases where the opening fails or is cut short. The checks are EXPECT and not ASSERT, because
    // a fatal assertion cannot be used in a function that returns a value.
    Ref<WebSocket> open(const std::string& url, bool expectOpen = true) {
        auto ws = WebSocket::create();
        ws->setTlsTrust(trust_);
        // The handlers go by position: open, message, close, error. They have to be set before
        // connect(), or the first events would have no one to record them.
        ws->setHandlers({
            [this] { event("open"); },
            [this](std::string_view text) { event("message " + std::string(text)); },
            [this](const engine::WebSocketClose& c) {
                event("close " + std::to_string(c.code) + " " + c.reason);
            },
            [this](std::string_view) { event("error"); },
        });
        EXPECT_TRUE(ws->connect(url));
        EXPECT_EQ(ws->readyState(), WebSocketState::Connecting);
        EXPECT_TRUE(events_.empty()) << "an event inside connect()";
        if (expectOpen) {
            EXPECT_TRUE(pumpUntil([&] { return !events_.empty(); }));
            EXPECT_EQ(events_.size(), 1u);
            // A failed EXPECT does not stop the function, so the list may be empty here and must
            // not be indexed blindly.
            EXPECT_EQ(events_.empty() ? "" : events_[0], "open");
            EXPECT_EQ(ws->readyState(), WebSocketState::Open);
            events_.clear();
        }
        return ws;
    }
    void event(std::string line) {
        EXPECT_TRUE(pumping_) << "an event outside a frame: " << line;
        events_.push_back(std::move(line));
    }
    template <class P>
    bool pumpUntil(P&& done, int maxFrames = 3000, double dt = test::kFrameDt) {
        pumping_ = true;
        bool ok = test::pumpUntil(done, maxFrames, dt);
        pumping_ = false;
        return ok;
    }
    // Counts all lines since the last clear and not just new ones: with three lines already in the
    // list, waiting for one more means asking for 4.
    bool pumpUntilEvents(size_t n) {
        return pumpUntil([&] { return events_.size() >= n; });
    }
    void pump(int frames, double dt = test::kFrameDt) {
        pumping_ = true;
        test::pumpFrames(frames, dt);
        pumping_ = false;
    }
    // Joins the JSON by hand, so action must need no escaping. For "player/echo" and 41 the result
    // is {"action":"player/echo","requestTag":41}.
    static std::string request(const std::string& action, int tag) {
        return R"({"action":")" + action + R"(","requestTag":)" + std::to_string(tag) + "}";
    }
    // Drops the first word of the line and decodes the rest. A line without a space is decoded
    // whole, since npos + 1 wraps to 0. Text that is not JSON gives an empty Value, so a wrong
    // event fails the check that reads it.
    static Value decoded(const std::string& event) {
        auto v = jsonDecode(event.substr(event.find(' ') + 1));
        return v ? *v : Value();
    }

    std::vector<std::string> events_;
    bool pumping_ = false;
    // The certificates this case's sockets trust; a case's trust reaches no other case.
    Ref<engine::TlsTrust> trust_ = engine::TlsTrust::create();
};

TEST_F(WsFixture, ATextMessageRoundTripsWithItsTag) {
    test::ServerProcess server(kScript);
    auto ws = open(server.address("ws", "/ws?VXAccountId=1&VXSign=x"));
    ASSERT_TRUE(ws->send(request("player/echo", 41)));
    // The same action is sent twice under different tags: the steps 1 and 2 show that scripted
    // replies are taken in turn, and the tag 43 shows that each reply carries the tag of its own
    // request.
    ASSERT_TRUE(ws->send(request("player/beforeLogin", 42)));
    ASSERT_TRUE(ws->send(request("player/beforeLogin", 43)));
    ASSERT_TRUE(pumpUntilEvents(3));
    ASSERT_EQ(events_.size(), 3u);
    EXPECT_EQ(events_[0],
              R"(message {"requestTag":41,"code":0,"message":"","data":{"echo":"hi"}})");
    EXPECT_EQ(decoded(events_[1]).getPath({"data", "step"}).asInt(), 1);
    EXPECT_EQ(decoded(events_[2]).getPath({"data", "step"}).asInt(), 2);
    EXPECT_EQ(decoded(events_[2]).getInt("requestTag"), 43);

    // An unscripted action gets an error code; a silent one gets nothing.
    ASSERT_TRUE(ws->send(request("test/quiet", 44)));
    ASSERT_TRUE(ws->send(request("no/such", 45)));
    // The quiet request went out first, so a fourth line with tag 45 means that tag 44 was passed
    // over. The ten frames after it leave room for a late reply.
    ASSERT_TRUE(pumpUntilEvents(4));
    pump(10);
    ASSERT_EQ(events_.size(), 4u);
    EXPECT_EQ(decoded(events_[3]).getInt("requestTag"), 45);
    EXPECT_EQ(decoded(events_[3]).getInt("code"), 1);
}

TEST_F(WsFixture, PushesArriveUnasked) {
    {
        SCOPED_TRACE("after a reply, on the script's word");
        test::ServerProcess server(kScript);
        auto ws = open(server.address("ws", "/ws"));
        ws->send(request("test/pushMe", 1));
        // One request brings two messages: the reply with its tag, then the push, which has none.
        // The missing tag is what tells a push from a reply.
        ASSERT_TRUE(pumpUntilEvents(2));
        EXPECT_EQ(decoded(events_[0]).getInt("requestTag"), 1);
        EXPECT_TRUE(decoded(events_[1]).get("requestTag").isNil());
        EXPECT_EQ(decoded(events_[1]).getPath({"data", "functionType"}).asInt(), 7);
        events_.clear();

        SCOPED_TRACE("on command");
        // Here the server is told to push directly, with no request from the client before it.
        server.command(R"(push {"code":0,"data":{"functionType":3}})");
        ASSERT_TRUE(pumpUntilEvents(1));
        EXPECT_EQ(events_[0], R"(message {"code":0,"data":{"functionType":3}})");
    }
    events_.clear();
    {
        SCOPED_TRACE("on a timer");
        test::ServerProcess server(GAME_FIXTURES_DIR "/testserver/timed_push.json");
        auto ws = open(server.address("ws", "/ws"));
        ASSERT_TRUE(pumpUntilEvents(2));
        for (const auto& e : events_)
            EXPECT_EQ(decoded(e).getPath({"data", "notice"}).toString(), "welcome");
        // The script stops after two pushes, so further frames must add no third.
        pump(30);
        EXPECT_EQ(events_.size(), 2u);  // count 2
    }
}

TEST_F(WsFixture, AServerSideCloseGivesTheCloseEvent) {
    struct Case {
        const char* how;
        std::string expected;
    };
    const Case cases[] = {{"script", "close 4001 kicked"}, {"command", "close 4002 go away"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        events_.clear();
        // Each row gets a new server and a new socket, because the row before ends with its socket
        // closed.
        test::ServerProcess server(kScript);
        auto ws = open(server.address("ws", "/ws"));
        if (std::string(c.how) == "script")
            ws->send(request("test/closeMe", 9));
        else
            server.command("close 4002 go away");
        ASSERT_TRUE(pumpUntilEvents(1));
        // Ten more frames would reveal a second close or a stray error after the expected line.
        pump(10);
        EXPECT_EQ(events_, (std::vector<std::string>{c.expected}));
        EXPECT_EQ(ws->readyState(), WebSocketState::Closed);
        EXPECT_TRUE(ws->isBroken());
        EXPECT_FALSE(ws->send("late"));
    }
}

TEST_F(WsFixture, AClientCloseGivesACloseEventOnlyWhileHandlersAreSet) {
    test::ServerProcess server(kScript);
    auto ws = open(server.address("ws", "/ws"));
    ws->close(1000, "bye");
    // The state changes at once, but the event waits for a frame. In between, the socket already
    // counts as broken and refuses to send.
    EXPECT_EQ(ws->readyState(), WebSocketState::Closing);
    EXPECT_TRUE(ws->isBroken());
    EXPECT_FALSE(ws->send(request("player/echo", 1)));
    EXPECT_TRUE(events_.empty());
    ASSERT_TRUE(pumpUntilEvents(1));
    EXPECT_EQ(events_, (std::vector<std::string>{"close 1000 bye"}));

    events_.clear();
    auto quiet = open(server.address("ws", "/ws"));
    // With the handlers gone the closing still has to run to its end, so the wait looks at the
    // state, as no event will come.
    quiet->clearHandlers();
    quiet->close();
    ASSERT_TRUE(pumpUntil([&] { return quiet->readyState() == WebSocketState::Closed; }));
    pump(20);
    EXPECT_TRUE(events_.empty());

    // A stalled server never answers the closing handshake: the close ends on its time-out.
    auto stalled = open(server.address("ws", "/ws"));
    stalled->send(request("test/stall", 2));
    pump(10);
    stalled->close();
    // Up to 200 frames of 0.1, or 20 seconds of frame time, are allowed for the close time-out.
    // The line ends in a space because the reason is empty, and the code is the one a plain
    // close() uses, not an error code.
    ASSERT_TRUE(pumpUntil([&] { return !events_.empty(); }, 200, 0.1));
    EXPECT_EQ(events_, (std::vector<std::string>{"close 1000 "}));

    // Closed while still opening: no error, one close, and never an open.
    events_.clear();
    auto early = open(server.address("ws", "/ws"), false);
    early->close(4000, "changed my mind");
    EXPECT_TRUE(events_.empty());
    ASSERT_TRUE(pumpUntilEvents(1));
    // The connection attempt may still be on its way when the close is reported, so these frames
    // check that no late "open" follows.
    pump(20);
    EXPECT_EQ(events_, (std::vector<std::string>{"close 4000 changed my mind"}));
}

TEST_F(WsFixture, ASecondConnectWhileOpenIsRefusedWithAWarning) {
    test::ServerProcess server(kScript);
    auto ws = open(server.address("ws", "/ws"));
    {
        // The capture lives only for the refused call, so warnings from elsewhere in the case
        // cannot change the count.
        test::LogCapture log;
        EXPECT_FALSE(ws->connect(server.address("ws", "/ws")));
        EXPECT_EQ(log.count(LogLevel::Warn, "connect refused"), 1u);
    }
    ws->send(request("player/echo", 3));
    ASSERT_TRUE(pumpUntilEvents(1));
    EXPECT_EQ(decoded(events_[0]).getInt("requestTag"), 3);  // the first socket still works

    // Once closed, the same socket may connect again.
    ws->close();
    // The echo reply is still in the list, so the close is the second line.
    ASSERT_TRUE(pumpUntilEvents(2));
    events_.clear();
    // Calls connect() directly and not through open(): the handlers and the trust set the first
    // time still serve the second connection.
    ASSERT_TRUE(ws->connect(server.address("ws", "/ws")));
    ASSERT_TRUE(pumpUntilEvents(1));
    EXPECT_EQ(events_[0], "open");
}

TEST_F(WsFixture, AFailedOpeningGivesErrorThenClose) {
    const std::string cases[] = {
        "ws://127.0.0.1:1/ws",  // nothing listens on port 1
        "http://127.0.0.1/ws",
        "ws://127.0.0.1/a b",
    };
    // Even for an address refused for its scheme or its space, connect() returns true, as open()
    // checks, and the failure comes later as two events.
    for (const auto& url : cases) {
        SCOPED_TRACE(url);
        events_.clear();
        auto ws = open(url, false);
        ASSERT_TRUE(pumpUntilEvents(2));
        ASSERT_EQ(events_.size(), 2u);
        EXPECT_EQ(events_[0], "error");
        // Code 1006 marks a connection that ended without a close frame. The reason differs from
        // row to row, so only the start of the line is compared.
        EXPECT_TRUE(events_[1].starts_with("close 1006 ")) << events_[1];
        EXPECT_EQ(ws->readyState(), WebSocketState::Closed);
    }
    // A path the server does not serve is refused at the upgrade.
    test::ServerProcess server(kScript);
    events_.clear();
    auto ws = open(server.address("ws", "/other"), false);
    ASSERT_TRUE(pumpUntilEvents(2));
    EXPECT_EQ(events_[0], "error");
}

TEST_F(WsFixture, AnOpeningThatIsNeverAnsweredEndsOnItsTimeOut) {
    // A listener that never accepts: the connection is made, the upgrade never answered.
    namespace asio = boost::asio;
    // Port 0 lets the system pick a free port, which is read back below. The constructor also
    // starts listening, and the system completes incoming connections on its own, so the client
    // gets connected although accept is never called.
    asio::ip::tcp::acceptor mute(engine::IoLoop::instance().context(),
                                 {asio::ip::make_address("127.0.0.1"), 0});
    auto ws = WebSocket::create();
    // Set up by hand and not through open(), because the opening time-out has to be in place
    // before connect().
    ws->setHandlers({[this] { event("open"); }, nullptr,
                     [this](const engine::WebSocketClose& c) {
                         event("close " + std::to_string(c.code) + " " + c.reason);
                     },
                     [this](std::string_view) { event("error"); }});
    ws->setOpenTimeout(2);
    const double start = clocks::frameTime();
    ASSERT_TRUE(
        ws->connect("ws://127.0.0.1:" + std::to_string(mute.local_endpoint().port()) + "/ws"));
    // At 0.1 per frame the 2 second time-out takes about 20 frames, well within the limit of 100.
    // The tolerance of 0.15 used below is one and a half frames.
    ASSERT_TRUE(pumpUntil([&] { return events_.size() >= 2; }, 100, 0.1));
    EXPECT_EQ(events_, (std::vector<std::string>{"error", "close 1006 opening timed out"}));
    EXPECT_NEAR(clocks::frameTime() - start, 2.0, 0.15);
}

TEST_F(WsFixture, AHandlerMayDropTheSocketOrItsHandlers) {
    test::ServerProcess server(kScript);
    Ref<WebSocket> ws = open(server.address("ws", "/ws"));
    int messages = 0;
    // Replaces the recording handlers set by open(). The lambda holds ws by reference, so it can
    // drop the last reference that the test has.
    ws->setHandlers({nullptr,
                     [&](std::string_view) {
                         ++messages;
                         // This destroys the function that is now running, unless the socket keeps
                         // it alive until the call returns; the same goes for the socket itself on
                         // the next line.
                         ws->clearHandlers();
                         ws = nullptr;  // the last reference, from inside its own event
                     },
                     nullptr, nullptr});
    // Two requests are sent so that a second reply is due after the socket has been dropped. It
    // must reach no handler, so the count stays at 1.
    ws->send(request("player/echo", 1));
    ws->send(request("player/echo", 2));
    ASSERT_TRUE(pumpUntil([&] { return messages > 0; }));
    pump(20);
    EXPECT_EQ(messages, 1);
    EXPECT_EQ(ws, nullptr);
}

TEST_F(WsFixture, WssWorksWithATrustedTestCertificate) {
    auto dir = test::caseFolder("wss");
    auto cert = test::makeLoopbackCertificate();
    // Both files are closed at the end of their statements, before the server is started with
    // their paths.
    std::ofstream(dir / "cert.pem") << cert.certPem;
    std::ofstream(dir / "key.pem") << cert.keyPem;
    test::ServerProcess server(
        kScript, {"--cert", (dir / "cert.pem").string(), "--key", (dir / "key.pem").string()});
    {
        // trust_ holds no certificate yet, so the TLS handshake fails and the socket reports an
        // error and then a close.
        auto untrusted = open(server.address("wss", "/ws"), false);
        ASSERT_TRUE(pumpUntilEvents(2));
        EXPECT_EQ(events_[0], "error");
        events_.clear();
    }
    // open() gives each socket this same trust object, so the next one accepts the certificate.
    ASSERT_TRUE(trust_->trustCertificate(cert.certPem).ok());
    auto ws = open(server.address("wss", "/ws?VXAccountId=1"));
    ws->send(request("player/echo", 77));
    ASSERT_TRUE(pumpUntilEvents(1));
    EXPECT_EQ(decoded(events_[0]).getInt("requestTag"), 77);
    EXPECT_EQ(decoded(events_[0]).getPath({"data", "echo"}).toString(), "hi");
    ws->close();
    // The echo reply is still the first line, so the close comes second.
    ASSERT_TRUE(pumpUntilEvents(2));
    EXPECT_EQ(events_[1], "close 1000 ");
}

}  // namespace
