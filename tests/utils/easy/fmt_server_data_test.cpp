/*
 * Checks how raw server data becomes named records: cell text, card slot arrays, config rows,
 * activity arrays and the extra data of a player. Inputs and expected results are written as JSON
 * and go through the same key conversion, so a key such as "7" is reached as the number 7 on both
 * sides. Config and activity formatting are also seen to parse the cell texts inside their rows.
 * The extra-data tests share a fixture whose store and lookups supply the bonus tables, and
 * several of them put their own tables into the lookups before formatting.
 */
#include "utils/easy/fmt_server_data.h"

#include <gtest/gtest.h>

#include <string>

#include "base/json.h"
#include "log_capture.h"
#include "store_fixture.h"
#include "utils/foo/func.h"

namespace {

// JSON with the keys that read as numbers turned into numbers, as merged server data has them.
Value json(std::string_view text) {
    // The check is not fatal, so a text that fails to decode marks the test as failed and yields
    // nil instead of reading an absent result.
    auto v = jsonDecode(text);
    EXPECT_TRUE(v.ok()) << text;
    return v.ok() ? keyToNumber(*v) : Value();
}

// The local copy evaluates the argument once, though it is used for both the comparison and the
// message. The do/while makes the macro a single statement, usable in an unbraced loop or branch.
#define EXPECT_VALUE(actual, expectedJson)                                           \
    do {                                                                             \
        Value a_ = (actual);                                                         \
        EXPECT_TRUE(deepEquals(a_, json(expectedJson))) << "got " << jsonEncode(a_); \
    } while (0)

TEST(ParseServerCell, ReadsTheCellTextFormat) {
    struct Case {
        Value cell;
        const char* expected;  // JSON; null for nil
    };
    // Without a comma, the parts between bars form one flat list: "1|2|3" gives [1,2,3]. A comma
    // turns the parts into lists, so in "1,2|3" the lone 3 becomes [3]. An empty part survives at
    // the front or in the middle of such a text but not at the end: "|1,2" keeps its empty list,
    // "1,2|" collapses to [1,2]. A lone number stays text: " 7 " gives "7", while the items of " 1
    // , 2 " become numbers.
    const Case cases[] = {
        {"1001,5|1002,10", "[[1001,5],[1002,10]]"},
        {"1,2,3", "[1,2,3]"},
        {"1|2|3", "[1,2,3]"},
        {"a|b", R"(["a","b"])"},
        {"1,2|3", "[[1,2],[3]]"},
        {"1,2|", "[1,2]"},
        {"|1,2", "[[],[1,2]]"},
        {"1,2||3,4", "[[1,2],[],[3,4]]"},
        {"\"5,6\"", "[5,6]"},
        {" 7 ", R"("7")"},
        {"   ", "null"},
        {"", "null"},
        {Value(12), "12"},
        {Value(true), "true"},
        {"1, x", R"([1," x"])"},
        {" 1 , 2 ", "[1,2]"},
        {"0x10,-1.5e2,3.25", "[16,-150,3.25]"},
        {"{1,{2,3}},4", "[1,[2,3]]"},     // begins with a brace: read as written
        {"{1,2},{3}", "[1,2]"},           // what follows the first list is ignored
        {"x{1,2},3", "[[1,2],3]"},        // characters before a brace are dropped
        {"1,2,", "[1,2]"},                // a comma before the closing brace ends the list
        {"\"a\"b,c", R"(["a\"b","c"])"},  // only the outer quotes go
        // Degenerate forms.
        {"5|", "[5]"},
        {"1,,2", "[1,2]"},
        {",1", "[1]"},
        {"1||2", "[1,2]"},
        {"{1,{2", "[1,[2]]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell.describe());
        EXPECT_VALUE(parseServerCell(c.cell), c.expected);
    }
    Value table = makeList({1, 2});
    EXPECT_EQ(parseServerCell(table), table);  // not a text: the same value
}

TEST(ParseServerCell, DeepNestingIsRefused) {
    test::LogCapture log;
    // Braces left open are tolerated, as in "{1,{2", so it is the depth that makes this text come
    // back as nil.
    EXPECT_TRUE(parseServerCell(Value(std::string(5000, '{') + "1,2")).isNil());
    EXPECT_TRUE(log.contains("nested deeper"));
    // Fifty levels still parse, and the outermost list holds the next one as its first item.
    // Together the two inputs place the limit between 50 and 5000.
    Value ok = parseServerCell(Value(std::string(50, '{') + "1,2"));
    EXPECT_TRUE(ok.get(int64_t{1}).isTable());
}

TEST(FormatCardData, FillsTheDefaultsOfTheFourteenSlots) {
    // One filled slot is enough to get the defaults. The last two slots, skin and playState, have
    // none and stay absent.
    EXPECT_VALUE(formatCardData(makeList({1001})), R"({"cardId":1001,"star":1,"starStep":1,
        "quality":1,"level":1,"exp":0,"skills":[1,0,0,0],"equips":{},"cp":0,"connections":{},
        "trans":{},"transformers":{}})");
    // Nil input gives an empty record, without the defaults.
    EXPECT_VALUE(formatCardData(Value()), "{}");

