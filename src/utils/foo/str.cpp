/*
 * Cuts, splits, tests and formats UTF-8 text held as bytes. The walking functions step by the
 * length that utf8charlen reads from a character's first byte; continuation bytes are not checked.
 * Limits are in bytes, and cuts fall between whole characters. The clipping functions build on
 * each other: words are split at spaces, long words are cut into pieces, and the pieces are
 * rejoined with spaces.
 */
#include "utils/foo/str.h"

#include <stdexcept>

#include "base/format.h"
#include "base/number.h"

namespace string {

namespace {

size_t charLenAt(std::string_view text, size_t i) {
    // The cast matters where char is signed: a byte from 0x80 up would turn negative, utf8charlen
    // would return 0, and the loops that step by this length would never advance.
    return static_cast<size_t>(utf8charlen(static_cast<unsigned char>(text[i])));
}

// The byte count of the longest beginning of whole characters of text that fits in maxBytes.
size_t fittingPrefix(std::string_view text, size_t maxBytes) {
    size_t used = 0;
    while (used < text.size()) {
        size_t n = charLenAt(text, used);
        if (used + n > maxBytes) break;
        used += n;
    }
    // A character cut off at the end of text claims more bytes than remain, so used can pass the
    // end; callers need a count within text.
    return std::min(used, text.size());
}

void requireMinimum(size_t maxBytes) {
    // A character takes up to 4 bytes. With a smaller limit fittingPrefix could return 0, and
    // utf8limitArray would loop forever.
    if (maxBytes < 4) throw std::invalid_argument("text limit below 4 bytes");
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string valueText(const Value& v) {
    return v.isNumber() ? numberToText(v) : v.describe();
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<uint64_t> readHex(std::string_view digits) {
    // Eight hex digits reach at most 0xFFFFFFFF, so cp cannot overflow.
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    uint64_t cp = 0;
    for (char c : digits) {
        int d = hexDigit(c);
        if (d < 0) return std::nullopt;
        cp = cp * 16 + static_cast<uint64_t>(d);
    }
    return cp;
}

}  // namespace

// A first byte of 228 gives 3. Stray continuation bytes, 128 to 191, count as 1, so malformed text
// is still walked to its end.
int utf8charlen(int firstByte) {
    if (firstByte < 0) return 0;
    if (firstByte >= 240) return 4;
    if (firstByte >= 224) return 3;
    if (firstByte >= 192) return 2;
    return 1;
}

// The result is in bytes, not characters: two 3-byte characters give 6. A character cut off at the
// end counts in full, so the total can exceed text.size().
size_t utf8len(std::string_view text) {
    size_t total = 0;
    for (size_t i = 0; i < text.size();) {
        size_t n = charLenAt(text, i);
        total += n;
        i += n;
    }
    return total;
}

std::string utf8limit(std::string_view text, size_t maxBytes) {
    if (utf8len(text) <= maxBytes) return std::string(text);
    return std::string(text.substr(0, fittingPrefix(text, maxBytes)));
}

std::vector<std::string> utf8limitArray(std::string_view text, size_t maxBytes) {
    requireMinimum(maxBytes);
    std::vector<std::string> pieces;
    // The body runs once even for empty text, which gives one empty piece.
    do {
        size_t n = fittingPrefix(text, maxBytes);
        pieces.emplace_back(text.substr(0, n));
        text.remove_prefix(n);
    } while (!text.empty());
    return pieces;
}

std::vector<std::string> str2CharArray(std::string_view text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        size_t n = charLenAt(text, i);
        out.emplace_back(text.substr(i, n));
        i += n;
    }
    return out;
}

std::vector<int64_t> str2CharArrayPos(std::string_view text) {
    std::vector<int64_t> out;
    for (size_t i = 0; i < text.size();) {
        i += charLenAt(text, i);
        // i is already past the character, so the entry is the 1-based position of its last byte:
        // a 1-byte and a 3-byte character give 1 and 4.
        out.push_back(static_cast<int64_t>(i));
    }
    return out;
}

int64_t findlastof(std::string_view text, std::string_view search) {
    // rfind would match an empty search at the end of text. Positions count from 1, so 0 is free
    // to mean not found: "bc" in "abcabc" gives 5.
    if (search.empty()) return 0;
    size_t pos = text.rfind(search);
    return pos == std::string_view::npos ? 0 : static_cast<int64_t>(pos + 1);
}

std::optional<std::vector<std::string>> split2(std::string_view text, std::string_view sep) {
    if (sep.empty()) return std::nullopt;
    std::vector<std::string> out;
    for (size_t from = 0;;) {
        size_t pos = text.find(sep, from);
        if (pos == std::string_view::npos) break;
        // Each piece starts at the beginning of text, not at from: "a,b,c" gives "a", "a,b" and
        // "a,b,c".
        out.emplace_back(text.substr(0, pos));
        from = pos + sep.size();
    }
    out.emplace_back(text);
    return out;
}

std::vector<std::string> split(std::string_view text, std::string_view sep) {
    // An empty separator would match at 0 without consuming anything, and the loop would not end.
    // Adjacent separators give empty pieces: "a,,b" becomes "a", "" and "b".
    if (sep.empty()) return {std::string(text)};
    std::vector<std::string> out;
    for (;;) {
        size_t pos = text.find(sep);
        if (pos == std::string_view::npos) break;
        out.emplace_back(text.substr(0, pos));
        text.remove_prefix(pos + sep.size());
    }
    out.emplace_back(text);
    return out;
}

std::string trim(std::string_view text) {
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

std::string caption(std::string_view text) {
    std::string out(text);
    if (!out.empty() && out[0] >= 'a' && out[0] <= 'z') out[0] = static_cast<char>(out[0] - 32);
    return out;
}

// Works in two steps: a leading table fills the {name} places, then the filled text is the format
// for the remaining values. Without a leading table only the second step runs.
std::string formatex(std::string_view format, Args values) {
    if (values.empty() || !values.front().isTable()) return formatText(format, values);
    const Value& names = values.front();
    std::string out;
    for (size_t i = 0; i < format.size();) {
        size_t open = format.find('{', i);
        if (open == std::string_view::npos) {
            out.append(format.substr(i));
            break;
        }
        size_t close = format.find('}', open + 1);
        if (close == std::string_view::npos) {
            out.append(format.substr(i));
            break;
        }
        std::string_view name = format.substr(open + 1, close - open - 1);
        // A brace inside the name starts a new candidate there.
        if (size_t inner = name.find('{'); inner != std::string_view::npos) {
            // For "{a{b}" this copies "{a" and resumes at "{b}".
            out.append(format.substr(i, open + 1 + inner - i));
            i = open + 1 + inner;
            continue;
        }
        out.append(format.substr(i, open - i));
        Value v = names.get(Value(name));
        if (v.truthy()) {
            out += valueText(v);
        } else {
            // A missing or false value leaves the placeholder as written, braces included.
            out.append(format.substr(open, close - open + 1));
        }
        i = close + 1;
    }
    return formatText(out, values.subspan(1));
}

std::string utf8ClipLongStrWithSpace(std::string_view text, size_t maxBytes) {
    requireMinimum(maxBytes);
    if (utf8len(text) <= maxBytes) return std::string(text);
    std::string out;
    // Nothing is dropped, so the result can exceed maxBytes: "abcdefghij" with limit 4 becomes
    // "abcd efgh ij".
    for (const std::string& piece : utf8limitArray(text, maxBytes)) {
        if (!out.empty()) out += ' ';
        out += piece;
    }
    return out;
}

std::string checkNoCNWordsTooLong(std::string_view text, size_t maxBytes) {
    std::string out;
    bool firstPiece = true;
    for (const std::string& word : split(text, " ")) {
        // A flag is used because out is still empty after an empty first word; testing out.empty()
        // would lose a leading space. Runs of spaces survive, since split returns the empty words
        // between them.
        if (!firstPiece) out += ' ';
        firstPiece = false;
        out += utf8ClipLongStrWithSpace(word, maxBytes);
    }
    return out;
}

bool checkIsAllCNWords(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        size_t n = charLenAt(text, i);
        std::string_view ch = text.substr(i, n);
        uint32_t code = 0;
        // Packs the bytes with the first one highest, so E4 B8 AD becomes 0xE4B8AD. One-byte and
        // four-byte characters fail, and empty text passes.
        for (unsigned char c : ch)
            code = code << 8 | c;
        bool inRange = false;
        if (ch.size() == 2) inRange = code >= 0xC2A1 && code <= 0xCB9F;
        if (ch.size() == 3) inRange = code >= 0xE28090 && code <= 0xEFBFA5;
        if (!inRange) return false;
        i += n;
    }
    return true;
}

Value Dec2Hex(const Value& n, const Value& base) {
    if (!n.isIntegral() || !base.isIntegral()) return n;
    int64_t value = n.asInt(), b = base.asInt();
    if (value < 0 || b < 2 || b > 16) return n;
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    // Runs at least once, so 0 yields a digit and is then padded to "00". In base 16, 10 gives
    // "0A" and 255 gives "FF".
    do {
        out.insert(out.begin(), digits[value % b]);
        value /= b;
    } while (value > 0);
    if (out.size() < 2) out.insert(out.begin(), '0');
    return Value(out);
}

std::optional<std::string> unicode_to_utf8(const Value& c) {
    std::optional<uint64_t> cp;
    if (c.isString()) {
        std::string_view s = c.asString();
        if (!s.empty() && s.front() == '\\') s.remove_prefix(1);
        if (!s.empty() && s.front() == 'u') s.remove_prefix(1);
        cp = readHex(s);
    } else if (c.isIntegral() && c.asInt() >= 0) {
        // The decimal digits of a number are read again as hex: the number 4100 means code point
        // 0x4100.
        cp = readHex(std::to_string(c.asInt()));
    }
    // This bound also keeps the search through limits below from running past its last entry.
    if (!cp || *cp > 0x7FFFFFFF) return std::nullopt;
    uint64_t v = *cp;
    unsigned char bytes[6];
    size_t count;
    if (v <= 0x7F) {
        bytes[0] = static_cast<unsigned char>(v);
        count = 1;
    } else {
        // The lead byte's marker bits for 2..6 bytes, and the largest code point of each length.
        static const uint64_t limits[] = {0x7FF, 0xFFFF, 0x1FFFFF, 0x3FFFFFF, 0x7FFFFFFF};
        static const unsigned char leads[] = {0xC0, 0xE0, 0xF0, 0xF8, 0xFC};
        size_t k = 0;
        while (v > limits[k])
            ++k;
        count = k + 2;
        // Fills from the last byte, six bits at a time, leaving the top bits for the lead byte.
        // For 0x4E2D, k is 1 and count is 3; the loop writes AD, then B8, and the remaining 4
        // joins E0 as E4, giving the text "0xE4B8AD".
        for (size_t i = count - 1; i > 0; --i) {
            bytes[i] = static_cast<unsigned char>(0x80 | (v & 0x3F));
            v >>= 6;
        }
        bytes[0] = static_cast<unsigned char>(leads[k] | v);
    }
    static const char hex[] = "0123456789ABCDEF";
    std::string out = "0x";
    for (size_t i = 0; i < count; ++i) {
        out += hex[bytes[i] >> 4];
        out += hex[bytes[i] & 15];
    }
    return out;
}

}  // namespace string
