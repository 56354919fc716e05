/*
 * Turns the hero advancement tables into cumulative attribute sums and answers what a hero can do
 * next: raise a star step, wear equipment or advance in quality. starAttrSums and equipAttrSums
 * walk whole tables with a running total and store a snapshot at every step. equipmentAttrs then
 * needs just the snapshot one quality below plus the pieces worn now. The slot rules chain too:
 * equipSlots classifies the six slots, oneClickSlots picks from that result, and wearPowerSteps
 * spreads the power gain over the slots that were worn. Nothing is kept between calls; the
 * player's counts come in through callbacks.
 */
#include "config/hero_advance.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "config/row_index.h"

namespace config {

namespace {

// Must equal the size of the `slots` array in EquipSlots, because equipSlots indexes that array
// with slot - 1.
constexpr int64_t kEquipSlots = 6;
constexpr int64_t kDefaultPlayerMaxLevel = 80;
// The level asked where a row lacks its level: out of reach.
constexpr int64_t kMissingLevel = 999;
constexpr double kGainGap = 0.5;
constexpr const char* kMainStats[] = {"strength", "agility", "intelligence"};

// Sums stay integers while they are whole.
Value numberValue(double d) {
    // Below 9e15 a whole double is exact (the limit is 2^53, about 9.007e15), so the cast loses
    // nothing. Infinities, NaN and larger values stay doubles, since casting them could be
    // undefined or inexact.
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9e15)
        return Value(static_cast<int64_t>(d));
    return Value(d);
}

// Adds in place through a const reference: the record is a shared table, not a copy. The first add
// on a key relies on an absent key reading as 0.
void add(const Value& record, const Value& key, double amount) {
    record.set(key, numberValue(record.getNumber(key) + amount));
}

// Snapshots need a deep copy. Storing the running table itself would make every step point at the
// same record and show the final total.
Value copyOf(const Value& record) {
    return record.deepCopy();
}

void addPiece(const Value& record, const Value& piece) {
    for (const char* name : equipAttrNames()) {
        double v = piece.getNumber(name);
        if (v > 0) add(record, name, v);
    }
}

// A worn slot may hold the value 0, so a test for nonzero would take it for empty. A nil,
// non-numeric or negative entry is an empty slot.
bool slotWorn(const Value& equips, int64_t slot) {
    Value e = equips.get(slot);
    return e.isNumber() && e.asNumber() >= 0;
}

}  // namespace

// The names are both the fields read from `equip` rows and the keys of the equipment sums, which
// lets equipmentAttrs add the two together. The list is built once, on the first call.
const std::vector<const char*>& equipAttrNames() {
    static const std::vector<const char*> names = {"strength",
                                                   "agility",
                                                   "intelligence",
                                                   "hp",
                                                   "attack",
                                                   "magicAttack",
                                                   "defence",
                                                   "magicDefence",
                                                   "crit",
                                                   "critResistance",
                                                   "critDamageAdd",
                                                   "critDamageSub",
                                                   "damageAdd",
                                                   "damageSub",
                                                   "dodge",
                                                   "hit",
                                                   "attackSpeed",
                                                   "cureEffect",
                                                   "defenceBroken",
                                                   "magicThrough",
                                                   "initMpPer",
                                                   "hpRecoverOnBattleEnd",
                                                   "mpRecoverOnBattleEnd"};
    return names;
}

