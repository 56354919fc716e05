/*
 * Starts a message write or the closing handshake on either stream kind. The bytes are not copied,
 * so the caller keeps them until done runs, and a write and a close must not overlap.
 */
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include "engine/net/web_socket_ops.h"

namespace engine::ws_ops {

void write(PlainWs& ws, boost::asio::const_buffer bytes, DoneBytes done) {
    ws.async_write(bytes, std::move(done));
}

void write(TlsWs& ws, boost::asio::const_buffer bytes, DoneBytes done) {
    ws.async_write(bytes, std::move(done));
}

void close(PlainWs& ws, const boost::beast::websocket::close_reason& why, Done done) {
    ws.async_close(why, std::move(done));
}

void close(TlsWs& ws, const boost::beast::websocket::close_reason& why, Done done) {
    ws.async_close(why, std::move(done));
}

}  // namespace engine::ws_ops
