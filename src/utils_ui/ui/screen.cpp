/*
 * Draws nodes or the whole screen into pictures and puts them back into the scene as sprites. Node
 * captures happen at once by moving the live nodes, drawing them and restoring them, whereas the
 * screen capture and the after-images finish in later callbacks. Those callbacks hold the
 * receiving parent weakly and do nothing once it is gone.
 */
#include "utils_ui/ui/screen.h"

#include "engine/actions.h"
#include "engine/texture_cache.h"
#include "settings/display.h"
#include "utils_ui/cache/shader_cache.h"

namespace screentool {

namespace {

engine::Vec2 worldOrigin(const engine::Node& n) {
    return n.convertToWorldSpace({0, 0});
}

}  // namespace

Ref<engine::Sprite> captureNodes(const std::vector<engine::Node*>& nodes,
                                 engine::PixelFormat format, SkipFirst skipFirst) {
    engine::Node* parent = !nodes.empty() && nodes.front() ? nodes.front()->getParent() : nullptr;
    engine::Vec2 parentPos;
    if (parent) {
        // The parent moves before any node is measured, because the nodes' world origins depend on
        // it.
        parentPos = parent->getPosition();
        parent->setPosition(parentPos - worldOrigin(*parent));
    }
    auto target = engine::RenderTexture::create(gDisplay.newFrameSize, format);
    target->begin();
    struct Saved {
        engine::Node* node;
        bool visible;
        engine::Vec2 pos;
    };
    std::vector<Saved> saved;
    for (size_t i = 0; i < nodes.size(); ++i) {
        engine::Node* n = nodes[i];
        if (!n) continue;
        // The state is saved before the node is touched, since the loop at the end restores from
        // it. With ancestors that only shift, a node at (30, 40) whose world origin is (130, 90)
        // moves to (-100, -50), which brings that origin to (0, 0).
        saved.push_back({n, n->isVisible(), n->getPosition()});
        n->setPosition(n->getPosition() - worldOrigin(*n));
        n->setVisible(true);
        // The skip comes after the move, so nodes inside the first one are measured from its new
        // place. It goes by list index: if the first entry is null, no other node is skipped.
        if (i == 0 && skipFirst == SkipFirst::Yes) continue;
        target->draw(*n);
    }
    target->end();
    if (parent) parent->setPosition(parentPos);
    for (const Saved& s : saved) {
        s.node->setPosition(s.pos);
        s.node->setVisible(s.visible);
    }
    return target->getSprite();
}

Ref<engine::Sprite> captureForBackgroud(engine::Node& parent,
                                        const std::vector<engine::Node*>& nodes,
                                        BackgroundOptions options) {
    Ref<engine::Sprite> sprite =
        captureNodes(nodes, engine::PixelFormat::RGBA4444,
                     options.noCaptureFirstNode ? SkipFirst::Yes : SkipFirst::No);
    sprite->setName(options.name);
    // A design origin of (0, 20), for example, puts the picture at (0, -20).
    sprite->setPosition(options.pos.value_or(gDisplay.designOrigin * -1));
    sprite->setAnchorPoint(options.anchor);
    parent.addChild(sprite, options.zorder);
    // Runs after addChild, so func can already reach the sprite's parent.
    if (options.func) options.func(*sprite);
    return sprite;
}

void captureScreen(engine::Node& parent, ScreenOptions options) {
    // The file name is the same for every capture, so a texture still cached under it would be
    // shown in place of the new picture.
    engine::TextureCache::instance().removeTextureForKey(kScreenCaptureName);
    WeakRef<engine::Node> weak(&parent);
    engine::captureScreen(
        std::string(kScreenCaptureName),
        [weak, options = std::move(options)](bool ok, const std::string& name) {
            Ref<engine::Node> p = weak.lock();
            if (!ok || !p) return;
            Ref<engine::Sprite> sprite = engine::Sprite::create(name);
            if (!sprite) return;
            sprite->setPosition(options.pos);
            sprite->setAnchorPoint(options.anchor);
            sprite->setName(options.name);
            p->addChild(sprite, options.zorder);
            if (options.func) options.func(*sprite);
        },
        &parent);
}

void addShaderNode(engine::Node* parent, engine::Node& node, double interval, double life,
                   std::optional<double> scale, std::optional<std::array<double, 4>> color) {
    // The parent is settled once, here. If the node moves to another parent later, its
    // after-images still go to this one; with no parent at all, each tick returns early.
    WeakRef<engine::Node> weakParent(parent ? parent : node.getParent());
    engine::Node* self = &node;
    // The repeating action belongs to the node: it runs only while the node runs.
    auto once = [weakParent, self, life, scale, color] {
        Ref<engine::Node> p = weakParent.lock();
        if (!p) return;
        const engine::Size design = gDisplay.designSize;
        auto target = engine::RenderTexture::create(design, engine::PixelFormat::RGBA4444);
        target->begin();
        target->draw(*self);
        target->end();
        Ref<engine::Sprite> shadow = target->getSprite();
        shadow->setAnchorPoint({0, 0});
        if (scale) {
            engine::Vec2 at = self->getPosition();
            // The anchor is the node's place as a fraction of the picture, so scaling spreads from
            // the node and not from a corner. With a 1000 x 500 design and the node at (250, 100),
            // the anchor is (0.25, 0.2), and at scale 1 the picture covers the design area
            // exactly.
            shadow->setAnchorPoint({at.x / design.width, at.y / design.height});
            shadow->setPosition(at);
            shadow->setScale(*scale);
        }
        if (color) {
            Ref<engine::ProgramState> state = shaderCache().getShader("color2", Fresh::Yes);
            state->setUniform("color",
                              makeList({(*color)[0], (*color)[1], (*color)[2], (*color)[3]}));
            engine::applyProgramState(*shadow, state, engine::ShaderScope::NodeAndChildren);
        }
        p->addChild(shadow, 0);
        shadow->runAction(engine::actions::sequence({engine::actions::delay(life / 2),
                                                     engine::actions::fadeOut(life / 2),
                                                     engine::actions::removeSelf()}));
    };
    // The delay comes first, so the first after-image appears after one interval. Interval and
    // life are independent: 0.2 and 1 keep about five images alive at a time.
    node.runAction(engine::actions::repeatForever(engine::actions::sequence(
        {engine::actions::delay(interval), engine::actions::call(std::move(once))})));
}

}  // namespace screentool
