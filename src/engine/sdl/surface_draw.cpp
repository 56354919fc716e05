/*
 * Fills and copies rectangles by reading and writing 32-bit pixels in memory, and keeps the pixel
 * copies that such copying reads from. fill and copy first cut their area to the surface, then
 * choose a loop by blend mode; both rest on the same small helpers that weigh channels and divide
 * by 255. Source pictures reach copy as Pixels, which createTexture hangs on a texture as its user
 * data and pixelsOfTexture looks up. A texture from createTexture has to end in destroyTexture, or
 * its kept pixels leak.
 */
#include "engine/sdl/surface_draw.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace engine::sdl::surface_draw {

namespace {

// x / 255 rounded, in each of the two 16-bit lanes (0x00FF00FF positions) of a product of bytes.
inline uint32_t div255Pair(uint32_t x) {
    // Each lane may hold at most 255 * 255 = 65025. Adding 128 gives 65153, adding its high byte
    // 254 gives 65407, and the shift leaves 255, so no lane carries into its neighbour.
    x += 0x00800080u;
    return ((x + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

inline uint32_t div255(uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// Pixels times k / 255, plus the premultiplied colour `pre`, from i on; the index reached.
inline int blendRun(uint32_t* p, int i, int n, uint32_t k, uint32_t pre) {
#if defined(__SSE2__)
    // Handles four pixels per step and leaves up to three at the end, or the whole run without
    // SSE2, so the caller must carry on from the returned index.
    const __m128i zero = _mm_setzero_si128();
    const __m128i factor = _mm_set1_epi16(static_cast<short>(k));
    const __m128i half = _mm_set1_epi16(128);
    const __m128i colour = _mm_set1_epi32(static_cast<int>(pre));
    auto lanes = [&](__m128i x) {
        // A product up to 65025 fits the lane only as an unsigned number, which is why the shifts
        // below are logical ones.
        x = _mm_add_epi16(_mm_mullo_epi16(x, factor), half);
        return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
    };
    for (; i + 4 <= n; i += 4) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i scaled =
            _mm_packus_epi16(lanes(_mm_unpacklo_epi8(d, zero)), lanes(_mm_unpackhi_epi8(d, zero)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), _mm_adds_epu8(scaled, colour));
    }
#else
    (void)p, (void)n, (void)k, (void)pre;
#endif
    return i;
}

// Every channel of the pixel times k / 255.
inline uint32_t scale(uint32_t p, uint32_t k) {
    return div255Pair((p & 0x00FF00FFu) * k) | (div255Pair(((p >> 8) & 0x00FF00FFu) * k) << 8);
}

// The colour channels times the alpha, the alpha kept.
inline uint32_t premultiply(uint32_t p, uint32_t a) {
    return (a << 24) | div255Pair((p & 0x00FF00FFu) * a) | (div255((p >> 8 & 0xFFu) * a) << 8);
}

// Adds the three colour channels, each stopping at 255, and keeps the destination's alpha. The
// source must already be premultiplied, as its alpha is not looked at.
inline uint32_t addSaturated(uint32_t d, uint32_t s) {
    uint32_t out = d & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t c = std::min<uint32_t>(255, ((d >> shift) & 0xFFu) + ((s >> shift) & 0xFFu));
        out |= c << shift;
    }
    return out;
}

inline uint32_t multiplied(uint32_t d, uint32_t s) {
    uint32_t out = d & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8)
        out |= div255(((d >> shift) & 0xFFu) * ((s >> shift) & 0xFFu)) << shift;
    return out;
}

inline uint32_t* row(SDL_Surface& s, int y) {
    // The pitch counts bytes and can exceed four times the width, so the row is found in bytes
    // before the cast.
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s.pixels) + y * s.pitch);
}

inline const uint32_t* row(const SDL_Surface& s, int y) {
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s.pixels) + y * s.pitch);
}

PixelRect surfaceBounds(const SDL_Surface& s, const PixelRect& r) {
    return {std::max(r.x0, 0), std::max(r.y0, 0), std::min(r.x1, s.w), std::min(r.y1, s.h)};
}

}  // namespace

