#pragma once
// The demo's roads into a guild and the guild's own routines: the offered guilds (5 takes anyone
// and has room, 6 takes applications, 7 takes nobody, 8 is full, 9 asks level 40), applying,
// searching and founding; the applications, the settings, donations and worship of the demo
// guild; the script of a demo player without a guild and the drive that joins guild 5.

#include "base/value.h"

namespace demo {

// "guild/openSearchPage" and "guild/search"; "guild/apply": guild 5 merges the membership, 6
// answers without it and pushes the status (type 1, inner type 0), the others are refused;
// "guild/create": the name "Taken" refused (code 5), any other founded with the membership;
// "guild/getGuildApplyList" with two applicants, then one after an answer, then none;
// "guild/controlGuildApply"; "guild/changeGuildBaseData" once, then refused; "guild/donate"
// and "guild/worship" with the merges of records 40 and 37 and the currencies, then refused.
void addGuildJoinReplies(const Value& actions);
// The script with a login without `guildId` and the guild models.
Value noGuildScript(const Value& script);
// From the city without a guild: the guild button's join screen, guild 5's apply, the box and
// the guild scene.
Value joinDrive();

}  // namespace demo
