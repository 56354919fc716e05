#pragma once
// The connection of a WebSocket (engine/net/web_socket.h): the session base that the WebSocket
// talks to, and the session over one kind of stream. Each stream kind is instantiated in a unit
// of its own (web_socket_plain.cpp, web_socket_tls.cpp), so the Beast operations of the plain
// and the TLS stream compile apart.

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/log.h"
#include "engine/net/io_loop.h"
#include "engine/net/tls.h"
#include "engine/net/url.h"
#include "engine/net/web_socket.h"
#include "engine/net/web_socket_ops.h"
#include "engine/resolve.h"

namespace engine {

namespace websocket_detail {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using boost::system::error_code;

inline constexpr std::string_view kTag = "[WebSocket]";
inline constexpr int kAbnormalClose = 1006;
inline constexpr int kInvalidPayload = WebSocket::kInvalidPayloadClose;
inline constexpr int kMessageTooBig = WebSocket::kMessageTooBigClose;
// The read buffer's room kept between messages; a larger message's is released.
inline constexpr size_t kKeptReadBuffer = size_t{1} << 20;

// Codes a client may send in a close frame; others become a normal close.
inline uint16_t sendableCode(int code) {
    if (code == 1000 || (code >= 3000 && code <= 4999)) return static_cast<uint16_t>(code);
    return 1000;
}

}  // namespace websocket_detail

// One connection attempt and its life. Handlers hold it through shared_ptr; it reaches its
// WebSocket through a plain pointer that the WebSocket clears when it lets go.
class WebSocket::Session : public std::enable_shared_from_this<Session> {
public:
    explicit Session(WebSocket* owner) : owner_(owner) {}
    virtual ~Session() = default;
    virtual void start(std::optional<Url> url, std::string badUrl, double openTimeout) = 0;
    virtual void send(std::string text) = 0;
    virtual void close(int code, std::string reason) = 0;
    // The WebSocket is going away: end quietly.
    void detach() {
        owner_ = nullptr;
        close(1001, {});
    }

protected:
    // The WebSocket while this session is still its connection.
    WebSocket* owner() const { return owner_ && owner_->session_.get() == this ? owner_ : nullptr; }
    void setState(WebSocketState s) {
        if (auto* o = owner()) o->state_ = s;
    }
    void emitOpen() {
        if (auto* o = owner()) o->emitOpen();
    }
    void emitMessage(std::string&& text) {
        if (auto* o = owner()) o->emitMessage(std::move(text));
    }
    void emitError(std::string_view text) {
        if (auto* o = owner()) o->emitError(text);
    }
    void emitClosed(WebSocketClose c) {
        auto* o = owner();
        if (!o) return;
        o->state_ = WebSocketState::Closed;
        // The WebSocket may connect again from its close handler.
        auto self = std::move(o->session_);
        o->emitClose(std::move(c));
    }

    WebSocket* owner_;
};

namespace websocket_detail {

template <class Stream>
class SessionImpl final : public WebSocket::Session {
public:
    static constexpr bool kTls = !std::is_same_v<Stream, websocket::stream<beast::tcp_stream>>;

    SessionImpl(WebSocket* owner, Ref<TlsTrust> trust)
        : Session(owner),
          trust_(std::move(trust)),
          ws_(makeStream()),
          resolver_(IoLoop::instance().context()) {}

    void start(std::optional<Url> url, std::string badUrl, double openTimeout) override {
        auto self = sharedSelf();
        if (!url) {
            IoLoop::instance().post([self, badUrl] { self->fail("bad address: " + badUrl); });
            return;
        }
        url_ = std::move(*url);
        if (openTimeout > 0) {
            timer_ = IoLoop::instance().callAfter(openTimeout, [self] {
                self->timer_ = 0;
                if (self->phase_ == Phase::Opening) self->fail("opening timed out");
            });
        }
        ws_.read_message_max(WebSocket::kMessageLimit);
        if constexpr (kTls) {
            if (!tls::setPeerName(ws_.next_layer().native_handle(), url_.host)) {
                IoLoop::instance().post([self] { self->fail("cannot set the peer name"); });
                return;
            }
        }
        logf(LogLevel::Debug, kTag, "connecting to {}", url_.host);
        resolveHost(resolver_, url_.host, url_.port,
                    [self](error_code ec, tcp::resolver::results_type r) {
                        if (self->openingStopped()) return;
                        if (ec) return self->fail("resolve: " + ec.message());
                        self->connectTo(std::move(r));
                    });
    }

    void send(std::string text) override {
        if (phase_ != Phase::Open) return;
        queue_.push_back(std::move(text));
        if (!writing_) writeNext();
    }

    void close(int code, std::string reason) override {
        if (done_ || phase_ == Phase::Closing) return;
        if (reason.size() > 123) reason.resize(123);  // the close frame's limit
        closeFrame_ = {code, std::move(reason)};
        bool opening = phase_ == Phase::Opening;
        phase_ = Phase::Closing;
        setState(WebSocketState::Closing);
        auto self = sharedSelf();
        if (opening) {
            // Nothing to say to the peer yet: stop, and end inside the next poll, not here.
            cancelTimer();
            resolver_.cancel();
            error_code ignored;
            beast::get_lowest_layer(ws_).socket().close(ignored);
            IoLoop::instance().post([self] { self->finish(self->closeFrame_); });
            return;
        }
        cancelTimer();
        timer_ = IoLoop::instance().callAfter(WebSocket::kCloseTimeout, [self] {
            self->timer_ = 0;
            self->finish(self->closeFrame_);
        });
        if (writing_)
            closeAfterWrite_ = true;
        else
            sendClose();
    }

private:
    enum class Phase { Opening, Open, Closing };

