/*
 * Provides the plain value types that carry positions, extents, colours and transforms. Rect is
 * built from Vec2 and Size, and AffineTransform maps a Vec2 directly or a Rect by way of its
 * corners. They own no resources and are mostly constexpr, so they can be copied freely and used
 * in constants.
 */
#pragma once
// Points, sizes, rectangles, colours and 2D affine transforms of the node tree.
// Coordinates are doubles in design points, y up; rotations are degrees, clockwise.

#include <cstdint>

namespace engine {

struct Vec2 {
    double x = 0;
    double y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(double x_, double y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(double s) const { return {x * s, y * s}; }
    constexpr Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    // Compares the doubles exactly, without a tolerance, so results of different calculations may
    // differ in the last bits.
    constexpr bool operator==(const Vec2&) const = default;
};

struct Size {
    double width = 0;
    double height = 0;

    constexpr Size() = default;
    constexpr Size(double w, double h) : width(w), height(h) {}
    constexpr bool operator==(const Size&) const = default;
};

struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(double x, double y, double w, double h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}

    // The min and max names hold for sizes of zero or more; a negative width puts getMaxX() left
    // of getMinX(), and containsPoint() then accepts nothing.
    constexpr double getMinX() const { return origin.x; }
    constexpr double getMaxX() const { return origin.x + size.width; }
    constexpr double getMinY() const { return origin.y; }
    constexpr double getMaxY() const { return origin.y + size.height; }
    // A rectangle of zero width is empty, yet containsPoint() still accepts points on its line.
    constexpr bool empty() const { return size.width <= 0 || size.height <= 0; }
    // Edges count as inside.
    constexpr bool containsPoint(Vec2 p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    constexpr bool operator==(const Rect&) const = default;
};

// A default colour is opaque white in effect, not black.
struct Color3B {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;

    constexpr Color3B() = default;
    constexpr Color3B(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}
    constexpr bool operator==(const Color3B&) const = default;

    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
};

struct Color4B {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;

    constexpr Color4B() = default;
    constexpr Color4B(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_)
        : r(r_), g(g_), b(b_), a(a_) {}
    constexpr Color4B(Color3B c, uint8_t a_) : r(c.r), g(c.g), b(c.b), a(a_) {}
    // Drops the alpha without multiplying it into the channels.
    constexpr Color3B rgb() const { return {r, g, b}; }
    constexpr bool operator==(const Color4B&) const = default;
};

// x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    // The defaults form the identity, which is why identity() can return {}.
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr AffineTransform identity() { return {}; }

    // With a = 0, b = -1, c = 1, d = 0 the point (1, 0) goes to (0, -1), a quarter turn clockwise
    // with y up.
    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this after other: (this * other)(p) == this(other(p)).
    constexpr AffineTransform operator*(const AffineTransform& o) const {
        // Order matters: a move by 10 times a scale of 2 takes x = 1 to 12, while the scale times
        // the move takes it to 22.
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    // The inverse; a singular transform (a zero scale) gives the identity.
    AffineTransform inverse() const;
    // The upright box around the transformed corners; under a rotation it is usually larger than
    // the shape itself.
    Rect applyToRect(const Rect& r) const;
};

}  // namespace engine
