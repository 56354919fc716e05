#pragma once
// The hero roster's data rules, free of nodes: the roster entries built from the handbook, the
// owned heroes and the bag, the change of one entry set to the next, the orders of both grids, the
// filter configuration and the tab and filter test of one hero.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "base/value.h"

namespace card_roster {

// One hero of the roster; a field is absent unless set.
struct Entry {
    std::optional<int64_t> status;  // the handbook row's `isOpen` (1 open, 2 coming soon)
    Value itemId;                   // the hero's fragment item; nil without one
    bool have = false;              // owned, or summonable
    std::optional<double> level, quality, skin, star;  // of the owned hero
    std::optional<double> ownSP;                       // fragments held; 0 for an owned hero
    bool full = false;                                 // summonable

    bool operator==(const Entry&) const = default;
};
using Entries = std::map<int64_t, Entry>;

// What the entries are built from.
struct Sources {
    Value handbook;  // `card_handbook`: hero id -> row
    Value cards;     // `card`: hero id -> row
    Value items;     // `item`: item id -> row
    Value owned;     // hero id -> {level, quality, skin, star}
    Value held;      // item id -> count
    // The fragments that summon the hero; -1 (or nil) when unknown.
    std::function<Value(int64_t heroId)> fragmentsNeeded;
    // The star-1 qualification; nil without a `card_attr` row of star 1.
    std::function<Value(int64_t heroId)> qualification;
};

Entries updateData(const Sources& sources);

// The heroes of the two maps whose cells go (absent from next) and are rebuilt (new or changed).
struct Change {
    std::vector<int64_t> removed;
    std::vector<int64_t> rebuilt;
};
Change checkData(const Entries& previous, const Entries& next);

// Whether a hero can get a cell: a `card` row and a star-1 `card_attr` row.
bool hasCell(const Sources& sources, int64_t heroId);

// The owned grid: summonable heroes first, by higher handbook qualification then higher id; the
// others by ownedBefore (the kit's sortOwnCard).
using OwnedBefore = std::function<bool(int64_t a, int64_t b)>;
void sortHaveItems(std::vector<int64_t>& heroes, const Entries& entries, const Value& handbook,
                   const OwnedBefore& ownedBefore);
// The not-owned grid: more fragments held, higher star-1 qualification, open before other
// statuses, higher id.
void sortNoItems(std::vector<int64_t>& heroes, const Entries& entries,
                 const std::function<Value(int64_t)>& qualification);

// The filter configuration: {ZZ: qualification -> selected, Combo: combo type -> selected,
// ComboZZ: combo type -> {qualification -> true}}, every value selected.
Value filterConfig(const Sources& sources);

// Whether a hero's badge info (of the red-dot manager) shows the badge: a true flag, or a skin
// state of 1 or 2.
bool badgeShown(const Value& info);

// The tab's position: 0 every hero, 1 to 3 that battle position.
bool passesFilter(int64_t heroId, int64_t position, const Value& config, const Sources& sources);

}  // namespace card_roster
