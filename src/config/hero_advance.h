#pragma once
// Rules over the hero advancement tables (`card_adv`, `card_star`, `card_star_attr`,
// `buy_hero_exp`): the cumulative star and equipment sums, the next star action, the quality
// advance check and the purchased experience.

#include <cstdint>
#include <optional>
#include <vector>

#include "base/value.h"
#include "config/item_count.h"

namespace config {

// The attribute fields of an `equip` row.
const std::vector<const char*>& equipAttrNames();

// Star-step sums: aptitude -> class -> star -> step -> {attribute id -> sum}. For each aptitude
// and class of `card_star_attr`, the stars run from the lowest to the highest that `card_star`
// has for the aptitude (star 0 alone when it lacks it); step k of a star holds the sum of all
// lower stars plus the `attrNum` of the star's steps 0..k, up to the star's largest
// `maxStarStep`. A star without rows has only step 0, the sum of the lower stars.
Value starAttrSums(const Value& cardStar, const Value& cardStarAttr);

// Equipment sums: card id -> quality -> {attribute name -> sum} over the qualities from the
// hero's lowest up to that one, of every attribute above 0 of the six pieces and the row's own
// strength, agility and intelligence above 0. A hero's walk stops at a missing quality.
Value equipAttrSums(const Value& cardAdv, const Value& equip);

// The equipment part of a hero at the quality of advRow: the pieces worn in its slots (an entry
// of 0 or more in `equips`, slot 1..6) plus the equipment sums at the quality below.
Value equipmentAttrs(const Value& advRow, const Value& equips, const Value& equip,
                     const Value& sums);

enum class StarActionKind {
    None,          // at the top star, or no rows for the star
    Step,          // light step k + 1
    BreakThrough,  // at the last step: break through to the next star
};
struct StarAction {
    StarActionKind kind = StarActionKind::None;
    std::vector<ItemCount> costs;
    bool affordable = false;
};
// The next action on the star screen for a hero at star, step; starRows: the `card_star_attr`
// rows of the hero's aptitude, class and star, by step; fragmentId: the hero's fragment item.
StarAction nextStarAction(int64_t star, int64_t step, const Value& starRows, int64_t heroMaxStar,
                          int64_t fragmentId, const HeldCount& held);

enum class AdvanceRefusal { None, SlotsNotWorn, LevelTooLow, AtTop, CostNotCovered };
struct AdvanceCheck {
    AdvanceRefusal refusal = AdvanceRefusal::None;
    std::optional<ItemCount> cost;  // `costItemId` x `costItemNum` of the next quality's row
};
// Whether a hero at the quality of advRow may advance: all six slots worn, `needLv` reached,
// below the top quality and the next row's cost held.
AdvanceCheck advanceCheck(const Value& advRow, const Value& nextRow, const Value& equips,
                          int64_t heroLevel, int64_t maxQuality, const HeldCount& held);

// The hero experience one purchase gives: `num` of the `buy_hero_exp` row of the player's
// level, capped at the top player level (80 when the setting is absent).
int64_t heroExpPerPurchase(const Value& buyHeroExp, int64_t playerLevel,
                           std::optional<int64_t> playerMaxLevel);

}  // namespace config
