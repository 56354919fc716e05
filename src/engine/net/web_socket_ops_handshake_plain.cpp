/*
 * Starts the client's upgrade request on a plain stream that is already connected.
 */
#include <boost/beast/websocket.hpp>

#include "engine/net/web_socket_ops.h"

namespace engine::ws_ops {

void handshake(PlainWs& ws, std::string_view host, std::string_view target, Done done) {
    ws.async_handshake(host, target, std::move(done));
}

}  // namespace engine::ws_ops
