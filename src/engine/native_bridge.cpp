/*
 * Keeps the installed bridge and the inbound entry points in function-local statics, made on first
 * use. Outbound calls end in answerNow(), which puts the caller's answer function under guard();
 * inbound calls look up a name and run its function the same way. The fake bridge records a call
 * first, then picks the delivery from its script.
 */
#include "engine/native_bridge.h"

#include "base/error_hook.h"
#include "base/json.h"
#include "base/log.h"
#include "engine/net/io_loop.h"

namespace engine {

namespace {

constexpr std::string_view kTag = "[SDK]";

void answerNow(const NativeAnswer& done, std::string_view json) {
    if (done) guard("NativeBridge.answer", [&] { done(json); });
}

// The slot is never null: it starts with a NullNativeBridge, and setNativeBridge() puts a new one
// in place of a null argument.
std::unique_ptr<NativeBridge>& bridgeSlot() {
    static std::unique_ptr<NativeBridge> bridge = std::make_unique<NullNativeBridge>();
    return bridge;
}

std::map<std::string, NativeEntryPoint, std::less<>>& entryPoints() {
    static std::map<std::string, NativeEntryPoint, std::less<>> entries;
    return entries;
}

}  // namespace

void NullNativeBridge::call(std::string_view funcName, std::string_view, NativeAnswer answer) {
    auto it = answers_.find(funcName);
    if (it == answers_.end()) {
        logf(LogLevel::Debug, kTag, "no native side for {}", funcName);
        return;
    }
    answerNow(answer, it->second);
}

void NullNativeBridge::setNullAnswer(std::string funcName, std::string json) {
    answers_.insert_or_assign(std::move(funcName), std::move(json));
}

void FakeNativeBridge::call(std::string_view funcName, std::string_view json, NativeAnswer answer) {
    // Recorded before the script lookup, so calls() also shows the functions that get no answer.
    calls_.push_back({std::string(funcName), std::string(json)});
    auto it = script_.find(funcName);
    if (it == script_.end()) return;
    const Scripted& s = it->second;
    switch (s.delivery) {
        case NativeDelivery::AtOnce:
            answerNow(answer, s.answer);
            break;
        case NativeDelivery::NextFrame:
            // The answer text is copied into the posted function, so scripting the function again
            // does not change an answer already on its way.
            IoLoop::instance().post(
                [done = std::move(answer), text = s.answer] { answerNow(done, text); });
            break;
        case NativeDelivery::Held:
            held_.push_back({s.answer, std::move(answer)});
            break;
    }
}

void FakeNativeBridge::script(std::string funcName, std::string answerJson,
                              NativeDelivery delivery) {
    script_.insert_or_assign(std::move(funcName), Scripted{std::move(answerJson), delivery});
}

Result<void> FakeNativeBridge::loadScript(const Value& script) {
    const Table* t = script.tablePtr();
    if (!t) return Error{"native script is not a record"};
    Result<void> result;
    t->forEach([&](const Value& name, const Value& entry) {
        // After the first bad entry the remaining ones are skipped, but those already read stay
        // scripted.
        if (!result) return;
        if (!name.isString() || !entry.isTable()) {
            result = Error{"native script entry is not name: record"};
            return;
        }
        Value answer = entry.get("answer");
        // A string answer goes out without added quotes: "ok" is sent as the two letters ok, while
        // a record is encoded to JSON text.
        std::string text = answer.isString() ? answer.toString() : jsonEncode(answer);
        std::string how = entry.getString("delivery", "nextFrame");
        NativeDelivery d;
        if (how == "atOnce")
            d = NativeDelivery::AtOnce;
        else if (how == "nextFrame")
            d = NativeDelivery::NextFrame;
        else if (how == "held")
            d = NativeDelivery::Held;
        else {
            result = Error{"unknown delivery: " + how};
            return;
        }
        this->script(name.toString(), std::move(text), d);
    });
    return result;
}

bool FakeNativeBridge::releaseHeld() {
    if (held_.empty()) return false;
    Held h = std::move(held_.front());
    // Removed before the answer runs, so an answer that calls releaseHeld() again gets the next
    // held call, not this one.
    held_.erase(held_.begin());
    answerNow(h.done, h.answer);
    return true;
}

NativeBridge& nativeBridge() {
    return *bridgeSlot();
}

// Replacing the bridge destroys the previous one, so a reference from nativeBridge() must not be
// kept across this call.
void setNativeBridge(std::unique_ptr<NativeBridge> bridge) {
    bridgeSlot() = bridge ? std::move(bridge) : std::make_unique<NullNativeBridge>();
}

void setNativeEntryPoint(std::string name, NativeEntryPoint fn) {
    entryPoints().insert_or_assign(std::move(name), std::move(fn));
}

bool callNativeEntryPoint(std::string_view name, std::string_view json) {
    auto& entries = entryPoints();
    auto it = entries.find(name);
    // A name registered with an empty function counts as absent.
    if (it == entries.end() || !it->second) return false;
    auto fn = it->second;  // the entry point may replace itself
    guard("NativeBridge.entryPoint", [&] { fn(json); });
    return true;
}

}  // namespace engine
