#include "test_server.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <chrono>
#include <deque>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "base/file.h"
#include "base/json.h"
#include "base/log.h"
#include "engine/file_utils.h"

namespace testserver {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using boost::system::error_code;

namespace {

constexpr std::string_view kTag = "[testserver]";
constexpr double kMaxDelay = 60;
constexpr int64_t kMaxPushCount = 10000;
constexpr size_t kRequestLimit = size_t{1} << 20;

std::chrono::milliseconds toMs(double seconds) {
    if (!(seconds > 0)) seconds = 0;
    if (seconds > kMaxDelay) seconds = kMaxDelay;
    return std::chrono::milliseconds(static_cast<int64_t>(seconds * 1000));
}

// A script entry may be one reply or a list of replies used in turn, the last one repeating.
class Replies {
public:
    Value next(const Value& entry, const std::string& key) {
        const Table* t = entry.tablePtr();
        if (!t || !t->isSequence()) return entry;
        int64_t& n = used_[key];
        int64_t i = std::min<int64_t>(n + 1, static_cast<int64_t>(t->length()));
        ++n;
        return t->get(i);
    }

private:
    std::map<std::string, int64_t> used_;
};

Value replyRecord(const Value& entry, const Value& tag) {
    Value out = makeTable();
    if (!tag.isNil()) out.set("requestTag", tag);
    out.set("code", entry.get("code").isNil() ? Value(0) : entry.get("code"));
    out.set("message", entry.get("message").isNil() ? Value("") : entry.get("message"));
    out.set("data", entry.get("data").isNil() ? makeTable() : entry.get("data"));
    return out;
}

// A WebSocket reply: the entry's own text, with every "{requestTag}" replaced by the request's
// tag, or else the reply record.
std::string replyText(const Value& entry, const Value& tag) {
    const Value text = entry.get("text");
    if (!text.isString()) return jsonEncode(replyRecord(entry, tag));
    constexpr std::string_view kTagMark = "{requestTag}";
    const std::string tagText = tag.isNil() ? std::string("null") : jsonEncode(tag);
    std::string out(text.asString());
    for (size_t at = out.find(kTagMark); at != std::string::npos;
         at = out.find(kTagMark, at + tagText.size()))
        out.replace(at, kTagMark.size(), tagText);
    return out;
}

std::string contentType(const std::string& path) {
    auto ext = std::filesystem::path(path).extension().string();
    if (ext == ".json") return "application/json";
    if (ext == ".txt" || ext == ".plist") return "text/plain; charset=utf-8";
    return "application/octet-stream";
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// RFC 3986 percent-decoding; a "%" without two hex digits stays as it is, "+" is a plus.
std::string percentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        int hi = text[i] == '%' && i + 2 < text.size() ? hexValue(text[i + 1]) : -1;
        int lo = hi >= 0 ? hexValue(text[i + 2]) : -1;
        if (lo >= 0) {
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The fields of a query, percent-decoded as the game server reads them.
QueryFields parseQuery(std::string_view target) {
    QueryFields fields;
    size_t q = target.find('?');
    if (q == std::string_view::npos) return fields;
    std::string_view rest = target.substr(q + 1);
    while (!rest.empty()) {
        size_t amp = rest.find('&');
        std::string_view part = rest.substr(0, amp);
        size_t eq = part.find('=');
        if (eq != std::string_view::npos)
            fields.emplace(percentDecode(part.substr(0, eq)), percentDecode(part.substr(eq + 1)));
        else if (!part.empty())
            fields.emplace(percentDecode(part), "");
        if (amp == std::string_view::npos) break;
        rest = rest.substr(amp + 1);
    }
    return fields;
}

}  // namespace

class SocketBase {
public:
    virtual ~SocketBase() = default;
    virtual void push(const std::string& text) = 0;
    virtual void closeWith(int code, const std::string& reason) = 0;
    virtual void stall() = 0;
    virtual void kill() = 0;
    virtual bool isOpen() const = 0;
};

struct TestServer::State : std::enable_shared_from_this<TestServer::State> {
    State(asio::io_context& io_, Options o)
        : io(io_), opt(std::move(o)), acceptor(io_), watchdog(io_) {}

    asio::io_context& io;
    Options opt;
    Limits limits;
    std::string salt;
    tcp::acceptor acceptor;
    asio::steady_timer watchdog;
    std::optional<ssl::context> tls;
    std::vector<std::weak_ptr<SocketBase>> sockets;
    Replies httpReplies;
    Replies wsReplies;
    int64_t accepted = 0;
    bool stopped = false;
    std::function<void()>* onStopped = nullptr;

    void track(const std::shared_ptr<SocketBase>& s) {
        std::erase_if(sockets, [](const auto& w) { return w.expired(); });
        sockets.push_back(s);
    }
    template <class F>
    void forEachSocket(F&& f) {
        auto copy = sockets;
        for (auto& w : copy)
            if (auto s = w.lock()) f(*s);
    }
    void accept();
    template <class Stream>
    void serve(Stream stream);
    void stop();
};

namespace {

// A WebSocket connection at "/ws".
template <class Stream>
class WsSocket final : public SocketBase, public std::enable_shared_from_this<WsSocket<Stream>> {
public:
    WsSocket(std::shared_ptr<TestServer::State> st, Stream stream)
        : st_(std::move(st)), ws_(std::move(stream)) {}

    void accept(http::request<http::string_body> req) {
        ws_.read_message_max(size_t{64} << 20);
        ws_.async_accept(req, [self = this->shared_from_this()](error_code ec) {
            if (ec) return;
            self->open_ = true;
            self->st_->track(self);
            self->startPushes();
            self->read();
        });
    }

    void push(const std::string& text) override { write(text); }
    void closeWith(int code, const std::string& reason) override {
        if (!open_ || closing_) return;
        closing_ = true;
        closeReason_ = websocket::close_reason(static_cast<websocket::close_code>(code), reason);
        if (!writing_) sendClose();
    }
    void stall() override { stalled_ = true; }
    void kill() override {
        open_ = false;
        for (auto& t : timers_)
            t->cancel();
        error_code ignored;
        beast::get_lowest_layer(ws_).socket().close(ignored);
    }
    bool isOpen() const override { return open_; }

private:
    void read() {
        ws_.async_read(buffer_, [self = this->shared_from_this()](error_code ec, size_t) {
            self->onRead(ec);
        });
    }

    void onRead(error_code ec) {
        if (ec) {
            open_ = false;
            return;
        }
        std::string text = beast::buffers_to_string(buffer_.data());
        buffer_.consume(buffer_.size());
        if (stalled_) return;  // no further reads: the connection hangs as a stalled server would
        if (++messages_ > st_->limits.messages) {
            logWarn(kTag, "message limit reached; closing");
            return closeWith(1008, "message limit");
        }
        read();
        answer(text);
    }

    void answer(const std::string& text) {
        auto msg = jsonDecode(text);
        if (!msg || !msg->isTable()) {
            logWarn(kTag, "a message that is not a JSON record");
            return;
        }
        if (st_->opt.onWsMessage) st_->opt.onWsMessage(*msg);
        std::string action = msg->getString("action");
        Value tag = msg->get("requestTag");
        const Value& ws = st_->opt.script.get("ws");
        Value entry = ws.get("actions").get(action);
        if (entry.isNil()) entry = ws.get("unscripted");
        if (entry.isNil())
            entry = makeMap({{"code", 1}, {"message", "unscripted action: " + action}});
        entry = st_->wsReplies.next(entry, action);
        after(entry.getNumber("delay"),
              [self = this->shared_from_this(), entry, tag] { self->act(entry, tag); });
    }

    void act(const Value& entry, const Value& tag) {
        if (!open_ || stalled_) return;
        if (entry.getBool("stall")) return stall();
        if (!entry.getBool("silence")) {
            write(replyText(entry, tag),
                  entry.get("text").isString() ? Frames::One : Frames::Pieces);
        }
        sendPushes(entry.get("push"));
        if (const Value c = entry.get("close"); c.isTable())
            closeWith(static_cast<int>(c.getInt("code", 1000)), c.getString("reason"));
    }

    void sendPushes(const Value& push) {
        const Table* t = push.tablePtr();
        if (!t) return;
        if (t->isSequence())
            t->forEachIndex([&](int64_t, const Value& m) { write(jsonEncode(m)); });
        else
            write(jsonEncode(push));
    }

    // Pushes on a timer: {"after": s, "every": s, "count": n, "message": {...}}.
    void startPushes() {
        const Table* list = st_->opt.script.get("ws").get("pushes").tablePtr();
        if (!list) return;
        list->forEachIndex([&](int64_t, const Value& p) {
            int64_t count = std::clamp<int64_t>(p.getInt("count", 1), 0, kMaxPushCount);
            schedulePush(p, p.getNumber("after"), count);
        });
    }

    void schedulePush(Value p, double delay, int64_t left) {
        if (left <= 0) return;
        after(delay, [self = this->shared_from_this(), p, left] {
            if (!self->open_ || self->stalled_) return;
            self->write(jsonEncode(p.get("message")));
            // A zero interval would spin: pushes repeat at least every 10 ms.
            self->schedulePush(p, std::max(0.01, p.getNumber("every", 1)), left - 1);
        });
    }

    template <class F>
    void after(double seconds, F&& f) {
        if (!(seconds > 0)) return f();
        std::erase_if(timers_,
                      [](const auto& t) { return t->expiry() < std::chrono::steady_clock::now(); });
        auto timer = std::make_shared<asio::steady_timer>(st_->io, toMs(seconds));
        timers_.push_back(timer);
        timer->async_wait([f = std::forward<F>(f), timer](error_code ec) {
            if (!ec) f();
        });
    }

    // Messages go in frames of 4 KB, or in one frame (a text reply: one past the message limit
    // is then refused from its header, without the whole of it crossing the link).
    enum class Frames { Pieces, One };

    void write(std::string text, Frames frames = Frames::Pieces) {
        if (!open_ || closing_ || stalled_) return;
        queue_.push_back({std::move(text), frames});
        if (!writing_) writeNext();
    }

    void writeNext() {
        writing_ = true;
        ws_.text(true);
        ws_.auto_fragment(queue_.front().second == Frames::Pieces);
        ws_.async_write(asio::buffer(queue_.front().first),
                        [self = this->shared_from_this()](error_code ec, size_t) {
                            self->writing_ = false;
                            if (ec) {
                                self->open_ = false;
                                return;
                            }
                            self->queue_.pop_front();
                            if (self->stalled_) return;
                            if (self->closing_) return self->sendClose();
                            if (!self->queue_.empty()) self->writeNext();
                        });
    }

    void sendClose() {
        queue_.clear();
        ws_.async_close(closeReason_,
                        [self = this->shared_from_this()](error_code) { self->open_ = false; });
    }

    std::shared_ptr<TestServer::State> st_;
    websocket::stream<Stream> ws_;
    beast::flat_buffer buffer_;
    std::deque<std::pair<std::string, Frames>> queue_;
    std::vector<std::shared_ptr<asio::steady_timer>> timers_;
    websocket::close_reason closeReason_;
    int64_t messages_ = 0;
    bool open_ = false;
    bool writing_ = false;
    bool closing_ = false;
    bool stalled_ = false;
};

// An HTTP connection: posts answered from the script, GETs from the static folder, and the
// upgrade to "/ws".
template <class Stream>
class HttpSocket final : public SocketBase,
                         public std::enable_shared_from_this<HttpSocket<Stream>> {
public:
    HttpSocket(std::shared_ptr<TestServer::State> st, Stream stream)
        : st_(std::move(st)), stream_(std::move(stream)), timer_(st_->io) {}

    void run() {
        st_->track(this->shared_from_this());
        if constexpr (std::is_same_v<Stream, beast::tcp_stream>) {
            readRequest();
        } else {
            stream_.async_handshake(ssl::stream_base::server,
                                    [self = this->shared_from_this()](error_code ec) {
                                        if (!ec) self->readRequest();
                                    });
        }
    }

    void push(const std::string&) override {}
    void closeWith(int, const std::string&) override {}
    void stall() override {}
    void kill() override {
        timer_.cancel();
        error_code ignored;
        beast::get_lowest_layer(stream_).socket().close(ignored);
    }
    bool isOpen() const override { return false; }

private:
    void readRequest() {
        if (++requests_ > st_->limits.messages) return kill();
        parser_.emplace();
        parser_->body_limit(kRequestLimit);
        http::async_read(stream_, buffer_, *parser_,
                         [self = this->shared_from_this()](error_code ec, size_t) {
                             if (ec) return self->kill();
                             self->onRequest(self->parser_->release());
                         });
    }

    void onRequest(http::request<http::string_body> req) {
        std::string target(req.target());
        std::string path = target.substr(0, target.find('?'));
        if (websocket::is_upgrade(req)) {
            if (path != "/ws") return respond(req, 404, "no such socket", "text/plain");
            if (st_->opt.querySignCheck &&
                !st_->opt.querySignCheck(parseQuery(target), st_->salt)) {
                logWarn(kTag, "WebSocket opening with a bad VXSign refused");
                return respond(req, 403, "bad sign", "text/plain");
            }
            auto ws = std::make_shared<WsSocket<Stream>>(st_, std::move(stream_));
            return ws->accept(std::move(req));
        }
        if (req.method() == http::verb::get) return serveFile(req, path);
        if (req.method() == http::verb::post) return answerPost(req, path);
        respond(req, 405, "method not allowed", "text/plain");
    }

    void serveFile(const http::request<http::string_body>& req, const std::string& path) {
        if (st_->opt.staticDir.empty() || path.size() < 2)
            return respond(req, 404, "not found", "text/plain");
        auto file = engine::confinePath(st_->opt.staticDir, path.substr(1));
        auto bytes = file ? readWholeFile(*file) : Result<std::string>(file.error());
        if (!bytes) return respond(req, 404, "not found", "text/plain");
        respond(req, 200, std::move(*bytes), contentType(*file));
    }

    void answerPost(const http::request<http::string_body>& req, const std::string& path) {
        std::string name = path.substr(1);
        if (st_->opt.bodySignCheck) {
            auto body = jsonDecode(req.body());
            if (!body || !st_->opt.bodySignCheck(*body, st_->salt)) {
                logWarn(kTag, "post with a bad VXSign refused");
                return respond(req, 403, "bad sign", "text/plain");
            }
        }
        Value entry = st_->opt.script.get("http").get(name);
        if (entry.isNil()) return respond(req, 404, "unscripted request: " + name, "text/plain");
        entry = st_->httpReplies.next(entry, name);
        // Hold the connection without answering; it ends when the client gives up.
        if (entry.getBool("silence") || entry.getBool("stall")) return readRequest();
        auto reply = [self = this->shared_from_this(), keep = req.keep_alive(),
                      version = req.version(), entry] {
            http::request<http::string_body> shape;
            shape.keep_alive(keep);
            shape.version(version);
            Value body = entry.get("body");
            self->respond(shape, static_cast<int>(entry.getInt("status", 200)),
                          body.isString() ? body.toString() : jsonEncode(replyRecord(entry, {})),
                          "application/json");
        };
        double delay = entry.getNumber("delay");
        if (!(delay > 0)) return reply();
        timer_.expires_after(toMs(delay));
        timer_.async_wait([reply](error_code ec) {
            if (!ec) reply();
        });
    }

    void respond(const http::request<http::string_body>& req, int status, std::string body,
                 const std::string& type) {
        auto res =
            std::make_shared<http::response<http::string_body>>(http::status::ok, req.version());
        res->result(static_cast<unsigned>(std::clamp(status, 100, 999)));
        res->set(http::field::content_type, type);
        res->keep_alive(req.keep_alive());
        res->body() = std::move(body);
        res->prepare_payload();
        http::async_write(stream_, *res,
                          [self = this->shared_from_this(), res](error_code ec, size_t) {
                              if (ec || !res->keep_alive()) return self->kill();
                              self->readRequest();
                          });
    }

    std::shared_ptr<TestServer::State> st_;
    Stream stream_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    asio::steady_timer timer_;
    int64_t requests_ = 0;
};

}  // namespace

template <class Stream>
void TestServer::State::serve(Stream stream) {
    std::make_shared<HttpSocket<Stream>>(shared_from_this(), std::move(stream))->run();
}

void TestServer::State::accept() {
    acceptor.async_accept([self = shared_from_this()](error_code ec, tcp::socket socket) {
        if (self->stopped) return;
        if (ec) {
            logf(LogLevel::Warn, kTag, "accept failed: {}", ec.message());
            return self->stop();
        }
        if (++self->accepted > self->limits.connections) {
            logWarn(kTag, "connection limit reached; stopping");
            return self->stop();
        }
        if (self->tls)
            self->serve(beast::ssl_stream<beast::tcp_stream>(beast::tcp_stream(std::move(socket)),
                                                             *self->tls));
        else
            self->serve(beast::tcp_stream(std::move(socket)));
        self->accept();
    });
}

void TestServer::State::stop() {
    if (stopped) return;
    stopped = true;
    error_code ignored;
    acceptor.close(ignored);
    watchdog.cancel();
    forEachSocket([](SocketBase& s) { s.kill(); });
    sockets.clear();
    if (onStopped && *onStopped) (*onStopped)();
}

Result<Options> loadScript(const std::string& path) {
    auto text = readWholeFile(path);
    if (!text) return text.error();
    auto script = jsonDecode(*text);
    if (!script) return Error{"script " + path + ": " + script.error().message};
    if (!script->isTable()) return Error{"script " + path + " is not a record"};
    Options opt;
    opt.script = *script;
    std::string dir = script->getString("static");
    if (!dir.empty()) {
        std::filesystem::path p(dir);
        opt.staticDir =
            p.is_absolute() ? dir : (std::filesystem::path(path).parent_path() / p).string();
    }
    return opt;
}

TestServer::TestServer(asio::io_context& io, Options options)
    : state_(std::make_shared<State>(io, std::move(options))) {
    const Value& lim = state_->opt.script.get("limits");
    Limits& l = state_->limits;
    l.seconds = std::clamp(lim.getNumber("seconds", l.seconds), 0.1, 3600.0);
    l.connections = std::clamp<int64_t>(lim.getInt("connections", l.connections), 1, 100000);
    l.messages = std::clamp<int64_t>(lim.getInt("messages", l.messages), 1, 10000000);
    state_->salt = state_->opt.script.getString("salt");
    state_->onStopped = &onStopped;
}

TestServer::~TestServer() {
    state_->onStopped = nullptr;
    stop();
}

Result<uint16_t> TestServer::start() {
    auto& st = *state_;
    if (!st.opt.certPem.empty()) {
        st.tls.emplace(ssl::context::tls_server);
        error_code ec;
        st.tls->use_certificate_chain(asio::buffer(st.opt.certPem), ec);
        if (!ec) st.tls->use_private_key(asio::buffer(st.opt.keyPem), ssl::context::pem, ec);
        if (ec) return Error{"TLS setup: " + ec.message()};
    }
    error_code ec;
    tcp::endpoint ep(asio::ip::make_address("127.0.0.1"), st.opt.port);
    st.acceptor.open(ep.protocol(), ec);
    if (!ec) st.acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
    if (!ec) st.acceptor.bind(ep, ec);
    if (!ec) st.acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) return Error{"listen: " + ec.message()};
    st.watchdog.expires_after(
        std::chrono::milliseconds(static_cast<int64_t>(st.limits.seconds * 1000)));
    st.watchdog.async_wait([s = state_](error_code e) {
        if (e) return;
        logWarn(kTag, "watchdog: time limit reached; stopping");
        s->stop();
    });
    st.accept();
    return st.acceptor.local_endpoint().port();
}

void TestServer::stop() {
    state_->stop();
}

bool TestServer::stopped() const {
    return state_->stopped;
}

void TestServer::pushAll(const std::string& text) {
    state_->forEachSocket([&](SocketBase& s) { s.push(text); });
}

void TestServer::closeAll(int code, const std::string& reason) {
    state_->forEachSocket([&](SocketBase& s) { s.closeWith(code, reason); });
}

void TestServer::stallAll() {
    state_->forEachSocket([](SocketBase& s) { s.stall(); });
}

size_t TestServer::openSockets() const {
    size_t n = 0;
    state_->forEachSocket([&](SocketBase& s) { n += s.isOpen(); });
    return n;
}

const Limits& TestServer::limits() const {
    return state_->limits;
}

}  // namespace testserver
