#pragma once
// The city's feature-unlock animations in the demo: every animated feature that the demo player
// has open is recorded as shown (modules record 61, field 2), so the demo's road meets none; the
// unlock script demo-unlock.json leaves 23 and 131 unshown and records each one's report, with
// the drive that watches both play.

#include <vector>

#include "base/value.h"

namespace demo {

// The animated features open at the demo player's level 30, as record 61 lists them shown.
std::vector<int64_t> shownUnlocks();
// The animated features that open above level 30, shown for the veteran.
std::vector<int64_t> veteranShownUnlocks();

// The veteran's record 61 lists every animated feature.
void addUnlockVeteran(const Value& player);

// The demo's script without 23 and 131 shown; their reports ("clientGuideSign/insertSign" type
// 2) answered with the id recorded, 131's after a pause so that the drive sees both play.
Value unlockScript(const Value& script);

// From the city once the start-up popups are gone: the second animation (23, after 131's report
// is answered) shows its icon and title, and its layer goes.
Value unlockDrive();

}  // namespace demo
