#pragma once
// The texts of the game server's replies and pushes as the server link reads them: the "a":1
// members filtered out, decoded with numeric-looking texts read as numbers when the reply
// succeeded, and the reply's code as a whole number.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "base/value.h"

namespace replytext {

// The text without its "a":1 members (key "a", value the number 1), at any depth, with one
// neighbouring comma; texts inside strings are left alone.
std::string filterServerText(std::string_view text);
// The same where the text lies: it only shrinks.
void filterServerTextInPlace(std::string& text);
// Decodes a reply or push; a successful one (code 0) with its numeric-looking texts read as
// numbers. The text is released once it is read, before anything is merged from it: the values
// do not point into it, and a large reply's merge then has its memory.
[[nodiscard]] Result<Value> decodeServerText(std::string&& text);
// A reply's code as a whole number: numbers and texts that read as numbers.
std::optional<int64_t> readCode(const Value& code);

}  // namespace replytext
