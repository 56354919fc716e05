/*
 * Reads one line of help markup into a flat list of elements and, for the tab tag, a list of keys.
 * parseLine walks the text once, gathering characters in a buffer and open tags on a stack; at
 * each tag, and once more at the end, the buffer goes to addPiece under the innermost tag.
 * addPiece splits it into fields, and the field helpers supply the defaults. Malformed input is
 * kept as text, given a default or dropped.
 */
#include "views/common/help_markup.h"

#include <cstdint>

#include "base/number.h"
#include "utils/foo/str.h"

namespace help {

namespace {

constexpr int kShift = 0;
constexpr int kTitle = 10;
constexpr int kText = 50;
constexpr int kImage = 101;
constexpr int kItem = 102;
constexpr int kBrackets = 103;
constexpr int kTabs = 104;

bool isTagChar(char c) {
    return c == 'c' || c == '/' || (c >= '0' && c <= '9');
}

// The number a tag opens: the digits after its first character; nothing when they are no
// number (or too long to be one), which drops what the tag holds.
std::optional<int> tagNumber(std::string_view tag) {
    // The first character is dropped even when it is a digit, so "<150>" opens 50. parseLine
    // passes at least one character, which keeps substr in range.
    const std::string_view digits = tag.substr(1);
    // Nine digits at most keep n within a 32-bit int: 999999999 still fits.
    if (digits.empty() || digits.size() > 9) return std::nullopt;
    int n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

// Field i of the piece as a number; nothing when absent, empty or not a number.
std::optional<double> numberField(const std::vector<std::string>& fields, size_t i) {
    if (i >= fields.size() || fields[i].empty()) return std::nullopt;
    std::optional<Value> n = parseFiniteNumber(fields[i]);
    if (!n) return std::nullopt;
    return n->asNumber();
}

std::string textField(const std::vector<std::string>& fields, size_t i) {
    return i < fields.size() ? fields[i] : std::string();
}

int colourField(const std::vector<std::string>& fields, size_t i, int fallback) {
    const std::optional<double> n = numberField(fields, i);
    // The range is checked before the cast, since converting a double that int cannot hold is
    // undefined. A fraction is cut off: 12.7 gives 12.
    if (!n || *n < INT32_MIN || *n > INT32_MAX) return fallback;
    return static_cast<int>(*n);
}

// The fields text \ colour \ size that titles, texts and brackets begin with.
Element styled(ElementKind kind, const std::vector<std::string>& f, int defaultColour) {
    Element e;
    e.kind = kind;
    e.text = textField(f, 0);
    e.colour = colourField(f, 1, defaultColour);
    e.size = numberField(f, 2).value_or(30);
    return e;
}

// The element of a piece under the tag (none: untagged).
void addPiece(Line& line, std::string_view piece, std::optional<int> tag, bool tagged) {
    // Nothing stands between two adjacent tags, so "<c50></c50>" adds no element.
    if (piece.empty()) return;
    if (!tagged) {
        Element text;
        text.text = std::string(piece);
        line.elements.push_back(std::move(text));
        return;
    }
    // A tag without a usable number is not the same as no tag: its text is dropped instead of
    // shown plain.
    if (!tag) return;
    const std::vector<std::string> f = string::split(piece, "\\");
    Element e;
    switch (*tag) {
        case kShift:
            e.kind = ElementKind::Shift;
            e.shift = numberField(f, 0).value_or(0);
            break;
        case kTitle:
            e = styled(ElementKind::Title, f, 1);
            break;
        case kText:
            e = styled(ElementKind::Text, f, 24);
            // A piece such as "\3\20" has a colour and size but no text, so it adds nothing.
            if (e.text.empty()) return;
            break;
        case kImage:
            e.kind = ElementKind::Image;
            e.text = textField(f, 0);
            e.scale = numberField(f, 1).value_or(1);
            break;
        case kItem:
            e.kind = ElementKind::Item;
            e.itemId = numericKey(Value(textField(f, 0)));
            e.count = numberField(f, 1).value_or(1);
            e.scale = numberField(f, 2).value_or(0.6);
            break;
        case kBrackets:
            e = styled(ElementKind::Brackets, f, 12);
            e.columnWidth = numberField(f, 4).value_or(200);
            break;
        case kTabs: {
            std::vector<std::string> keys;
            for (const std::string& key : f)
                if (!key.empty()) keys.push_back(key);
            // A later tab tag in the same line replaces these keys, and a piece holding only
            // separators leaves an empty list.
            line.tabs = std::move(keys);
            return;
        }
        default:
            return;
    }
    line.elements.push_back(std::move(e));
}

}  // namespace

// For "a<c50>b\3</c50>c" the pieces are "a" untagged, "b\3" under 50, which becomes the text "b"
// in colour 3, and "c" untagged again.
Line parseLine(std::string_view text) {
    Line line;
    // The open tags, innermost last; an entry without a number is an unknown tag.
    std::vector<std::optional<int>> open;
    std::string piece;
    auto flush = [&] {
        addPiece(line, piece, open.empty() ? std::nullopt : open.back(), !open.empty());
        piece.clear();
    };
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            size_t end = i + 1;
            while (end < text.size() && isTagChar(text[end]))
                ++end;
            // Needs at least one tag character and the closing ">". Otherwise only the "<" is
            // taken as text and the scan goes on behind it, so "<12" comes out as written.
            if (end > i + 1 && end < text.size() && text[end] == '>') {
                flush();
                const std::string_view tag = text.substr(i + 1, end - i - 1);
                if (tag.front() == '/') {
                    if (!open.empty()) open.pop_back();
                } else {
                    open.push_back(tagNumber(tag));
                }
                i = end + 1;
                continue;
            }
        }
        piece += text[i];
        ++i;
    }
    // Takes the text behind the last tag; tags still open here need no closing.
    flush();
    return line;
}

}  // namespace help
