/*
 * Turns per-level gains into running sums, so that a reader takes one entry and does not add up
 * all levels below it. Trick parts and weapons are summed here, while stars and equipment are left
 * to the config helpers. Each walk keeps one running table and stores a copy of it per level. The
 * inputs are the store's tables and not alterConfigs.
 */
#include "utils/easy/config_acc.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "config/hero_advance.h"
#include "config/row_index.h"
#include "config/tsv.h"
#include "def/game_def.h"
#include "utils/easy/fmt_server_data.h"
#include "utils/foo/func.h"

std::optional<AccConfigs> accConfigs;

namespace {

Value trickPartSums(const Value& table) {
    Value out = makeTable();
    Value byPart = config::indexRows(table, {{"id"}, {"level"}});
    byPart.asTable().forEach([&](const Value& part, const Value& levels) {
        // The bounds start crossed, so a part without a whole-number level still has lowest above
        // highest and is skipped below.
        int64_t lowest = INT64_MAX, highest = INT64_MIN;
        levels.asTable().forEach([&](const Value& level, const Value&) {
            if (!level.isIntegral()) return;
            lowest = std::min(lowest, level.asInt());
            highest = std::max(highest, level.asInt());
        });
        if (lowest > highest) return;
        Value byLevel = makeTable();
        out.set(part, byLevel);
        Ref<Table> running = Table::make();
        // Every level in the range gets an entry, even one without a row. Gains of 5, 5 and 10 on
        // one attribute at levels 1, 2 and 4 give 5, 10, 10 and 20 for levels 1 to 4.
        for (int64_t level = lowest; level <= highest; ++level) {
            Value row = levels.get(level);
            Value attr = row.get("attrId");
            auto name = attr.isIntegral() ? game::ATTR_NUM.find(attr.asInt()) : std::nullopt;
            if (name) {
                Value key(*name);
                running->set(key, Value(running->get(key).toNumber() + row.getNumber("incrVlaue")));
            }
            // Each level needs its own copy. Storing `running` itself would make all levels show
            // the final sum.
            byLevel.set(level, Value(running->shallowCopy()));
        }
    });
    return out;
}

// Weapon id -> level -> the strengthening row that covers it, and the lowest and highest level.
struct Levels {
    std::map<int64_t, Value> rows;
    int64_t lowest = INT64_MAX, highest = INT64_MIN;
};

// Spreads each row over the levels it covers: levelMin 1 and levelMax 3 file the same row under 1,
// 2 and 3, so its gain later counts once per level. Where ranges overlap, the later row in table
// order wins. A row with a bound that is no whole number is left out.
std::map<int64_t, Levels> strengthenLevels(const Value& table) {
    std::map<int64_t, Levels> out;
    if (const Table* t = table.tablePtr()) {
        t->forEach([&](const Value&, const Value& row) {
            Value id = row.get("id"), from = row.get("levelMin"), to = row.get("levelMax");
            if (!id.isIntegral() || !from.isIntegral() || !to.isIntegral()) return;
            Levels& levels = out[id.toInt()];
            for (int64_t level = from.toInt(); level <= to.toInt(); ++level)
                levels.rows[level] = row;
            levels.lowest = std::min(levels.lowest, from.toInt());
            levels.highest = std::max(levels.highest, to.toInt());
        });
    }
    return out;
}

Value weaponLevelSums(const Value& weapons, const Value& strengthen) {
    constexpr int kSlots = 3;
    Value out = makeTable();
    const std::map<int64_t, Levels> byWeapon = strengthenLevels(strengthen);
    const Table* t = weapons.tablePtr();
    if (!t) return out;
    t->forEach([&](const Value& id, const Value& weapon) {
        if (weapon.get("hide").toNumber() == 1 || !id.isIntegral()) return;
        auto levels = byWeapon.find(id.toInt());
        // A weapon without strengthening rows gets no entry at all, not even its base values.
        if (levels == byWeapon.end()) return;
        // The attribute each slot grows; a later slot naming the same one takes its base value.
        std::optional<std::string> slotAttr[kSlots];
        Ref<Table> record = Table::make();
        for (int slot = 1; slot <= kSlots; ++slot) {
            Value attr = weapon.get("baseAttrId" + std::to_string(slot));
            auto name = attr.isIntegral() ? game::ATTR_NUM.find(attr.asInt()) : std::nullopt;
            if (!name) continue;
            slotAttr[slot - 1] = std::string(*name);
            Value base = weapon.get("baseAttrNum" + std::to_string(slot));
            record->set(*name, base.isNumber() ? base : Value(int64_t{0}));
        }
        Value byLevel = makeTable();
        out.set(id, byLevel);
        // The lowest level already includes its own gain: base 100 with a gain of 10 over levels 1
        // to 3 gives 110, 120 and 130. A level that no row covers repeats the sum below it.
        for (int64_t level = levels->second.lowest; level <= levels->second.highest; ++level) {
            auto row = levels->second.rows.find(level);
            for (int slot = 1; slot <= kSlots && row != levels->second.rows.end(); ++slot) {
                if (!slotAttr[slot - 1]) continue;
                Value gain = row->second.get("attrUpNum" + std::to_string(slot));
                if (!gain.isNumber()) continue;
                const Value key(*slotAttr[slot - 1]);
                // Two slots that name the same attribute share one base value, but each adds its
                // own gain.
                record->set(key, addNumbers(record->get(key), gain));
            }
            byLevel.set(level, Value(record->shallowCopy()));
        }
    });
    return out;
}

}  // namespace

namespace easy {

void loadConfigAcc() {
    AccConfigs a;
    a.card_star_attr =
        config::starAttrSums(tsv::common("card_star"), tsv::common("card_star_attr"));
    a.card_equip_attr = config::equipAttrSums(tsv::common("card_adv"), tsv::common("equip"));
    a.weapon_attr = weaponLevelSums(tsv::common("weapon"), tsv::common("weapon_strengthen"));
    a.trick_part_attr = trickPartSums(tsv::common("trick_part"));

    // Copy and change one member, so that the altar and technology lookups set by loadConfig are
    // kept.
    ExtLookups lookups = extLookups();
    lookups.trickPartAttr = a.trick_part_attr;
    setExtLookups(std::move(lookups));
    accConfigs = std::move(a);
}

}  // namespace easy
