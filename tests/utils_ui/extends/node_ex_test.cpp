/*
 * Checks the layout helpers of nodeex, which work out anchors and positions from content sizes,
 * bounding boxes and anchor points.
 */
#include "utils_ui/extends/node_ex.h"

#include <gtest/gtest.h>

#include "engine/node.h"

namespace {

using engine::Node;
using engine::Size;
using engine::Vec2;
using nodeex::AlignFrom;

TEST(NodeExTest, AlignsInTheMiddleOfASizeOrOfAParentsContent) {
    auto parent = Node::create();
    parent->setContentSize({200, 100});
    auto a = Node::create();
    // Half the parent's size plus the offsets: 200 / 2 + 5 = 105 and 100 / 2 - 5 = 45.
    nodeex::alignCenter(*a, *parent, 5, -5);
    EXPECT_EQ(a->getAnchorPoint(), Vec2(0.5, 0.5));
    EXPECT_EQ(a->getPosition(), Vec2(105, 45));
    // The position is set anew from the given size, so the earlier offsets do not add up.
    nodeex::alignCenter(*a, Size(40, 30));
    EXPECT_EQ(a->getPosition(), Vec2(20, 15));

    const struct {
        AlignFrom from;
        Vec2 anchor;
    } cases[] = {{AlignFrom::Left, {0, 0.5}}, {AlignFrom::Right, {1, 0.5}}};
    for (const auto& c : cases) {
        auto b = Node::create();
        // The side changes the anchor alone: x is 12 for both, and y is 100 / 2 + 3 = 53.
        nodeex::alignCenterX(*b, *parent, c.from, 12, 3);
        EXPECT_EQ(b->getAnchorPoint(), c.anchor);
        EXPECT_EQ(b->getPosition(), Vec2(12, 53));
    }
}

TEST(NodeExTest, FollowsAnotherNodeByItsBoundingBox) {
    auto other = Node::create();
    other->setContentSize({40, 10});
    other->setScale(1.5);
    other->setPosition(100, 0);
    auto n = Node::create();
    n->setPosition(7, 8);
    // The scale counts here: 40 * 1.5 = 60 wide, so x becomes 100 + 60 + 4 = 164, and then 100 -
    // 60 = 40. The node's own y stays at 8.
    nodeex::followObjAPLeftX(*n, other.get(), 4);
    EXPECT_EQ(n->getPosition(), Vec2(164, 8));
    nodeex::followObjAPRightX(*n, other.get());
    EXPECT_EQ(n->getPosition(), Vec2(40, 8));
    // Without a node to follow the position is left alone.
    nodeex::followObjAPLeftX(*n, nullptr, 4);
    EXPECT_EQ(n->getPosition(), Vec2(40, 8));
}

TEST(NodeExTest, DistancesFromTheAnchorToTheEdges) {
    auto n = Node::create();
    n->setContentSize({100, 40});
    n->setAnchorPoint({0.25, 0.75});
    n->setScale(3);  // content distances: the scale does not count
    // Left is 0.25 * 100 = 25 and down is 0.75 * 40 = 30; right and up are what remains of the
    // size.
    nodeex::FourDirDis d = nodeex::getAP2FourDirDis(*n);
    EXPECT_DOUBLE_EQ(d.left, 25);
    EXPECT_DOUBLE_EQ(d.right, 75);
    EXPECT_DOUBLE_EQ(d.up, 10);
    EXPECT_DOUBLE_EQ(d.down, 30);
}

}  // namespace
