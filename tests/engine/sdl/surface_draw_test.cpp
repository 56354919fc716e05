/*
 * Draws the same scene twice, once through SDL's software renderer and once through the
 * surface_draw functions, and compares the two surfaces channel by channel. A table of cases
 * drives the comparison, and each case starts from two freshly painted backgrounds so no result
 * leaks into the next. The source picture is turned into a Pixels object once, shared by the copy
 * cases and released after the loop. A second test checks how the opaque flag is set and what a
 * null surface gives.
 */
#include "engine/sdl/surface_draw.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

namespace sd = engine::sdl::surface_draw;

constexpr int kSize = 24;

// Owns one 32-bit ARGB surface of kSize by kSize and frees it on destruction. In this format alpha
// sits at bit 24, red at 16, green at 8 and blue at 0, which the shifts in the painters rely on.
struct Surface {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
    ~Surface() { SDL_FreeSurface(s); }
    // The pitch counts bytes, so the row offset is added to a byte pointer before the cast to
    // 32-bit pixels. Coordinates are not checked; callers stay within 0 to kSize - 1.
    uint32_t& at(int x, int y) {
        return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x];
    }
};

// A background every case draws over: each pixel a different opaque colour.
void paintBackground(Surface& dst) {
    // The highest value is 23 * 10 = 230, so no channel spills into its neighbour.
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            dst.at(x, y) = 0xFF000000u | uint32_t(x * 10) << 16 | uint32_t(y * 10) << 8 | 90;
}

// A picture with every alpha from clear to opaque, and colours that differ by pixel.
Surface picture() {
    Surface p;
    // Alpha grows with x up to 23 * 11 = 253, so no pixel reaches 255. Red falls with y from 200
    // to 85 and never goes negative, which would corrupt the alpha bits.
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            p.at(x, y) = uint32_t(x * 11) << 24 | uint32_t(200 - y * 5) << 16 |
                         uint32_t(x * 7) << 8 | uint32_t(y * 9);
    return p;
}

// The largest difference of a channel between the two surfaces.
int largestDifference(Surface& a, Surface& b) {
    int most = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            for (int shift = 0; shift < 32; shift += 8) {
                // Both channels become int before the subtraction, since an unsigned difference
                // would wrap when b is the larger.
                const int d =
                    std::abs(int((a.at(x, y) >> shift) & 0xFF) - int((b.at(x, y) >> shift) & 0xFF));
                most = std::max(most, d);
            }
    return most;
}

