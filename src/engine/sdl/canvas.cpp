/*
 * Draws a node tree into a 32-bit surface in memory and reads the result back. create() builds a
 * surface, a software renderer that targets it and a scene renderer that uses both; draw() paints
 * through them, and pixel() and savePng() read what the surface then holds.
 */
#include "engine/sdl/canvas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/sdl/sdl_handles.h"

namespace engine::sdl {

Result<std::unique_ptr<Canvas>> Canvas::create(int width, int height) {
    if (width <= 0 || height <= 0) return Error{"a canvas needs a size"};
    // Owned from here on, so an early return below lets the destructor release whatever was
    // already made.
    std::unique_ptr<Canvas> c(new Canvas);
    IMG_Init(IMG_INIT_PNG);
    c->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!c->surface_) return Error{sdlError()};
    c->renderer_ = SDL_CreateSoftwareRenderer(c->surface_);
    if (!c->renderer_) return Error{sdlError()};
    Result<std::unique_ptr<SceneRenderer>> scene = SceneRenderer::create(c->renderer_, c->surface_);
    if (!scene) return scene.error();
    c->scene_ = std::move(*scene);
    return c;
}

Canvas::~Canvas() {
    // Reverse order of creation: the scene renderer was given the other two, and the renderer
    // draws into the surface.
    scene_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

int Canvas::width() const {
    return surface_->w;
}

int Canvas::height() const {
    return surface_->h;
}

DrawStats Canvas::draw(const Node& root, Size world) {
    DrawStats stats = scene_->draw(root, ViewMapping(world, Size(width(), height())));
    // SDL may batch draw commands; presenting flushes them, so the surface is complete before it
    // is read.
    SDL_RenderPresent(renderer_);
    return stats;
}

Color4B Canvas::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width() || y >= height()) return Color4B(0, 0, 0, 255);
    Uint32 p = 0;
    // Rows lie pitch bytes apart, which may be more than width * 4.
    std::memcpy(&p, static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4, 4);
    uint8_t r = 0, g = 0, b = 0;
    SDL_GetRGB(p, surface_->format, &r, &g, &b);
    return Color4B(r, g, b, 255);
}

Result<void> Canvas::savePng(const std::string& path) const {
    if (IMG_SavePNG(surface_, path.c_str()) != 0) return Error{IMG_GetError()};
    return {};
}

}  // namespace engine::sdl
