#pragma once
// The cumulative lookups `accConfigs`: running sums over the advancement tables, so that one
// attribute computation reads a hero's star, equipment, weapon and trick bonuses with a fixed
// number of lookups. Built once from the loaded store, right after the derived lookups.

#include <optional>

#include "base/value.h"

struct AccConfigs {
    // Aptitude -> class -> star -> step (0 to maxStarStep) -> {attribute id -> running sum of
    // `attrNum`} over the steps of the lower stars and this star's steps up to this one.
    Value card_star_attr;
    // Hero id -> quality -> {attribute name -> running sum} of the six pieces and the row's own
    // main stats above 0, over the qualities from the hero's lowest up to that one.
    Value card_equip_attr;
    // Weapon id -> weapon level -> {attribute name -> base value of the slot naming it plus the
    // slot's `attrUpNum` over the levels from the weapon's lowest up to that one}. Hidden weapons
    // (`hide` 1) have no entry.
    Value weapon_attr;
    // Trick part id -> part level -> {attribute name -> running sum of `incrVlaue`} from the
    // part's lowest level up to that one (a level without a row repeats the sum below).
    Value trick_part_attr;
};

// Absent until loaded.
extern std::optional<AccConfigs> accConfigs;

namespace easy {

// Builds accConfigs from the loaded store and hands the trick sums to the bonus formatter.
void loadConfigAcc();

}  // namespace easy
