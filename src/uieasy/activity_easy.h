#pragma once
// The UI kit's activity helpers (module activity_easy): whether a timed activity shows in the
// city.

#include "base/value.h"
#include "uieasy/table.h"

namespace uieasy {

// True when the running activities (record 8 of the server's extra records, through the screen
// host) hold a non-empty record for the id; the seven-day event 161 only during the first seven
// days from its `beginTime`. Nil otherwise.
Value checkCityHasDLActivityShow(const Value& activityId);

// The server events of the city's icons (entries of record 11 of the server's extra records):
// the peak arena season (entry 4) exists with a `status` other than 4; the weather arena
// (entry 2) has not passed its `endTimer` (when above 0), is not stopped (`isStop` 1) and has a
// `status` other than 2; the guild boss event (entry 11) likewise, without the stop flag.
bool checkCityDFYWIconShow();
bool checkCityFYYWIconShow();
bool checkCityJTFBIsOpen();

// The extra item ids (as keys) that running drop activities add to levels of the dungeon type;
// empty until the timed activities bring their drop records.
Value getPVEDropItemsFromActivity(const Value& dungeonType);

// The module's members in the table.
void addActivityEasy(Table& table);

}  // namespace uieasy
