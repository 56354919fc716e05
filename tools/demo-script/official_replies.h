#pragma once
// The official rank's part of the demo's script: the ladder's data (a top official who took the
// top level two hours before login), the challenge purchase (accepted once with the counter
// merged, then refused), the veteran's rank, renown, counters and purchase price, and the ladder
// drive.

#include "base/value.h"

namespace demo {

// "official/clientGetData", "buySomeThing/buyOfficialFightTimes", the players offered at ranks 7
// (two), 6 (five) and 9 (none), the holders of ranks 12 (five) and 13 (none), the worship
// (accepted once, then refused) and the starts of the promotion and challenge battles.
void addOfficialReplies(const Value& actions);
// The veteran's official rank 6 with 2100 renown, two of the day's five challenges used (reset a
// day after login), one purchase made, no worship yet, the official rank team, and the server's
// price row 29.
void addOfficialVeteran(const Value& loginData);

// From the city against the veteran: the official building into the ladder (rank 6 lit, the
// next-level marker above rank 7), the purchase refused while challenges are left, the rules and
// back, the replay list of the official rank and back, then rank 7's information and its
// promotion battle, after which the ladder plays the promotion and shows rank 7.
Value ladderDrive();

}  // namespace demo
