/*
 * Records the nodes drawn between begin and end into a capture texture, and builds screen captures
 * on top of that. Each begin swaps in a fresh texture, and the drawing flag turns calls out of
 * order into exceptions.
 */
#include "engine/render_texture.h"

#include <stdexcept>

#include "engine/director.h"
#include "engine/draw_order.h"
#include "engine/scene.h"
#include "engine/sprite.h"

namespace engine {

namespace {
uint64_t gCaptureSerial = 1;

Ref<CapturedTexture> newCapture(Size size) {
    return makeRef<CapturedTexture>("capture#" + std::to_string(gCaptureSerial++), size);
}
}  // namespace

// An empty capture is made at once, so getTexture and getSprite have a texture before the first
// begin.
RenderTexture::RenderTexture(Size size, PixelFormat format)
    : size_(size), format_(format), texture_(newCapture(size)) {
    setContentSize(size);
}

Ref<RenderTexture> RenderTexture::create(Size size, PixelFormat format) {
    return makeRef<RenderTexture>(size, format);
}

void RenderTexture::begin() {
    beginWithClear(Color4B(0, 0, 0, 0));
}

void RenderTexture::beginWithClear(Color4B clear) {
    if (drawing_) throw std::logic_error("RenderTexture::begin: already drawing");
    drawing_ = true;
    clear_ = clear;
    // A sprite handed out earlier keeps the capture it showed.
    texture_ = newCapture(size_);
}

void RenderTexture::draw(const Node& node) {
    if (!drawing_) throw std::logic_error("RenderTexture::draw: outside begin() and end()");
    for (const Node* n : drawOrder(node)) {
        // Name, position, picture and text are stored as values of this moment; the node itself is
        // held weakly and may die before the record is read.
        DrawnNode d;
        d.node = WeakRef<Node>(n);
        d.identity = n->getIdentity();
        d.name = n->getName();
        // A node's position is relative to its parent, so the parent converts it; without a parent
        // it already is the world position.
        d.worldPosition = n->getParent() ? n->getParent()->convertToWorldSpace(n->getPosition())
                                         : n->getPosition();
        d.picture = n->inspectPicture();
        d.text = n->inspectText();
        texture_->drawn_.push_back(std::move(d));
    }
}

void RenderTexture::end() {
    if (!drawing_) throw std::logic_error("RenderTexture::end: not drawing");
    drawing_ = false;
}

Ref<Sprite> RenderTexture::getSprite() const {
    return Sprite::createWithTexture(texture_);
}

void captureScreen(std::string name, std::function<void(bool, const std::string&)> done,
                   Node* owner) {
    Director& d = Director::instance();
    bool ok = false;
    if (Scene* scene = d.getRunningScene()) {
        auto target = RenderTexture::create(d.getWinSize());
        target->begin();
        target->draw(*scene);
        target->end();
        // The drawn nodes are copied into a second texture because the target's own one carries a
        // generated "capture#" name, not the caller's.
        TextureCache::instance().insertTexture(
            makeRef<CapturedTexture>(name, d.getWinSize(), target->getDrawnNodes()));
        ok = true;
    }
    // Without a callback the capture is still made and cached.
    if (!done) return;
    // A failure takes the same delayed route as a success, so the caller never gets the callback
    // inside this call.
    d.getScheduler().runNextFrame([done = std::move(done), ok, name] { done(ok, name); }, owner);
}

}  // namespace engine
