// The shipped tables against their one schema (config/table_schema.h): every table of the loaded
// set has keys of its form, and every row the cells that its rules require, each of its kinds,
// shapes and all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/json.h"
#include "config/table_schema.h"
#include "content_check.h"
#include "shipped_tables.h"

namespace {

class SchemaContent : public ShippedTables {
protected:
    // A copy of a shipped table, to break.
    static Value copyOf(const char* name) {
        const tsv::TableSchema* schema = tsv::findTableSchema(name);
        EXPECT_NE(schema, nullptr) << name;
        return schema ? content::storedTable(*schema).deepCopy() : Value();
    }
};

TEST_F(SchemaContent, EveryShippedTableFitsItsSchema) {
    std::vector<std::string> failures;
    size_t rows = 0;
    for (const tsv::TableSchema& schema : tsv::tableSchemas()) {
        const Value table = content::storedTable(schema);
        ASSERT_TRUE(table.isTable()) << schema.name;
        rows += table.asTable().size();
        auto f = content::checkTable(schema, table);
        failures.insert(failures.end(), f.begin(), f.end());
    }
    EXPECT_TRUE(failures.empty()) << joinLines(failures);
    EXPECT_GT(rows, 1000u);
}

// One cell of a shipped row broken: the content check names the table, the row and the cell. The
// load refuses only a cell of another form; a list of another shape, a missing cell or a time out
// of order it lets through to the readers, which take their defaults.
TEST_F(SchemaContent, ABrokenCellOfAShippedRowIsNamed) {
    const struct {
        const char* table;
        const char* key;  // JSON
        const char* cell;
        const char* value;  // JSON; nullptr: the cell is taken out
        const char* failure;
        bool loads;
    } cases[] = {
        {"card", "1", "pos", "1.5", "card[1].pos: expected whole number, got fractional number",
         false},
        {"card", "1", "talents", "\"101\"",
         "card[1].talents: expected whole number or list, got text", false},
        {"card", "1", "cardName", nullptr, "card[1].cardName: missing", true},
        {"card", "1", "bodyArea", "[80]", "card[1].bodyArea: expected pair, got list", true},
        {"buy_silver", "1", "cost", "[10002, 20]",
         "buy_silver[1].cost: expected list of pairs, got list", true},
        {"function_on", "1", "openBttle", "[1, 2]",
         "function_on[1].openBttle: expected stage or 0, got list", true},
        {"function_on", "1", "openBttle", "5",
         "function_on[1].openBttle: expected stage or 0, got whole number", true},
        {"daily_time", "1", "time", R"(["22:00:00", "09:00:00"])",
         "daily_time[1].time: expected list of times of day, got list", true},
        {"function_times", "10051", "timesVip3", "\"5\"",
         "function_times[10051].timesVip3: expected whole number, got text", false},
        {"string_map", "\"strength\"", "en", "5",
         "string_map[strength].en: expected text, got whole number", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " " + c.cell + " " + (c.value ? c.value : "(none)"));
        const tsv::TableSchema* schema = tsv::findTableSchema(c.table);
        ASSERT_NE(schema, nullptr);
        Value table = copyOf(c.table);
        Value row = table.get(jsonDecode(c.key).value());
        ASSERT_TRUE(row.isTable());
        row.set(c.cell, c.value ? jsonDecode(c.value).value() : Value());
        EXPECT_EQ(content::checkTable(*schema, table), std::vector<std::string>{c.failure});
        EXPECT_EQ(tsv::checkTable(c.table, table, schema->cells).ok(), c.loads);
    }
}

TEST_F(SchemaContent, RowKeysOfAnotherFormAreNamed) {
    const struct {
        const char* table;
        Value key;  // of a row added
        const char* failure;
    } cases[] = {
        {"card", Value("x"), "card: keys are not positive ids"},
        {"buy_hero_exp", Value(102), "buy_hero_exp: keys are not a sequence 1..n"},
        {"guild_tuntian", Value(-1), "guild_tuntian: keys are not whole keys from 0"},
        {"config", Value(7), "config: keys are not text keys"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        Value table = copyOf(c.table);
        table.set(c.key, table.get(table.asTable().keys().front()).deepCopy());
        EXPECT_EQ(content::checkTable(*tsv::findTableSchema(c.table), table),
                  std::vector<std::string>{c.failure});
    }
}

}  // namespace
