/*
 * Scans the whole level table and keeps the highest level reached, so row order does not matter.
 */
#include "config/weapon_skill.h"

namespace config {

int64_t weaponSkillLevel(const Value& levels, int64_t weaponLevel) {
    int64_t inForce = 0;
    if (const Table* t = levels.tablePtr()) {
        t->forEach([&](const Value& level, const Value& row) {
            if (!level.isIntegral() || level.asInt() <= inForce) return;
            // Without openLevel, level 3 opens at 30.
            if (weaponLevel >= row.getInt("openLevel", 10 * level.asInt())) inForce = level.asInt();
        });
    }
    return inForce;
}

}  // namespace config
