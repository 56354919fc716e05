#pragma once
// The demo's activity hubs: the login's tier activities beside the recharge tiers of activity
// 10 (spend tiers 11, draw-count tiers 176 and, in the welfare hub, the task tiers 135), the
// replies of the hubs' requests and claims, and the hubs' drive.

#include <cstdint>

#include "base/value.h"

namespace demo {

// Into the login reply's data: activity 11 (tiers of 200 and 500 spent, 250 spent), 176 (two
// rows counting draws 7 and 8, needing 7 and 20; 3 draws of 7 and 4 of 8 made) and 135 (no end;
// tiers 1, 3 and 5 daily tasks, 2 done).
void addActHubLogin(const Value& loginData, int64_t loginTime);
// "activity/getPlayerActivityData" without a type (code 0) and "activity/getReward" as a choice:
// activity 10 row 2 with a reward and the merge of its claim, 176 row 1 with the merge and no
// reward, 11 refused.
void addActHubReplies(const Value& actions);
// From the city: the events hub opened by name (as its city button opens it), tier 2 of
// activity 10 claimed and its awards closed, the spend and draw-count tabs (the first draw tier
// claimed), the hub's close; then the welfare hub, where a task tier's go button opens the task
// screen, closed again, and the hub's close.
Value activityHubDrive();

}  // namespace demo
