/*
 * Carries the client's requests to the game server over a websocket, with HTTP for account posts
 * and static files, and passes the answers to the model, the caller and the UI. wsLogin opens the
 * link; a request is then sent at once, held, or delayed and merged. The per-frame update sends
 * what is delayed, then what is held, and then checks the time-out and the heartbeat. Replies and
 * pushes meet in handleServerReply, which syncs the model before the caller's success handler
 * runs. Entries of awaited_ and held_ stand for showings of the connecting indicator, so code that
 * drops them must also settle its count.
 */
#include "app/game_net.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <utility>

#include "base/clock.h"
#include "base/error_hook.h"
#include "base/json.h"
#include "base/log.h"
#include "base/number.h"
#include "base/random.h"
#include "def/app_def.h"
#include "engine/net/io_loop.h"
#include "net/encrpyt.h"
#include "net/protocol.h"
#include "net/reply_text.h"
#include "net/ws_address.h"
#include "utils/easy/server_list.h"
#include "utils/foo/func.h"
#include "utils/foo/maptool.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"
#include "utils/message.h"

// Points at the newest GameNet and does not own it.
GameNet* gGameNet = nullptr;

namespace {

constexpr std::string_view kTag = "[NET]";

// Built anew on each call, so a record carries the values present when it is built.
protocol::AppValues appValues() {
    return {app::PACKAGE_ID, Value(app::DEVICE_ID), Value(app::PLATFORM_STR), app::SUB_CHANNEL};
}

// In seconds, as checkTimeOut compares it with waits in seconds. One channel gets 2 s more, but
// only with the long connection setting.
double startTimeOut() {
    if (!app::IS_LONG_NET_CONNECT) return app::NET_CONNECT_TIME_OUT;
    return app::NET_CONNECT_TIME_OUT_LONG + (app::CHANNEL == "ulv" ? 2 : 0);
}

// The server clock's present time in whole Unix seconds.
int64_t serverSeconds() {
    return static_cast<int64_t>(std::floor(timetool::getTime()));
}

// The message field of a reply may be text or a bare number. Anything else, a missing field
// included, gives no message, which the error handler and the panel receive as an empty optional.
std::optional<std::string> messageText(const Value& v) {
    if (v.isString()) return std::string(v.asString());
    if (v.isNumber()) return numberToText(v);
    return std::nullopt;
}

// The redacted text of a reply, shortened, for the developer level.
void logReplyText(std::string_view name, const Value& reply) {
    logLazy(LogLevel::Debug, kTag,
            [&] { return std::string(name) + " " + shortenForLog(describeRedacted(reply)); });
}

// Runs a callback for its owner: nothing once the owner is gone, and the owner is kept alive
// while the callback runs.
template <class F>
void runOwned(const ReplyOwner& owner, std::string_view where, F&& f) {
    if (!owner.alive()) return;
    Ref<RefCounted> keep = owner.protect();
    guard(where, std::forward<F>(f));
}

}  // namespace

// life_ is a shared cell holding this object's address. Callbacks that may run after the object is
// gone copy the cell, and the destructor sets its content to null, so they test it before they
// touch a member.
GameNet::GameNet() : life_(std::make_shared<GameNet*>(this)) {
    gGameNet = this;
    NET_RECONNECT_COUNT = app::NET_RECONNECT_COUNT;
    NET_RECONNECT_COUNT_UI = app::NET_RECONNECT_COUNT;
    connectTimeOut_ = startTimeOut();
    // Set once here because it does not depend on the login; the push, close and error callbacks
    // are set by each wsLogin.
    netManager_.setWSOpenCB([this] { onWSOpen(); });
    resetCheckHeartTick();
}

GameNet::~GameNet() {
    *life_ = nullptr;
    // On a reload the old object is freed after the new one exists, and the new one has already
    // taken the global. Clearing it without this test would cut off the running client.
    if (gGameNet == this) gGameNet = nullptr;
}

// --- Requests ---------------------------------------------------------------------------------

void GameNet::doServerLogic(std::string_view name, OnSuccess onSuccess, ArgList args,
                            ReplyOwner owner) {
    // With an empty error handler, handleServerReply shows the standard error panel for an error
    // code.
    doServerLogicWithErrorHandle(name, std::move(onSuccess), {}, std::move(args), std::move(owner));
}

