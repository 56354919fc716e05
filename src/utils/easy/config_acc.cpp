#include "utils/easy/config_acc.h"

#include <algorithm>
#include <cstdint>

#include "config/hero_advance.h"
#include "config/row_index.h"
#include "config/tsv.h"
#include "def/game_def.h"
#include "utils/easy/fmt_server_data.h"

std::optional<AccConfigs> accConfigs;

namespace {

Value trickPartSums(const Value& table) {
    Value out = makeTable();
    Value byPart = config::indexRows(table, {{"id"}, {"level"}});
    byPart.asTable().forEach([&](const Value& part, const Value& levels) {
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
        for (int64_t level = lowest; level <= highest; ++level) {
            Value row = levels.get(level);
            Value attr = row.get("attrId");
            auto name = attr.isIntegral() ? game::ATTR_NUM.find(attr.asInt()) : std::nullopt;
            if (name) {
                Value key(*name);
                running->set(key, Value(running->get(key).toNumber() + row.getNumber("incrVlaue")));
            }
            byLevel.set(level, Value(running->shallowCopy()));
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
    a.trick_part_attr = trickPartSums(tsv::common("trick_part"));

    ExtLookups lookups = extLookups();
    lookups.trickPartAttr = a.trick_part_attr;
    setExtLookups(std::move(lookups));
    accConfigs = std::move(a);
}

}  // namespace easy
