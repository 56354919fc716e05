#pragma once
// The bound on nested triggers within one scene: an event callback that raises the same event, a
// listener registered and reached in the walk of the listener that registered it, a passive
// skill fired at once by a node of a passive fired at once. Each such step is one level deeper;
// past kMaxNestedTriggers the step is refused with a logged error instead of recursing on
// design data until the stack overflows.

#include <string_view>

namespace battle {

inline constexpr int kMaxNestedTriggers = 32;

// Enters one level below max(the current depth, floor) for its lifetime; entered() is false, and
// the depth unchanged, when that would pass the bound.
class NestedTrigger {
public:
    NestedTrigger(int& depth, int floor, std::string_view what);
    ~NestedTrigger() { depth_ = saved_; }
    NestedTrigger(const NestedTrigger&) = delete;
    NestedTrigger& operator=(const NestedTrigger&) = delete;

    bool entered() const { return entered_; }

private:
    int& depth_;
    int saved_;
    bool entered_ = false;
};

}  // namespace battle
