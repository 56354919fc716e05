#pragma once
// The guild boss event of the demo's veteran: the event state, the guild's boss state, the
// player's challenges and the guild's battle log at login, the event's replies and the drive
// that fights a boss.

#include "base/value.h"

namespace demo {

// Into every demo player's login data: guild record 12 (round 2 of configuration 1, boss 1 dead,
// bosses 2 to 5 at part of 50000 HP), which only the event's screens read.
void addGuildFBLogin(const Value& loginData);

// Into the veteran's login data: the event open for three days (record 11 entry 11), module
// record 68 (3 challenges left, 40 stamina counted, hero 1 used) and 25 entries of the battle
// log (entry 6 of guild record 9): 21 of round 2 with their teams, one of another configuration,
// one without a team and two of round 1.
void addGuildFBVeteran(const Value& loginData);

// "guildInstance/clientEnter" (rounds 1 to 3, five bosses 1902 on stage 130101, the event's
// configuration, both reward tables, guild rank 0), "guildInstance/clientGetBossDieLog" (three
// kills, empty on a second call), the damage ranking 22 (four entries; empty for boss 5) ahead
// of the other rankings, and "guildInstance/start" with the challenge, the hero and the HP it
// costs merged.
void addGuildFBReplies(const Value& actions);

// Against the veteran, from the city: the guild, its boss button, the event, boss 2, the fight
// with five heroes, the battle to its result, back to the rebuilt main screen.
Value guildBossDrive();

// Against the veteran, from the city: boss 2's simulated fight with hero 1 alone (which has
// fought already), the box that goes on with one hero, and two seconds of the battle.
Value guildBossSimulationDrive();

}  // namespace demo
