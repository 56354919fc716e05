#pragma once
// Lookups over design tables whose rows are keyed by running numbers and reached through key
// fields (`id` and `level`, `id` and `star` ...).

#include <initializer_list>

#include "base/value.h"

namespace config {

struct KeyField {
    const char* name;
    // The key used when the row lacks the field; nil skips such rows.
    Value absent = Value();
};

// A nested map field1 -> field2 -> ... -> row over every row of table, in the table's walk
// order; of two rows with the same keys the later one wins. An empty table for a nil table.
Value indexRows(const Value& table, std::initializer_list<KeyField> fields);

// The rows whose field equals v (numbers by value), as a list in the table's walk order.
Value rowsWith(const Value& table, const char* field, const Value& v);

// The count of consecutive keys 1, 2, ... that a table holds (0 for a non-table).
int64_t consecutiveFromOne(const Value& table);

}  // namespace config
