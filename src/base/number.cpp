/*
 * Converts between texts and numeric Values. parseNumber lets quickNumber settle the common cases,
 * then trims the rest, takes off the sign and tries the inf and nan words, hexadecimal and decimal
 * in turn. parseFiniteNumber filters that answer, and numberOrNumericText and numericKey build on
 * it, so "inf" is no number to them. The numberToText functions go the other way. No state is
 * kept.
 */
#include "base/number.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "base/text.h"
#include "base/value.h"

namespace {

constexpr auto isDigit = isAsciiDigit;

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Only a is lowered, so b must be given in lower case.
bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

}  // namespace

std::optional<Value> parseNumber(std::string_view text) {
    int64_t integer = 0;
    switch (quickNumber(text, integer)) {
        case QuickNumber::Integer:
            return Value(integer);
        case QuickNumber::NotANumber:
            return std::nullopt;
        case QuickNumber::Undecided:
            break;
    }
    std::string_view s = trimAsciiSpace(text);
    if (s.empty()) return std::nullopt;
    bool negative = false;
    std::string_view body = s;
    // Takes off one sign only: "--5" leaves "-5", which fails below for want of a leading digit.
    if (body.front() == '+' || body.front() == '-') {
        negative = body.front() == '-';
        body.remove_prefix(1);
    }
    if (body.empty()) return std::nullopt;

    if (equalsNoCase(body, "inf") || equalsNoCase(body, "infinity")) {
        return Value(negative ? -HUGE_VAL : HUGE_VAL);
    }
    if (equalsNoCase(body, "nan")) return Value(std::nan(""));

    // A bare "0x" is too short for this branch and fails in the decimal check, which stops at the
    // "x".
    if (body.size() > 2 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X')) {
        uint64_t acc = 0;
        bool overflow = false;
        double real = 0;
        for (char c : body.substr(2)) {
            int d = hexDigit(c);
            if (d < 0) return std::nullopt;
            // Once any of the top four bits is in use, the next shift would lose them. real runs
            // alongside, so a value too large for an integer is still at hand as a double.
            if (acc > (UINT64_MAX >> 4)) overflow = true;
            acc = (acc << 4) | static_cast<uint64_t>(d);
            real = real * 16 + d;
        }
        if (overflow || acc > static_cast<uint64_t>(INT64_MAX)) {
            return Value(negative ? -real : real);
        }
        int64_t i = static_cast<int64_t>(acc);
        return Value(negative ? -i : i);
    }

    // Validate the decimal form: digits [. digits] or . digits, then an optional exponent.
    size_t i = 0, n = body.size();
    size_t intDigits = 0, fracDigits = 0;
    while (i < n && isDigit(body[i]))
        ++i, ++intDigits;
    bool integral = true;
    if (i < n && body[i] == '.') {
        integral = false;
        ++i;
        while (i < n && isDigit(body[i]))
            ++i, ++fracDigits;
    }
    // "1." and ".5" pass, a lone "." does not.
    if (intDigits + fracDigits == 0) return std::nullopt;
    if (i < n && (body[i] == 'e' || body[i] == 'E')) {
        integral = false;
        ++i;
        if (i < n && (body[i] == '+' || body[i] == '-')) ++i;
        size_t expDigits = 0;
        while (i < n && isDigit(body[i]))
            ++i, ++expDigits;
        if (expDigits == 0) return std::nullopt;
    }
    if (i != n) return std::nullopt;

    if (integral) {
        uint64_t acc = 0;
        bool overflow = false;
        for (char c : body) {
            uint64_t d = static_cast<uint64_t>(c - '0');
            // Tests before multiplying, as the product itself could wrap. With acc at
            // 1844674407370955161 a digit 5 still fits and gives UINT64_MAX, while a 6 overflows.
            if (acc > (UINT64_MAX - d) / 10) {
                overflow = true;
                break;
            }
            acc = acc * 10 + d;
        }
        if (!overflow) {
            if (!negative && acc <= static_cast<uint64_t>(INT64_MAX)) {
                return Value(static_cast<int64_t>(acc));
            }
            // A negative number may reach one further than a positive one. Negating in unsigned
            // arithmetic lets -9223372036854775808 come out as an integer without signed overflow;
            // the same digits without the minus go on to become a real.
            if (negative && acc <= static_cast<uint64_t>(INT64_MAX) + 1) {
                return Value(static_cast<int64_t>(0 - acc));
            }
        }
    }
    double d = 0;
    auto [ptr, ec] = std::from_chars(body.data(), body.data() + body.size(), d);
    if (ec == std::errc::result_out_of_range) {
        // from_chars reports overflow and underflow alike; tell them apart by the exponent sign.
        bool tiny =
            body.find("e-") != std::string_view::npos || body.find("E-") != std::string_view::npos;
        d = tiny ? 0.0 : HUGE_VAL;
    } else if (ec != std::errc() || ptr != body.data() + body.size()) {
        return std::nullopt;
    }
    return Value(negative ? -d : d);
}

std::optional<Value> parseFiniteNumber(std::string_view text) {
    auto v = parseNumber(text);
    // Integers are finite by nature, so only reals are tested; "1e999" is turned away here.
    if (v && v->isReal() && !std::isfinite(v->asNumber())) return std::nullopt;
    return v;
}

std::optional<double> numberOf(const Value& v) {
    if (!v.isNumber()) return std::nullopt;
    return v.asNumber();
}

std::optional<double> numberOrNumericText(const Value& v) {
    if (v.isNumber()) return v.asNumber();
    // Only texts must be finite: a Value that is already a real infinity or NaN is returned above
    // as it is.
    if (v.isString())
        if (std::optional<Value> n = parseFiniteNumber(v.asString())) return n->asNumber();
    return std::nullopt;
}

std::string numberToText(double d) {
    // The sign of a NaN shows only through signbit, since comparing a NaN with 0 is false.
    if (std::isnan(d)) return std::signbit(d) ? "-nan" : "nan";
    if (std::isinf(d)) return d < 0 ? "-inf" : "inf";
    char buf[40];
    // The buffer holds the longest result with room to spare, so ec needs no check. to_chars
    // writes no terminator; ptr marks the end. Large values turn to an exponent: 1e14 gives
    // "1e+14".
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, 14);
    (void)ec;
    return std::string(buf, ptr);
}

std::string numberToText17(double d) {
    if (std::isnan(d)) return std::signbit(d) ? "-nan" : "nan";
    if (std::isinf(d)) return d < 0 ? "-inf" : "inf";
    char buf[40];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, 17);
    (void)ec;
    return std::string(buf, ptr);
}

std::string numberToText(const Value& v) {
    // Goes around the double, whose 14 digits would round a long integer.
    if (v.isInt()) return std::to_string(v.asInt());
    if (v.isReal()) return numberToText(v.asNumber());
    return v.describe();
}

std::string textOrNumberText(const Value& v) {
    if (v.isString()) return std::string(v.asString());
    if (v.isNumber()) return numberToText(v);
    return {};
}

Value numericKey(const Value& key) {
    if (!key.isString()) return key;
    // "7", "007" and "0x7" all become the integer 7, so different text keys can meet in one.
    if (auto n = parseFiniteNumber(key.asString())) return n->normalizedKey();
    return key;
}