// While delayed requests wait, a normal request is held behind them, so the server gets them in
// the order in which the player acted. update releases the held ones in their own order once the
// delayed list is empty.
void GameNet::doServerLogicWithErrorHandle(std::string_view name, OnSuccess onSuccess,
                                           OnError onError, ArgList args, ReplyOwner owner) {
    if (needWaitRequest_) {
        requireBuilder(name);
        showConnectingUI(Indicator::Show);
        // The last field, shown, records that this entry has one indicator showing to its name.
        // Whoever releases or drops the entry hides it once, unless a link close has reset the
        // count before.
        held_.push_back({std::string(name), std::move(onSuccess), std::move(onError),
                         std::move(args), std::move(owner), true});
        logf(LogLevel::Info, kTag, "hold {} while delayed requests wait", name);
        return;
    }
    doWSPost(name, std::move(onSuccess), std::move(onError), Silent::No, std::move(args),
             std::move(owner));
}

// Queues a request that repeated calls with the same name and mergeId fold into one. onQueued runs
// here, before anything is sent, so it cannot rely on a server answer; onSuccess and onError wait
// for the reply to the merged request.
void GameNet::doServerLogic2(std::string_view name, OnQueued onQueued, OnSuccess onSuccess,
                             OnError onError, const Value& mergeId, ArgList args,
                             ReplyOwner owner) {
    requireBuilder(name);
    addRequest2List(name, mergeId, std::move(args), std::move(onSuccess), std::move(onError),
                    std::move(owner));
    // From here on doServerLogic holds its requests. update clears the flag when requestList_ is
    // empty.
    needWaitRequest_ = true;
    if (onQueued) guard("GameNet.onQueued", onQueued);
}

void GameNet::requireBuilder(std::string_view name) {
    // A queued request is built only when it leaves; a name without a builder fails here, at its
    // sender, and not inside a later frame's update.
    if (!protocol::find(name)) (void)protocol::build(name, Args(), appValues());
}

// Merges a call into a waiting entry with the same key, or appends a new one. The handlers and the
// owner of the first call stay with the entry; those of a merged call are not kept. Each merge
// restarts the countdown, so a burst of calls leaves as one request after the last of them.
void GameNet::addRequest2List(std::string_view name, const Value& mergeId, ArgList args,
                              OnSuccess onSuccess, OnError onError, ReplyOwner owner) {
    const std::string key = std::string(name) + "@" + numberToText(mergeId);
    // Copies, so that merging never writes into the caller's tables.
    Ref<Table> params = Table::make(args.size());
    // Keys start at 1, and update reads them back as 1 to argCount.
    for (size_t i = 0; i < args.size(); ++i)
        params->set(static_cast<int64_t>(i + 1), args[i].deepCopy());

    for (DelayedRequest& entry : requestList_) {
        if (entry.key != key) continue;
        // Read before the merge, which writes into this table. With two or more arguments the
        // first is put back afterwards and so keeps the value of the first call: for calls (7, a)
        // and (7, b) it stays 7 and only the second argument is merged. A lone argument is itself
        // merged.
        const Value first = entry.params.get(1);
        const size_t n = entry.argCount;
        maptool::mergeAdd(entry.params, Value(params));
        if (n > 1) entry.params.set(1, first);
        // The longer of the two calls sets the count, so that no argument is cut off: merging a
        // call of 3 arguments into an entry of 2 gives 3.
        entry.argCount = std::max(n, args.size());
        entry.tick = kDelayedTickMs;
        return;
    }
    requestList_.push_back({key, std::string(name), Value(params), args.size(),
                            std::move(onSuccess), std::move(onError), std::move(owner),
                            kDelayedTickMs});
}

