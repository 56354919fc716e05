/*
 * Works out equipment recipes and gem figures from tables the caller passes in, with no state and
 * no access to the table store. Its functions do not depend on one another.
 */
#include "config/gear.h"

#include <string>

namespace config {

std::optional<EquipRecipe> equipRecipe(const Value& equip, int64_t itemId, int64_t fragmentOf) {
    int64_t id = itemId;
    Value row = equip.get(id);
    if (!row.isTable() && fragmentOf > 0) {
        id = fragmentOf;
        row = equip.get(id);
    }
    if (!row.isTable()) return std::nullopt;
    EquipRecipe r;
    r.pieceId = id;
    // A count of 30 asks for 30 of the single item in `fusionCostItem1`; without a count, up to
    // four parts are needed, one of each.
    const int64_t fragments = row.getInt("fusionFragmentNum");
    if (fragments > 0) {
        int64_t fragment = row.getInt("fusionCostItem1");
        if (fragment > 0) r.items.push_back({fragment, fragments});
    } else {
        for (int i = 1; i <= 4; ++i) {
            int64_t part = row.getInt("fusionCostItem" + std::to_string(i));
            if (part > 0) r.items.push_back({part, 1});
        }
    }
    if (!r.items.empty()) r.silver = row.getInt("fusionSilver");
    return r;
}

GemProgress gemProgress(const Value& levelRows, int64_t level, int64_t exp, int64_t maxLevel) {
    GemProgress p;
    // At level 3 with rows of 100, 200 and 300 and 50 current experience, invested is 650.
    for (int64_t lv = 1; lv <= level; ++lv)
        p.invested += levelRows.get(lv).getInt("exp");
    p.invested += exp;
    if (level < maxLevel) {
        Value next = levelRows.get(level + 1).get("exp");
        if (next.isNumber()) p.nextExp = next.toInt();
    }
    return p;
}

ItemCount gemWashCost(const Value& gemRow, int64_t washable, int64_t locked) {
    ItemCount c{gemRow.getInt("washCostId"), 0};
    // With no washable attributes this exit is skipped and the base cost applies.
    if (washable > 0 && locked >= washable) return c;
    c.count = gemRow.getInt("washCostNum");
    if (locked > 0) c.count += gemRow.get("lockAddCost").getInt(locked);
    return c;
}

int64_t gemWashTarget(const Value& washTable, int64_t washLevel) {
    Value next = washTable.get(washLevel + 1);
    if (!next.isTable()) next = washTable.get(1);
    return next.getInt("washExp");
}

}  // namespace config
