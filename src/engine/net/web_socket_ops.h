#pragma once
// The Beast WebSocket operations over a plain and a TLS stream, for the client's sessions
// (engine/net/web_socket_session.h) and the loopback test server (which adds the server's opening).
// Their handlers are type-erased, so each operation is instantiated once per stream kind, in a
// unit of its own (web_socket_ops_*.cpp), instead of all of them in the units that use them.

#include <boost/asio/buffer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>
#include <boost/beast/websocket/rfc6455.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <cstddef>
#include <functional>
#include <string_view>

namespace engine::ws_ops {

using boost::system::error_code;
using PlainWs = boost::beast::websocket::stream<boost::beast::tcp_stream>;
using TlsWs = boost::beast::websocket::stream<boost::beast::ssl_stream<boost::beast::tcp_stream>>;
using Done = std::function<void(error_code)>;
using DoneBytes = std::function<void(error_code, size_t)>;

// The client's opening handshake.
void handshake(PlainWs& ws, std::string_view host, std::string_view target, Done done);
void handshake(TlsWs& ws, std::string_view host, std::string_view target, Done done);
// One whole message into the buffer.
void read(PlainWs& ws, boost::beast::flat_buffer& buffer, DoneBytes done);
void read(TlsWs& ws, boost::beast::flat_buffer& buffer, DoneBytes done);
// One message of the stream's current kind (text or binary).
void write(PlainWs& ws, boost::asio::const_buffer bytes, DoneBytes done);
void write(TlsWs& ws, boost::asio::const_buffer bytes, DoneBytes done);
void close(PlainWs& ws, const boost::beast::websocket::close_reason& why, Done done);
void close(TlsWs& ws, const boost::beast::websocket::close_reason& why, Done done);

}  // namespace engine::ws_ops
