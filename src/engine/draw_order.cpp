/*
 * Flattens a node tree into drawing order, or visits it in plain tree order. appendDrawn()
 * recurses through visible nodes and hands a subtree to appendGrouped() once it meets a node with
 * draw groups. walk() knows nothing of groups and serves both the grouped collection and
 * visitTreeOrder(). The two recursions must keep the same sequence of parts, children and node, or
 * equal draw tags would no longer follow tree order.
 */
#include "engine/draw_order.h"

#include <algorithm>

#include "engine/node.h"

namespace engine {

namespace {

// Calls fn for the node and its subtree in tree order, over the lists each node holds itself,
// so children redirected into a part are reached once, through the part.
template <class F>
void walk(const Node& node, bool visibleOnly, F& fn) {
    if (visibleOnly && !node.isVisible()) return;
    const auto& parts = node.getProtectedChildren();
    const auto& children = node.getOwnChildren();
    size_t p = 0, c = 0;
    // Stopping at the first z of 0 or more relies on each list being sorted by z; p and c then
    // carry on from there after the node.
    while (p < parts.size() && parts[p]->getLocalZOrder() < 0)
        walk(*parts[p++], visibleOnly, fn);
    while (c < children.size() && children[c]->getLocalZOrder() < 0)
        walk(*children[c++], visibleOnly, fn);
    fn(node);
    while (p < parts.size())
        walk(*parts[p++], visibleOnly, fn);
    while (c < children.size())
        walk(*children[c++], visibleOnly, fn);
}

void appendDrawn(const Node& node, std::vector<const Node*>& out);

void appendGrouped(const Node& group, std::vector<const Node*>& out) {
    std::vector<const Node*> inner;
    auto collect = [&](const Node& n) { inner.push_back(&n); };
    // walk() ignores draw groups, so a nested group is flattened and its descendants sort together
    // with those of the outer group.
    walk(group, true, collect);
    // The group node itself draws first, then its descendants by tag.
    std::erase(inner, &group);
    // The sort must be stable to keep tree order among equal tags: A, B, C with tags 2, 1, 2
    // become B, A, C.
    std::stable_sort(inner.begin(), inner.end(), [](const Node* a, const Node* b) {
        return a->getDrawTag() < b->getDrawTag();
    });
    out.push_back(&group);
    out.insert(out.end(), inner.begin(), inner.end());
}

void appendDrawn(const Node& node, std::vector<const Node*>& out) {
    if (!node.isVisible()) return;
    if (node.hasDrawGroups()) {
        appendGrouped(node, out);
        return;
    }
    const auto& parts = node.getProtectedChildren();
    const auto& children = node.getOwnChildren();
    size_t p = 0, c = 0;
    while (p < parts.size() && parts[p]->getLocalZOrder() < 0)
        appendDrawn(*parts[p++], out);
    while (c < children.size() && children[c]->getLocalZOrder() < 0)
        appendDrawn(*children[c++], out);
    out.push_back(&node);
    while (p < parts.size())
        appendDrawn(*parts[p++], out);
    while (c < children.size())
        appendDrawn(*children[c++], out);
}

}  // namespace

std::vector<const Node*> drawOrder(const Node& root) {
    std::vector<const Node*> out;
    appendDrawn(root, out);
    return out;
}

void visitTreeOrder(const Node& root, const std::function<void(Node&)>& fn) {
    // The cast lets one const walk serve callers that change nodes; it is valid as long as the
    // nodes were not themselves created const.
    auto call = [&](const Node& n) { fn(const_cast<Node&>(n)); };
    walk(root, false, call);
}

}  // namespace engine
