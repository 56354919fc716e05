#pragma once
// Rules over the equipment and gem tables (`equip`, `gem`, `gem_levelup`, `gem_wash_gailv`).

#include <cstdint>
#include <optional>
#include <vector>

#include "base/value.h"
#include "config/item_count.h"

namespace config {

struct EquipRecipe {
    int64_t pieceId = 0;
    std::vector<ItemCount> items;  // empty: the piece is only obtained, never composed
    int64_t silver = 0;
};
// The composition recipe of an item: the `equip` row under itemId, or under fragmentOf (the
// item's `attribute3`, 0 when it is no fragment) when itemId has no row. nullopt without a row.
std::optional<EquipRecipe> equipRecipe(const Value& equip, int64_t itemId, int64_t fragmentOf);

struct GemProgress {
    int64_t invested = 0;            // experience of levels 1 to L plus the current experience
    std::optional<int64_t> nextExp;  // experience of level L + 1; absent at the top level
};
// levelRows: the `gem_levelup` rows of the gem's quality by level.
GemProgress gemProgress(const Value& levelRows, int64_t level, int64_t exp, int64_t maxLevel);

// The cost of one wash of a gem (`gem` row) with `washable` attributes of which `locked` are
// locked: `washCostNum` plus entry `locked` of `lockAddCost`; nothing when all are locked.
ItemCount gemWashCost(const Value& gemRow, int64_t washable, int64_t locked);

// The wash experience a gem at wash level `washLevel` works toward: `washExp` of the next row,
// of row 1 when that row is missing; 0 when neither has one.
int64_t gemWashTarget(const Value& washTable, int64_t washLevel);

}  // namespace config
