#pragma once
// ViewMapping: where the running scene's world (the visible area in design points, y up) lies in
// a target of pixels (y down). The world is scaled uniformly to fit and centred, so a target
// whose shape differs from the world's (a window resized after start-up) shows bars at two
// opposite edges.

#include "engine/geometry.h"

namespace engine::sdl {

class ViewMapping {
public:
    ViewMapping() = default;
    // Sizes with a side of 0 or less map everything to the pixel origin.
    ViewMapping(Size world, Size pixels);

    Size world() const { return world_; }
    Size pixels() const { return pixels_; }
    // Pixels per design point.
    double scale() const { return scale_; }
    // The pixels the world covers.
    Rect viewport() const { return viewport_; }

    Vec2 toPixels(Vec2 world) const { return transform_.apply(world); }
    Vec2 toWorld(Vec2 pixel) const;
    // World to pixels, as a transform that node transforms compose with.
    const AffineTransform& transform() const { return transform_; }

private:
    Size world_;
    Size pixels_;
    double scale_ = 0;
    Rect viewport_;
    AffineTransform transform_{0, 0, 0, 0, 0, 0};
};

}  // namespace engine::sdl
