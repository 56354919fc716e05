#pragma once
// Rules over the collection (handbook) tables: the entries of a page (`tujian_config` pages of
// items), the shown hero groups of a page and the step of a group to its next stage
// (`tujian_card` through its lookup, `tujian_card_level`: stage s -> row), and the collection's
// own level-up (`tujian_level`: level n -> row).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/value.h"

namespace config {

// The categories, by `id` of `tujian_config`.
enum class HandbookCategory : int64_t { Equipment = 1, Treasures, Weapons, Skins, HeroGroups };

// The item type (`ITEM_TYPE` of game) whose items fill a category's pages; 0 for the hero groups.
int64_t handbookItemType(HandbookCategory category);

// The item ids of a page of categories 1 to 4, ascending: the items of the category's type whose
// quality is the page's (equipment: `subType`; treasures and weapons: `subType` - 11; skins: every
// quality), taken from itemsOfType (quality -> item id -> row: the category's member of the
// `itemAccType` lookup). Equipment pages keep the ids 201 to 399, weapon pages the items whose
// `attribute2` names a row of the weapon table. Empty for the hero groups.
std::vector<int64_t> handbookPageEntries(HandbookCategory category, int64_t subType,
                                         const Value& itemsOfType, const Value& weapon);

// The groups a hero page shows (pageGroups: group id -> `tujian_card` row), walked from group 1
// up to the first missing number, keeping those with `open` 1.
std::vector<Value> shownHeroGroups(const Value& pageGroups);

// What a stage condition reads of an owned hero.
struct HeroStanding {
    int64_t star = 0;
    int64_t level = 0;
    int64_t quality = 0;
};
// An owned hero's standing; nullopt when the player does not own it.
using HeroStandingOf = std::function<std::optional<HeroStanding>(int64_t heroId)>;

enum class StageConditionType : int64_t { Star = 1, Level = 2, Quality = 3 };

struct GroupStep {
    bool atTop = false;  // the stage is the last of `tujian_card_level` (or beyond): no step
    bool ready = false;  // the step's condition holds for every hero of the group
    int64_t nextStage = 0;
    // The condition of the next stage's row; none for the activation (stage 0 to 1), which needs
    // every hero of the group owned.
    std::optional<StageConditionType> condition;
    int64_t param = 0;
    std::string conditionKey;  // "all_member_" followed by the type
};
// The step of a group (its `tujian_card` row) from stage `stage` (0: not activated) to the next.
// A step to stage s + 1 needs row s + 1's condition for every hero of `heroIds`: at least `param`
// stars (type 1), level (type 2) or quality (type 3).
GroupStep heroGroupStep(const Value& groupRow, int64_t stage, const Value& stageTable,
                        const HeroStandingOf& heroes);

struct CollectionLevelUp {
    int64_t level = 0;   // the collection record's `level`, 0 when absent
    bool atTop = false;  // the highest level (the number of rows) or beyond
    bool claimable = false;
    int64_t neededExp = 0;  // the level row's `exp`; 0 at the top or at level 0
    Value reward;           // the level row's `reward`; nil at the top or at level 0
};
// The level-up chest of the collection (the record of module 73: `level`, `exp`): at level n, 1
// to one below the number of rows, claimable once `exp` reaches row n's. Level 0 claims nothing.
CollectionLevelUp collectionLevelUp(const Value& levelTable, const Value& collectionRecord);

}  // namespace config
