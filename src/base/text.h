#pragma once
// Byte-level text helpers shared by the number reader and the formula language.

#include <string_view>

// The C library's white space in the C locale: space, tab, line feed, vertical tab, form feed and
// carriage return.
constexpr bool isAsciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
constexpr bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

// The text without leading and trailing white space.
constexpr std::string_view trimAsciiSpace(std::string_view s) {
    while (!s.empty() && isAsciiSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isAsciiSpace(s.back()))
        s.remove_suffix(1);
    return s;
}
