#include "net/net_manager.h"

#include <fmt/format.h>

#include "base/json.h"
#include "base/log.h"
#include "base/number.h"

namespace {

constexpr std::string_view kTag = "[NetManager]";
constexpr std::string_view kTagKey = "\"requestTag\"";

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool isAlnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

size_t skipSpace(std::string_view text, size_t i) {
    while (i < text.size() && isSpace(text[i]))
        ++i;
    return i;
}

std::string closeMessage(const engine::WebSocketClose& close) {
    if (!close.reason.empty()) return close.reason;
    return fmt::format("closed with code {}", close.code);
}

}  // namespace

Ref<engine::HttpRequest> NetManager::sendHttpRequest(engine::HttpMethod method, std::string url,
                                                     std::string body, HttpHandler handler) {
    auto request = engine::HttpRequest::create(method, std::move(url));
    request->setTimeout(kHttpTimeout);
    request->setHeader("Content-Type", "application/json");
    if (trust_) request->setTlsTrust(trust_);
    if (!body.empty()) request->setBody(std::move(body));
    request->send([handler = std::move(handler)](const engine::HttpResponse& response) {
        if (handler) handler(response);
    });
    return request;
}

void NetManager::setTlsTrust(Ref<engine::TlsTrust> trust) {
    trust_ = trust;
    websocket.setTlsTrust(std::move(trust));
}

void NetManager::initWebSocket(std::string url) {
    // The query carries the account, its sign and the signature: only the address before it is
    // logged.
    logf(LogLevel::Info, kTag, "initWebSocket {}", std::string_view(url).substr(0, url.find('?')));
    wsUrl = url;
    websocket.init(
        std::move(url), [this] { onOpen(); },
        [this](std::string&& text) { onMessage(std::move(text)); },
        [this](const engine::WebSocketClose& close) { onClose(close); },
        [this](std::string_view error) { onError(error); });
    websocket.connect();
}

void NetManager::sendWebSocketRequest(Value record, ReplyCallback callback) {
    ackCBIdx = ackCBIdx >= kMaxRequestTag ? 1 : ackCBIdx + 1;
    record.set("requestTag", ackCBIdx);
    std::string text = encodeRequest(record);
    logf(LogLevel::Debug, kTag, "send requestTag: {} action: {}", ackCBIdx,
         record.getString("action"));
    if (callback)
        ackCBMap.insert_or_assign(ackCBIdx, std::move(callback));
    else
        ackCBMap.erase(ackCBIdx);
    websocket.send(std::move(text));
}

void NetManager::closeWebSocket(NoCloseHandler noHandler) {
    logDebug(kTag, "closeWebSocket");
    needReconnect = false;
    reConnectTimes = 0;
    wsConnected = false;
    lastCloseUnreadable = false;
    // WS unregisters its handlers before closing, so no close event follows.
    websocket.close();
    if (noHandler == NoCloseHandler::No) {
        if (auto fn = wsCloseFunc) fn(kHandleCloseMessage);
    }
}

std::optional<int64_t> NetManager::readRequestTag(std::string_view text) {
    for (size_t at = text.find(kTagKey); at != std::string_view::npos;
         at = text.find(kTagKey, at + 1)) {
        size_t i = skipSpace(text, at + kTagKey.size());
        if (i >= text.size() || text[i] != ':') continue;
        i = skipSpace(text, i + 1);
        size_t end = i;
        while (end < text.size() && isAlnum(text[end]))
            ++end;
        if (end == i) continue;
        auto number = parseNumber(text.substr(i, end - i));
        if (!number || !number->isIntegral()) return std::nullopt;
        return number->asInt();
    }
    return std::nullopt;
}

std::string NetManager::encodeRequest(const Value& record) {
    // NOTE: the JSON writer never escapes "/", so the text needs no "\/" rewriting; rewriting
    // anyway would turn a text's backslash-and-slash into a bare slash.
    return jsonEncode(record);
}

void NetManager::onOpen() {
    logInfo(kTag, "onWebSocketOpen");
    wsConnected = true;
    // Replies to requests of an earlier socket will never come on this one.
    ackCBMap.clear();
    reConnectTimes = 1;
    if (auto fn = wsOpenFunc) fn();
}

void NetManager::onMessage(std::string&& text) {
    std::optional<int64_t> tag = readRequestTag(text);
    logf(LogLevel::Debug, kTag, "onWebSocketMessage requestTag: {} length: {} size: {}MB {:.3f}KB",
         tag ? std::to_string(*tag) : std::string("none"), text.size(),
         text.size() / (size_t{1} << 20), static_cast<double>(text.size()) / 1024);
    if (tag) {
        if (auto it = ackCBMap.find(*tag); it != ackCBMap.end()) {
            ReplyCallback callback = std::move(it->second);
            ackCBMap.erase(it);
            callback(std::move(text));
            return;
        }
    }
    // No request waits for this text: a push, or a reply whose request was forgotten.
    if (auto fn = serverSyncFunc) fn(std::move(text));
}

void NetManager::onClose(const engine::WebSocketClose& close) {
    logf(LogLevel::Info, kTag, "onWebSocketClose code: {} reason: {}", close.code, close.reason);
    wsConnected = false;
    lastCloseUnreadable = close.code == engine::WebSocket::kInvalidPayloadClose ||
                          close.code == engine::WebSocket::kMessageTooBigClose;
    // Drop the closed socket, so that the next connect makes a new one.
    websocket.close();
    if (needReconnect) {
        // NOTE: reConnectTimes is 1 after every open, so this never reconnects by itself; the
        // server link reconnects from the close handler instead.
        --reConnectTimes;
        if (reConnectTimes > 0) {
            websocket.reconnect(reConnectUrl);
            return;
        }
    }
    std::string message = closeMessage(close);
    if (auto fn = wsCloseFunc) fn(message);
}

void NetManager::onError(std::string_view error) {
    logf(LogLevel::Info, kTag, "onWebSocketError {}", error);
    if (auto fn = wsErrorFunc) fn(error);
}
