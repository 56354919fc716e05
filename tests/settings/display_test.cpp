/*
 * Checks how computeDisplayGeometry fits a 1920 x 1080 design area onto frames of different
 * shapes. Frames wider than 1.7 to 1 keep the design height and others keep the design width; the
 * surplus is split evenly on both sides, and the borders give the visible range in design
 * coordinates. Frames without a usable area must throw.
 */
#include "settings/display.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>

namespace {

using engine::Size;
using engine::Vec2;

TEST(DisplayGeometry, ScreensOfEveryShapeSeeTheDesignAreaWhereTheLayersExpectIt) {
    struct Case {
        const char* what;
        Size frame;
        ResolutionPolicy policy;
        // The frame scaled to design units: 2048 x 1536 becomes 1920 x 1440, as the width is fixed
        // at 1920.
        Size newFrameSize;
        // Half the difference between scaled frame and design area. For 2340 x 1080 that is (2340
        // - 1920) / 2 = 210, so the borders lie at -210 and 1920 + 210 = 2130. A negative origin
        // means the design area is larger than the screen, and the borders move inside it.
        Vec2 designOrigin;
        double left, right, down, up;
        Vec2 reserve;
    };
    const auto H = ResolutionPolicy::FixedHeight;
    const auto W = ResolutionPolicy::FixedWidth;
    // The 1920.0 keeps the division in floating point; integers would cut the height of about
    // 1129.41 to 1129.
    const double exact17 = 1920.0 * 1080 / 1836;  // 1836 x 1080 is exactly 1.7
    const double dy17 = (exact17 - 1080) / 2;
    const Case cases[] = {
        {"2340 x 1080", {2340, 1080}, H, {2340, 1080}, {210, 0}, -210, 2130, 0, 1080, {105, 0}},
        {"twice as wide as high",
         {2160, 1080},
         H,
         {2160, 1080},
         {120, 0},
         -120,
         2040,
         0,
         1080,
         {90, 0}},
        {"1920 x 1080", {1920, 1080}, H, {1920, 1080}, {0, 0}, 0, 1920, 0, 1080, {0, 0}},
        {"1890 x 1080: the design area overhangs",
         {1890, 1080},
         H,
         {1890, 1080},
         {-15, 0},
         15,
         1905,
         0,
         1080,
         {0, 0}},
        {"2048 x 1536", {2048, 1536}, W, {1920, 1440}, {0, 180}, 0, 1920, -180, 1260, {0, 0}},
        {"exactly 1.7",
         {1836, 1080},
         W,
         {1920, exact17},
         {0, dy17},
         0,
         1920,
         -dy17,
         1080 + dy17,
         {0, 0}},
        {"just above 1.7",
         {1837, 1080},
         H,
         {1837, 1080},
         {-41.5, 0},
         41.5,
         1878.5,
         0,
         1080,
         {0, 0}},
        {"a tall screen", {1080, 2340}, W, {1920, 4160}, {0, 1540}, 0, 1920, -1540, 2620, {0, 45}},
        {"a screen twice as high as wide",
         {1080, 2160},
         W,
         {1920, 3840},
         {0, 1380},
         0,
         1920,
         -1380,
         2460,
         {0, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DisplayGeometry d = computeDisplayGeometry(c.frame);
        EXPECT_EQ(d.policy, c.policy);
        // Scaled values may differ in the last bits, so these comparisons allow for rounding,
        // while the constant design values further down must match exactly.
        EXPECT_DOUBLE_EQ(d.newFrameSize.width, c.newFrameSize.width);
        EXPECT_DOUBLE_EQ(d.newFrameSize.height, c.newFrameSize.height);
        EXPECT_DOUBLE_EQ(d.designOrigin.x, c.designOrigin.x);
        EXPECT_DOUBLE_EQ(d.designOrigin.y, c.designOrigin.y);
        EXPECT_DOUBLE_EQ(d.border_left, c.left);
        EXPECT_DOUBLE_EQ(d.border_right, c.right);
        EXPECT_DOUBLE_EQ(d.border_down, c.down);
        EXPECT_DOUBLE_EQ(d.border_up, c.up);
        EXPECT_EQ(d.border_reserve_space, c.reserve);
        EXPECT_EQ(d.screenOriginRef, Vec2(c.left, c.down));
        EXPECT_EQ(d.designSize, Size(1920, 1080));
        EXPECT_EQ(d.designCenter, Vec2(960, 540));
        EXPECT_EQ(d.designCx, 960);
        EXPECT_EQ(d.designCy, 540);
    }
}

TEST(DisplayGeometry, AFrameWithoutAreaIsRefused) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // NaN needs its own row because every ordering comparison with it is false, so a check for
    // width <= 0 would let it through.
    const Size frames[] = {{0, 1080}, {1920, 0}, {-1920, 1080}, {nan, 1080}, {1920, inf}};
    for (const Size& f : frames) {
        SCOPED_TRACE(std::to_string(f.width) + " x " + std::to_string(f.height));
        EXPECT_THROW(computeDisplayGeometry(f), std::invalid_argument);
    }
}

}  // namespace
