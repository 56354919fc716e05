#pragma once
// GameNet: the client's one link to the game server (WebSocket requests and signed HTTP posts)
// and to the static file server.
//
// Model, all on the main thread:
// - Requests go by name: the request catalogue builds the record, NetManager tags and sends it.
//   doServerLogic sends at once, unless delayed requests are pending: then it is held, and the
//   held requests go out in the order they came once the delayed list is empty.
// - doServerLogic2 merges rapid repeats of one request into one delayed entry, sent silently
//   1.2 s after its last call; at most one delayed entry goes out per frame.
// - A reply is filtered ("a":1 members cut), decoded and converted to numbers; its data is merged
//   into the model, and only then does the success callback run. An error code goes to the error
//   callback, whose true (or the lack of one) shows the standard error panel.
// - Every non-silent WebSocket request is awaited on its own: the link is late once the oldest
//   unanswered request exceeds the reply time-out, and is then shut down with its close handler.
// - Close: in game, NET_RECONNECT_COUNT silent reconnections, then the reconnect panel; outside
//   the game "msg_ws_error" (the login under way has lost its link) and the lostReplyText
//   panel. Each opening resets both counts.
// - Heartbeat: "player/iAmOnline", silently, every 20 to 30 s of server time while in game.
// - Callbacks belong to a ReplyOwner: once the owner is gone they are dropped, while the reply's
//   data is still merged and an error still reaches the standard error panel.
// update() runs first in every frame; nothing of it runs while the link is down, so delayed and
// held requests wait for the link.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/net_model.h"
#include "app/net_ui.h"
#include "app/reply_owner.h"
#include "base/result.h"
#include "base/value.h"
#include "engine/net/http_client.h"
#include "net/net_manager.h"

enum class Silent { No, Yes };
enum class Indicator { Show, Hide };

class GameNet {
public:
    using OnSuccess = std::function<void(const Value& reply)>;
    // The code (absent when it is no number), the server's message and the reply as decoded,
    // before numeric conversion. True lets the standard error panel show.
    using OnError =
        std::function<bool(std::optional<int64_t> code, const std::optional<std::string>& message,
                           const Value& reply)>;
    using OnQueued = std::function<void()>;
    using OnReply = std::function<void(std::string_view text)>;
    using OnErrorOk = std::function<void()>;
    using ArgList = std::vector<Value>;

    // Milliseconds a delayed request waits after its last merge.
    static constexpr double kDelayedTickMs = 1200;
    // Seconds after which an unfinished HTTP request is aborted.
    static constexpr double kHttpAbortSeconds = 3.5;
    static constexpr int kHeartMinSeconds = 20;
    static constexpr int kHeartMaxSeconds = 30;
    // The reply that a failed or timed-out HTTP post gets inside the client.
    static constexpr std::string_view kFailedPostReply = R"({"code":"???","message":"???"})";

    struct ReplyHandlers {
        OnSuccess onSuccess;
        OnError onError;
        ReplyOwner owner;
    };

    // A built WebSocket record with action set, its wrap key and the copy of the record kept for
    // the merge (nil unless the request keeps it).
    struct ProtocolData {
        Value record;
        std::string_view wrapKey;
        Value keptParams;
    };
    // The signed JSON body of an HTTP post.
    struct HttpProtocolData {
        std::string body;
        std::string_view wrapKey;
        Value keptParams;
    };

    struct DelayedRequest {
        std::string key;  // request name, "@", merge id
        std::string url;  // the request name
        Value params;     // the builder arguments by position, merged by maptool::mergeAdd
        size_t argCount = 0;
        OnSuccess cb;
        OnError errorCb;
        ReplyOwner owner;
        double tick = kDelayedTickMs;  // milliseconds left
    };

    struct WSLoginData {
        std::string host;
        Value accountId;
        Value accountSign;
    };

    struct HostPort {
        std::string host;
        int64_t port = 0;
    };

    GameNet();
    ~GameNet();
    GameNet(const GameNet&) = delete;
    GameNet& operator=(const GameNet&) = delete;

    // The view stack and the model; until they are set, their calls are skipped.
    void setUi(NetUi* ui) { ui_ = ui; }
    void setModel(NetModel model) { model_ = std::move(model); }
    // True while the application is finishing: a close then does nothing.
    void setAppFinishing(std::function<bool()> isFinishing) {
        isFinishing_ = std::move(isFinishing);
    }

