#pragma once
// The demo's equipment sample: the pieces of quality 3 and the advance stones the demo player
// holds, the replies of "heros/wearEquip" and "heros/advance" and the hub drive's steps on the
// equipment tab.

#include "base/value.h"

namespace demo {

// Pieces 221 to 226, one each, and the 15 stones 602 of the advance from quality 3.
void addEquipItems(Value& items);
// "heros/wearEquip" for hero 65: a ticked auto box or the list wears all six pieces, one slot
// index wears that slot; "heros/advance": hero 65 at quality 4 with its slots empty again.
void addEquipReplies(Value& replies);
// On the hub of hero 65: the equipment tab, one-click equip, the main button then reading
// the advance.
Value equipDrive();

}  // namespace demo
