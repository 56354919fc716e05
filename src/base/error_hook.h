#pragma once
// The global error hook and the guard that every callback boundary uses.
//
// Programming errors throw; the guard around a frame update, an action, a touch, a network
// event, a message handler, a task resume or a scheduler entry catches the error, hands it to
// the hook and lets the caller go on with the next callback. The default hook prints the error
// block: an empty line, 41 dashes, "ERROR: " and the message, an empty line, the stack trace,
// 41 dashes and an empty line.

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

// An error that carries the stack trace of the place that raised it.
class ClientError : public std::runtime_error {
public:
    explicit ClientError(const std::string& message);
    const std::string& trace() const { return trace_; }

private:
    std::string trace_;
};

using ErrorHook = std::function<void(std::string_view message, std::string_view trace)>;

// Installs a hook and returns the previous one; an empty hook restores the default printer.
ErrorHook setErrorHook(ErrorHook hook);

// Hands an error to the hook. Without a trace, the current stack is captured.
void reportError(std::string_view message, std::string_view trace = {});

// The block the default hook prints.
std::string errorBlock(std::string_view message, std::string_view trace);

std::string captureStackTrace(int skipFrames = 1);

// Reports the exception currently being handled (call from a catch block).
void reportCurrentException(std::string_view where);

// Runs f; an exception is reported through the hook and guard returns false.
template <class F>
bool guard(std::string_view where, F&& f) noexcept {
    try {
        std::forward<F>(f)();
        return true;
    } catch (...) {
        reportCurrentException(where);
        return false;
    }
}
