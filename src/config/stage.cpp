/*
 * Reads the wave cells of a stage row into units and counts the waves. waveOf picks among the
 * three ways of writing a cell, isEntry recognises a single entry by its leading number, and
 * entryOf fills in its fields.
 */
#include "config/stage.h"

namespace config {

namespace {

constexpr int64_t kBossKind = 2;

MonsterEntry entryOf(const Table& t) {
    MonsterEntry e;
    e.cardId = t.get(1).toInt();
    e.star = t.get(2).toInt(1);
    e.quality = t.get(3).toInt(1);
    e.level = t.get(4).toInt(1);
    e.boss = t.get(5).toInt() == kBossKind;
    Value x = t.get(6), y = t.get(7);
    if (x.isNumber() || y.isNumber()) {
        e.placed = true;
        e.x = x.toNumber();
        e.y = y.toNumber();
    }
    return e;
}

bool isEntry(const Value& v) {
    const Table* t = v.tablePtr();
    return t && t->get(1).isNumber();
}

}  // namespace

Wave waveOf(const Value& cell) {
    Wave w;
    if (cell.isNumber()) {
        w.singleEntry = true;
        MonsterEntry e;
        e.cardId = cell.toInt();
        w.units.push_back(e);
    } else if (isEntry(cell)) {
        // Has to be tried before the list branch, since both are tables: {101, 3} starts with a
        // number and is one entry, {{101, 3}, {102}} starts with a table.
        w.singleEntry = true;
        w.units.push_back(entryOf(cell.asTable()));
    } else if (const Table* t = cell.tablePtr()) {
        t->forEachIndex([&](int64_t, const Value& v) {
            if (isEntry(v)) {
                w.units.push_back(entryOf(v.asTable()));
            } else if (v.isNumber()) {
                MonsterEntry e;
                e.cardId = v.toInt();
                w.units.push_back(e);
            }
        });
    }
    // Numbered after the skipping, so places run from 1 without gaps.
    for (size_t i = 0; i < w.units.size(); ++i)
        w.units[i].placeNumber = static_cast<int64_t>(i + 1);
    return w;
}

int waveCount(const Value& instanceRow) {
    if (!instanceRow.get("round3Monsters").isNil()) return 3;
    if (!instanceRow.get("round2Monsters").isNil()) return 2;
    return 1;
}

}  // namespace config
