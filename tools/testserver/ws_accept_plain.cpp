/*
 * Answers an upgrade request that was already read, with Beast's server handshake on a plain
 * stream.
 */
#include <boost/beast/websocket.hpp>

#include "server_state.h"

namespace testserver {

void acceptUpgrade(engine::ws_ops::PlainWs& ws, const HttpRequestMessage& req,
                   engine::ws_ops::Done done) {
    ws.async_accept(req, std::move(done));
}

}  // namespace testserver
