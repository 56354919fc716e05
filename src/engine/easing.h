#pragma once
// Easing curves: maps of progress t (0..1) to eased progress, as closed forms.
//
//   SineIn      1 - cos(t * pi / 2)              SineOut     sin(t * pi / 2)
//   In(rate)    t^rate                           Out(rate)   t^(1 / rate)
//   CubicIn     t^3                              CubicOut    (t - 1)^3 + 1
//   CubicInOut  4 t^3 below 1/2, else 1 - (2 - 2t)^3 / 2
//   QuadInOut   2 t^2 below 1/2, else 1 - (2 - 2t)^2 / 2
//   BackIn      t^2 ((s + 1) t - s)              BackOut     u^2 ((s + 1) u + s) + 1, u = t - 1
//               with the overshoot s = 1.70158
//   ElasticIn   -2^(10 u) sin((u - p/4) 2 pi / p), u = t - 1       (0 and 1 map to themselves)
//   ElasticOut  2^(-10 t) sin((t - p/4) 2 pi / p) + 1, period p      (0 and 1 map to themselves)
//   Bezier      the cubic Bezier of the control values p0..p3 at t:
//               p0 (1-t)^3 + 3 p1 t (1-t)^2 + 3 p2 t^2 (1-t) + p3 t^3
// Back and elastic curves leave 0..1 on the way; the actions they drive extrapolate.

#include <array>
#include <optional>
#include <string_view>

namespace engine {

enum class EasingKind {
    Linear,
    SineIn,
    SineOut,
    In,
    Out,
    CubicIn,
    CubicOut,
    CubicInOut,
    QuadInOut,
    BackIn,
    BackOut,
    ElasticIn,
    ElasticOut,
    Bezier,
};

struct Easing {
    static constexpr double kBackOvershoot = 1.70158;
    static constexpr double kDefaultPeriod = 0.3;

    EasingKind kind = EasingKind::Linear;
    double rate = 2;                                       // In, Out
    double period = kDefaultPeriod;                        // ElasticIn, ElasticOut
    std::array<double, 4> bezier{0, 1.0 / 3, 2.0 / 3, 1};  // Bezier; the default is linear

    double apply(double t) const;

    static Easing linear() { return {}; }
    static Easing of(EasingKind kind) {
        Easing e;
        e.kind = kind;
        return e;
    }
    static Easing in(double rate) {
        Easing e = of(EasingKind::In);
        e.rate = rate;
        return e;
    }
    static Easing out(double rate) {
        Easing e = of(EasingKind::Out);
        e.rate = rate;
        return e;
    }
    static Easing elasticIn(double period = kDefaultPeriod) {
        Easing e = of(EasingKind::ElasticIn);
        e.period = period;
        return e;
    }
    static Easing elasticOut(double period = kDefaultPeriod) {
        Easing e = of(EasingKind::ElasticOut);
        e.period = period;
        return e;
    }
    static Easing bezierOf(double p0, double p1, double p2, double p3) {
        Easing e = of(EasingKind::Bezier);
        e.bezier = {p0, p1, p2, p3};
        return e;
    }
};

// The curve named by the platform's easing names, in any letter case: "BezierAction",
// "CubicActionIn", "CubicActionOut", "CubicActionInOut", "In", "Out", "BackIn", "BackOut",
// "ElasticIn", "ElasticOut", "SineIn", "SineOut". Nothing for any other name.
std::optional<EasingKind> easingKindByName(std::string_view name);

}  // namespace engine
