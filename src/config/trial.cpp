/*
 * Answers questions of the two trial modes from their tables: the next damage threshold, the chaos
 * table's name, and which bandits show or are counted. Each function stands alone and only reads
 * its arguments.
 */
#include "config/trial.h"

#include "base/value_order.h"
#include "config/records.h"

namespace config {

DamageGoal nextDamageGoal(const Value& damageReward, double bestDamage) {
    const Table* t = damageReward.tablePtr();
    if (!t) return {};
    // The first match in key order wins, so `hurt` must rise with the key for it to be the nearest
    // goal.
    for (const Value& key : sortedKeys(*t)) {
        Value row = t->get(key);
        if (row.getNumber("hurt") > bestDamage) return {row.getInt("hurt"), row.getInt("reward")};
    }
    return {};
}

std::string chaosTableName(const Value& chaosType) {
    return "chaos_" + std::to_string(chaosType.toInt(1));
}

bool banditShows(const Value& chaosRow, int64_t position, const Value& claimed, const Value& killed,
                 int64_t enemyIdx) {
    if (chaosRow.getInt("mountainBandit") != 1 || records::containsId(killed, position))
        return false;
    return records::containsId(claimed, chaosRow.getInt("beforeInstance")) &&
           enemyIdx < chaosRow.getInt("closeInstance");
}

int64_t banditsUpTo(const Value& chaosTable, int64_t progress) {
    int64_t n = 0;
    if (const Table* t = chaosTable.tablePtr()) {
        t->forEach([&](const Value&, const Value& row) {
            if (row.getInt("mountainBandit") == 1 && row.getInt("beforeInstance") <= progress) ++n;
        });
    }
    return n;
}

}  // namespace config
