#pragma once
// JSON read straight into Values in one pass, without a parsed document: the first road of every
// text in base/json.cpp, which reads what this reader gives up on through simdjson's document.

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
