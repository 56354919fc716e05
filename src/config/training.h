#pragma once
// Rules over the hero training table (`peiyang`: official rank level n -> row): the caps of the
// five trained attributes and the price of a number of trainings.

#include <array>
#include <cstdint>
#include <vector>

#include "base/value.h"
#include "config/item_count.h"

namespace config {

// The trained attributes in the order of a hero's `trans` and of the cap cells.
inline constexpr std::array<const char*, 5> kTrainedAttrs = {"hp", "attack", "magicAttack",
                                                             "defence", "magicDefence"};

struct TrainedLine {
    int64_t value = 0;   // the hero's trained value
    int64_t cap = 0;     // the row's cap ("hpMax" ...)
    bool atCap = false;  // shown as "%d/%d(MAX)"
};

struct TrainingCaps {
    // False with official rank level 0, no rank record or a level without a row: the training
    // panel closes at once.
    bool open = false;
    std::array<TrainedLine, kTrainedAttrs.size()> lines{};
    // False once every attribute is at its cap (always at rank levels 1 to 5, whose caps are 0).
    bool offered = false;
};
// The caps at the player's official rank level for a hero's trained values (`trans`, a list in
// the order of kTrainedAttrs; missing entries read 0).
TrainingCaps trainingCaps(const Value& peiyang, int64_t officialLevel, const Value& trans);

enum class TrainingWay : int64_t { Common = 1, Silver = 2, Advanced = 3 };
// The price of `times` trainings of a way at a row (`typeCost1` to `typeCost3`: one pair or a
// list of pairs): every count multiplied by times.
std::vector<ItemCount> trainingCost(const Value& peiyangRow, TrainingWay way, int64_t times);

}  // namespace config