    Value full = json(R"([1002,5,3,4,60,120,[7,6,5,2],[0,-1,3,-1,-1,0],98765,{"4":2},
        [10,20,30,40,50],[9],3,1])");
    Value kv = formatCardData(full);
    EXPECT_VALUE(kv, R"({"cardId":1002,"star":5,"starStep":3,"quality":4,"level":60,"exp":120,
        "skills":[7,6,5,2],"equips":[0,-1,3,-1,-1,0],"cp":98765,"connections":{"4":2},
        "trans":[10,20,30,40,50],"transformers":[9],"skin":3,"playState":1})");

    // The record shares nothing with the array.
    kv.get("skills").set(1, 99);
    // Slots count from 1: skills is slot 7 and connections slot 10, which are the two tables read
    // back from the array below.
    kv.get("connections").set(4, 9);
    EXPECT_EQ(full.get(7).get(1), Value(7));
    EXPECT_EQ(full.get(10).get(4), Value(2));

    // Sharing takes the array's tables as they are, and still copies the defaults.
    Value shared = formatCardData(full, ArrayTables::Shared);
    EXPECT_EQ(shared.get("skills"), full.get(7));
    EXPECT_EQ(shared.get("transformers"), full.get(12));
    // These two calls write into default tables and throw the records away. If the defaults were
    // handed out uncopied, the 99s would show up in the next record.
    formatCardData(makeList({1001}), ArrayTables::Shared).get("skills").set(1, 99);
    formatCardData(makeList({1001}), ArrayTables::Shared).get("equips").set(1, 99);
    EXPECT_VALUE(formatCardData(makeList({1001}), ArrayTables::Shared),
                 R"({"cardId":1001,"star":1,"starStep":1,"quality":1,"level":1,"exp":0,
                     "skills":[1,0,0,0],"equips":{},"cp":0,"connections":{},"trans":{},
                     "transformers":{}})");
}

TEST(FormatServerCfgData, KeysRowsByTheTablesKeyColumn) {
    // Rows 1 and 2 both have priceId 7, and the result keeps row 2. Row 3 has no priceId and stays
    // under its own key. The cost "9" has no separator, so it remains text.
    Value rows = json(R"({
        "1": {"priceId": 7, "cost": "1,2|3,4"},
        "2": {"priceId": 7, "cost": "9"},
        "3": {"cost": "5,6"}
    })");
    EXPECT_VALUE(formatServerCfgData(rows, "price"), R"({"7":{"priceId":7,"cost":"9"},
        "3":{"cost":[5,6]}})");

    // The row carries both vipLevel and id, which shows that the table name picks the column: 3
    // for vipGift, 8 for shop. With no name the outer key 1 stays.
    Value vip = json(R"({"1": {"vipLevel": 3, "id": 8, "items": "1|2"}})");
    EXPECT_VALUE(formatServerCfgData(vip, "vipGift"),
                 R"({"3":{"vipLevel":3,"id":8,"items":[1,2]}})");
    EXPECT_VALUE(formatServerCfgData(vip, "shop"), R"({"8":{"vipLevel":3,"id":8,"items":[1,2]}})");
    EXPECT_VALUE(formatServerCfgData(vip, std::nullopt),
                 R"({"1":{"vipLevel":3,"id":8,"items":[1,2]}})");

    // A row that is a cell.
    Value cells = json(R"({"4": "1,2", "5": 6})");
    EXPECT_VALUE(formatServerCfgData(cells, "shop"), R"({"4":[1,2],"5":6})");
}

