#pragma once
// The trial hall's part of the demo: the demo player's trial counters and records, the replies
// of the trials' sweeps, and trial-drive.json, the hall's road from the city.

#include "base/value.h"

namespace demo {

// Adds to the login data: counters 10074 (one coin battle fought), 10075 (none used) and 10077
// (both used) with their next reset times, and in record 11 the poison trial's three stars and
// the unmatched trial's two on difficulty 1, the best coin damage and the daily silver.
void addTrialRecords(const Value& loginData);

// "instance/silverSwipe": the Thursday stage 40401 rewards silver, stage 40501 answers without a
// reward, any other is refused; "instance/swipe" of poison stage 50101 passes once and counts it.
void addTrialReplies(const Value& actions);

// From the city: the trial hall, the poison card, its difficulty 1 and its sweep, back; the coin
// card and its silver sweep with the reward.
Value trialDrive();

}  // namespace demo
