#pragma once
// The demo's timed activities: raw activity arrays as the server writes them (eleven slots, cells
// as texts such as "10011,50|10002,100", times relative to the login) and the player's progress
// in them, added to the demo login's data.

#include <cstdint>
#include <string>
#include <vector>

#include "base/value.h"

namespace demo {

// One activity as the server sends it; times are seconds from the login, absent for none.
struct DemoActivity {
    int64_t id = 0;
    std::string title;
    int64_t order = 0;
    // Each row a list of cells.
    std::vector<std::vector<std::string>> rows;
    bool hasBegin = false;
    int64_t beginFromLogin = 0;
    bool hasEnd = false;
    int64_t endFromLogin = 0;
};

// The raw array: id, uniqid, order, title, timeType, beforeTime, beginTime, endTime,
// clientShowTime, display configuration, rows. An absent time is sent as "".
Value activityArray(const DemoActivity& a, int64_t loginTime);

// The merge (autoStore) that replaces the activity's progress record (modules record 12) whole.
Value progressMerge(int64_t id, const Value& progress);
// "activity/getReward" {type, idx} answered with that merge and, when given, the reward.
Value claimReply(int64_t type, int64_t idx, const Value& progress, const Value& reward = Value());
// A drive's steps once a claim was sent: the award display shown, a second for it to take taps,
// then closed by a tap beside it.
Value awardsClosedSteps();

// The login's activities in serverExInfo record 8 and their progress in modules record 12:
// activity 10, recharge tiers of 100, 300 and 600 recharged gold, 300 recharged during it and
// the first tier claimed, so that its second tier can be claimed.
void addActivityLogin(const Value& loginData, int64_t loginTime);

}  // namespace demo
