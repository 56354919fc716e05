#pragma once
// The design-table store `tsv`: two namespaces, `common` (gameplay tables) and `data` (texts,
// skills, guides and other client data), each a map from table name to table, each table a map
// from row key to row.
//
// Tables ship as JSON files, one per table, under <root>/common/<name>.json and
// <root>/data/<name>.json (docs/design-tables.md). A file holds an object from row key to row, or
// an array whose rows take the keys 1..n; keys that read as numbers become numbers. The store is
// filled in one pass at start-up and is read-only afterwards.

#include <span>
#include <string>
#include <string_view>

#include "base/result.h"
#include "base/symbol.h"
#include "base/value.h"

namespace tsv {

// The loaded set, in loading order: the tables of config/table_schema.h.
std::span<const char* const> commonTableNames();
std::span<const char* const> dataTableNames();
// Tables that ship among the design data but are outside the loaded set.
std::span<const char* const> unloadedTableNames();

// Loads every table of the loaded set from root (the folder holding common/ and data/), then
// checks every table against its readers' rules (config/table_schema.h). A root that is no
// folder is an error that says so ("no design tables at DIR: the folder is missing"). A missing
// or malformed table is an error naming it, and the row and the cell where that applies: a null
// row or cell, two cells of one name, a row that is not a record, a cell of a kind its readers do
// not read. The store is then left empty.
// The files are read and decoded on `threads` threads (0: one per usable processor, at most 8),
// this one among them; load returns when all are done, and the store, the first fault and its
// text are the same for every count. A table file under patchRoot (same layout as root) is read
// in place of the packaged one: the downloaded content patch.
// With `only` given, just those tables of the loaded set are read and checked (a name outside
// the set is an error that says so); the store holds them alone, and a read of another table of
// the set is a programming error (ClientError) that names it, so that a program that needs a
// part of the store finds out when it reads more than it loaded.
[[nodiscard]] Result<void> load(const std::string& root, unsigned threads = 0,
                                const std::string& patchRoot = {},
                                std::span<const std::string_view> only = {});
// Empties the store (reload).
void clear();

// The whole store, {common = {...}, data = {...}}; nil before load.
const Value& store();
// A table of either namespace; nil when it is not loaded.
Value common(std::string_view table);
Value data(std::string_view table);
// A row; nil when the table or the row is absent.
Value commonRow(std::string_view table, const Value& key);
// The same, for an interned table name (a long name is not made again at every read).
Value commonRow(const Symbol& table, const Value& key);
Value dataRow(std::string_view table, const Value& key);

// Installs a store built in memory (tests).
void setStore(Value store);

}  // namespace tsv
