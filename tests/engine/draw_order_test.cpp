/*
 * Builds small trees of named nodes and compares the order in which drawOrder lists them. The
 * helper named() makes the nodes and names() turns the result into strings, so a failed check
 * prints readable lists. One test covers z order and visibility, the other draw groups beside the
 * touch order.
 */
#include "engine/draw_order.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "director_fixture.h"
#include "engine/node.h"

namespace {

using engine::Node;

// Without a parent z has no effect, and the caller attaches the node itself.
Ref<Node> named(const std::string& name, Node* parent = nullptr, int z = 0) {
    auto n = Node::create();
    n->setName(name);
    if (parent) parent->addChild(n, z);
    return n;
}

std::vector<std::string> names(const std::vector<const Node*>& nodes) {
    std::vector<std::string> out;
    for (const Node* n : nodes)
        out.push_back(n->getName());
    return out;
}

TEST(DrawOrder, PartsAndChildrenDrawAroundTheirNodeByZOrder) {
    auto root = named("root");
    named("child", root.get(), 0);
    named("child below", root.get(), -1);
    auto part = named("part");
    // At equal z the part comes before the child, although it was added later.
    root->addProtectedChild(part, 0);
    auto backPart = named("part below");
    root->addProtectedChild(backPart, -2);
    auto hidden = named("hidden", root.get(), 3);
    // Visible itself, yet left out of the result because its parent is hidden.
    named("under hidden", hidden.get());
    hidden->setVisible(false);
    EXPECT_EQ(names(engine::drawOrder(*root)),
              (std::vector<std::string>{"part below", "child below", "root", "part", "child"}));
}

TEST(DrawOrder, DrawGroupsSortDescendantsByTagAndLeaveTouchOrderAlone) {
    auto list = named("list");
    list->setDrawGroups(engine::DrawGroups::On);
    for (int row = 1; row <= 2; ++row) {
        auto r = named("row" + std::to_string(row), list.get());
        auto bg = named("bg" + std::to_string(row), r.get());
        auto label = named("label" + std::to_string(row), r.get());
        // Untagged nodes come first, then tag 1 of both rows, then tag 2; equal tags keep tree
        // order.
        bg->setDrawTag(1);
        label->setDrawTag(2);
    }
    EXPECT_EQ(names(engine::drawOrder(*list)),
              (std::vector<std::string>{"list", "row1", "row2", "bg1", "bg2", "label1", "label2"}));
    std::vector<std::string> touchOrder;
    engine::visitTreeOrder(*list, [&](Node& n) { touchOrder.push_back(n.getName()); });
    EXPECT_EQ(touchOrder,
              (std::vector<std::string>{"list", "row1", "bg1", "label1", "row2", "bg2", "label2"}));
}

}  // namespace
