#pragma once
// The collection's part of the demo's script: the demo player's collection record (two
// equipment pages and the first weapon with activations, eight skins activated so the skin half
// chest can be taken, hero group 4 of page 1 at stage 3 with stage 4 in reach, level 2 with the
// experience for level 3), the replies of the four collection requests, and the collection
// drive.

#include "base/value.h"

namespace demo {

void addCollectionLogin(const Value& loginData);
// "atlas/active": equipment 201 on page 1 (with a reward), group 4 of page 1 to stage 4 (with a
// reward), group 3 of page 1 activated (no reward), skin 8014 (with a reward).
// "atlas/getTypeLineReward": the skin half chest. "atlas/getSubTypeFullReward": equipment page 1.
// "atlas/levelUp": level 2 to 3. Anything else refused.
void addCollectionReplies(const Value& actions);

// From the city: the collection building, the Equip panel and back, the Card panel, group 4's
// detail with its stage rows, its stage-up and the stage-up popup, and out.
Value collectionDrive();

}  // namespace demo
