/*
 * Starts a WsSocket on a plain stream; the pending handshake's handler then keeps it alive.
 */
#include "ws_socket.h"

namespace testserver {

void acceptWebSocket(std::shared_ptr<TestServer::State> st, PlainStream stream,
                     HttpRequestMessage req) {
    std::make_shared<WsSocket<PlainStream>>(std::move(st), std::move(stream))
        ->accept(std::move(req));
}

}  // namespace testserver
