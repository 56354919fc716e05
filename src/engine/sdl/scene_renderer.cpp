#include "engine/sdl/scene_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "base/utf8.h"
#include "engine/clipping_node.h"
#include "engine/draw_node.h"
#include "engine/draw_order.h"
#include "engine/font_face.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "engine/particle_system.h"
#include "engine/progress_timer.h"
#include "engine/resource_manifest.h"
#include "engine/sdl/figure_motion.h"
#include "engine/sdl/node_kinds.h"
#include "engine/sdl/placeholder.h"
#include "engine/sdl/surface_draw.h"
#include "engine/skeleton_animation.h"
#include "engine/sprite.h"
#include "engine/sprite_frame_cache.h"
#include "engine/text_metrics.h"
#include "engine/ui/layout.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/rich_text.h"

namespace engine::sdl {

namespace {

// The border of a see-through placeholder, in pixels.
constexpr double kBorderPixels = 2;

// An axis-aligned box in pixels.
struct PixelBox {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    bool empty() const { return x1 <= x0 || y1 <= y0; }
    bool operator==(const PixelBox&) const = default;
};

PixelBox intersect(const PixelBox& a, const PixelBox& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

PixelBox boxOf(const Rect& r) {
    return {r.getMinX(), r.getMinY(), r.getMaxX(), r.getMaxY()};
}

// The corners of a node-space rectangle in pixels: top-left, top-right, bottom-right,
// bottom-left as drawn (node space is y up).
std::array<SDL_FPoint, 4> cornersOf(const AffineTransform& t, const Rect& r) {
    const Vec2 p[4] = {t.apply({r.getMinX(), r.getMaxY()}), t.apply({r.getMaxX(), r.getMaxY()}),
                       t.apply({r.getMaxX(), r.getMinY()}), t.apply({r.getMinX(), r.getMinY()})};
    std::array<SDL_FPoint, 4> out;
    for (int i = 0; i < 4; ++i)
        out[i] = {static_cast<float>(p[i].x), static_cast<float>(p[i].y)};
    return out;
}

// The box around n points; point(i) gives the i-th.
template <class F>
PixelBox boundsOf(size_t n, F point) {
    const SDL_FPoint first = point(0);
    PixelBox b{first.x, first.y, first.x, first.y};
    for (size_t i = 1; i < n; ++i) {
        const SDL_FPoint p = point(i);
        b.x0 = std::min(b.x0, double(p.x));
        b.y0 = std::min(b.y0, double(p.y));
        b.x1 = std::max(b.x1, double(p.x));
        b.y1 = std::max(b.y1, double(p.y));
    }
    return b;
}

// The rectangle of pixel corners (top-left, top-right, bottom-right, bottom-left, mirrored or
// not) that are upright; nothing when they are rotated or skewed.
std::optional<SDL_FRect> uprightRect(const std::array<SDL_FPoint, 4>& p) {
    constexpr float kEps = 1e-3f;
    auto eq = [](float a, float b) { return std::fabs(a - b) < kEps; };
    if (!eq(p[0].y, p[1].y) || !eq(p[1].x, p[2].x) || !eq(p[2].y, p[3].y) || !eq(p[3].x, p[0].x))
        return std::nullopt;
    return SDL_FRect{std::min(p[0].x, p[1].x), std::min(p[0].y, p[3].y), std::fabs(p[1].x - p[0].x),
                     std::fabs(p[3].y - p[0].y)};
}

PixelBox boundsOf(const std::array<SDL_FPoint, 4>& corners) {
    return boundsOf(4, [&](size_t i) { return corners[i]; });
}

AffineTransform translation(Vec2 offset) {
    return {1, 0, 0, 1, offset.x, offset.y};
}

// Pixels per node unit along the node's y axis: the size text is rendered at.
double verticalScale(const AffineTransform& t) {
    return std::hypot(t.c, t.d);
}

uint8_t mul(uint8_t a, uint8_t b) {
    return static_cast<uint8_t>((a * b + 127) / 255);
}

SDL_Color colorOf(Color3B c, uint8_t alpha) {
    return SDL_Color{c.r, c.g, c.b, alpha};
}

Color3B tint(Color3B c, Color3B by) {
    return Color3B(mul(c.r, by.r), mul(c.g, by.g), mul(c.b, by.b));
}

SDL_BlendMode blendModeOf(BlendFunc f) {
    if (f.dst == BlendFactor::One) return SDL_BLENDMODE_ADD;
    if (f == BlendFunc::disable()) return SDL_BLENDMODE_NONE;
    // The package's pictures are drawn with straight alpha whichever alpha form the node names.
    return SDL_BLENDMODE_BLEND;
}

// A picture to draw: a texture and the part of it in its pixels, or a placeholder's name.
struct Picture {
    const PictureTexture* texture = nullptr;
    Rect source;       // in the texture's pixels, origin top-left
    Size pictureSize;  // the picture's own size, as the manifest gives it
    std::string_view name;
};

// Texture coordinates of a sub-rectangle of the picture (in picture pixels, y up from its
// bottom edge).
struct UV {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

}  // namespace

// One draw(): the per-node contexts and the SDL state of the pass.
class SceneRenderer::Pass {
public:
    struct Context;
    // Draws a node of the kind the function was found for.
    using DrawFn = void (*)(Pass&, const Node&, const Context&);
    // What a node clips its children to: a rectangle in its node space, and a child of its own
    // that is not drawn (a clipping node's stencil). With `onlyChild` the rectangle clips that
    // child alone (a loading bar's picture, not the text on the bar).
    struct ChildClip {
        std::optional<Rect> rect;
        const Node* hiddenChild = nullptr;
        const Node* onlyChild = nullptr;
    };
    using ClipFn = ChildClip (*)(const Node&);
    // A node type's functions; null where its kind has none.
    struct KindFns {
        DrawFn draw = nullptr;
        ClipFn clip = nullptr;
    };

    struct Context {
        AffineTransform toPixels;
        PixelBox clip;       // where the node may draw
        PixelBox childClip;  // where its children may draw
        bool hidden = false;
        KindFns kind;
        const Node* hiddenChild = nullptr;
        const Node* clippedChild = nullptr;  // the one child that draws inside clippedChildClip
        PixelBox clippedChildClip;
    };

    Pass(SceneRenderer& owner, const Node& root, const ViewMapping& mapping)
        : owner_(owner),
          r_(owner.renderer_),
          target_(owner.target_),
          root_(root),
          mapping_(mapping) {
        viewport_ = boxOf(mapping.viewport());
    }

    DrawStats run() {
        const std::vector<const Node*> order = drawOrder(root_);
        // What lies under the last node that paints the whole target opaquely never shows.
        size_t first = 0;
        if (target_ && viewport_.x0 <= 0 && viewport_.y0 <= 0 && viewport_.x1 >= target_->w &&
            viewport_.y1 >= target_->h) {
            first = order.size();
            while (first > 0 && !coversTarget(*order[first - 1]))
                --first;
        }
        if (first == 0) {
            SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
            SDL_RenderClear(r_);
        } else {
            --first;
        }
        for (size_t i = first; i < order.size(); ++i) {
            const Node* node = order[i];
            const Context& c = context(*node);
            if (c.hidden || c.clip.empty() || !c.kind.draw) continue;
            const size_t before = stats_.drawCalls;
            c.kind.draw(*this, *node, c);
            if (stats_.drawCalls > before) ++stats_.nodesDrawn;
        }
        SDL_RenderSetClipRect(r_, nullptr);
        return stats_;
    }

private:
    // The node kind a draw or clip function takes.
    template <class Kind, class R, class... Args>
    static std::type_identity<Kind> kindTaken(R (Pass::*)(const Kind&, Args...));
    template <class Kind, class R, class... Args>
    static std::type_identity<Kind> kindTaken(R (*)(const Kind&, Args...));
    template <auto F>
    using KindTaken = typename decltype(kindTaken(F))::type;

    // A table row for a draw member; the table calls it only for nodes of its kind.
    template <auto Draw>
    static constexpr auto drawn() {
        using Kind = KindTaken<Draw>;
        return kindFn<Kind>(DrawFn{[](Pass& pass, const Node& node, const Context& c) {
            (pass.*Draw)(static_cast<const Kind&>(node), c);
        }});
    }
    template <auto Clip>
    static constexpr auto clipping() {
        using Kind = KindTaken<Clip>;
        return kindFn<Kind>(
            ClipFn{[](const Node& node) { return Clip(static_cast<const Kind&>(node)); }});
    }

    // The functions of a node's type, found once for the renderer (KindCache).
    const KindFns& kindOf(const Node& node);
    // The functions of the most derived drawing and clipping kinds the node is.
    static KindFns kindFnsOf(const Node& node) {
        // What each kind draws; nodes of other kinds draw nothing of their own.
        static constexpr NodeKinds kDraws{
            drawn<&Pass::drawSprite>(),     drawn<&Pass::drawLabel>(),
            drawn<&Pass::drawRichText>(),   drawn<&Pass::drawLayerColor>(),
            drawn<&Pass::drawBackground>(), drawn<&Pass::drawShapes>(),
            drawn<&Pass::drawSkeleton>(),   drawn<&Pass::drawParticles>(),
        };
        // What each kind clips its children to; nodes of other kinds clip nothing.
        static constexpr NodeKinds kClips{
            clipping<&Pass::clipOfWidget>(),
            clipping<&Pass::clipOfLoadingBar>(),
            clipping<&Pass::clipOfProgressTimer>(),
            clipping<&Pass::clipOfClippingNode>(),
        };
        return {kDraws.find(node), kClips.find(node)};
    }

    const Context& context(const Node& node) {
        if (auto it = contexts_.find(&node); it != contexts_.end()) return it->second;
        Context c;
        const Node* parent = node.getParent();
        if (&node == &root_ || !parent) {
            c.toPixels = mapping_.transform() * node.getNodeToWorldTransform();
            c.clip = viewport_;
        } else {
            // References into an unordered_map survive its rehashing.
            const Context& p = context(*parent);
            c.toPixels = p.toPixels * node.getNodeToParentTransform();
            c.clip = p.clippedChild == &node ? p.clippedChildClip : p.childClip;
            c.hidden = p.hidden || p.hiddenChild == &node;
        }
        c.kind = kindOf(node);
        c.childClip = c.clip;
        if (c.kind.clip) {
            const ChildClip clip = c.kind.clip(node);
            c.hiddenChild = clip.hiddenChild;
            if (clip.rect) {
                const PixelBox box = intersect(c.clip, boundsOf(cornersOf(c.toPixels, *clip.rect)));
                if (clip.onlyChild) {
                    c.clippedChild = clip.onlyChild;
                    c.clippedChildClip = box;
                } else {
                    c.childClip = box;
                }
            }
        }
        return contexts_.emplace(&node, c).first->second;
    }

    // Whether the node paints every pixel of the target surface opaquely: an opaque colour
    // layer or an opaque picture, upright, unclipped, over all of it. Asked only of a target
    // that the viewport covers.
    bool coversTarget(const Node& node) {
        const Context& c = context(node);
        if (c.hidden || !c.kind.draw || !(c.clip == viewport_)) return false;
        Rect r;
        if (const auto* layer = dynamic_cast<const LayerColor*>(&node)) {
            if (layer->getFill().a != 255) return false;
            r = Rect(Vec2(), layer->getContentSize());
        } else if (const auto* s = dynamic_cast<const Sprite*>(&node)) {
            if (!s->hasPicture() || s->isScale9Enabled() || s->getDisplayedOpacity() != 255 ||
                blendModeOf(s->getBlendFunc()) == SDL_BLENDMODE_ADD)
                return false;
            const Picture p = pictureOf(s->getTexture(), s->getSpriteFrame(), s->getPictureName());
            const surface_draw::Pixels* pixels =
                p.texture ? surface_draw::pixelsOfTexture(p.texture->texture) : nullptr;
            if (!pixels || !pixels->opaque) return false;
            r = Rect(Vec2(), s->getContentSize());
        } else {
            return false;
        }
        const std::optional<SDL_FRect> dst = uprightRect(cornersOf(c.toPixels, r));
        if (!dst) return false;
        const surface_draw::PixelRect whole{0, 0, target_->w, target_->h};
        const surface_draw::PixelRect covered = surface_draw::coverage(*dst, whole);
        return covered.x0 == 0 && covered.y0 == 0 && covered.x1 == whole.x1 &&
               covered.y1 == whole.y1;
    }

    // --- Clipping -----------------------------------------------------------------------------

    static ChildClip clipOfWidget(const Widget& w) {
        if (!w.isClippingEnabled()) return {};
        return {Rect(Vec2(), w.getContentSize())};
    }
    static ChildClip clipOfLoadingBar(const LoadingBar& bar) {
        return {bar.getShownRect(), nullptr, bar.getRenderer()};
    }
    static ChildClip clipOfProgressTimer(const ProgressTimer& timer) {
        return {timer.getShownRect()};
    }
    static ChildClip clipOfClippingNode(const ClippingNode& clipper) {
        const Node* stencil = clipper.getStencil();
        if (stencil && !clipper.isInverted()) return {stencil->getBoundingBox(), stencil};
        return {std::nullopt, stencil};
    }

    // --- Geometry -----------------------------------------------------------------------------

    void useClip(const PixelBox& clip) {
        if (clipSet_ && clip == clip_) return;
        clip_ = clip;
        clipSet_ = true;
        const int x0 = static_cast<int>(std::floor(clip.x0));
        const int y0 = static_cast<int>(std::floor(clip.y0));
        SDL_Rect rect{x0, y0, static_cast<int>(std::ceil(clip.x1)) - x0,
                      static_cast<int>(std::ceil(clip.y1)) - y0};
        SDL_RenderSetClipRect(r_, &rect);
    }

    // Draws triangles; nothing when they lie outside the clip.
    void geometry(const Context& c, SDL_Texture* texture, const SDL_Vertex* vertices, size_t n,
                  const int* indices, size_t indexCount) {
        if (intersect(boundsOf(n, [&](size_t i) { return vertices[i].position; }), c.clip).empty())
            return;
        useClip(c.clip);
        if (!texture) SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(r_, texture, vertices, static_cast<int>(n), indices,
                           static_cast<int>(indexCount));
        sdlPending_ = true;
        ++stats_.drawCalls;
    }

    // An upright quad of one colour (neither rotated nor skewed: most of a screen) as a filled
    // or copied rectangle, which SDL draws far faster than triangles, above all in software.
    // False when the quad is not one.
    bool uprightQuad(const Context& c, const std::array<SDL_FPoint, 4>& p, SDL_Texture* texture,
                     UV uv, const std::array<SDL_Color, 4>& colors) {
        auto same = [](SDL_Color a, SDL_Color b) {
            return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
        };
        if (!same(colors[0], colors[1]) || !same(colors[0], colors[2]) ||
            !same(colors[0], colors[3]))
            return false;
        const std::optional<SDL_FRect> upright = uprightRect(p);
        if (!upright) return false;
        const SDL_FRect dst = *upright;
        if (dst.w <= 0 || dst.h <= 0) return true;
        const PixelBox box{dst.x, dst.y, dst.x + dst.w, dst.y + dst.h};
        if (intersect(box, c.clip).empty()) return true;
        const SDL_Color col = colors[0];
        if (!texture) {
            if (target_) {
                flushSdl();
                surface_draw::fill(*target_, surface_draw::coverage(dst, targetClip(c)), col,
                                   col.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            } else {
                useClip(c.clip);
                // An opaque fill needs no blending.
                SDL_SetRenderDrawBlendMode(r_,
                                           col.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(r_, col.r, col.g, col.b, col.a);
                SDL_RenderFillRectF(r_, &dst);
                sdlPending_ = true;
            }
            ++stats_.drawCalls;
            return true;
        }
        int tw = 0, th = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
        // A mirrored quad or reversed texture coordinates flip the copy; both cancel out.
        const bool flipX = (p[0].x > p[1].x) != (uv.u0 > uv.u1);
        const bool flipY = (p[0].y > p[3].y) != (uv.v0 > uv.v1);
        const SDL_Rect src{static_cast<int>(std::lround(std::min(uv.u0, uv.u1) * tw)),
                           static_cast<int>(std::lround(std::min(uv.v0, uv.v1) * th)),
                           static_cast<int>(std::lround(std::fabs(uv.u1 - uv.u0) * tw)),
                           static_cast<int>(std::lround(std::fabs(uv.v1 - uv.v0) * th))};
        if (src.w <= 0 || src.h <= 0) return true;
        if (const surface_draw::Pixels* pixels =
                target_ ? surface_draw::pixelsOfTexture(texture) : nullptr) {
            flushSdl();
            surface_draw::Copy copy;
            copy.pixels = pixels;
            copy.source = src;
            copy.modulate = col;
            copy.flipX = flipX;
            copy.flipY = flipY;
            SDL_GetTextureBlendMode(texture, &copy.mode);
            surface_draw::copy(*target_, dst, targetClip(c), copy);
        } else {
            useClip(c.clip);
            SDL_SetTextureColorMod(texture, col.r, col.g, col.b);
            SDL_SetTextureAlphaMod(texture, col.a);
            const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
            SDL_RenderCopyExF(r_, texture, &src, &dst, 0, nullptr,
                              static_cast<SDL_RendererFlip>(flip));
            sdlPending_ = true;
        }
        ++stats_.drawCalls;
        return true;
    }

    // Before drawing straight into the target: what SDL holds is drawn first.
    void flushSdl() {
        if (!sdlPending_) return;
        SDL_RenderFlush(r_);
        sdlPending_ = false;
    }

    // The node's clip in whole pixels, as useClip gives it to SDL.
    static surface_draw::PixelRect targetClip(const Context& c) {
        return {static_cast<int>(std::floor(c.clip.x0)), static_cast<int>(std::floor(c.clip.y0)),
                static_cast<int>(std::ceil(c.clip.x1)), static_cast<int>(std::ceil(c.clip.y1))};
    }

    // A quad from its pixel corners (top-left, top-right, bottom-right, bottom-left).
    void quad(const Context& c, const std::array<SDL_FPoint, 4>& p, SDL_Texture* texture, UV uv,
              const std::array<SDL_Color, 4>& colors) {
        if (uprightQuad(c, p, texture, uv, colors)) return;
        // Texture modulation is for the upright path; geometry carries its colour per vertex.
        if (texture) {
            SDL_SetTextureColorMod(texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(texture, 255);
        }
        const SDL_FPoint t[4] = {{uv.u0, uv.v0}, {uv.u1, uv.v0}, {uv.u1, uv.v1}, {uv.u0, uv.v1}};
        SDL_Vertex v[4];
        for (int i = 0; i < 4; ++i)
            v[i] = SDL_Vertex{p[i], colors[i], t[i]};
        static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
        geometry(c, texture, v, 4, kIndices, 6);
    }

    void quad(const Context& c, const AffineTransform& t, const Rect& r, SDL_Texture* texture,
              UV uv, SDL_Color color) {
        quad(c, cornersOf(t, r), texture, uv, {color, color, color, color});
    }

    void fillRect(const Context& c, const Rect& r, SDL_Color color) {
        if (color.a == 0 || r.empty()) return;
        quad(c, c.toPixels, r, nullptr, {}, color);
    }

    void line(const Context& c, Vec2 from, Vec2 to, double width, SDL_Color color) {
        pixelLine(c.toPixels.apply(from), c.toPixels.apply(to), width * verticalScale(c.toPixels),
                  c, color);
    }

    // A line between two pixel points, that many pixels wide.
    void pixelLine(Vec2 a, Vec2 b, double pixels, const Context& c, SDL_Color color) {
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        if (length <= 0 || color.a == 0) return;
        // At least a pixel wide, so hairlines show at any scale.
        const double half = std::max(0.5, pixels / 2);
        const Vec2 n((a.y - b.y) / length * half, (b.x - a.x) / length * half);
        auto pt = [](Vec2 p) {
            return SDL_FPoint{static_cast<float>(p.x), static_cast<float>(p.y)};
        };
        quad(c, {pt(a + n), pt(b + n), pt(b - n), pt(a - n)}, nullptr, {},
             {color, color, color, color});
    }

    // --- Pictures -----------------------------------------------------------------------------

    Picture pictureOf(const Texture2D* texture, const SpriteFrame* frame, std::string_view name) {
        Picture p;
        p.name = name;
        if (frame && frame->getTexture()) {
            p.pictureSize = frame->getOriginalSize();
            p.texture = owner_.textures_.find(frame->getTexture()->getName());
            if (p.texture) {
                // The frame's rectangle is in the sheet's pixels as the manifest sizes it.
                const Size sheet = frame->getTexture()->getContentSize();
                const double sx = sheet.width > 0 ? p.texture->width / sheet.width : 1;
                const double sy = sheet.height > 0 ? p.texture->height / sheet.height : 1;
                const Rect& f = frame->getRect();
                p.source =
                    Rect(f.origin.x * sx, f.origin.y * sy, f.size.width * sx, f.size.height * sy);
            }
        } else if (texture) {
            p.pictureSize = texture->getContentSize();
            p.texture = owner_.textures_.find(texture->getName());
            if (p.texture) p.source = Rect(0, 0, p.texture->width, p.texture->height);
        }
        return p;
    }

    Picture pictureNamed(std::string_view name, PictureSource source) {
        if (source == PictureSource::Frame) {
            Ref<SpriteFrame> frame = SpriteFrameCache::instance().getSpriteFrameByName(name);
            return pictureOf(nullptr, frame.get(), name);
        }
        Picture p;
        p.name = name;
        if (std::optional<std::string> file = ResourceManifest::instance().resolvePicture(name)) {
            p.pictureSize = ResourceManifest::instance().pictureSize(*file).value_or(Size());
            p.texture = owner_.textures_.find(*file);
            if (p.texture) p.source = Rect(0, 0, p.texture->width, p.texture->height);
        }
        return p;
    }

    // Texture coordinates of a part of the picture (picture pixels, y up), flipped as asked.
    static UV uvOf(const Picture& p, double x0, double y0, double x1, double y1, bool flipX,
                   bool flipY) {
        const double pw = p.pictureSize.width > 0 ? p.pictureSize.width : p.source.size.width;
        const double ph = p.pictureSize.height > 0 ? p.pictureSize.height : p.source.size.height;
        const double tw = p.texture->width;
        const double th = p.texture->height;
        auto u = [&](double x) {
            if (flipX) x = pw - x;
            return static_cast<float>((p.source.origin.x + x / pw * p.source.size.width) / tw);
        };
        auto v = [&](double y) {
            if (flipY) y = ph - y;
            return static_cast<float>((p.source.origin.y + (1 - y / ph) * p.source.size.height) /
                                      th);
        };
        return {u(x0), v(y1), u(x1), v(y0)};
    }

    // Draws the picture over the rectangle; nine-sliced when insets are given.
    void drawPicture(const Context& c, const AffineTransform& t, const Picture& p, const Rect& r,
                     Color3B color, uint8_t alpha, bool flipX, bool flipY,
                     std::optional<Rect> insets, SDL_BlendMode blend = SDL_BLENDMODE_BLEND) {
        if (alpha == 0 || r.empty()) return;
        if (!p.texture) {
            ++stats_.placeholders;
            return drawPlaceholder(c, t, r, p.name, placeholderCaption(p.name), color, alpha);
        }
        SDL_SetTextureBlendMode(p.texture->texture, blend);
        const SDL_Color col = colorOf(color, alpha);
        const double pw = p.pictureSize.width > 0 ? p.pictureSize.width : p.source.size.width;
        const double ph = p.pictureSize.height > 0 ? p.pictureSize.height : p.source.size.height;
        if (!insets || insets->empty() || pw <= 0 || ph <= 0) {
            quad(c, t, r, p.texture->texture, uvOf(p, 0, 0, pw, ph, flipX, flipY), col);
            return;
        }
        // Columns and rows of the nine parts: caps keep their size (shrunk together when the
        // rectangle is smaller than both caps), the middle stretches.
        auto splits = [](double inset, double middle, double picture, double size) {
            double lo = inset, hi = std::max(0.0, picture - inset - middle);
            if (lo + hi > size && lo + hi > 0) {
                const double k = size / (lo + hi);
                lo *= k;
                hi *= k;
            }
            return std::array<std::array<double, 4>, 2>{
                {{0, inset, inset + middle, picture}, {0, lo, size - hi, size}}};
        };
        const auto xs = splits(insets->origin.x, insets->size.width, pw, r.size.width);
        const auto ys = splits(insets->origin.y, insets->size.height, ph, r.size.height);
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                const Rect part(r.origin.x + xs[1][i], r.origin.y + ys[1][j],
                                xs[1][i + 1] - xs[1][i], ys[1][j + 1] - ys[1][j]);
                if (part.empty()) continue;
                quad(c, t, part, p.texture->texture,
                     uvOf(p, xs[0][i], ys[0][j], xs[0][i + 1], ys[0][j + 1], flipX, flipY), col);
            }
        }
    }

    // A box in the colour of the name, tinted, with the caption in its top-left corner. A
    // see-through box is filled at half its opacity inside a border of the full one, so that what
    // lies under it shows.
    enum class Fill { Solid, SeeThrough };
    void drawPlaceholder(const Context& c, const AffineTransform& t, const Rect& r,
                         std::string_view name, std::string_view caption, Color3B color,
                         uint8_t alpha, Fill kind = Fill::Solid) {
        const Color3B base = placeholderColor(name);
        const std::array<SDL_FPoint, 4> corners = cornersOf(t, r);
        const SDL_Color full = colorOf(tint(base, color), alpha);
        const SDL_Color fill = kind == Fill::Solid ? full : colorOf(tint(base, color), alpha / 2);
        quad(c, corners, nullptr, {}, {fill, fill, fill, fill});
        if (kind == Fill::SeeThrough) {
            for (int i = 0; i < 4; ++i) {
                const SDL_FPoint a = corners[i];
                const SDL_FPoint b = corners[(i + 1) % 4];
                pixelLine({a.x, a.y}, {b.x, b.y}, kBorderPixels, c, full);
            }
        }
        // The part that shows: a picture larger than the screen keeps its caption in sight.
        const PixelBox box = intersect(boundsOf(corners), c.clip);

        // The caption, upright in pixels in the top-left corner of that part (a button's title
        // sits in the middle); a caption wider than the part shrinks to fit, down to half its
        // size, and a part too small even for that shows none.
        if (caption.empty()) return;
        TextStyle style;
        style.pixelSize = kCaptionPixels;
        const TextTexture* text = owner_.text_->render(caption, style);
        constexpr double kMargin = 3;
        constexpr double kSmallest = 0.5;
        if (!text || text->width <= 0) return;
        const double fit = std::min(1.0, (box.x1 - box.x0 - 2 * kMargin) / text->width);
        if (fit < kSmallest || text->height * fit + 2 * kMargin > box.y1 - box.y0) return;
        const float x = static_cast<float>(box.x0 + kMargin);
        const float y = static_cast<float>(box.y0 + kMargin);
        const float w = static_cast<float>(text->width * fit);
        const float h = static_cast<float>(text->height * fit);
        const SDL_Color ink = colorOf(captionColor(base), alpha);
        quad(c, {SDL_FPoint{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, text->texture, {},
             {ink, ink, ink, ink});
    }

    void drawSprite(const Sprite& s, const Context& c) {
        if (!s.hasPicture()) return;
        const uint8_t alpha = s.getDisplayedOpacity();
        const Picture p = pictureOf(s.getTexture(), s.getSpriteFrame(), s.getPictureName());
        std::optional<Rect> insets;
        if (s.isScale9Enabled()) insets = s.getCapInsets();
        drawPicture(c, c.toPixels, p, Rect(Vec2(), s.getContentSize()), s.getDisplayedColor(),
                    alpha, s.isFlippedX(), s.isFlippedY(), insets, blendModeOf(s.getBlendFunc()));
    }

    // A skeleton as the see-through box of its bounds around its origin, in the colour of its
    // name, with the current animation's name: effects as large as the screen leave it readable.
    void drawSkeleton(const SkeletonAnimation& s, const Context& c) {
        const Rect& bounds = s.getData().getBounds();
        const uint8_t alpha = s.getDisplayedOpacity();
        if (alpha == 0 || bounds.empty()) return;
        const std::string animation = s.getCurrentAnimationName();
        if (const PictureTexture* figure =
                owner_.textures_.find(TextureStore::pngNameFor(s.getFile()))) {
            return drawFigure(s, c, *figure, bounds, animation, alpha);
        }
        ++stats_.placeholders;
        drawPlaceholder(c, c.toPixels, bounds, s.getData().getName(), animation,
                        s.getDisplayedColor(), alpha, Fill::SeeThrough);
    }

    // The figure over the bounds, posed about the skeleton's origin (its foot) for the time of
    // the playing animation; a flash adds a brightened copy.
    void drawFigure(const SkeletonAnimation& s, const Context& c, const PictureTexture& figure,
                    const Rect& bounds, const std::string& animation, uint8_t alpha) {
        FigurePose pose;
        if (Ref<TrackEntry> entry = s.getCurrent(0))
            pose = figurePose(figureMoveOf(animation), entry->getPassTime(), entry->getDuration());
        const double height = bounds.size.height;
        const double turn = pose.turnDegrees * std::numbers::pi / 180;
        const AffineTransform place{1, 0, 0, 1, pose.dx * height, pose.dy * height};
        const AffineTransform rotate{
            std::cos(turn), std::sin(turn), -std::sin(turn), std::cos(turn), 0, 0};
        const AffineTransform stretch{1, 0, 0, pose.scaleY, 0, 0};
        const AffineTransform t = c.toPixels * place * rotate * stretch;
        Picture p;
        p.texture = &figure;
        p.source = Rect(0, 0, figure.width, figure.height);
        p.pictureSize = bounds.size;
        p.name = s.getFile();
        const auto shown =
            static_cast<uint8_t>(std::lround(alpha * std::clamp(pose.opacity, 0.0, 1.0)));
        drawPicture(c, t, p, bounds, s.getDisplayedColor(), shown, false, false, std::nullopt);
        if (pose.flash > 0.05) {
            const auto glow =
                static_cast<uint8_t>(std::lround(shown * 0.6 * std::min(1.0, pose.flash)));
            drawPicture(c, t, p, bounds, s.getDisplayedColor(), glow, false, false, std::nullopt,
                        SDL_BLENDMODE_ADD);
        }
    }

    // A particle system as a small diamond at its position, in the colour of its file's name,
    // the same size at any scale.
    void drawParticles(const ParticleSystem& p, const Context& c) {
        const uint8_t alpha = p.getDisplayedOpacity();
        if (alpha == 0) return;
        const Vec2 at = c.toPixels.apply(p.getAnchorPointInPoints());
        const float x = static_cast<float>(at.x);
        const float y = static_cast<float>(at.y);
        constexpr float r = kParticleMarkerPixels / 2.0f;
        const SDL_Color col =
            colorOf(tint(placeholderColor(p.getFile()), p.getDisplayedColor()), alpha);
        quad(c, {SDL_FPoint{x, y - r}, {x + r, y}, {x, y + r}, {x - r, y}}, nullptr, {},
             {col, col, col, col});
    }

    // --- Text ---------------------------------------------------------------------------------

    // Draws a rendered line with its left edge at x, centred on the line box's middle.
    void drawText(const Context& c, const AffineTransform& t, const TextTexture& text, double x,
                  double middle, double unit, SDL_Color color) {
        const double w = text.width * unit;
        const double h = text.height * unit;
        quad(c, t, Rect(x, middle - h / 2, w, h), text.texture, {}, color);
    }

    void drawLabel(const Label& l, const Context& c) {
        const std::vector<TextLine>& lines = l.getLines();
        if (lines.empty()) return;
        const Color4B textColor = l.getTextColor();
        if (mul(textColor.a, l.getDisplayedOpacity()) == 0) return;
        const bool bitmap = l.getKind() == Label::Kind::BMFont;
        const double fontSize = bitmap ? l.getLineHeight() : l.getFontSize();
        const double pixels = fontSize * verticalScale(c.toPixels);
        if (fontSize <= 0 || pixels < 1) return;
        TextStyle style;
        style.font = l.getKind() == Label::Kind::TTF ? l.getFontFile() : std::string();
        style.pixelSize = static_cast<int>(std::lround(pixels));
        style.bold = l.isBold();
        const double unit = fontSize / style.pixelSize;

        // Letters made by getLetter carry their own colour, scale and visibility: the label
        // draws a character at a time where its letter stands.
        std::vector<std::string_view> chars;
        for (const TextLine& line : lines)
            for (std::string_view ch : utf8Chars(line.text))
                chars.push_back(ch);
        std::vector<const Sprite*> letters;
        for (const Ref<Node>& child : l.getProtectedChildren())
            if (const auto* letter = dynamic_cast<const Sprite*>(child.get()))
                letters.push_back(letter);
        if (!letters.empty() && letters.size() == chars.size()) {
            for (size_t i = 0; i < chars.size(); ++i) {
                const Sprite& letter = *letters[i];
                if (!letter.isVisible()) continue;
                drawTextLine(l, c, c.toPixels * letter.getNodeToParentTransform(),
                             std::string(chars[i]), Rect(Vec2(), letter.getContentSize()), style,
                             unit, letter.getDisplayedColor(), letter.getDisplayedOpacity());
            }
            return;
        }
        // Letter spacing parts the characters of a TrueType line as the label laid them out.
        const double spacing = l.getAdditionalKerning();
        const std::string face = faceName(l.getFontFile(), l.isBold());
        for (size_t i = 0; i < lines.size(); ++i) {
            const Rect box = l.getLineRect(i);
            if (spacing == 0 || bitmap) {
                drawTextLine(l, c, c.toPixels, lines[i].text, box, style, unit,
                             l.getDisplayedColor(), l.getDisplayedOpacity());
                continue;
            }
            double x = box.getMinX();
            for (std::string_view ch : utf8Chars(lines[i].text)) {
                const double advance = fontMetrics().advance(utf8Decode(ch), face, fontSize);
                drawTextLine(l, c, c.toPixels, std::string(ch),
                             Rect(x, box.origin.y, advance, box.size.height), style, unit,
                             l.getDisplayedColor(), l.getDisplayedOpacity());
                x += advance + spacing;
            }
        }
    }

    // A line (or a letter) of a label aligned in its box, with the label's skew, shadow and
    // outline, in its text colour tinted by `shown`.
    void drawTextLine(const Label& l, const Context& c, AffineTransform t, const std::string& line,
                      const Rect& box, const TextStyle& style, double unit, Color3B shown,
                      uint8_t opacity) {
        const Color4B textColor = l.getTextColor();
        const uint8_t alpha = mul(textColor.a, opacity);
        if (alpha == 0 || line.empty()) return;
        const TextTexture* text = owner_.text_->render(line, style);
        if (!text) return;
        const SDL_Color color = colorOf(tint(textColor.rgb(), shown), alpha);
        const double middle = box.origin.y + box.size.height / 2;
        const double w = text->width * unit;
        double x = box.getMinX();
        if (l.getHorizontalAlignment() == TextHAlignment::Center)
            x = box.origin.x + (box.size.width - w) / 2;
        if (l.getHorizontalAlignment() == TextHAlignment::Right) x = box.getMaxX() - w;

        if (const std::optional<double>& skew = l.getItalicSkew()) {
            // The glyphs lean by the angle about the line's middle.
            const double k = std::tan(*skew * std::numbers::pi / 180);
            t = t * AffineTransform{1, 0, k, 1, -k * middle, 0};
        }
        if (const std::optional<LabelShadow>& shadow = l.getShadow()) {
            const SDL_Color sc = colorOf(shadow->color.rgb(), mul(shadow->color.a, alpha));
            drawText(c, t * translation(shadow->offset), *text, x, middle, unit, sc);
        }
        if (const std::optional<LabelOutline>& outline = l.getOutline();
            outline && outline->size > 0) {
            TextStyle os = style;
            os.outline = std::max(1, static_cast<int>(std::lround(outline->size / unit)));
            if (const TextTexture* ring = owner_.text_->render(line, os)) {
                const SDL_Color oc = colorOf(outline->color.rgb(), mul(outline->color.a, alpha));
                drawText(c, t, *ring, x - os.outline * unit, middle, unit, oc);
            }
        }
        drawText(c, t, *text, x, middle, unit, color);
    }

    void drawRichText(const RichText& rich, const Context& c) {
        const std::vector<RichElement>& elements = rich.getElements();
        const uint8_t opacity = rich.getDisplayedOpacity();
        const Color3B shown = rich.getDisplayedColor();
        const double scale = verticalScale(c.toPixels);
        for (const RichLine& line : rich.getLines()) {
            for (const RichFragment& f : line.fragments) {
                if (f.element >= elements.size()) continue;
                const RichElement& e = elements[f.element];
                const uint8_t alpha = mul(e.opacity, opacity);
                if (alpha == 0) continue;
                if (f.kind == RichElement::Kind::Image) {
                    if (f.missing) continue;
                    drawPicture(c, c.toPixels, pictureNamed(e.picture, e.source), f.rect,
                                tint(e.color, shown), alpha, false, false, std::nullopt);
                    continue;
                }
                if (f.kind != RichElement::Kind::Text || f.text.empty() || e.fontSize <= 0)
                    continue;
                const double pixels = e.fontSize * scale;
                if (pixels < 1) continue;
                TextStyle style;
                style.font = e.fontName;
                style.pixelSize = static_cast<int>(std::lround(pixels));
                style.bold = e.flags & richstyle::kBold;
                style.italic = e.flags & richstyle::kItalics;
                style.underline = e.flags & richstyle::kUnderline;
                style.strikethrough = e.flags & richstyle::kStrikethrough;
                const TextTexture* text = owner_.text_->render(f.text, style);
                if (!text) continue;
                drawText(c, c.toPixels, *text, f.rect.getMinX(),
                         f.rect.origin.y + f.rect.size.height / 2, e.fontSize / style.pixelSize,
                         colorOf(tint(e.color, shown), alpha));
            }
        }
    }

    // --- Panels and shapes --------------------------------------------------------------------

    void drawLayerColor(const LayerColor& layer, const Context& c) {
        const Color4B fill = layer.getFill();
        fillRect(c, Rect(Vec2(), layer.getContentSize()), colorOf(fill.rgb(), fill.a));
    }

    void drawBackground(const Layout& panel, const Context& c) {
        const BackGroundColorType type = panel.getBackGroundColorType();
        if (type == BackGroundColorType::None) return;
        const uint8_t alpha =
            mul(static_cast<uint8_t>(std::clamp(panel.getBackGroundColorOpacity(), 0, 255)),
                panel.getDisplayedOpacity());
        const Color3B shown = panel.getDisplayedColor();
        const SDL_Color top = colorOf(tint(panel.getBackGroundColor(), shown), alpha);
        const SDL_Color bottom = type == BackGroundColorType::Gradient
                                     ? colorOf(tint(panel.getBackGroundEndColor(), shown), alpha)
                                     : top;
        if (alpha == 0) return;
        quad(c, cornersOf(c.toPixels, Rect(Vec2(), panel.getContentSize())), nullptr, {},
             {top, top, bottom, bottom});
    }

    void drawShapes(const DrawNode& shapes, const Context& c) {
        const uint8_t opacity = shapes.getDisplayedOpacity();
        auto withOpacity = [opacity](Color4B col) {
            return colorOf(col.rgb(), mul(col.a, opacity));
        };
        for (const DrawPrimitive& prim : shapes.getPrimitives()) {
            const std::vector<Vec2>& pts = prim.points;
            if (prim.kind == DrawPrimitive::Kind::Line) {
                if (pts.size() == 2) line(c, pts[0], pts[1], prim.width, withOpacity(prim.stroke));
                continue;
            }
            if (pts.size() < 3) continue;
            const SDL_Color fill = withOpacity(prim.fill);
            if (fill.a > 0) {
                std::vector<SDL_Vertex> v(pts.size());
                for (size_t i = 0; i < pts.size(); ++i) {
                    const Vec2 p = c.toPixels.apply(pts[i]);
                    v[i] = SDL_Vertex{{static_cast<float>(p.x), static_cast<float>(p.y)}, fill, {}};
                }
                std::vector<int> fan;
                for (size_t i = 1; i + 1 < pts.size(); ++i)
                    fan.insert(fan.end(), {0, static_cast<int>(i), static_cast<int>(i + 1)});
                geometry(c, nullptr, v.data(), v.size(), fan.data(), fan.size());
            }
            if (prim.width > 0) {
                for (size_t i = 0; i < pts.size(); ++i)
                    line(c, pts[i], pts[(i + 1) % pts.size()], prim.width,
                         withOpacity(prim.stroke));
            }
        }
    }

    SceneRenderer& owner_;
    SDL_Renderer* r_;
    SDL_Surface* target_;
    bool sdlPending_ = true;  // SDL may hold draws not yet in the target
    const Node& root_;
    const ViewMapping& mapping_;
    PixelBox viewport_;
    std::unordered_map<const Node*, Context> contexts_;
    PixelBox clip_;
    bool clipSet_ = false;
    DrawStats stats_;
};

// Each node type's functions, found once.
struct SceneRenderer::KindCache {
    std::unordered_map<std::type_index, Pass::KindFns> byType;
};

const SceneRenderer::Pass::KindFns& SceneRenderer::Pass::kindOf(const Node& node) {
    auto [it, added] = owner_.kinds_->byType.try_emplace(std::type_index(typeid(node)));
    if (added) it->second = kindFnsOf(node);
    return it->second;
}

Result<std::unique_ptr<SceneRenderer>> SceneRenderer::create(SDL_Renderer* renderer,
                                                             SDL_Surface* target) {
    Result<std::unique_ptr<TextRenderer>> text = TextRenderer::create(renderer, target != nullptr);
    if (!text) return text.error();
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    return std::unique_ptr<SceneRenderer>(new SceneRenderer(renderer, target, std::move(*text)));
}

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, SDL_Surface* target,
                             std::unique_ptr<TextRenderer> text)
    : renderer_(renderer),
      target_(target),
      text_(std::move(text)),
      textures_(renderer, target != nullptr),
      kinds_(std::make_unique<KindCache>()) {}

SceneRenderer::~SceneRenderer() = default;

DrawStats SceneRenderer::draw(const Node& root, const ViewMapping& mapping) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    DrawStats stats = Pass(*this, root, mapping).run();
    text_->endFrame();
    return stats;
}

void SceneRenderer::drawTextBox(std::string_view text, int x, int y, int pixelSize) {
    TextStyle style;
    style.pixelSize = pixelSize;
    const TextTexture* t = text_->render(text, style);
    if (!t) return;
    const int pad = std::max(2, pixelSize / 4);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 170);
    const SDL_Rect box{x, y, t->width + 2 * pad, t->height + 2 * pad};
    SDL_RenderFillRect(renderer_, &box);
    const SDL_Rect at{x + pad, y + pad, t->width, t->height};
    SDL_SetTextureColorMod(t->texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(t->texture, 255);
    SDL_RenderCopy(renderer_, t->texture, nullptr, &at);
}

}  // namespace engine::sdl
