#pragma once
// The demo's skill sample: the replies of "heros/skillLevelUp" and "buySomeThing/buySkillPoints"
// and the hub drive's steps on the skill tab.

#include "base/value.h"

namespace demo {

// "heros/skillLevelUp": hero 65's merged raise of slot 1 taken (level 6), any other hero's
// refused; "buySomeThing/buySkillPoints": the points back at 20.
void addSkillReplies(Value& replies);
// On the hub of hero 65: the skill tab, slot 1 raised once, the merged request's window waited
// out.
Value skillDrive();

}  // namespace demo
