#pragma once
// The demo's activity pass (activity 142): the pass record of the login (level 5 of 30, premium
// not bought), the price rows of the bought task refreshes, the replies of the pass's requests
// and its drive.

#include "base/value.h"

namespace demo {

// Activity 142 running for days after the login; modules record 39 at level 5 with 60
// experience, free rows 1 and 2 claimed, daily tasks 1, 2 and 5 (5 done), weekly 1 and 3, two
// daily refreshes left and no weekly one; price rows 30 and 31 of the login's config. Call after
// addShopLogin, which sets the price table anew.
void addPassLogin(const Value& player);

// The pass settings and its 30 level rows, the data of "activity/getPlayerActivityData" {142}.
Value passData();

// "activity/getPlayerActivityData" {type 142} (added to the choices already there);
// "activityTask/getReward" free rows 3 to 5; "activityTask/flushTask" {1, 1} replacing daily task
// 1 by 7; "activityTask/buyFlushTimes" {2}; "activityTask/buy" {vip 1} merging the premium pass,
// {vip 0} refused; "recharge/recharge" of the pass's levels (added to the choices already
// there): ten levels and push 13 with the levels' reward.
void addPassReplies(const Value& actions);

// From the city: the pass opened by name with its reply's data, the claim and its awards, the
// daily page and the refresh of task 1, the weekly page and a bought refresh, the premium panel
// and its purchase, the poll's animation once the pass is on top again, the level panel closed
// by a tap beside it, and the pass's close.
Value passDrive();

}  // namespace demo
