#pragma once
// The demo's garrison camp: guild record 5 with five garrisons, heroes 1 and 2 of the demo player
// (lent 1800 s and 1801 s before login) and three of other members; the help log (type 5) with
// two other members' requests and the player's own; the garrison of hero 3 and the retrieve of
// hero 2 (with a silver reward), any other refused (code 5); and camp-drive.json.

#include "base/value.h"

namespace demo {

void addGuildCampLogin(const Value& loginData);
// Appends the help log to the choice of "guildFunctionLog/getFunctionLog" when there is one.
void addGuildCampReplies(const Value& actions);

// From the city: the guild scene, the camp's NPC 3, hero 3 garrisoned in the free slot, the
// older garrison (hero 2) taken back, the all tab and the help tab.
Value guildCampDrive();

}  // namespace demo
