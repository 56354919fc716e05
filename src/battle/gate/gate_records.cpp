/*
 * Computes the values that result requests carry from the gate, the scene's records and the battle
 * record. The functions don't depend on each other, and missing records fall back to zero or an
 * empty table.
 */
#include "battle/gate/gate_records.h"

#include <algorithm>

#include "battle/gate/gate.h"
#include "battle/scene.h"
#include "def/app_def.h"

namespace battle {

namespace {

constexpr int64_t kFullStars = 3;

}  // namespace

// A battle still undecided, with an empty result, gives 0 just like a lost one.
int64_t winFlag(const Gate& gate) {
    return gate.result == "win" ? 1 : 0;
}

int64_t starsFromOwnDeaths(const Scene& scene) {
    auto own = scene.moreRecords.find(1);
    const int64_t deaths = own == scene.moreRecords.end() ? 0 : own->second;
    // Two deaths leave 1 star; five would give -2, which the clamp raises to 0.
    return std::max<int64_t>(0, kFullStars - deaths);
}

double ownTotalDamage(const Scene& scene) {
    if (!scene.totalDamage) return 0;
    auto own = scene.totalDamage->find(1);
    return own == scene.totalDamage->end() ? 0 : own->second;
}

Value ownWaveCardIds(const Gate& gate, int64_t maxId, bool withoutLent) {
    const Value wave = gate.data.getPath({"roleData", "cards", 1});
    Value ids = makeTable();
    for (int64_t id = 1; id <= maxId; ++id) {
        const Value record = wave.get(id);
        // Ids without a record are skipped and leave no gap: records at 1 and 3 give a two-entry
        // list.
        if (!record.isTable()) continue;
        if (withoutLent && record.get("isZhuJunCard").truthy()) continue;
        Value cardId = record.get("cardId");
        if (cardId.isNil()) cardId = record.get("cfgId");
        ids.asTable().append(cardId);
    }
    return ids;
}

Value replayRecord(const Value& battleData) {
    Value replay = battleData.get("serverFmtData");
    if (!replay.isTable()) replay = makeTable();
    replay.set("preData", battleData.get("preData"));
    replay.set("version", app::VERSION ? Value(*app::VERSION) : Value());
    return replay;
}

}  // namespace battle
