/*
 * Looks through the player's weapon records for the panel; without a live game model there is no
 * table, so no weapon is found and anyWeapon answers false.
 */
#include "models/game_model.h"
#include "models/module_records.h"
#include "models/modules.h"
#include "views/city/card/card_weapon.h"

// The weapon panel's reads of the data model.

namespace {
Value weapons() {
    if (!gGameModel || gGameModel->isCleaned()) return Value();
    return gGameModel->modules().record(ModulesRecord::weaponModule);
}
}  // namespace

std::optional<std::pair<int64_t, Value>> CardWeaponPanel::wornWeapon(int64_t heroId) {
    std::optional<std::pair<int64_t, Value>> found;
    const Value all = weapons();
    if (!all.isTable()) return found;
    all.asTable().forEach([&](const Value& id, const Value& record) {
        // The first match is kept. The check for a positive hero matters because a record without
        // a numeric field 4 reads as 0, and hero 0 would otherwise appear to wear it.
        if (!found && heroId > 0 && id.isNumber() && record.isTable() &&
            record.get(4).toInt(0) == heroId)
            found = std::make_pair(id.toInt(), record);
    });
    return found;
}

bool CardWeaponPanel::anyWeapon() {
    bool any = false;
    const Value all = weapons();
    if (all.isTable())
        all.asTable().forEach([&](const Value& id, const Value& record) {
            if (id.isNumber() && record.isTable()) any = true;
        });
    return any;
}
