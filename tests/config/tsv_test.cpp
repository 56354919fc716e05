/*
 * Checks how the design tables are read from a folder of JSON files into one process-wide store,
 * which the common, data and row lookups then read. A load either fills that store or leaves it
 * nil with an error naming the first fault in loading order, whatever the number of threads. Most
 * tests write a folder of empty tables, replace a few files with the text under test, and load it.
 * Since the store outlives a test, those that fill it clear it again.
 */
#include "config/tsv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "base/error_hook.h"
#include "base/json.h"
#include "case_folder.h"
#include "config/table_schema.h"

namespace {

namespace fs = std::filesystem;

TEST(Tsv, LoadsEveryShippedTableAndNothingElse) {
    // Without a loaded store the lookups below would say nothing about the tables, so a failed
    // load ends the test.
    ASSERT_TRUE(tsv::load(GAME_RES_DIR "/config").ok());
    for (const char* name : tsv::commonTableNames())
        EXPECT_TRUE(tsv::common(name).isTable()) << name;
    for (const char* name : tsv::dataTableNames())
        EXPECT_TRUE(tsv::data(name).isTable()) << name;
    // A name on the unloaded list must read as nil and also have no file in the common folder.
    for (const char* name : tsv::unloadedTableNames()) {
        EXPECT_TRUE(tsv::common(name).isNil()) << name;
        EXPECT_FALSE(
            fs::exists(fs::path(GAME_RES_DIR "/config/common") / (std::string(name) + ".json")));
    }
    // A name outside the loaded set reads as nil, while a loaded table without rows is still a
    // table. The next line pins that second case, so the two stay distinguishable.
    EXPECT_TRUE(tsv::common("recharge_fbi").isNil());
    EXPECT_TRUE(tsv::common("ex_weapon_strengthen").asTable().empty());
    // A file that ships without its table's row in the schema would never load.
    for (const char* ns : {"common", "data"}) {
        const auto names =
            std::string(ns) == "common" ? tsv::commonTableNames() : tsv::dataTableNames();
        for (const auto& file : fs::directory_iterator(fs::path(GAME_RES_DIR "/config") / ns)) {
            // The stem is the file name without its extension, which is how the name lists spell a
            // table.
            const std::string name = file.path().stem().string();
            EXPECT_NE(std::find(names.begin(), names.end(), name), names.end())
                << ns << "/" << name;
        }
    }
    tsv::clear();
}

// Gives a test a folder in which every table exists and is empty, so a whole load succeeds and the
// one file a test replaces is the one cause of what it sees.
class TsvFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Each case runs in its own process, in parallel: give each its own folder.
        root_ = test::caseFolder("tsv");
        // The folders must exist before write() runs, because opening an output stream does not
        // create them.
        for (const char* ns : {"common", "data"})
            fs::create_directories(root_ / ns);
        for (const char* n : tsv::commonTableNames())
            write("common", n, "{}");
        for (const char* n : tsv::dataTableNames())
            write("data", n, "{}");
    }
    void TearDown() override {
        // The store is shared by the process, so it is emptied along with the folder.
        tsv::clear();
        fs::remove_all(root_);
    }
    void write(const char* ns, const char* name, const std::string& text) {
        // Opening truncates, so a second write to a table replaces its text. The temporary stream
        // closes at the end of the statement, which puts the text on disk before the next load.
        std::ofstream(root_ / ns / (std::string(name) + ".json")) << text;
    }
    fs::path root_;
};

