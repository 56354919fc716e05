/*
 * Holds the rules shared by the tower screens: a fixed row for each tower, the unlock rule that
 * turns the record's `pos` and the floor counts into entries, and small helpers for pictures,
 * bubbles and rewards. Apart from the constant rows nothing is kept between calls, so each result
 * depends on the arguments alone.
 */
#include "views/city/liliansuo/liliansuo_wdsy_common.h"

#include <cmath>

#include "base/format.h"

namespace liliansuo {

const std::array<TowerInfo, kTowers>& towers() {
    static const std::array<TowerInfo, kTowers> rows{{
        {1, "panel_simple", 120100, "text_yq/biaoti/bt_shenyuan_jd.astc"},
        {2, "panel_common", 120200, "text_yq/biaoti/bt_shenyuan_kn.astc"},
        {3, "panel_hard", 120300, "text_yq/biaoti/bt_shenyuan_em.astc"},
    }};
    return rows;
}

const TowerInfo& towerInfo(int64_t tower) {
    return tower >= 1 && tower <= kTowers ? towers()[static_cast<size_t>(tower - 1)] : towers()[0];
}

int64_t numberOrZero(const Value& v) {
    return v.isNumber() ? v.toInt(0) : 0;
}

std::array<TowerEntry, kTowers> towerEntries(
    const Value& pos, const std::array<std::optional<int64_t>, kTowers>& floors) {
    std::array<TowerEntry, kTowers> entries;
    for (size_t i = 0; i < entries.size(); ++i) {
        TowerEntry& e = entries[i];
        const Value own = pos.get(static_cast<int64_t>(i + 1));
        if (i == 0 || !own.isNil()) {
            e.open = true;
            e.pos = numberOrZero(own);
        } else {
            const TowerEntry& before = entries[i - 1];
            // Script keys start at 1, so key i is the tower before index i. With pos {1: 50} and
            // 50 floors in tower 1, tower 2 opens at 0; tower 3 stays shut because key 2 is nil.
            const bool beforeEntered = !pos.get(static_cast<int64_t>(i)).isNil();
            e.open = beforeEntered && before.open && before.max;
            e.pos = 0;
        }
        if (!e.open) continue;
        // Resetting the entry also clears `open`, which keeps a next tower without its own entry
        // shut.
        if (!floors[i]) {
            e = TowerEntry{};
            continue;
        }
        e.max = e.pos == *floors[i];
    }
    return entries;
}

std::optional<int64_t> floorPictureKind(int64_t floor, int64_t floors) {
    if (floor > floors) return std::nullopt;
    if (floor == floors) return 3;
    // The remainder of a negative odd number is -1 in C++; adding 2 first turns floor -1 into 2
    // instead of 0.
    return ((floor % 2) + 2) % 2 + 1;
}

std::string floorPicture(int64_t tower, int64_t kind) {
    return formatText("datu_yq/shenyuan_db_%s_%s.astc", tower, kind);
}

int64_t bubbleNumber(double r) {
    // A draw of 0.07 gives 1.49 and so 1, 0.08 gives 1.56 and so 2, and 0.99 gives 7.93 and so 8.
    return static_cast<int64_t>(std::lround(1 + 7 * r));
}

Value rewardMap(const Value& pairs) {
    Value map = makeTable();
    const Table* t = pairs.tablePtr();
    if (!t) return map;
    t->forEachIndex([&](int64_t, const Value& pair) {
        const Value id = pair.get(1);
        if (!pair.isTable() || !id.isNumber()) return;
        map.set(id, Value(numberOrZero(pair.get(2))));
    });
    return map;
}

}  // namespace liliansuo
