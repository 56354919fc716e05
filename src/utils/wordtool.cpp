/*
 * Checks entered text for account characters, length, permitted characters and forbidden words,
 * with app::LANGUAGE choosing the rules for the last two. The forbidden words come from a design
 * table that is fetched on first use and kept until clear or another load. checkStrValid searches
 * a reduced copy of the text and maps its hits back to byte offsets in the trimmed text;
 * replacewordtool shifts those by the leading white space to mask the original.
 */
#include "utils/wordtool.h"

#include <algorithm>
#include <cstdint>
#include <span>

#include "base/number.h"
#include "base/utf8.h"
#include "config/tsv.h"
#include "def/app_def.h"
#include "utils/foo/str.h"

namespace wordtool {

namespace {

// A span of characters, compared by their raw UTF-8 bytes packed into one number, not by code
// point: the bytes C3 A9 count as 0xC3A9.
struct Range {
    size_t bytes;
    uint32_t low;
    uint32_t high;
};

// Digits, capitals and small letters; a space or an underscore falls outside.
constexpr Range kEnglish[] = {{1, 0x30, 0x39}, {1, 0x41, 0x5A}, {1, 0x61, 0x7A}};

std::optional<std::span<const Range>> whitelist(std::string_view language) {
    if (language == "en") return std::span<const Range>(kEnglish);
    return std::nullopt;
}

Value gTable;
// Kept apart from gTable so that a lookup which yields no table is not repeated on every check.
bool gLoaded = false;

const Value& forbiddenWords() {
    if (!gLoaded) load();
    return gTable;
}

bool isAsciiBlank(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The printable ASCII characters other than the space, digits and letters; the underscore is
// included.
bool isAsciiPunct(unsigned char c) {
    return (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) ||
           (c >= 0x7B && c <= 0x7E);
}

// White space and punctuation, the ASCII ones and those a player types in Chinese text (the
// ideographic space, CJK and full-width punctuation, general punctuation with its zero-width
// characters), so a forbidden word cannot hide behind them.
bool isBlankOrPunct(std::string_view ch) {
    if (ch.size() == 1) {
        auto c = static_cast<unsigned char>(ch[0]);
        return isAsciiBlank(c) || isAsciiPunct(c);
    }
    const char32_t cp = utf8Decode(ch);
    // The gaps between FF01 and FF65 are the full-width digits and letters, which stay in the
    // searched text.
    return cp == 0xA0 || cp == 0xFEFF || (cp >= 0x2000 && cp <= 0x206F) ||
           (cp >= 0x3000 && cp <= 0x303F) || (cp >= 0xFE10 && cp <= 0xFE1F) ||
           (cp >= 0xFE30 && cp <= 0xFE6F) || (cp >= 0xFF01 && cp <= 0xFF0F) ||
           (cp >= 0xFF1A && cp <= 0xFF20) || (cp >= 0xFF3B && cp <= 0xFF40) ||
           (cp >= 0xFF5B && cp <= 0xFF65);
}

// The announced length is cut to what is left, so a character broken off at the end cannot carry a
// caller past the text. at must lie inside the text.
size_t charLength(std::string_view text, size_t at) {
    const auto len = static_cast<size_t>(string::utf8charlen(static_cast<unsigned char>(text[at])));
    return std::min(len, text.size() - at);
}

// The current language's forbidden words, in the table's order.
std::vector<std::string> wordsOf(const Value& table) {
    std::vector<std::string> words;
    const Table* t = table.tablePtr();
    if (!t) return words;
    const Value language(app::LANGUAGE);
    t->forEach([&](const Value&, const Value& row) {
        const Value word = row.get(language);
        std::string text = word.isNumber() ? numberToText(word) : word.toString();
        // An empty word must not get through: it would match at every position without moving the
        // search in checkStrValid forward, and that loop would not end.
        if (!text.empty()) words.push_back(std::move(text));
    });
    return words;
}

}  // namespace

// Characters are judged before length, so "a-" with a minimum of 3 gives 2, not 3. Past the loop
// only ASCII is left, so the byte count is the character count.
Verdict checkAccountValid(std::string_view text, size_t min, size_t max) {
    if (text.empty()) return {false, 1};
    for (char c : text) {
        const bool ok =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return {false, 2};
    }
    if (text.size() < min) return {false, 3};
    if (text.size() > max) return {false, 4};
    return {};
}

size_t getWordNum(std::string_view text) {
    return utf8Count(text);
}

// Both bounds are inclusive and count characters, not bytes; an absent bound is not checked.
Verdict checkWordNum(std::string_view text, std::optional<size_t> min, std::optional<size_t> max) {
    const size_t n = getWordNum(text);
    if (min && n < *min) return {false, 1};
    if (max && n > *max) return {false, 2};
    return {};
}

bool checkValidWord(std::string_view text) {
    auto ranges = whitelist(app::LANGUAGE);
    // A language without a whitelist accepts any text.
    if (!ranges) return true;
    for (size_t at = 0; at < text.size();) {
        const auto announced =
            static_cast<size_t>(string::utf8charlen(static_cast<unsigned char>(text[at])));
        const size_t len = std::min(announced, text.size() - at);
        uint32_t value = 0;
        for (size_t i = 0; i < len; ++i)
            value = (value << 8) | static_cast<unsigned char>(text[at + i]);
        const bool inside = std::any_of(ranges->begin(), ranges->end(), [&](const Range& r) {
            // Comparing the announced length rather than the shortened one keeps a truncated
            // character from passing as a shorter one.
            return r.bytes == announced && value >= r.low && value <= r.high;
        });
        if (!inside) return false;
        at += len;
    }
    return true;
}

void clear() {
    gTable = Value();
    gLoaded = false;
}

void load() {
    gTable = tsv::data("forbidden_words");
    gLoaded = true;
}

WordCheck checkStrValid(std::string_view text, FindAll findAll) {
    const std::string trimmed = string::trim(text);
    if (trimmed.empty()) return {false, {}};

    // What is searched, and for each of its bytes the byte of the trimmed text it came from.
    std::string search;
    // For "cn", "a b" gives the search text "ab" with origins 0 and 2, so a hit on "b" is reported
    // at byte 2.
    std::vector<size_t> origin;
    if (app::LANGUAGE == "cn") {
        size_t at = 0;
        for (std::string_view ch : utf8Chars(trimmed)) {
            if (!isBlankOrPunct(ch)) {
                search += ch;
                for (size_t i = 0; i < ch.size(); ++i)
                    origin.push_back(at + i);
            }
            at += ch.size();
        }
        // Names made of digits alone are refused.
        if (parseFiniteNumber(search)) return {false, {}};
    } else {
        search = trimmed;
        origin.resize(search.size());
        for (size_t i = 0; i < origin.size(); ++i)
            origin[i] = i;
    }

    const Value& table = forbiddenWords();
    if (!table.isTable()) return {};

    std::vector<size_t> marks;
    for (const std::string& word : wordsOf(table)) {
        for (size_t from = 0; from < search.size();) {
            const size_t found = search.find(word, from);
            if (found == std::string::npos) break;
            const size_t end = found + word.size();
            // Marks the first byte of each matched character, so a three-letter word gives three
            // marks and a three-byte character gives one.
            for (size_t at = found; at < end; at += charLength(search, at))
                marks.push_back(origin[at]);
            // Ends the search for this word only; the remaining words are still tried.
            if (findAll == FindAll::No) break;
            from = end;
        }
    }
    if (marks.empty()) return {};
    // Different words can cover the same character, and marks arrive word by word. replacewordtool
    // needs them ascending and without repeats.
    std::sort(marks.begin(), marks.end());
    marks.erase(std::unique(marks.begin(), marks.end()), marks.end());
    return {false, std::move(marks)};
}

std::string replacewordtool(std::string_view text, std::string_view mask) {
    const WordCheck check = checkStrValid(text, FindAll::Yes);
    if (check.ok) return std::string(text);
    // A refusal without marks has no place to mask, so the whole text is replaced, whatever the
    // mask.
    if (check.marks.empty()) return "**";
    // The marks count in the trimmed text; the text keeps its leading white space.
    size_t lead = 0;
    // This must skip exactly the leading characters that string::trim drops, or every mark would
    // land on the wrong byte.
    while (lead < text.size() && isAsciiBlank(static_cast<unsigned char>(text[lead])))
        ++lead;
    std::string out;
    size_t done = 0;
    // With the word "bad", the mask "*" and the text "  xbadx", marks 1, 2, 3 become bytes 3, 4, 5
    // and the result is "  x***x".
    for (size_t mark : check.marks) {
        const size_t at = mark + lead;
        if (at < done || at >= text.size()) continue;
        out.append(text.substr(done, at - done));
        out.append(mask);
        done = at + charLength(text, at);
    }
    out.append(text.substr(done));
    return out;
}

}  // namespace wordtool
