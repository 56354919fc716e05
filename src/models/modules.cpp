/*
 * Turns guide lists into sets after an update, and keeps an index from treasures and gems to the
 * heroes that hold them. cacheCardData records the hero of each id, reports affected heroes
 * through its callback and flags the index as changed; getCardModuleData regroups a flagged index
 * by hero and cuts a record down to the cards asked for. The merge hook does not touch the index,
 * so it follows only updates passed to cacheCardData.
 */
#include "models/modules.h"

#include <string>

#include "base/error_hook.h"
#include "base/value_order.h"

namespace {

// Values become keys: a list of 5 and 8 gives {5: true, 8: true}. Duplicates collapse, and a
// non-table gives an empty set.
Value setOf(const Value& list) {
    Ref<Table> set = Table::make();
    if (const Table* t = list.tablePtr()) {
        t->forEach([&](const Value&, const Value& id) {
            if (!id.isNil()) set->set(id, Value(true));
        });
    }
    return Value(std::move(set));
}

}  // namespace

void Modules::handleAfterSync(const Value& update, SyncKind kind) {
    if (kind != SyncKind::Update) return;
    const int64_t guide = recordNumber(ModulesRecord::guideModule);
    Value incoming = update.get(guide);
    Value mine = get(guide);
    if (!incoming.isTable() || !mine.isTable()) return;
    for (int64_t f : {int64_t{1}, int64_t{2}}) {
        Value list = incoming.get(f);
        // Only fields the update carries are converted; running setOf on a finished set would
        // reduce it to the single key true.
        if (!list.isNil()) mine.set(f, setOf(list));
    }
}

void Modules::cacheCardData(const Value& update, const MarkHero& markDirty) {
    auto mark = [&](const Value& hero) {
        if (markDirty && !hero.isNil()) markDirty(hero);
    };
    // Marks the previous hero too, so a treasure moving from hero 7 to hero 9 dirties both.
    auto forget = [&](Index& index, const Value& id) {
        Value old = index.heroOf->get(id);
        if (old.isNil()) return;
        index.heroOf->set(id, Value());
        index.changed = true;
        mark(old);
    };

    // Treasures go before gems, because a gem finds its hero through the treasure index, which
    // must already reflect this update.
    Value treasures = update.get(recordNumber(ModulesRecord::treasureModule));
    if (const Table* t = treasures.tablePtr()) {
        t->forEach([&](const Value& id, const Value& treasure) {
            if (!id.isNumber()) return;  // `heros` and other named fields
            forget(treasures_, id);
            Value hero = treasure.get(int64_t{3});
            if (hero.toNumber() > 0) {
                treasures_.heroOf->set(id, hero);
                treasures_.changed = true;
                mark(hero);
            }
        });
    }
    Value gems = update.get(recordNumber(ModulesRecord::gemModule));
    if (const Table* g = gems.tablePtr()) {
        g->forEach([&](const Value& id, const Value& gem) {
            if (!id.isNumber()) return;
            forget(gems_, id);
            Value treasure = gem.get(int64_t{7});
            Value hero = treasure.toNumber() > 0 ? treasures_.heroOf->get(treasure) : Value();
            if (!hero.isNil()) {
                gems_.heroOf->set(id, hero);
                gems_.changed = true;
                mark(hero);
            }
        });
    }
}

Value Modules::getCardModuleData(const std::vector<Value>& cardIds, ModulesRecord r) {
    if (r != ModulesRecord::treasureModule && r != ModulesRecord::gemModule) {
        throw ClientError("Modules: no hero index of record " + std::to_string(recordNumber(r)));
    }
    Index& index = indexOf(r);
    if (index.changed) {
        index.byHero = Table::make();
        // With 11 and 12 on hero 7 and 15 on hero 9, byHero becomes {7: [11, 12], 9: [15]}.
        for (const Value& id : sortedKeys(*index.heroOf)) {
            Value hero = index.heroOf->get(id);
            Value list = index.byHero->get(hero);
            // The new list is stored before it is filled; the append reaches it through the shared
            // table.
            if (!list.isTable()) index.byHero->set(hero, list = makeTable());
            list.asTable().append(id);
        }
        index.changed = false;
    }
    Value source = record(r);
    Ref<Table> out = Table::make();
    for (const Value& hero : cardIds) {
        if (const Table* ids = index.byHero->get(hero).tablePtr()) {
            ids->forEachIndex([&](int64_t, const Value& id) { out->set(id, source.get(id)); });
        }
    }
    if (r == ModulesRecord::treasureModule) {
        Ref<Table> heros = Table::make();
        Value all = source.get("heros");
        // `heros` is keyed by hero, not treasure id, so it is narrowed separately.
        for (const Value& hero : cardIds)
            heros->set(hero, all.get(hero));
        out->set("heros", Value(std::move(heros)));
    }
    return Value(std::move(out));
}
