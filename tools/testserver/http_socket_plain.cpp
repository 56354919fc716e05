/*
 * Starts an HttpSocket over a plain stream; its pending handlers own it.
 */
#include "http_socket.h"

namespace testserver {

void serveHttp(std::shared_ptr<TestServer::State> st, PlainStream stream) {
    std::make_shared<HttpSocket<PlainStream>>(std::move(st), std::move(stream))->run();
}

}  // namespace testserver