TEST_F(TsvFixture, RowKeysReadAsNumbersAndArraysTakeOneToN) {
    // The keys "0" to "2" become the numbers 0 to 2, an array's rows are numbered from 1, and a
    // key such as GEM_MAX_NUM stays text.
    write("common", "guild_tuntian", R"({"0":{"a":1},"1":{"a":2},"2":{"a":3}})");
    write("common", "daily_task", R"([{"id":"first"},{"id":"second"}])");
    write("common", "config", R"({"GEM_MAX_NUM":{"val":600}})");
    ASSERT_TRUE(tsv::load(root_.string()).ok());
    EXPECT_EQ(tsv::commonRow("guild_tuntian", 0).getInt("a"), 1);
    EXPECT_EQ(tsv::commonRow("daily_task", 2).getString("id"), "second");
    EXPECT_EQ(tsv::commonRow("config", "GEM_MAX_NUM").getInt("val"), 600);
    // The text "0" finds no row, because the key was stored as the number 0.
    EXPECT_TRUE(tsv::commonRow("guild_tuntian", "0").isNil());
}

TEST_F(TsvFixture, RowKeysAreKeptAsWritten) {
    // card is keyed by hero id from 1; card_attr by running numbers from 2, with the hero and
    // star in its cells. The store keeps both as written.
    write("common", "card", R"([{"cardName": "card_name_1"}, {"cardName": "card_name_2"}])");
    // The first key is 2, and it is not shifted down to 1: row 2 holds star 1 and row 1 is nil.
    write("common", "card_attr", R"({"2": {"id": 1, "star": 1}, "3": {"id": 1, "star": 2}})");
    ASSERT_TRUE(tsv::load(root_.string()).ok());
    EXPECT_EQ(tsv::commonRow("card", 1).getString("cardName"), "card_name_1");
    EXPECT_EQ(tsv::commonRow("card_attr", 2).getInt("id"), 1);
    EXPECT_EQ(tsv::commonRow("card_attr", 2).getInt("star"), 1);
    EXPECT_TRUE(tsv::commonRow("card_attr", 1).isNil());
}

TEST_F(TsvFixture, TwoSpellingsOfOneKeyAreAnError) {
    // Both keys read as the number 1, so one row would silently replace the other if this were
    // accepted.
    write("common", "vip", R"({"1": {"a": 1}, "1.0": {"a": 2}})");
    auto r = tsv::load(root_.string());
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().message.find("vip"), std::string::npos);
    EXPECT_NE(r.error().message.find("two rows keyed 1"), std::string::npos);
    EXPECT_TRUE(tsv::store().isNil());
}

TEST_F(TsvFixture, ReloadBuildsFreshRows) {
    write("common", "task", R"({"1": {"type": 1}})");
    ASSERT_TRUE(tsv::load(root_.string()).ok());
    // Held across the reload, so that the old row's identity can be compared with the new one's.
    Value before = tsv::commonRow("task", 1);
    before.set("id", 1);  // what the derived lookups add to a row
    tsv::clear();
    EXPECT_TRUE(tsv::common("task").isNil());
    ASSERT_TRUE(tsv::load(root_.string()).ok());
    Value after = tsv::commonRow("task", 1);
    EXPECT_TRUE(after.get("id").isNil());
    EXPECT_NE(after.identity(), before.identity());
}

