#pragma once
// The dragon-soul gain of the draws (module longhun_easy): the tip "get_longhun" with the amount
// and a burst of soul icons that fly to a point of their parent and go.

#include <cstdint>

#include "base/value.h"
#include "engine/geometry.h"

namespace engine {
class Node;
}

namespace uieasy {

inline constexpr engine::Vec2 kLongHunTarget{255, -255};
inline constexpr double kLongHunBurstRadius = 90;

// The number of soul icons for an amount: amount / 100 held within 10 and 100; 0 for an amount
// of 0 or less.
int64_t longHunIconCount(double amount);
// Nothing without a parent or for an amount of 0 or less. Otherwise the tip, and the icons
// ("longhun_1" ...) at the parent's origin burst out to random points within 90 units (from
// generalRandom), then fly to `to` and remove themselves.
void playGetLongHunAni(engine::Node* parent, double amount, engine::Vec2 to = kLongHunTarget);

}  // namespace uieasy
