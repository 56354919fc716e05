#pragma once
// The demo's guild exploration: record 64 with four tasks (levels 1 and 2 not started, level 4
// running, level 5 finished) and three helps made; the six exploration requests with merges of
// record 64 and a refusal of each (code 5); tansuo-drive.json.

#include "base/value.h"

namespace demo {

void addGuildTansuoLogin(const Value& loginData);
// getClientData deals the same tasks again; start of area 2, retreat of area 3, the help
// request of area 4 (the server's tasks after the drive's retreat), the help list of three members'
// tasks and the help of member 500002; anything else refused.
void addGuildTansuoReplies(const Value& actions);

// From the city: the guild scene, NPC 1 into the exploration, the running task retreated, the
// level-2 task filled with two heroes and started, the help list with one help.
Value guildTansuoDrive();

}  // namespace demo
