#include "config/setting_in_force.h"

namespace config {

Value valueInForce(const Value& row, std::string_view channel) {
    const Table* t = row.tablePtr();
    if (!t) return Value();
    // Presence decides, not truth: a channel cell holding 0 or false is still in force.
    if (!channel.empty()) {
        if (const Value* cell = t->find(Value(channel))) return *cell;
    }
    return t->get("val");
}

Value settingsInForce(const Value& configTable, std::string_view channel) {
    Ref<Table> out = Table::make();
    if (const Table* t = configTable.tablePtr()) {
        t->forEach([&](const Value& name, const Value& row) {
            Value v = valueInForce(row, channel);
            if (!v.isNil()) out->set(name, std::move(v));
        });
    }
    return Value(std::move(out));
}

}  // namespace config
