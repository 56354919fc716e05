#pragma once
// NetManager: the transport under the server link. It numbers WebSocket requests, keeps the
// callback of every request that waits for its reply, routes each incoming text to that
// callback or to the push handler, and makes the JSON HTTP requests.
//
// Model, all on the main thread inside IoLoop::poll():
// - Tags: each sendWebSocketRequest() takes the next tag, 1 to 65536 and then 1 again. Tags
//   run on across sockets.
// - Replies: an incoming text's tag is the first "requestTag" member of the raw text. The
//   callback waiting under it is removed and called once; a text whose tag has no waiting
//   callback (a push, or a late reply) goes to the push handler, or is dropped without one.
// - Open: the connected mark is set and every waiting callback is forgotten, so a callback of
//   a request sent on an earlier socket never runs; then the open handler runs.
// - Close event (the server closed, the network dropped or the opening failed): the mark is
//   cleared, the socket is dropped, and the close handler runs with the event's message. A
//   failed opening reports an error first. Whether the close came from an unreadable message
//   is kept until the next close.
// - closeWebSocket(): the socket is closed without any event; the close handler runs once,
//   directly, with "handle close", unless NoCloseHandler::Yes.
// Handlers run from copies and are called last, so a handler may reinstall handlers, reconnect
// or destroy this NetManager.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/ref.h"
#include "base/value.h"
#include "engine/net/http_client.h"
#include "engine/net/tls.h"
#include "net/websocket.h"

enum class NoCloseHandler { No, Yes };

class NetManager {
public:
    // The text is the callback's to keep, so that it can go before the reply is merged.
    using ReplyCallback = std::function<void(std::string&& text)>;
    using PushHandler = std::function<void(std::string&& text)>;
    using CloseHandler = std::function<void(std::string_view message)>;
    using ErrorHandler = std::function<void(std::string_view message)>;
    using OpenHandler = std::function<void()>;
    using HttpHandler = std::function<void(const engine::HttpResponse& response)>;

    static constexpr int64_t kMaxRequestTag = 65536;
    static constexpr double kHttpTimeout = 3;
    static constexpr std::string_view kHandleCloseMessage = "handle close";

    NetManager() = default;
    NetManager(const NetManager&) = delete;
    NetManager& operator=(const NetManager&) = delete;

    // One JSON HTTP request: header "Content-Type: application/json", a request time-out of
    // kHttpTimeout seconds of frame time, the body when not empty. The handler runs once with
    // the response or the failure (a status other than 200 is the handler's to judge). The
    // handler does not hold this NetManager, so it may outlive it.
    Ref<engine::HttpRequest> sendHttpRequest(engine::HttpMethod method, std::string url,
                                             std::string body, HttpHandler handler);

    // Stores the address and connects. While a socket exists it stays: only the stored
    // address changes, and WS logs the refused connect.
    void initWebSocket(std::string url);
    // Sets the record's requestTag to the next tag, stores the callback under it (replacing a
    // callback still waiting under a reused tag) and sends the JSON text. Without a socket
    // nothing is sent, but the tag is used and the callback waits until the next open.
    void sendWebSocketRequest(Value record, ReplyCallback callback);
    void closeWebSocket(NoCloseHandler noHandler);

    void setServerPushSyncCB(PushHandler fn) { serverSyncFunc = std::move(fn); }
    void setWSCloseCB(CloseHandler fn) { wsCloseFunc = std::move(fn); }
    void setWSErrorCB(ErrorHandler fn) { wsErrorFunc = std::move(fn); }
    // Runs after each open; the server link resets its reconnection counts here.
    void setWSOpenCB(OpenHandler fn) { wsOpenFunc = std::move(fn); }
    // The built-in reconnection (see onClose); the client never switches it on.
    void setNeedReconnect(bool flag) { needReconnect = flag; }
    void setReconnectUrl(std::string url) { reConnectUrl = std::move(url); }

    // The last tag given out; 0 before the first send.
    int64_t getCurRequestTag() const { return ackCBIdx; }
    bool isConnected() const { return wsConnected; }
    const std::string& getWsUrl() const { return wsUrl; }
    size_t waitingCount() const { return ackCBMap.size(); }
    const WS& getWebSocket() const { return websocket; }
    // The link's last close came from a message the client could not take (a text that is not
    // valid UTF-8, or one over the size limit): the server answered, but unreadably.
    bool lastCloseWasUnreadable() const { return lastCloseUnreadable; }
    // The certificates the https requests and the wss socket trust beyond the system's
    // authorities (a private deployment, a test server), from the next request or connect on.
    void setTlsTrust(Ref<engine::TlsTrust> trust);

    // The tag of an incoming text: at the first "requestTag" in quotes that is followed by
    // optional white space, a colon, optional white space and a run of letters and digits, that
    // run read as a whole number. Nothing when no such member exists or the run is no number.
    static std::optional<int64_t> readRequestTag(std::string_view text);
    // The JSON text of an outgoing record.
    static std::string encodeRequest(const Value& record);

private:
    void onOpen();
    void onMessage(std::string&& text);
    void onClose(const engine::WebSocketClose& close);
    void onError(std::string_view error);

    WS websocket;
    Ref<engine::TlsTrust> trust_;
    std::string wsUrl;
    bool wsConnected = false;
    int64_t ackCBIdx = 0;
    std::map<int64_t, ReplyCallback> ackCBMap;
    PushHandler serverSyncFunc;
    CloseHandler wsCloseFunc;
    ErrorHandler wsErrorFunc;
    OpenHandler wsOpenFunc;
    bool needReconnect = false;
    std::string reConnectUrl;
    int reConnectTimes = 1;
    bool lastCloseUnreadable = false;
};