// Carries one running total per aptitude and class through all stars and steps. For example, if
// star 1 gives attribute 7 the amounts 10, 5 and 5 at steps 0 to 2, its snapshots are 10, 15 and
// 20; a star 2 whose step 0 gives 8 then starts at 28.
Value starAttrSums(const Value& cardStar, const Value& cardStarAttr) {
    Value out = makeTable();
    Value starsByAptitude = indexRows(cardStar, {{"id"}, {"star"}});
    Value rows = indexRows(cardStarAttr, {{"id"}, {"classes"}, {"star"}, {"starStep"}});
    rows.asTable().forEach([&](const Value& aptitude, const Value& classes) {
        // An aptitude without `card_star` rows runs over star 0 alone.
        int64_t lowest = 0, highest = 0;
        // An empty star table must keep the bounds at 0 and 0. With the extreme start values
        // below, the star loop would not run at all.
        if (const Table* stars = starsByAptitude.get(aptitude).tablePtr();
            stars && !stars->empty()) {
            lowest = INT64_MAX;
            highest = INT64_MIN;
            stars->forEach([&](const Value& s, const Value&) {
                lowest = std::min(lowest, s.toInt());
                highest = std::max(highest, s.toInt());
            });
        }
        Value byClass = makeTable();
        // The table is attached while still empty and filled afterwards; this works because the
        // handle in `out` and `byClass` refer to the same table. `byStar` and `bySteps` depend on
        // the same sharing.
        out.set(aptitude, byClass);
        classes.asTable().forEach([&](const Value& cls, const Value& starRows) {
            Value byStar = makeTable();
            byClass.set(cls, byStar);
            Value running = makeTable();
            for (int64_t s = lowest; s <= highest; ++s) {
                Value bySteps = makeTable();
                byStar.set(s, bySteps);
                Value steps = starRows.get(s);
                if (!steps.isTable()) {
                    // A star without rows still gets an entry, so a lookup at that star finds the
                    // total of the lower stars.
                    bySteps.set(0, copyOf(running));
                    continue;
                }
                // The step bound is the largest `maxStarStep` of the star's rows, not the number
                // of rows, so steps that have no row of their own are covered too.
                int64_t maxStep = 0;
                steps.asTable().forEach([&](const Value&, const Value& row) {
                    maxStep = std::max(maxStep, row.getInt("maxStarStep"));
                });
                // A row of step 0 counts towards the star's step 0 and every step after it.
                for (int64_t k = 0; k <= maxStep; ++k) {
                    Value row = steps.get(k);
                    // A step without a row, or with no numeric `attrType`, adds nothing, and its
                    // snapshot repeats the previous step's.
                    if (Value type = row.get("attrType"); type.isNumber())
                        add(running, type.normalizedKey(), row.getNumber("attrNum"));
                    bySteps.set(k, copyOf(running));
                }
            }
        });
    });
    return out;
}

// Walks each card's qualities upwards from its lowest and snapshots the total after each. With
// rows for qualities 1, 2 and 4, the result has entries for 1 and 2; the gap at 3 ends the walk
// before 4.
Value equipAttrSums(const Value& cardAdv, const Value& equip) {
    Value out = makeTable();
    Value byCard = indexRows(cardAdv, {{"id"}, {"advanced"}});
    byCard.asTable().forEach([&](const Value& card, const Value& qualities) {
        // The minimum is taken over the keys because the first quality need not be the same for
        // each card.
        int64_t lowest = INT64_MAX;
        qualities.asTable().forEach(
            [&](const Value& q, const Value&) { lowest = std::min(lowest, q.toInt()); });
        Value byQuality = makeTable();
        out.set(card, byQuality);
        Value running = makeTable();
        // The loop has no upper bound of its own; the first quality without a row ends it.
        for (int64_t q = lowest;; ++q) {
            Value row = qualities.get(q);
            if (!row.isTable()) break;
            for (int64_t slot = 1; slot <= kEquipSlots; ++slot)
                addPiece(running, equip.get(row.get("equip_" + std::to_string(slot))));
            for (const char* stat : kMainStats) {
                double v = row.getNumber(stat);
                if (v > 0) add(running, stat, v);
            }
            byQuality.set(q, copyOf(running));
        }
    });
    return out;
}

// The pieces of the current quality count only while worn, whereas those of lower qualities count
// in full through `sums`. A hero at quality 3 with two slots filled gets those two pieces plus the
// snapshot of quality 2.
Value equipmentAttrs(const Value& advRow, const Value& equips, const Value& equip,
                     const Value& sums) {
    Value out = makeTable();
    for (int64_t slot = 1; slot <= kEquipSlots; ++slot) {
        if (!slotWorn(equips, slot)) continue;
        Value piece = equip.get(advRow.get("equip_" + std::to_string(slot)));
        for (const char* name : equipAttrNames()) {
            double v = piece.getNumber(name);
            if (v != 0) add(out, name, v);
        }
    }
    // At a card's lowest quality there is no snapshot below, so the lookup gives no table and only
    // the worn pieces remain.
    Value below = sums.getPath({advRow.get("id"), advRow.getInt("advanced") - 1});
    if (const Table* t = below.tablePtr())
        t->forEach([&](const Value& k, const Value& v) { add(out, k, v.toNumber()); });
    return out;
}