// A program that needs a few tables loads just those: the others are neither read nor checked,
// and reading one of them is a fault that names it; a name outside the loaded set is refused.
TEST_F(TsvFixture, APartOfTheTablesLoadsAloneAndAReadOfAnotherIsAFault) {
    write("common", "task", R"({"1": {"type": 1}})");
    write("data", "skill", R"({"7": {"name": "x"}})");
    write("common", "vip", "null");  // broken, and not asked for
    // A table that is not asked for may even lack its file.
    fs::remove(root_ / "data" / "buff.json");
    // The part names tables of both folders in one list, without saying which folder they are in.
    const std::string_view part[] = {"task", "skill"};
    ASSERT_TRUE(tsv::load(root_.string(), 0, {}, part).ok());
    EXPECT_EQ(tsv::commonRow("task", 1).get("type").asInt(), 1);
    EXPECT_TRUE(tsv::dataRow("skill", 7).isTable());
    EXPECT_TRUE(tsv::commonRow(Symbol("task"), 1).isTable());
    EXPECT_TRUE(tsv::common("recharge_fbi").isNil()) << "outside the loaded set: nil, as always";
    // Covers the lookups by table and by row, in both folders and with a Symbol as the name, since
    // each of them has to notice an unread table.
    const struct {
        const char* name;
        std::function<Value()> read;
    } unread[] = {
        {"vip", [] { return tsv::common("vip"); }},
        {"vip", [] { return tsv::commonRow("vip", 1); }},
        {"vip", [] { return tsv::commonRow(Symbol("vip"), 1); }},
        {"buff", [] { return tsv::data("buff"); }},
        {"buff", [] { return tsv::dataRow("buff", 1); }},
    };
    for (const auto& c : unread) {
        SCOPED_TRACE(c.name);
        try {
            c.read();
            // Reached only if the read returned instead of throwing, which is itself the failure.
            ADD_FAILURE() << "an unread table was read";
        } catch (const ClientError& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("design table ") + c.name),
                      std::string::npos)
                << e.what();
        }
    }

    // One unknown name refuses the whole load, even though task is a good one.
    const std::string_view unknown[] = {"task", "no_such_table"};
    auto r = tsv::load(root_.string(), 0, {}, unknown);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().message, "design table no_such_table is not among the loaded set");
    // The part loaded earlier is gone too: a failed load does not keep the former store.
    EXPECT_TRUE(tsv::store().isNil());

    // A whole load after a part one reads every table again.
    write("common", "vip", "{}");
    // The broken vip and the removed buff must both be put right first, as a whole load reads
    // them.
    write("data", "buff", "{}");
    ASSERT_TRUE(tsv::load(root_.string()).ok());
    EXPECT_TRUE(tsv::common("vip").isTable());
    tsv::clear();
    EXPECT_TRUE(tsv::data("buff").isNil()) << "a cleared store is empty, not a fault";
}

TEST_F(TsvFixture, MissingOrBrokenTableFailsAndLeavesNoPartialStore) {
    // Three faults in turn on one table: no file, a row that is not a record, and JSON that breaks
    // off.
    fs::remove(root_ / "data" / "skill.json");
    auto r = tsv::load(root_.string());
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().message.find("skill"), std::string::npos);
    EXPECT_TRUE(tsv::store().isNil());
    write("data", "skill", "{\"1\":5}");
    r = tsv::load(root_.string());
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().message.find("not a record"), std::string::npos);
    write("data", "skill", "{\"1\":");
    EXPECT_FALSE(tsv::load(root_.string()).ok());
}

