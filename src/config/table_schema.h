#pragma once
// The design tables of the loaded set and the form their readers need: per table its namespace,
// the form of its row keys and the cells its readers read, with their kinds and whether every
// shipped row carries them. The loader takes its list of tables from here and checks, once when
// the store loads, that every row is a record and every cell that a rule names has the form its
// readers read it in; a cell of another kind is a load error naming the table, the row and the
// cell, instead of a default that a reader would quietly take. Absent cells are no load error;
// each reader has its own default. The content checks of the shipped tables read the same rules
// whole: the shapes of the lists, the keys, and the cells that every row carries.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "base/value.h"

namespace tsv {

// The kinds a cell may hold; a rule may allow several (Whole | List: a number or a list). The
// shapes after Record are lists, or a number, of a given form: the load reads them as that form
// (a pair as a list, Zero as a whole number), the content checks whole.
enum class CellKind : uint16_t {
    Whole = 1 << 0,   // a whole number
    Number = 1 << 1,  // any number
    Text = 1 << 2,
    List = 1 << 3,    // a JSON array
    Record = 1 << 4,  // a JSON object
    Pair = 1 << 5,    // {a, b} of two numbers: an item and its count, a width and a height
    Pairs = 1 << 6,   // a list of pairs
    Stage = 1 << 7,   // {dungeon type, chapter, place}: three whole numbers
    Times = 1 << 8,   // a non-empty list of "HH:MM:SS" times of day, ascending
    Zero = 1 << 9,    // the number 0, for none
    Any = 1 << 10,    // any value
};
constexpr CellKind operator|(CellKind a, CellKind b) {
    return static_cast<CellKind>(static_cast<uint16_t>(a) | static_cast<uint16_t>(b));
}
constexpr bool hasKind(CellKind kinds, CellKind k) {
    return (static_cast<uint16_t>(kinds) & static_cast<uint16_t>(k)) != 0;
}

// The kinds as the load checks them: every shape as the form it is written in.
constexpr CellKind formsOf(CellKind kinds) {
    using enum CellKind;
    auto forms = static_cast<CellKind>(static_cast<uint16_t>(kinds) & 0x1f);
    if (hasKind(kinds, Pair | Pairs | Stage | Times)) forms = forms | List;
    if (hasKind(kinds, Zero)) forms = forms | Whole;
    if (hasKind(kinds, Any)) forms = Any;
    return forms;
}

// Whether every shipped row carries the cell. A name pattern requires no cell.
enum class Presence : uint8_t { Required, Optional };

struct CellRule {
    // A cell name; a name ending in "*" stands for every cell whose name begins with the rest
    // ("timesVip*"), and "*" alone for every cell.
    std::string_view cell;
    CellKind kinds;
    Presence presence = Presence::Required;
};

// The form of a table's row keys, as the content checks hold the shipped tables to it.
enum class RowKeys : uint8_t {
    Sequence,   // exactly 1..n
    FromOne,    // 1..n, possibly continued by explicit higher keys
    Ids,        // positive whole numbers
    ZeroBased,  // whole numbers from 0
    Names,      // texts
    Unchecked,  // not described: the table ships empty, or its keys are of mixed kinds
};

enum class Namespace : uint8_t { Common, Data };

struct TableSchema {
    const char* name;
    Namespace ns;
    RowKeys keys;
    std::vector<CellRule> cells;  // empty for a table whose rows only are checked
};

// The loaded set in loading order: the common tables, then the data tables, each by name.
std::span<const TableSchema> tableSchemas();
// The schema of a table of the loaded set; nullptr for any other name.
const TableSchema* findTableSchema(std::string_view name);

// Whether v is of one of the kinds, shapes and all; nil is of none.
bool fits(const Value& v, CellKind kinds);
// A cell that does not fit, in words: "expected whole number or list, got record".
std::string misfitText(const Value& v, CellKind kinds);

// Checks one table as it was read from its file against the forms of its rules: the first fault
// as an error "design table X, row K: not a record" or "design table X, row K, cell C: expected
// whole number, got text".
[[nodiscard]] Result<void> checkTable(std::string_view name, const Value& table,
                                      std::span<const CellRule> rules);

}  // namespace tsv
