#pragma once
// Canvas: pixels in memory drawn by SDL's software renderer through the window's scene renderer:
// how tests and benchmarks draw a node tree without a display.

#include <memory>
#include <string>

#include "base/result.h"
#include "engine/geometry.h"
#include "engine/sdl/scene_renderer.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace engine::sdl {

class Canvas {
public:
    [[nodiscard]] static Result<std::unique_ptr<Canvas>> create(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // The tree with its world (the visible area in design points) fitted to the canvas.
    DrawStats draw(const Node& root, Size world);
    // Opaque; black outside the canvas.
    Color4B pixel(int x, int y) const;
    int width() const;
    int height() const;
    [[nodiscard]] Result<void> savePng(const std::string& path) const;

    SceneRenderer& renderer() { return *scene_; }

private:
    Canvas() = default;

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SceneRenderer> scene_;
};

}  // namespace engine::sdl
