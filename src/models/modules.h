#pragma once
// Modules: the player's numbered per-feature records (ModulesRecord), merged at depth 2: a record
// is merged field by field and each field replaced whole.
//
// After an update that carries the guide record (61), its fields 1 (finished guide ids; member
// 1234567 means every guide) and 2 (function ids whose unlock animation was shown) become sets
// (id -> true); each update that carries a field replaces its whole set.

#include <cstdint>
#include <functional>
#include <vector>

#include "models/model_base.h"
#include "models/module_records.h"

class Modules final : public ModelBase {
public:
    Modules() : ModelBase(2) {}

    Value record(ModulesRecord r) const { return get(recordNumber(r)); }

    void handleAfterSync(const Value& record, SyncKind kind) override;

    // The index of worn treasures (22) and gems (44) by hero, from an update record: every hero
    // that gains or loses one is passed to markDirty.
    using MarkHero = std::function<void(const Value& cardId)>;
    void cacheCardData(const Value& update, const MarkHero& markDirty);
    // record id -> record of the treasures (22) or gems (44) the given heroes wear; for 22 also
    // `heros`: each given card id -> its entry of record 22's `heros`.
    Value getCardModuleData(const std::vector<Value>& cardIds, ModulesRecord r);

private:
    struct Index {
        Ref<Table> heroOf = Table::make();  // record id -> card id
        Ref<Table> byHero = Table::make();  // card id -> list of record ids
        bool changed = false;
    };
    Index& indexOf(ModulesRecord r) {
        return r == ModulesRecord::treasureModule ? treasures_ : gems_;
    }

    Index treasures_;
    Index gems_;
};
