#include "test_server.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "engine/net/http_client.h"
#include "engine/net/io_loop.h"
#include "engine/net/web_socket.h"
#include "frame_pump.h"

namespace {

const std::string kScript = GAME_FIXTURES_DIR "/testserver/basic.json";

// The sign checks are plugged in by the caller; here a stand-in accepts the sign "good".
class InProcessServer : public ::testing::Test {
protected:
    void SetUp() override {
        auto opt = testserver::loadScript(kScript);
        ASSERT_TRUE(opt.ok()) << opt.error().message;
        opt->querySignCheck = [this](const testserver::QueryFields& f, std::string_view salt) {
            salts_.emplace_back(salt);
            auto it = f.find("VXSign");
            return it != f.end() && it->second == "good";
        };
        opt->bodySignCheck = [](const Value& body, std::string_view) {
            return body.getString("VXSign") == "good";
        };
        server_.emplace(engine::IoLoop::instance().context(), std::move(*opt));
        auto port = server_->start();
        ASSERT_TRUE(port.ok()) << port.error().message;
        base_ = "127.0.0.1:" + std::to_string(*port);
    }

    std::optional<testserver::TestServer> server_;
    std::string base_;
    std::vector<std::string> salts_;
};

TEST_F(InProcessServer, APluggedSignCheckGuardsTheSocketAndThePosts) {
    struct Case {
        const char* query;
        bool opens;
    };
    for (const Case c : {Case{"?VXAccountId=1&VXSign=good", true},
                         Case{"?VXAccountId=1&VXSign=bad", false}, Case{"", false}}) {
        SCOPED_TRACE(c.query);
        auto ws = engine::WebSocket::create();
        std::vector<std::string> events;
        ws->setHandlers({[&] { events.push_back("open"); }, nullptr,
                         [&](const engine::WebSocketClose&) { events.push_back("close"); },
                         [&](std::string_view) { events.push_back("error"); }});
        ws->connect("ws://" + base_ + "/ws" + c.query);
        ASSERT_TRUE(test::pumpUntil([&] { return !events.empty(); }, 3000));
        EXPECT_EQ(events[0], c.opens ? "open" : "error");
        EXPECT_EQ(server_->openSockets(), c.opens ? 1u : 0u);
        ws->clearHandlers();
        ws->close();
        test::pumpUntil([&] { return server_->openSockets() == 0; }, 3000);
    }
    EXPECT_EQ(salts_.front(), "0123456789ABCDEF0123456789ABCDEF");

    for (const auto& [body, status] :
         {std::pair{R"({"VXSign":"good"})", 200}, std::pair{R"({"VXSign":"bad"})", 403},
          std::pair{"not json", 403}}) {
        SCOPED_TRACE(body);
        auto rq = engine::HttpRequest::create(engine::HttpMethod::Post,
                                              "http://" + base_ + "/authAccount/login");
        rq->setBody(body);
        std::optional<engine::HttpResponse> got;
        rq->send([&](const engine::HttpResponse& r) { got = r; });
        ASSERT_TRUE(test::pumpUntil([&] { return got.has_value(); }, 3000));
        EXPECT_EQ(got->status, status);
    }
}

TEST_F(InProcessServer, CommandsAndStopReachTheOpenSockets) {
    auto ws = engine::WebSocket::create();
    std::vector<std::string> got;
    ws->setHandlers({nullptr, [&](std::string_view t) { got.emplace_back(t); },
                     [&](const engine::WebSocketClose& c) { got.push_back("close " + c.reason); },
                     nullptr});
    ws->connect("ws://" + base_ + "/ws?VXSign=good");
    ASSERT_TRUE(test::pumpUntil([&] { return server_->openSockets() == 1; }, 3000));
    server_->pushAll(R"({"code":0})");
    ASSERT_TRUE(test::pumpUntil([&] { return !got.empty(); }, 3000));
    EXPECT_EQ(got[0], R"({"code":0})");

    bool stopped = false;
    server_->onStopped = [&] { stopped = true; };
    server_->stop();
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(server_->stopped());
    ASSERT_TRUE(test::pumpUntil([&] { return got.size() == 2; }, 3000));
    EXPECT_TRUE(got[1].starts_with("close"));
    EXPECT_EQ(server_->limits().connections, 50);
}

TEST(TestServerWatchdog, StopsTheServerAfterItsTimeLimit) {
    testserver::Options opt;
    opt.script = *jsonDecode(R"({"limits": {"seconds": 0.3}})");
    testserver::TestServer server(engine::IoLoop::instance().context(), std::move(opt));
    ASSERT_TRUE(server.start().ok());
    EXPECT_DOUBLE_EQ(server.limits().seconds, 0.3);
    EXPECT_TRUE(test::pumpUntil([&] { return server.stopped(); }, 5000));
}

}  // namespace
