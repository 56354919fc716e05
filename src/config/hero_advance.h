#pragma once
// Rules over the hero advancement tables (`card_adv`, `card_star`, `card_star_attr`,
// `buy_hero_exp`): the cumulative star and equipment sums, the next star action, the quality
// advance check and the purchased experience.

#include <array>
#include <cstdint>
#include <functional>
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
// Whether a hero at the quality of advRow may advance: all six slots worn, `needLv` reached (999
// when the row lacks it), below the top quality and the next row's cost held.
AdvanceCheck advanceCheck(const Value& advRow, const Value& nextRow, const Value& equips,
                          int64_t heroLevel, int64_t maxQuality, const HeldCount& held);

// An equipment slot of a hero at one quality, as the equipment tab shows it.
enum class EquipSlotState {
    Worn = 0,
    CanEquip = 1,     // owned, and the hero's level suffices
    CanSynth = 2,     // not owned; its recipe can be completed from owned materials
    LevelTooLow = 3,  // owned, the hero's level too low
    Missing = 4,      // not owned and not synthesisable
};
struct EquipSlot {
    std::optional<int64_t> itemId;  // none when the row names no item for the slot
    EquipSlotState state = EquipSlotState::Missing;
    int64_t owned = 0;
};
struct EquipSlots {
    std::array<EquipSlot, 6> slots{};
    int64_t needLevel = 999;  // `needLv` of the quality's row
    bool levelReached = false;
    // The level is reached and the quality is at least the top quality.
    bool atTop = false;
    bool allWorn() const;
};
using CanSynth = std::function<bool(int64_t itemId)>;
// The six slots of a hero at its quality: advRow the hero's `card_adv` row (nil when missing),
// equips the hero's six slot values (0 or more worn, anything else empty), equipRows the `equip`
// table (`canequipLevel`).
EquipSlots equipSlots(const Value& advRow, const Value& equips, int64_t heroLevel, int64_t quality,
                      int64_t maxQuality, const Value& equipRows, const HeldCount& held,
                      const CanSynth& canSynth);
// The slot indexes (from 0, in slot order) that a one-click equip sends: every slot that can be
// equipped while a copy of its item is left (two slots of one item share the copies held), and
// with autoSynth every synthesisable slot; a slot is sent only when the hero's level reaches its
// item's `canequipLevel`.
std::vector<int64_t> oneClickSlots(const EquipSlots& slots, bool autoSynth, int64_t heroLevel,
                                   const Value& equipRows, const HeldCount& held);

// One floating gain of a one-click equip: after the delay, the combat power counted from fromCp
// to toCp for the slot sent at that place.
struct WearPowerStep {
    double delay = 0;
    double fromCp = 0;
    double toCp = 0;
    size_t sentIndex = 0;  // the place among the sent slots, from 0
};
// The gains of the slots now worn among those sent (worn[n] for the n-th sent slot): the gain
// is counted in sixths, whatever the number of slots, the k-th worn slot from the old power plus
// k - 1 sixths, the slot at place n up to the new power less 6 - n sixths.
std::vector<WearPowerStep> wearPowerSteps(double oldCp, double newCp,
                                          const std::vector<bool>& worn);

// The hero experience one purchase gives: `num` of the `buy_hero_exp` row of the player's
// level, capped at the top player level (80 when the setting is absent).
int64_t heroExpPerPurchase(const Value& buyHeroExp, int64_t playerLevel,
                           std::optional<int64_t> playerMaxLevel);

}  // namespace config
