#include "engine/sdl/view_mapping.h"

#include <algorithm>

namespace engine::sdl {

ViewMapping::ViewMapping(Size world, Size pixels) : world_(world), pixels_(pixels) {
    if (world.width <= 0 || world.height <= 0 || pixels.width <= 0 || pixels.height <= 0) return;
    scale_ = std::min(pixels.width / world.width, pixels.height / world.height);
    const double w = world.width * scale_;
    const double h = world.height * scale_;
    viewport_ = Rect((pixels.width - w) / 2, (pixels.height - h) / 2, w, h);
    // y flips: the world's bottom edge is the viewport's lower edge in pixels.
    transform_ = {scale_, 0, 0, -scale_, viewport_.origin.x, viewport_.origin.y + h};
}

Vec2 ViewMapping::toWorld(Vec2 pixel) const {
    if (scale_ <= 0) return Vec2();
    return transform_.inverse().apply(pixel);
}

}  // namespace engine::sdl
