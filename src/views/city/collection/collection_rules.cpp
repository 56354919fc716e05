/*
 * Turns the collection record and the configuration tables into plain numbers, id lists and sorted
 * rows for the views to draw. Nothing is cached between calls and no widget is touched, so
 * progress is only as fresh as the record passed in. The lists read from alterConfigs come back
 * empty while it is not set.
 */
#include "views/city/collection/collection_rules.h"

#include <algorithm>
#include <array>
#include <optional>

#include "config/tsv.h"
#include "uieasy/process_data_easy_lookups.h"
#include "utils/easy/config.h"
#include "views/common/collection_service.h"

namespace collection_rules {

namespace {

// Two rows of three, the row with the larger y first. The order is the order in which groups fill
// a view page.
constexpr std::array<engine::Vec2, kGroupsPerView> kSlots = {
    engine::Vec2{242, 600}, engine::Vec2{746, 643}, engine::Vec2{1253, 617},
    engine::Vec2{264, 200}, engine::Vec2{765, 251}, engine::Vec2{1273, 227}};

}  // namespace

Progress pageProgress(const Value& record, int64_t category, const Value& pageRow) {
    return {collection::activatedCount(record, category, pageRow.getInt("subType")),
            collection::numberOr0(pageRow.get("maxNumber"))};
}

// Counts and totals are summed before any division, so large pages weigh more: pages at 2/4 and
// 3/16 give 5/20, which is 25 percent and not the mean of the two.
Progress categoryProgress(const Value& record, int64_t category) {
    Progress sum;
    for (const Value& row : collection::pageRows(category)) {
        const Progress p = pageProgress(record, category, row);
        sum.count += p.count;
        sum.total += p.total;
    }
    return sum;
}

double percent(int64_t count, int64_t total) {
    // The cast comes before the division because integer division would give 0 for any count below
    // the total. The result is not capped at 100.
    return total > 0 ? static_cast<double>(count) / static_cast<double>(total) * 100 : 0;
}

Value pairAsMap(const Value& pair) {
    const Value id = pair.get(int64_t{1}), count = pair.get(int64_t{2});
    if (!id.isNumber() || !count.isNumber()) return Value();
    return makeMap({{id, count}});
}

Value chestPreview(int64_t category, int64_t line) {
    const std::vector<Value> rows = collection::pageRows(category);
    if (rows.empty()) return Value();
    // Only the first page row is read, so the chest rewards have to stand there. Any line other
    // than kLineHalf takes the full reward.
    return pairAsMap(
        rows.front().get(line == collection::kLineHalf ? "type50reward" : "type100reward"));
}

int64_t pageQuality(int64_t category, int64_t subType) {
    return category == collection::kTreasure || category == collection::kWeapon
               ? subType - collection::kQualityOffset
               : subType;
}

std::vector<int64_t> pageItems(int64_t category, int64_t subType) {
    std::vector<int64_t> out;
    if (!alterConfigs) return out;
    const Value items = alterConfigs->itemAccType.get(collection::itemTypeOf(category))
                            .get(pageQuality(category, subType));
    // A missing type or quality has no table and leaves the list empty. A return inside the lambda
    // skips one item, not the whole walk.
    if (const Table* t = items.tablePtr())
        t->forEach([&](const Value& id, const Value& row) {
            if (!id.isIntegral()) return;
            if (category == collection::kEquip && uieasy::type26IsEquipment(id) != true) return;
            if (category == collection::kWeapon) {
                const Value weaponId = row.get("attribute2");
                // The nil test comes first so that the weapon table is not asked for a nil key.
                if (weaponId.isNil() || !tsv::commonRow("weapon", weaponId).isTable()) return;
            }
            out.push_back(id.toInt());
        });
    return out;
}

std::vector<int64_t> placedGroups(int64_t page) {
    std::vector<int64_t> out;
    if (!alterConfigs) return out;
    const Value groups = alterConfigs->tujian_card.get(page);
    // A gap ends the walk while a closed group is merely skipped: with rows 1, 2 and 4, group 4 is
    // not reached, but a closed group 1 still lets group 2 in.
    for (int64_t g = 1;; ++g) {
        const Value row = groups.get(g);
        if (!row.isTable()) break;
        if (row.getInt("open") == 1 && row.get("heroIds").isTable()) out.push_back(g);
    }
    return out;
}

engine::Vec2 groupSlot(size_t k) {
    return kSlots[k % kGroupsPerView];
}

std::vector<int64_t> stageOrder(int64_t stage, int64_t maxStage) {
    std::vector<int64_t> out;
    // The inner max keeps the upper bound at 0 or more, as std::clamp requires. Stage 2 of 5 gives
    // 3, 4, 5, 1, 2; stage 9 of 5 counts as 5 and gives 1 to 5.
    stage = std::clamp<int64_t>(stage, 0, std::max<int64_t>(maxStage, 0));
    for (int64_t s = stage + 1; s <= maxStage; ++s)
        out.push_back(s);
    for (int64_t s = 1; s <= stage; ++s)
        out.push_back(s);
    return out;
}

std::vector<SkinEntry> skinEntries() {
    std::vector<SkinEntry> out;
    if (!alterConfigs) return out;
    const Value byQuality = alterConfigs->itemAccType.get(collection::kItemSkin);
    // The page loop is outermost, so each skin page yields its own entries, carrying that page's
    // subType and exp.
    for (const Value& page : collection::pageRows(collection::kSkin)) {
        if (const Table* qualities = byQuality.tablePtr())
            qualities->forEach([&](const Value& quality, const Value& items) {
                if (const Table* t = items.tablePtr())
                    t->forEach([&](const Value& id, const Value& row) {
                        if (!id.isIntegral()) return;
                        const Value hero = row.get("attribute1");
                        const int64_t heroId = hero.isNumber() ? hero.toInt() : -1;
                        if (alterConfigs->skinMap.get(heroId).get(id).isNil()) return;
                        out.push_back({id.toInt(), heroId, quality.toInt(), page.getInt("subType"),
                                       collection::numberOr0(page.get("exp")),
                                       row.getString("itemName")});
                    });
            });
    }
    // Entries equal in quality and item id keep their page order, because the sort is stable.
    std::stable_sort(out.begin(), out.end(), [](const SkinEntry& a, const SkinEntry& b) {
        if (a.quality != b.quality) return a.quality > b.quality;
        return a.itemId > b.itemId;
    });
    return out;
}

std::vector<LevelRow> levelRows(int64_t level, int64_t maxLevel) {
    std::vector<LevelRow> out;
    if (maxLevel <= 0) return out;
    level = std::max<int64_t>(level, 0);
    // Exactly maxLevel steps visit each level once. Level 3 of 5 starts at 4 and gives 4, 5, 2, 3,
    // with 2 and 3 received; level 5 of 5 starts at 1, which is dropped, and gives 2 to 5, all
    // received.
    int64_t k = level % maxLevel + 1;
    for (int64_t i = 0; i < maxLevel; ++i, k = k % maxLevel + 1)
        if (k > 1) out.push_back({k, k <= level});
    return out;
}

}  // namespace collection_rules
