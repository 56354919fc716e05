#pragma once
// The collection service's least form: the badge state of the collections and the refreshes a
// data change asks for. The collections' own states come with the collection screens; until
// then every state is empty, so the collection badge never shows.
//
// Order of events: the red-dot manager counts a data change, then hands the record and its flags
// to dataChangeLogic, which refreshes each collection its flags name and calls `posted` after
// each refresh.

#include <functional>

#include "base/value.h"

namespace collection {

inline constexpr int64_t kCanActive = 1;   // ACTIVE_STATE.CanActive
inline constexpr int64_t kCanReceive = 1;  // BOX_STATE.CanReceive

// {`TJItems`: type -> item -> state, `TJRewards`: type -> box states (and `total`: line ->
// state), `TJLvRewardState`}.
Value getTJData();
// An item can be activated (a state that is a map is not looked into), a box or a total line can
// be received, or the level reward can be received.
bool hasBadge(const Value& tjData);

// Which counts of the last data change moved.
struct ChangeFlags {
    bool CardCount = false;
    bool CardStarCount = false;
    bool CardQualityCount = false;
    bool treasureCount = false;
    bool skinCount = false;
    bool SBCount = false;
};
// A hero flag refreshes the hero collection's group states; a treasure, skin or weapon flag
// that collection's item states. `posted` runs after each refresh.
void dataChangeLogic(const Value& changeRecord, const ChangeFlags& flags,
                     const std::function<void()>& posted);

}  // namespace collection
