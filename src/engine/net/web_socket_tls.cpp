/*
 * Builds a shared session over a TLS stream, passing the trust reference into it.
 */
#include "engine/net/web_socket_session.h"

namespace engine {

std::shared_ptr<WebSocket::Session> makeTlsWebSocketSession(WebSocket* owner, Ref<TlsTrust> trust) {
    return std::make_shared<websocket_detail::SessionImpl<websocket_detail::TlsStream>>(
        owner, std::move(trust));
}

}  // namespace engine
