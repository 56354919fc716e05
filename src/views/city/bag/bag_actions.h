#pragma once
// What the bag and its dialogs share around a request: the live sources of the list, the use
// state of a selected entry, the awards shown 0.1 s after a use, the gem ids held before one and
// the refresh message that redraws the bag.

#include <functional>
#include <set>
#include <string_view>
#include <vector>

#include "base/value.h"
#include "views/city/bag/bag_rules.h"

namespace bag {

inline constexpr std::string_view kRefreshMessage = "refreshBagItems";
inline constexpr std::string_view kAwardsTitle = "chouka_yq/ck_gxhd.astc";
inline constexpr std::string_view kGemOreView = "city.baowu.gem_smash_stone";

// The player's data as the bag lists it: the live item map and copies of the treasure, free gem
// and timed records.
BagSources currentSources();
// The player's live item map (item id -> count); empty without a model.
Value ownedItems();
// The player's record of that number; nil without a model.
Value playerRecord(int64_t number);
double ownedCount(const Value& itemId);
int64_t playerLevel();

// The use state of the selected key (its entry count, keys, gems, day and records).
UseState useStateFor(const Value& key, const ItemConfig& config, double owned);

// The reply's reward in the awards display 0.1 s later, on the UI's base layer (so a dialog may
// close first); a reward that is no reward set is logged and not shown.
void showRewardLater(const Value& reply);
// Posts the bag's refresh message.
void postRefresh();

// The ids of every gem of record 44, and the {item id, gem id} pairs of those not among them.
std::set<std::string> gemIds();
Value newGems(const std::set<std::string>& before);

// "items/use" with (item id, param, param2); on success the refresh and the awards follow, then
// `after`. The request holds nothing of a screen.
void sendUse(const Value& itemId, const Value& param, const Value& param2,
             std::function<void(const Value& reply)> after = {});
// Gem ore: "items/use" of `count`, and 0.1 s after success the ore screen with the new gems
// (skipped with its warning while that screen is not built).
void useGemOre(const Value& itemId, int64_t count, std::function<void()> after = {});

}  // namespace bag
