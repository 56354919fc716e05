#pragma once
// The hero gear part of the demo: what hero 1 and hero 2 wear, the free treasures and the star-up
// fragments, the replies of the suit screen's requests and its drive.

#include "base/value.h"

namespace demo {

// Replaces the bag's treasure record 22 with the gear's: hero 1 wears 40013 (level 100, star 0,
// holding gem 4), 40002 (level 25) and 40003 (level 10); 40001, 40002 (level 3), 40004 and 40008
// are free, and for the workshop 40001 at level 25 (entry 10) and 40004 at level 1 (entry 11);
// hero 2 wears 40012; 30 of fragment 50013, 12 of 50001 and 3 of 50005.
void addGearRecords(const Value& items, const Value& modules);

// The veteran's hero 1 at level 30, so that 40004 fits it and 40008 (level 35) does not.
void addGearVeteran(const Value& loginData);

// The replies of "treasure/wear", "treasure/whileWear", "treasure/unWear", "treasure/strengthen"
// and "treasure/star": each with a new combat power, one without, and a refusal.
void addGearReplies(const Value& actions, const Value& loginData);

// From the city: the suit screen on hero 1, one-click wear, slot 4's detail and a strengthen,
// slot 1's star-up and its result, slot 3 taken off, its choice panel, worn again, the close.
Value gearDrive();

}  // namespace demo
