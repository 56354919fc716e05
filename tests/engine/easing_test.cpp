/*
 * Checks the easing curves against known values and the lookup of curve kinds by name. Both tests
 * walk a table of cases, and SCOPED_TRACE puts the failing row into the message. A new curve
 * therefore needs just one more row.
 */
#include "engine/easing.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using engine::Easing;
using engine::EasingKind;

// Each curve at t = 0, 0.25, 0.5, 0.75 and 1, worked out from its closed form.
TEST(Easing, EachCurveMatchesItsClosedForm) {
    struct Case {
        const char* name;
        Easing easing;
        // The value at index i belongs to ts[i] below, so the two arrays must keep the same order.
        std::array<double, 5> expected;
    };
    // The rate curves are powers: in with rate 3 gives 0.25^3 = 0.015625, out with rate 3 gives
    // 0.25^(1/3) = 0.62996. Cubic out is a different curve, 1 - 0.75^3 = 0.578125. The bezier
    // takes four control values; at t = 0.5 the third case is 0.375 * (0.39 + 0.77) + 0.125 =
    // 0.56. The back and elastic curves leave the range 0 to 1 on the way, so code that uses them
    // must not rely on it.
    const Case cases[] = {
        {"linear", Easing::linear(), {0, 0.25, 0.5, 0.75, 1}},
        {"sine in",
         Easing::of(EasingKind::SineIn),
         {0, 0.07612046748871326, 0.2928932188134524, 0.6173165676349102, 1}},
        {"sine out",
         Easing::of(EasingKind::SineOut),
         {0, 0.3826834323650898, 0.7071067811865475, 0.9238795325112867, 1}},
        {"in, rate 2", Easing::in(2), {0, 0.0625, 0.25, 0.5625, 1}},
        {"in, rate 3", Easing::in(3), {0, 0.015625, 0.125, 0.421875, 1}},
        {"out, rate 3",
         Easing::out(3),
         {0, 0.6299605249474366, 0.7937005259840998, 0.9085602964160698, 1}},
        {"cubic in", Easing::of(EasingKind::CubicIn), {0, 0.015625, 0.125, 0.421875, 1}},
        {"cubic out", Easing::of(EasingKind::CubicOut), {0, 0.578125, 0.875, 0.984375, 1}},
        {"cubic in-out", Easing::of(EasingKind::CubicInOut), {0, 0.0625, 0.5, 0.9375, 1}},
        {"quadratic in-out", Easing::of(EasingKind::QuadInOut), {0, 0.125, 0.5, 0.875, 1}},
        {"back in",
         Easing::of(EasingKind::BackIn),
         {0, -0.06413656250000001, -0.08769750000000004, 0.1825903124999999, 1}},
        {"back out",
         Easing::of(EasingKind::BackOut),
         {0, 0.8174096875000001, 1.0876975, 1.0641365625, 1}},
        {"elastic in, period 0.3",
         Easing::elasticIn(),
         {0, -0.005524271728019903, -0.015625000000000045, 0.08838834764831845, 1}},
        {"elastic out, period 0.3",
         Easing::elasticOut(),
         {0, 0.9116116523516815, 1.015625, 1.00552427172802, 1}},
        {"elastic out, period 0.45",
         Easing::elasticOut(0.45),
         {0, 1.1661157560971687, 0.9760611111525319, 1.00276213586401, 1}},
        {"bezier (0, 0.39, 0.77, 1)",
         Easing::bezierOf(0, 0.39, 0.77, 1),
         {0, 0.2884375, 0.56, 0.8015625, 1}},
        {"bezier default is linear", Easing::of(EasingKind::Bezier), {0, 0.25, 0.5, 0.75, 1}},
    };
    const double ts[5] = {0, 0.25, 0.5, 0.75, 1};
    for (const Case& c : cases) {
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(std::string(c.name) + " at t = " + std::to_string(ts[i]));
            EXPECT_NEAR(c.easing.apply(ts[i]), c.expected[i], 1e-12);
        }
    }
}

TEST(Easing, NamesMatchWithoutRegardToCase) {
    struct Case {
        const char* name;
        std::optional<EasingKind> expected;
    };
    // The whole name has to match: "BOUNCEOUT" is not taken for "OUT", and "IN " with its trailing
    // space is not trimmed.
    const Case cases[] = {
        {"BEZIERACTION", EasingKind::Bezier},
        {"BezierAction", EasingKind::Bezier},
        {"CUBICACTIONIN", EasingKind::CubicIn},
        {"CUBICACTIONOUT", EasingKind::CubicOut},
        {"CUBICACTIONINOUT", EasingKind::CubicInOut},
        {"QUADACTIONINOUT", EasingKind::QuadInOut},
        {"IN", EasingKind::In},
        {"out", EasingKind::Out},
        {"BACKIN", EasingKind::BackIn},
        {"BACKOUT", EasingKind::BackOut},
        {"ELASTICIN", EasingKind::ElasticIn},
        {"ELASTICOUT", EasingKind::ElasticOut},
        {"SINEIN", EasingKind::SineIn},
        {"SineOut", EasingKind::SineOut},
        {"BOUNCEOUT", std::nullopt},
        {"", std::nullopt},
        {"IN ", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Comparing optionals covers both outcomes: an unknown name must give nullopt, not some
        // default kind.
        EXPECT_EQ(engine::easingKindByName(c.name), c.expected);
    }
}

}  // namespace
