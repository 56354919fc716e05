#pragma once
// nodetool: lookups below a node (by tag or a dotted path of names), calls on the nodes found,
// the tap listener of plain scene-graph nodes, full-screen swallow layers and the hit test
// against the transparent pixels of a picture.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/ref.h"
#include "base/value.h"
#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/touch_dispatcher.h"
#include "utils_ui/ui/tap.h"

namespace engine {
class Widget;
}  // namespace engine

namespace engine {
class LayerColor;
}

// What a swallow layer does on a tap: by default the layer's parent removes itself (the popup
// closes); Ignore swallows the tap and nothing happens; a function is called.
class SwallowTap {
public:
    SwallowTap() = default;
    SwallowTap(std::function<void()> fn)
        : fn_(std::move(fn)), kind_(fn_ ? Kind::Call : Kind::Close) {}
    static SwallowTap close() { return {}; }
    static SwallowTap ignore() {
        SwallowTap t;
        t.kind_ = Kind::Ignore;
        return t;
    }
    // Runs the reaction for a layer under `parent`.
    void run(engine::Node& parent) const;

private:
    enum class Kind { Close, Ignore, Call };
    std::function<void()> fn_;
    Kind kind_ = Kind::Close;
};

namespace nodetool {

// The user field that keeps the newest listener of nodeOnClick.
inline constexpr std::string_view kClickListenerField = "easyClickListener";
inline constexpr std::string_view kSwallowLayerName = "touchLayer_";

// The node below `node` named by the path: a text is split at each "."; empty pieces are
// skipped; a piece that reads as a whole number names a child by tag, any other piece a child
// by name. Null when a step is missing or the path has no pieces.
engine::Node* get(const engine::Node& node, std::string_view path);
// The child with the tag.
engine::Node* get(const engine::Node& node, int tag);
// Shows or hides the node; nothing for a null node or a path that finds none.
void setShown(engine::Node* node, bool shown);
void setShown(const engine::Node& node, std::string_view path, bool shown);
// A shown copy of a hidden template widget (a list row, a cell); null when the copy is not a
// widget.
Ref<engine::Widget> cloneShown(const engine::Widget& templ);
// Each path to the result of get.
std::map<std::string, engine::Node*, std::less<>> multiget(const engine::Node& node,
                                                           const std::vector<std::string>& paths);

// Calls fn on every node found by the paths that is a T (the nodes that have the operation).
template <class T, class F>
void invoke(const engine::Node& node, const std::vector<std::string>& paths, F&& fn) {
    for (const auto& path : paths) {
        if (auto* t = dynamic_cast<T*>(get(node, path))) fn(*t);
    }
}

// Entry i is fn(node i) for the nodes that are a T; the other entries stay empty.
template <class T, class F>
auto map(const std::vector<engine::Node*>& nodes, F&& fn) {
    using R = std::invoke_result_t<F&, T&>;
    std::vector<std::optional<R>> out(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (auto* t = dynamic_cast<T*>(nodes[i])) out[i] = fn(*t);
    }
    return out;
}

// In developer builds (DEBUG 2 with EDITOR_ENABLE) logs the names of every node below `node`,
// one per line as the indent, "-" and the name, one more space of indent per level; in other
// builds nothing.
void printChildrenInfo(const engine::Node& node, const std::string& indent = "");

// The tap listener of a plain node: a swallowing touch listener in scene-graph order. A touch is
// accepted at its start when the node is shown and the point lies in its content rectangle; the
// sound then plays. When the accepted touch ends inside the rectangle, callback(node, touch) runs
// under the double-tap rule (tap.h). Each call adds a listener; the newest is kept on the node
// as `easyClickListener`.
using NodeClickCallback = std::function<void(engine::Node&, engine::Touch&)>;
engine::Node& nodeOnClick(engine::Node& node, NodeClickCallback callback,
                          double interval = kClickInterval, TapSound sound = {});
// Removes the listener kept as `easyClickListener`.
void nodeOffClick(engine::Node& node);

// A colour layer the size of the display at the screen origin, added to the parent at z order
// -1 under the name (replacing a child of that name); it claims every touch that reaches it and
// reacts with onTap. The parent's own touch is switched off (when it is a widget).
Ref<engine::LayerColor> addSwallowTouchesLayer(engine::Node& parent, SwallowTap onTap = {},
                                               engine::Color4B color = {0, 0, 0, 0},
                                               TapSound sound = "close",
                                               std::string name = std::string(kSwallowLayerName));

// Whether the pixel at the point (picture pixels, origin at the top left) of the node's picture
// file, or its renderer's, is not fully transparent. Nothing for a node without a picture file
// or when the picture cannot be decoded (engine/image_data.h).
std::optional<bool> isPointInNoAlphaArea(const engine::Node& node, engine::Vec2 point);
// The same for a world point: into the node's space, y flipped (content height minus y).
std::optional<bool> checkNoAlphaAreaTouch(const engine::Node& node, engine::Vec2 worldPoint);

}  // namespace nodetool