// A row for step + 1 decides the case. With rows 0 to 3 and `maxStarStep` 3, step 2 leads to Step
// and step 3 to BreakThrough. At the top star the result is None, with no costs and affordable
// false.
StarAction nextStarAction(int64_t star, int64_t step, const Value& starRows, int64_t heroMaxStar,
                          int64_t fragmentId, const HeldCount& held) {
    StarAction a;
    if (star >= heroMaxStar) return a;
    Value next = starRows.get(step + 1);
    Value current = starRows.get(step);
    if (next.isTable()) {
        a.kind = StarActionKind::Step;
        // A step's price stands on the row being entered, while a breakthrough's price stands on
        // the row of the last step reached. A cost with no positive count is dropped.
        int64_t fragments = next.getInt("costFragmentNum");
        if (fragments > 0) a.costs.push_back({fragmentId, fragments});
        int64_t item = next.getInt("costItemId1"), count = next.getInt("costItemNum1");
        if (item > 0 && count > 0) a.costs.push_back({item, count});
    } else if (current.isTable() && step == current.getInt("maxStarStep")) {
        a.kind = StarActionKind::BreakThrough;
        for (int i = 1; i <= 3; ++i) {
            int64_t item = current.getInt("finalCostItemId" + std::to_string(i));
            int64_t count = current.getInt("finalCostItemNum" + std::to_string(i));
            if (item > 0 && count > 0) a.costs.push_back({item, count});
        }
    } else {
        // Neither a next row nor a completed last step: the kind stays None, and returning here
        // keeps affordable false, since an empty cost list would count as covered.
        return a;
    }
    a.affordable = covered(a.costs, held);
    return a;
}

// Checks run in a fixed order and the first failure is reported: slots, level, top quality, then
// cost. A hero with an empty slot and too low a level is told about the slot.
AdvanceCheck advanceCheck(const Value& advRow, const Value& nextRow, const Value& equips,
                          int64_t heroLevel, int64_t maxQuality, const HeldCount& held) {
    AdvanceCheck c;
    int64_t item = nextRow.getInt("costItemId"), count = nextRow.getInt("costItemNum");
    // The cost is filled in before any refusal, so a refused check still carries the price.
    if (item > 0 && count > 0) c.cost = ItemCount{item, count};
    for (int64_t slot = 1; slot <= kEquipSlots; ++slot) {
        if (!slotWorn(equips, slot)) {
            c.refusal = AdvanceRefusal::SlotsNotWorn;
            return c;
        }
    }
    if (heroLevel < advRow.getInt("needLv", kMissingLevel)) {
        c.refusal = AdvanceRefusal::LevelTooLow;
    } else if (advRow.getInt("advanced") >= maxQuality || !nextRow.isTable()) {
        // A missing next row counts as the top as well, even when the quality is below maxQuality.
        c.refusal = AdvanceRefusal::AtTop;
    } else if (c.cost && held(c.cost->id) < c.cost->count) {
        c.refusal = AdvanceRefusal::CostNotCovered;
    }
    return c;
}

// Slots start as Missing, so a default-built EquipSlots does not count as all worn.
bool EquipSlots::allWorn() const {
    return std::all_of(slots.begin(), slots.end(),
                       [](const EquipSlot& s) { return s.state == EquipSlotState::Worn; });
}

