#pragma once
// The demo guild's hall: the player's contribution record with silver earned by being worshipped,
// the replies of the hall, the member panels and the impeachment, and the hall's drive.

#include "base/value.h"

namespace demo {

// Into the login reply's data: module record 37 (contribution today, 2000 silver to collect).
void addGuildHallLogin(const Value& loginData);
// "guild/levelUp" (3 to 4 with exactly the need), "guild/getWorshipReward", the log (type 3:
// records over three days, two of them at 23:59 and 00:01), "guild/quit" and "guild/dismiss"
// refused (code 5), "guild/changeJob" (Corvin made a deputy, Aldren removed, refusing anything
// else), "guild/removePlayer", "guildAccuse/startAccuse" and "guildAccuse/vote" (guild records 1
// and 13), follow and unfollow of Aldren (the login's followed with him and without him) before
// the social replies' choices.
void addGuildHallReplies(const Value& actions);
// From the city: the scene's hall button, the Log page, Management, the member list, Corvin's
// info panel, Corvin made the third deputy, back to the city.
Value hallDrive();

}  // namespace demo
