#pragma once
// WS: the game server's WebSocket as the transport sees it: at most one engine socket at a
// time, with the four event handlers given to init().
//
// connect() makes a socket and registers the handlers on it; close() unregisters them before it
// closes, so an explicit close is never followed by a close event. After a close event the
// owner calls close() to drop the socket, so that the next connect() makes a new one. Every
// handler runs from a copy, so a handler may call init(), close() or connect() on this WS.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/ref.h"
#include "engine/net/tls.h"
#include "engine/net/web_socket.h"

class WS {
public:
    using OpenHandler = std::function<void()>;
    // The text is the handler's to keep (engine::WebSocketHandlers).
    using MessageHandler = std::function<void(std::string&& text)>;
    using CloseHandler = std::function<void(const engine::WebSocketClose& close)>;
    using ErrorHandler = std::function<void(std::string_view error)>;

    WS() = default;
    ~WS();
    WS(const WS&) = delete;
    WS& operator=(const WS&) = delete;

    // Stores the address and the handlers; opens nothing. A socket that exists keeps running
    // and reports to the new handlers from its next event on.
    void init(std::string url, OpenHandler onOpen, MessageHandler onMessage, CloseHandler onClose,
              ErrorHandler onError);
    // Opens a socket to the given address, or to the stored one. While a socket exists it logs
    // a warning and does nothing.
    void connect(std::optional<std::string> url = std::nullopt);
    // Sends one text frame when a socket exists.
    void send(std::string text);
    // The socket's ready state; nothing without a socket.
    std::optional<engine::WebSocketState> getState() const;
    // Unregisters the handlers, closes the socket and drops it; nothing without a socket.
    void close();
    void reconnect(std::string url);
    // True without a socket and while its state is closing or closed.
    bool isBroken() const;

    const std::string& url() const { return url_; }
    bool hasSocket() const { return socket_ != nullptr; }
    // The certificates a wss socket trusts beyond the system's authorities (a private
    // deployment, a test server), from the next connect() on; none: the system's alone.
    void setTlsTrust(Ref<engine::TlsTrust> trust) { trust_ = std::move(trust); }

private:
    std::string url_;
    Ref<engine::TlsTrust> trust_;
    Ref<engine::WebSocket> socket_;
    OpenHandler openHandler;
    MessageHandler msgHandler;
    CloseHandler closeHandler;
    ErrorHandler errorHandler;
};
