#pragma once
// screentool: nodes drawn into an off-screen picture (the frozen picture of the screen below a
// popup), a capture of the whole screen, and the after-image effect of moving figures.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/ref.h"
#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/render_texture.h"
#include "engine/sprite.h"

namespace screentool {

enum class SkipFirst { No, Yes };

// Draws the nodes in order into a picture of the display's size in the pixel format and gives
// it as a sprite. For the drawing, the first node's parent is moved so that its origin lies at
// the world origin and every node is moved by minus its world origin and made visible; all of
// that is put back afterwards. With SkipFirst the first node places the others but is not drawn.
Ref<engine::Sprite> captureNodes(const std::vector<engine::Node*>& nodes,
                                 engine::PixelFormat format, SkipFirst skipFirst = SkipFirst::No);

struct BackgroundOptions {
    std::string name = "shotNode";
    // Default: minus the design origin, so the picture lines up with the screen.
    std::optional<engine::Vec2> pos;
    engine::Vec2 anchor{0, 0};
    int zorder = -999;
    std::function<void(engine::Sprite&)> func;
    bool noCaptureFirstNode = false;
};
// The nodes captured in 16-bit colour (4 bits a channel) and added to the parent as the sprite
// `name`; then func(sprite). NOTE: the name is the client's own spelling.
Ref<engine::Sprite> captureForBackgroud(engine::Node& parent,
                                        const std::vector<engine::Node*>& nodes,
                                        BackgroundOptions options = {});

inline constexpr std::string_view kScreenCaptureName = "tempCaptureScreen.astc";
struct ScreenOptions {
    engine::Vec2 pos{0, 0};
    engine::Vec2 anchor{0.5, 0.5};
    int zorder = 0;
    std::string name = "shotNode";
    std::function<void(engine::Sprite&)> func;
};
// Drops the cached picture "tempCaptureScreen.astc", captures the whole screen into it and, when
// that succeeds (on the next frame, while the parent lives), adds it to the parent as a sprite
// and calls func with it.
void captureScreen(engine::Node& parent, ScreenOptions options = {});

// The after-image effect: every `interval` seconds while the node runs, the node alone is drawn
// into a picture of the design size, added to the parent (default: the node's parent) at z order
// 0 with anchor (0, 0), waits half its life, fades out over the other half and removes itself.
// With a scale it is anchored at the node's position over the design size, placed there and
// scaled; with a colour it gets a fresh "color2" look of that colour.
void addShaderNode(engine::Node* parent, engine::Node& node, double interval = 1, double life = 1,
                   std::optional<double> scale = {},
                   std::optional<std::array<double, 4>> color = {});

}  // namespace screentool
