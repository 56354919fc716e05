#pragma once
// RenderTexture: an off-screen render target. Between begin() and end() each draw(node) draws
// the node and its visible subtree where they stand on screen (their world transforms), in
// drawing order (draw_order.h); headless the target records what it drew. The capture is a
// texture of its own, and getSprite() gives a sprite of it that outlives the target, from which
// the drawn nodes stay readable (CapturedTexture).

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/ref.h"
#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/texture_cache.h"

namespace engine {

class Sprite;

enum class PixelFormat { RGBA8888, RGBA4444, RGB565 };

struct DrawnNode {
    WeakRef<Node> node;
    std::string identity;
    std::string name;
    Vec2 worldPosition;
    std::optional<std::string> picture;
    std::optional<std::string> text;
};

class CapturedTexture : public Texture2D {
public:
    CapturedTexture(std::string name, Size size, std::vector<DrawnNode> drawn = {})
        : Texture2D(std::move(name), size), drawn_(std::move(drawn)) {}
    const std::vector<DrawnNode>& getDrawnNodes() const { return drawn_; }

private:
    friend class RenderTexture;
    std::vector<DrawnNode> drawn_;
};

class RenderTexture : public Node {
public:
    RenderTexture(Size size, PixelFormat format);
    static Ref<RenderTexture> create(Size size, PixelFormat format = PixelFormat::RGBA8888);
    const char* typeName() const override { return "RenderTexture"; }

    PixelFormat getPixelFormat() const { return format_; }
    // Starts a new capture, cleared to the colour (transparent by default).
    void begin();
    void beginWithClear(Color4B clear);
    // Drawing outside begin()..end() is a programming error (std::logic_error).
    void draw(const Node& node);
    void end();
    bool isDrawing() const { return drawing_; }
    Color4B getClearColor() const { return clear_; }

    // The capture so far (the last one after end()).
    const std::vector<DrawnNode>& getDrawnNodes() const { return texture_->getDrawnNodes(); }
    CapturedTexture* getTexture() const { return texture_.get(); }
    // A sprite showing the last capture, detached from this target.
    Ref<Sprite> getSprite() const;

private:
    Size size_;
    PixelFormat format_;
    Ref<CapturedTexture> texture_;
    Color4B clear_{0, 0, 0, 0};
    bool drawing_ = false;
};

// Captures the running scene as it is drawn into a picture put into the texture cache under
// the name (replacing one there), and calls back on the next frame with (success, name); a
// sprite of the name then shows the capture. Without a running scene it fails. With an owner,
// the callback is dropped when the owner is cleaned up or destroyed first.
void captureScreen(std::string name, std::function<void(bool, const std::string&)> done,
                   Node* owner = nullptr);

}  // namespace engine
