/*
 * Settles on one power figure for a weapon, letting a nonzero server number win before the table
 * is searched at all.
 */
#include "config/battle_power.h"

namespace config {

int64_t weaponPower(const Value& serverPower, int64_t qualification, const Value& battlePower) {
    if (serverPower.isNumber() && serverPower.asNumber() != 0) return serverPower.toInt();
    int64_t power = 0;
    bool found = false;
    if (const Table* t = battlePower.tablePtr()) {
        t->forEach([&](const Value&, const Value& row) {
            // The walk cannot stop early, so found makes the first matching row final.
            if (found || row.getInt("id") != kWeaponPowerCategory) return;
            Value key = row.get("formulaId");
            if (key.get(1).toInt(-1) == 1 && key.get(2).toInt(-1) == qualification) {
                power = row.getInt("power");
                found = true;
            }
        });
    }
    return power;
}

}  // namespace config
