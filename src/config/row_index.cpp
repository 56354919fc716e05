/*
 * Builds new tables out of design tables, as nested maps or filtered lists, and counts running
 * keys. A source that is not a table gives an empty result or 0.
 */
#include "config/row_index.h"

#include <vector>

namespace config {

Value indexRows(const Value& table, std::initializer_list<KeyField> fields) {
    Value out = makeTable();
    const Table* t = table.tablePtr();
    if (!t || fields.size() == 0) return out;
    // One buffer for the keys of every row, instead of one that grows at every row.
    std::vector<Value> keys;
    keys.reserve(fields.size());
    t->forEach([&](const Value&, const Value& row) {
        keys.clear();
        for (const KeyField& f : fields) {
            Value k = row.get(f.name);
            if (k.isNil()) k = f.absent;
            // NaN is the one number unequal to itself and cannot serve as a key. The return leaves
            // out this row only, before anything of it is stored.
            if (k.isNil() || (k.isReal() && k.asNumber() != k.asNumber())) return;
            keys.push_back(k.normalizedKey());
        }
        Value node = out;
        // Stops before the last key, which takes the row itself. For id 5 and level 2 this makes
        // or finds out[5], and the row then goes in at key 2.
        for (size_t i = 0; i + 1 < keys.size(); ++i) {
            Value next = node.get(keys[i]);
            if (!next.isTable()) {
                next = makeTable();
                node.set(keys[i], next);
            }
            node = next;
        }
        node.set(keys.back(), row);
    });
    return out;
}

Value rowsWith(const Value& table, const char* field, const Value& v) {
    Value out = makeTable();
    if (const Table* t = table.tablePtr()) {
        t->forEach([&](const Value&, const Value& row) {
            Value cell = row.get(field);
            bool same =
                cell.isNumber() && v.isNumber() ? cell.asNumber() == v.asNumber() : cell == v;
            if (same) out.asTable().append(row);
        });
    }
    return out;
}

int64_t consecutiveFromOne(const Value& table) {
    const Table* t = table.tablePtr();
    return t ? static_cast<int64_t>(t->length()) : 0;
}

}  // namespace config
