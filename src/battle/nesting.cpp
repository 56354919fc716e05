/*
 * Raises the shared depth counter for one scope, unless the new level passes the bound.
 */
#include "battle/nesting.h"

#include <algorithm>

#include "base/log.h"

namespace battle {

NestedTrigger::NestedTrigger(int& depth, int floor, std::string_view what)
    : depth_(depth), saved_(depth) {
    // Depth 2 with floor 5 enters level 6.
    const int next = std::max(depth, floor) + 1;
    if (next > kMaxNestedTriggers) {
        logf(LogLevel::Error, "[battle]", "{} nested deeper than {} triggers: refused", what,
             kMaxNestedTriggers);
        return;
    }
    depth_ = next;
    entered_ = true;
}

}  // namespace battle
