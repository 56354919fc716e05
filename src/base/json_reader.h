#pragma once
// JSON read straight into Values in one pass, without a parsed document: the first road of every
// text in base/json.cpp, which reads what this reader gives up on through simdjson's document.

#include <string>
#include <string_view>

#include "base/json.h"
#include "base/value.h"

enum class JsonStrict { No, Yes };

// The value of the whole text into out, as jsonDecode (or, with JsonStrict::Yes,
// jsonDecodeStrict) reads it; false, with out nil, when the reader gives up: invalid text, a null
// or a repeated name when strict, an escaped surrogate, an integer of more than 18 digits, "-0",
// a number out of range, very deep nesting. The text must be valid UTF-8.
[[nodiscard]] bool jsonReadDirect(std::string_view text, JsonNumbers numbers, JsonStrict strict,
                                  JsonRootKeys rootKeys, Value& out);

// Whether jsonReadDirect(text, numbers, JsonStrict::No, JsonRootKeys::Names, ...) reads the whole
// text, found by a read that builds nothing; memberValue is then the last number of the root
// object's member named rootMember (nil when there is none, false when it is no number).
[[nodiscard]] bool jsonReadsWhole(std::string_view text, JsonNumbers numbers,
                                  std::string_view rootMember, Value& memberValue);
// jsonReadDirect with JsonStrict::No and JsonRootKeys::Names of a text that is not read again:
// its whole pages go back to the system behind the reading position, and the text is released
// at the end, so the text and its values never stand in memory whole together.
[[nodiscard]] bool jsonReadDirectReleasing(std::string& text, JsonNumbers numbers, Value& out);
