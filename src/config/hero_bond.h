#pragma once
// Rules over the bond tables (`card_connection`, `card_connection_price`) and the holding state
// of titles and head frames (`card_title`, `card_avatar_box`).

#include <cstdint>
#include <functional>
#include <optional>

#include "base/value.h"
#include "config/item_count.h"

namespace config {

// The star of an owned hero; nullopt when the player does not own it.
using HeroStarOf = std::function<std::optional<int64_t>(int64_t cardId)>;
// The level of a weapon; 0 when the player does not own it.
using WeaponLevelOf = std::function<int64_t(int64_t weaponId)>;

enum class BondKind : int64_t { Heroes = 1, Weapon = 2 };

struct BondState {
    int64_t level = 0;              // 0: inactive
    double shownPercent = 0;        // bonus shown: at `activeStar` while inactive, else at level
    double inForce = 0;             // share added to the attribute's percent record (0.15 = 15 %)
    int64_t neededStar = 0;         // hero star the next level needs
    int64_t neededWeaponLevel = 0;  // weapon level the next level needs (weapon bonds)
    bool atTop = false;             // no next level
    bool conditionMet = false;      // the next level's star and weapon conditions hold
    std::optional<ItemCount> cost;  // price of the next level; absent at the top
};

// The state of one bond (a `card_connection` row) of level `level` (0 or less: inactive).
BondState bondState(const Value& bondRow, int64_t level, const HeroStarOf& heroStar,
                    const WeaponLevelOf& weaponLevel, const Value& priceTable, int64_t heroMaxStar);

enum class Holding { None, ForGood, Expiring };
// How a title or frame is held, from its value in the player's titles or frames record: 1 or
// its own id for good, above 99999 the expiry time.
Holding holdingOf(int64_t id, const Value& recordValue);

}  // namespace config