// Sends a request now. Without an open link it only logs: no handler runs, no wait starts and no
// indicator is shown. A silent request is not awaited either, so a missing reply to it never
// triggers the time-out.
void GameNet::doWSPost(std::string_view name, OnSuccess onSuccess, OnError onError, Silent silent,
                       ArgList args, ReplyOwner owner) {
    if (!isWSOK()) {
        logInfo("[ws]", "ws lost connect, wait reconnect ~~");
        return;
    }
    // Built before the wait starts and the indicator shows: a builder that throws then leaves
    // neither behind.
    ProtocolData data = getProtocolData(name, Args(args.data(), args.size()));
    // 0 stands for no wait, as for silent requests; the reply callback tests for it.
    uint64_t awaitId = 0;
    if (silent == Silent::No) {
        awaitId = startAwait();
        showConnectingUI(Indicator::Show);
    }
    logf(LogLevel::Info, kTag, "send {}{}", name, silent == Silent::Yes ? " (silent)" : "");
    netManager_.sendWebSocketRequest(
        data.record,
        [this, awaitId, name = std::string(name),
         handlers = ReplyHandlers{std::move(onSuccess), std::move(onError), std::move(owner)},
         wrapKey = data.wrapKey, kept = data.keptParams,
         sentAt = clocks::monotonicSeconds()](std::string&& text) {
            // endAwait is false when a close, a shutdown or the time-out has already dropped the
            // wait. The indicator was settled there, and hiding it again would take away the
            // showing of another request.
            if (awaitId != 0 && endAwait(awaitId)) showConnectingUI(Indicator::Hide);
            logf(LogLevel::Info, kTag, "reply {} after {:.3f} s", name,
                 clocks::monotonicSeconds() - sentAt);
            Result<Value> reply = decodeServerText(std::move(text));
            if (!reply) {
                reportError(fmt::format("[NET] the reply to {} is no JSON: {}", name,
                                        reply.error().message));
                // The request still ends, on its error path, so its caller is not left waiting.
                handleServerReply(handlers, wrapKey, kept, failedReply(), Push::No);
                return;
            }
            // Account replies carry signs and tokens: they are never written out.
            if (wrapKey.empty()) logReplyText(name, *reply);
            handleServerReply(handlers, wrapKey, kept, *reply, Push::No);
        });
}

// Unlike a websocket request, a post needs no link and is neither held nor delayed. The reply
// callback goes through life_, because a response can arrive after this object is destroyed.
void GameNet::doHttpPost(std::string_view name, OnSuccess onSuccess, OnError onError, ArgList args,
                         ReplyOwner owner) {
    HttpProtocolData data = getProtocolData4Http(name, Args(args.data(), args.size()));
    OnReply reply = [life = life_,
                     handlers =
                         ReplyHandlers{std::move(onSuccess), std::move(onError), std::move(owner)},
                     wrapKey = data.wrapKey, kept = data.keptParams](std::string_view text) {
        if (GameNet* self = *life) self->handleServerText(handlers, wrapKey, kept, text, Push::No);
    };
    if (!app::GAME_URL || !serverlist::isHostPort(*app::GAME_URL)) {
        // An address from outside that is no host and port could make the post go elsewhere.
        logf(LogLevel::Warn, kTag, "post {} without a usable game address", name);
        // Answered from a later turn of the loop, as a real response would be, so the caller's
        // handler does not run before doHttpPost has returned.
        engine::IoLoop::instance().post([reply] { reply(kFailedPostReply); });
        return;
    }
    std::string url = app::settings().httpScheme + "://" + *app::GAME_URL + "/" + std::string(name);
    // The body carries passwords and signs: only the name is logged.
    logf(LogLevel::Info, kTag, "post {}", name);
    showConnectingUI(Indicator::Show);
    doRequest(engine::HttpMethod::Post, name, std::move(url), std::move(reply),
              std::move(data.body), Silent::No, {});
}

// Fetches a static file and gives its raw text to onReply, without the reply decoding of a server
// request. On failure onReply is not called: the error panel opens, and its OK runs onErrorOk.
void GameNet::doGET(std::string_view path, OnReply onReply, Silent silent, OnErrorOk onErrorOk,
                    ReplyOwner owner) {
    OnReply reply = [owner, onReply = std::move(onReply)](std::string_view text) {
        if (onReply) runOwned(owner, "GameNet.doGET", [&] { onReply(text); });
    };
    // Wrapped only when given, so that the panel receives an empty function if there is no
    // handler, and not a wrapper that does nothing.
    OnErrorOk errorOk;
    if (onErrorOk) {
        errorOk = [owner, onErrorOk = std::move(onErrorOk)] {
            runOwned(owner, "GameNet.doGET.onErrorOk", onErrorOk);
        };
    }
    if (!app::STATIC_FILE_URL) {
        logf(LogLevel::Warn, kTag, "GET {} without a static file address", path);
        if (ui_) ui_->showHttpNetError(langtool::getStr("net_not_found"), std::move(errorOk));
        return;
    }
    // The device time makes every address new, so no cache answers it.
    std::string url =
        *app::STATIC_FILE_URL + std::string(path) + "?" + std::to_string(clocks::deviceSeconds());
    if (silent == Silent::No) showConnectingUI(Indicator::Show);
    doRequest(engine::HttpMethod::Get, path, std::move(url), std::move(reply), {}, silent,
              std::move(errorOk));
}

