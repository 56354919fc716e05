#pragma once
// Reading the rows and progress lists of an activity, for the activity rules of the kit
// (activity_easy*.cpp): fields as numbers (a field of another kind counts as absent), the walk
// from position 1 up to the first gap, and the values of a list or map as a set.

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/number.h"
#include "base/value.h"
#include "utils/foo/str.h"

namespace uieasy::activity_rows {

// Field k of a row (or member k of a list) as a number; nothing when absent or not a number.
inline std::optional<double> field(const Value& row, int64_t k) {
    return numberOf(row.get(k));
}
inline double fieldOr(const Value& row, int64_t k, double def) {
    return field(row, k).value_or(def);
}
// A member of a record as a number, def when absent or not a number.
inline double memberOr(const Value& record, const Value& key, double def = 0) {
    return numberOf(record.get(key)).value_or(def);
}

// Calls f(position, row) for the rows at 1, 2, ... up to the first position without a row,
// until f returns true; true when it did.
template <class F>
bool walkRows(const Value& rows, F&& f) {
    for (int64_t i = 1;; ++i) {
        const Value row = rows.get(i);
        if (!row.isTable()) return false;
        if (f(i, row)) return true;
    }
}
inline int64_t rowCount(const Value& rows) {
    int64_t n = 0;
    walkRows(rows, [&](int64_t, const Value&) {
        ++n;
        return false;
    });
    return n;
}

// The numeric values of a list or map; empty for anything else.
inline std::set<double> numberSet(const Value& listOrMap) {
    std::set<double> out;
    if (const ::Table* t = listOrMap.tablePtr())
        t->forEach([&](const Value&, const Value& v) {
            if (const std::optional<double> n = numberOf(v)) out.insert(*n);
        });
    return out;
}
// The number of entries of a list or map; 0 for anything else.
inline int64_t entryCount(const Value& listOrMap) {
    const ::Table* t = listOrMap.tablePtr();
    return t ? static_cast<int64_t>(t->size()) : 0;
}

// A date text "Y-M-D" as its year, month and day; nothing for anything else.
inline std::optional<std::array<int64_t, 3>> datePieces(const Value& text) {
    if (!text.isString()) return std::nullopt;
    const std::vector<std::string> parts = string::split(text.asString(), "-");
    if (parts.size() != 3) return std::nullopt;
    std::array<int64_t, 3> out{};
    for (size_t i = 0; i < 3; ++i) {
        const std::optional<double> n = numberOrNumericText(Value(parts[i]));
        if (!n || *n != static_cast<double>(static_cast<int64_t>(*n))) return std::nullopt;
        out[i] = static_cast<int64_t>(*n);
    }
    return out;
}

}  // namespace uieasy::activity_rows
