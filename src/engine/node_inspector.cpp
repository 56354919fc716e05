/*
 * Turns a node tree into plain data in three shapes: a flat state for one node, nested table
 * records for a subtree and an indented text dump. The records are built from the flat state,
 * while the text dump reads each node directly, so a new field has to be added to each shape that
 * should show it. Both tree walks are recursive and put a parent before its children, in the order
 * getChildren gives them. The nodes are taken as const and nothing is kept between calls.
 */
#include "engine/node_inspector.h"

#include <fmt/format.h>

#include "base/number.h"
#include "engine/node.h"

namespace engine {

NodeState inspectNode(const Node& node) {
    NodeState s;
    s.identity = node.getIdentity();
    s.name = node.getName();
    s.tag = node.getTag();
    s.localZOrder = node.getLocalZOrder();
    s.visible = node.isVisible();
    s.shown = node.isVisibleInTree();
    s.running = node.isRunning();
    s.position = node.getPosition();
    // A position is expressed in the parent's space, so the parent does the conversion, not the
    // node itself. A node without a parent has no space to convert from, and its own position
    // stands as the world position.
    s.worldPosition = node.getParent() ? node.getParent()->convertToWorldSpace(node.getPosition())
                                       : node.getPosition();
    s.anchor = node.getAnchorPoint();
    s.contentSize = node.getContentSize();
    s.boundingBox = node.getBoundingBox();
    s.scaleX = node.getScaleX();
    s.scaleY = node.getScaleY();
    s.rotation = node.getRotation();
    s.opacity = node.getOpacity();
    s.displayedOpacity = node.getDisplayedOpacity();
    s.color = node.getColor();
    s.displayedColor = node.getDisplayedColor();
    s.text = node.inspectText();
    s.picture = node.inspectPicture();
    s.shaderName = node.getShaderName();
    s.drawTag = node.getDrawTag();
    s.childCount = node.getChildrenCount();
    s.runningActions = node.getNumberOfRunningActions();
    return s;
}

std::optional<NodeState> inspectNode(const Node& root, std::string_view path) {
    // The search gives npos for an empty path as well, so "", "." and ".." all yield the root's
    // state, while "a.b" finds its first other character at 0 and goes on to the lookup.
    bool onlyDots = path.find_first_not_of('.') == std::string_view::npos;
    if (path.empty() || onlyDots) return inspectNode(root);
    const Node* node = root.getChildByPath(path);
    if (!node) return std::nullopt;
    return inspectNode(*node);
}

namespace {

void describe(const Node& node, int depth, std::string& out) {
    // Two spaces per level, so a node three levels below the root starts after six.
    out.append(static_cast<size_t>(depth) * 2, ' ');
    out += node.getIdentity();
    if (!node.getName().empty()) out += fmt::format(" \"{}\"", node.getName());
    if (node.getTag() != Node::kNoTag) out += fmt::format(" tag={}", node.getTag());
    if (!node.isVisible()) out += " hidden";
    out += fmt::format(" pos=({}, {})", numberToText(node.getPositionX()),
                       numberToText(node.getPositionY()));
    if (node.getOpacity() != 255) out += fmt::format(" opacity={}", node.getOpacity());
    if (auto text = node.inspectText()) out += fmt::format(" text=\"{}\"", *text);
    if (auto picture = node.inspectPicture()) out += fmt::format(" picture=\"{}\"", *picture);
    out += '\n';
    for (const Ref<Node>& c : node.getChildren())
        describe(*c, depth + 1, out);
}

}  // namespace

namespace {

Value pair(double a, double b) {
    return makeList({a, b});
}

Value stateRecord(const Node& node) {
    const NodeState s = inspectNode(node);
    Ref<Table> r = Table::make();
    // For "Sprite#42" the '#' is at index 6 and substr(0, 6) leaves "Sprite". Without a '#', find
    // returns npos and substr keeps the whole identity.
    r->set("type", s.identity.substr(0, s.identity.find('#')));
    if (!s.name.empty()) r->set("name", s.name);
    if (s.tag != Node::kNoTag) r->set("tag", s.tag);
    if (s.localZOrder != 0) r->set("z", s.localZOrder);
    if (!s.visible) r->set("visible", false);
    r->set("pos", pair(s.position.x, s.position.y));
    r->set("anchor", pair(s.anchor.x, s.anchor.y));
    r->set("size", pair(s.contentSize.width, s.contentSize.height));
    // Either factor differing from 1 writes both, so a node stretched to 2 by 1 gives [2, 1] and
    // readers need not handle half a pair.
    if (s.scaleX != 1 || s.scaleY != 1) r->set("scale", pair(s.scaleX, s.scaleY));
    if (s.rotation != 0) r->set("rotation", s.rotation);
    // Opacity and colour are the node's own values, not the displayed ones. A child dimmed only
    // through its parent therefore gets no opacity field.
    if (s.opacity != 255) r->set("opacity", s.opacity);
    if (s.color != Color3B::white())
        r->set("color", makeList({static_cast<int64_t>(s.color.r), static_cast<int64_t>(s.color.g),
                                  static_cast<int64_t>(s.color.b)}));
    if (s.text) r->set("text", *s.text);
    if (s.picture) r->set("picture", *s.picture);
    if (!s.shaderName.empty()) r->set("shader", s.shaderName);
    if (s.drawTag != 0) r->set("drawTag", s.drawTag);
    // A leaf gets no children key at all instead of an empty list, so readers must test for the
    // key before walking it.
    if (!node.getChildren().empty()) {
        Ref<Table> children = Table::make();
        for (const Ref<Node>& c : node.getChildren())
            children->append(stateRecord(*c));
        r->set("children", Value(std::move(children)));
    }
    return Value(std::move(r));
}

}  // namespace

Value inspectTree(const Node& root) {
    return stateRecord(root);
}

std::string describeTree(const Node& root) {
    std::string out;
    describe(root, 0, out);
    return out;
}

}  // namespace engine
