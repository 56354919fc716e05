/*
 * Splits, counts, cuts and decodes UTF-8 text, stepping by the length that a first byte gives;
 * only utf8Decode() checks the bytes that follow.
 */
#include "base/utf8.h"

#include <algorithm>

size_t utf8CharLength(unsigned char firstByte) {
    if (firstByte >= 240) return 4;
    if (firstByte >= 224) return 3;
    if (firstByte >= 192) return 2;
    return 1;
}

namespace {
size_t lengthAt(std::string_view text, size_t i) {
    // The limit keeps a cut-off last character inside the text: a 3-byte lead followed by one last
    // byte gives 2. i must be below the size.
    return std::min(utf8CharLength(static_cast<unsigned char>(text[i])), text.size() - i);
}
}  // namespace

std::vector<std::string_view> utf8Chars(std::string_view text) {
    std::vector<std::string_view> out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        size_t n = lengthAt(text, i);
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

size_t utf8Count(std::string_view text) {
    size_t count = 0;
    for (size_t i = 0; i < text.size(); i += lengthAt(text, i))
        ++count;
    return count;
}

std::string_view utf8Prefix(std::string_view text, size_t count) {
    size_t i = 0;
    for (; i < text.size() && count > 0; --count)
        i += lengthAt(text, i);
    return text.substr(0, i);
}

char32_t utf8Decode(std::string_view ch) {
    constexpr char32_t kBad = 0xFFFD;
    if (ch.empty()) return kBad;
    auto b = [&](size_t i) { return static_cast<unsigned char>(ch[i]); };
    size_t n = utf8CharLength(b(0));
    if (ch.size() < n) return kBad;
    if (n == 1) return b(0) < 0x80 ? b(0) : kBad;
    // Keeps the payload bits of the first byte: for E2 82 AC, n is 3, the mask 0x0F and cp 2, and
    // the two steps below make it 0x20AC.
    char32_t cp = b(0) & (0x7F >> n);
    for (size_t i = 1; i < n; ++i) {
        if ((b(i) & 0xC0) != 0x80) return kBad;
        cp = (cp << 6) | (b(i) & 0x3F);
    }
    return cp;
}
