#pragma once
// The city's activity icons in the demo: the featured-hero draw (81), a flash sale starting in two
// hours (121), the online reward (124: 1, 67 and 120 minutes, two minutes already played), the
// seven-day events (150, and 161 on its third day), the event states (weather arena running,
// peak arena between seasons, guild boss running, the world boss fighting) and the online
// reward's claims; and the drive that checks the online countdown.

#include "base/value.h"

namespace demo {

// Activities and event states; an event state the login already has stays.
void addCityStripLogin(const Value& player);

// "activity/getReward" type 124: entry 1 with a reward, entry 2 without one, entry 3 refused.
void addCityStripReplies(const Value& actions);

// From the city: the online icon claimable, its claim and award display, then its next
// countdown.
Value cityStripDrive();

}  // namespace demo
