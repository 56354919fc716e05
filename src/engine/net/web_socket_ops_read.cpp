/*
 * Reads one whole message from either stream kind; the caller's buffer must live until done runs.
 */
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include "engine/net/web_socket_ops.h"

namespace engine::ws_ops {

void read(PlainWs& ws, boost::beast::flat_buffer& buffer, DoneBytes done) {
    ws.async_read(buffer, std::move(done));
}

void read(TlsWs& ws, boost::beast::flat_buffer& buffer, DoneBytes done) {
    ws.async_read(buffer, std::move(done));
}

}  // namespace engine::ws_ops