TEST_F(TsvFixture, MalformedTablesAreErrorsNamingTheTableRowAndCell) {
    // Positions in a message count from 1: in round1Monsters the null is the second entry of the
    // second list, hence [2][2], and the second element of an array table is row 2. A key written
    // "7.0" is reported as 7. A null cell goes ahead of a doubled row key, so the table with 7,
    // 7.0 and a null in row 8 reports row 8.
    const struct {
        const char* ns;
        const char* table;
        const char* text;
        const char* error;
    } cases[] = {
        {"common", "vip", "null", "design table vip is null"},
        {"common", "vip", "5", "design table vip is not an object or array"},
        {"common", "vip", R"({"1": {"isTop": 0}, "2": null})", "design table vip, row 2: null"},
        {"common", "peiyang", R"([{"hpMax": 0}, null])", "design table peiyang, row 2: null"},
        {"common", "vip", R"({"1": {"typeId": 1, "isTop": null}})",
         "design table vip, row 1, cell isTop: null"},
        {"common", "instance", R"({"10101": {"round1Monsters": [[1201, 1], [1202, null]]}})",
         "design table instance, row 10101, cell round1Monsters[2][2]: null"},
        {"common", "vip", R"({"1": {"typeId": 1, "isTop": 0, "typeId": 2}})",
         "design table vip, row 1: two cells named typeId"},
        {"common", "instance", R"({"1": {"sceneBuffs": {"9001": [1, 5], "9001": [2, 5]}}})",
         "design table instance, row 1, cell sceneBuffs: two members named 9001"},
        {"common", "vip", R"({"7": {"isTop": 0}, "7": {"isTop": 1}})",
         "design table vip has two rows keyed 7"},
        {"common", "vip", R"({"7": {"isTop": 0}, "7.0": {"isTop": 1}})",
         "design table vip has two rows keyed 7"},
        {"common", "vip", R"({"7": {"isTop": 0}, "7.0": {"isTop": 1}, "8": {"isTop": null}})",
         "design table vip, row 8, cell isTop: null"},
        {"common", "vip", R"({"1": 5})", "design table vip, row 1: not a record"},
        {"common", "vip", R"({"1": "isTop"})", "design table vip, row 1: not a record"},
        {"common", "vip", R"({"1": [1, 0]})", "design table vip, row 1: not a record"},
        {"common", "config", R"({"GEM_MAX_NUM": [600]})",
         "design table config, row GEM_MAX_NUM: not a record"},
        {"common", "levelup_stamina", R"({"1": {"pve_stamina_max": "60"}})",
         "design table levelup_stamina, row 1, cell pve_stamina_max: expected whole number, got "
         "text"},
        {"common", "levelup_stamina", R"([{"pve_stamina_max": 60}, {"pve_stamina_regen": 1.5}])",
         "design table levelup_stamina, row 2, cell pve_stamina_regen: expected whole number, got "
         "fractional number"},
        {"common", "card", R"({"1": {"comboType": {"1": 2}}})",
         "design table card, row 1, cell comboType: expected whole number or list, got record"},
        {"common", "card", R"({"1": {"cardScale": true}})",
         "design table card, row 1, cell cardScale: expected number, got boolean"},
        {"common", "card", R"({"1": {"pos": 1.5}})",
         "design table card, row 1, cell pos: expected whole number, got fractional number"},
        // A cell at the place where the row before had it, and at another.
        {"common", "card", R"({"1": {"classes": 1, "pos": 1}, "2": {"classes": 1, "pos": 2.5}})",
         "design table card, row 2, cell pos: expected whole number, got fractional number"},
        {"common", "card",
         R"({"1": {"cardName": "a", "pos": 1}, "2": {"pos": 2.5, "cardName": "b"}})",
         "design table card, row 2, cell pos: expected whole number, got fractional number"},
        {"common", "card", R"({"1": {"pos": 1, "x": 1}, "2": {"x": 1.5, "pos": 1, "sex": "f"}})",
         "design table card, row 2, cell sex: expected whole number, got text"},
        {"common", "function_on", R"({"1": {"openBttle": "1-3"}})",
         "design table function_on, row 1, cell openBttle: expected whole number or list, got "
         "text"},
        {"common", "instance", R"({"1": {"sceneBuffs": [9001]}})",
         "design table instance, row 1, cell sceneBuffs: expected record, got list"},
        {"common", "function_times", R"({"10051": {"timesVip0": 1, "timesVip3": "5"}})",
         "design table function_times, row 10051, cell timesVip3: expected whole number, got text"},
        {"data", "string_map", R"({"hp": {"en": "HP", "cn": 5}})",
         "design table string_map, row hp, cell cn: expected text, got whole number"},
        {"data", "instance_info", R"({"10101": {"new_card": [1208]}})",
         "design table instance_info, row 10101, cell new_card: expected whole number, got list"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.table) + ": " + c.text);
        // Replaces the empty table of the fixture with the faulty text.
        write(c.ns, c.table, c.text);
        auto r = tsv::load(root_.string());
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().message, c.error);
        EXPECT_TRUE(tsv::store().isNil()) << "no partial store";
        // Emptied again so that the next case meets its own fault and not this one, which may come
        // earlier in loading order.
        write(c.ns, c.table, "{}");
    }
}

