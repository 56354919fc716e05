#pragma once
// Colours read back from drawn pixels, compared within a step of rounding (blending and colour
// conversions may differ by one or two in a channel).

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/geometry.h"

namespace test {

inline bool closeColour(engine::Color3B actual, engine::Color3B expected) {
    auto c = [](int a, int b) { return std::abs(a - b) <= 2; };
    return c(actual.r, expected.r) && c(actual.g, expected.g) && c(actual.b, expected.b);
}

inline ::testing::AssertionResult nearColour(engine::Color3B actual, engine::Color3B expected) {
    if (closeColour(actual, expected)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b)
           << ") instead of (" << int(expected.r) << ", " << int(expected.g) << ", "
           << int(expected.b) << ")";
}

}  // namespace test
