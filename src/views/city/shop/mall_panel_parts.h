#pragma once
// What the mall's two buy panels share: the real-money note and the bundle's icons laid out
// three to a line.

#include <functional>
#include <vector>

#include "base/ref.h"
#include "base/value.h"

namespace engine {
class Node;
class ScrollView;
class Text;
}  // namespace engine

namespace mall {

// Hidden, or for real-money goods the note of their buyActiveType (0 when that is no number).
void showRechargeNote(engine::Text* label, const Value& row);

// Lays the icons out in the list: up to three centred in one row, more three to a line with
// the gaps between their centres, the list's inner size growing with them.
void layoutIcons(engine::ScrollView* list, const std::vector<Ref<engine::Node>>& icons,
                 double across, double down);

}  // namespace mall
