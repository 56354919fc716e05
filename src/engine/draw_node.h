#pragma once
// DrawNode: lines, rectangles and polygons in node space, for outlines (the design-area frame,
// touch areas in developer builds). Headless it keeps the list; a renderer draws it.

#include <vector>

#include "engine/node.h"

namespace engine {

struct DrawPrimitive {
    enum class Kind { Line, Polygon };
    Kind kind = Kind::Line;
    std::vector<Vec2> points;  // a line has two; a polygon is closed
    Color4B fill{0, 0, 0, 0};  // polygons; transparent means outline only
    Color4B stroke;
    double width = 1;
};

class DrawNode : public Node {
public:
    static Ref<DrawNode> create() { return makeRef<DrawNode>(); }
    const char* typeName() const override { return "DrawNode"; }

    void drawLine(Vec2 from, Vec2 to, Color4B color, double width = 1);
    // An outline through the four corners of the rectangle from origin to dest.
    void drawRect(Vec2 origin, Vec2 dest, Color4B color, double width = 1);
    void drawPolygon(std::vector<Vec2> points, Color4B fill, double borderWidth,
                     Color4B borderColor);
    void clear() { primitives_.clear(); }
    const std::vector<DrawPrimitive>& getPrimitives() const { return primitives_; }

private:
    std::vector<DrawPrimitive> primitives_;
};

}  // namespace engine
