#pragma once
// The number and text conversions that the whole client shares.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/text.h"

class Value;

// Reads text as a number. Surrounding white space is ignored; the rest must be a decimal number
// (optional sign, digits with optional fraction and exponent), a hexadecimal integer after 0x, or
// an infinity or NaN text. Decimal integers that fit int64 and hexadecimal integers give an
// integer Value, everything else a real. Gives nothing when the text is not a number.
std::optional<Value> parseNumber(std::string_view text);

// Like parseNumber, but infinite and NaN results count as not a number.
std::optional<Value> parseFiniteNumber(std::string_view text);

// parseNumber's answer without a call for what server data mostly holds: plain digits (an
// integer) and texts that cannot start a number. Undecided for the rest.
enum class QuickNumber { Integer, NotANumber, Undecided };
inline QuickNumber quickNumber(std::string_view text, int64_t& integer) noexcept {
    if (text.empty()) return QuickNumber::Undecided;
    const char c = text.front();
    if (c >= '0' && c <= '9') {
        if (text.size() > 18) return QuickNumber::Undecided;
        int64_t acc = 0;
        for (char d : text) {
            if (d < '0' || d > '9') return QuickNumber::Undecided;
            acc = acc * 10 + (d - '0');
        }
        integer = acc;
        return QuickNumber::Integer;
    }
    // What may start a number besides a digit: space, a sign, a point, inf and nan.
    const bool mayStart = isAsciiSpace(c) || c == '+' || c == '-' || c == '.' || c == 'i' ||
                          c == 'I' || c == 'n' || c == 'N';
    return mayStart ? QuickNumber::Undecided : QuickNumber::NotANumber;
}

// A number Value as a double; nothing for any other kind, a text that reads as a number too.
std::optional<double> numberOf(const Value& v);
// A number Value, or a text that reads as a finite number (data that may carry numbers as texts),
// as a double; nothing for anything else.
std::optional<double> numberOrNumericText(const Value& v);

// A real in the shortest form with at most 14 significant digits (1/3 gives 0.33333333333333,
// 2.5 gives 2.5, 3.0 gives 3).
std::string numberToText(double d);
// A real with 17 significant digits ("%.17g"), enough to read back the same double: 0.1 gives
// 0.10000000000000001. For outputs that must agree to the bit.
std::string numberToText17(double d);
// Integers in full, reals as above; other kinds give their describe() text.
std::string numberToText(const Value& v);
// A text as it is, a number as numberToText gives it, "" for any other kind: the display of a
// field that data carry as a text or, read with numbers from texts, as a number.
std::string textOrNumberText(const Value& v);

// The key form of server and table data: a string key that reads as a finite number becomes
// that number (integral numbers become integers); any other key is returned as it is.
Value numericKey(const Value& key);
