#pragma once
// Companion rules over `harem_princess`, `harem_exp` and `harem_attribute`: the bonuses of the
// total favour level, a companion's favour progress and mood, and the orders of the lists.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/value.h"

namespace harem {

// The sum of `gfLevel` over the companion record (numbered module 31, by card id).
int64_t totalFavourLevel(const Value& companions);

// The attribute pairs of a total favour level's `harem_attribute` row, as {attribute number,
// amount}, in pair order ("attr1"/"val1" ...), ending at the first missing attribute cell. Empty
// for a total without a row.
std::vector<std::pair<int64_t, double>> bonusPairs(int64_t totalLevel);

// The name of an attribute number (the game's attribute table); empty when it has none.
using AttrName = std::function<std::string(int64_t attrNumber)>;

// The companion bonus of the hero attributes: attribute name -> flat amount; pairs whose number
// has no name are skipped.
Value haremAttrs(int64_t totalLevel, const AttrName& nameOf);

// A companion's highest favour level: the number of its `harem_exp` rows.
int64_t maxFavourLevel(int64_t cardId);

struct Favour {
    int64_t level = 0;
    int64_t gf = 0;    // favour toward the next level
    int64_t need = 0;  // `levelUpExp` of the current level
    double probability = 0;
    bool atMax = false;  // the screen shows the full bar and refuses gifts
};

// The favour progress of a companion from its entry of the companion record.
Favour favourProgress(int64_t cardId, const Value& companion);

enum class ChestState { Locked, Claimable, Claimed };

struct Mood {
    int64_t shown = 0;    // `mood`, capped at the bar's scale
    int64_t level = 1;    // 1..3, picks the mood label and picture
    double chest1At = 0;  // share of the bar
    double chest2At = 0;
    ChestState chest1 = ChestState::Locked;
    ChestState chest2 = ChestState::Locked;
};

// The mood of a companion from its row and its entry (`mood`, `moodLine`).
Mood mood(int64_t cardId, const Value& companion);

// The owned companions in `number` order, ties by card id: the gift screen's order.
std::vector<int64_t> giftOrder(const Value& companions);
// The gift screen's neighbour of a companion, wrapping at both ends; the same id when it is not
// in the order.
int64_t stepCompanion(const std::vector<int64_t>& order, int64_t current, int step);
// The overview's order: the owned companions, then the others, each in `number` order.
std::vector<int64_t> overviewOrder(const Value& companions);

}  // namespace harem
