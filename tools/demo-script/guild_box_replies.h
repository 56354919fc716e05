#pragma once
// The demo's guild treasure boxes: military exploit 300 on the player, guild record 7 with the
// boxes the guild has left, the receive log of type 2 (entries of yesterday and of the same
// date a year before, kept apart), "guildBox/open" winning box 3, and box-drive.json.

#include "base/value.h"

namespace demo {

void addGuildBoxLogin(const Value& loginData);
// "guildBox/open" wins box 60003 (two items thrown, military exploit 200, one box 3 fewer, the
// player's entry on top of the log); "guildFunctionLog/getFunctionLog" of type 2 gives the log.
void addGuildBoxReplies(const Value& actions);

// From the city, against demo-veteran.json: the guild scene's NPC 6 into the boxes, one box
// opened, one thrown item picked up, and the panel closed (the other item's award display).
Value guildBoxDrive();

}  // namespace demo
