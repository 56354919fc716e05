#pragma once
// Item-count pairs as design tables write costs and rewards, and the player-side count query the
// cost checks of the table rules take.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "base/value.h"

namespace config {

struct ItemCount {
    int64_t id = 0;
    int64_t count = 0;
    friend bool operator==(const ItemCount&, const ItemCount&) = default;
};

// How many of an id the player holds: a currency's amount or an item count. The player model
// answers it; the rules only compare.
using HeldCount = std::function<int64_t(int64_t id)>;

// A cell that is one {id, count} pair or a list of them, as a list (a single pair counts as a
// one-entry list). Entries that are not pairs of numbers are skipped.
std::vector<ItemCount> itemCounts(const Value& cell);
// The first pair of such a cell; nullopt when it has none.
std::optional<ItemCount> firstItemCount(const Value& cell);
// True when every cost is covered (a count of 0 always is).
bool covered(const std::vector<ItemCount>& costs, const HeldCount& held);

}  // namespace config
