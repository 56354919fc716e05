#pragma once
// Upright rectangles drawn straight into an ARGB8888 surface: the canvas's fast path, for the
// backend's own sources (never included from its public headers). SDL's software renderer blends
// a fill or a scaled, tinted or flipped copy through per-pixel routines that decode every
// channel; these loops work on whole pixels, two channels per multiply, and give the same
// pictures within a few units per channel. Colours are straight alpha, as SDL's.

#include <SDL.h>

namespace engine::sdl::surface_draw {

// Half-open pixel bounds.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// The pixels a rectangle in float pixels covers as SDL's software renderer rounds it (origin and
// size truncated), inside the clip.
PixelRect coverage(const SDL_FRect& r, const PixelRect& clip);

// Fills the part of the surface in `r` (already clipped) with the colour.
void fill(SDL_Surface& dst, const PixelRect& r, SDL_Color color, SDL_BlendMode mode);

// A picture's pixels kept for the fast path, as the texture's user data.
struct Pixels {
    SDL_Surface* surface = nullptr;  // ARGB8888
    bool opaque = false;             // every pixel's alpha is 255
};

struct Copy {
    const Pixels* pixels = nullptr;
    SDL_Rect source{};  // inside the pixels
    SDL_Color modulate{255, 255, 255, 255};
    bool flipX = false;
    bool flipY = false;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
};

// Copies the source part over `to` (nearest pixel when scaled), inside the clip.
void copy(SDL_Surface& dst, const SDL_FRect& to, const PixelRect& clip, const Copy& c);

// An ARGB8888 copy of a surface for the fast path; null when SDL cannot convert it.
Pixels* pixelsOf(SDL_Surface* surface);
void release(Pixels* pixels);

// A texture with its pixels for the fast path when `keep`; the pixels go with the texture in
// destroyTexture.
SDL_Texture* createTexture(SDL_Renderer* renderer, SDL_Surface* surface, bool keep);
void destroyTexture(SDL_Texture* texture);
// The pixels a texture was made with, if kept.
const Pixels* pixelsOfTexture(SDL_Texture* texture);

}  // namespace engine::sdl::surface_draw
