#pragma once
// The UI kit's layout and ordering helpers (module arrange_easy): grids, rows and columns of nodes
// made at run time, the sizing of the scroll view or panel that holds them, shifts, and the order
// of the player's own heroes. Positions are in the parent's coordinates; a node's "box" is its
// bounding box (its size after scaling). Null nodes are skipped.

#include <optional>
#include <vector>

#include "base/value.h"
#include "engine/geometry.h"
#include "engine/node.h"
#include "uieasy/table.h"

namespace uieasy {

using Nodes = std::vector<engine::Node*>;

struct ScrollArrangeParams {
    // The scroll view (or panel) that holds the items.
    engine::Node* node = nullptr;
    // All of the size of the first.
    std::optional<Nodes> items;
    int oneLine = 10;
    engine::Vec2 gap{0, 0};
    // Size the node to fit the grid.
    bool changeSize = false;
    // The visible size: the node takes it and a scroll view's inner container the fitted size.
    std::optional<engine::Size> maxSize;
    double addHeight = 0;
    double leftPadding = 0;
    double rightPadding = 0;
    double topPadding = 0;
    double bottomPadding = 0;
};

// A grid, left to right and top down, `oneLine` per row, starting 10 px plus the left padding in.
// With changeSize the node is sized to the rows (an empty list: its height becomes 0) and the grid
// starts at its top (at the top of the visible size when the grid is shorter); otherwise the
// first row is at y 0 and the rows go down. Nothing without a node or items.
void arrangeItemsForScrollView(const ScrollArrangeParams& params);

// A column of centred nodes from y = dir × half the first's height, stepping dir × (height +
// gap y); dir -1 stacks downwards.
void arrangeItemsTop2Bottom(const Nodes& items, double dir = 1, engine::Vec2 gap = {0, 0});

enum class Mirror { No, Yes };
// A row stepping the first node's width plus gap x from start x, at start y + gap y; mirrored it
// ends at -start x instead. Each node is drawn above the next (local z order n - i).
void arrangeItemsHorizontal(const Nodes& nodes, engine::Vec2 start = {0, 13},
                            engine::Vec2 gap = {0, 0}, Mirror mirror = Mirror::No);

// A row symmetric about the centre, stepping the first node's width plus gap x, at the centre's
// y + gap y.
void centerDistributeItems(const Nodes& nodes, engine::Vec2 centre = {0, 0},
                           engine::Vec2 gap = {0, 0});

// A row of centred nodes of different widths about the centre, gap apart: an odd count keeps its
// middle node where it is (expected at the centre), an even one leaves half a gap on each side of
// the centre.
void nodesCenter(const Nodes& nodes, engine::Vec2 centre, double gap = 4);

// A row that continues from the first node (which keeps its place), every node anchored at its
// left middle, gap apart; returns the summed box widths, gaps left out.
double setNodesInOneLine(const Nodes& nodes, double gap = 0);

// Centred nodes beside the centre node, gap from its edges, at its y.
void setNodesInOneLineCenter(engine::Node& centre, engine::Node& left, engine::Node& right,
                             double gap = 0);

struct MoreNodeCenterParams {
    engine::Node* panel = nullptr;
    engine::Node* node = nullptr;
    Nodes tNode;
    double space = 0;
};
// Lines tNode up in the panel from x 0 at half its height, space apart; the panel takes their
// width (its height kept), centred on node's x.
void setMoreNodeCenter(const MoreNodeCenterParams& params);

// The nodes in a row from x 0 at y 0, gap x apart, in the container, which takes the row's width
// and stays centred on the x it had the first time it was arranged (kept on it).
void arrangeMulChildInHorCenter(engine::Node* container, const Nodes& nodes,
                                engine::Vec2 gap = {0, 0});

// Shifts every child of the node; returns the node.
engine::Node* moveAllChildren(engine::Node* node, engine::Vec2 offset = {0, 0});
// Shifts each node; returns the list.
const Nodes& moveThatNodes(const Nodes& nodes, engine::Vec2 offset = {0, 0});

// The order of the player's own heroes, given as hero ids or as nodes carrying `_cardId`: true
// when a goes first. Owned heroes before the others; then, each descending, the level, the
// qualification of the handbook row (-1 without one), the star, the quality, the star step and
// last the hero id, so two different heroes never tie and the order is a strict weak ordering.
bool sortOwnCard(const Value& a, const Value& b);

// The module's members in the table.
void addArrangeEasy(Table& table);

}  // namespace uieasy
