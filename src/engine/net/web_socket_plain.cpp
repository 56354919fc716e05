/*
 * Builds the session for ws addresses; its trust is null because a plain stream has no TLS
 * context.
 */
#include "engine/net/web_socket_session.h"

namespace engine {

std::shared_ptr<WebSocket::Session> makePlainWebSocketSession(WebSocket* owner) {
    return std::make_shared<websocket_detail::SessionImpl<websocket_detail::PlainStream>>(owner,
                                                                                          nullptr);
}

}  // namespace engine
