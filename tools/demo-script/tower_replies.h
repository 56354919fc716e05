#pragma once
// The tower's part of the demo: the demo player's tower record and sweep counter, the replies of
// the tower's battles, line chests and pass counts, and tower-drive.json, the climb from the city
// through the trial hall to floor 6 of tower 1.

#include "base/value.h"

namespace demo {

// Adds to the login data: record 25 with four floors of tower 1 passed and no line claimed, and
// counter 10081 (the tower's sweeps) unused.
void addTowerRecords(const Value& loginData);

// "tower/start" gives a battle id and a seed; "tower/end" of a won floor 5 of tower 1 merges five
// floors passed and gives its reward (any other result is taken without a merge);
// "tower/getLineReward" of floor 5 of tower 1 merges the claimed line, any other is refused;
// "tower/getEnterPassInfo" counts tower 1's players and passes, tower 2's players alone, and
// refuses tower 3.
void addTowerReplies(const Value& actions);

// From the city: the trial hall, the tower card, tower 1, the floor-5 chest's preview, the
// guard, its preview and fire, five heroes, the battle to its result, and back on the floor
// screen at floor 6.
Value towerDrive();

}  // namespace demo
