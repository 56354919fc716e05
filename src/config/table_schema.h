#pragma once
// The form that the readers of the design tables need, checked once when the store loads: every
// row is a record, and every cell that a table's readers read has the kind they read it as. A
// cell of another kind is a load error naming the table, the row and the cell, instead of a
// default that a reader would quietly take. Absent cells are no error; each reader has its own
// default. A table without rules is checked for its rows only.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "base/value.h"

namespace tsv {

// The kinds a cell may hold; a rule may allow several (Whole | List: a number or a list).
enum class CellKind : uint8_t {
    Whole = 1,   // a whole number
    Number = 2,  // any number
    Text = 4,
    List = 8,     // a JSON array
    Record = 16,  // a JSON object
};
constexpr CellKind operator|(CellKind a, CellKind b) {
    return static_cast<CellKind>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}

struct CellRule {
    // A cell name; a name ending in "*" stands for every cell whose name begins with the rest
    // ("timesVip*"), and "*" alone for every cell.
    std::string_view cell;
    CellKind kinds;
};

// The rules of a table of the loaded set; empty for a table that has none.
std::span<const CellRule> cellRules(std::string_view table);
// The tables that have rules.
std::vector<std::string_view> tablesWithRules();

// Checks one table as it was read from its file: the first fault as an error "design table X,
// row K: not a record" or "design table X, row K, cell C: expected whole number, got text".
[[nodiscard]] Result<void> checkTable(std::string_view name, const Value& table,
                                      std::span<const CellRule> rules);

}  // namespace tsv
