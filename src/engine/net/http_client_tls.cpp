/*
 * Builds the TLS connection under a shared_ptr, which start() needs because its handlers share
 * ownership of the connection.
 */
#include "engine/net/http_connection.h"

namespace engine {

std::shared_ptr<HttpRequest::Connection> makeTlsHttpConnection(Ref<HttpRequest> req, Url url) {
    using namespace http_detail;
    return std::make_shared<StreamConnection<beast::ssl_stream<beast::tcp_stream>>>(std::move(req),
                                                                                    std::move(url));
}

}  // namespace engine
