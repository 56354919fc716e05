/*
 * Drives a request through a chain of asynchronous steps, each started by the handler of the one
 * before. The handlers hold a shared_ptr to the connection, so it lives as long as an operation is
 * pending and needs no other owner. Both outcomes go through the request's finish(), which calls
 * stop(); the operations this cuts short still run their handlers, so a handler checks finished()
 * before it looks at its error code.
 */
#pragma once
// The connection of one HTTP request (engine/net/http_client.h): resolve, connect, TLS handshake,
// write, read. The request talks to the base; the connection over each kind of stream is
// instantiated in a unit of its own (http_client_plain.cpp, http_client_tls.cpp), so the Beast
// operations of the plain and the TLS stream compile apart.

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "engine/net/http_client.h"
#include "engine/net/io_loop.h"
#include "engine/net/tls.h"
#include "engine/net/url.h"
#include "engine/resolve.h"

namespace engine {

namespace http_detail {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using boost::system::error_code;

}  // namespace http_detail

// It holds the request alive until the request finishes; the request holds a plain pointer back
// for abort.
struct HttpRequest::Connection : std::enable_shared_from_this<Connection> {
    Connection(Ref<HttpRequest> r, Url u)
        : req(std::move(r)), url(std::move(u)), resolver(IoLoop::instance().context()) {}
    virtual ~Connection() {
        // Clears the back pointer only if it still points here, so the request is not left with a
        // dangling one.
        if (req->connection_ == this) req->connection_ = nullptr;
    }
    virtual void start() = 0;
    virtual void stop() = 0;

    // Friendship with the request is not inherited, so the stream classes reach its private state
    // through these base methods.
    bool finished() const { return req->finished_; }
    // The TLS context of the request's trust.
    boost::asio::ssl::context& tlsContext() const { return tls::contextOf(req->trust_.get()); }
    void fail(HttpFailure failure, std::string text) {
        HttpResponse r;
        r.failure = failure;
        r.errorText = std::move(text);
        req->finish(std::move(r));
    }
    void succeed(HttpResponse r) { req->finish(std::move(r)); }

    Ref<HttpRequest> req;
    Url url;
    http_detail::tcp::resolver resolver;
    http_detail::http::request<http_detail::http::string_body> request;
};

namespace http_detail {

// The connection over a plain or a TLS stream.
template <class Stream>
class StreamConnection final : public HttpRequest::Connection {
public:
    // Selects the TLS steps with if constexpr, since a plain tcp_stream has no native_handle() or
    // async_handshake() to compile against.
    static constexpr bool kTls = !std::is_same_v<Stream, beast::tcp_stream>;

    using Connection::Connection;

    void start() override {
        auto& io = IoLoop::instance().context();
        if constexpr (kTls) {
            stream.emplace(io, tlsContext());
            // Set before the handshake that uses it; a failure here ends the request before the
            // host is even resolved.
            if (!tls::setPeerName(stream->native_handle(), url.host))
                return fail(HttpFailure::Tls, "cannot set the peer name");
        } else {
            stream.emplace(io);
        }
        resolveHost(resolver, url.host, url.port,
                    [self = sharedSelf()](error_code ec, tcp::resolver::results_type r) {
                        self->onResolve(ec, std::move(r));
                    });
    }

    // Cancels a pending resolve and closes the socket under the TLS layer, if any, which ends a
    // pending connect, handshake, write or read. The stream is still empty if start() has not run.
    void stop() override {
        resolver.cancel();
        error_code ignored;
        if (stream) beast::get_lowest_layer(*stream).socket().close(ignored);
    }

private:
    // Valid only once a shared_ptr owns the connection, so it cannot be used in a constructor.
    std::shared_ptr<StreamConnection> sharedSelf() {
        return std::static_pointer_cast<StreamConnection>(shared_from_this());
    }

    void onResolve(error_code ec, tcp::resolver::results_type results) {
        if (finished()) return;
        if (ec) return fail(HttpFailure::Resolve, ec.message());
        // Tries the resolved endpoints in turn until one accepts, so the error reported is a
        // failure of the whole list.
        beast::get_lowest_layer(*stream).async_connect(
            results,
            [self = sharedSelf()](error_code e, const tcp::endpoint&) { self->onConnect(e); });
    }

    void onConnect(error_code ec) {
        if (finished()) return;
        if (ec) return fail(HttpFailure::Connect, ec.message());
        if constexpr (kTls) {
            stream->async_handshake(asio::ssl::stream_base::client,
                                    [self = sharedSelf()](error_code e) {
                                        if (self->finished()) return;
                                        if (e) return self->fail(HttpFailure::Tls, e.message());
                                        self->write();
                                    });
        } else {
            write();
        }
    }

    void write() {
        // The request is passed by reference and must stay unchanged until onWrite(); as a member
        // it lives as long as the handler's shared_ptr.
        http::async_write(*stream, request,
                          [self = sharedSelf()](error_code ec, size_t) { self->onWrite(ec); });
    }

    void onWrite(error_code ec) {
        if (finished()) return;
        if (ec) return fail(HttpFailure::Io, ec.message());
        // Must be set before the read starts, as the parser checks it while reading: 64 << 20 is
        // 67,108,864 bytes.
        parser.body_limit(HttpRequest::kBodyLimit);
        http::async_read(*stream, buffer, parser,
                         [self = sharedSelf()](error_code e, size_t) { self->onRead(e); });
    }

    void onRead(error_code ec) {
        if (finished()) return;
        // Tested before the general error below, which would otherwise report an oversized
        // response as Io.
        if (ec == http::error::body_limit || ec == http::error::header_limit)
            return fail(HttpFailure::TooLarge, ec.message());
        if (ec) return fail(HttpFailure::Io, ec.message());
        HttpResponse r;
        // A complete response of whatever status counts as success: a 404 arrives with failure
        // None and status 404.
        r.status = static_cast<int>(parser.get().result_int());
        r.body = std::move(parser.get().body());
        succeed(std::move(r));
    }

    // Empty until start(), because the two kinds of stream take different constructor arguments.
    std::optional<Stream> stream;
    beast::flat_buffer buffer;
    http::response_parser<http::string_body> parser;
};

}  // namespace http_detail

std::shared_ptr<HttpRequest::Connection> makePlainHttpConnection(Ref<HttpRequest> req, Url url);
std::shared_ptr<HttpRequest::Connection> makeTlsHttpConnection(Ref<HttpRequest> req, Url url);

}  // namespace engine
