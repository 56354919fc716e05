#pragma once
// Content checks for shipped design tables: every row has the cells its readers need, with the
// kinds of the tables' schema (config/table_schema.h), and the keys follow the table's key form;
// a failure names the table, the row and the cell.

#include <initializer_list>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/value.h"
#include "config/table_schema.h"
#include "config/tsv.h"

namespace content {

inline const char* keysName(tsv::RowKeys k) {
    switch (k) {
        case tsv::RowKeys::Sequence:
            return "a sequence 1..n";
        case tsv::RowKeys::FromOne:
            return "keys from 1";
        case tsv::RowKeys::Ids:
            return "positive ids";
        case tsv::RowKeys::ZeroBased:
            return "whole keys from 0";
        case tsv::RowKeys::Names:
            return "text keys";
        case tsv::RowKeys::Unchecked:
            return "any keys";
    }
    return "?";
}

inline bool keysFit(const Table& t, tsv::RowKeys keys) {
    using enum tsv::RowKeys;
    bool ok = true;
    t.forEach([&](const Value& k, const Value&) {
        switch (keys) {
            case Sequence:
            case FromOne:
            case Ids:
                ok = ok && k.isInt() && k.asInt() >= 1;
                break;
            case ZeroBased:
                ok = ok && k.isInt() && k.asInt() >= 0;
                break;
            case Names:
                ok = ok && k.isString();
                break;
            case Unchecked:
                break;
        }
    });
    if (keys == Sequence && !t.empty() && !t.isSequence()) return false;
    if (keys == FromOne && !t.empty() && t.length() == 0) return false;
    return ok;
}

// The failures of one table against its schema, as lines "card: keys are not positive ids",
// "card[3].pos: missing", "card[3].pos: expected whole number, got fractional number"; empty when
// the table is clean. Unlike the load, this holds the table to the whole of its rules: the shapes
// of the lists, the keys, and the cells that every row carries.
inline std::vector<std::string> checkTable(const tsv::TableSchema& schema, const Value& table) {
    const std::string name = schema.name;
    const Table* t = table.tablePtr();
    if (!t) return {name + ": table missing"};
    std::vector<std::string> out;
    if (!keysFit(*t, schema.keys)) out.push_back(name + ": keys are not " + keysName(schema.keys));
    t->forEach([&](const Value& k, const Value& row) {
        const std::string at = name + "[" + k.describe() + "]";
        if (!row.isTable()) {
            out.push_back(at + ": not a record");
            return;
        }
        // A cell that a name and a pattern both rule is named once.
        std::set<std::string_view> faulty;
        auto check = [&](std::string_view cell, const Value& v, tsv::CellKind kinds) {
            if (tsv::fits(v, kinds) || !faulty.insert(cell).second) return;
            out.push_back(at + "." + std::string(cell) + ": " + tsv::misfitText(v, kinds));
        };
        for (const tsv::CellRule& r : schema.cells) {
            if (r.cell.ends_with('*')) {
                const std::string_view prefix = r.cell.substr(0, r.cell.size() - 1);
                row.asTable().forEach([&](const Value& c, const Value& v) {
                    if (c.isString() && c.asString().starts_with(prefix))
                        check(c.asString(), v, r.kinds);
                });
                continue;
            }
            Value cell = row.get(r.cell);
            if (!cell.isNil()) {
                check(r.cell, cell, r.kinds);
            } else if (r.presence == tsv::Presence::Required) {
                out.push_back(at + "." + std::string(r.cell) + ": missing");
            }
        }
    });
    return out;
}

// A table of the loaded set as the store holds it.
inline Value storedTable(const tsv::TableSchema& schema) {
    return schema.ns == tsv::Namespace::Common ? tsv::common(schema.name) : tsv::data(schema.name);
}

// Tables keyed by running numbers are reached through the cells that identify a row: no two
// rows may share them, and every row must have them.
inline std::vector<std::string> checkKeyFields(const char* name, const Value& table,
                                               std::initializer_list<const char*> fields) {
    std::vector<std::string> out;
    const Table* t = table.tablePtr();
    if (!t) return {std::string(name) + ": table missing"};
    std::set<std::string> seen;
    t->forEach([&](const Value& k, const Value& row) {
        std::string id;
        for (const char* f : fields) {
            Value cell = row.get(f);
            if (cell.isNil())
                out.push_back(std::string(name) + "[" + k.describe() + "]." + f + ": missing");
            id += cell.describe() + "/";
        }
        if (!seen.insert(id).second) {
            out.push_back(std::string(name) + "[" + k.describe() + "]: key fields repeat " + id);
        }
    });
    return out;
}

}  // namespace content
