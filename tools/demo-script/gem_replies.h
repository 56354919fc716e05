#pragma once
// The gem part of the demo: the gems in hero 1's 40013 and hero 2's 40012, the free gems of every
// quality, the wash stones and the single gem ore, the replies of the gem and socket requests
// and the gem drive.

#include "base/value.h"

namespace demo {

// Gem 4 (grade 5) in hero 1's 40013 and gem 21 (grade 6) in hero 2's 40012; free gems 22 (grade
// 6), 23 and 26 (grade 3), 25 (grade 2) beside the bag's 1, 2 (locked) and 3; 20 wash stones 991
// and one gem ore 943.
void addGemRecords(const Value& items, const Value& modules);

// "gem/eat", "gem/wash", "treasure/wearGem", "treasure/unWearGem", each also refused, and the
// single gem ore opening into gem 31.
void addGemReplies(const Value& actions, const Value& loginData);

// From the city, against the veteran: the suit screen on hero 1, socket 1 into the hero gem
// screen, two gems fed, one wash with a line kept, back on socket 1; socket 2 filled from the
// choice; then the bag's gem ore opened to its award.
Value gemDrive();

}  // namespace demo
