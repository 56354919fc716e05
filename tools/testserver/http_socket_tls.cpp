/*
 * Starts an HttpSocket over a TLS stream, beginning with the handshake.
 */
#include "http_socket.h"

namespace testserver {

void serveHttp(std::shared_ptr<TestServer::State> st, TlsStream stream) {
    std::make_shared<HttpSocket<TlsStream>>(std::move(st), std::move(stream))->run();
}

}  // namespace testserver
