#pragma once
// The WebSocket client: one connection to a ws or wss address, text messages both ways.
//
// Model: connect() starts opening; the events follow inside later IoLoop::poll() calls, on the
// main thread: open, then text messages in arrival order, then exactly one close (with code
// and reason). A failure (no connection, TLS, a broken link, the opening time-out) gives an
// error event first, then the close (code 1006; 1007 for a text message that is not valid UTF-8
// and 1009 for one over the size limit). The ready state moves Connecting -> Open ->
// Closing -> Closed; Closing and Closed count as broken. close() with handlers installed ends
// with a close event; clearing the handlers first closes without any event. A second connect()
// while a connection exists (connecting, open or closing) is refused with a logged warning.
// Dropping the last reference closes the connection without events.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "base/ref.h"
#include "engine/net/tls.h"

namespace engine {

enum class WebSocketState { Connecting, Open, Closing, Closed };

struct WebSocketClose {
    int code = 1000;
    std::string reason;
};

struct WebSocketHandlers {
    std::function<void()> onOpen;
    // The message is the handler's to keep: a large reply's text can go before what is made
    // of it, instead of living as long as the call.
    std::function<void(std::string&& text)> onMessage;
    std::function<void(const WebSocketClose& close)> onClose;
    std::function<void(std::string_view error)> onError;
};

class WebSocket final : public RefCounted {
public:
    static constexpr double kDefaultOpenTimeout = 30;
    static constexpr double kCloseTimeout = 5;
    static constexpr size_t kMessageLimit = size_t{64} << 20;
    // The close codes of a link ended by a message the client cannot take: a text that is not
    // valid UTF-8, and a message over kMessageLimit.
    static constexpr int kInvalidPayloadClose = 1007;
    static constexpr int kMessageTooBigClose = 1009;

    static Ref<WebSocket> create();
    ~WebSocket() override;

    void setHandlers(WebSocketHandlers handlers) { handlers_ = std::move(handlers); }
    void clearHandlers() { handlers_ = {}; }
    // Seconds of frame time allowed for opening (connection, TLS and upgrade).
    void setOpenTimeout(double seconds) { openTimeout_ = seconds; }
    // The certificates a wss connection trusts beyond the system's authorities, from the next
    // connect() on; none: the system's alone.
    void setTlsTrust(Ref<TlsTrust> trust) { trust_ = std::move(trust); }

    // Starts a connection; false (and a logged warning) while one exists. A bad address is
    // reported through the error and close events, like any failed opening.
    bool connect(std::string url);
    // Queues one text frame; false unless open.
    bool send(std::string text);
    // Starts the closing handshake; nothing happens when no connection exists.
    void close(int code = 1000, std::string reason = {});

    WebSocketState readyState() const { return state_; }
    bool isBroken() const {
        return state_ == WebSocketState::Closing || state_ == WebSocketState::Closed;
    }

    class Session;

private:
    WebSocket() = default;
    friend class Session;
    void emitOpen();
    void emitMessage(std::string&& text);
    void emitError(std::string_view text);
    void emitClose(WebSocketClose close);

    WebSocketHandlers handlers_;
    WebSocketState state_ = WebSocketState::Closed;
    double openTimeout_ = kDefaultOpenTimeout;
    Ref<TlsTrust> trust_;
    std::shared_ptr<Session> session_;
};

}  // namespace engine
