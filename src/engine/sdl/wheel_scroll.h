#pragma once
// The mouse wheel over the node tree: it scrolls the top-most shown scroll view under the
// pointer that scrolls along the wheel's axis. A vertical notch moves a vertical view by
// Window::kWheelStep design points (up shows what is above), and a view that only scrolls
// sideways takes vertical notches sideways (down shows what is to the right); a page view turns
// one page per notch.

#include "engine/geometry.h"

namespace engine {
class Node;
}

namespace engine::sdl {

// notches: the wheel's turn, x to the right and y away from the player (up). Returns whether a
// view took it.
bool scrollWheelAt(const Node& root, Vec2 world, Vec2 notches, double step);

}  // namespace engine::sdl
