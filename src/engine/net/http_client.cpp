/*
 * Takes a request from send() to its single completion. send() arms the time-out, checks the
 * address and headers, fills in the message and starts a connection. Success, failure, time-out
 * and abort all meet in finish(), where the first to arrive wins; it stops the timer and the
 * connection and posts the completion to the io loop.
 */
#include "engine/net/http_client.h"

#include <memory>
#include <stdexcept>

#include "base/error_hook.h"
#include "base/log.h"
#include "engine/net/http_connection.h"
#include "engine/net/url.h"

namespace engine {

namespace http = http_detail::http;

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

bool headerTextOk(std::string_view s) {
    for (unsigned char c : s)
        if (c == '\r' || c == '\n' || c == '\0') return false;
    return true;
}

}  // namespace

Ref<HttpRequest> HttpRequest::create(HttpMethod method, std::string url) {
    return Ref<HttpRequest>(new HttpRequest(method, std::move(url)));
}

HttpRequest::HttpRequest(HttpMethod method, std::string url)
    : method_(method), url_(std::move(url)) {}

HttpRequest::~HttpRequest() = default;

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
    if (timeout_ > 0) {
        // The timer's Ref keeps the request alive until the timer fires or finish() cancels it.
        timer_ = IoLoop::instance().callAfter(timeout_, [self = Ref<HttpRequest>(this)] {
            // The loop has already dropped this timer, so the id is cleared and finish() has
            // nothing to cancel.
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
    auto conn = url->secure() ? makeTlsHttpConnection(Ref<HttpRequest>(this), *url)
                              : makePlainHttpConnection(Ref<HttpRequest>(this), *url);
    auto& rq = conn->request;
    rq.method(method_ == HttpMethod::Get ? http::verb::get : http::verb::post);
    rq.target(url->target);
    rq.version(11);
    rq.set(http::field::host, url->hostHeader());
    // Each request opens its own connection, so the server is told to close it after the response.
    rq.keep_alive(false);
    for (const auto& [name, value] : headers_) {
        // A line break inside a name or value would end the header early and turn the rest into
        // another header line.
        if (name.empty() || !headerTextOk(name) || !headerTextOk(value)) {
            bad.errorText = "header holds a line break or NUL";
            return finish(std::move(bad));
        }
        // set() replaces a field of the same name: the last of two equal names wins, and a
        // caller's Host replaces the one set above.
        rq.set(name, value);
    }
    if (method_ == HttpMethod::Post || !body_.empty()) rq.body() = body_;
    // Derives Content-Length from the body, so it must come after the body is set: "a=1" gives 3,
    // and an empty POST gives 0.
    rq.prepare_payload();
    // Stored before start(), because a start() that fails at once runs finish(), which stops the
    // connection and clears this pointer.
    connection_ = conn.get();
    conn->start();
}

void HttpRequest::abort() {
    if (finished_) return;
    HttpResponse r;
    r.failure = HttpFailure::Aborted;
    r.errorText = "aborted";
    finish(std::move(r));
}

void HttpRequest::finish(HttpResponse response) {
    if (finished_) return;
    // Set before stop(), so that handlers of the cancelled operations see a finished request and
    // return.
    finished_ = true;
    if (timer_) IoLoop::instance().cancel(timer_);
    timer_ = 0;
    if (connection_) connection_->stop();
    connection_ = nullptr;
    // Posted, so that a completion never runs inside send() or abort(), only inside poll().
    IoLoop::instance().post([self = Ref<HttpRequest>(this), r = std::move(response)] {
        // Taken out of the request, so the completion and what it captured are released after the
        // run, and a second posted finish, as after abort() then send(), finds nothing to call.
        auto done = std::move(self->done_);
        self->done_ = nullptr;
        if (done) guard("HttpRequest.completion", [&] { done(r); });
    });
}

}  // namespace engine
