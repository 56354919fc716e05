#pragma once
// The tricks' part of the demo: the demo player's tricks (trick 1 at star 1 with parts 11 and 12
// at the cap 6 and part 13 at 5, trick 3 at the top star 5 with its parts at 9, trick 2 locked)
// and the part material 671, the replies of the trick requests and the trick drive.

#include "base/value.h"

namespace demo {

// Record 23 (the tricks) and 20 of item 671.
void addTrickLogin(const Value& loginData);

// "trick/active" (trick 2: its entry and 400 gold spent), "trick/star" (trick 1 to star 2) and
// "trick/partLevelUp" (part 13 of trick 1 to 6 with 12 of item 671 and 6000 silver spent the
// first time, refused afterwards); the unlock and star-up of any other trick refused (code 5).
// The power rises with each success.
void addTrickReplies(const Value& actions, const Value& loginData);

// From the city against the veteran: the trick button into the list, trick 1 into the detail,
// part 13 raised to the cap in the part panel and the panel closed, the star-up and its popup
// closed, back to the list's second tab, trick 2 unlocked and its popup closed, and both screens
// closed.
Value trickDrive();

}  // namespace demo