TEST(FormatServerCfgData, NilAndNonTables) {
    EXPECT_TRUE(formatServerCfgData(Value(), "price").isNil());
    test::LogCapture log;
    // A value that is no table comes back unchanged and leaves a warning.
    EXPECT_EQ(formatServerCfgData(Value("oops"), "price"), Value("oops"));
    EXPECT_TRUE(log.contains(
        "[Warning] formatServerCfgData() param serverCfg is not table! \n serverCfg: "));
}

TEST(FormatServerActivityData, NamesTheSlotsAndDropsTheOthers) {
    // Slots 10 and 12 have no name and vanish, while slot 11 becomes itemDatas with its reward
    // text parsed into a list.
    Value a = json(R"([501, 9001, 3, "act_title", 2, 100, 200, 300, 250, "dropped",
        {"1": {"id": 1, "reward": "10001,5"}}, "also dropped"])");
    EXPECT_VALUE(formatServerActivityData(a), R"({"id":501,"uniqid":9001,"order":3,
        "title":"act_title","timeType":2,"beforeTime":100,"beginTime":200,"endTime":300,
        "clientShowTime":250,"itemDatas":{"1":{"id":1,"reward":[10001,5]}}})");
    EXPECT_VALUE(formatServerActivityData(Value()), "{}");
}

// Bonus tables of a small player: gems open extra lines at 2, 4, 6, 8 and 10.
class FormatExtData : public ::testing::Test {
protected:
    // Members are built in order, so the store exists before the lookups and outlives them. Frame
    // 101 holds a list of pairs and frame 102 a single bare pair, so both shapes are covered. In
    // the results attribute 4 appears as hp, 5 as attack and 7 as defence.
    fixture::ScopedStore store_{{
        {"config", R"({"GEM_OTHER_ATTR_OPEN_LEVEL": {"val": [2, 4, 6, 8, 10]}})"},
        {"card_title", R"({"7": {"titleAttrs": [5, 30]}})"},
        {"card_avatar_box", R"({"101": {"frameAttrs": [[4, 100], [5, 20]]},
                                "102": {"frameAttrs": [4, 50]}})"},
        {"harem_attribute", R"({"6": {"attr1": 4, "val1": 12, "attr2": 11, "val2": 3}})"},
    }};
    ExtLookups lookups_;
};

TEST_F(FormatExtData, GemLinesOpenWithTheGemsLevel) {
    // Lines 1 to 5 of kind 3 open at 2, 4, 6, 8, 10; line 6 (kind 1) always counts; line 7 of
    // kind 3 has no opening level and never counts.
    auto source = [](int gemLevel) {
        return json(R"({"treasure": {"heros": {"1001": [31]}, "31": {"3": 1001, "5": [900]}},
            "gem": {"900": {"1": )" +
                    std::to_string(gemLevel) + R"(, "6": [[4, 3, 1], [4, 3, 10],
                [4, 3, 100], [4, 3, 1000], [4, 3, 10000], [4, 1, 100000], [4, 3, 1000000]]}}})");
    };
    struct Case {
        int level;
        int hp;
    };
    for (const Case& c : {Case{1, 100000}, Case{2, 100001}, Case{5, 100011}, Case{9, 101111},
                          Case{10, 111111}, Case{99, 111111}}) {
        SCOPED_TRACE(c.level);
        Value ext = formatExtData(source(c.level), lookups_);
        EXPECT_EQ(ext.getPath({"gemAttrs", 1001, "hp"}), Value(c.hp));
        EXPECT_TRUE(ext.getPath({"treasure", 1001, 31}).isTable());
    }
    // Without socketed gems there is no gem part.
    Value bare = json(R"({"treasure": {"heros": {"1001": [31]}, "31": {"3": 1001}}, "gem": {}})");
    // The part is left out altogether, not returned as an empty table.
    EXPECT_TRUE(formatExtData(bare, lookups_).get("gemAttrs").isNil());
}

