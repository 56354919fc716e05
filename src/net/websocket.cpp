#include "net/websocket.h"

#include "base/log.h"

namespace {

constexpr std::string_view kTag = "[WS]";

}  // namespace

WS::~WS() {
    close();
}

void WS::init(std::string url, OpenHandler onOpen, MessageHandler onMessage, CloseHandler onClose,
              ErrorHandler onError) {
    url_ = std::move(url);
    openHandler = std::move(onOpen);
    msgHandler = std::move(onMessage);
    closeHandler = std::move(onClose);
    errorHandler = std::move(onError);
}

void WS::connect(std::optional<std::string> url) {
    if (socket_) {
        logWarn(kTag, "@WebSocket is already running! Do not repeat connect!");
        return;
    }
    socket_ = engine::WebSocket::create();
    // The handlers are read at each event, so init() while the socket runs takes effect at
    // once. Each is called from a copy and nothing here touches this WS after the call: the
    // handler may close it, connect it again or destroy its owner.
    engine::WebSocketHandlers handlers;
    handlers.onOpen = [this] {
        if (auto fn = openHandler) fn();
    };
    handlers.onMessage = [this](std::string&& text) {
        if (auto fn = msgHandler) fn(std::move(text));
    };
    handlers.onClose = [this](const engine::WebSocketClose& c) {
        if (auto fn = closeHandler) fn(c);
    };
    handlers.onError = [this](std::string_view error) {
        if (auto fn = errorHandler) fn(error);
    };
    socket_->setHandlers(std::move(handlers));
    if (trust_) socket_->setTlsTrust(trust_);
    socket_->connect(url ? std::move(*url) : url_);
}

void WS::send(std::string text) {
    if (socket_) socket_->send(std::move(text));
}

std::optional<engine::WebSocketState> WS::getState() const {
    if (!socket_) return std::nullopt;
    return socket_->readyState();
}

void WS::close() {
    if (!socket_) return;
    Ref<engine::WebSocket> socket = std::move(socket_);
    socket->clearHandlers();
    socket->close();
}

void WS::reconnect(std::string url) {
    close();
    connect(std::move(url));
}

bool WS::isBroken() const {
    return !socket_ || socket_->isBroken();
}
