#pragma once
// The UI kit's activity helpers (module activity_easy): whether a timed activity or event shows in
// the city, and the drops that running events add to dungeon levels. Pure reads of the server's
// extra records 8 (running activities) and 11 (event states) through the screen host.

#include "base/value.h"
#include "uieasy/table.h"

namespace uieasy {

// True when the running activities (record 8 of the server's extra records, through the screen
// host) hold a non-empty record for the id; the seven-day event 161 only during the first seven
// days from its `beginTime`. Nil otherwise.
Value checkCityHasDLActivityShow(const Value& activityId);

// Whether the activity runs now, by its begin and end times.
// FIXME: the activity rules come with the activity screens; until then no activity counts as open.
bool isActivityOpen(const Value& activityId);

// Whether the activity has something to claim now; nil for an activity without a claim test
// (every activity until the activity screens bring theirs).
Value checkActivityHasCanReceive(const Value& activityId);
// The activity's activity_show row lists the show type (a single number counts as a list of
// one; a value that is neither a number nor a list of numbers lists none).
bool activityHasShowType(const Value& activityId, const Value& showType);
// The ids of the running activities (record 8 of the server's extra records), in key order.
Value runningActivityIds();
// Some running activity lists the show type in the showType of its activity_show row (a single
// number counts as a list of one).
bool checkCityHasActivityShowType(const Value& showType);
// The event states of record 11: the weather arena event (entry 2) runs while it has not ended
// (a positive endTimer in the past), is not stopped and has a status other than 2; the peak
// arena season (entry 4) while its status is set and not 4; the guild boss event (entry 11)
// while it has not ended and its status is set and not 2.
bool checkCityFYYWIconShow();
bool checkCityDFYWIconShow();
bool checkCityJTFBIsOpen();

// The drop events whose itemDatas add items to the levels.
inline constexpr int64_t kPVEDropActivityIds[] = {92, 208, 408};
// The extra item ids (as keys) that the running drop events add to levels of the dungeon type:
// field 5 of the event's itemDatas row at the type's position, one pair {item id, count} or a
// list of them. The events' time windows are not consulted.
Value getPVEDropItemsFromActivity(const Value& dungeonType);

// The module's members in the table.
void addActivityEasy(Table& table);

}  // namespace uieasy