PixelRect coverage(const SDL_FRect& r, const PixelRect& clip) {
    // Position and size are truncated separately: x = 10.7 with w = 5.6 covers pixels 10 to 14,
    // although the exact right edge is 16.3. A rectangle outside the clip comes out with its
    // bounds crossed, which empty() reports.
    const int x = static_cast<int>(r.x);
    const int y = static_cast<int>(r.y);
    const int w = static_cast<int>(r.w);
    const int h = static_cast<int>(r.h);
    return {std::max(x, clip.x0), std::max(y, clip.y0), std::min(x + w, clip.x1),
            std::min(y + h, clip.y1)};
}

void fill(SDL_Surface& dst, const PixelRect& area, SDL_Color color, SDL_BlendMode mode) {
    const PixelRect r = surfaceBounds(dst, area);
    if (r.empty()) return;
    const uint32_t a = color.a;
    const uint32_t straight =
        (a << 24) | (uint32_t{color.r} << 16) | (uint32_t{color.g} << 8) | color.b;
    // NONE and the multiplying mode take the colour as given, while BLEND and ADD need it already
    // weighted by its alpha.
    const uint32_t pre = premultiply(straight, a);
    const int n = r.x1 - r.x0;
    for (int y = r.y0; y < r.y1; ++y) {
        uint32_t* p = row(dst, y) + r.x0;
        switch (mode) {
            case SDL_BLENDMODE_NONE:
                std::fill(p, p + n, straight);
                break;
            case SDL_BLENDMODE_BLEND:
                if (a == 255) {
                    std::fill(p, p + n, straight);
                } else if (a > 0) {
                    const uint32_t inverse = 255 - a;
                    // The plain sum cannot carry between channels: the scaled pixel is at most 255
                    // - a and the premultiplied colour at most a. With a = 128, white over white
                    // gives 127 + 128 = 255. The loop finishes what blendRun left over.
                    for (int i = blendRun(p, 0, n, inverse, pre); i < n; ++i)
                        p[i] = scale(p[i], inverse) + pre;
                }
                break;
            case SDL_BLENDMODE_ADD:
                for (int i = 0; i < n; ++i)
                    p[i] = addSaturated(p[i], pre);
                break;
            default:
                for (int i = 0; i < n; ++i)
                    p[i] = multiplied(p[i], straight);
                break;
        }
    }
}

