#pragma once
// SceneRenderer: draws a node tree onto an SDL renderer, in draw order (draw_order.h), each node
// with its world transform, displayed colour and opacity, inside its clipping ancestors.
//
// What draws:
// - Sprite (and so every widget's pictures): its picture, the whole file or a frame's part of
//   its sheet, tinted, flipped and nine-sliced; a picture without a file as its placeholder
//   (placeholder.h).
// - Label (and the text widgets' labels): each laid-out line in its line box, aligned as the
//   label aligns, with shadow, outline, bold and the italic skew. Bitmap-font labels draw in the
//   default font at their line height.
// - RichText: its text and picture runs where its layout placed them.
// - LayerColor, the panel's solid or gradient background (top to bottom), DrawNode lines and
//   polygons (convex).
// - SkeletonAnimation: its figure, the picture of its path with ".png" (drawn for the package
//   by tools/art), over its descriptor's bounds, moved by the kind of the playing animation
//   (figure_motion.h). Without that picture, the box of the bounds around its origin, in a
//   colour taken from the skeleton's name, filled at half its opacity inside a border of the
//   full one (an effect as large as the screen leaves what lies under it readable), with the
//   current animation's name written small (placeholder.h).
// - ParticleSystem: a small diamond at its position in a colour taken from its file's name.
// - Clipping: panels with clipping on (scroll, list and page views) clip what they hold to their
//   rectangle, a loading bar or progress timer its picture to the part it shows, a clipping node
//   (not inverted) its children to its stencil's box. The stencil itself is not drawn. A rotated
//   clip clips to its bounding box.
// Other nodes (render targets) draw nothing of their own. Drawing reads the tree and changes
// nothing in it.
//
// Each kind that draws or clips has one row in the renderer's tables of kinds (node_kinds.h): a
// node draws and clips as the most derived kind with a row that it is, found once per node type.

#include <cstddef>
#include <memory>
#include <string_view>

#include "base/result.h"
#include "engine/geometry.h"
#include "engine/sdl/text_renderer.h"
#include "engine/sdl/texture_store.h"
#include "engine/sdl/view_mapping.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {
class Node;
}

namespace engine::sdl {

struct DrawStats {
    size_t nodesDrawn = 0;    // nodes that drew something
    size_t drawCalls = 0;     // geometry batches handed to SDL or drawn into the target
    size_t placeholders = 0;  // pictures and skeletons drawn as placeholders, for want of a file
};

class SceneRenderer {
public:
    // Pixels of the placeholders' captions.
    static constexpr int kCaptionPixels = 12;
    // Pixels across a particle system's marker.
    static constexpr int kParticleMarkerPixels = 12;

    // An error when the text renderer cannot start (SDL_ttf, the default font). With the
    // software renderer's own surface (ARGB8888) as `target`, upright rectangles are drawn
    // straight into it (surface_draw.h), far faster than SDL's blending routines.
    [[nodiscard]] static Result<std::unique_ptr<SceneRenderer>> create(
        SDL_Renderer* renderer, SDL_Surface* target = nullptr);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Clears the target to black and draws the tree, the world mapped as given.
    DrawStats draw(const Node& root, const ViewMapping& mapping);
    // A line of text in pixels on a dark box, its top-left corner at the pixel given (the frame
    // statistics).
    void drawTextBox(std::string_view text, int x, int y, int pixelSize);

    TextRenderer& text() { return *text_; }
    TextureStore& textures() { return textures_; }

private:
    class Pass;
    struct KindCache;

    SceneRenderer(SDL_Renderer* renderer, SDL_Surface* target, std::unique_ptr<TextRenderer> text);

    SDL_Renderer* renderer_;
    SDL_Surface* target_;
    std::unique_ptr<TextRenderer> text_;
    TextureStore textures_;
    std::unique_ptr<KindCache> kinds_;
};

}  // namespace engine::sdl
