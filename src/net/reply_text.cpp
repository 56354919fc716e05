#include "net/reply_text.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "base/json.h"
#include "base/number.h"

namespace replytext {

namespace {

bool isJsonSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// At a quote that opens an object key: the member "a":1 (white space inside the quotes, around
// the colon and after the value allowed) whose number ends at the 1. Gives the position of the
// ',' or '}' that follows it.
std::optional<size_t> matchA1(std::string_view s, size_t i) {
    size_t j = i + 1;
    auto skip = [&] {
        while (j < s.size() && isJsonSpace(s[j]))
            ++j;
    };
    auto take = [&](char c) {
        if (j >= s.size() || s[j] != c) return false;
        ++j;
        return true;
    };
    skip();
    if (!take('a')) return std::nullopt;
    skip();
    if (!take('"')) return std::nullopt;
    skip();
    if (!take(':')) return std::nullopt;
    skip();
    if (!take('1')) return std::nullopt;
    skip();
    if (j >= s.size() || (s[j] != ',' && s[j] != '}')) return std::nullopt;
    return j;
}

}  // namespace

std::string filterServerText(std::string_view text) {
    std::string out(text);
    filterServerTextInPlace(out);
    return out;
}

// The output is a prefix of the buffer that never passes the reading position: every character
// kept was read first, so the text is filtered where it lies.
void filterServerTextInPlace(std::string& text) {
    const std::string_view s = text;
    char* out = text.data();
    size_t w = 0;            // length of the output
    std::vector<char> open;  // '{' or '[' for each container open at this point
    bool expectKey = false;  // inside an object, after '{' or ','
    size_t memberStart = 0;  // output length just after that '{' or ','
    size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (c == '"') {
            if (expectKey) {
                if (std::optional<size_t> end = matchA1(s, i)) {
                    w = memberStart;
                    if (s[*end] == ',') {
                        // The comma after the member goes with it; the one before stays.
                        i = *end + 1;
                        continue;
                    }
                    // The object ends: the comma before the member goes.
                    if (memberStart > 0 && out[memberStart - 1] == ',') --w;
                    expectKey = false;
                    i = *end;
                    continue;
                }
            }
            size_t j = i + 1;
            while (j < s.size() && s[j] != '"')
                j += s[j] == '\\' ? 2 : 1;
            j = std::min(j + 1, s.size());
            std::memmove(out + w, s.data() + i, j - i);
            w += j - i;
            i = j;
            expectKey = false;
            continue;
        }
        out[w++] = c;
        switch (c) {
            case '{':
                open.push_back('{');
                expectKey = true;
                memberStart = w;
                break;
            case '[':
                open.push_back('[');
                expectKey = false;
                break;
            case '}':
            case ']':
                if (!open.empty()) open.pop_back();
                expectKey = false;
                break;
            case ',':
                expectKey = !open.empty() && open.back() == '{';
                memberStart = w;
                break;
            default:
                break;
        }
        ++i;
    }
    text.resize(w);
}

Result<Value> decodeServerText(std::string&& text) {
    // A successful reply is merged with its numeric-looking keys and values read as numbers;
    // the decoder does that in its one pass. Other replies keep their texts as sent. The text
    // goes as soon as it is read: the values no longer point into it, and a large reply's
    // merge then has its memory.
    filterServerTextInPlace(text);
    // A large success reply's pages go as they are read (the refused ones are read again).
    Result<Value> converted = jsonDecodeReleasing(text, JsonNumbers::FromText, "code", Value(0));
    if (converted && readCode(converted->get("code")) != 0) converted = jsonDecode(text);
    std::string().swap(text);
    return converted;
}

std::optional<int64_t> readCode(const Value& code) {
    Value n = code;
    if (code.isString()) {
        std::optional<Value> parsed = parseFiniteNumber(code.asString());
        if (!parsed) return std::nullopt;
        n = *parsed;
    }
    if (!n.isNumber() || !n.isIntegral()) return std::nullopt;
    return n.asInt();
}

}  // namespace replytext
