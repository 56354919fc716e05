#pragma once
// Reward icons: one icon that shows its item's tips when tapped, and a row of them laid out in
// one line centred on a holder's origin.

#include <utility>
#include <vector>

#include "base/ref.h"
#include "base/value.h"
#include "uieasy/item_easy.h"

namespace engine {
class Node;
}  // namespace engine

namespace reward_row {

// One reward icon at the scale that shows its item's tips when tapped; a taken reward is darkened
// and ticked ("img_tick"). Nothing without an icon.
Ref<engine::Node> icon(const Value& itemId, const Value& count,
                       const uieasy::ItemIconParams& params, double scale, bool taken = false);

// Empties the holder, then adds an icon (named "item_<id>") per {item id, count}, drawn at the
// scale, `gap` apart at their drawn widths; an item without an icon is left out.
void fill(engine::Node& holder, const std::vector<std::pair<Value, Value>>& items,
          const uieasy::ItemIconParams& params, double scale, double gap);

}  // namespace reward_row