TEST_F(TsvFixture, CellsOfTheKindsTheirReadersNeedLoad) {
    // Absent cells, whole reals, either form of a number-or-list cell, empty lists and records,
    // cells that no rule names, and lists of another shape than their readers read, which the
    // readers take their defaults for.
    write("common", "card", R"({"1": {"classes": 1.0, "comboType": 2, "range": 1.5},
                                 "2": {"comboType": [1, 2], "talents": 201, "notice": 7},
                                 "3": {"bodyArea": [80], "talents": [201, 202]}})");
    write("common", "instance", R"({"1": {"sceneBuffs": {}, "items": []}})");
    write("common", "function_on", R"({"1": {"openBttle": 0}, "2": {"openBttle": [1, 2]}})");
    auto r = tsv::load(root_.string());
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_TRUE(tsv::commonRow("card", 3).isTable());
}

// The store as text: every key in its order, every value with its kind.
void dump(const Value& v, std::string& out) {
    if (!v.isTable()) {
        // The kind goes in front because two values of different kinds could otherwise read alike,
        // such as a number and its text.
        out += v.kindName();
        out += ':';
        out += v.describe();
        return;
    }
    out += '{';
    v.asTable().forEach([&](const Value& k, const Value& x) {
        dump(k, out);
        out += '=';
        dump(x, out);
        out += ',';
    });
    out += '}';
}

// The files are read on several threads; one thread and many give the same store.
TEST(Tsv, OneThreadAndManyLoadTheSameStore) {
    // The load on one thread is the reference for the others.
    std::string one;
    ASSERT_TRUE(tsv::load(GAME_RES_DIR "/config", 1).ok());
    dump(tsv::store(), one);
    for (unsigned threads : {2u, 3u, 8u}) {
        SCOPED_TRACE(threads);
        // Each load builds the store anew, so no clear is needed between the rounds.
        ASSERT_TRUE(tsv::load(GAME_RES_DIR "/config", threads).ok());
        std::string many;
        dump(tsv::store(), many);
        // Compared inside EXPECT_TRUE, so a mismatch does not print two whole stores.
        EXPECT_TRUE(many == one);
    }
    tsv::clear();
}

// Whichever thread reads a bad file, the first fault in loading order is reported: of reading and
// decoding before any of the checks.
TEST_F(TsvFixture, OneThreadAndManyReportTheSameFirstFault) {
    struct File {
        const char* ns;
        const char* table;
        const char* text;  // nullptr: no file
    };
    // Nulls are found while decoding, rows and cells of the wrong kind by the later checks. So the
    // null in skill is reported ahead of the number row in card, though common tables come first.
    // Within one stage the loading order decides: levelup_stamina goes before world_map_ruin by
    // name, and both before string_map, which is a data table.
    const struct {
        std::vector<File> files;
        const char* error;  // nullptr: the text names the path, compared across thread counts
    } cases[] = {
        {{{"common", "activity_task_lib", nullptr}, {"data", "yd_yonghuxieyi", "{"}}, nullptr},
        {{{"data", "yd_yonghuxieyi", R"({"1": null})"}},
         "design table yd_yonghuxieyi, row 1: null"},
        {{{"common", "card", R"({"1": 5})"}, {"data", "skill", R"({"1": {"a": null}})"}},
         "design table skill, row 1, cell a: null"},
        {{{"common", "vip", R"({"1": {"a": null}})"}, {"data", "skill", nullptr}},
         "design table vip, row 1, cell a: null"},
        {{{"data", "string_map", R"({"hp": {"cn": 5}})"},
          {"common", "levelup_stamina", R"({"1": {"pve_stamina_max": "60"}})"},
          {"common", "world_map_ruin", R"([5])"}},
         "design table levelup_stamina, row 1, cell pve_stamina_max: expected whole number, got "
         "text"},
        {{{"common", "world_map_ruin", R"({"2": 5})"}, {"data", "activity_show", R"([7])"}},
         "design table world_map_ruin, row 2: not a record"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.files[0].table) + ": " + (c.error ? c.error : "(path)"));
        for (const File& f : c.files) {
            if (f.text) {
                write(f.ns, f.table, f.text);
            } else {
                // A null text stands for a table whose file is absent, so the empty one from the
                // fixture has to go.
                fs::remove(root_ / f.ns / (std::string(f.table) + ".json"));
            }
        }
        auto first = tsv::load(root_.string(), 1);
        ASSERT_FALSE(first.ok());
        // A case without a fixed text is still held to the same message on every thread count
        // below.
        if (c.error) {
            EXPECT_EQ(first.error().message, c.error);
        }
        for (unsigned threads : {2u, 8u}) {
            auto r = tsv::load(root_.string(), threads);
            ASSERT_FALSE(r.ok());
            EXPECT_EQ(r.error().message, first.error().message) << threads << " threads";
            EXPECT_TRUE(tsv::store().isNil()) << "no partial store";
        }
        // Also brings back the removed files, so the next case starts from a complete folder.
        for (const File& f : c.files)
            write(f.ns, f.table, "{}");
    }
}

