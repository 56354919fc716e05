#pragma once
// The chaos trial's part of the demo: the demo player's run (record 36: twelve opponents and
// three bandits, three beaten with chests 1 and 2 claimed, a previous run that reached the end),
// one reward box of seven items (record 42), the reset and sweep counters, the server's box
// prices, the replies of the trial's requests, and chaos-drive.json, the road from the city
// through a chest, a fight and its box.

#include "base/value.h"

namespace demo {

// The box the demo player holds and the fight against opponent 4 yields.
inline constexpr const char* kChaosBoxId = "2026010104";

// Adds to the login data: record 36 (`enemyIdx` 3, `rewardLine` {1, 2}, `lastEnemyIdx` 12, a
// hero of the player's and one of opponent 4's at 0 health), record 42 with box kChaosBoxId
// (seven items, the first two free), counters 10123 (one reset used) and 10124 (none used), and
// the server table `randBox1`.
void addChaosRecords(const Value& loginData);

// "chaos/getChaosData" answers the run; "chaos/reset" a fresh run of the asked type;
// "chaos/getEnemyReward" of place 3 a reward with the chest claimed, any other refused;
// "chaos/fight" a battle; "chaos/fightEnd" of a won place 4 the run one further and the box id;
// "randBox/openBox" and "randBox/openAllBox" of the demo box a reward, any other refused.
void addChaosReplies(const Value& actions);

// From the city (the veteran: the trial opens at level 40): the trial hall, the chaos map, chest 3
// claimed and its reward closed, opponent 4's preview, fire, five heroes, the battle, back to
// the sinking portrait and the box picker, one free item, close.
Value chaosDrive();

}  // namespace demo
