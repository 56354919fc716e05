/*
 * Compares dotted versions leniently and tests their form strictly. isVersionNewer splits both
 * texts into optional numbers and decides on the first differing pair, while isVersionText scans
 * the characters itself and accepts no empty component.
 */
#include "base/version_text.h"

#include <charconv>
#include <cstdint>
#include <optional>

namespace {

constexpr int kComparedComponents = 4;
constexpr size_t kMaxComponentDigits = 9;

// The components of a dotted text, up to the fourth; a component that is not a whole number
// is none.
struct Components {
    std::optional<uint64_t> part[kComparedComponents];
};

Components split(std::string_view text) {
    Components out;
    size_t start = 0;
    // After "1." start equals the length, so one last empty piece is read and stays none.
    for (int i = 0; i < kComparedComponents && start <= text.size(); ++i) {
        const size_t dot = text.find('.', start);
        const std::string_view piece = text.substr(
            start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        uint64_t n = 0;
        const auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), n);
        // The whole piece must be consumed: "12a" stops at the a and, like a number too large for
        // 64 bits, leaves none.
        if (!piece.empty() && ec == std::errc() && end == piece.data() + piece.size())
            out.part[i] = n;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return out;
}

}  // namespace

bool isVersionNewer(std::string_view a, std::string_view b) {
    const Components x = split(a);
    const Components y = split(b);
    for (int i = 0; i < kComparedComponents; ++i) {
        if (!x.part[i] || !y.part[i] || *x.part[i] == *y.part[i]) continue;
        return *x.part[i] > *y.part[i];
    }
    return false;
}

bool isVersionText(std::string_view text) {
    int components = 0;
    size_t digits = 0;
    for (const char c : text) {
        if (c == '.') {
            if (digits == 0) return false;
            digits = 0;
            continue;
        }
        if (c < '0' || c > '9') return false;
        // A component is counted at its first digit, so "1.2.3.4.5" fails at the 5.
        if (digits == 0 && ++components > kComparedComponents) return false;
        if (++digits > kMaxComponentDigits) return false;
    }
    // Refuses an empty text and one ending in a dot.
    return digits > 0;
}