void copy(SDL_Surface& dst, const SDL_FRect& to, const PixelRect& clip, const Copy& c) {
    if (!c.pixels || !c.pixels->surface) return;
    const SDL_Surface& src = *c.pixels->surface;
    // The part of the source inside the picture, as SDL clips it.
    SDL_Rect s = c.source;
    const SDL_Rect all{0, 0, src.w, src.h};
    // Only the source shrinks here; the target keeps its full size, so what remains of the source
    // is stretched over all of it.
    if (!SDL_IntersectRect(&c.source, &all, &s)) return;
    const int x = static_cast<int>(to.x);
    const int y = static_cast<int>(to.y);
    const int w = static_cast<int>(to.w);
    const int h = static_cast<int>(to.h);
    if (w <= 0 || h <= 0) return;
    const PixelRect r = surfaceBounds(dst, coverage(to, clip));
    if (r.empty()) return;

    // Nearest source pixel of each destination pixel, from its centre (16.16 fixed point).
    const int64_t incX = (int64_t{s.w} << 16) / w;
    // Half a step is added to sample at pixel centres. For 4 source pixels over 8, the step is
    // 32768 and the first three columns give 16384, 49152 and 81920, which shift down to 0, 0 and
    // 1. Rounding the step down keeps the last index inside the source.
    const int64_t incY = (int64_t{s.h} << 16) / h;
    const int n = r.x1 - r.x0;
    // The column table is the same for each row, so it is worked out once; the buffer keeps its
    // capacity between calls, one per thread.
    static thread_local std::vector<int> columns;
    columns.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        // Counting from x rather than r.x0 keeps the picture in place when its left side is
        // clipped away.
        const int k = static_cast<int>((incX / 2 + incX * (r.x0 - x + i)) >> 16);
        columns[static_cast<size_t>(i)] = s.x + (c.flipX ? s.w - 1 - k : k);
    }

    const SDL_Color m = c.modulate;
    const bool tinted = m.r != 255 || m.g != 255 || m.b != 255;
    const bool faded = m.a != 255;
    // Without tint or fade, opaque pixels replace the destination under BLEND just as under NONE,
    // so the arithmetic per pixel can be skipped.
    const bool straightCopy =
        !tinted && !faded &&
        (c.mode == SDL_BLENDMODE_NONE || (c.mode == SDL_BLENDMODE_BLEND && c.pixels->opaque));
    // A step of exactly 65536 moves one source pixel per column, so the columns are consecutive
    // and a row can be copied as a block from columns[0]. Vertical scaling or flipping does not
    // matter, since the source row is chosen separately.
    const bool unscaled = !c.flipX && incX == 65536;
    for (int yy = r.y0; yy < r.y1; ++yy) {
        const int k = static_cast<int>((incY / 2 + incY * (yy - y)) >> 16);
        const uint32_t* in = row(src, s.y + (c.flipY ? s.h - 1 - k : k));
        uint32_t* out = row(dst, yy) + r.x0;
        if (straightCopy) {
            if (unscaled) {
                std::memcpy(out, in + columns[0], static_cast<size_t>(n) * 4);
            } else {
                for (int i = 0; i < n; ++i)
                    out[i] = in[columns[static_cast<size_t>(i)]];
            }
            continue;
        }
        for (int i = 0; i < n; ++i) {
            uint32_t p = in[columns[static_cast<size_t>(i)]];
            uint32_t a = p >> 24;
            if (faded) a = div255(a * m.a);
            if (tinted) {
                p = (div255(((p >> 16) & 0xFFu) * m.r) << 16) |
                    (div255(((p >> 8) & 0xFFu) * m.g) << 8) | div255((p & 0xFFu) * m.b);
            }
            // Tinting rebuilds only the colour bytes, so the alpha, faded or not, is put back here
            // for both cases.
            p = (p & 0x00FFFFFFu) | (a << 24);
            switch (c.mode) {
                case SDL_BLENDMODE_NONE:
                    out[i] = p;
                    break;
                case SDL_BLENDMODE_BLEND:
                    // Fully opaque pixels are stored and fully transparent ones leave the
                    // destination alone; only those between need the multiplications.
                    if (a == 255)
                        out[i] = p;
                    else if (a > 0)
                        out[i] = premultiply(p, a) + scale(out[i], 255 - a);
                    break;
                case SDL_BLENDMODE_ADD:
                    if (a > 0) out[i] = addSaturated(out[i], premultiply(p, a));
                    break;
                default:
                    out[i] = multiplied(out[i], p);
                    break;
            }
        }
    }
}

// The caller keeps the surface passed in; the result owns a separate converted copy and must go to
// release. One pixel with an alpha below 255 settles the opaque flag and ends the scan.
Pixels* pixelsOf(SDL_Surface* surface) {
    if (!surface) return nullptr;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!converted) return nullptr;
    bool opaque = true;
    for (int y = 0; y < converted->h && opaque; ++y) {
        const uint32_t* p = row(*converted, y);
        for (int x = 0; x < converted->w; ++x) {
            if ((p[x] >> 24) != 255) {
                opaque = false;
                break;
            }
        }
    }
    return new Pixels{converted, opaque};
}

void release(Pixels* pixels) {
    if (!pixels) return;
    SDL_FreeSurface(pixels->surface);
    delete pixels;
}

SDL_Texture* createTexture(SDL_Renderer* renderer, SDL_Surface* surface, bool keep) {
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    // If the conversion fails, the user data is null and the texture is still returned, so a
    // caller has to expect null from pixelsOfTexture even when it asked to keep the pixels.
    if (texture && keep) SDL_SetTextureUserData(texture, pixelsOf(surface));
    return texture;
}

void destroyTexture(SDL_Texture* texture) {
    if (!texture) return;
    // The pixels are reachable only through the texture, so they are released before it. Any user
    // data is taken to be a Pixels, so nothing else may be stored there on textures passed to this
    // function.
    release(static_cast<Pixels*>(SDL_GetTextureUserData(texture)));
    SDL_DestroyTexture(texture);
}

const Pixels* pixelsOfTexture(SDL_Texture* texture) {
    return texture ? static_cast<const Pixels*>(SDL_GetTextureUserData(texture)) : nullptr;
}

}  // namespace engine::sdl::surface_draw
