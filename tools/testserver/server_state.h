#pragma once
// What the units of the loopback game server share: the limits, the script helpers, the
// server's state and the connection interface its commands reach. The HTTP and WebSocket
// connections over plain and TLS streams are each compiled in a unit of their own
// (http_socket_*.cpp, ws_socket_*.cpp, ws_accept_*.cpp), so their Beast operations compile apart.

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/value.h"
#include "engine/net/web_socket_ops.h"
#include "script.h"
#include "test_server.h"

namespace testserver {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using boost::system::error_code;
using PlainStream = beast::tcp_stream;
using TlsStream = beast::ssl_stream<beast::tcp_stream>;
using HttpRequestMessage = http::request<http::string_body>;

inline constexpr std::string_view kTag = "[testserver]";
inline constexpr double kMaxDelay = 60;
inline constexpr int64_t kMaxPushCount = 10000;
inline constexpr size_t kRequestLimit = size_t{1} << 20;

// Seconds as a timer's duration, 0 to kMaxDelay.
std::chrono::milliseconds toMs(double seconds);

std::string contentType(const std::string& path);
// The fields of a query, percent-decoded as the game server reads them.
QueryFields parseQuery(std::string_view target);

class SocketBase {
public:
    virtual ~SocketBase() = default;
    virtual void push(const std::string& text) = 0;
    virtual void closeWith(int code, const std::string& reason) = 0;
    virtual void stall() = 0;
    virtual void kill() = 0;
    virtual bool isOpen() const = 0;
};

struct TestServer::State : std::enable_shared_from_this<TestServer::State> {
    State(asio::io_context& io_, Options o)
        : io(io_), opt(std::move(o)), acceptor(io_), watchdog(io_) {}

    asio::io_context& io;
    Options opt;
    Limits limits;
    std::string salt;
    tcp::acceptor acceptor;
    asio::steady_timer watchdog;
    std::optional<ssl::context> tls;
    std::vector<std::weak_ptr<SocketBase>> sockets;
    Replies httpReplies;
    Replies getReplies;
    Replies wsReplies;
    // The listening port, once started; "{port}" in the template files.
    uint16_t port = 0;
    int64_t accepted = 0;
    bool stopped = false;
    std::function<void()>* onStopped = nullptr;

    void track(const std::shared_ptr<SocketBase>& s) {
        std::erase_if(sockets, [](const auto& w) { return w.expired(); });
        sockets.push_back(s);
    }
    template <class F>
    void forEachSocket(F&& f) {
        auto copy = sockets;
        for (auto& w : copy)
            if (auto s = w.lock()) f(*s);
    }
    void accept();
    void stop();
    void resetTurns() {
        httpReplies.reset();
        getReplies.reset();
        wsReplies.reset();
    }
    // Whether the static file at that path (relative to the static folder) is a template.
    bool isTemplate(std::string_view relativePath) const;
};

// Serves HTTP on an accepted connection (http_socket_plain.cpp, http_socket_tls.cpp).
void serveHttp(std::shared_ptr<TestServer::State> st, PlainStream stream);
void serveHttp(std::shared_ptr<TestServer::State> st, TlsStream stream);
// Takes over the connection of an upgrade request to "/ws" (ws_socket_plain.cpp,
// ws_socket_tls.cpp).
void acceptWebSocket(std::shared_ptr<TestServer::State> st, PlainStream stream,
                     HttpRequestMessage req);
void acceptWebSocket(std::shared_ptr<TestServer::State> st, TlsStream stream,
                     HttpRequestMessage req);
// The server's side of the opening handshake (ws_accept_*.cpp); the other WebSocket operations
// are the engine's (engine/net/web_socket_ops.h).
void acceptUpgrade(engine::ws_ops::PlainWs& ws, const HttpRequestMessage& req,
                   engine::ws_ops::Done done);
void acceptUpgrade(engine::ws_ops::TlsWs& ws, const HttpRequestMessage& req,
                   engine::ws_ops::Done done);

}  // namespace testserver
