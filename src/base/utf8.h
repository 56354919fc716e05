#pragma once
// Walking UTF-8 text by characters. A character's length follows from its first byte alone
// (240 and above: 4 bytes, 224 and above: 3, 192 and above: 2, else 1), so a stray continuation
// byte counts as a character of its own; a character cut short at the end of the text ends there.

#include <cstddef>
#include <string_view>
#include <vector>

size_t utf8CharLength(unsigned char firstByte);
// The characters of the text in order, as views into it.
std::vector<std::string_view> utf8Chars(std::string_view text);
size_t utf8Count(std::string_view text);
// The first `count` characters of the text.
std::string_view utf8Prefix(std::string_view text, size_t count);
// The code point of one character; malformed bytes give U+FFFD.
char32_t utf8Decode(std::string_view character);