TEST_F(FormatExtData, TechnologyCountsOnlyOpenWarSkills) {
    // Row 0 of a skill holds the guild level that opens it, and the other rows hold the bonus per
    // skill level. At guild level 5 skill 301 gives its level 2 value, 40; at level 6 skill 302
    // adds 1000. Skill 303 has no row 0 and gives nothing even at level 6.
    lookups_.guildKejiItem = json(R"({"3": {
        "301": {"0": {"openTLevel": 3}, "2": {"funcId": 5, "value": 40}},
        "302": {"0": {"openTLevel": 6}, "1": {"funcId": 5, "value": 1000}},
        "303": {"1": {"funcId": 5, "value": 7000}}
    }})");
    // Skill 301 is also listed under group 1, which must not count: otherwise the 40 would be
    // doubled.
    const std::string skills = R"({"skillLevel": {"3": {"301": 2, "302": 1, "303": 1},
                                                "1": {"301": 2}}})";
    auto tech = [&](std::string_view guild, std::string_view player) {
        return formatExtData(json(R"({"technology": {"guild": )" + std::string(guild) +
                                  R"(, "player": )" + std::string(player) + "}}"),
                             lookups_)
            .get("techAttrs");
    };
    EXPECT_VALUE(tech(R"({"level": {"3": 5}})", skills), R"({"attack":40})");
    EXPECT_VALUE(tech(R"({"level": {"3": 6}})", skills), R"({"attack":1040})");
    EXPECT_VALUE(tech(R"({"level": {}})", skills), "{}");
    EXPECT_VALUE(tech(R"({"level": {"3": 9}})", "{}"), "{}");
    // Both parts are needed.
    EXPECT_TRUE(formatExtData(json(R"({"technology": {"guild": {"level": {"3": 9}}}})"), lookups_)
                    .get("techAttrs")
                    .isNil());
}

TEST_F(FormatExtData, TitleAndFrames) {
    EXPECT_VALUE(formatExtData(json(R"({"title": -1})"), lookups_), R"({"titleAttrs":{}})");
    EXPECT_VALUE(formatExtData(json(R"({"title": 7})"), lookups_).get("titleAttrs"),
                 R"({"attack":30})");
    // A title without a row gives an empty table, just as -1 does.
    EXPECT_VALUE(formatExtData(json(R"({"title": 8})"), lookups_).get("titleAttrs"), "{}");
    // Frame 101 gives hp 100 and attack 20, frame 102 adds hp 50, and frame 103 has no row and is
    // skipped.
    EXPECT_VALUE(formatExtData(json(R"({"avatarFrames": {"101": true, "102": true, "103": true}})"),
                               lookups_)
                     .get("frameAttrs"),
                 R"({"hp":150,"attack":20})");
}

TEST_F(FormatExtData, GodsAddUpPerComboType) {
    // A god's first number picks its row here, and its list gives the levels of attr1 and attr2 in
    // order. For the first case, god 1 gives types 1 and 2 defence 16 (501 at level 2) and hp 50
    // (502 at level 1). God 2 adds 8 to type 1, making 24.
    lookups_.jisi = json(R"({"1": {"1": {"blessId": [1, 2], "attr1": [501, 5], "attr2": [502, 5]},
                                   "2": {"blessId": [1, 2], "attr1": [501, 10]}},
                            "2": {"3": {"blessId": 1, "attr1": [501, 15]}},
                            "3": {"1": {"blessId": "all", "attr1": [501, 5]}}})");
    lookups_.jisiSkill = json(R"({"501": {"1": {"attrId": 7, "upValue": 8},
                                          "2": {"attrId": 7, "upValue": 16}},
                                 "502": {"1": {"attrId": 4, "upValue": 50}}})");
    struct Case {
        const char* gods;
        const char* godAttrs;
    };
    const Case cases[] = {
        // Two gods blessing combo type 1 add up there.
        {R"({"1": [1, [2, 1]], "2": [3, [1]]})",
         R"({"1":{"defence":24,"hp":50},"2":{"defence":16,"hp":50}})"},
        // Entries that are no lists and levels that are no numbers give nothing.
        {R"({"1": 2, "2": ["three", [1]]})", "{}"},
        // A level without a row, an attribute level without a row.
        {R"({"1": [5, [1]], "2": [3, [9]]})", "{}"},
        // A blessId that is neither a number nor a list blesses nothing.
        {R"({"3": [1, [1]]})", "{}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gods);
        Value source = makeMap({{"god", makeMap({{"god", json(c.gods)}})}});
        EXPECT_VALUE(formatExtData(source, lookups_).get("godAttrs"), c.godAttrs);
    }
}

