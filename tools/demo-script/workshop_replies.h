#pragma once
// The treasure workshop's part of the demo: the recast of free treasure entry 10 (40001 at level
// 25), the dismantling of the three fragment kinds, hero 1's one-click strengthen, and the
// workshop's drive.

#include "base/value.h"

namespace demo {

// "treasure/dismantling" of entry 10 (the entry removed, half of its fragments and silver back),
// any other refused; "items/dismantlingManyItems" of 50001, 50005 and 50013 (the kinds removed,
// 1380 iron); "treasure/whileStrengthen" of hero 1 (40003 from level 10 to 20, 20000 silver, the
// power 300 higher), any other refused.
void addWorkshopReplies(const Value& actions, const Value& loginData);

// From the city (the veteran): the recast building, entry 10 recast and its award; the dismantle
// page, quick select, dismantle and its confirmation, the coins; the bag's treasure panel and its
// suit effects closed by a tap beside; the suit screen's one-click strengthen, used and closed.
Value workshopDrive();

}  // namespace demo
