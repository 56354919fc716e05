/*
 * Maps a progress value t to eased progress, and looks up easing kinds by their names in data. The
 * lookup yields only the kind; rate, period and the bezier values are separate fields that apply()
 * reads for the kinds that need them.
 */
#include "engine/easing.h"

#include <cctype>
#include <cmath>
#include <numbers>
#include <string>

namespace engine {

namespace {
constexpr double kPi = std::numbers::pi;
}

double Easing::apply(double t) const {
    switch (kind) {
        case EasingKind::Linear:
            return t;
        case EasingKind::SineIn:
            return 1 - std::cos(t * kPi / 2);
        case EasingKind::SineOut:
            return std::sin(t * kPi / 2);
        case EasingKind::In:
            return std::pow(t, rate);
        case EasingKind::Out:
            // The inverse of In for the same rate: with rate 2, In takes 0.5 to 0.25 and Out takes
            // 0.25 back to 0.5.
            return std::pow(t, 1 / rate);
        case EasingKind::CubicIn:
            return t * t * t;
        case EasingKind::CubicOut: {
            double u = t - 1;
            return u * u * u + 1;
        }
        case EasingKind::CubicInOut: {
            if (t < 0.5) return 4 * t * t * t;
            // The second half mirrors the first and meets it at 0.5. For t = 0.75, u is 0.5 and
            // the result is 1 - 0.125 / 2 = 0.9375.
            double u = 2 - 2 * t;
            return 1 - u * u * u / 2;
        }
        case EasingKind::QuadInOut: {
            if (t < 0.5) return 2 * t * t;
            double u = 2 - 2 * t;
            return 1 - u * u / 2;
        }
        case EasingKind::BackIn: {
            const double s = kBackOvershoot;
            // Negative while t < s / (s + 1), which is the pull back before the move; BackOut is
            // its mirror image and passes 1 before settling.
            return t * t * ((s + 1) * t - s);
        }
        case EasingKind::BackOut: {
            const double s = kBackOvershoot;
            double u = t - 1;
            return u * u * ((s + 1) * u + s) + 1;
        }
        case EasingKind::ElasticIn: {
            // The formula misses 0 slightly at the start, so the ends are returned exactly. A
            // period of zero would divide by zero, so such periods fall back to linear.
            if (t == 0 || t == 1 || period <= 0) return t;
            double u = t - 1;
            return -std::pow(2, 10 * u) * std::sin((u - period / 4) * 2 * kPi / period);
        }
        case EasingKind::ElasticOut: {
            // Here it is the end that the formula misses, by up to 2^-10 at t = 1.
            if (t == 0 || t == 1 || period <= 0) return t;
            return std::pow(2, -10 * t) * std::sin((t - period / 4) * 2 * kPi / period) + 1;
        }
        case EasingKind::Bezier: {
            double u = 1 - t;
            // t is used directly as the curve parameter, and the result runs from bezier[0] to
            // bezier[3]. Values 0, 1, 1, 1 at t = 0.5 give 0.375 + 0.375 + 0.125 = 0.875.
            return bezier[0] * u * u * u + 3 * bezier[1] * t * u * u + 3 * bezier[2] * t * t * u +
                   bezier[3] * t * t * t;
        }
    }
    return t;
}

// Matching ignores case. Linear has no entry, so "linear" returns nullopt just as an unknown name
// does, and the caller picks the default.
std::optional<EasingKind> easingKindByName(std::string_view name) {
    struct Entry {
        const char* name;
        EasingKind kind;
    };
    static constexpr Entry kNames[] = {
        {"bezieraction", EasingKind::Bezier},
        {"cubicactionin", EasingKind::CubicIn},
        {"cubicactionout", EasingKind::CubicOut},
        {"cubicactioninout", EasingKind::CubicInOut},
        {"quadactioninout", EasingKind::QuadInOut},
        {"in", EasingKind::In},
        {"out", EasingKind::Out},
        {"backin", EasingKind::BackIn},
        {"backout", EasingKind::BackOut},
        {"elasticin", EasingKind::ElasticIn},
        {"elasticout", EasingKind::ElasticOut},
        {"sinein", EasingKind::SineIn},
        {"sineout", EasingKind::SineOut},
    };
    std::string lower(name);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const Entry& e : kNames) {
        if (lower == e.name) return e.kind;
    }
    return std::nullopt;
}

}  // namespace engine
