#pragma once
// The official rank's part of the demo's script: the ladder's data (a top official who took the
// top level two hours before login), the challenge purchase (accepted once with the counter
// merged, then refused), the veteran's rank, renown, counters and purchase price, and the ladder
// drive.

#include "base/value.h"

namespace demo {

// "official/clientGetData" and "buySomeThing/buyOfficialFightTimes".
void addOfficialReplies(const Value& actions);
// The veteran's official rank 6 with 2100 renown, two of the day's five challenges used (reset a
// day after login), one purchase made, and the server's price row 29.
void addOfficialVeteran(const Value& loginData);

// From the city against the veteran: the official building into the ladder (rank 6 lit, the
// next-level marker above rank 7), the purchase refused while challenges are left, the rules and
// back, and the replay list of the official rank and back.
Value ladderDrive();

}  // namespace demo
