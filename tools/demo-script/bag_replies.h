#pragma once
// The bag's part of the demo: the demo player's bag (items in every tab, timed entries, worn and
// free treasures, free, socketed and locked gems), the replies of the bag's requests and the
// bag's drive.

#include "base/value.h"

namespace demo {

// Adds the bag's items to the items model and records 22, 35, 44, 66 and 71 to the modules.
void addBagRecords(const Value& items, const Value& modules);

// The replies of "items/use" (put before the fragment exchange's), "items/sell",
// "items/fusion2", "treasure/fusion", the frame and title activations, "gem/lock" and
// "gem/unLock".
void addBagReplies(const Value& actions);

// From the city: the bag, eleven of fifteen chests used (1 + 10) with their awards, a sale, the
// treasure tab and its panel, the gem tab with a lock and an unlock, and the close.
Value bagDrive();

}  // namespace demo