    // --- Requests -----------------------------------------------------------------------------
    void doServerLogic(std::string_view name, OnSuccess onSuccess, ArgList args = {},
                       ReplyOwner owner = {});
    void doServerLogicWithErrorHandle(std::string_view name, OnSuccess onSuccess, OnError onError,
                                      ArgList args = {}, ReplyOwner owner = {});
    // Queues or merges a delayed request and calls onQueued at once; a name without a builder
    // throws protocol::ProtocolError here and queues nothing. Merging adds the new arguments
    // into the queued ones position by position; with two or more arguments the first (the
    // target id) stays as it was. A merged call's callbacks are dropped.
    void doServerLogic2(std::string_view name, OnQueued onQueued, OnSuccess onSuccess,
                        OnError onError, const Value& mergeId, ArgList args, ReplyOwner owner = {});
    // The low-level WebSocket send. Dropped, without any callback, while the link is down.
    void doWSPost(std::string_view name, OnSuccess onSuccess, OnError onError, Silent silent,
                  ArgList args = {}, ReplyOwner owner = {});
    // A signed post of an account call to the game address; without one, or with an address
    // that fails the host check (utils/easy/server_list.h), the post gets kFailedPostReply.
    void doHttpPost(std::string_view name, OnSuccess onSuccess, OnError onError, ArgList args = {},
                    ReplyOwner owner = {});
    // A file of the static file server; onErrorOk runs when the player closes the error panel.
    void doGET(std::string_view path, OnReply onReply, Silent silent, OnErrorOk onErrorOk = {},
               ReplyOwner owner = {});
    // The JSON HTTP request behind doGET and doHttpPost: answered once, by the response or by the
    // abort after kHttpAbortSeconds.
    void doRequest(engine::HttpMethod method, std::string_view nameOrPath, std::string url,
                   OnReply onReply, std::string body, Silent silent, OnErrorOk onErrorOk);

    // --- The link -----------------------------------------------------------------------------
    // Opens the WebSocket with the signed address. The reconnection fields are sent only when
    // both are given. A host that fails the host check opens nothing: the link closes, in the
    // next poll, as one that could not be opened. A socket to another host or account is shut down
    // first, without its close handler; a socket to the same one is kept.
    void wsLogin(std::string host, Value accountId, Value accountSign, Value reconnectPlayerId = {},
                 Value reconnectSign = {});
    bool isWSOK() const { return netManager_.isConnected(); }
    // The panel text of a request lost with the link: "net_time_out" when the server went
    // silent or away, the text of an answer the game cannot read when the link ended on a
    // message it could not take.
    std::string lostReplyText() const;
    // Closes the WebSocket and forgets the login data; without NoCloseHandler::Yes the close
    // handler runs as for a dropped link. With it the link is given up: every awaited, held and
    // delayed request is dropped without its callbacks, and its indicator count goes with it.
    void shutDown(NoCloseHandler noCloseHandler);
    void setConnectTimeOut(double seconds) { connectTimeOut_ = seconds; }
    double getConnectTimeOut() const { return connectTimeOut_; }

    // Per-frame work: the delayed list, the held requests, the reply time-out, the heartbeat.
    void update(double dt);
    void resetCheckHeartTick();
    void showConnectingUI(Indicator indicator, ResetCount reset = ResetCount::No);

    // --- Records and replies ------------------------------------------------------------------
    // A name without a builder throws protocol::ProtocolError.
    ProtocolData getProtocolData(std::string_view name, Args args) const;
    HttpProtocolData getProtocolData4Http(std::string_view name, Args args) const;

    // The reply path of every WebSocket reply, HTTP reply and push. A text that does not decode
    // (no JSON, or nested too deep) is reported through the error hook; a reply then takes its
    // request's error path as failedReply(), a push runs nothing.
    void handleServerText(const ReplyHandlers& handlers, std::string_view wrapKey,
                          const Value& keptParams, std::string_view text, Push push);
    void handleServerReply(const ReplyHandlers& handlers, std::string_view wrapKey,
                           const Value& keptParams, const Value& reply, Push push);