// Classifies each slot in the order worn, owned, synthesisable, missing. The level check applies
// to owned pieces only; a CanSynth slot is left for oneClickSlots to check.
EquipSlots equipSlots(const Value& advRow, const Value& equips, int64_t heroLevel, int64_t quality,
                      int64_t maxQuality, const Value& equipRows, const HeldCount& held,
                      const CanSynth& canSynth) {
    EquipSlots out;
    out.needLevel = advRow.getInt("needLv", kMissingLevel);
    out.levelReached = heroLevel >= out.needLevel;
    // A hero at the top quality but below `needLv` has atTop false, so the level shortfall can be
    // told apart.
    out.atTop = out.levelReached && quality >= maxQuality;
    for (int64_t slot = 1; slot <= kEquipSlots; ++slot) {
        EquipSlot& s = out.slots[static_cast<size_t>(slot - 1)];
        const std::string n = std::to_string(slot);
        const Value item = advRow.get("equip_" + n);
        if (item.isNumber()) s.itemId = item.toInt();
        if (slotWorn(equips, slot)) {
            // A worn slot keeps its item id, but owned stays 0 because the held count is not
            // asked.
            s.state = EquipSlotState::Worn;
            continue;
        }
        s.owned = s.itemId ? held(*s.itemId) : 0;
        if (s.owned >= 1) {
            const int64_t canEquip = equipRows.get(*s.itemId).getInt("canequipLevel", 0);
            // Both levels must be reached, and their defaults differ: a missing slot level blocks
            // with 999, a missing `canequipLevel` asks nothing. At hero level 40, a slot level of
            // 35 with a `canequipLevel` of 45 gives LevelTooLow.
            const bool enough =
                heroLevel >= advRow.getInt("needLv_" + n, kMissingLevel) && heroLevel >= canEquip;
            s.state = enough ? EquipSlotState::CanEquip : EquipSlotState::LevelTooLow;
        } else {
            // An empty canSynth means no synthesis; calling an empty std::function would throw.
            s.state = s.itemId && canSynth && canSynth(*s.itemId) ? EquipSlotState::CanSynth
                                                                  : EquipSlotState::Missing;
        }
    }
    return out;
}

std::vector<int64_t> oneClickSlots(const EquipSlots& slots, bool autoSynth, int64_t heroLevel,
                                   const Value& equipRows, const HeldCount& held) {
    std::vector<int64_t> sent;
    std::vector<std::pair<int64_t, int64_t>> left;  // item id -> copies not yet taken
    // Asks for the held count once per item and then counts down locally. The returned reference
    // may dangle after the next insertion into `left`, so it must be used before the next call.
    auto copiesLeft = [&](int64_t item) -> int64_t& {
        for (auto& [id, count] : left)
            if (id == item) return count;
        return left.emplace_back(item, held(item)).second;
    };
    for (size_t i = 0; i < slots.slots.size(); ++i) {
        const EquipSlot& s = slots.slots[i];
        if (!s.itemId) continue;
        bool take = false;
        if (s.state == EquipSlotState::CanEquip) {
            // With one copy of an item wanted by two slots, the first finds 1 and takes it, and
            // the second finds 0 and is passed over.
            int64_t& count = copiesLeft(*s.itemId);
            take = count > 0;
            --count;
        } else if (s.state == EquipSlotState::CanSynth && autoSynth) {
            take = true;
        }
        // Needed above all for synthesised pieces, whose level equipSlots has not compared.
        if (take && heroLevel >= equipRows.get(*s.itemId).getInt("canequipLevel", 0))
            sent.push_back(static_cast<int64_t>(i));
    }
    return sent;
}

// Going from 600 to 1200 makes a sixth 100. With worn = {true, false, true}, the first gain comes
// at 0.5 and runs from 600 to 700, the second at 1.0 from 700 to 900: the start follows the count
// of worn slots, the end follows the place in the list.
std::vector<WearPowerStep> wearPowerSteps(double oldCp, double newCp,
                                          const std::vector<bool>& worn) {
    const double step = (newCp - oldCp) / kEquipSlots;
    std::vector<WearPowerStep> out;
    int k = 0;
    for (size_t i = 0; i < worn.size(); ++i) {
        if (!worn[i]) continue;
        ++k;
        const auto n = static_cast<double>(i + 1);
        out.push_back({kGainGap * k, oldCp + (k - 1) * step, newCp - (kEquipSlots - n) * step, i});
    }
    return out;
}

// With no maximum set, a player at level 95 reads the row of level 80.
int64_t heroExpPerPurchase(const Value& buyHeroExp, int64_t playerLevel,
                           std::optional<int64_t> playerMaxLevel) {
    int64_t level = std::min(playerLevel, playerMaxLevel.value_or(kDefaultPlayerMaxLevel));
    return buyHeroExp.get(level).getInt("num");
}

}  // namespace config
