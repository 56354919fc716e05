#pragma once
// The weather arena's part of the demo's script, for the veteran: the event's enemy lists (with
// and without its configuration, and new opponents), the token purchase (accepted, then
// refused), the fight, the event's configuration for the promotion, what the veteran's login
// holds for it (the day's counters, two tokens, the token prices, the weather defence team) and
// the weather drive.

#include "base/value.h"

namespace demo {

// "pvpWeather/clientGetEnemyList", "buySomeThing/buyPvpWeatherToken" and "pvpWeather/fight".
void addWeatherReplies(const Value& actions);
// The data of "pvpWeather/getConfig": the event's reward rows.
Value weatherConfig();
// The weather arena's records and server tables in the veteran's login data.
void addWeatherVeteran(const Value& loginData);

// From the city: the promotion opened by name, its go into the weather arena, a fight with
// heroes of the allowed combos, the battle, its result and the rebuilt arena.
Value weatherDrive();

}  // namespace demo
