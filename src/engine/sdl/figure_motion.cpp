/*
 * Turns an animation's name into a kind of movement, then computes that movement's pose at a given
 * time. Both steps are pure functions, so poses can be asked for in any order. Breathing and
 * stepping repeat on fixed periods, lunge, flash and fall stretch over the pass's duration, and a
 * shake has a fixed rhythm whose strength follows the pass.
 */
#include "engine/sdl/figure_motion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::sdl {

namespace {

bool has(std::string_view name, std::string_view part) {
    return name.find(part) != std::string_view::npos;
}

// The share of the pass gone, 0 to 1.
double progress(double t, double duration) {
    // No length counts as a finished pass: a lunge is back at rest, a fall is complete.
    if (duration <= 0) return 1;
    return std::clamp(t / duration, 0.0, 1.0);
}

}  // namespace

// The first match wins: "skill_attack" lunges, "skill_hit" flashes. Matching is case-sensitive, so
// "Attack1" gives None.
FigureMove figureMoveOf(std::string_view animation) {
    // Longer names first: "hurt" before "run" is no issue, but "die" must not match "dizziness".
    if (has(animation, "dizz")) return FigureMove::Shake;
    if (has(animation, "die") || has(animation, "dead") || has(animation, "death"))
        return FigureMove::Fall;
    if (has(animation, "walk") || has(animation, "run") || has(animation, "move"))
        return FigureMove::Step;
    if (has(animation, "attack") || has(animation, "atk")) return FigureMove::Lunge;
    if (has(animation, "skill") || has(animation, "upgrade") || has(animation, "win") ||
        has(animation, "celebrate"))
        return FigureMove::Flash;
    if (has(animation, "hurt") || has(animation, "hit") || has(animation, "fail"))
        return FigureMove::Shake;
    if (has(animation, "stand") || has(animation, "idle")) return FigureMove::Breathe;
    return FigureMove::None;
}

FigurePose figurePose(FigureMove move, double t, double duration) {
    constexpr double kTau = 2 * std::numbers::pi;
    FigurePose pose;
    t = std::max(0.0, t);
    switch (move) {
        case FigureMove::None:
            break;
        case FigureMove::Breathe:
            pose.scaleY = 1 + 0.02 * std::sin(kTau * t / 1.6);
            break;
        case FigureMove::Step:
            // The absolute value makes two hops per 0.6 s cycle while the turn swings once each
            // way: at 0.15 s the turn is -3 degrees, at 0.45 s +3, both at full height.
            pose.dy = 0.03 * std::fabs(std::sin(kTau * t / 0.6));
            pose.turnDegrees = -3 * std::sin(kTau * t / 0.6);
            break;
        case FigureMove::Lunge:
            pose.dx = 0.18 * std::sin(std::numbers::pi * progress(t, duration));
            break;
        case FigureMove::Flash:
            pose.flash = std::sin(std::numbers::pi * progress(t, duration));
            pose.dy = 0.04 * pose.flash;
            break;
        case FigureMove::Shake:
            // Twelve swings a second, fading to half strength by the end.
            pose.dx = -0.03 * std::sin(kTau * t * 12) * (1 - progress(t, duration) * 0.5);
            break;
        case FigureMove::Fall: {
            const double p = progress(t, duration);
            // The turn completes at p = 0.625; fading starts at 0.5, so at p = 0.75 the figure
            // lies at 80 degrees, half transparent.
            pose.turnDegrees = 80 * std::min(1.0, p * 1.6);
            pose.opacity = 1 - std::clamp((p - 0.5) * 2, 0.0, 1.0);
            break;
        }
    }
    return pose;
}

}  // namespace engine::sdl
