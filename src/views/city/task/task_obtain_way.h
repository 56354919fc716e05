#pragma once
// The task routes: from a record whose `type` is a daily task type, to the screen where that
// task is worked on, after the unlock tests its feature needs. Used by the task screen's go
// buttons and the task pages of timed activities.
//
// A route to a screen that is not built yet shows the tip "not_set_jump_please_jump_by_hand"
// and logs the view name; it opens the screen once the screen is registered. For the story
// types (1 to 6) the level screen follows the chapter screen after kLevelDelay, only while that
// chapter screen is still shown.

#include "base/value.h"

namespace task_judgment {

inline constexpr double kLevelDelay = 0.5;

void goToObtainWay(const Value& record);

}  // namespace task_judgment