// Sends one HTTP request and ends it once, by its response or by the abort timer, whichever comes
// first. A failed post answers onReply with kFailedPostReply, so it takes the caller's error path;
// a failed GET goes to the error panel. The caller has already shown the indicator unless the
// request is silent.
void GameNet::doRequest(engine::HttpMethod method, std::string_view nameOrPath, std::string url,
                        OnReply onReply, std::string body, Silent silent, OnErrorOk onErrorOk) {
    // Shared by the response callback and the timer. finished is set by the first of them to act
    // and turns the other into a no-op.
    struct Call {
        bool finished = false;
        // Weak, so that this record does not by itself keep a finished request alive until the
        // timer lets go of it.
        WeakRef<engine::HttpRequest> request;
        engine::IoTimerId timer = 0;
    };
    auto call = std::make_shared<Call>();
    const bool isGet = method == engine::HttpMethod::Get;
    // Must come before the address is moved into the request; the log lines use only this form.
    const std::string shownUrl = redactUrl(url);
    const std::string what(nameOrPath);

    Ref<engine::HttpRequest> request = netManager_.sendHttpRequest(
        method, std::move(url), std::move(body),
        [life = life_, call, isGet, shownUrl, onReply, onErrorOk,
         silent](const engine::HttpResponse& response) {
            // The transport gives up a little before the abort below, which answers every
            // request that got no response in time.
            if (call->finished || response.failure == engine::HttpFailure::TimedOut) return;
            call->finished = true;
            engine::IoLoop::instance().cancel(call->timer);
            GameNet* self = *life;
            if (!self) return;
            // Balances the Show made by doHttpPost or doGET. The finished flag ensures that the
            // timer does not hide it a second time.
            if (silent == Silent::No) self->showConnectingUI(Indicator::Hide);
            logf(LogLevel::Debug, kTag, "[HTTP] {} status: {}", shownUrl, response.status);
            if (isGet) {
                logLazy(LogLevel::Debug, kTag,
                        [&] { return "[HTTP] " + shortenForLog(response.body); });
            }
            // Only status 200 counts as an answer; another success status, such as 204, is handled
            // as a failure below.
            if (response.ok() && response.status == 200) {
                if (onReply) guard("GameNet.doRequest", [&] { onReply(response.body); });
                return;
            }
            if (isGet) {
                logf(LogLevel::Warn, kTag, "[HTTP] [ERROR] status: {} {}", response.status,
                     shownUrl);
                if (self->ui_)
                    self->ui_->showHttpNetError(langtool::getStr("net_not_found"), onErrorOk);
            } else if (onReply) {
                guard("GameNet.doRequest", [&] { onReply(kFailedPostReply); });
            }
        });
    call->request = WeakRef<engine::HttpRequest>(request);
    call->timer = engine::IoLoop::instance().callAfter(
        kHttpAbortSeconds, [life = life_, call, isGet, what, onReply, onErrorOk, silent] {
            if (call->finished) return;
            // Set before the abort, so that a response callback caused by aborting finds the call
            // finished and returns.
            call->finished = true;
            if (Ref<engine::HttpRequest> r = call->request.lock()) r->abort();
            GameNet* self = *life;
            if (!self) return;
            if (silent == Silent::No) self->showConnectingUI(Indicator::Hide);
            if (isGet) {
                logf(LogLevel::Warn, kTag, "[HTTP] [ERROR] abort when time out!!! {}", what);
                if (self->ui_)
                    self->ui_->showHttpNetError(langtool::getStr("net_time_out"), onErrorOk);
            } else if (onReply) {
                guard("GameNet.doRequest", [&] { onReply(kFailedPostReply); });
            }
        });
}

// --- The link ---------------------------------------------------------------------------------

