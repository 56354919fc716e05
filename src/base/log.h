#pragma once
// Logging with bracketed tags ("[NET]", "[GameUI]", "[SDK]") and redaction of secrets.
//
// The amount follows DEBUG: errors, warnings and info (the lines that tell what the client does:
// its start, the requests it sends and the replies it gets, the screens it switches to) always
// print; debug lines, among them the texts of replies and pushes, only at DEBUG 2, the developer
// level. Values printed through the logger are redacted first: passwords, account signs,
// reconnect signs, tokens and SDK login data are blanked at any depth, whatever DEBUG says.

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/value.h"

enum class LogLevel { Error, Warn, Info, Debug };

int debugLevel();
void setDebugLevel(int level);
bool logEnabled(LogLevel level);

// Where lines go; empty restores the console (errors and warnings to stderr, the rest to stdout).
using LogSink = std::function<void(LogLevel level, std::string_view line)>;
LogSink setLogSink(LogSink sink);
// The console's way with a line, for a sink that passes lines on to it.
void writeToConsole(LogLevel level, std::string_view line);

void logLine(LogLevel level, std::string_view tag, std::string_view text);
inline void logError(std::string_view tag, std::string_view text) {
    logLine(LogLevel::Error, tag, text);
}
inline void logWarn(std::string_view tag, std::string_view text) {
    logLine(LogLevel::Warn, tag, text);
}
inline void logInfo(std::string_view tag, std::string_view text) {
    logLine(LogLevel::Info, tag, text);
}
inline void logDebug(std::string_view tag, std::string_view text) {
    logLine(LogLevel::Debug, tag, text);
}

// Formatting forms, checked at compile time; the text is built only when the level prints.
template <class... A>
void logf(LogLevel level, std::string_view tag, fmt::format_string<A...> f, A&&... a) {
    if (logEnabled(level)) logLine(level, tag, fmt::format(f, std::forward<A>(a)...));
}

// For a text that costs something to build (a record's redacted JSON): makeText runs only when
// the level prints, so a line that is off costs nothing.
template <class F>
requires std::is_invocable_r_v<std::string, F&>
void logLazy(LogLevel level, std::string_view tag, F&& makeText) {
    if (logEnabled(level)) logLine(level, tag, makeText());
}

// The bytes of a request, reply or push text that a log line shows.
inline constexpr size_t kLogBodyBytes = 2048;
// A text as a log line shows it: whole up to kLogBodyBytes, else its first kLogBodyBytes (cut
// back to a whole UTF-8 character) and its length: "... (169675 bytes)".
std::string shortenForLog(std::string_view text);

// Prints a value after redaction, as "label: {json}".
void logValue(LogLevel level, std::string_view tag, std::string_view label, const Value& v);

// True for the keys whose values are secrets: passwords, signs, tokens, salts, SDK login data.
bool isSecretKey(std::string_view key);
// A copy in depth with every secret value replaced by "***".
Value redact(const Value& v);
// The redacted JSON text of a value.
std::string describeRedacted(const Value& v);
// An address with the values of secret query fields replaced by "***".
std::string redactUrl(std::string_view url);
