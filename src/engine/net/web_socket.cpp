/*
 * Joins the public WebSocket to the session that does the network work. connect() picks the
 * session kind by scheme; send() and close() pass on to it, and it calls back through the emit
 * methods, which run the user's handlers.
 */
#include "engine/net/web_socket.h"

#include "base/error_hook.h"
#include "base/log.h"
#include "engine/net/url.h"
#include "engine/net/web_socket_session.h"

namespace engine {

using websocket_detail::kTag;

Ref<WebSocket> WebSocket::create() {
    return Ref<WebSocket>(new WebSocket());
}

WebSocket::~WebSocket() {
    // detach() clears the session's pointer to this object before closing, so no event or state
    // change reaches a socket being destroyed.
    if (auto s = std::move(session_)) s->detach();
}

bool WebSocket::connect(std::string url) {
    if (session_) {
        logWarn(kTag, "a connection exists; connect refused");
        return false;
    }
    auto parsed = parseUrl(url);
    std::optional<Url> target;
    std::string bad;
    if (parsed && (parsed->scheme == "ws" || parsed->scheme == "wss"))
        target = std::move(*parsed);
    else
        bad = parsed ? "not a ws address" : parsed.error().message;
    // A bad address gets a plain session too: it opens no link, but reports the error and close
    // from a later poll, as other failures do.
    if (target && target->secure())
        session_ = makeTlsWebSocketSession(this, trust_);
    else
        session_ = makePlainWebSocketSession(this);
    state_ = WebSocketState::Connecting;
    // session_ must be set before this call, since a session reports only to a WebSocket that
    // still holds it.
    session_->start(std::move(target), std::move(bad), openTimeout_);
    return true;
}

bool WebSocket::send(std::string text) {
    if (state_ != WebSocketState::Open || !session_) return false;
    session_->send(std::move(text));
    return true;
}

void WebSocket::close(int code, std::string reason) {
    // The session leaves session_ before the close event, so closing again from that handler does
    // nothing.
    if (session_) session_->close(code, std::move(reason));
}

// Each event calls a copy of its handler, so a handler may replace or clear the handlers, and
// holds a reference, so a handler may drop the last outside reference to this socket.
void WebSocket::emitOpen() {
    Ref<WebSocket> protector(this);
    if (auto fn = handlers_.onOpen) guard("WebSocket.onOpen", fn);
}

void WebSocket::emitMessage(std::string&& text) {
    Ref<WebSocket> protector(this);
    if (auto fn = handlers_.onMessage) guard("WebSocket.onMessage", [&] { fn(std::move(text)); });
}

void WebSocket::emitError(std::string_view text) {
    Ref<WebSocket> protector(this);
    if (auto fn = handlers_.onError) guard("WebSocket.onError", [&] { fn(text); });
}

void WebSocket::emitClose(WebSocketClose close) {
    Ref<WebSocket> protector(this);
    if (auto fn = handlers_.onClose) guard("WebSocket.onClose", [&] { fn(close); });
}

}  // namespace engine