void GameNet::wsLogin(std::string host, Value accountId, Value accountSign, Value reconnectPlayerId,
                      Value reconnectSign) {
    if (!serverlist::isHostPort(host)) {
        // As a link that could not be opened, in a later poll: the caller's wait is set up first.
        logWarn(kTag, "wsLogin refuses an address that is no host and port");
        engine::IoLoop::instance().post([life = life_] {
            if (GameNet* self = *life) self->onWSClose("the address is refused");
        });
        return;
    }
    if (netManager_.getWebSocket().hasSocket()) {
        // The reconnect values are left out of the comparison: a reconnection of the same account
        // to the same host does not count as another login.
        const bool same = curWSLoginData_ && curWSLoginData_->host == host &&
                          curWSLoginData_->accountId == accountId &&
                          curWSLoginData_->accountSign == accountSign;
        // The transport would keep the old socket, and the new login's first request would travel
        // over it.
        if (!same) {
            logInfo(kTag, "wsLogin to another host or account: the old socket is shut down");
            shutDown(NoCloseHandler::Yes);
        }
    }
    // Stored after the shutdown above, which clears it.
    curWSLoginData_ = WSLoginData{host, accountId, accountSign};
    wsaddress::LoginQuery query;
    query.accountId = accountId;
    query.accountSign = accountSign;
    query.serverId = app::SERVER_ID;
    // The signature covers the login query, so the time has to be in place before signedUrl is
    // called.
    query.timeStamp = serverSeconds();
    query.reconnectPlayerId = reconnectPlayerId;
    query.reconnectSign = reconnectSign;
    std::string url = wsaddress::signedUrl(app::settings().wsScheme, host, query, app::signSalt());

    // These are set before the socket is started, so that an early close or push finds its
    // handler.
    netManager_.setServerPushSyncCB([this](std::string&& text) { onPush(std::move(text)); });
    netManager_.setWSCloseCB([this](std::string_view message) { onWSClose(message); });
    netManager_.setWSErrorCB([](std::string_view) { message::postMessage("msg_ws_error"); });
    netManager_.initWebSocket(std::move(url));
}

// With NoCloseHandler::No the held and delayed requests stay queued, and update sends them once a
// reconnection has opened a link. With Yes they are dropped without a callback, since the next
// link may belong to another account.
void GameNet::shutDown(NoCloseHandler noCloseHandler) {
    logDebug(kTag, "shutDown");
    // Cleared first: the close handler may log in again at once (a reconnection).
    curWSLoginData_.reset();
    // Without the close handler the link is given up: nothing queued may reach the next one.
    if (noCloseHandler == NoCloseHandler::Yes) dropQueued();
    netManager_.closeWebSocket(noCloseHandler);
}

// An opened link restores the full number of attempts, so the count limits failures in a row and
// not those of the whole session.
void GameNet::onWSOpen() {
    NET_RECONNECT_COUNT = app::NET_RECONNECT_COUNT;
    NET_RECONNECT_COUNT_UI = app::NET_RECONNECT_COUNT;
}

// Decides what follows a lost link: nothing while the client is ending, an error message before
// the game is entered, and in the game a reconnection or, when the attempts are used up, the
// reconnect panel.
void GameNet::onWSClose(std::string_view message) {
    if (isFinishing_ && isFinishing_()) return;
    const std::string reason(message);
    // Requests already sent are forgotten and none of their handlers run. Held and delayed ones
    // stay in their queues.
    awaited_.clear();
    // The reset below takes the counts of the held requests too.
    for (HeldRequest& h : held_)
        h.shown = false;
    showConnectingUI(Indicator::Hide, ResetCount::Yes);
    if (!app::IS_IN_GAME) {
        // The login under way has lost its link; the login screen ends it.
        message::postMessage("msg_ws_error");
        if (ui_) ui_->showHttpNetError(lostReplyText(), {});
        return;
    }
    if (!ui_) return;
    // With a count of 2, the first two closes in a row reconnect and the third shows the panel;
    // onWSOpen refills the count.
    if (NET_RECONNECT_COUNT > 0) {
        --NET_RECONNECT_COUNT;
        ui_->doReconnect();
    } else {
        ui_->showReconnectPanel(reason);
    }
}

// Picks the text by how the link ended: the server error text without a code when the last close
// was unreadable, else the time-out text.
std::string GameNet::lostReplyText() const {
    if (netManager_.lastCloseWasUnreadable())
        return langtool::getStr("net_server_error_" + std::to_string(NetPanels::kNoCode));
    return langtool::getStr("net_time_out");
}

