#pragma once
// Feature unlock rules over `function_on`: the unlock test with its refusal texts, the level-up
// preview of coming features and the queue of the city's unlock animations. Tables are read from
// the store `tsv`. The unlock rewards' states are the UI kit's (uieasy::unlockRewardState).

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/value.h"

namespace function_on {

// What the unlock test needs of the player.
struct PlayerState {
    int64_t level = 0;
    int64_t vip = 0;
    int64_t officialLevel = 0;  // the official rank record's `level`
    int64_t totalRecharge = 0;
    Value dungeon;  // the story progress record: type -> chapter -> place -> stars
    bool inGuild = false;
    // Whether the guild technology skill {tree, skill} is active; unset: none is.
    std::function<bool(int64_t tree, int64_t skill)> technologyActive;
};

// Why a feature is closed, in the order the conditions are tested.
enum class Refusal {
    None,
    NoRow,
    Closed,
    Level,
    Stage,
    Vip,
    Official,
    NotInGuild,
    Technology,
    Money,
};

// Looks a string-table key up in the current language.
using StrLookup = std::function<std::string(std::string_view key)>;

struct Unlock {
    bool open = false;
    Refusal refusal = Refusal::None;
    std::string longText;   // the tip a refusal shows
    std::string shortText;  // the reason returned; empty for the conditions that have none
};

// The unlock test of one function id. Without texts only open and refusal are filled.
Unlock functionOn(int64_t id, const PlayerState& player, const StrLookup& texts = {});

// Open when every id is open, tested in order up to the first refusal; the single id 105 stands
// for 91, 101, 105; an id of 0 or below is open.
Unlock functionOnTrace(std::span<const int64_t> ids, const PlayerState& player,
                       const StrLookup& texts = {});

struct PreviewEntry {
    int64_t functionId = 0;
    int64_t openLevel = 0;
    bool turnedOn = false;  // its level is reached
};

// The level-up panel's preview after rising from level `from` to `to`: the features with
// `levelPreview` 1, collected level by level (when more than one level was gained, first the
// levels to - 1 down to from + 1, then to up to maxLevel), stopping after the level at which
// two or more are collected; the first two.
std::vector<PreviewEntry> levelPreview(int64_t from, int64_t to, int64_t maxLevel);

// The features whose city unlock animation waits: `cityAni` 1, not in the shown set and testing
// open; highest id first.
std::vector<int64_t> pendingCityAnimations(const PlayerState& player, const Value& shown);

// The feature whose city button an unlock animation flies to: sub-features use their parent's.
int64_t cityButtonOf(int64_t functionId);

}  // namespace function_on
