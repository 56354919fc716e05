/*
 * Serves one HTTP connection as a chain of asynchronous steps: readRequest reads a message,
 * onRequest routes it, and respond writes the reply and reads again while keep-alive holds. Each
 * pending handler captures a shared_ptr to the socket, which keeps it alive between steps, so the
 * object must be owned by a shared_ptr before run is called. GETs and posts look in the script of
 * the shared state first, and GETs fall back to the static folder. An upgrade moves the stream
 * away and ends the chain here.
 */
#pragma once
// An HTTP connection of the loopback game server, over a plain or a TLS stream.

#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket/rfc6455.hpp>

#include "base/file.h"
#include "base/json.h"
#include "base/log.h"
#include "engine/file_utils.h"
#include "server_state.h"

namespace testserver {

// An HTTP connection: posts answered from the script, GETs from the static folder, and the
// upgrade to "/ws".
template <class Stream>
class HttpSocket final : public SocketBase,
                         public std::enable_shared_from_this<HttpSocket<Stream>> {
public:
    // timer_ reads st_, not st, which is already moved from; this relies on st_ being declared
    // before timer_.
    HttpSocket(std::shared_ptr<TestServer::State> st, Stream stream)
        : st_(std::move(st)), stream_(std::move(stream)), timer_(st_->io) {}

    // A plain stream is read at once, while a TLS stream must finish its handshake before a
    // request can be decrypted. After a failed handshake no read follows.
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

    // Pushes, closes and stalls do nothing on an HTTP connection; of these controls only kill
    // acts.
    void push(const std::string&) override {}
    void closeWith(int, const std::string&) override {}
    void stall() override {}
    void kill() override {
        // A delayed reply still waiting is cancelled and sends nothing. Closing the lowest layer
        // makes pending reads and writes fail, with no TLS shutdown, and a repeated call does no
        // harm as the error is ignored.
        timer_.cancel();
        error_code ignored;
        beast::get_lowest_layer(stream_).socket().close(ignored);
    }
    // Stays false even in the middle of a request, so it does not tell whether the connection is
    // alive.
    bool isOpen() const override { return false; }

private:
    void readRequest() {
        // Counts reads over the connection's life: with a limit of 2, the third call closes it
        // instead of reading.
        if (++requests_ > st_->limits.messages) return kill();
        // A Beast parser takes a single message, so each request needs a new one. buffer_ is kept,
        // since it may already hold the start of the next request.
        parser_.emplace();
        // A longer body ends the read with an error, which closes the connection without a reply.
        parser_->body_limit(kRequestLimit);
        http::async_read(stream_, buffer_, *parser_,
                         [self = this->shared_from_this()](error_code ec, size_t) {
                             if (ec) return self->kill();
                             self->onRequest(self->parser_->release());
                         });
    }

    void onRequest(http::request<http::string_body> req) {
        std::string target(req.target());
        // Without a query find gives npos and substr takes it all, so "/a?x=1" and "/a" both give
        // "/a".
        std::string path = target.substr(0, target.find('?'));
        // Upgrades are handled before the onHttpRequest hook, so that hook is not called here for
        // them.
        if (beast::websocket::is_upgrade(req)) {
            if (path != "/ws") return respond(req, 404, "no such socket", "text/plain");
            if (st_->opt.querySignCheck &&
                !st_->opt.querySignCheck(parseQuery(target), st_->salt)) {
                logWarn(kTag, "WebSocket opening with a bad VXSign refused");
                return respond(req, 403, "bad sign", "text/plain");
            }
            // stream_ is moved from after this, so no further read or reply may be started on it.
            return acceptWebSocket(st_, std::move(stream_), std::move(req));
        }
        if (st_->opt.onHttpRequest)
            st_->opt.onHttpRequest(std::string(req.method_string()) + " " + path);
        if (req.method() == http::verb::get) return answerGet(req, target, path);
        if (req.method() == http::verb::post) return answerPost(req, path);
        respond(req, 405, "method not allowed", "text/plain");
    }

    // A scripted GET (by the path without its "/", chosen by the query's fields), else the file.
    void answerGet(const http::request<http::string_body>& req, const std::string& target,
                   const std::string& path) {
        const std::string name = path.empty() ? path : path.substr(1);
        if (const Value scripted = st_->opt.script.get("get").get(name); !scripted.isNil()) {
            Value fields = makeTable();
            for (const auto& [k, v] : parseQuery(target))
                fields.set(k, v);
            // A turn is taken for each GET of a scripted name, even when no "when" fits and the
            // file is served instead.
            const Value entry = chooseReply(scripted, st_->getReplies.nextTurn(name), fields);
            if (!entry.isNil()) return answer(req, entry);
        }
        serveFile(req, path);
    }

    void serveFile(const http::request<http::string_body>& req, const std::string& path) {
        // A path shorter than two characters, such as "/", names no file.
        if (st_->opt.staticDir.empty() || path.size() < 2)
            return respond(req, 404, "not found", "text/plain");
        auto file = engine::confinePath(st_->opt.staticDir, path.substr(1));
        auto bytes = file ? readWholeFile(*file) : Result<std::string>(file.error());
        // A path that confinePath refuses and a file that cannot be read get the same answer.
        if (!bytes) return respond(req, 404, "not found", "text/plain");
        if (st_->isTemplate(path.substr(1))) {
            constexpr std::string_view kPortMark = "{port}";
            const std::string port = std::to_string(st_->port);
            // The search goes on after the inserted digits: with port 8080 and a mark at 5, it
            // resumes at 9.
            for (size_t at = bytes->find(kPortMark); at != std::string::npos;
                 at = bytes->find(kPortMark, at + port.size()))
                bytes->replace(at, kPortMark.size(), port);
        }
        respond(req, 200, std::move(*bytes), contentType(*file));
    }

    void answerPost(const http::request<http::string_body>& req, const std::string& path) {
        std::string name = path.substr(1);
        auto body = jsonDecode(req.body());
        if (st_->opt.bodySignCheck) {
            // With a check plugged in, a body that is not JSON is refused as well.
            if (!body || !st_->opt.bodySignCheck(*body, st_->salt)) {
                logWarn(kTag, "post with a bad VXSign refused");
                return respond(req, 403, "bad sign", "text/plain");
            }
        }
        const Value& scripted = st_->opt.script.get("http");
        // A body that is no table counts as one without fields, so replies without "when" still
        // apply.
        const Value fields = body && body->isTable() ? *body : makeTable();
        const int64_t turn = st_->httpReplies.nextTurn(name);
        Value entry = chooseReply(scripted.get(name), turn, fields);
        // The fallback uses the turn already taken for this name rather than a turn of its own.
        if (entry.isNil()) entry = chooseReply(scripted.get("unscripted"), turn, fields);
        if (entry.isNil()) return respond(req, 404, "unscripted request: " + name, "text/plain");
        answer(req, entry);
    }

    // The reply of a script entry: held without an answer, delayed, or at once.
    void answer(const http::request<http::string_body>& req, const Value& entry) {
        // Hold the connection without answering; it ends when the client gives up.
        if (entry.getBool("silence") || entry.getBool("stall")) return readRequest();
        // Keep-alive and version are copied because req may be gone when a delayed reply runs;
        // shape carries the two back into respond.
        auto reply = [self = this->shared_from_this(), keep = req.keep_alive(),
                      version = req.version(), entry] {
            http::request<http::string_body> shape;
            shape.keep_alive(keep);
            shape.version(version);
            const int status = static_cast<int>(entry.getInt("status", 200));
            // A static file sent as its bytes with the entry's status.
            if (const Value file = entry.get("file"); file.isString()) {
                auto path = self->st_->opt.staticDir.empty()
                                ? Result<std::string>(Error{"no static folder"})
                                : engine::confinePath(self->st_->opt.staticDir, file.asString());
                auto bytes = path ? readWholeFile(*path) : Result<std::string>(path.error());
                if (!bytes) return self->respond(shape, 404, "not found", "text/plain");
                return self->respond(shape, status, std::move(*bytes), contentType(*path));
            }
            self->respond(shape, status, replyBody(entry), "application/json");
        };
        double delay = entry.getNumber("delay");
        // Written this way round so that NaN, like zero and negative values, means no delay.
        if (!(delay > 0)) return reply();
        timer_.expires_after(toMs(delay));
        timer_.async_wait([reply](error_code ec) {
            if (!ec) reply();
        });
    }

    void respond(const http::request<http::string_body>& req, int status, std::string body,
                 const std::string& type) {
        // async_write refers to the response until it completes, so the handler shares ownership
        // of it.
        auto res =
            std::make_shared<http::response<http::string_body>>(http::status::ok, req.version());
        // Beast throws on a status above 999, and a script may hold any number; 1200 is sent as
        // 999.
        res->result(static_cast<unsigned>(std::clamp(status, 100, 999)));
        res->set(http::field::content_type, type);
        res->keep_alive(req.keep_alive());
        res->body() = std::move(body);
        // Derives Content-Length from the body, so it must follow the body's assignment.
        res->prepare_payload();
        http::async_write(stream_, *res,
                          [self = this->shared_from_this(), res](error_code ec, size_t) {
                              if (ec || !res->keep_alive()) return self->kill();
                              // Reading again only once the write is done keeps replies in order,
                              // one at a time.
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

}  // namespace testserver
