#pragma once
// The demo's guild: the demo player (1000 guild coin) in guild 5 "Demo Guild" at level 3 with
// the contribution level 4 needs, six members (the demo player its head, two deputies), the
// technology levels of the guild and of the player, the member replies, the technology raises
// and the guild's drive.

#include "base/value.h"

namespace demo {

// Into the login reply's data: guildId 5 and the guild coin on the player, the guild
// (`guildInfo`), guild records 1 (members), 2 (daily contribution) and 11 (technology), and
// module record 63 (the player's technology).
void addGuildLogin(const Value& loginData);
// "guild/getGuildClientData" and "guild/getGuildClientMembersShowData" with the six members;
// "guildTechnology/levelUp" (tree 1 from 3 to 4) and "guildTechnology/skillLevelUp" (skill
// {2, 1} from 2 to 3), each refusing anything else with code 5.
void addGuildReplies(const Value& actions);
// From the city: the guild button, the scene, a walk to NPC 4 and its technology screen, the
// Policy tree with skill {2, 1} raised, back to the scene and the city.
Value guildDrive();

}  // namespace demo
