#pragma once
// Synthetic touches for tests and developer tools: begin, move, end and cancel at a world
// point, or at the centre of a node found by path from the running scene, fed through the
// Director's touch dispatcher exactly as the platform's input would be.
//
//   engine::touch::tap("panel_down.btn_ok");           // begin and end at the button's centre
//   engine::touch::began({100, 200}); engine::touch::moved({100, 260}); engine::touch::ended(...);
//
// Nothing here steps frames: a test runs the Director between touches when time matters.

#include <optional>
#include <string_view>

#include "engine/geometry.h"

namespace engine {

class Node;

namespace touch {

void began(Vec2 world, int id = 0);
void moved(Vec2 world, int id = 0);
void ended(Vec2 world, int id = 0);
void cancelled(Vec2 world, int id = 0);

// Begin and end at one point.
void tap(Vec2 world, int id = 0);
// Begin at `from`, move in `steps` equal steps to `to`, end there.
void drag(Vec2 from, Vec2 to, int steps = 4, int id = 0);

// The world position of the centre of a node's content.
Vec2 centreOf(const Node& node);
// The centre of the node at the path below the running scene; nothing when there is none.
std::optional<Vec2> centreOf(std::string_view path);
// The same at the centre of the node at the path; false (and no touch) when there is none.
bool began(std::string_view path, int id = 0);
bool moved(std::string_view path, int id = 0);
bool ended(std::string_view path, int id = 0);
bool cancelled(std::string_view path, int id = 0);
bool tap(std::string_view path, int id = 0);

}  // namespace touch
}  // namespace engine
