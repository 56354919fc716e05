#pragma once
// The collection screens' rules over the collection record and the collection tables: the
// progress of a category or page, the chest previews, the items a page lists, the groups a hero
// page places, the order of a group's stage rows, the skin cards and the level list.

#include <cstdint>
#include <string>
#include <vector>

#include "base/value.h"
#include "engine/geometry.h"

namespace collection_rules {

struct Progress {
    int64_t count = 0;  // activations
    int64_t total = 0;  // the pages' `maxNumber` summed (a missing one counts 0)
};
Progress categoryProgress(const Value& record, int64_t category);
Progress pageProgress(const Value& record, int64_t category, const Value& pageRow);
// count / total × 100; 0 for a total of 0 or less.
double percent(int64_t count, int64_t total);

// {item id = count} of a [item id, count] pair; nil when it is none.
Value pairAsMap(const Value& pair);
// The half (line 1) or full (line 2) chest's contents: `type50reward` or `type100reward` of the
// category's first page row, as {item id = count}; nil when absent.
Value chestPreview(int64_t category, int64_t line);

// The quality of an item page: `subType`, less 11 for treasures and weapons.
int64_t pageQuality(int64_t category, int64_t subType);
// The items an item page lists (categories 1 to 3), in the lookup's order: equipment only with
// ids 201 to 399, weapons only with a row of the weapon table for their `attribute2`.
std::vector<int64_t> pageItems(int64_t category, int64_t subType);

// The groups a hero page places: group ids from 1 up to the first missing one, `open` 1 only.
std::vector<int64_t> placedGroups(int64_t page);
inline constexpr size_t kGroupsPerView = 6;
inline constexpr double kGroupScale = 0.52;
// Where the k-th group (from 0) of a view page sits.
engine::Vec2 groupSlot(size_t k);

// The stage rows of a group at stage `stage` of `maxStage`: those not reached first, then the
// reached ones, each ascending.
std::vector<int64_t> stageOrder(int64_t stage, int64_t maxStage);

struct SkinEntry {
    int64_t itemId = 0;
    int64_t heroId = 0;
    int64_t quality = 0;
    int64_t subType = 0;
    int64_t exp = 0;
    std::string name;  // `itemName` key
};
// Every skin of every quality whose hero has it in `skinMap`, for each skin page: higher
// quality first, then higher item id.
std::vector<SkinEntry> skinEntries();

struct LevelRow {
    int64_t level = 0;
    bool received = false;
};
// The level list: M walks from (L mod M) + 1, after M comes 1; level 1 has no row.
std::vector<LevelRow> levelRows(int64_t level, int64_t maxLevel);

}  // namespace collection_rules
