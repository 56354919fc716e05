#pragma once
// The arenas' part of the demo's script: the ranked arena's replies (its opponents, sweeps,
// bought challenges and fight), what the demo login holds for it (the day's counters, the
// defence team and the server tables of its prices, rank rewards and VIP levels), the veteran's
// running weather event and peak season, and the arena drive.

#include "base/value.h"

namespace demo {

// "pvp/clientGetEnemyList", "pvp/swipe", "buySomeThing/buyPvpFightTimes" and "pvp/fight".
void addArenaReplies(const Value& actions);
// The ranked arena's records and server tables in the login data.
void addArenaLogin(const Value& loginData);
// The weather event (running, ending a day and three hours after login) and the peak season (in
// its qualifier) of the veteran's login data.
void addArenaVeteran(const Value& loginData);

// From the city: the arena hub, the ranked arena, a fight against the first opponent with a
// team of five (the defence team's three and two more), the battle, its result and the rebuilt
// ranked arena.
Value arenaDrive();

}  // namespace demo
