#pragma once
// A row of reward icons: item icons laid out in one line centred on a holder's origin, each
// showing its item's tips when tapped.

#include <utility>
#include <vector>

#include "base/value.h"
#include "uieasy/item_easy.h"

namespace engine {
class Node;
}  // namespace engine

namespace reward_row {

// Empties the holder, then adds an icon (named "item_<id>") per {item id, count}, drawn at the
// scale, `gap` apart at their drawn widths; an item without an icon is left out.
void fill(engine::Node& holder, const std::vector<std::pair<Value, Value>>& items,
          const uieasy::ItemIconParams& params, double scale, double gap);

}  // namespace reward_row