// Both ways of drawing give the same picture as SDL's software renderer, within a few units
// per channel (rounding), for fills and copies in every blend mode, tinted, faded, scaled,
// flipped and clipped.
TEST(SurfaceDraw, FillsAndCopiesMatchSdlsSoftwareRenderer) {
    // Fill cases leave source empty and flip at none, as only the copy branch reads them. The
    // rectangle to may reach past the surface: the tinted copy starts at x 3 and is 24 wide, so it
    // overhangs the right edge by 3.
    struct Case {
        const char* what;
        bool copy;
        SDL_Color colour;
        SDL_BlendMode mode;
        SDL_FRect to;
        SDL_Rect source;
        SDL_RendererFlip flip;
        SDL_Rect clip;
    };
    const SDL_Rect all{0, 0, kSize, kSize};
    constexpr SDL_Color kWhite{255, 255, 255, 255};
    constexpr auto kBoth = SDL_RendererFlip(SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL);
    // clang-format off
    const Case cases[] = {
        {"opaque fill", false, {10, 200, 30, 255}, SDL_BLENDMODE_NONE, {2, 3, 10, 7}, {}, SDL_FLIP_NONE, all},
        {"blended fill", false, {250, 20, 130, 100}, SDL_BLENDMODE_BLEND, {0, 0, 24, 24}, {}, SDL_FLIP_NONE, all},
        {"fill at fractions", false, {250, 20, 130, 180}, SDL_BLENDMODE_BLEND, {1.6f, 2.4f, 9.7f, 5.2f}, {}, SDL_FLIP_NONE, all},
        {"additive fill", false, {120, 120, 120, 128}, SDL_BLENDMODE_ADD, {4, 4, 12, 12}, {}, SDL_FLIP_NONE, all},
        {"clipped fill", false, {0, 0, 0, 128}, SDL_BLENDMODE_BLEND, {0, 0, 24, 24}, {}, SDL_FLIP_NONE, {5, 6, 7, 8}},
        {"copy", true, kWhite, SDL_BLENDMODE_BLEND, {0, 0, 24, 24}, all, SDL_FLIP_NONE, all},
        {"tinted faded copy", true, {200, 100, 50, 160}, SDL_BLENDMODE_BLEND, {3, 1, 24, 24}, all, SDL_FLIP_NONE, all},
        {"additive copy", true, kWhite, SDL_BLENDMODE_ADD, {0, 0, 24, 24}, all, SDL_FLIP_NONE, all},
        {"copy without blending", true, kWhite, SDL_BLENDMODE_NONE, {2, 2, 12, 12}, {4, 4, 12, 12}, SDL_FLIP_NONE, all},
        {"stretched part", true, kWhite, SDL_BLENDMODE_BLEND, {1, 2, 22, 17}, {3, 5, 8, 6}, SDL_FLIP_NONE, all},
        {"shrunk and clipped", true, kWhite, SDL_BLENDMODE_BLEND, {-3, 2, 13, 9}, all, SDL_FLIP_NONE, {1, 1, 20, 9}},
        {"flipped both ways", true, kWhite, SDL_BLENDMODE_BLEND, {0, 0, 24, 24}, all, kBoth, all},
    };
    // clang-format on
    Surface source = picture();
    sd::Pixels* pixels = sd::pixelsOf(source.s);
    ASSERT_NE(pixels, nullptr);
    // The picture has no pixel with alpha 255, so the flag must be off and the copies have to
    // blend.
    EXPECT_FALSE(pixels->opaque);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Surface bySdl, byLoops;
        paintBackground(bySdl);
        paintBackground(byLoops);

        SDL_Renderer* r = SDL_CreateSoftwareRenderer(bySdl.s);
        ASSERT_NE(r, nullptr);
        SDL_RenderSetClipRect(r, &c.clip);
        if (c.copy) {
            SDL_Texture* t = SDL_CreateTextureFromSurface(r, source.s);
            // The texture's own blend mode, tint and alpha are set for every case, so nothing
            // depends on defaults taken from the surface.
            SDL_SetTextureBlendMode(t, c.mode);
            SDL_SetTextureColorMod(t, c.colour.r, c.colour.g, c.colour.b);
            SDL_SetTextureAlphaMod(t, c.colour.a);
            SDL_RenderCopyExF(r, t, &c.source, &c.to, 0, nullptr, c.flip);
            SDL_DestroyTexture(t);
        } else {
            SDL_SetRenderDrawBlendMode(r, c.mode);
            SDL_SetRenderDrawColor(r, c.colour.r, c.colour.g, c.colour.b, c.colour.a);
            SDL_RenderFillRectF(r, &c.to);
        }
        // The renderer may queue its commands, so they are flushed into bySdl's pixels before it
        // is destroyed and the surfaces are compared.
        SDL_RenderFlush(r);
        SDL_DestroyRenderer(r);

        // SDL gives a clip as position and size, while PixelRect takes its edges: {5, 6, 7, 8}
        // becomes {5, 6, 12, 14}.
        const sd::PixelRect clip{c.clip.x, c.clip.y, c.clip.x + c.clip.w, c.clip.y + c.clip.h};
        if (c.copy) {
            sd::Copy copy;
            copy.pixels = pixels;
            copy.source = c.source;
            copy.modulate = c.colour;
            copy.flipX = c.flip & SDL_FLIP_HORIZONTAL;
            copy.flipY = c.flip & SDL_FLIP_VERTICAL;
            copy.mode = c.mode;
            sd::copy(*byLoops.s, c.to, clip, copy);
        } else {
            sd::fill(*byLoops.s, sd::coverage(c.to, clip), c.colour, c.mode);
        }
        EXPECT_LE(largestDifference(bySdl, byLoops), 3);
    }
    sd::release(pixels);
}

TEST(SurfaceDraw, APictureIsOpaqueOnlyWhenEveryPixelIs) {
    Surface p;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            p.at(x, y) = 0xFF336699u;
    // The flag is read only after the surface has changed, so it must reflect the pixels as they
    // were at this call.
    sd::Pixels* opaque = sd::pixelsOf(p.s);
    // One pixel at alpha 254, in the last corner, is enough to lose the flag, so a scan that stops
    // early would fail here.
    p.at(kSize - 1, kSize - 1) = 0xFE336699u;
    sd::Pixels* notQuite = sd::pixelsOf(p.s);
    EXPECT_TRUE(opaque->opaque);
    EXPECT_FALSE(notQuite->opaque);
    sd::release(opaque);
    sd::release(notQuite);
    EXPECT_EQ(sd::pixelsOf(nullptr), nullptr);
}

}  // namespace