// A push has no request behind it, so it carries no handlers, wrap key or kept fields. If it does
// not decode, it is reported and dropped, as nobody waits for it.
void GameNet::onPush(std::string&& text) {
    Result<Value> push = decodeServerText(std::move(text));
    if (!push) {
        reportError("[NET] a push that is no JSON: " + push.error().message);
        return;
    }
    logLazy(LogLevel::Debug, kTag,
            [&] { return "push " + shortenForLog(describeRedacted(*push)); });
    handleServerReply({}, {}, Value(), *push, Push::Yes);
}

// Without an open link everything here stands still: countdowns, waits and the heartbeat resume
// where they were once the link is back.
void GameNet::update(double dt) {
    if (!isWSOK()) return;

    for (auto it = requestList_.begin(); it != requestList_.end(); ++it) {
        // dt is in seconds and tick in milliseconds: a frame of 0.016 s takes 16 off.
        it->tick -= dt * 1000;
        if (it->tick > 0) continue;
        // Moved out of the list before it is erased and sent, because sending may queue further
        // requests. The erase invalidates the iterator, hence the break: at most one delayed
        // request leaves per frame, and the entries behind it do not count down in that frame.
        DelayedRequest entry = std::move(*it);
        requestList_.erase(it);
        ArgList args;
        for (size_t i = 1; i <= entry.argCount; ++i)
            args.push_back(entry.params.get(static_cast<int64_t>(i)));
        doWSPost(entry.url, std::move(entry.cb), std::move(entry.errorCb), Silent::Yes,
                 std::move(args), std::move(entry.owner));
        break;
    }

    // Comes after the loop, so held requests follow the last delayed one in the same frame.
    if (requestList_.empty()) {
        needWaitRequest_ = false;
        releaseHeld();
    }

    // After a time-out the link has been shut down, so there is nothing to send a heartbeat over.
    if (checkTimeOut(dt)) return;

    // The link is tested again because sending the queued requests above may have changed it. The
    // interval counts from the last heartbeat and is not put off by other traffic.
    if (app::IS_IN_GAME && isWSOK() && timetool::getTime() - heartTick_ > checkHeartTick_) {
        // A new random interval is drawn before sending, so a send that fails is not repeated on
        // the next frame.
        resetCheckHeartTick();
        doWSPost(
            "player/iAmOnline", [](const Value&) { message::postMessage("MsgIAmOnline"); }, {},
            Silent::Yes);
    }
}

// Each showing is hidden just before doWSPost shows the indicator for the same request, which
// keeps the count level.
void GameNet::releaseHeld() {
    // Taken out first, so that a request held while these are sent goes into a fresh queue and
    // does not disturb the loop.
    std::deque<HeldRequest> held = std::move(held_);
    held_.clear();
    for (HeldRequest& h : held) {
        if (h.shown) showConnectingUI(Indicator::Hide);
        // One guard per request, so a failure in one does not keep the rest from leaving.
        guard("GameNet.releaseHeld", [&] {
            doWSPost(h.name, std::move(h.onSuccess), std::move(h.onError), Silent::No,
                     std::move(h.args), std::move(h.owner));
        });
    }
}

uint64_t GameNet::startAwait() {
    Awaited a;
    a.id = nextAwaitId_++;
    // Until the first reply has set the server clock, the wait is measured on frame time.
    if (timetool::loginServerTime()) a.postTick = timetool::getTime();
    awaited_.push_back(a);
    return a.id;
}

// False means that the wait was no longer listed, and the caller must then leave the indicator
// alone.
bool GameNet::endAwait(uint64_t id) {
    auto it = std::find_if(awaited_.begin(), awaited_.end(),
                           [id](const Awaited& a) { return a.id == id; });
    if (it == awaited_.end()) return false;
    awaited_.erase(it);
    return true;
}

void GameNet::dropQueued() {
    // As for the requests a closed link leaves unanswered, no callback of these runs.
    size_t counts = awaited_.size();
    for (const HeldRequest& h : held_)
        counts += h.shown ? 1 : 0;
    const size_t dropped = awaited_.size() + held_.size() + requestList_.size();
    awaited_.clear();
    held_.clear();
    requestList_.clear();
    needWaitRequest_ = false;
    if (dropped > 0) logf(LogLevel::Info, kTag, "shutDown drops {} queued requests", dropped);
    for (size_t i = 0; i < counts; ++i)
        showConnectingUI(Indicator::Hide);
}

