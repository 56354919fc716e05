#pragma once
// The running scene drawn in a real window on a virtual display of the test process's own
// (Xvfb), as `gameclient --window` draws it. Each picture is kept under
// build/test/views_pictures/ to be looked at and read back; its pixels are read at points of the
// 1920 x 1080 world that the 1280 x 720 window shows at 2/3.

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/image_data.h"
#include "engine/sdl/picture_file.h"
#include "engine/sdl/window.h"
#include "scoped_env.h"
#include "xvfb.h"

namespace test {

class WindowPictures {
public:
    // SDL keeps its first display for the life of the process, so the display lives as long.
    static XvfbDisplay& display() {
        static XvfbDisplay d;
        return d;
    }

    // The window, on the display; a failure when it does not open.
    void open() {
        env_.emplace_back(std::make_unique<ScopedEnv>("DISPLAY", display().name().c_str()));
        env_.emplace_back(std::make_unique<ScopedEnv>("WAYLAND_DISPLAY", nullptr));
        env_.emplace_back(std::make_unique<ScopedEnv>("SDL_VIDEODRIVER", nullptr));
        auto opened = engine::sdl::Window::open({});
        ASSERT_TRUE(opened) << opened.error().message;
        window_ = std::move(*opened);
    }
    void close() {
        window_.reset();
        env_.clear();
    }

    // Draws the scene into build/test/views_pictures/<name>.png and reads it back.
    engine::ImageData shoot(const std::string& name) {
        if (!window_) return {};
        window_->draw();
        const std::string dir = std::string(GAME_BINARY_DIR) + "/views_pictures";
        std::filesystem::create_directories(dir);
        const std::string file = dir + "/" + name + ".png";
        EXPECT_TRUE(window_->saveScreenshot(file));
        window_->present();
        auto shot = engine::sdl::readPictureFile(file);
        EXPECT_TRUE(shot) << shot.error().message;
        return shot ? std::move(*shot) : engine::ImageData{};
    }

    // The window pixel of a world point.
    static engine::Vec2 pixelOf(engine::Vec2 world) {
        return engine::Vec2(world.x * 2 / 3, (1080 - world.y) * 2 / 3);
    }
    // Black for a point off the picture.
    static engine::Color3B pixel(const engine::ImageData& shot, engine::Vec2 world) {
        const engine::Vec2 p = pixelOf(world);
        if (p.x < 0 || p.y < 0 || p.x >= shot.width || p.y >= shot.height) return {};
        const size_t i = (static_cast<size_t>(p.y) * static_cast<size_t>(shot.width) +
                          static_cast<size_t>(p.x)) *
                         4;
        return engine::Color3B(shot.rgba[i], shot.rgba[i + 1], shot.rgba[i + 2]);
    }

private:
    std::vector<std::unique_ptr<ScopedEnv>> env_;
    std::unique_ptr<engine::sdl::Window> window_;
};

}  // namespace test
