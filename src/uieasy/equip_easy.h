#pragma once
// The UI kit's equipment helpers (module equip_easy): the icon of a hero's equipment slot and the
// synthesis plan of an equipment or skin item: its direct recipe with owned counts, whether the
// whole tree of sub-recipes can be built from the player's stock, the basic materials that are
// short and the cost of the chain. Nothing here sends a request or keeps state.

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "base/ref.h"
#include "base/value.h"
#include "engine/node.h"
#include "uieasy/table.h"

namespace uieasy {

struct FusionEntry {
    int64_t itemId = 0;
    int64_t own = 0;  // never below 0
    int64_t max = 0;  // needed for one synthesis
};
struct SynthCost {
    int64_t currencyId = 0;
    double amount = 0;
};
struct SynthPlan {
    bool canSynth = false;
    std::vector<FusionEntry> fusionList;  // the direct recipe, in recipe order
    // Basic material -> the whole count the plan consumes, for each one that is short.
    std::map<int64_t, int64_t> needItems;
    // The direct recipe's cost, or the whole chain's when canSynth; none for an item that is
    // neither equipment nor skin, or a skin without a currency pair.
    std::optional<SynthCost> cost;
};
// The plan of the item. Stock shared by several branches goes to the branch the walk meets
// first. An item that is, through its recipes, a material of itself counts as a basic material
// where it comes round again, so a cyclic recipe graph ends.
SynthPlan getSynthEquipTree(const Value& itemId);

// The slot icon "node_equip": the quality frame, the item's picture clipped to the slot and the
// empty state label "lab_state". Null when the item has no row.
Ref<engine::Node> createEquipIcon(const Value& itemId);

// The module's members in the table.
void addEquipEasy(Table& table);

}  // namespace uieasy
