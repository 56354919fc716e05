#pragma once
// Text helpers. Texts are UTF-8 byte strings; the helpers walk them character by character with
// the length that each first byte announces, and every length and limit counts bytes. There is
// no further validation: a stray continuation byte is a one-byte character, and a character cut
// short at the end counts with its announced length.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/value.h"

namespace string {

// 4 from 240, 3 from 224, 2 from 192, else 1; 0 for an absent byte (below 0).
int utf8charlen(int firstByte);
// The sum of the announced character lengths: the byte length, not the character count.
size_t utf8len(std::string_view text);
// The longest beginning of whole characters that fits in maxBytes when the text is longer; else
// the text itself.
std::string utf8limit(std::string_view text, size_t maxBytes);
// The text cut into consecutive pieces of whole characters, each the longest that fits in
// maxBytes. maxBytes must be at least 4 (a character may take four bytes); smaller throws.
std::vector<std::string> utf8limitArray(std::string_view text, size_t maxBytes);
std::vector<std::string> str2CharArray(std::string_view text);
// For each character, the byte position (from 1) of its last byte.
std::vector<int64_t> str2CharArrayPos(std::string_view text);
// The position (from 1) at which the last occurrence of search begins; 0 when there is none.
int64_t findlastof(std::string_view text, std::string_view search);
// Nothing for an empty separator; else, for each occurrence from left to right, the beginning of
// the text up to just before it, and at the end the whole text.
std::optional<std::vector<std::string>> split2(std::string_view text, std::string_view sep);
// The parts between the occurrences of sep ("a,,b" gives a, "", b); the whole text for an empty
// separator.
std::vector<std::string> split(std::string_view text, std::string_view sep);
// The text without leading and trailing white space.
std::string trim(std::string_view text);
// The text with its first byte in upper case.
std::string caption(std::string_view text);
// When the first value is a table, each "{name}" of the format whose name the table holds (with
// a value other than false) is replaced by that value; the result is then formatted with the
// remaining values (base/format.h). Otherwise plain formatting with all values.
std::string formatex(std::string_view format, Args values);
// The text itself when it fits in maxBytes (at least 4); else its utf8limitArray pieces joined
// with single blanks.
std::string utf8ClipLongStrWithSpace(std::string_view text, size_t maxBytes);
// The text split at blanks, each piece clipped as above, joined again with blanks.
std::string checkNoCNWordsTooLong(std::string_view text, size_t maxBytes);
// True when every character, its bytes read as one hexadecimal number, lies in the range of its
// length: two-byte C2A1..CB9F, three-byte E28090..EFBFA5; any other character gives false. The
// empty text gives true.
bool checkIsAllCNWords(std::string_view text);
// The digits of a whole number n >= 0 in base 2..16, "0"-"9" and "A"-"F", never fewer than two
// (5 in base 16 gives "05"). Any other n or base is returned unchanged.
Value Dec2Hex(const Value& n, const Value& base);
// "0x" and the UTF-8 bytes (up to six) of a code point as upper-case hexadecimal pairs. A text is
// read as hexadecimal digits after an optional "\" and "u"; a number's decimal digits are read
// as hexadecimal digits (41 gives "0x41"). Nothing when the value does not read as a code point
// up to 7FFFFFFF.
std::optional<std::string> unicode_to_utf8(const Value& c);

}  // namespace string
