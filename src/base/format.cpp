/*
 * Printf-style formatting over Values. formatChecked splits each directive into flags, width,
 * precision and conversion, takes the next argument in order, and rebuilds the directive with the
 * length modifier of the C type that render passes to snprintf. A problem does not stop the work:
 * the first one is kept in the result's error, and the text goes on to the end of the format.
 * formatText logs that error as a warning and still returns the text.
 */
#include "base/format.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "base/log.h"
#include "base/number.h"

namespace {

// Strings that parse as numbers are accepted; a Value that is neither number nor string gives
// nullopt.
std::optional<double> numericArg(const Value& v) {
    if (v.isNumber()) return v.asNumber();
    if (v.isString()) {
        if (auto n = parseNumber(v.asString())) return n->asNumber();
    }
    return std::nullopt;
}

std::optional<long long> integerArg(const Value& v) {
    if (v.isInt()) return v.asInt();
    auto d = numericArg(v);
    // Casting a double outside the long long range is undefined, so it is refused here. The upper
    // test is >= because 2^63 itself does not fit, while -2^63 does.
    if (!d || !std::isfinite(*d) || *d >= 9.2233720368547758e18 || *d < -9.2233720368547758e18) {
        return std::nullopt;
    }
    // Integer text is taken from the parsed integer, not from the double, which loses digits above
    // 2^53: 9007199254740993 would turn into 9007199254740992.
    if (v.isString()) {
        if (auto n = parseNumber(v.asString()); n && n->isInt()) return n->asInt();
    }
    // The cast cuts toward zero: 2.9 gives 2 and -2.9 gives -2.
    return static_cast<long long>(*d);
}

// Renders one conversion with snprintf and an argument of exactly the type it expects.
template <class T>
void render(std::string& out, const std::string& directive, T arg) {
    char buf[512];
    int n = std::snprintf(buf, sizeof buf, directive.c_str(), arg);
    if (n < 0) return;
    // snprintf returns the full length without the terminator even when the buffer is too small.
    // "%600lld" returns 600, so a second pass writes into 601 bytes.
    if (static_cast<size_t>(n) < sizeof buf) {
        out.append(buf, static_cast<size_t>(n));
        return;
    }
    std::string big(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), directive.c_str(), arg);
    out.append(big.data(), static_cast<size_t>(n));
}

// Pads text to width like %s does (precision cuts it first).
void renderString(std::string& out, std::string_view s, bool left, int width, int precision) {
    // Width and precision count bytes: "%5.2s" with "abc" gives three spaces and "ab". A negative
    // value means none was given.
    if (precision >= 0 && static_cast<size_t>(precision) < s.size())
        s = s.substr(0, static_cast<size_t>(precision));
    size_t pad = width > 0 && static_cast<size_t>(width) > s.size()
                     ? static_cast<size_t>(width) - s.size()
                     : 0;
    if (!left) out.append(pad, ' ');
    out.append(s);
    if (left) out.append(pad, ' ');
}

}  // namespace

FormatResult formatChecked(std::string_view fmt, Args args, MissingArg missing) {
    FormatResult r;
    r.text.reserve(fmt.size() + 16);
    size_t next = 0;
    auto fail = [&](std::string msg) {
        if (r.error.empty()) r.error = std::move(msg);
    };
    for (size_t i = 0; i < fmt.size(); ++i) {
        char c = fmt[i];
        if (c != '%') {
            r.text.push_back(c);
            continue;
        }
        size_t start = i;
        size_t j = i + 1;
        if (j < fmt.size() && fmt[j] == '%') {
            r.text.push_back('%');
            i = j;
            continue;
        }
        std::string flags;
        while (j < fmt.size() && std::string_view("-+ #0").find(fmt[j]) != std::string_view::npos) {
            // A repeated flag is kept once, which bounds the length of the rebuilt directive.
            if (flags.find(fmt[j]) == std::string::npos) flags.push_back(fmt[j]);
            ++j;
        }
        int width = -1, precision = -1;
        size_t digitsStart = j;
        // Three digits at most, so a width stays below 1000. In "%1234d" the 4 is then no
        // conversion letter, and the whole directive comes out as plain text.
        while (j < fmt.size() && fmt[j] >= '0' && fmt[j] <= '9' && j - digitsStart < 3) {
            width = (width < 0 ? 0 : width * 10) + (fmt[j] - '0');
            ++j;
        }
        if (j < fmt.size() && fmt[j] == '.') {
            ++j;
            // A dot without digits means precision 0, as in C.
            precision = 0;
            size_t ps = j;
            while (j < fmt.size() && fmt[j] >= '0' && fmt[j] <= '9' && j - ps < 3) {
                precision = precision * 10 + (fmt[j] - '0');
                ++j;
            }
        }
        if (j >= fmt.size() ||
            std::string_view("sdiufgxXeEGc").find(fmt[j]) == std::string_view::npos) {
            // Not a conversion: keep the text as written.
            r.text.append(fmt.substr(start, j - start));
            // Steps back so that the loop resumes at the character that ended the scan. In "%5%d"
            // the "%5" stays as text and "%d" is still converted.
            i = j - 1;
            continue;
        }
        char conv = fmt[j];
        std::string_view written = fmt.substr(start, j - start + 1);
        i = j;
        if (next >= args.size()) {
            fail("missing argument #" + std::to_string(next + 1) + " for '" + std::string(written) +
                 "'");
            // "%d and %d" with the single argument 5 gives "5 and %d" under Keep, and "5 and "
            // otherwise.
            if (missing == MissingArg::Keep) r.text.append(written);
            ++next;
            continue;
        }
        const Value& arg = args[next++];
        std::string directive = "%" + flags;
        if (width >= 0) directive += std::to_string(width);
        if (precision >= 0) directive += "." + std::to_string(precision);
        if (conv == 's') {
            std::string s = arg.isString() ? std::string(arg.asString()) : numberToText(arg);
            renderString(r.text, s, flags.find('-') != std::string::npos, width, precision);
            continue;
        }
        // Every other conversion takes a number; anything else keeps the text as written.
        auto badArgument = [&] {
            // next has already moved past this argument, so it is the one-based number without
            // adding 1.
            fail("bad argument #" + std::to_string(next) + " for '" + std::string(written) +
                 "': number expected, got " + arg.kindName());
            r.text.append(written);
        };
        if (std::string_view("fgeEG").find(conv) != std::string_view::npos) {
            auto d = numericArg(arg);
            if (!d) {
                badArgument();
                continue;
            }
            render(r.text, directive + conv, *d);
            continue;
        }
        auto n = integerArg(arg);
        if (!n) {
            badArgument();
            continue;
        }
        switch (conv) {
            case 'c':
                // Only the low byte is kept: 321 prints as 65, "A".
                render(r.text, directive + "c", static_cast<int>(static_cast<unsigned char>(*n)));
                break;
            case 'd':
            case 'i':
                render(r.text, directive + "lld", *n);
                break;
            default:  // u, x, X
                // A negative number wraps to its 64-bit unsigned value: -1 under %x prints sixteen
                // f's.
                render(r.text, directive + "ll" + conv, static_cast<unsigned long long>(*n));
                break;
        }
    }
    return r;
}

std::string formatText(std::string_view fmt, Args args, MissingArg missing) {
    FormatResult r = formatChecked(fmt, args, missing);
    if (!r.ok()) logWarn("[format]", r.error + " in \"" + std::string(fmt) + "\"");
    // The move is needed because a member of a local is not moved implicitly on return.
    return std::move(r.text);
}
