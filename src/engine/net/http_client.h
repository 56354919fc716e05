#pragma once
// The HTTP client: GET and POST with a body and headers, over http or https, with a request
// time-out and abort.
//
// Model: a request is created, given its headers and body, and sent once. Its completion runs
// exactly once, inside a later IoLoop::poll(): with the status and body when a response came
// (whatever the status), or with a failure (bad address, no connection, TLS, I/O, time-out,
// abort). The time-out counts frame time from send(). A request in flight keeps itself alive,
// so the caller may drop its handle; a caller whose completion can outlive its owner captures
// a WeakRef.

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/ref.h"
#include "engine/net/io_loop.h"
#include "engine/net/tls.h"

namespace engine {

enum class HttpMethod { Get, Post };

enum class HttpFailure { None, BadRequest, Resolve, Connect, Tls, Io, TooLarge, TimedOut, Aborted };
const char* httpFailureName(HttpFailure failure);

struct HttpResponse {
    HttpFailure failure = HttpFailure::None;
    int status = 0;
    std::string body;
    std::string errorText;  // set with a failure
    bool ok() const { return failure == HttpFailure::None; }
};

using HttpCompletion = std::function<void(const HttpResponse&)>;

class HttpRequest final : public RefCounted {
public:
    static constexpr double kDefaultTimeout = 30;
    static constexpr size_t kBodyLimit = size_t{64} << 20;

    static Ref<HttpRequest> create(HttpMethod method, std::string url);
    ~HttpRequest() override;

    void setHeader(std::string name, std::string value);
    void setBody(std::string body) { body_ = std::move(body); }
    // Seconds of frame time from send() to the TimedOut failure; 0 or less: no time-out.
    void setTimeout(double seconds) { timeout_ = seconds; }
    // The certificates an https request trusts beyond the system's authorities; none: the
    // system's alone.
    void setTlsTrust(Ref<TlsTrust> trust) { trust_ = std::move(trust); }

    // Starts the request. A second send() is a programming error and throws.
    void send(HttpCompletion done);
    // Ends the request; unless it has finished, its completion runs with Aborted.
    void abort();
    bool finished() const { return finished_; }

    HttpMethod method() const { return method_; }
    const std::string& url() const { return url_; }

    struct Connection;

private:
    HttpRequest(HttpMethod method, std::string url);
    friend struct Connection;
    void finish(HttpResponse response);

    HttpMethod method_;
    std::string url_;
    std::vector<std::pair<std::string, std::string>> headers_;
    std::string body_;
    double timeout_ = kDefaultTimeout;
    Ref<TlsTrust> trust_;
    HttpCompletion done_;
    bool sent_ = false;
    bool finished_ = false;
    IoTimerId timer_ = 0;
    Connection* connection_ = nullptr;
};

}  // namespace engine
