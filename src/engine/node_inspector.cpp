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
    bool onlyDots = path.find_first_not_of('.') == std::string_view::npos;
    if (path.empty() || onlyDots) return inspectNode(root);
    const Node* node = root.getChildByPath(path);
    if (!node) return std::nullopt;
    return inspectNode(*node);
}

namespace {

void describe(const Node& node, int depth, std::string& out) {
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

std::string describeTree(const Node& root) {
    std::string out;
    describe(root, 0, out);
    return out;
}

}  // namespace engine
