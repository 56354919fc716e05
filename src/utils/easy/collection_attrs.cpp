/*
 * Walks the hero pages and groups of alterConfigs beside the player's collection record and adds
 * up the attribute pairs of each stage reached. The pages come from easy::loadConfig, so a caller
 * that runs before it gets an empty table.
 */
#include "utils/easy/collection_attrs.h"

#include <algorithm>
#include <string>

#include "base/number.h"
#include "base/value_order.h"
#include "utils/easy/config.h"
#include "utils/foo/func.h"

namespace collection {

namespace {

// The hero category of the collection.
constexpr std::string_view kCardCategory = "5_";

}  // namespace

Value getAllAddAttrs(const Value& collectionRecord) {
    Ref<Table> sums = Table::make();
    if (!alterConfigs) return Value(std::move(sums));
    const Value& pages = alterConfigs->tujian_card;
    // Sorted keys fix the order of the additions, so it does not hang on how the lookup was
    // filled.
    for (const Value& page : sortedKeys(pages.asTable())) {
        Value stages = collectionRecord.get(std::string(kCardCategory) + numberToText(page));
        Value groups = pages.get(page);
        for (const Value& group : sortedKeys(groups.asTable())) {
            Value row = groups.get(group);
            // A stage beyond the group's last one reads no further cells.
            const int64_t stage = std::min(stages.get(group).toInt(), row.getInt("maxLevel", 7));
            for (int64_t s = 1; s <= stage; ++s) {
                Value cell = row.get("attr" + std::to_string(s));
                if (cell.isNil()) continue;
                checkTable2Data(cell).data.asTable().forEachIndex([&](int64_t, const Value& pair) {
                    Value id = pair.get(int64_t{1}), v = pair.get(int64_t{2});
                    if (id.isNil() || !v.isNumber()) return;
                    Value cur = sums->get(id);
                    // A first pair starts from 0. With pair (1, 10) in one cell and (1, 5) in a
                    // later one, attribute 1 ends at 15.
                    sums->set(id, addNumbers(cur.isNumber() ? cur : Value(int64_t{0}), v));
                });
            }
        }
    }
    return Value(std::move(sums));
}

}  // namespace collection
