/*
 * Runs one HTTP or HTTPS request per HttpRequest as a chain of asynchronous steps on the shared
 * IoLoop. send() checks the address and headers, builds a Connection and starts it; each step's
 * handler starts the next one. Every outcome, whether a response, an error, a timeout or an abort,
 * ends in finish(), where the first one wins and the completion is posted to the loop. Handlers
 * still pending after that see finished_ and return. Redirects are not followed and the connection
 * is not reused.
 */
#include "engine/http_client.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <memory>
#include <optional>
#include <stdexcept>

#include "base/error_hook.h"
#include "base/log.h"
#include "engine/resolve.h"
#include "engine/tls.h"
#include "engine/url.h"

namespace engine {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using boost::system::error_code;

// The switch has no default, so that a compiler can warn when a new failure lacks a name; "?" is
// left for values outside the enum.
const char* httpFailureName(HttpFailure failure) {
    switch (failure) {
        case HttpFailure::None:
            return "none";
        case HttpFailure::BadRequest:
            return "bad request";
        case HttpFailure::Resolve:
            return "resolve";
        case HttpFailure::Connect:
            return "connect";
        case HttpFailure::Tls:
            return "tls";
        case HttpFailure::Io:
            return "io";
        case HttpFailure::TooLarge:
            return "too large";
        case HttpFailure::TimedOut:
            return "timed out";
        case HttpFailure::Aborted:
            return "aborted";
    }
    return "?";
}

namespace {

// A line break inside a name or value would end the header early and let the rest be read as
// further headers.
bool headerTextOk(std::string_view s) {
    for (unsigned char c : s)
        if (c == '\r' || c == '\n' || c == '\0') return false;
    return true;
}

}  // namespace

// One connection for one request: resolve, connect, TLS handshake, write, read. It holds the
// request alive until the request finishes; the request holds a plain pointer back for abort.
struct HttpRequest::Connection : std::enable_shared_from_this<Connection> {
    Connection(Ref<HttpRequest> r, Url u)
        : req(std::move(r)), url(std::move(u)), resolver(IoLoop::instance().context()) {}
    // Clears the back pointer only if it still points here, so the request is not left with a
    // dangling one.
    ~Connection() {
        if (req->connection_ == this) req->connection_ = nullptr;
    }

    // The plain and the TLS stream are different types, so the step is passed as a generic
    // callable and compiled for both. start() must have filled one of the two first.
    template <class F>
    void withStream(F&& f) {
        if (tls)
            f(*tls);
        else
            f(*plain);
    }
    // The TCP layer under either stream, for connecting and closing, which work the same with and
    // without TLS.
    beast::tcp_stream& lowest() { return tls ? beast::get_lowest_layer(*tls) : *plain; }

    void start() {
        auto& io = IoLoop::instance().context();
        if (url.secure()) {
            tls.emplace(io, tls::contextOf(req->trust_.get()));
            // Set before connecting, because the handshake that follows the connect needs the
            // name.
            if (!tls::setPeerName(tls->native_handle(), url.host))
                return fail(HttpFailure::Tls, "cannot set the peer name");
        } else {
            plain.emplace(io);
        }
        // Each handler captures a shared pointer to the connection; these captures keep it alive
        // once send() has returned.
        resolveHost(resolver, url.host, url.port,
                    [self = shared_from_this()](error_code ec, tcp::resolver::results_type r) {
                        self->onResolve(ec, std::move(r));
                    });
    }

    void onResolve(error_code ec, tcp::resolver::results_type results) {
        if (req->finished_) return;
        if (ec) return fail(HttpFailure::Resolve, ec.message());
        // Tries the resolved endpoints in turn until one accepts, so an error means that none did.
        lowest().async_connect(results,
                               [self = shared_from_this()](error_code e, const tcp::endpoint&) {
                                   self->onConnect(e);
                               });
    }

    void onConnect(error_code ec) {
        if (req->finished_) return;
        if (ec) return fail(HttpFailure::Connect, ec.message());
        if (!tls) return write();
        tls->async_handshake(asio::ssl::stream_base::client,
                             [self = shared_from_this()](error_code e) {
                                 if (self->req->finished_) return;
                                 if (e) return self->fail(HttpFailure::Tls, e.message());
                                 self->write();
                             });
    }

    void write() {
        withStream([&](auto& stream) {
            http::async_write(stream, request, [self = shared_from_this()](error_code ec, size_t) {
                self->onWrite(ec);
            });
        });
    }

    void onWrite(error_code ec) {
        if (req->finished_) return;
        if (ec) return fail(HttpFailure::Io, ec.message());
        // Has to be set before the read starts; a larger body then ends the read with body_limit,
        // which onRead() reports as TooLarge.
        parser.body_limit(kBodyLimit);
        withStream([&](auto& stream) {
            http::async_read(
                stream, buffer, parser,
                [self = shared_from_this()](error_code e, size_t) { self->onRead(e); });
        });
    }

    void onRead(error_code ec) {
        if (req->finished_) return;
        if (ec == http::error::body_limit || ec == http::error::header_limit)
            return fail(HttpFailure::TooLarge, ec.message());
        if (ec) return fail(HttpFailure::Io, ec.message());
        HttpResponse r;
        // Any status counts as a response: a 404 or a 302 arrives here with its number and body
        // and sets no failure.
        r.status = static_cast<int>(parser.get().result_int());
        r.body = std::move(parser.get().body());
        req->finish(std::move(r));
    }

