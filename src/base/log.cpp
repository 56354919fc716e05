/*
 * Builds one line from a tag and a text and hands it to the sink, or to the console when no sink
 * is set. logValue gets its text from describeRedacted, which blanks secrets in a copy and encodes
 * that copy as JSON; redactUrl treats query fields alike, and both judge names by isSecretKey.
 * logLine itself prints its text as given, so redaction must come before it. The level and the
 * sink are plain globals without a lock.
 */
#include "base/log.h"

#include <cstdio>

#include "base/json.h"

namespace {

int gDebugLevel = 0;
LogSink gSink;

char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool endsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// The key is tested before the descent, so a table under a secret key is blanked whole. The root
// has depth 0: tables down to depth 64 are copied and one at depth 65 becomes "***", which also
// ends a cycle.
Value redactAt(const Value& v, int depth) {
    const Table* t = v.tablePtr();
    if (!t) return v;
    if (depth > 64) return Value("***");
    Ref<Table> out = Table::make(t->length());
    t->forEach([&](const Value& k, const Value& val) {
        if (k.isString() && isSecretKey(k.asString())) {
            out->set(k, Value("***"));
        } else {
            out->set(k, redactAt(val, depth + 1));
        }
    });
    return Value(std::move(out));
}

}  // namespace

int debugLevel() {
    return gDebugLevel;
}
void setDebugLevel(int level) {
    gDebugLevel = level;
}

bool logEnabled(LogLevel level) {
    switch (level) {
        case LogLevel::Error:
        case LogLevel::Warn:
        case LogLevel::Info:
            return true;
        case LogLevel::Debug:
            // Level 1 prints no more than level 0.
            return gDebugLevel >= 2;
    }
    return true;
}

LogSink setLogSink(LogSink sink) {
    LogSink old = std::move(gSink);
    gSink = std::move(sink);
    return old;
}

void logLine(LogLevel level, std::string_view tag, std::string_view text) {
    if (!logEnabled(level)) return;
    std::string line;
    line.reserve(tag.size() + text.size() + 1);
    line.append(tag);
    if (!tag.empty() && !text.empty()) line.push_back(' ');
    line.append(text);
    // The sink sees a view of the local line, valid only during the call, so one that keeps lines
    // must copy them.
    if (gSink) {
        gSink(level, line);
        return;
    }
    writeToConsole(level, line);
}

void writeToConsole(LogLevel level, std::string_view line) {
    // Relies on the order of LogLevel, where Error and Warn come first.
    FILE* out = level <= LogLevel::Warn ? stderr : stdout;
    std::fwrite(line.data(), 1, line.size(), out);
    std::fputc('\n', out);
    std::fflush(out);
}

std::string shortenForLog(std::string_view text) {
    if (text.size() <= kLogBodyBytes) return std::string(text);
    // The text is longer than the cut here, so text[cut] exists. A three-byte character starting
    // at byte 2047 has a continuation byte at 2048, so the cut moves back to 2047 and drops it
    // whole.
    size_t cut = kLogBodyBytes;
    // Back to the first byte of the character that the cut would split.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(text.substr(0, cut)) + " ... (" + std::to_string(text.size()) + " bytes)";
}

void logValue(LogLevel level, std::string_view tag, std::string_view label, const Value& v) {
    // logLine tests the level again; this test spares the redaction and encoding of a line that is
    // off.
    if (!logEnabled(level)) return;
    logLine(level, tag, std::string(label) + ": " + describeRedacted(v));
}

namespace {

// The word followed by nothing but digits: "original", "original2", "sign1".
bool wordWithIndex(std::string_view key, std::string_view word) {
    // A key shorter than the word fails here, so the substr below starts within the key and cannot
    // throw. "sign" passes with no digits left, while "signature" stops at its "a".
    if (key.substr(0, word.size()) != word) return false;
    for (char c : key.substr(word.size()))
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

bool isSecretKey(std::string_view key) {
    // The store's purchase data and receipts.
    static constexpr std::string_view kPurchaseKeys[] = {"googleParam", "googleOriginData",
                                                         "verifyParam", "sdkRechargeParam"};
    for (std::string_view w : kPurchaseKeys)
        if (key == w) return true;
    if (wordWithIndex(key, "original") || wordWithIndex(key, "sign")) return true;
    // Words matched whole or as the last word of a camelCase or snake_case key.
    std::string k;
    k.reserve(key.size());
    for (char c : key)
        k.push_back(lower(c));
    static constexpr std::string_view kWords[] = {
        "password", "passwd",     "pwd",        "token",     "secret",
        "receipt",  "logindata",  "sdkdata",    "sdkparams", "authcode",
        "ticket",   "sessionkey", "credential", "signature", "salt"};
    // The match is on the ending of the lowered key: "accessToken" is secret, "tokenCount" is not.
    for (std::string_view w : kWords) {
        if (k == w || endsWith(k, w)) return true;
    }
    // "sign" only as a whole word: "sign", "VXSign", "reconnectSign", "account_sign", not "design".
    if (k == "sign") return true;
    // The capital S marks where a camelCase word starts, so this looks at the key before lowering.
    if (endsWith(key, "Sign") || endsWith(key, "SIGN") || endsWith(k, "_sign")) return true;
    return false;
}

Value redact(const Value& v) {
    return redactAt(v, 0);
}

std::string describeRedacted(const Value& v) {
    if (!v.isTable()) return v.describe();
    try {
        // An encoding that throws a std::exception becomes a fixed text, so that logging a value
        // does not fail its caller.
        return jsonEncode(redact(v));
    } catch (const std::exception&) {
        return "(unprintable)";
    }
}

std::string redactUrl(std::string_view url) {
    size_t q = url.find('?');
    if (q == std::string_view::npos) return std::string(url);
    std::string out(url.substr(0, q + 1));
    std::string_view query = url.substr(q + 1);
    bool first = true;
    // Each pass takes one field up to the next "&": "a=1&token=x" gives "a=1&token=***". A field
    // without "=" has no value to hide and is copied.
    while (!query.empty()) {
        size_t amp = query.find('&');
        std::string_view field = query.substr(0, amp);
        size_t eq = field.find('=');
        std::string_view name = field.substr(0, eq);
        if (!first) out.push_back('&');
        first = false;
        if (eq != std::string_view::npos && isSecretKey(name)) {
            out.append(name);
            out += "=***";
        } else {
            out.append(field);
        }
        if (amp == std::string_view::npos) break;
        query.remove_prefix(amp + 1);
    }
    return out;
}
