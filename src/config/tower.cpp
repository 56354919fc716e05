/*
 * Derives a tower's progress, its next milestone chest and a floor's restrictions from the values
 * passed in, and keeps no state. Progress and chest both index the tower record by tower number
 * and stop at the floor count, so the rows and the number must belong to the same tower. The two
 * floor checks need a single row and no record.
 */
#include "config/tower.h"

#include <algorithm>
#include <vector>

#include "config/hero_card.h"

namespace config {

namespace {

int64_t floorCount(const Value& floorRows) {
    const Table* t = floorRows.tablePtr();
    return t ? static_cast<int64_t>(t->length()) : 0;
}

// The last entry of a claimed list; 0 for none.
int64_t lastClaimed(const Value& claimed) {
    const Table* t = claimed.tablePtr();
    if (!t || t->length() == 0) return 0;
    // The list must be in floor order: its last entry counts, not its largest.
    return t->get(static_cast<int64_t>(t->length())).toInt();
}

}  // namespace

std::string towerTable(int64_t tower) {
    return "tower_" + std::to_string(tower);
}

TowerProgress towerProgress(const Value& floorRows, const Value& towerRecord, int64_t tower) {
    TowerProgress p;
    p.floors = floorCount(floorRows);
    p.passed = std::max<int64_t>(0, towerRecord.get("pos").get(tower).toInt());
    // With 60 floors, 59 passed and 60 passed both give floor 60, but only the latter is finished.
    // Without rows the floor is 0 and the tower counts as finished.
    p.currentFloor = std::min(p.passed + 1, p.floors);
    p.finished = p.passed >= p.floors;
    return p;
}

std::optional<MilestoneChest> milestoneChest(const Value& floorRows, const Value& towerRecord,
                                             int64_t tower) {
    const int64_t floors = floorCount(floorRows);
    const int64_t passed = towerRecord.get("pos").get(tower).toInt();
    for (int64_t f = lastClaimed(towerRecord.get("rewardLine").get(tower)) + 1; f <= floors; ++f) {
        Value reward = floorRows.get(f).get("lineReward");
        if (reward.isNil()) continue;
        return MilestoneChest{f, reward, f <= passed};
    }
    return std::nullopt;
}

FloorImmunity floorImmunity(const Value& floorRow) {
    if (floorRow.getInt("immuneMagicDamage") == 1) return FloorImmunity::Magic;
    if (floorRow.getInt("immuneDamage") == 1) return FloorImmunity::Physical;
    return FloorImmunity::None;
}

bool heroMayJoinFloor(const Value& floorRow, const Value& cardRow) {
    Value allowed = floorRow.get("heroType");
    if (!allowed.isTable()) allowed = makeList({allowed});
    // An empty list or a missing cell reads 0 here too.
    if (allowed.get(1).toInt() == 0) return true;
    std::vector<int64_t> combos = comboTypes(cardRow);
    bool admitted = false;
    allowed.asTable().forEachIndex([&](int64_t, const Value& type) {
        admitted =
            admitted || std::find(combos.begin(), combos.end(), type.toInt()) != combos.end();
    });
    return admitted;
}

}  // namespace config
