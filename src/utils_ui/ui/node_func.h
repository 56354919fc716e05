#pragma once
// The global node functions of the utilities: a delayed call bound to a node, removing a node,
// and whether a picture can be shown.

#include <string_view>

#include "engine/actions.h"

namespace engine {
class Node;
}

// performWithDelay(node, fn, seconds): fn after the delay unless the node is gone or cleaned up
// first (engine/actions.h).
using engine::performWithDelay;

// Removes the node from its parent, stopping its actions and timers; nothing without a parent.
void removeSelf(engine::Node& node);

// True when the engine can show the picture: a picture file it can load (which then stays in the
// texture cache) or a loaded sprite frame of that name.
bool isImageExist(std::string_view path);