// Returns true when it has shut the link down. The longest wait decides for all: with a limit of
// 10 s, waits of 4 and 10 pass, while 4 and 10.1 close the link and both requests are forgotten.
bool GameNet::checkTimeOut(double dt) {
    if (awaited_.empty()) return false;
    const double now = timetool::getTime();
    double longest = 0;
    for (Awaited& a : awaited_) {
        double elapsed = 0;
        if (a.postTick) {
            elapsed = now - *a.postTick;
        } else {
            // This wait adds up frame times and stays on them, even if the server clock is set
            // meanwhile; mixing the two could give a false jump.
            a.postTickLocal += dt;
            elapsed = a.postTickLocal;
        }
        longest = std::max(longest, elapsed);
    }
    if (longest <= connectTimeOut_) return false;
    logf(LogLevel::Warn, kTag,
         "[HTTP] wsPostTick timeOut, shutDown! waited: {} s time-out: {} s unanswered: {}",
         numberToText(longest), numberToText(connectTimeOut_), awaited_.size());
    awaited_.clear();
    // The close handler is kept, so a time-out in the game leads to a reconnection.
    shutDown(NoCloseHandler::No);
    return true;
}

void GameNet::resetCheckHeartTick() {
    heartTick_ = timetool::getTime();
    checkHeartTick_ = static_cast<int>(generalRandom().nextInt(kHeartMinSeconds, kHeartMaxSeconds));
}

// Shows and hides are counted, so each Show needs one Hide; ResetCount::Yes, used when the link
// closes, clears them together. reset has no effect on a Show.
void GameNet::showConnectingUI(Indicator indicator, ResetCount reset) {
    if (!ui_) return;
    if (indicator == Indicator::Show) {
        ui_->showConnecting();
    } else {
        ui_->hideConnecting(reset);
    }
}

// --- Records and replies ----------------------------------------------------------------------

GameNet::ProtocolData GameNet::getProtocolData(std::string_view name, Args args) const {
    protocol::ProtocolData built = protocol::build(name, args, appValues());
    ProtocolData out;
    out.wrapKey = built.wrapKey;
    // Taken before anything is added; the record holds the caller's tables by reference.
    if (built.keepParams) out.keptParams = built.record.deepCopy();
    // Written after the copy above, so action does not end up among the fields merged into the
    // reply data.
    built.record.set("action", Value(name));
    out.record = std::move(built.record);
    return out;
}

GameNet::HttpProtocolData GameNet::getProtocolData4Http(std::string_view name, Args args) const {
    protocol::ProtocolData built = protocol::build(name, args, appValues());
    HttpProtocolData out;
    out.wrapKey = built.wrapKey;
    if (built.keepParams) out.keptParams = built.record.deepCopy();
    const Value& record = built.record;
    // Fills an identity field from the first source that has it: the record, then the model's
    // account, then 0. The field is therefore present in the signed record even before a login.
    auto fill = [&](std::string_view field, std::string_view accountKey) {
        Value v = record.get(field);
        if (!v.truthy() && model_.account) v = model_.account(accountKey);
        if (!v.truthy()) v = 0;
        record.set(field, std::move(v));
    };
    fill("playerId", "playerId");
    fill("VXAccountId", "accountId");
    fill("VXAccountSign", "accountSign");
    const int64_t now = serverSeconds();
    record.set("timeStamp", now);
    record.set("VXTimeStamp", now);
    // Comes last, after the other fields are set: the signature is taken over the record, and a
    // later change to a field would no longer match it.
    record.set("VXSign", encrpyt::signMD5(record, app::signSalt()));
    out.body = jsonEncode(record);
    return out;
}

void GameNet::handleServerText(const ReplyHandlers& handlers, std::string_view wrapKey,
                               const Value& keptParams, std::string_view text, Push push) {
    Result<Value> reply = decodeServerText(text);
    if (!reply) {
        reportError("[NET] a server reply that is no JSON: " + reply.error().message);
        // Its request still ends: on its error path, as a post that got no answer.
        if (push == Push::No) handleServerReply(handlers, wrapKey, keptParams, failedReply(), push);
        return;
    }
    handleServerReply(handlers, wrapKey, keptParams, *reply, push);
}