    // An opening step that completes after close() or a failure goes no further.
    bool openingStopped() const { return done_ || phase_ != Phase::Opening; }

    Stream makeStream() {
        if constexpr (kTls)
            return Stream(IoLoop::instance().context(), tls::contextOf(trust_.get()));
        else
            return Stream(IoLoop::instance().context());
    }
    std::shared_ptr<SessionImpl> sharedSelf() {
        return std::static_pointer_cast<SessionImpl>(shared_from_this());
    }

    void connectTo(tcp::resolver::results_type results) {
        beast::get_lowest_layer(ws_).async_connect(
            results, [self = sharedSelf()](error_code ec, const tcp::endpoint&) {
                if (self->openingStopped()) return;
                if (ec) return self->fail("connect: " + ec.message());
                if constexpr (kTls)
                    self->tlsHandshake();
                else
                    self->upgrade();
            });
    }

    void tlsHandshake() {
        if constexpr (kTls) {
            ws_.next_layer().async_handshake(asio::ssl::stream_base::client,
                                             [self = sharedSelf()](error_code ec) {
                                                 if (self->openingStopped()) return;
                                                 if (ec) return self->fail("tls: " + ec.message());
                                                 self->upgrade();
                                             });
        }
    }

    void upgrade() {
        ws_ops::handshake(ws_, url_.hostHeader(), url_.target,
                          [self = sharedSelf()](error_code ec) {
                              if (self->openingStopped()) return;
                              if (ec) return self->fail("upgrade: " + ec.message());
                              self->opened();
                          });
    }

    void opened() {
        if (phase_ != Phase::Opening) return;
        cancelTimer();
        phase_ = Phase::Open;
        setState(WebSocketState::Open);
        read();
        emitOpen();
    }

    void read() {
        ws_ops::read(ws_, buffer_,
                     [self = sharedSelf()](error_code ec, size_t) { self->onRead(ec); });
    }

    void onRead(error_code ec) {
        if (done_) return;
        if (!ec) {
            std::string text = beast::buffers_to_string(buffer_.data());
            buffer_.consume(buffer_.size());
            // A large message's room goes back at once: its text is the only copy from here.
            if (buffer_.capacity() > kKeptReadBuffer) buffer_.shrink_to_fit();
            read();
            if (phase_ == Phase::Open) emitMessage(std::move(text));
            return;
        }
        if (ec == websocket::error::closed) {
            const auto& r = ws_.reason();
            if (phase_ == Phase::Closing || r.code == websocket::close_code::none)
                return finish(closeFrame_);
            return finish({static_cast<int>(r.code), std::string(r.reason.c_str())});
        }
        if (phase_ == Phase::Closing) return finish(closeFrame_);
        // A message the client cannot take ends the link with the standard code for it, so
        // that the link can tell a server that answered wrongly from one that went away.
        if (ec == websocket::error::message_too_big)
            return fail("a message over the size limit", kMessageTooBig);
        if (ec == websocket::error::bad_frame_payload)
            return fail("a text message that is not valid UTF-8", kInvalidPayload);
        fail(ec.message());
    }

    void writeNext() {
        writing_ = true;
        ws_.text(true);
        ws_ops::write(ws_, asio::buffer(queue_.front()),
                      [self = sharedSelf()](error_code ec, size_t) {
                          if (self->done_) return;
                          if (ec) return self->fail("write: " + ec.message());
                          self->queue_.pop_front();
                          self->writing_ = false;
                          if (self->closeAfterWrite_)
                              self->sendClose();
                          else if (!self->queue_.empty() && self->phase_ == Phase::Open)
                              self->writeNext();
                      });
    }

    void sendClose() {
        queue_.clear();
        websocket::close_reason why(
            static_cast<websocket::close_code>(sendableCode(closeFrame_.code)), closeFrame_.reason);
        ws_ops::close(ws_, why,
                      [self = sharedSelf()](error_code) { self->finish(self->closeFrame_); });
    }

    void fail(std::string text, int code = kAbnormalClose) {
        if (done_) return;
        // Failures of operations cut short by close() are the close itself.
        if (phase_ == Phase::Closing) return finish(closeFrame_);
        logf(LogLevel::Warn, kTag, "connection failed: {}", text);
        emitError(text);
        finish({code, std::move(text)});
    }

    void finish(WebSocketClose c) {
        if (done_) return;
        done_ = true;
        cancelTimer();
        resolver_.cancel();
        error_code ignored;
        beast::get_lowest_layer(ws_).socket().close(ignored);
        emitClosed(std::move(c));
    }

    void cancelTimer() {
        if (timer_) IoLoop::instance().cancel(timer_);
        timer_ = 0;
    }

    // Held while the stream lives: the stream's TLS context is the trust's.
    Ref<TlsTrust> trust_;
    Stream ws_;
    tcp::resolver resolver_;
    Url url_;
    beast::flat_buffer buffer_;
    std::deque<std::string> queue_;
    Phase phase_ = Phase::Opening;
    WebSocketClose closeFrame_;
    IoTimerId timer_ = 0;
    bool writing_ = false;
    bool closeAfterWrite_ = false;
    bool done_ = false;
};

using PlainStream = websocket::stream<beast::tcp_stream>;
using TlsStream = websocket::stream<beast::ssl_stream<beast::tcp_stream>>;

}  // namespace websocket_detail

std::shared_ptr<WebSocket::Session> makePlainWebSocketSession(WebSocket* owner);
std::shared_ptr<WebSocket::Session> makeTlsWebSocketSession(WebSocket* owner, Ref<TlsTrust> trust);

}  // namespace engine
