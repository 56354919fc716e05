/*
 * Records lines and polygons as primitives in call order, rectangles being stored as four-point
 * polygons.
 */
#include "engine/draw_node.h"

#include <utility>

namespace engine {

void DrawNode::drawLine(Vec2 from, Vec2 to, Color4B color, double width) {
    DrawPrimitive p;
    p.kind = DrawPrimitive::Kind::Line;
    p.points = {from, to};
    p.stroke = color;
    p.width = width;
    primitives_.push_back(std::move(p));
}

void DrawNode::drawRect(Vec2 origin, Vec2 dest, Color4B color, double width) {
    // The corners go round the edge: (0,0) to (10,5) gives (0,0), (10,0), (10,5), (0,5). Another
    // order would cross the outline. The zero-alpha fill leaves only the border.
    drawPolygon({origin, {dest.x, origin.y}, dest, {origin.x, dest.y}}, Color4B(0, 0, 0, 0), width,
                color);
}

void DrawNode::drawPolygon(std::vector<Vec2> points, Color4B fill, double borderWidth,
                           Color4B borderColor) {
    DrawPrimitive p;
    p.kind = DrawPrimitive::Kind::Polygon;
    p.points = std::move(points);
    p.fill = fill;
    p.stroke = borderColor;
    p.width = borderWidth;
    primitives_.push_back(std::move(p));
}

}  // namespace engine