// The common end of websocket replies, posts and pushes. On code 0 the model is synced first, so
// onSuccess already sees the new state; other codes go to the error handler or the standard panel.
void GameNet::handleServerReply(const ReplyHandlers& handlers, std::string_view wrapKey,
                                const Value& keptParams, const Value& reply, Push push) {
    const std::optional<int64_t> code = readCode(reply.get("code"));
    // A missing or unreadable code is an empty optional, which is not equal to 0, so such a reply
    // counts as an error.
    if (code == 0) {
        Value data = reply.get("data");
        Value merged = data;
        // The model expects the data under its own key: with wrap key "hero", data {level: 3}
        // becomes {hero: {level: 3}}. The inner table is shared, so fields added to data below
        // appear here too.
        if (!wrapKey.empty()) merged = makeMap({{Value(wrapKey), data}});
        // The sent fields that the reply lacks, so the model holds what was sent.
        if (const Table* kept = keptParams.tablePtr(); kept && data.isTable()) {
            // Reply values win. Sent {id: 9, level: 2} with data {level: 3} gives {level: 3, id:
            // 9}. onSuccess sees the added fields as well, since reply holds the same table.
            kept->forEach([&](const Value& k, const Value& v) {
                if (!data.get(k).truthy()) data.set(k, v);
            });
        }
        // A reply without a data table still syncs, with an empty table.
        if (!merged.isTable()) merged = makeTable();
        if (model_.syncFromServer)
            guard("GameNet.syncFromServer", [&] { model_.syncFromServer(merged, push); });
        if (handlers.onSuccess)
            runOwned(handlers.owner, "GameNet.onSuccess", [&] { handlers.onSuccess(reply); });
        return;
    }

    logf(LogLevel::Info, kTag, "server error code: {}", reply.get("code").describe());
    const std::optional<std::string> message = messageText(reply.get("message"));
    bool showPanel = true;
    // Without its owner the caller cannot decide; the standard panel still tells the player.
    if (handlers.onError && handlers.owner.alive()) {
        // From here the handler decides: returning true asks for the standard panel as well.
        showPanel = false;
        runOwned(handlers.owner, "GameNet.onError",
                 [&] { showPanel = handlers.onError(code, message, reply); });
    }
    if (showPanel && ui_) ui_->onServerError(code, message);
}

std::string GameNet::filterServerText(std::string_view text) {
    return replytext::filterServerText(text);
}

Result<Value> GameNet::decodeServerText(std::string&& text) {
    return replytext::decodeServerText(std::move(text));
}

// The same text that answers a failed post, so both kinds of request fail alike for their callers.
Value GameNet::failedReply() {
    return jsonDecode(kFailedPostReply).valueOr(makeTable());
}

std::optional<int64_t> GameNet::readCode(const Value& code) {
    return replytext::readCode(code);
}

// --- Addresses --------------------------------------------------------------------------------

void GameNet::setLoginUrl(std::string noticeUrl, std::string versionUrl, std::string serverUrl,
                          std::string loginUrl) {
    noticeUrl_ = std::move(noticeUrl);
    versionUrl_ = std::move(versionUrl);
    serverUrl_ = std::move(serverUrl);
    loginUrl_ = std::move(loginUrl);
    // Parsed from the member, since the parameter has been moved from. The parts must be renewed
    // whenever loginUrl_ changes.
    loginHostPort_ = splitHostPort(loginUrl_);
}

void GameNet::setGameAddr(const Value& record) {
    gameAddress_ = record.getString("addr");
    gameHostPort_ = splitHostPort(gameAddress_);
}

std::optional<GameNet::HostPort> GameNet::splitHostPort(std::string_view a) {
    auto isHostChar = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '.';
    };
    for (size_t colon = a.find(':'); colon != std::string_view::npos;
         colon = a.find(':', colon + 1)) {
        size_t start = colon;
        while (start > 0 && isHostChar(a[start - 1]))
            --start;
        size_t end = colon + 1;
        while (end < a.size() && a[end] >= '0' && a[end] <= '9')
            ++end;
        // Either the host or the port is empty here, so the search goes on at the next colon.
        if (start == colon || end == colon + 1) continue;
        int64_t port = 0;
        auto [ptr, ec] = std::from_chars(a.data() + colon + 1, a.data() + end, port);
        // A run of digits too large for int64_t is passed over like a colon without a port.
        if (ec != std::errc()) continue;
        return HostPort{std::string(a.substr(start, colon - start)), port};
    }
    return std::nullopt;
}
