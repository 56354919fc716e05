/*
 * Checks how ViewMapping fits a world of 1920 by 1080 into targets of different shapes, and that
 * points survive the trip to pixels and back. Empty sizes are covered separately.
 */
#include "engine/sdl/view_mapping.h"

#include <gtest/gtest.h>

namespace {

using engine::Rect;
using engine::Size;
using engine::Vec2;
using engine::sdl::ViewMapping;

// The smaller of the two axis ratios sets the scale. For 1280 x 1024 that is 1280 / 1920 = 2/3, so
// the world is 720 pixels high and (1024 - 720) / 2 = 152 remain above and below.
TEST(ViewMapping, TheWorldFitsTheTargetCentredWithBarsWhereTheShapesDiffer) {
    struct Case {
        Size pixels;
        double scale;
        Rect viewport;
        Vec2 lowerLeft;   // the world's (0, 0) in pixels
        Vec2 upperRight;  // the world's (1920, 1080)
    };
    const Case cases[] = {
        {{1280, 720}, 2.0 / 3, {0, 0, 1280, 720}, {0, 720}, {1280, 0}},
        {{1920, 1080}, 1, {0, 0, 1920, 1080}, {0, 1080}, {1920, 0}},
        // Taller than the world: bars above and below.
        {{1280, 1024}, 2.0 / 3, {0, 152, 1280, 720}, {0, 872}, {1280, 152}},
        // Wider: bars left and right.
        {{2560, 1080}, 1, {320, 0, 1920, 1080}, {320, 1080}, {2240, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pixels.width << " x " << c.pixels.height);
        ViewMapping m(Size(1920, 1080), c.pixels);
        EXPECT_DOUBLE_EQ(m.scale(), c.scale);
        EXPECT_EQ(m.viewport(), c.viewport);
        // World y grows upwards and pixel y downwards, so the world's origin lands on the
        // viewport's bottom edge, for example 152 + 720 = 872.
        const Vec2 ll = m.toPixels(Vec2(0, 0));
        const Vec2 ur = m.toPixels(Vec2(1920, 1080));
        EXPECT_NEAR(ll.x, c.lowerLeft.x, 1e-9);
        EXPECT_NEAR(ll.y, c.lowerLeft.y, 1e-9);
        EXPECT_NEAR(ur.x, c.upperRight.x, 1e-9);
        EXPECT_NEAR(ur.y, c.upperRight.y, 1e-9);
        // Pixels map back to the world point they show.
        const Vec2 back = m.toWorld(m.toPixels(Vec2(300, 200)));
        EXPECT_NEAR(back.x, 300, 1e-9);
        EXPECT_NEAR(back.y, 200, 1e-9);
    }
}

TEST(ViewMapping, AnEmptySizeMapsNothing) {
    // One pair has an empty world, the other an empty target. Both must give scale 0 and the zero
    // point in either direction, so toWorld cannot simply divide by the scale.
    for (const auto& [world, pixels] :
         {std::pair{Size(0, 1080), Size(1280, 720)}, std::pair{Size(1920, 1080), Size(1280, 0)}}) {
        ViewMapping m(world, pixels);
        EXPECT_EQ(m.scale(), 0);
        EXPECT_EQ(m.toPixels(Vec2(10, 10)), Vec2(0, 0));
        EXPECT_EQ(m.toWorld(Vec2(10, 10)), Vec2(0, 0));
    }
}

}  // namespace