// The loading threads have stacks of their own size: a table nested as deep as the decoder takes
// loads on any of them, and one nested deeper fails as on this thread.
TEST_F(TsvFixture, DeeplyNestedTablesLoadOnEveryThread) {
    // The row and its record take two levels, the document one more.
    for (size_t depth : {kJsonMaxDepth - 4, kJsonMaxDepth + 10}) {
        SCOPED_TRACE(depth);
        // A depth of 2 would give [[1]].
        std::string cell = std::string(depth, '[') + "1" + std::string(depth, ']');
        write("data", "weather", R"({"1": {"deep": )" + cell + "}}");
        // The result on one thread sets what the loads on several threads must match, success or
        // error text alike.
        auto one = tsv::load(root_.string(), 1);
        EXPECT_EQ(one.ok(), depth < kJsonMaxDepth);
        for (unsigned threads : {2u, 8u}) {
            auto r = tsv::load(root_.string(), threads);
            ASSERT_EQ(r.ok(), one.ok()) << threads << " threads";
            if (!r.ok()) {
                EXPECT_EQ(r.error().message, one.error().message);
                continue;
            }
            Value v = tsv::dataRow("weather", 1).get("deep");
            // Takes depth - 1 steps and so ends at the innermost list, whose first entry is the 1.
            // For [[1]] that is one step to [1].
            for (size_t i = 1; i < depth; ++i)
                v = v.get(1);
            EXPECT_EQ(v.get(1).toInt(), 1) << threads << " threads";
        }
    }
}

// The loading order: the common tables, then the data tables, each by name; it decides which
// fault a load reports first.
TEST(TableSchemas, ListTheLoadedSetInLoadingOrder) {
    // The order is fixed by the list itself, not by the files found on disk.
    const auto schemas = tsv::tableSchemas();
    for (size_t i = 1; i < schemas.size(); ++i) {
        const tsv::TableSchema &a = schemas[i - 1], &b = schemas[i];
        // Strictly less, so a name repeated within one namespace fails as well. The string_view
        // makes this a comparison of letters, where two bare char pointers would compare
        // addresses.
        EXPECT_TRUE(a.ns < b.ns || (a.ns == b.ns && std::string_view(a.name) < b.name))
            << a.name << " before " << b.name;
    }
    // The lookup takes a name without a namespace and must return this very entry. A name used in
    // both namespaces would fail here, as one lookup cannot return two entries.
    for (const tsv::TableSchema& t : schemas)
        EXPECT_EQ(tsv::findTableSchema(t.name), &t);
    for (const char* name : tsv::unloadedTableNames())
        EXPECT_EQ(tsv::findTableSchema(name), nullptr) << name;
    EXPECT_EQ(tsv::findTableSchema("recharge_fbi"), nullptr);
    // The two name lists together must be as long as the schema list, so a table added to one side
    // alone is noticed.
    EXPECT_EQ(tsv::commonTableNames().size() + tsv::dataTableNames().size(), schemas.size());
}

}  // namespace
