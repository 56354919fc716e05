/*
 * Wraps text into a literal run and detects text that holds a code or such a run.
 */
#include "utils/foo/markup.h"

namespace markup {

namespace {

bool isCodeLetter(char c) {
    return c == 'C' || c == 'F' || c == 'I' || c == 'L' || c == 'R';
}

}  // namespace

std::string literal(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += kLiteralOpen;
    // Dropping both control bytes keeps the wrapped text from ending its run early.
    for (char c : text)
        if (c != kLiteralOpen && c != kLiteralClose) out += c;
    out += kLiteralClose;
    return out;
}

bool hasMarkup(std::string_view text) {
    if (text.find(kLiteralOpen) != std::string_view::npos) return true;
    for (size_t hash = text.find('#'); hash != std::string_view::npos;
         hash = text.find('#', hash + 1)) {
        // The closing search starts after the letter, so "#C#" counts, while "#C" alone does not.
        if (hash + 1 < text.size() && isCodeLetter(text[hash + 1]) &&
            text.find('#', hash + 2) != std::string_view::npos)
            return true;
    }
    return false;
}

}  // namespace markup
