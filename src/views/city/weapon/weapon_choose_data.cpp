#include "models/game_model.h"
#include "models/module_records.h"
#include "models/modules.h"
#include "views/city/weapon/weapon_choose.h"

// The weapon choice's reads of the data model.

Value WeaponChoose::weaponRecord() {
    if (!gGameModel || gGameModel->isCleaned()) return Value();
    return gGameModel->modules().record(ModulesRecord::weaponModule);
}
