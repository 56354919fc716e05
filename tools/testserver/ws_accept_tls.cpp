/*
 * The same handshake over TLS; Beast's websocket/ssl.hpp supplies the teardown that a TLS stream
 * needs.
 */
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include "server_state.h"

namespace testserver {

void acceptUpgrade(engine::ws_ops::TlsWs& ws, const HttpRequestMessage& req,
                   engine::ws_ops::Done done) {
    ws.async_accept(req, std::move(done));
}

}  // namespace testserver
