#pragma once
// A screenshot of the client's 1280 x 720 window, read at points of the 1920 x 1080 design area
// it shows at 2/3.

#include <cstddef>

#include "engine/geometry.h"
#include "engine/image_data.h"

namespace test {

struct WindowShot {
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;

    engine::ImageData image;

    engine::Color3B at(engine::Vec2 world) const {
        const int x = static_cast<int>(world.x * 2 / 3);
        const int y = static_cast<int>((1080 - world.y) * 2 / 3);
        const size_t i = (static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4;
        return engine::Color3B(image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]);
    }
};

}  // namespace test
