#pragma once
// The node inspector: reads what a player would see of any node, found by path, so tests of
// screens assert on visible state instead of on internals.
//
//   auto s = engine::inspectNode(*scene, "panel_down.lab_max_gold");
//   ASSERT_TRUE(s);
//   EXPECT_TRUE(s->shown);
//   EXPECT_EQ(s->text, "1200");
//
// Paths follow Node::getChildByPath (dotted names; a whole-number piece is a tag); the empty
// path (or one of dots only) names the root itself.

#include <optional>
#include <string>
#include <string_view>

#include "base/value.h"
#include "engine/geometry.h"

namespace engine {

class Node;

struct NodeState {
    std::string identity;  // "Sprite#42"
    std::string name;
    int tag = -1;
    int localZOrder = 0;

    bool visible = false;  // the node's own flag
    bool shown = false;    // visible, with every ancestor visible
    bool running = false;  // part of the running scene

    Vec2 position;       // in the parent's space
    Vec2 worldPosition;  // the position in world space
    Vec2 anchor;
    Size contentSize;
    Rect boundingBox;  // in the parent's space
    double scaleX = 1;
    double scaleY = 1;
    double rotation = 0;

    int opacity = 255;           // own
    int displayedOpacity = 255;  // after cascade
    Color3B color;
    Color3B displayedColor;

    std::optional<std::string> text;     // what a label reads
    std::optional<std::string> picture;  // the texture or frame a sprite shows
    std::string shaderName;
    int drawTag = 0;
    size_t childCount = 0;
    size_t runningActions = 0;
};

NodeState inspectNode(const Node& node);
// Nothing when the path names no node.
std::optional<NodeState> inspectNode(const Node& root, std::string_view path);

// The states of the root and of every node below it as one record per node, for the tools and
// tests that read a whole widget: `type` ("Sprite"), `name`, `tag`, `z`, `visible`, `pos`,
// `anchor`, `size`, `scale`, `rotation`, `opacity`, `color`, `text`, `picture`, `shader`,
// `drawTag` and `children` (in child order). Points and sizes are [x, y] and [width, height],
// the scale [x, y] and the colour [r, g, b]. `pos`, `anchor` and `size` are always there; the
// other fields only where they differ from a fresh node's (a name, tag -1, z 0, visible, scale 1,
// rotation 0, opacity 255, white, no text, picture or shader, draw tag 0, no children).
Value inspectTree(const Node& root);

// One line per node below (and including) the root, indented by depth: identity, name, tag,
// visibility, position, opacity and text or picture. For failure messages.
std::string describeTree(const Node& root);

}  // namespace engine