    void fail(HttpFailure failure, std::string text) {
        HttpResponse r;
        r.failure = failure;
        r.errorText = std::move(text);
        req->finish(std::move(r));
    }

    // Closing the socket makes pending operations complete with an error. Their handlers do
    // nothing, because finish() sets finished_ before it calls this. Errors of the close itself no
    // longer matter.
    void stop() {
        resolver.cancel();
        error_code ignored;
        if (plain || tls) lowest().socket().close(ignored);
    }

    Ref<HttpRequest> req;
    Url url;
    tcp::resolver resolver;
    // One of the two is filled by start(), depending on the scheme; both are empty before that,
    // which stop() allows for.
    std::optional<beast::tcp_stream> plain;
    std::optional<beast::ssl_stream<beast::tcp_stream>> tls;
    // The request, buffer and parser are members because the asynchronous write and read use them
    // after the starting call has returned.
    http::request<http::string_body> request;
    beast::flat_buffer buffer;
    http::response_parser<http::string_body> parser;
};

Ref<HttpRequest> HttpRequest::create(HttpMethod method, std::string url) {
    return Ref<HttpRequest>(new HttpRequest(method, std::move(url)));
}

HttpRequest::HttpRequest(HttpMethod method, std::string url)
    : method_(method), url_(std::move(url)) {}

HttpRequest::~HttpRequest() = default;

// Only stores the pair; names and values are checked in send().
void HttpRequest::setHeader(std::string name, std::string value) {
    headers_.emplace_back(std::move(name), std::move(value));
}

void HttpRequest::send(HttpCompletion done) {
    if (sent_) throw std::logic_error("HttpRequest sent twice: " + redactUrl(url_));
    sent_ = true;
    done_ = std::move(done);
    if (finished_) {
        // Aborted before it was sent: the completion still runs once.
        finished_ = false;
        HttpResponse r;
        r.failure = HttpFailure::Aborted;
        r.errorText = "aborted";
        return finish(std::move(r));
    }
    // One timer covers the whole request from resolving to the last byte. A timeout of 0 or less
    // sets none.
    if (timeout_ > 0) {
        timer_ = IoLoop::instance().callAfter(timeout_, [self = Ref<HttpRequest>(this)] {
            // Cleared first, so that finish() does not try to cancel the timer that is running
            // now.
            self->timer_ = 0;
            HttpResponse r;
            r.failure = HttpFailure::TimedOut;
            r.errorText = "no response in time";
            self->finish(std::move(r));
        });
    }
    auto url = parseUrl(url_);
    HttpResponse bad;
    bad.failure = HttpFailure::BadRequest;
    if (!url) {
        bad.errorText = url.error().message;
        return finish(std::move(bad));
    }
    if (url->scheme != "http" && url->scheme != "https") {
        bad.errorText = "not an http address";
        return finish(std::move(bad));
    }
    auto conn = std::make_shared<Connection>(Ref<HttpRequest>(this), *url);
    auto& rq = conn->request;
    rq.method(method_ == HttpMethod::Get ? http::verb::get : http::verb::post);
    rq.target(url->target);
    rq.version(11);
    rq.set(http::field::host, url->hostHeader());
    // Asks the server to close after the response, in line with one connection per request.
    rq.keep_alive(false);
    for (const auto& [name, value] : headers_) {
        if (name.empty() || !headerTextOk(name) || !headerTextOk(value)) {
            bad.errorText = "header holds a line break or NUL";
            return finish(std::move(bad));
        }
        // Replaces a field of the same name, so the last of two equal names wins and a caller's
        // Host overrides the one set above.
        rq.set(name, value);
    }
    if (method_ == HttpMethod::Post || !body_.empty()) rq.body() = body_;
    // Sets the body length header from the body, so it must come after the body is in place.
    rq.prepare_payload();
    // Set before start(), since a failure inside start() already goes through finish(), which
    // stops the connection by this pointer.
    connection_ = conn.get();
    conn->start();
}

// Before send() this just marks the request finished, and send() then reports the abort; after a
// result it does nothing.
void HttpRequest::abort() {
    if (finished_) return;
    HttpResponse r;
    r.failure = HttpFailure::Aborted;
    r.errorText = "aborted";
    finish(std::move(r));
}

void HttpRequest::finish(HttpResponse response) {
    // Whichever outcome comes first is kept: a read error caused by closing the socket after a
    // timeout cannot replace the timeout.
    if (finished_) return;
    finished_ = true;
    if (timer_) IoLoop::instance().cancel(timer_);
    timer_ = 0;
    if (connection_) connection_->stop();
    connection_ = nullptr;
    // Posted, so that a completion never runs inside send() or abort(), only inside poll().
    IoLoop::instance().post([self = Ref<HttpRequest>(this), r = std::move(response)] {
        // Taken out before the call, so it runs once even when two of these are queued, as after
        // an abort followed by send(). It also releases what the completion captured, which might
        // include the request itself.
        auto done = std::move(self->done_);
        self->done_ = nullptr;
        if (done) guard("HttpRequest.completion", [&] { done(r); });
    });
}

}  // namespace engine
