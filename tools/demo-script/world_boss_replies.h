#pragma once
// The world boss lobby's part of the demo: the boss rows and the bonus price for every player,
// the veteran's boss event, kills, record and bought bonuses, the lobby's replies and pushes.

#include "base/value.h"

namespace demo {

// Adds to the login data: the `worldBoss` rows (days 1 to 7 at noon and day 1 again in the
// evening, each boss 2501), price row 26 and the world boss record (21: no cooldown, hang-up off,
// damage dealt, chest 1 opened).
void addWorldBossLogin(const Value& loginData);

// Adds to the veteran's login data: the world boss event (record 11 entry 1, open, not killed,
// ending an hour after login), two kills today (record 12) and two bonuses bought (counter
// 10071).
void addWorldBossVeteran(const Value& loginData);

// The data of "worldBoss/get": the boss at 5000 of 20000 HP with weather 3, the reward bands,
// three leaders, two players in the room and three fighters of guild 7.
Value worldBossRoom();

// "worldBoss/get", the rankings 11 and 12 (ahead of the rankings screen's lists), the bonus, the
// revive, the close, the guild fighters, hang-up on and off, chest 2, the fight and its end; and
// the room push of in-type 0 in `ws.pushes`.
void addWorldBossReplies(const Value& actions);
void addWorldBossPushes(const Value& ws);

// Against the veteran: the task screen's world boss task into the lobby, the fight without a
// line-up (the tip and the selection keeping five heroes), the fight again, the battle and the
// lobby rebuilt after it; the lobby without its boss, and a refused opening.
Value worldBossDrive();

// Against the veteran: from the lobby, hang-up on and off; the team-size chests, chest 2 claimed
// and its reward closed; the rules and day 1's page; the guild fighters; each closed.
Value worldBossPanelsDrive();

}  // namespace demo
