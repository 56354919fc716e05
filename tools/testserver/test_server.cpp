/*
 * Takes the server from its script file to its shutdown. loadScript fills the Options, the
 * constructor clamps the limits, start() opens the listener and arms the watchdog, and each
 * accepted connection goes to serveHttp. The pending handlers share the State, so it can outlive
 * the TestServer that made it. The connection limit, an accept error, the watchdog and the owner
 * all end in State::stop(), which does its work once.
 */
#include "test_server.h"

#include <algorithm>
#include <filesystem>

#include "base/file.h"
#include "base/log.h"
#include "server_state.h"

namespace testserver {

namespace {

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
        // The second digit is looked at only when the first is valid, so "%4G" stays as three
        // characters. "%2B" gives 2 * 16 + 11 = 43, a plus.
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

}  // namespace

std::chrono::milliseconds toMs(double seconds) {
    // Written as a negated comparison so that NaN becomes 0 too; casting NaN to an integer would
    // be undefined.
    if (!(seconds > 0)) seconds = 0;
    if (seconds > kMaxDelay) seconds = kMaxDelay;
    return std::chrono::milliseconds(static_cast<int64_t>(seconds * 1000));
}

std::string contentType(const std::string& path) {
    auto ext = std::filesystem::path(path).extension().string();
    if (ext == ".json") return "application/json";
    if (ext == ".txt" || ext == ".plist") return "text/plain; charset=utf-8";
    return "application/octet-stream";
}

QueryFields parseQuery(std::string_view target) {
    QueryFields fields;
    size_t q = target.find('?');
    if (q == std::string_view::npos) return fields;
    std::string_view rest = target.substr(q + 1);
    while (!rest.empty()) {
        size_t amp = rest.find('&');
        std::string_view part = rest.substr(0, amp);
        size_t eq = part.find('=');
        // Splitting comes before decoding, so an encoded "&" or "=" stays inside its name or
        // value. emplace keeps the first of a repeated name: "a=1&b&a=2" gives a = "1" and b = "".
        if (eq != std::string_view::npos)
            fields.emplace(percentDecode(part.substr(0, eq)), percentDecode(part.substr(eq + 1)));
        else if (!part.empty())
            fields.emplace(percentDecode(part), "");
        if (amp == std::string_view::npos) break;
        rest = rest.substr(amp + 1);
    }
    return fields;
}

void TestServer::State::accept() {
    acceptor.async_accept([self = shared_from_this()](error_code ec, tcp::socket socket) {
        // stop() closes the acceptor, which ends the pending accept with an error; this test comes
        // first so that an ordinary stop is not logged as a failure.
        if (self->stopped) return;
        if (ec) {
            logf(LogLevel::Warn, kTag, "accept failed: {}", ec.message());
            return self->stop();
        }
        // With a limit of 1000 the 1001st connection is not served, and it stops the whole server.
        if (++self->accepted > self->limits.connections) {
            logWarn(kTag, "connection limit reached; stopping");
            return self->stop();
        }
        if (self->tls)
            serveHttp(self, TlsStream(PlainStream(std::move(socket)), *self->tls));
        else
            serveHttp(self, PlainStream(std::move(socket)));
        // Each handler arms the next accept, so one at most is pending.
        self->accept();
    });
}

void TestServer::State::stop() {
    if (stopped) return;
    // Set before the rest, so that a stop() called again from onStopped returns at once.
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
    auto script = decodeScript(*text);
    if (!script) return Error{"script " + path + ": " + script.error().message};
    Options opt;
    opt.script = *script;
    std::string dir = script->getString("static");
    if (!dir.empty()) {
        std::filesystem::path p(dir);
        // A relative folder counts from the script's own: "files" named in "scripts/a.json"
        // becomes "scripts/files".
        opt.staticDir =
            p.is_absolute() ? dir : (std::filesystem::path(path).parent_path() / p).string();
    }
    return opt;
}

TestServer::TestServer(asio::io_context& io, Options options)
    : state_(std::make_shared<State>(io, std::move(options))) {
    const Value& lim = state_->opt.script.get("limits");
    Limits& l = state_->limits;
    // A missing limit keeps its default from Limits, and one out of range moves to the nearest
    // bound: 0 seconds becomes 0.1.
    l.seconds = std::clamp(lim.getNumber("seconds", l.seconds), 0.1, 3600.0);
    l.connections = std::clamp<int64_t>(lim.getInt("connections", l.connections), 1, 100000);
    l.messages = std::clamp<int64_t>(lim.getInt("messages", l.messages), 1, 10000000);
    state_->salt = state_->opt.script.getString("salt");
    // Points at the public member rather than copying it, so a callback set after construction is
    // still found.
    state_->onStopped = &onStopped;
}

TestServer::~TestServer() {
    // Cleared first, so that the callback does not run during destruction and a State kept alive
    // by its handlers holds no pointer into a dead object.
    state_->onStopped = nullptr;
    stop();
}

bool TestServer::State::isTemplate(std::string_view relativePath) const {
    const Table* list = opt.script.get("templates").tablePtr();
    bool found = false;
    if (list)
        list->forEachIndex([&](int64_t, const Value& v) {
            found = found || (v.isString() && v.asString() == relativePath);
        });
    return found;
}

Result<uint16_t> TestServer::start() {
    auto& st = *state_;
    // No script at all answers nothing but the defaults.
    if (!st.opt.script.isNil()) {
        if (Result<void> checked = checkScript(st.opt.script); !checked) return checked.error();
    }
    if (!st.opt.certPem.empty()) {
        st.tls.emplace(ssl::context::tls_server);
        error_code ec;
        st.tls->use_certificate_chain(asio::buffer(st.opt.certPem), ec);
        // Runs only when the certificate was accepted, so ec still holds the first error. The
        // listener steps below are chained in the same way.
        if (!ec) st.tls->use_private_key(asio::buffer(st.opt.keyPem), ssl::context::pem, ec);
        if (ec) return Error{"TLS setup: " + ec.message()};
    }
    error_code ec;
    tcp::endpoint ep(asio::ip::make_address("127.0.0.1"), st.opt.port);
    st.acceptor.open(ep.protocol(), ec);
    // Has to be set before bind to have effect; it lets a restarted server take a fixed port that
    // old connections still hold in TIME_WAIT.
    if (!ec) st.acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
    if (!ec) st.acceptor.bind(ep, ec);
    if (!ec) st.acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) return Error{"listen: " + ec.message()};
    // Converted here and not by toMs, which would cut the limit to kMaxDelay, 60 seconds, while
    // limits.seconds may reach 3600.
    st.watchdog.expires_after(
        std::chrono::milliseconds(static_cast<int64_t>(st.limits.seconds * 1000)));
    st.watchdog.async_wait([s = state_](error_code e) {
        // stop() cancels the timer, which arrives here as an error.
        if (e) return;
        logWarn(kTag, "watchdog: time limit reached; stopping");
        s->stop();
    });
    st.accept();
    // With opt.port 0 the system picks the port, so it is read back from the bound socket.
    st.port = st.acceptor.local_endpoint().port();
    return st.port;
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

void TestServer::resetTurns() {
    state_->resetTurns();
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
