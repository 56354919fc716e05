/*
 * Starts a WsSocket on a TLS stream, which likewise lives on through its pending handlers.
 */
#include "ws_socket.h"

namespace testserver {

void acceptWebSocket(std::shared_ptr<TestServer::State> st, TlsStream stream,
                     HttpRequestMessage req) {
    std::make_shared<WsSocket<TlsStream>>(std::move(st), std::move(stream))->accept(std::move(req));
}

}  // namespace testserver
