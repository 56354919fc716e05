#pragma once
// The lists of the draw popups: a group's title line and its items in lines of a fixed count,
// each a tappable icon that opens the item's tip.

#include <string>
#include <vector>

#include "base/value.h"

namespace engine {
class ListView;
}

namespace pub {

void appendTitle(engine::ListView& list, const std::string& text);
// The item icons without count, `perLine` to a line at the scale; each line is named
// "line_<n>" (counted over the list) and each icon cell "item_<id>".
void appendItemLines(engine::ListView& list, const std::vector<Value>& items, int perLine,
                     double scale);

}  // namespace pub