TEST_F(FormatExtData, EveryOtherSource) {
    lookups_.trickPartAttr =
        json(R"({"11": {"2": {"hp": 10}}, "12": {"1": {"hp": 1, "crit": 2}}})");
    lookups_.jisi = json(R"({"1": {"2": {"blessId": [1, 2], "skillId": 77, "attr1": [501],
                                          "attr2": [502]}},
                            "2": {"1": {"blessId": 3, "attr1": [501]}}})");
    lookups_.jisiSkill = json(R"({"501": {"4": {"attrId": 7, "upValue": 8}},
                                 "502": {"1": {"attrId": 99, "upValue": 5}}})");
    int collectionCalls = 0;
    // The lambda counts its calls through a reference, so the test can tell whether the collection
    // was asked for.
    lookups_.collectionAttrs = [&] {
        ++collectionCalls;
        return json(R"({"4": 5, "11": 9})");
    };
    Value source = json(R"({
        "weapon": {"9": {"4": 1002}, "3": {"4": 1002}, "5": {"4": 0}},
        "plan": {"1": {"1": 4, "2": {"11": 2, "12": 1}}, "2": {"1": 1}},
        "god": {"god": {"1": {"1": 2, "2": [4, 1]}, "2": {"1": 0, "2": [4]}}},
        "harem": {"1003": {"gfLevel": 4}, "1004": {"gfLevel": 2}, "1005": {}},
        "collection": true
    })");
    Value ext = formatExtData(source, lookups_);
    // Weapons 9 and 3 both name hero 1002, and 3 is the one kept; weapon 5 names 0 and is dropped.
    EXPECT_VALUE(ext.get("weapon"), R"({"1002":[3,{"4":1002}]})");
    EXPECT_VALUE(ext.get("plan"), R"({"1":4,"2":1})");
    // Part 11 at level 2 gives hp 10, and part 12 at level 1 adds hp 1 and crit 2.
    EXPECT_VALUE(ext.get("planAttrs"), R"({"hp":11,"crit":2})");
    EXPECT_VALUE(ext.get("god"), R"({"1":{"77":2},"2":{"77":2}})");
    // Attribute 99, reached through 502, leaves no trace. God 2 is at level 0, which has no row,
    // so type 3 gets nothing.
    EXPECT_VALUE(ext.get("godAttrs"), R"({"1":{"defence":8},"2":{"defence":8}})");
    // The favour levels add up to 4 + 2 + 0 = 6, the key of the bonus row.
    EXPECT_VALUE(ext.get("haremAttrs"), R"({"hp":12})");
    EXPECT_VALUE(ext.get("collectionAttrs"), R"({"hp":5})");
    EXPECT_EQ(collectionCalls, 1);

    // The weapon record is a copy.
    ext.getPath({"weapon", 1002, 2}).set(4, 0);
    EXPECT_EQ(source.getPath({"weapon", 3, 4}), Value(1002));

    // Another player's companions arrive as their total favour level.
    EXPECT_VALUE(formatExtData(json(R"({"harem": 6})"), lookups_), R"({"haremAttrs":{"hp":12}})");
    EXPECT_VALUE(formatExtData(Value(), lookups_), "{}");
    EXPECT_VALUE(formatExtData(makeTable(), lookups_), "{}");
    // Sources without a collection entry did not trigger the callback again.
    EXPECT_EQ(collectionCalls, 1);
}

}  // namespace
