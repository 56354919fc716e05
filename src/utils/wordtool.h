#pragma once
// `wordtool`: checks of text that players type before it is sent: account names and passwords,
// character counts, the per-language character whitelist, and the forbidden-word filter that
// finds and masks words of the design table `forbidden_words` (one word per language code a
// row). Character counts follow the UTF-8 first byte (string::utf8charlen); the language is
// app::LANGUAGE. The text-field hook is utils_ui/ui/wordtool_input.h.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/value.h"

namespace wordtool {

// A check's answer: ok, or not with the reason's number (0 when ok).
struct Verdict {
    bool ok = true;
    int reason = 0;
    bool operator==(const Verdict&) const = default;
};

// Account names and passwords: reason 1 empty, 2 anything but ASCII letters, digits and "_",
// 3 fewer than min characters, 4 more than max.
Verdict checkAccountValid(std::string_view text, size_t min, size_t max);

size_t getWordNum(std::string_view text);
// Reason 1 fewer than min characters, 2 more than max; a bound not given is not checked.
Verdict checkWordNum(std::string_view text, std::optional<size_t> min,
                     std::optional<size_t> max = std::nullopt);

// True when the language has no whitelist (only "en" has one: ASCII digits and letters) or
// every character lies in one of its ranges.
bool checkValidWord(std::string_view text);

// Takes the forbidden-word table from the store again (start-up and reload; tests). The first
// check takes it when nothing was taken yet.
void load();
// Forgets the table taken, so the first check takes it again (utils::resetProcessState).
void clear();

enum class FindAll { No, Yes };

struct WordCheck {
    bool ok = true;
    // Byte offsets, in the text without its surrounding white space, of the first byte of every
    // character of a forbidden word found; ascending. Empty when the text failed for another
    // reason (blank, or in "cn" only a number).
    std::vector<size_t> marks;
};

// Fails a blank text, in "cn" a text that is a number once white space and punctuation are
// removed, and a text that holds a forbidden word. In "cn" the words are searched with white
// space and punctuation removed, so they are found across them. Without FindAll only the first
// occurrence of each word is marked.
WordCheck checkStrValid(std::string_view text, FindAll findAll = FindAll::No);

// The text with every forbidden character replaced by the mask (the empty mask deletes them);
// "**" for a text that fails without a word (blank, a number in "cn"); the text unchanged when it
// passes.
std::string replacewordtool(std::string_view text, std::string_view mask = "*");

}  // namespace wordtool
