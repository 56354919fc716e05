#pragma once
// The demo's guild farm: record 62 of the new account with lands growing (both stages) and
// resting; the veteran's with land 1 free, land 2 ripe, land 3 growing and land 4 resting (3 and
// 4 beyond the two lands the guild's technology opens, shown by their crops); the plant and
// harvest replies with a refusal each, and guild-rooms-drive.json.

#include "base/value.h"

namespace demo {

void addGuildRoomsLogin(const Value& loginData);
void addGuildRoomsVeteran(const Value& loginData);
// "guildFarming/plant" of land 1 with fertiliser 0 and "guildFarming/harvest" of land 2 (30
// stamina); any other refused (code 5).
void addGuildRoomsReplies(const Value& actions);

// From the city: the guild scene, the farm's NPC 7, land 2 harvested, land 1 planted.
Value guildRoomsDrive();

}  // namespace demo
