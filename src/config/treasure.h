#pragma once
// Rules over the treasure tables (`treasure`, `treasure_strengthen`, `treasure_star`,
// `treasure_strengthen_master`, `treasure_suit`): the strengthening bands, the master row, the
// suits a hero wears and the attribute bonus of a hero's worn treasures. The attribute
// calculator and the treasure screens share them, so both read one rule.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "base/value.h"

namespace config {

// The band a strengthening level lies in, named by the band's last level, the `levelMax` that
// keys its `treasure_strengthen` row: 10 for levels 1 to 10, 20 for 11 to 20 ...; a level below
// 1 counts as level 1.
int64_t treasureBandKey(int64_t level);

// Whether a suit bonus id makes the bonus value a skill id (the hero's suit skill) instead of an
// amount of the attribute the id names: exactly the id 100.
bool treasureSuitGrantsSkill(const Value& bonusId);

// The `treasure_strengthen_master` row in force for a hero whose worn treasures' lowest
// strengthening level is lowestLevel: rows 1, 2 ... (at most 20) are passed while the row exists,
// has a `level` and that level is at most lowestLevel; the last row passed, nil when none is.
Value treasureMasterRow(const Value& masterTable, int64_t lowestLevel);

// An attribute of a `treasure` row: its id (`attr1` / `attr2`, nil when absent) and its base
// value (`attr1BaseVlaue` / `attr2BaseVlaue`, 0 when absent).
struct TreasureAttr {
    Value id;
    double base = 0;
};
std::array<TreasureAttr, 2> treasureAttrs(const Value& row);

// The star factor of a `treasure_star` row: `upValue` (percent) as a fraction; nothing without a
// row or value.
std::optional<double> treasureStarFactor(const Value& starRow);

// The two values a treasure screen shows for a treasure row at a strengthening level: the base
// values plus, for every level from 1 to level, the `attr1Up` / `attr2Up` of that level's band
// row (bands: levelMax -> row), then raised by the star factor, not rounded. The attribute
// bonus (treasureHeroBonus) counts the same gains band by band and cuts the product to two
// decimals, so the two can differ in the last digits.
std::array<double, 2> treasureShownValues(const Value& row, const Value& bands,
                                          const Value& starRow, int64_t level);

struct SuitBonus {
    Value id;     // `suit2Id` / `suit4Id`
    Value value;  // `suit2Value` / `suit4Value`, 0 when absent
};
// The bonuses of a `treasure_suit` row that apply with `pieces` of the suit worn: the 2-piece
// bonus from two pieces on, and the 4-piece bonus too with exactly four. A bonus without an id
// is left out.
std::vector<SuitBonus> treasureSuitBonuses(const Value& suitRow, int64_t pieces);

// The tables a hero's treasure bonus reads, in the shapes of the derived lookups.
struct TreasureTables {
    Value treasure;    // treasure id -> `treasure` row
    Value strengthen;  // treasure id -> levelMax -> `treasure_strengthen` row
    Value star;        // treasure id -> star -> `treasure_star` row
    Value suit;        // suit id -> star -> `treasure_suit` row
    Value master;      // `treasure_strengthen_master`, rows 1, 2 ...
};

// A worn treasure record (positions 1 strengthening level, 2 treasure id, 4 star) read with its
// defaults: level 1 and star 0 when absent.
struct WornTreasure {
    Value treasureId;
    int64_t level = 1;
    int64_t star = 0;
    Value row;  // the `treasure` row; nil when the table has none
};
WornTreasure wornTreasure(const Value& record, const Value& treasureTable);

struct WornSuit {
    int64_t pieces = 0;
    int64_t star = 0;  // the lowest star among the suit's worn pieces
};
// The suits among worn records (instance id -> treasure record), by suit id (`suitId`, 0 when
// absent). Records without a `treasure` row belong to no suit.
std::map<int64_t, WornSuit> treasureWornSuits(const Value& records, const Value& treasureTable);

struct AttrAmount {
    Value attrId;  // as the row gives it; the caller turns it into a name
    double amount = 0;
};
struct TreasureBonus {
    // In the order they add up: each treasure's values by ascending instance id, the master
    // row's two bonuses, then the suits' attribute bonuses by ascending suit id.
    std::vector<AttrAmount> amounts;
    // The skill of the last suit bonus that grants one.
    std::optional<Value> suitSkillId;
};
// The bonus of a hero's worn treasure records (instance id -> record). Per record with a
// `treasure` row, up to two values (`attr1` / `attr2` with their base values) gain, for every
// strengthening level up to the record's, the `attr1Up` / `attr2Up` of the band the level lies
// in (one product per band: rate x levels of the band reached); above star 0 a star row's
// `upValue` (percent) then scales each value, cut (not rounded) to two decimals. The master row
// follows the lowest level among those records; every suit of two or more pieces adds the
// bonuses of its row at the suit's star. A missing row adds nothing.
TreasureBonus treasureHeroBonus(const Value& records, const TreasureTables& tables);

// A cost pair of the treasure tables: {item or currency id, amount}.
struct TreasureCost {
    Value id;
    double amount = 0;
};

// Whether a treasure at `level` may be strengthened to level + 1: level + 1 is at most the
// player level times the row's `strengthenLevel` (0 when absent).
bool treasureStrengthenAllowed(int64_t level, const Value& row, int64_t playerLevel);

// The player level that the strengthen tip names for a treasure at `level`: ceil(level / 2 +
// 0.5), with the divisor 2 whatever the row's `strengthenLevel`.
int64_t treasureStrengthenTipLevel(int64_t level);

// The cost a single strengthen of a treasure at `level` shows and checks: the `cost` of the
// band row covering the level (bands: levelMax -> row). Nothing without the row, or when its
// `cost` is not {id, amount}.
std::optional<TreasureCost> treasureStepCost(const Value& bands, int64_t level);

enum class StarUpBlock {
    None,         // the star-up may be sent
    NoNextStar,   // no row for star + 1, or the highest star is reached
    LevelTooLow,  // the strengthen level is below the next row's `needLevel`
    BadCost,      // the next row's `cost` is not a list of {id, count} pairs
    CostShort,    // a pair is not covered; `shortId` names the first
};
struct StarUpCheck {
    StarUpBlock block = StarUpBlock::NoNextStar;
    Value nextRow;                   // the `treasure_star` row of star + 1, when there is one
    std::vector<TreasureCost> cost;  // its cost pairs, when they read
    Value shortId;
};
// Whether a treasure at `star` and strengthen `level` may rise one star, given its star rows
// (star -> `treasure_star` row) and the count held of an id.
StarUpCheck treasureStarUpCheck(const Value& starRows, int64_t star, int64_t level,
                                const std::function<double(const Value&)>& owned);

// One worn treasure's part in a one-click strengthen: every worn treasure of the lowest ten-level
// stage rises to the next multiple of 10, or to its cap.
struct StrengthenPlanInput {
    Value row;    // the `treasure` row
    Value bands;  // levelMax -> `treasure_strengthen` row
    int64_t level = 0;
};
struct StrengthenPlan {
    int64_t cap = 0;  // player level x the row's `strengthenLevel`
    int64_t level = 0;
    int64_t stage = 0;  // level / 10
    bool maxed = false;
    int64_t steps = 0;
    // The band of the target stage's cost times the steps; {0, 0} without that row or cost.
    TreasureCost cost{Value(int64_t{0}), 0};
    bool rises = false;  // of the lowest stage among all plans, maxed ones included, with steps
};
std::vector<StrengthenPlan> treasureOneClickPlan(const std::vector<StrengthenPlanInput>& worn,
                                                 int64_t playerLevel);

// The costs of the rising plans by currency, in the order the currencies first appear: costs of
// different currencies are never added together.
std::vector<TreasureCost> treasureOneClickTotal(const std::vector<StrengthenPlan>& plans);

// What went into a treasure, which a recast returns a share of: its composing fragments, the
// strengthen cost of every level from 2 to `level` (the band covering each level), and the
// `treasure_star` cost of every star from 1 to `star`; item or currency id -> amount, by
// ascending id. A cost that is not a list of {id, amount} pairs adds nothing and sets `badCost`.
struct RecastReturn {
    std::map<int64_t, double> amounts;
    bool badCost = false;
};
RecastReturn treasureRecastReturn(const Value& row, const Value& bands, const Value& starRows,
                                  int64_t level, int64_t star);

}  // namespace config
