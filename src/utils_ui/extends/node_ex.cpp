/*
 * Places nodes by anchor and position, from a size or beside another node, and measures how far
 * the anchor lies from the content's edges.
 */
#include "utils_ui/extends/node_ex.h"

namespace nodeex {

engine::Node& alignCenter(engine::Node& node, engine::Size size, double dx, double dy) {
    node.setAnchorPoint({0.5, 0.5});
    // A size of 200 by 100 with dx 10 and dy 0 gives (110, 50).
    node.setPosition(size.width / 2 + dx, size.height / 2 + dy);
    return node;
}

engine::Node& alignCenter(engine::Node& node, const engine::Node& parent, double dx, double dy) {
    return alignCenter(node, parent.getContentSize(), dx, dy);
}

engine::Node& alignCenterX(engine::Node& node, engine::Size size, AlignFrom from, double x,
                           double dy) {
    node.setAnchorPoint({from == AlignFrom::Left ? 0.0 : 1.0, 0.5});
    node.setPosition(x, size.height / 2 + dy);
    return node;
}

engine::Node& alignCenterX(engine::Node& node, const engine::Node& parent, AlignFrom from, double x,
                           double dy) {
    return alignCenterX(node, parent.getContentSize(), from, x, dy);
}

engine::Node& followObjAPLeftX(engine::Node& node, const engine::Node* other, double gap) {
    // With the other node at x 50, a box width of 30 and a gap of 5, x becomes 85. The node's own
    // anchor is left alone, so the gap lies between the two edges only when it is also anchored
    // left.
    if (other) node.setPositionX(other->getPositionX() + other->getBoundingBox().size.width + gap);
    return node;
}

engine::Node& followObjAPRightX(engine::Node& node, const engine::Node* other, double gap) {
    if (other) node.setPositionX(other->getPositionX() - other->getBoundingBox().size.width - gap);
    return node;
}

FourDirDis getAP2FourDirDis(const engine::Node& node) {
    const engine::Size s = node.getContentSize();
    const engine::Vec2 a = node.getAnchorPoint();
    // Size 100 by 40 with anchor (0.25, 0.1) gives left 25, right 75, up 36, down 4.
    return {s.width * a.x, s.width * (1 - a.x), s.height * (1 - a.y), s.height * a.y};
}

}  // namespace nodeex
