/*
 * Helpers for scene nodes: finding, showing and cloning them, printing their tree, taking taps on
 * them and testing a picture's transparency. nodeOnClick() registers a touch listener with the
 * dispatcher and also keeps it in a user field of the node, which is where nodeOffClick() finds it
 * again. addSwallowTouchesLayer() builds on nodeOnClick(), and a tap on its layer runs the
 * SwallowTap against the layer's parent.
 */
#include "utils_ui/ui/nodetool.h"

#include <cmath>
#include <limits>

#include "base/log.h"
#include "engine/director.h"
#include "engine/image_data.h"
#include "engine/layer.h"
#include "engine/sprite.h"
#include "engine/ui/widget.h"
#include "settings/build_settings.h"
#include "settings/display.h"

// Ignore does nothing further: the tap has already been taken by the layer that received it.
void SwallowTap::run(engine::Node& parent) const {
    switch (kind_) {
        case Kind::Close: {
            // Held while it leaves: removing it may release its last owner.
            Ref<engine::Node> keep(&parent);
            parent.removeFromParent();
            return;
        }
        case Kind::Ignore:
            return;
        case Kind::Call:
            fn_();
            return;
    }
}

namespace nodetool {

engine::Node* get(const engine::Node& node, std::string_view path) {
    return node.getChildByPath(path);
}

engine::Node* get(const engine::Node& node, int tag) {
    return node.getChildByTag(tag);
}

// Accepts null, so the overload below can pass on the result of a lookup unchecked.
void setShown(engine::Node* node, bool shown) {
    if (node) node->setVisible(shown);
}

void setShown(const engine::Node& node, std::string_view path, bool shown) {
    setShown(get(node, path), shown);
}

// The copy is shown even when the template is hidden. The result is empty if the clone is not a
// widget.
Ref<engine::Widget> cloneShown(const engine::Widget& templ) {
    Ref<engine::Node> copy = templ.clone();
    auto* widget = dynamic_cast<engine::Widget*>(copy.get());
    if (!widget) return {};
    widget->setVisible(true);
    // The returned reference is taken before copy lets go, so the clone is never without an owner.
    return Ref<engine::Widget>(widget);
}

// The pointers do not own their nodes. A path that is given twice yields one entry, so "a", "b",
// "a" gives a map of two.
std::map<std::string, engine::Node*, std::less<>> multiget(const engine::Node& node,
                                                           const std::vector<std::string>& paths) {
    std::map<std::string, engine::Node*, std::less<>> out;
    for (const auto& p : paths)
        out[p] = get(node, p);
    return out;
}

namespace {

// Prints the descendants but not the node itself, one space deeper per level: from an empty
// indent, a child prints as "-name" and its own child as " -name".
void printBelow(const engine::Node& node, const std::string& indent) {
    std::vector<Ref<engine::Node>> children = node.getChildren();
    for (const auto& c : children) {
        logInfo("", indent + "-" + c->getName());
        printBelow(*c, indent + " ");
    }
}

// The parent of a touched node must be shown too; the dispatcher already checks every
// ancestor, this keeps the rule explicit where the listener decides.
bool acceptsTouch(const engine::Node& node, engine::Vec2 world) {
    if (!node.isVisible()) return false;
    if (const engine::Node* p = node.getParent(); p && !p->isVisible()) return false;
    return engine::nodeContainsPoint(node, world);
}

engine::TouchDispatcher& dispatcher() {
    return engine::Director::instance().getTouchDispatcher();
}

}  // namespace

void printChildrenInfo(const engine::Node& node, const std::string& indent) {
    if (!developerAids()) return;
    printBelow(node, indent);
}

// A tap needs both its start and its end inside the node. The sound plays at the press, before it
// is known whether the touch will end inside.
engine::Node& nodeOnClick(engine::Node& node, NodeClickCallback callback, double interval,
                          TapSound sound) {
    tap::clearThrottle(node);
    auto listener = engine::TouchListener::create();
    listener->setSwallowTouches(engine::Swallow::Yes);
    // The node holds the listener through its user field, so a strong reference back from the
    // handlers would form a cycle and keep both alive.
    WeakRef<engine::Node> weak(&node);
    listener->onTouchBegan = [weak, sound](engine::Touch& t) {
        Ref<engine::Node> n = weak.lock();
        if (!n || !acceptsTouch(*n, t.location)) return false;
        playTapSound(sound);
        return true;
    };
    listener->onTouchEnded = [weak, interval, callback = std::move(callback)](engine::Touch& t) {
        Ref<engine::Node> n = weak.lock();
        // Only the position is tested again; a node hidden during the touch still gets its
        // callback. The locked reference n keeps the node alive while the callback runs, even if
        // that removes it.
        if (!n || !engine::nodeContainsPoint(*n, t.location)) return;
        tap::deliver(*n, interval, [&] {
            if (callback) callback(*n, t);
        });
    };
    dispatcher().addListener(listener, node);
    // The field has room for one listener, and that is the one nodeOffClick() removes.
    node.setUserField(kClickListenerField, Value::object(listener));
    return node;
}

void nodeOffClick(engine::Node& node) {
    // The local value keeps the listener alive while the dispatcher drops it.
    Value held = node.getUserField(kClickListenerField);
    if (auto* l = dynamic_cast<engine::TouchListener*>(held.objectPtr()))
        dispatcher().removeListener(l);
    node.setUserField(kClickListenerField, Value());
}

Ref<engine::LayerColor> addSwallowTouchesLayer(engine::Node& parent, SwallowTap onTap,
                                               engine::Color4B color, TapSound sound,
                                               std::string name) {
    // Calling again with the same name replaces the earlier layer instead of stacking a second
    // one.
    parent.removeChildByName(name);
    auto layer = engine::LayerColor::create(color, gDisplay.newFrameSize);
    layer->setPosition(gDisplay.screenOriginRef);
    layer->setName(name);
    engine::Node* p = &parent;
    // The layer lives below the parent, so the parent outlives every tap on it.
    nodeOnClick(
        *layer, [p, onTap = std::move(onTap)](engine::Node&, engine::Touch&) { onTap.run(*p); },
        kClickInterval, std::move(sound));
    // The negative order puts the layer beneath the parent's children of order 0 and above.
    parent.addChild(layer, -1);
    if (auto* w = dynamic_cast<engine::Widget*>(&parent)) w->setTouchEnabled(false);
    return layer;
}

// Takes a point in picture pixels, with y counted down from the top. Nothing is returned when the
// node has no readable picture file, so callers must tell "unknown" apart from false, which means
// transparent.
std::optional<bool> isPointInNoAlphaArea(const engine::Node& node, engine::Vec2 point) {
    const auto* sprite = dynamic_cast<const engine::Sprite*>(&node);
    if (!sprite) {
        if (auto* w = dynamic_cast<const engine::Widget*>(&node))
            sprite = dynamic_cast<const engine::Sprite*>(
                const_cast<engine::Widget*>(w)->getVirtualRenderer());
    }
    // Pictures of sheets are not files of their own; only picture files can be read.
    if (!sprite || !sprite->hasPicture() ||
        sprite->getPictureSource() != engine::PictureSource::File)
        return std::nullopt;
    std::optional<engine::ImageData> image = engine::loadImageData(sprite->getPictureName());
    if (!image) return std::nullopt;
    // Floor, not a plain cast: a cast would turn -0.5 into column 0, inside the picture, where
    // floor gives -1. A point of (10.7, 4.2) reads pixel (10, 4). Where there is no alpha to read,
    // the point counts as transparent.
    std::optional<uint8_t> alpha = image->alphaAt(static_cast<int>(std::floor(point.x)),
                                                  static_cast<int>(std::floor(point.y)));
    return alpha.value_or(0) > 0;
}

std::optional<bool> checkNoAlphaAreaTouch(const engine::Node& node, engine::Vec2 worldPoint) {
    engine::Vec2 p = node.convertToNodeSpace(worldPoint);
    // Node space counts y upwards and the picture downwards: with a height of 100, y = 30 becomes
    // 70. Nothing is scaled, so one node unit counts as one pixel.
    p.y = node.getContentSize().height - p.y;
    return isPointInNoAlphaArea(node, p);
}

}  // namespace nodetool
