/*
 * Works out what levels, stars and suits make of a hero's treasures and what further steps cost,
 * from rows and records passed in; nothing is kept between calls. treasureHeroBonus runs the
 * longest chain: wornTreasure joins a record to its row, addBands adds the level gains, the star
 * factor scales the sum, then the master row and the suits add theirs. The screen and cost
 * functions share its helpers, above all treasureBandKey, which turns a level into a row key.
 * costPair decides for every cost whether it can be read.
 */
#include "config/treasure.h"

#include <algorithm>
#include <cmath>

#include "base/value_order.h"

namespace config {

namespace {

constexpr int64_t kBandWidth = 10;
constexpr int64_t kMasterRows = 20;
constexpr int64_t kSuitSkillId = 100;
constexpr int64_t kFullSuit = 4;

// The two attributes of a `treasure` row: its id, base value and per-level gain cells.
constexpr const char* kAttrCells[2][3] = {{"attr1", "attr1BaseVlaue", "attr1Up"},
                                          {"attr2", "attr2BaseVlaue", "attr2Up"}};

// The recorded number at a record's position, or def when it holds none.
int64_t position(const Value& record, int64_t n, int64_t def) {
    Value v = record.get(n);
    // A cell of another type counts as absent, so def stands in for it too.
    return v.isNumber() ? v.toInt(def) : def;
}

// Adds the band gains of levels 1 to level to values. The band of key 10 b counts 10 levels,
// the last band reached only level - 10 (b - 1). Only the treasure's own band rows are walked,
// in ascending order, so a level far beyond the table costs nothing.
void addBands(double (&values)[2], const bool (&present)[2], const Value& bands, int64_t level) {
    const Table* t = bands.tablePtr();
    if (!t || level < 1) return;
    // Level 23 gives (23 - 1) / 10 + 1 = 3: bands 1 and 2 count 10 levels each, band 3 counts 23 -
    // 20 = 3. Level 20 gives band 2 with its full 10, which is why 1 is taken off before dividing.
    const int64_t lastBand = (level - 1) / kBandWidth + 1;
    for (const Value& key : sortedKeys(*t)) {
        if (!key.isIntegral() || key.asInt() % kBandWidth != 0) continue;
        const int64_t band = key.asInt() / kBandWidth;
        if (band < 1) continue;
        // Leaving the loop here is right only because the keys come in ascending order.
        if (band > lastBand) break;
        const double count =
            static_cast<double>(band == lastBand ? level - kBandWidth * (band - 1) : kBandWidth);
        Value row = t->get(key);
        for (int i = 0; i < 2; ++i) {
            if (present[i]) values[i] = values[i] + row.getNumber(kAttrCells[i][2]) * count;
        }
    }
}

}  // namespace

std::array<TreasureAttr, 2> treasureAttrs(const Value& row) {
    std::array<TreasureAttr, 2> out;
    for (int i = 0; i < 2; ++i) {
        out[i].id = row.get(kAttrCells[i][0]);
        out[i].base = row.getNumber(kAttrCells[i][1]);
    }
    return out;
}

std::optional<double> treasureStarFactor(const Value& starRow) {
    Value up = starRow.get("upValue");
    if (!up.isNumber()) return std::nullopt;
    return up.asNumber() / 100;
}

std::array<double, 2> treasureShownValues(const Value& row, const Value& bands,
                                          const Value& starRow, int64_t level) {
    const std::array<TreasureAttr, 2> attrs = treasureAttrs(row);
    std::array<double, 2> values{attrs[0].base, attrs[1].base};
    // Adds level by level, where addBands multiplies once per band; the cost therefore grows with
    // the level.
    for (int64_t i = 1; i <= level; ++i) {
        Value band = bands.get(treasureBandKey(i));
        for (int k = 0; k < 2; ++k)
            values[k] += band.getNumber(kAttrCells[k][2]);
    }
    // Without a star row the factor is 0 and the values stay as they are.
    const double factor = treasureStarFactor(starRow).value_or(0);
    for (double& v : values)
        v = v + v * factor;
    return values;
}

int64_t treasureBandKey(int64_t level) {
    level = std::max<int64_t>(level, 1);
    // Rounds up to a multiple of ten in whole numbers: 10 gives 19 / 10 * 10 = 10, and 11 gives 20
    // / 10 * 10 = 20.
    return (level + kBandWidth - 1) / kBandWidth * kBandWidth;
}

bool treasureSuitGrantsSkill(const Value& bonusId) {
    return bonusId.isNumber() && bonusId.asNumber() == kSuitSkillId;
}

Value treasureMasterRow(const Value& masterTable, int64_t lowestLevel) {
    Value inForce;
    for (int64_t n = 1; n <= kMasterRows; ++n) {
        Value row = masterTable.get(n);
        Value level = row.get("level");
        // The walk ends at the first row that fails, so the levels must rise with the row number
        // and have no gaps. With levels 10, 20 and 30, a lowest level of 25 stops at row 3 and
        // returns row 2.
        if (!row.isTable() || !level.isNumber() || level.asNumber() > lowestLevel) break;
        inForce = row;
    }
    return inForce;
}

std::vector<SuitBonus> treasureSuitBonuses(const Value& suitRow, int64_t pieces) {
    std::vector<SuitBonus> out;
    auto add = [&](const char* idCell, const char* valueCell) {
        Value id = suitRow.get(idCell);
        if (id.isNil()) return;
        Value value = suitRow.get(valueCell);
        // The value is made a number here because treasureHeroBonus calls asNumber on it without a
        // check.
        out.push_back({id, value.isNumber() ? value : Value(int64_t{0})});
    };
    if (pieces >= 2) add("suit2Id", "suit2Value");
    if (pieces == kFullSuit) add("suit4Id", "suit4Value");
    return out;
}

WornTreasure wornTreasure(const Value& record, const Value& treasureTable) {
    WornTreasure w;
    w.treasureId = record.get(2);
    w.level = position(record, 1, 1);
    w.star = position(record, 4, 0);
    if (!w.treasureId.isNil()) w.row = treasureTable.get(w.treasureId);
    // Anything but a table becomes nil, so callers need to test only isNil to skip a record.
    if (!w.row.isTable()) w.row = Value();
    return w;
}

std::map<int64_t, WornSuit> treasureWornSuits(const Value& records, const Value& treasureTable) {
    std::map<int64_t, WornSuit> out;
    const Table* t = records.tablePtr();
    if (!t) return out;
    t->forEach([&](const Value&, const Value& record) {
        WornTreasure w = wornTreasure(record, treasureTable);
        if (w.row.isNil()) return;
        // The first piece seeds the star with its own; a seed of 0 would hold the minimum at 0 for
        // every suit. Later pieces find the entry and leave the seed alone.
        auto [it, first] = out.try_emplace(w.row.getInt("suitId"), WornSuit{0, w.star});
        it->second.pieces += 1;
        it->second.star = std::min(it->second.star, w.star);
    });
    return out;
}

TreasureBonus treasureHeroBonus(const Value& records, const TreasureTables& tables) {
    TreasureBonus out;
    const Table* t = records.tablePtr();
    if (!t) return out;
    std::optional<int64_t> lowestLevel;
    // Sorted keys fix the order of the amounts, which the caller adds up as floating-point
    // numbers.
    for (const Value& key : sortedKeys(*t)) {
        WornTreasure w = wornTreasure(t->get(key), tables.treasure);
        if (w.row.isNil()) continue;
        // Comes after the row test, so a record without a row cannot pull the master level down.
        lowestLevel = std::min(lowestLevel.value_or(w.level), w.level);

        double values[2] = {0, 0};
        bool present[2] = {false, false};
        const std::array<TreasureAttr, 2> attrs = treasureAttrs(w.row);
        for (int i = 0; i < 2; ++i) {
            // An attribute without a numeric id gains nothing and is left out of the amounts.
            present[i] = attrs[i].id.isNumber();
            if (present[i]) values[i] = attrs[i].base;
        }
        addBands(values, present, tables.strengthen.get(w.treasureId), w.level);
        if (w.star > 0) {
            if (std::optional<double> factor =
                    treasureStarFactor(tables.star.get(w.treasureId).get(w.star))) {
                // Scaling comes after the band gains, so they are raised too. A value of 12.5 with
                // a factor of 0.15 gives 14.375, cut to 14.37.
                for (double& v : values)
                    v = std::floor(v * (1 + *factor) * 100) / 100;
            }
        }
        for (int i = 0; i < 2; ++i) {
            if (present[i]) out.amounts.push_back({attrs[i].id, values[i]});
        }
    }
    // Stays empty when no record had a row; then no master row applies.
    if (lowestLevel && *lowestLevel > 0) {
        Value row = treasureMasterRow(tables.master, *lowestLevel);
        for (const char* n : {"1", "2"}) {
            const std::string attr = std::string("attr") + n;
            Value id = row.get(attr);
            if (!id.isNil()) out.amounts.push_back({id, row.getNumber(attr + "Value")});
        }
    }
    for (const auto& [suitId, suit] : treasureWornSuits(records, tables.treasure)) {
        Value row = tables.suit.get(suitId).get(suit.star);
        for (const SuitBonus& b : treasureSuitBonuses(row, suit.pieces)) {
            if (treasureSuitGrantsSkill(b.id)) {
                // A later suit, in ascending id order, replaces the skill of an earlier one.
                out.suitSkillId = b.value;
            } else {
                out.amounts.push_back({b.id, b.value.asNumber()});
            }
        }
    }
    return out;
}

bool treasureStrengthenAllowed(int64_t level, const Value& row, int64_t playerLevel) {
    // Compared as doubles, so a fractional rate is not cut first. At rate 2 and player level 15,
    // level 29 may rise to 30, but 30 may not rise.
    return static_cast<double>(level + 1) <=
           static_cast<double>(playerLevel) * row.getNumber("strengthenLevel");
}

int64_t treasureStrengthenTipLevel(int64_t level) {
    // Level 30 gives ceil(15.5) = 16 and level 31 gives ceil(16) = 16; at rate 2 that is the first
    // player level that allows the step.
    return static_cast<int64_t>(std::ceil(static_cast<double>(level) / 2 + 0.5));
}

namespace {

std::optional<TreasureCost> costPair(const Value& pair) {
    const Table* t = pair.tablePtr();
    // Entries after the second are ignored, and a shorter list is no cost.
    if (!t || t->length() < 2) return std::nullopt;
    const Value id = pair.get(1);
    const Value amount = pair.get(2);
    if (!id.isNumber() || !amount.isNumber()) return std::nullopt;
    return TreasureCost{id, amount.asNumber()};
}

}  // namespace

std::optional<TreasureCost> treasureStepCost(const Value& bands, int64_t level) {
    return costPair(bands.get(treasureBandKey(level)).get("cost"));
}

// The tests run in a fixed order, star, level, cost, then holdings, and the first failure is the
// one reported. The next row stays filled in when a later test fails, so the caller can still show
// it.
StarUpCheck treasureStarUpCheck(const Value& starRows, int64_t star, int64_t level,
                                const std::function<double(const Value&)>& owned) {
    StarUpCheck out;
    constexpr int64_t kMaxStar = 5;
    if (star >= kMaxStar) return out;
    out.nextRow = starRows.get(star + 1);
    if (!out.nextRow.isTable()) {
        out.nextRow = Value();
        return out;
    }
    if (static_cast<double>(level) < out.nextRow.getNumber("needLevel")) {
        out.block = StarUpBlock::LevelTooLow;
        return out;
    }
    const Table* pairs = out.nextRow.get("cost").tablePtr();
    bool readable = pairs && pairs->length() > 0;
    if (pairs)
        pairs->forEachIndex([&](int64_t, const Value& pair) {
            std::optional<TreasureCost> cost = costPair(pair);
            if (!cost) {
                readable = false;
                // Leaves only this pair; the walk goes on, and the flag makes the whole list be
                // dropped afterwards.
                return;
            }
            out.cost.push_back(*cost);
        });
    if (!readable) {
        out.cost.clear();
        out.block = StarUpBlock::BadCost;
        return out;
    }
    for (const TreasureCost& c : out.cost)
        if (owned(c.id) < c.amount) {
            out.block = StarUpBlock::CostShort;
            out.shortId = c.id;
            return out;
        }
    out.block = StarUpBlock::None;
    return out;
}

std::vector<StrengthenPlan> treasureOneClickPlan(const std::vector<StrengthenPlanInput>& worn,
                                                 int64_t playerLevel) {
    std::vector<StrengthenPlan> plans;
    std::optional<int64_t> lowestStage;
    for (const StrengthenPlanInput& in : worn) {
        StrengthenPlan p;
        // A fractional product is cut: player level 15 at rate 1.5 gives 22.
        p.cap = static_cast<int64_t>(
            std::floor(static_cast<double>(playerLevel) * in.row.getNumber("strengthenLevel")));
        p.level = in.level;
        p.stage = in.level / kBandWidth;
        p.maxed = in.level >= p.cap;
        // Level 13 with cap 18 is in stage 1 and gets min(20, 18) - 13 = 5 steps; with cap 40 it
        // gets 7.
        if (!p.maxed) p.steps = std::min((p.stage + 1) * kBandWidth, p.cap) - in.level;
        if (std::optional<TreasureCost> c =
                costPair(in.bands.get((p.stage + 1) * kBandWidth).get("cost")))
            p.cost = {c->id, c->amount * static_cast<double>(p.steps)};
        lowestStage = std::min(lowestStage.value_or(p.stage), p.stage);
        plans.push_back(std::move(p));
    }
    // Needs a second pass, since the lowest stage is known only after every treasure is seen. A
    // maxed treasure in that stage holds back the higher ones: at level 8 with cap 8 beside one at
    // level 15, nothing rises.
    for (StrengthenPlan& p : plans)
        p.rises = p.stage == lowestStage && p.steps != 0;
    return plans;
}

std::vector<TreasureCost> treasureOneClickTotal(const std::vector<StrengthenPlan>& plans) {
    std::vector<TreasureCost> total;
    for (const StrengthenPlan& p : plans) {
        if (!p.rises) continue;
        auto same = std::find_if(total.begin(), total.end(), [&](const TreasureCost& c) {
            // Every plan's id is a number, either checked by costPair or the default 0, so
            // asNumber holds here.
            return c.id.asNumber() == p.cost.id.asNumber();
        });
        if (same == total.end())
            total.push_back(p.cost);
        else
            same->amount += p.cost.amount;
    }
    return total;
}

RecastReturn treasureRecastReturn(const Value& row, const Value& bands, const Value& starRows,
                                  int64_t level, int64_t star) {
    RecastReturn out;
    auto add = [&](const TreasureCost& c) {
        if (c.id.isIntegral()) out.amounts[c.id.asInt()] += c.amount;
    };
    // Putting the two cells into a list gives them the same checks as a table cost; a missing one
    // adds nothing and does not set badCost.
    if (std::optional<TreasureCost> f =
            costPair(makeList({row.get("composeFragmentId"), row.get("composeFragmentNum")})))
        add(*f);
    // Level 12 charges the band of key 10 nine times, for levels 2 to 10, and that of key 20
    // twice.
    for (int64_t k = 2; k <= level; ++k) {
        const Value cost = bands.get(treasureBandKey(k)).get("cost");
        if (cost.isNil()) continue;
        if (std::optional<TreasureCost> c = costPair(cost))
            add(*c);
        else
            out.badCost = true;
    }
    for (int64_t s = 1; s <= star; ++s) {
        const Value cost = starRows.get(s).get("cost");
        // A row without a cost is free, not faulty; only a cost that is present but unreadable
        // sets the flag.
        if (cost.isNil()) continue;
        const Table* pairs = cost.tablePtr();
        if (!pairs) {
            out.badCost = true;
            continue;
        }
        pairs->forEachIndex([&](int64_t, const Value& pair) {
            if (std::optional<TreasureCost> c = costPair(pair))
                add(*c);
            else
                out.badCost = true;
        });
    }
    return out;
}

}  // namespace config
