/*
 * Serves one WebSocket connection from handshake to close. Each message read goes through
 * answer(), which picks the script entry, and after an optional delay through act(), which sends
 * the reply, the pushes and the close. All outgoing messages pass through write() into a queue
 * that writeNext() empties one at a time. The flags open_, closing_ and stalled_ decide what may
 * still be sent, and delayed work tests them again when it runs. The object is owned by its
 * pending handlers, as the State holds only a weak pointer.
 */
#pragma once
// A WebSocket connection of the loopback game server at "/ws", over a plain or a TLS stream.

#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <deque>
#include <utility>

#include "base/json.h"
#include "base/log.h"
#include "engine/net/web_socket_ops.h"
#include "server_state.h"

namespace testserver {

namespace websocket = beast::websocket;

// A WebSocket connection at "/ws".
template <class Stream>
class WsSocket final : public SocketBase, public std::enable_shared_from_this<WsSocket<Stream>> {
public:
    WsSocket(std::shared_ptr<TestServer::State> st, Stream stream)
        : st_(std::move(st)), ws_(std::move(stream)) {}

    void accept(HttpRequestMessage req) {
        // 64 MiB; a longer message makes the read fail, which ends in onRead's error branch.
        ws_.read_message_max(size_t{64} << 20);
        acceptUpgrade(ws_, req, [self = this->shared_from_this()](error_code ec) {
            if (ec) return;
            // Set before startPushes(), because a push without a delay is written at once and
            // write() drops everything while open_ is false.
            self->open_ = true;
            self->st_->track(self);
            self->startPushes();
            self->read();
        });
    }

    void push(const std::string& text) override { write(text); }
    // The first close wins. While a write is in flight only the reason is stored, and the write's
    // handler sends the close; messages queued behind that write are dropped.
    void closeWith(int code, const std::string& reason) override {
        if (!open_ || closing_) return;
        closing_ = true;
        closeReason_ = websocket::close_reason(static_cast<websocket::close_code>(code), reason);
        if (!writing_) sendClose();
    }
    void stall() override { stalled_ = true; }
    void kill() override {
        // Drops the connection without a closing handshake. A timer handler that is already due
        // can no longer be cancelled, but it finds open_ false and does nothing.
        open_ = false;
        for (auto& t : timers_)
            t->cancel();
        error_code ignored;
        beast::get_lowest_layer(ws_).socket().close(ignored);
    }
    bool isOpen() const override { return open_; }

private:
    void read() {
        engine::ws_ops::read(
            ws_, buffer_,
            [self = this->shared_from_this()](error_code ec, size_t) { self->onRead(ec); });
    }

    void onRead(error_code ec) {
        if (ec) {
            open_ = false;
            return;
        }
        std::string text = beast::buffers_to_string(buffer_.data());
        // The next read appends to this buffer, so the text is copied out and the buffer emptied
        // first.
        buffer_.consume(buffer_.size());
        if (stalled_) return;  // no further reads: the connection hangs as a stalled server would
        // With a limit of n, message n + 1 is not answered and closes the connection.
        if (++messages_ > st_->limits.messages) {
            logWarn(kTag, "message limit reached; closing");
            return closeWith(1008, "message limit");
        }
        // Reading goes on before the answer is sent, so a later message can overtake a delayed
        // reply: with a delay of 2 on the first and none on the second, the second is answered
        // first.
        read();
        answer(text);
    }

    void answer(const std::string& text) {
        auto msg = jsonDecode(text);
        // Such a message counts towards the limit but takes no turn and gets no reply.
        if (!msg || !msg->isTable()) {
            logWarn(kTag, "a message that is not a JSON record");
            return;
        }
        if (st_->opt.onWsMessage) st_->opt.onWsMessage(*msg);
        std::string action = msg->getString("action");
        Value tag = msg->get("requestTag");
        const Value& ws = st_->opt.script.get("ws");
        // The turn is counted once per message and used for both lookups, so the second request of
        // an action that has no entry gets the second reply of the "unscripted" list.
        const int64_t turn = st_->wsReplies.nextTurn(action);
        Value entry = chooseReply(ws.get("actions").get(action), turn, *msg);
        if (entry.isNil()) entry = chooseReply(ws.get("unscripted"), turn, *msg);
        if (entry.isNil())
            entry = makeMap({{"code", 1}, {"message", "unscripted action: " + action}});
        after(entry.getNumber("delay"),
              [self = this->shared_from_this(), entry, tag] { self->act(entry, tag); });
    }

    void act(const Value& entry, const Value& tag) {
        // The delay may have outlasted the connection, so its state is tested again here.
        if (!open_ || stalled_) return;
        // A stall comes before everything else in the entry: no reply, push or close follows.
        if (entry.getBool("stall")) return stall();
        // "silence" holds back only the reply; the pushes and the close below still happen.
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
        // A list sends each member as its own message, any other table is one message.
        if (t->isSequence())
            t->forEachIndex([&](int64_t, const Value& m) { write(encodeReply(m)); });
        else
            write(encodeReply(push));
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
        // left counts the pushes still to come. With after 2, every 5 and count 3 they go out at
        // about 2, 7 and 12 seconds, and the call with left 0 ends the chain.
        if (left <= 0) return;
        after(delay, [self = this->shared_from_this(), p, left] {
            if (!self->open_ || self->stalled_) return;
            self->write(encodeReply(p.get("message")));
            // A zero interval would spin: pushes repeat at least every 10 ms.
            self->schedulePush(p, std::max(0.01, p.getNumber("every", 1)), left - 1);
        });
    }

    template <class F>
    void after(double seconds, F&& f) {
        // Without a positive delay f runs inside this call, before after() returns.
        if (!(seconds > 0)) return f();
        // Drops timers that have run out, so the list does not grow with each delay. One whose
        // handler still waits to run lives on through the handler's own pointer.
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
        // The queue owns the text until its write ends, since Beast is given only a view of it;
        // adding to a deque leaves its other elements in place.
        queue_.push_back({std::move(text), frames});
        if (!writing_) writeNext();
    }

    void writeNext() {
        // Beast allows one write at a time on a stream; this flag keeps write() and closeWith()
        // from starting a second operation.
        writing_ = true;
        ws_.text(true);
        ws_.auto_fragment(queue_.front().second == Frames::Pieces);
        engine::ws_ops::write(ws_, asio::buffer(queue_.front().first),
                              [self = this->shared_from_this()](error_code ec, size_t) {
                                  self->writing_ = false;
                                  if (ec) {
                                      self->open_ = false;
                                      return;
                                  }
                                  self->queue_.pop_front();
                                  // A stall is tested before a waiting close, so on a stalled
                                  // connection the close is not sent.
                                  if (self->stalled_) return;
                                  if (self->closing_) return self->sendClose();
                                  if (!self->queue_.empty()) self->writeNext();
                              });
    }

    void sendClose() {
        // Runs only with no write in flight, so no buffer in use is freed here.
        queue_.clear();
        engine::ws_ops::close(ws_, closeReason_, [self = this->shared_from_this()](error_code) {
            self->open_ = false;
        });
    }

    std::shared_ptr<TestServer::State> st_;
    websocket::stream<Stream> ws_;
    beast::flat_buffer buffer_;
    // While writing_ is set, the front element is the message being sent.
    std::deque<std::pair<std::string, Frames>> queue_;
    std::vector<std::shared_ptr<asio::steady_timer>> timers_;
    websocket::close_reason closeReason_;
    int64_t messages_ = 0;
    bool open_ = false;
    bool writing_ = false;
    bool closing_ = false;
    bool stalled_ = false;
};

}  // namespace testserver