    // The text without its "a":1 members (key "a", value the number 1), at any depth, with one
    // neighbouring comma; texts inside strings are left alone.
    static std::string filterServerText(std::string_view text);
    // Decodes a reply or push (net/reply_text.h); the text is released once it is read.
    static Result<Value> decodeServerText(std::string&& text);
    static Result<Value> decodeServerText(std::string_view text) {
        return decodeServerText(std::string(text));
    }
    // The reply a request gets inside the client when the server's answer is lost or unreadable:
    // the record of kFailedPostReply, an error without a code.
    static Value failedReply();
    // A reply's code as a whole number: numbers and texts that read as numbers.
    static std::optional<int64_t> readCode(const Value& code);

    // --- Addresses without callers ------------------------------------------------------------
    void setLoginUrl(std::string noticeUrl, std::string versionUrl, std::string serverUrl,
                     std::string loginUrl);
    void setGameAddr(const Value& record);
    // The first host (letters, digits, "-" and ".") directly before a colon followed by digits.
    static std::optional<HostPort> splitHostPort(std::string_view address);

    const std::string& noticeUrl() const { return noticeUrl_; }
    const std::string& versionUrl() const { return versionUrl_; }
    const std::string& serverUrl() const { return serverUrl_; }
    const std::string& loginUrl() const { return loginUrl_; }
    const std::optional<HostPort>& loginHostPort() const { return loginHostPort_; }
    const std::string& gameAddress() const { return gameAddress_; }
    const std::optional<HostPort>& gameHostPort() const { return gameHostPort_; }

    // --- State --------------------------------------------------------------------------------
    // Silent reconnections left, and the retries left in the reconnect panel (the panel counts
    // them down).
    int NET_RECONNECT_COUNT = 2;
    int NET_RECONNECT_COUNT_UI = 2;

    const std::optional<WSLoginData>& curWSLoginData() const { return curWSLoginData_; }
    bool needWaitRequest() const { return needWaitRequest_; }
    const std::deque<DelayedRequest>& requestList() const { return requestList_; }
    size_t heldCount() const { return held_.size(); }
    size_t awaitedCount() const { return awaited_.size(); }
    double heartTick() const { return heartTick_; }
    int checkHeartTick() const { return checkHeartTick_; }
    NetManager& netManager() { return netManager_; }
    const NetManager& netManager() const { return netManager_; }

private:
    struct HeldRequest {
        std::string name;
        OnSuccess onSuccess;
        OnError onError;
        ArgList args;
        ReplyOwner owner;
        bool shown = true;  // holds one count of the connecting indicator
    };
    // One unanswered non-silent WebSocket request: measured on the server clock once it has been
    // synchronised, else on frame time.
    struct Awaited {
        uint64_t id = 0;
        std::optional<double> postTick;
        double postTickLocal = 0;
    };

    void addRequest2List(std::string_view name, const Value& mergeId, ArgList args,
                         OnSuccess onSuccess, OnError onError, ReplyOwner owner);
    void releaseHeld();
    uint64_t startAwait();
    // Ends the wait of a request; false when it was no longer awaited.
    bool endAwait(uint64_t id);
    // Drops the awaited, held and delayed requests and their indicator counts.
    void dropQueued();
    void requireBuilder(std::string_view name);
    bool checkTimeOut(double dt);
    void onWSClose(std::string_view message);
    void onWSOpen();
    void onPush(std::string&& text);
    void syncModel(const Value& data, Push push);
    void serverError(std::optional<int64_t> code, const std::optional<std::string>& message);

    NetManager netManager_;
    NetUi* ui_ = nullptr;
    NetModel model_;
    std::function<bool()> isFinishing_;
    // Read by callbacks that may outlive this object (HTTP completions, timers).
    std::shared_ptr<GameNet*> life_;

    std::deque<DelayedRequest> requestList_;
    bool needWaitRequest_ = false;
    std::deque<HeldRequest> held_;
    std::vector<Awaited> awaited_;
    uint64_t nextAwaitId_ = 1;
    double heartTick_ = 0;
    int checkHeartTick_ = kHeartMinSeconds;
    std::optional<WSLoginData> curWSLoginData_;
    double connectTimeOut_ = 5;

    std::string noticeUrl_;
    std::string versionUrl_;
    std::string serverUrl_;
    std::string loginUrl_;
    std::optional<HostPort> loginHostPort_;
    std::string gameAddress_;
    std::optional<HostPort> gameHostPort_;
};

// The link of the running client: set by the constructor, cleared by the destructor.
extern GameNet* gGameNet;
