// Random bytes as what a game server sends on an open WebSocket, read by the client as it reads
// the server: the engine's WebSocket over loopback (frames, fragments, control frames, close
// reasons, the message limit) into the transport, which takes each text's request tag and hands
// it to the waiting reply or to the push handler, which read it as JSON the way replies are
// merged. A loopback server of the target answers the upgrade, writes the input raw and shuts
// its side. Every input ends with one close event. No crash, no hang, no sanitizer report.

#include <openssl/evp.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/write.hpp>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "base/json.h"
#include "base/log.h"
#include "engine/net/io_loop.h"
#include "net/net_manager.h"

namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using boost::system::error_code;

struct Fixture {
    Fixture() : acceptor(engine::IoLoop::instance().context()) {
        setLogSink([](LogLevel, std::string_view) {});  // every connection is logged
        tcp::endpoint local(asio::ip::make_address("127.0.0.1"), 0);
        acceptor.open(local.protocol());
        acceptor.set_option(tcp::acceptor::reuse_address(true));
        acceptor.bind(local);
        acceptor.listen();
        url = "ws://127.0.0.1:" + std::to_string(acceptor.local_endpoint().port()) + "/ws";
    }
    tcp::acceptor acceptor;
    std::string url;
};

// The server's answer to the client's upgrade request (RFC 6455 section 4.2.2), written by hand
// so that the target does not compile a WebSocket server.
std::string upgradeReply(std::string_view request) {
    constexpr std::string_view kKey = "Sec-WebSocket-Key: ";
    size_t at = request.find(kKey);
    if (at == std::string_view::npos) return "HTTP/1.1 400 Bad Request\r\n\r\n";
    at += kKey.size();
    std::string key(request.substr(at, request.find('\r', at) - at));
    key += "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(key.data(), key.size(), digest, &length, EVP_sha1(), nullptr);
    unsigned char accept[64];
    EVP_EncodeBlock(accept, digest, static_cast<int>(length));
    return "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
           "Sec-WebSocket-Accept: " +
           std::string(reinterpret_cast<const char*>(accept)) + "\r\n\r\n";
}

// Accepts one connection and its upgrade, then writes the bytes as they are and shuts its side.
struct RawServer : std::enable_shared_from_this<RawServer> {
    std::string bytes;
    std::optional<tcp::socket> socket;
    asio::streambuf request;
    std::string reply;

    void start(tcp::acceptor& acceptor) {
        acceptor.async_accept([self = shared_from_this()](error_code ec, tcp::socket s) {
            if (ec) return;
            self->socket.emplace(std::move(s));
            asio::async_read_until(*self->socket, self->request, "\r\n\r\n",
                                   [self](error_code ec, size_t) {
                                       if (ec) return;
                                       self->answer();
                                   });
        });
    }

    void answer() {
        std::string_view text(static_cast<const char*>(request.data().data()), request.size());
        reply = upgradeReply(text) + bytes;
        asio::async_write(*socket, asio::buffer(reply),
                          [self = shared_from_this()](error_code, size_t) {
                              error_code ignored;
                              self->socket->shutdown(tcp::socket::shutdown_send, ignored);
                          });
    }
};

// Polls until done() or the deadline, which is a hang.
template <class F>
void pollUntil(F done, const char* what) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (engine::IoLoop::instance().poll() == 0) std::this_thread::yield();
        if (std::chrono::steady_clock::now() > deadline) {
            std::fprintf(stderr, "%s within 5 s\n", what);
            std::abort();
        }
    }
}

void readAsReply(std::string_view text) {
    (void)jsonDecode(text, JsonNumbers::FromText);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Fixture fx;
    auto server = std::make_shared<RawServer>();
    server->bytes.assign(reinterpret_cast<const char*>(data), size);
    server->start(fx.acceptor);

    bool closed = false;
    {
        NetManager net;
        net.setWSOpenCB([&] { net.sendWebSocketRequest(makeMap({{"action", "f"}}), readAsReply); });
        net.setServerPushSyncCB(readAsReply);
        net.setWSCloseCB([&](std::string_view) { closed = true; });
        net.initWebSocket(fx.url);
        pollUntil([&] { return closed; }, "no close event");
    }
    // The server's operations end before the next input.
    fx.acceptor.cancel();
    if (server->socket) server->socket->close();
    pollUntil([&] { return server.use_count() == 1; }, "the server did not end");
    return 0;
}
