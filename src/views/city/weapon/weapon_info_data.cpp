/*
 * Reads module records from the global game model for the weapon screen and gives an empty Value
 * when that model is absent or already cleaned.
 */
#include "models/game_model.h"
#include "models/module_records.h"
#include "models/modules.h"
#include "views/city/weapon/weapon_info.h"

// The weapon screen's reads of the data model.

namespace {
Value record(ModulesRecord r) {
    if (!gGameModel || gGameModel->isCleaned()) return Value();
    return gGameModel->modules().record(r);
}
}  // namespace

Value WeaponInfo::weaponRecord() {
    return record(ModulesRecord::weaponModule);
}

Value WeaponInfo::powerRecord() {
    return record(ModulesRecord::powerModule);
}
