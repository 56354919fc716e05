#pragma once
// The peak arena's part of the demo's script: the veteran's season in its qualifier with its
// peak arena record and defence teams, the replies of the lobby's and the match's requests, and
// the peak drive.

#include "base/value.h"

namespace demo {

// "pvpPeak/enter", "pvpPeak/match" (an opponent of three sample-hero teams, then a refusal),
// "pvpPeak/roundBegin" (the locked teams, with a seed and then without one), "pvpPeak/roundEnd"
// (round 1 won) and "pvpPeak/admitDefeat".
void addPeakReplies(const Value& actions);
// The veteran's season 7 in its qualifier, ending a day and two hours after login, its record 18
// at star 9 with its runs and counters, and its three defence teams.
void addPeakVeteran(const Value& loginData);

// From the city against the veteran's script: the arena hub, the peak entry into the lobby, the
// match button into the match, the fight into the battle, its result's back button, and the
// hub's rebuild reopening the match at 1-0.
Value peakDrive();

// The veteran's peak reports of kind 3 with their rounds ("replayList/getList",
// "replay/get"), the pool and tier reward claims (the second tier claim refused), the exchange
// (accepted, then refused), the boards of 16, 15 and 3 players and a player's round-robin results.
void addPeakVeteranReplies(const Value& actions);
// The veteran's season in its round robin, the player on board 2.
void addPeakRoundRobin(const Value& loginData);

// From the city against the veteran's script: the lobby's reports and a match's rounds, the
// rewards with the pool's claim, and the exchange of row 1.
Value peakBoardsDrive();
// Against the round-robin script: the lobby's reports button into the boards on board 2, the
// tabs, a player's results and a result's rounds.
Value peakRoundRobinDrive();

}  // namespace demo
