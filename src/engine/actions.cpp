/*
 * Builds a delayed callback as a two-part sequence run on the node.
 */
#include "engine/actions.h"

#include "engine/node.h"

namespace engine {

Action* performWithDelay(Node& node, std::function<void()> fn, double seconds) {
    return node.runAction(
        actions::sequence({actions::delay(seconds), actions::call(std::move(fn))}));
}

}  // namespace engine
