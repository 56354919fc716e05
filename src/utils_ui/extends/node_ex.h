#pragma once
// The node extension: layout and lookup operations that every scene-graph node offers, as free
// functions on the node. Each returns the node unless said otherwise, so calls chain.

#include <string>
#include <string_view>
#include <vector>

#include "engine/geometry.h"
#include "engine/node.h"
#include "utils_ui/ui/nodetool.h"

namespace nodeex {

enum class AlignFrom { Right, Left };

// Anchor at the centre, position at the middle of the size (a node's content size) plus (dx, dy).
engine::Node& alignCenter(engine::Node& node, engine::Size size, double dx = 0, double dy = 0);
engine::Node& alignCenter(engine::Node& node, const engine::Node& parent, double dx = 0,
                          double dy = 0);

// Anchor (0, 0.5) from the left, else (1, 0.5); position (x, half the height plus dy).
engine::Node& alignCenterX(engine::Node& node, engine::Size size, AlignFrom from, double x = 0,
                           double dy = 0);
engine::Node& alignCenterX(engine::Node& node, const engine::Node& parent, AlignFrom from,
                           double x = 0, double dy = 0);

// x to the right of a node anchored at its left edge: its x plus its bounding box's width plus
// the gap. Nothing without the other node.
engine::Node& followObjAPLeftX(engine::Node& node, const engine::Node* other, double gap = 0);
// x to the left of a node anchored at its right edge: its x minus its width minus the gap.
engine::Node& followObjAPRightX(engine::Node& node, const engine::Node* other, double gap = 0);

// The distances from the anchor point to the four edges of the content.
struct FourDirDis {
    double left = 0;
    double right = 0;
    double up = 0;
    double down = 0;
};
FourDirDis getAP2FourDirDis(const engine::Node& node);

// Lookups below the node (nodetool::get, nodetool::multiget).
inline engine::Node* get(const engine::Node& node, std::string_view path) {
    return nodetool::get(node, path);
}
inline std::map<std::string, engine::Node*, std::less<>> multiget(
    const engine::Node& node, const std::vector<std::string>& paths) {
    return nodetool::multiget(node, paths);
}

// The tap listener of a plain node (nodetool::nodeOnClick). Widgets use widgetex::onClick.
inline engine::Node& onClick(engine::Node& node, nodetool::NodeClickCallback callback,
                             double interval = kClickInterval, TapSound sound = {}) {
    return nodetool::nodeOnClick(node, std::move(callback), interval, std::move(sound));
}

}  // namespace nodeex
