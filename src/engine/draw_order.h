#pragma once
// The order in which a subtree is drawn, and the order in which touches reach its nodes.
//
// Tree order: protected children below z 0, children below z 0, the node, protected children
// from z 0, children from z 0; each list in its own z order. Drawing skips hidden nodes with
// their subtrees, and a node with draw groups on draws its visible descendants sorted by draw
// tag (ascending; equal tags in tree order). Touches follow tree order alone, top-most (last
// drawn) first, hidden nodes included, so a listener's own acceptance decides about visibility.

#include <functional>
#include <vector>

namespace engine {

class Node;

// The visible nodes of the subtree, root first when visible, in drawing order.
std::vector<const Node*> drawOrder(const Node& root);
// Every node of the subtree in tree order, ignoring visibility and draw groups.
void visitTreeOrder(const Node& root, const std::function<void(Node&)>& fn);

}  // namespace engine
