#pragma once
// The gem screens' rules free of nodes: the gem choice's entries, their order and filter, the
// pace of the gem ore screen.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/value.h"

namespace gem {

// The hero gem screen and its side panels.
inline constexpr std::string_view kGemView = "city.suit_gem.gem";
inline constexpr std::string_view kUpdatePanel = "city.suit_gem.gem_update";
inline constexpr std::string_view kWashPanel = "city.suit_gem.gem_xilian";
inline constexpr std::string_view kSmashStone = "city.baowu.gem_smash_stone";
inline constexpr std::string_view kSmashAward = "city.baowu.gem_smash_award";
inline constexpr std::string_view kAttributesChange = "gem_attributes_change";

// One gem of the choice: the card id of the hero wearing its treasure (nil when free or the
// treasure is not worn) and the attribute of its first base line of type 1 to 3 (0 without).
struct Entry {
    Value gemId;
    Value itemId;
    Value boundHero;
    int64_t baseAttr = 0;
    int64_t quality = 0;  // itemQuality of the gem's item row
    bool bound() const { return !boundHero.isNil(); }
};
// Every gem of record 44, free and socketed, in record order.
std::vector<Entry> choiceEntries();

// The choice's group order: free before socketed, then the higher treasure instance id, lower
// base attribute, higher level, higher wash level, more lines, locked first. Gems without a record
// go last; the order is strict.
bool sortGems(const Value& a, const Value& b);

// Which entries pass the base-attribute filter (0: all) and, with hideBound, the tick box.
struct Shown {
    std::vector<size_t> byAttr;    // A
    std::vector<size_t> afterBox;  // B
};
Shown filterEntries(const std::vector<Entry>& entries, int64_t attr, bool hideBound);

// The upgrade panel's display of a gem with `selected` experience marked.
struct UpgradeView {
    std::string levelText;  // "Level 3 +2", "(Highest)" once the projection reaches the top
    std::string expText;    // held in the level plus selected, against the next requirement
    bool expShown = true;
    double percent = 0;         // the bar, 0 to 100
    bool projectedMax = false;  // no more food may be marked
};
std::optional<UpgradeView> upgradeView(const Value& gemId, double selected, bool anyMarked);

// The stone's skeleton speed for n new gems.
double oreTimeScale(size_t n);

}  // namespace gem
