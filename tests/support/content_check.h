#pragma once
// Content checks for shipped design tables: every row has the cells its readers need, with the
// right kinds, and the keys follow the table's key kind. Each table family's test lists its
// tables with their rules; a failure names the table, the row and the cell.

#include <initializer_list>
#include <string>
#include <vector>

#include "base/value.h"

namespace content {

enum class Cell {
    Int,          // a whole number
    Number,       // whole or fractional
    Text,         // a string
    List,         // a sequence 1..n (may be empty)
    Pair,         // {id, count} of two numbers
    Pairs,        // a list of {id, count} pairs
    PairOrPairs,  // a single pair or a list of pairs (readers normalise it)
    ZeroOrList,   // 0 for none, else a list
    Record,       // a table of named cells
    Any,          // present, any kind
};

struct Rule {
    const char* name;
    Cell kind;
    bool optional = false;
};

enum class Keys {
    Sequence,   // exactly 1..n
    FromOne,    // 1..n, possibly continued by explicit higher keys
    Ids,        // positive whole numbers
    ZeroBased,  // whole numbers from 0
    Names,      // texts
};

inline bool isPair(const Value& v) {
    const Table* t = v.tablePtr();
    return t && t->size() == 2 && t->length() == 2 && t->get(1).isNumber() && t->get(2).isNumber();
}

inline bool isList(const Value& v) {
    const Table* t = v.tablePtr();
    return t && (t->empty() || t->isSequence());
}

inline bool cellFits(const Value& v, Cell kind) {
    switch (kind) {
        case Cell::Int:
            return v.isIntegral();
        case Cell::Number:
            return v.isNumber();
        case Cell::Text:
            return v.isString();
        case Cell::List:
            return isList(v);
        case Cell::Pair:
            return isPair(v);
        case Cell::Pairs: {
            if (!isList(v)) return false;
            bool ok = true;
            v.asTable().forEachIndex([&](int64_t, const Value& p) { ok = ok && isPair(p); });
            return ok;
        }
        case Cell::PairOrPairs:
            return isPair(v) || cellFits(v, Cell::Pairs);
        case Cell::ZeroOrList:
            return (v.isNumber() && v.asNumber() == 0) || isList(v);
        case Cell::Record:
            return v.isTable();
        case Cell::Any:
            return !v.isNil();
    }
    return false;
}

inline const char* keysName(Keys k) {
    switch (k) {
        case Keys::Sequence:
            return "a sequence 1..n";
        case Keys::FromOne:
            return "keys from 1";
        case Keys::Ids:
            return "positive ids";
        case Keys::ZeroBased:
            return "whole keys from 0";
        case Keys::Names:
            return "text keys";
    }
    return "?";
}

// The failures of one table, as lines; empty when the table is clean.
inline std::vector<std::string> checkTable(const char* name, const Value& table, Keys keys,
                                           std::initializer_list<Rule> rules) {
    std::vector<std::string> out;
    const Table* t = table.tablePtr();
    if (!t) {
        out.push_back(std::string(name) + ": table missing");
        return out;
    }
    bool keysOk = true;
    t->forEach([&](const Value& k, const Value&) {
        switch (keys) {
            case Keys::Sequence:
            case Keys::FromOne:
            case Keys::Ids:
                keysOk = keysOk && k.isInt() && k.asInt() >= 1;
                break;
            case Keys::ZeroBased:
                keysOk = keysOk && k.isInt() && k.asInt() >= 0;
                break;
            case Keys::Names:
                keysOk = keysOk && k.isString();
                break;
        }
    });
    if (keys == Keys::Sequence && !t->empty() && !t->isSequence()) keysOk = false;
    if (keys == Keys::FromOne && !t->empty() && t->length() == 0) keysOk = false;
    if (!keysOk) out.push_back(std::string(name) + ": keys are not " + keysName(keys));
    t->forEach([&](const Value& k, const Value& row) {
        for (const Rule& r : rules) {
            Value cell = row.get(r.name);
            if (cell.isNil()) {
                if (!r.optional)
                    out.push_back(std::string(name) + "[" + k.describe() + "]." + r.name +
                                  ": missing");
                continue;
            }
            if (!cellFits(cell, r.kind)) {
                out.push_back(std::string(name) + "[" + k.describe() + "]." + r.name +
                              ": wrong kind");
            }
        }
    });
    return out;
}

}  // namespace content
