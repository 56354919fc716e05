#pragma once
// The shell of the bridge to the native publisher SDK: one outbound call (function name, JSON
// text, completion with the answer's JSON text) and the inbound entry points by name.
//
// The desktop has no native side: its NullNativeBridge answers at once, inside call(), the
// functions given a null answer, and never answers the others. Tests install a
// FakeNativeBridge, which records every call and answers from a script: at once, in the next
// poll of the io loop, or when the test releases a held call. Answers and inbound calls run on
// the main thread; an entry point that throws is reported through the error hook.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "base/value.h"

namespace engine {

using NativeAnswer = std::function<void(std::string_view json)>;
using NativeEntryPoint = std::function<void(std::string_view json)>;

class NativeBridge {
public:
    virtual ~NativeBridge() = default;
    // The platform as the SDK layer reports it; the desktop reports "windows".
    virtual std::string_view platformName() const = 0;
    // Sends one call; `answer` may be empty, and may run at once or in a later frame.
    virtual void call(std::string_view funcName, std::string_view json, NativeAnswer answer) = 0;
};

class NullNativeBridge final : public NativeBridge {
public:
    std::string_view platformName() const override { return "windows"; }
    void call(std::string_view funcName, std::string_view json, NativeAnswer answer) override;
    // The answer call() gives at once for that function.
    void setNullAnswer(std::string funcName, std::string json);

private:
    std::map<std::string, std::string, std::less<>> answers_;
};

enum class NativeDelivery { AtOnce, NextFrame, Held };

struct NativeCall {
    std::string funcName;
    std::string json;
};

class FakeNativeBridge final : public NativeBridge {
public:
    explicit FakeNativeBridge(std::string platform = "windows") : platform_(std::move(platform)) {}
    std::string_view platformName() const override { return platform_; }
    void call(std::string_view funcName, std::string_view json, NativeAnswer answer) override;

    // A function without a scripted answer is recorded and never answered.
    void script(std::string funcName, std::string answerJson,
                NativeDelivery delivery = NativeDelivery::NextFrame);
    // {"funcName": {"answer": <value, or a text sent as it is>, "delivery": "atOnce" |
    // "nextFrame" | "held"}, ...}; delivery defaults to "nextFrame".
    [[nodiscard]] Result<void> loadScript(const Value& script);

    const std::vector<NativeCall>& calls() const { return calls_; }
    size_t heldCount() const { return held_.size(); }
    // Answers the oldest held call with its scripted answer; false when none is held.
    bool releaseHeld();

private:
    struct Scripted {
        std::string answer;
        NativeDelivery delivery;
    };
    struct Held {
        std::string answer;
        NativeAnswer done;
    };
    std::string platform_;
    std::map<std::string, Scripted, std::less<>> script_;
    std::vector<NativeCall> calls_;
    std::vector<Held> held_;
};

// The bridge in use: a NullNativeBridge until one is installed.
NativeBridge& nativeBridge();
void setNativeBridge(std::unique_ptr<NativeBridge> bridge);

// Inbound: the entry points the native side calls by name.
void setNativeEntryPoint(std::string name, NativeEntryPoint fn);
// What the native side calls; false when no entry point has that name.
bool callNativeEntryPoint(std::string_view name, std::string_view json);

}  // namespace engine
