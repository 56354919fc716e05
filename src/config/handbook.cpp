/*
 * Works out what the collection screens list and which steps forward they offer. Page entries are
 * gathered from nested lookup tables through one filter helper, then sorted and stripped of
 * repeats. The two step functions first compare the current stage or level with the run of rows in
 * their table, and stop early at the top. A hero group's step reads the row of the stage to be
 * reached, while the collection's own level-up reads the row of the level it is at. Ownership and
 * hero standings come from a callback, and nothing is modified.
 */
#include "config/handbook.h"

#include <algorithm>

#include "config/row_index.h"

namespace config {

namespace {

// Treasure and weapon pages are numbered 13 to 17 for the item qualities 2 to 6.
constexpr int64_t kPageQualityOffset = 11;
// Both ends are included in the equipment filter.
constexpr int64_t kFirstEquipmentId = 201, kLastEquipmentId = 399;

// Appends to `out` in whatever order the table yields, leaving sorting to the caller. A value that
// is not a table adds nothing, and keys that are not whole numbers are dropped before `keep` sees
// them.
void addIds(const Value& byId, std::vector<int64_t>& out,
            const std::function<bool(const Value& id, const Value& row)>& keep) {
    if (const Table* t = byId.tablePtr()) {
        t->forEach([&](const Value& id, const Value& row) {
            if (id.isIntegral() && keep(id, row)) out.push_back(id.toInt());
        });
    }
}

}  // namespace

int64_t handbookItemType(HandbookCategory category) {
    switch (category) {
        case HandbookCategory::Equipment:
            return 26;
        case HandbookCategory::Treasures:
            return 20;
        case HandbookCategory::Weapons:
            return 17;
        case HandbookCategory::Skins:
            return 11;
        case HandbookCategory::HeroGroups:
            break;
    }
    return 0;
}

std::vector<int64_t> handbookPageEntries(HandbookCategory category, int64_t subType,
                                         const Value& itemsOfType, const Value& weapon) {
    std::vector<int64_t> out;
    auto any = [](const Value&, const Value&) { return true; };
    switch (category) {
        case HandbookCategory::Equipment:
            addIds(itemsOfType.get(subType), out, [](const Value& id, const Value&) {
                return id.toInt() >= kFirstEquipmentId && id.toInt() <= kLastEquipmentId;
            });
            break;
        case HandbookCategory::Treasures:
            // Page 14, for example, reads the items of quality 3.
            addIds(itemsOfType.get(subType - kPageQualityOffset), out, any);
            break;
        case HandbookCategory::Weapons:
            addIds(itemsOfType.get(subType - kPageQualityOffset), out,
                   [&](const Value&, const Value& row) {
                       Value w = row.get("attribute2");
                       // The nil test comes first so that the weapon table is only looked up with
                       // a real key.
                       return !w.isNil() && weapon.get(w).isTable();
                   });
            break;
        case HandbookCategory::Skins:
            // Skins ignore `subType`: every quality's table is visited and merged into one list.
            if (const Table* t = itemsOfType.tablePtr())
                t->forEach([&](const Value&, const Value& byId) { addIds(byId, out, any); });
            break;
        case HandbookCategory::HeroGroups:
            break;
    }
    // std::unique removes only neighbouring repeats, so the sort has to come before it.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

std::vector<Value> shownHeroGroups(const Value& pageGroups) {
    std::vector<Value> out;
    for (int64_t group = 1;; ++group) {
        Value row = pageGroups.get(group);
        // Only a missing row ends the walk; a group that is not open is skipped. If groups 1, 2
        // and 4 exist, group 4 is never reached.
        if (!row.isTable()) break;
        if (row.getInt("open") == 1) out.push_back(row);
    }
    return out;
}

GroupStep heroGroupStep(const Value& groupRow, int64_t stage, const Value& stageTable,
                        const HeroStandingOf& heroes) {
    GroupStep step;
    stage = std::max<int64_t>(stage, 0);
    const int64_t stages = consecutiveFromOne(stageTable);
    // Stage 0 is never at the top, so activation stays available whatever the stage table holds.
    // With five stages, stage 4 reads row 5 and stage 5 stops here.
    if (stage >= 1 && stage >= stages) {
        step.atTop = true;
        return step;
    }
    step.nextStage = stage + 1;
    if (stage >= 1) {
        Value row = stageTable.get(step.nextStage);
        // The cast accepts any number; a type outside the enum ends in the default branch below
        // and keeps the step from being ready.
        step.condition = static_cast<StageConditionType>(row.getInt("type"));
        step.param = row.getInt("param");
        step.conditionKey = "all_member_" + std::to_string(row.getInt("type"));
    }
    // Starts true and is lowered by the first hero that fails.
    step.ready = true;
    if (const Table* ids = groupRow.get("heroIds").tablePtr()) {
        ids->forEachIndex([&](int64_t, const Value& id) {
            // The loop runs on after a failure, so this guard keeps a later hero that qualifies
            // from setting `ready` back to true.
            if (!step.ready) return;
            // Without a callback every hero counts as not owned; calling an empty std::function
            // would throw.
            std::optional<HeroStanding> hero = heroes ? heroes(id.toInt()) : std::nullopt;
            if (!hero) {
                step.ready = false;
                return;
            }
            // Activation has no condition, so owning the hero is enough.
            if (!step.condition) return;
            switch (*step.condition) {
                case StageConditionType::Star:
                    step.ready = hero->star >= step.param;
                    break;
                case StageConditionType::Level:
                    step.ready = hero->level >= step.param;
                    break;
                case StageConditionType::Quality:
                    step.ready = hero->quality >= step.param;
                    break;
                default:
                    step.ready = false;
            }
        });
    }
    return step;
}

CollectionLevelUp collectionLevelUp(const Value& levelTable, const Value& collectionRecord) {
    CollectionLevelUp up;
    up.level = std::max<int64_t>(collectionRecord.getInt("level"), 0);
    const int64_t levels = consecutiveFromOne(levelTable);
    if (up.level >= levels) {
        up.atTop = true;
        return up;
    }
    // Level 0 has no row of its own, as rows count from 1, so it leaves before any exp is compared
    // and `claimable` stays false.
    if (up.level == 0) return up;
    Value row = levelTable.get(up.level);
    up.neededExp = row.getInt("exp");
    up.reward = row.get("reward");
    // Reaching the need exactly is enough: with `exp` 100 in the row, a record at 100 can claim
    // and one at 99 cannot.
    up.claimable = collectionRecord.getInt("exp") >= up.neededExp;
    return up;
}

}  // namespace config
