#pragma once
// The collection's state: what of every category can be activated or raised, which page
// rewards, progress chests and level reward can be taken. It is derived from the collection
// record (modules record 73), the collection tables and what the player holds, and kept in one
// shared badge state (`redDot`) that the collection screens and the red-dot manager read.
//
// Order of events: the red-dot manager counts a data change, then hands the record and its flags
// to dataChangeLogic, which refreshes each part its flags name and calls `posted` after each
// refresh. The screens call refeshTJOne after their own requests; getTJData refreshes all.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/value.h"

namespace collection {

// The categories (`cltType`).
inline constexpr int64_t kEquip = 1, kTreasure = 2, kWeapon = 3, kSkin = 4, kCard = 5;
inline constexpr int64_t kCategoryCount = 5;
// Treasure and weapon page numbers less this are the items' quality.
inline constexpr int64_t kQualityOffset = 11;
inline constexpr int64_t kProgressBoxCount = 2;
inline constexpr int64_t kLineHalf = 1, kLineAll = 2;

// Item types (`ITEM_TYPE` of game) of the categories.
inline constexpr int64_t kItemEquipment = 26, kItemTreasure = 20, kItemShenBing = 17,
                         kItemSkin = 11, kItemCard = 1;

// ACTIVE_STATE
inline constexpr int64_t kUnActive = 0, kCanActive = 1, kActive = 2, kCanUp = 3;
// BOX_STATE
inline constexpr int64_t kUnReach = 0, kCanReceive = 1, kReceived = 2;

// The item type of a category (`clt2ItemType`); 0 outside 1 to 5.
int64_t itemTypeOf(int64_t category);
// The feature that opens a category (`functionID`): 402 to 406; 0 outside 1 to 5.
int64_t functionIdOf(int64_t category);

// "1_3": the key of a page (or, with a line, of a progress chest) in the collection record.
std::string pageKey(int64_t category, int64_t subType);

// The collection record as the client holds it; an empty table when it has none.
Value record();
// The category's `tujian_config` rows by ascending `subType`, rows without a numeric `subType`
// left out.
std::vector<Value> pageRows(int64_t category);
// The activations under a page's key: the numeric ids of a list (categories 1 to 4) or the groups
// of a map with a stage of 1 or more (category 5). A member of another kind counts none.
int64_t activatedCount(const Value& record, int64_t category, int64_t subType);
// A record member read as a number: 0 unless it is one.
int64_t numberOr0(const Value& v);

// The shared state: {`TJItems`, `TJRewards`, `TJLvRewardState`, `OwnSuitItemIdHash`}.
const Value& redDot();

// The treasures ever seen in the treasure record (22), with those it holds now added.
Value getOwnSuitHash();
// Full refresh, then the state.
Value getTJData();

void refreshTJAll();
void refeshTJOne(int64_t category);
void refreshTJRewardOne(int64_t category);
void refreshTJItemStateOne(int64_t category, int64_t itemType);
void refreshTJSkinRewardState();
void refreshTJEventItemState();
void refreshTJLevelReward();

// An item or a hero group on any page can be activated, a page reward or a category's progress
// chest can be taken, or the level reward can. Raising a group (CanUp) does not count.
bool hasBadge(const Value& tjData);
// One category of `TJItems` holds something to activate (a hero group on any page for 5).
bool categoryHasCanActive(const Value& tjData, int64_t category);

// Which counts of the last data change moved.
struct ChangeFlags {
    bool CardCount = false;
    bool CardStarCount = false;
    bool CardQualityCount = false;
    bool treasureCount = false;
    bool skinCount = false;
    bool SBCount = false;
};
// A hero flag refreshes the hero groups; a treasure, skin or weapon flag that category's items.
// `posted` runs after each refresh: at most four times, the hero flags counting once.
void dataChangeLogic(const Value& changeRecord, const ChangeFlags& flags,
                     const std::function<void()>& posted);

// Forgets the state and the treasures seen, as a rebuild of the client does.
void resetState();

}  // namespace collection
