#pragma once
// The test game server in this process, on the engine's io loop, recording what it receives:
// every WebSocket opening and post (before its sign is checked), every HTTP request by its path
// and every WebSocket message.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/value.h"
#include "engine/net/io_loop.h"
#include "signed_checks.h"
#include "test_server.h"

namespace test {

class LoopbackServer {
public:
    // Starts on a free port with the script; the test fails when it does not start. With a
    // certificate and its key (PEM) it serves https and wss only.
    void start(Value script, std::string staticDir = {}, std::string certPem = {},
               std::string keyPem = {}) {
        testserver::Options options;
        options.script = std::move(script);
        options.staticDir = std::move(staticDir);
        options.certPem = std::move(certPem);
        options.keyPem = std::move(keyPem);
        options.querySignCheck = [this](const testserver::QueryFields& fields,
                                        std::string_view salt) {
            openings.push_back(fields);
            return !refuseOpenings && checkQuerySign(fields, salt);
        };
        options.bodySignCheck = [this](const Value& body, std::string_view salt) {
            posts.push_back(body);
            return checkBodySign(body, salt);
        };
        options.onWsMessage = [this](const Value& message) { received.push_back(message); };
        options.onHttpRequest = [this](const std::string& request) { requests.push_back(request); };
        server_ = std::make_unique<testserver::TestServer>(engine::IoLoop::instance().context(),
                                                           std::move(options));
        auto port = server_->start();
        ASSERT_TRUE(port) << port.error().message;
        host_ = "127.0.0.1:" + std::to_string(*port);
    }
    void stop() { server_.reset(); }

    // "127.0.0.1:<port>".
    const std::string& host() const { return host_; }
    testserver::TestServer& server() { return *server_; }

    // The actions of the WebSocket messages received, in order.
    std::vector<std::string> receivedActions() const {
        std::vector<std::string> out;
        for (const Value& m : received)
            out.push_back(m.getString("action"));
        return out;
    }

    // While true, every opening is refused (403) after it is recorded.
    bool refuseOpenings = false;
    std::vector<testserver::QueryFields> openings;
    std::vector<Value> posts;
    std::vector<Value> received;
    // Every HTTP request by method and path ("POST /authAccount/login").
    std::vector<std::string> requests;

private:
    std::unique_ptr<testserver::TestServer> server_;
    std::string host_;
};

}  // namespace test
