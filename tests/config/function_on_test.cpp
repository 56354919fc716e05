/*
 * Checks when a game function is open to a player, and what the player is told when it is not.
 * functionOn reads a function's row, tests its conditions against a PlayerState and returns the
 * first refusal with a long and a short text; functionOnTrace does so for a chain of functions.
 * Further tests cover the city animations still to be played, the button a city id belongs to, and
 * the preview of functions near a level change. All rows are small JSON tables written here, so
 * the cases do not depend on shipped data.
 */
#include "config/function_on.h"

#include <gtest/gtest.h>

#include <map>

#include "base/json.h"
#include "store_fixture.h"

namespace {

using function_on::Refusal;

// openBttle names a stage by dungeon type, chapter and place, or is 0 for no condition.
// openTechnology is a tree and a skill, and a tree of 0 switches the condition off even when the
// skill is not 0, as in row 17. Row 3 has no isOpen and counts as closed.
constexpr const char* kFunctionOn = R"({
    "1": {"isOpen": 1, "openLevel": 0, "openBttle": 0, "openVip": 0, "openTechnology": [0, 0],
          "functionName": "function_name_1"},
    "2": {"isOpen": 0, "functionName": "function_name_2"},
    "3": {"functionName": "function_name_3"},
    "10": {"isOpen": 1, "openLevel": 30, "openBttle": [1, 3, 5], "functionName": "function_name_10"},
    "11": {"isOpen": 1, "openBttle": [1, 3, 5], "openVip": 5, "functionName": "function_name_11"},
    "12": {"isOpen": 1, "openVip": 3, "openMoney": 9999, "functionName": "function_name_12"},
    "13": {"isOpen": 1, "openOfficial": 2, "functionName": "function_name_13"},
    "14": {"isOpen": 1, "openTechnology": [2, 6], "functionName": "function_name_14"},
    "15": {"isOpen": 1, "openMoney": 600, "functionName": "function_name_15"},
    "16": {"isOpen": 1, "openBttle": 0, "openTechnology": [0, 0], "functionName": "function_name_16"},
    "17": {"isOpen": 1, "openTechnology": [0, 5], "functionName": "function_name_17"},
    "18": {"isOpen": 1, "openOfficial": 3, "functionName": "function_name_18"},
    "91": {"isOpen": 1, "functionName": "function_name_91"},
    "101": {"isOpen": 1, "openLevel": 25, "functionName": "function_name_101"},
    "105": {"isOpen": 1, "functionName": "function_name_105"}
})";

constexpr const char* kGuanpin = R"({
    "2": {"levelName": "guanpin_name2"},
    "3": {"levelName": "guanpin_name3", "levelSuperName": "guanpin_super3"}
})";

// The key is the stage [1, 3, 5] of the rows above, written as 1, 03, 05.
constexpr const char* kInstanceInfo = R"({"10305": {"guanqia_name": "stage_10305"}})";

// An unknown key comes back unchanged. That is why function_name_10 and stage_10305 show up as
// they are inside the expected texts.
std::string lookup(std::string_view key) {
    // std::less<> lets find take the string_view directly, without building a string for each
    // lookup.
    static const std::map<std::string, std::string, std::less<>> texts = {
        {"function_on_tip_level", "Reach level %s to open %s"},
        {"function_on_tip_level_short", "Lv.%s"},
        {"function_on_tip_instance", "Pass %s to open %s"},
        {"function_on_tip_instance_short", "Stage %s"},
        {"function_on_tip_guanpin", "Become %s to open %s"},
        {"function_on_tip_recharge", "Recharge %s to open %s"},
        {"to_be_continued", "Coming soon"},
        {"not_joined_guild_and_please_join", "Join a guild first"},
        {"ui_guild_keji_weijiesuo", "Technology locked"},
    };
    auto it = texts.find(key);
    return it == texts.end() ? std::string(key) : it->second;
}

// The player starts below every limit the rows set: level 20 against 30, VIP 1 against 3, rank 1
// against 2 and a recharge of 100 against 600. A case then lifts only what it needs, so the
// refusal it expects is the next one in line.
function_on::PlayerState player() {
    function_on::PlayerState p;
    p.level = 20;
    p.vip = 1;
    p.officialLevel = 1;
    p.totalRecharge = 100;
    p.dungeon = makeTable();
    return p;
}

// Builds the same stage as numericDungeon but with text keys, as JSON objects have them: 2 stars
// give {"1": {"3": {"5": 2}}}.
Value dungeonWith(int64_t stars) {
    return jsonDecode(R"({"1": {"3": {"5": )" + std::to_string(stars) + "}}}").value();
}

// The dungeon record after the merge has numeric keys.
Value numericDungeon(int64_t stars) {
    return makeMap({{1, makeMap({{3, makeMap({{5, stars}})}})}});
}

class FunctionOnTest : public ::testing::Test {
protected:
    // The test framework makes a new fixture object for each test, so each one starts with these
    // tables set up anew.
    fixture::ScopedStore store_{{{"function_on", kFunctionOn}, {"guanpin", kGuanpin}},
                                {{"instance_info", kInstanceInfo}}};
};

TEST_F(FunctionOnTest, ConditionsInOrderWithTheirTexts) {
    struct Case {
        const char* what;
        int64_t id;
        std::function<void(function_on::PlayerState&)> edit;
        Refusal refusal;
        const char* longText;
        const char* shortText;
    };
    auto none = [](function_on::PlayerState&) {};
    // The order shows where a player fails two conditions at once. Row 10 fails on level and stage
    // and reports the level, row 11 fails on stage and VIP and reports the stage, and row 12 fails
    // on VIP and money and reports the VIP.
    const Case cases[] = {
        {"no row", 99, none, Refusal::NoRow, "", ""},
        {"switched off", 2, none, Refusal::Closed, "Coming soon", "Coming soon"},
        {"isOpen absent", 3, none, Refusal::Closed, "Coming soon", "Coming soon"},
        {"no conditions", 1, none, Refusal::None, "", ""},
        {"level before stage", 10, none, Refusal::Level, "Reach level 30 to open function_name_10",
         "Lv.30"},
        {"stage once the level is met", 10, [](auto& p) { p.level = 30; }, Refusal::Stage,
         "Pass stage_10305 to open function_name_10", "Stage 3-5"},
        {"stage passed without a star", 10,
         [](auto& p) {
             p.level = 30;
             // The entry alone makes the stage passed, even with 0 stars. Only a missing or
             // negative entry refuses, as the next case shows with -1.
             p.dungeon = numericDungeon(0);
         },
         Refusal::None, "", ""},
        {"a negative entry is not a pass", 11, [](auto& p) { p.dungeon = numericDungeon(-1); },
         Refusal::Stage, "Pass stage_10305 to open function_name_11", "Stage 3-5"},
        {"vip has no short text", 12, none, Refusal::Vip,
         "VIPReach level 3 to open function_name_12", ""},
        {"vip before money", 12, [](auto& p) { p.vip = 3; }, Refusal::Money,
         "Recharge 9999 to open function_name_12", ""},
        {"official rank", 13, none, Refusal::Official,
         "Become guanpin_name2 to open function_name_13", ""},
        {"official rank with its prefix", 18, none, Refusal::Official,
         "Become guanpin_super3guanpin_name3 to open function_name_18", ""},
        {"technology outside a guild", 14, none, Refusal::NotInGuild, "Join a guild first", ""},
        {"technology not active", 14, [](auto& p) { p.inGuild = true; }, Refusal::Technology,
         "Technology locked", ""},
        {"technology active", 14,
         [](auto& p) {
             // Being in a guild is tested first, and the technology only then. The callback
             // accepts nothing but tree 2 with skill 6, so swapped or wrong numbers would fail the
             // case.
             p.inGuild = true;
             p.technologyActive = [](int64_t tree, int64_t skill) {
                 return tree == 2 && skill == 6;
             };
         },
         Refusal::None, "", ""},
        {"recharge", 15, none, Refusal::Money, "Recharge 600 to open function_name_15", ""},
        {"zero stage and zero technology are no conditions", 16, none, Refusal::None, "", ""},
        {"technology with a first number of 0", 17, none, Refusal::None, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh player for each case keeps one edit from reaching the next.
        function_on::PlayerState p = player();
        c.edit(p);
        function_on::Unlock u = function_on::functionOn(c.id, p, lookup);
        EXPECT_EQ(u.open, c.refusal == Refusal::None);
        EXPECT_EQ(u.refusal, c.refusal);
        // The VIP text is the level text with "VIP" put in front, hence "VIPReach level 3". For an
        // official rank, levelSuperName comes directly before levelName when the row has one, so
        // rank 3 gives guanpin_super3guanpin_name3.
        EXPECT_EQ(u.longText, c.longText);
        EXPECT_EQ(u.shortText, c.shortText);
    }
}

TEST_F(FunctionOnTest, StageProgressAsDecodedFromTheServer) {
    // Text keys that the merge did not convert are not the stage.
    function_on::PlayerState p = player();
    // Level 30 meets the first condition of row 10, so the outcome depends on the stage alone.
    p.level = 30;
    p.dungeon = dungeonWith(2);
    EXPECT_EQ(function_on::functionOn(10, p).refusal, Refusal::Stage);
    p.dungeon = numericDungeon(2);
    EXPECT_TRUE(function_on::functionOn(10, p).open);
}

TEST_F(FunctionOnTest, WithoutTextsOnlyTheDecision) {
    // Without a lookup the refusal is still decided, and both texts stay empty.
    function_on::Unlock u = function_on::functionOn(10, player());
    EXPECT_EQ(u.refusal, Refusal::Level);
    EXPECT_TRUE(u.longText.empty());
    EXPECT_TRUE(u.shortText.empty());
}

TEST_F(FunctionOnTest, TraceStopsAtTheFirstRefusal) {
    struct Case {
        std::vector<int64_t> ids;
        Refusal refusal;
        const char* shortText;
    };
    // The first refusal in list order wins, so swapping 12 and 10 turns a VIP refusal into a level
    // one. Ids of 0 and below are skipped, unlike the unknown id 99 of functionOn, which is
    // refused.
    const Case cases[] = {
        {{1, 12, 10}, Refusal::Vip, ""},
        {{1, 10, 12}, Refusal::Level, "Lv.30"},
        {{0, -1, 1}, Refusal::None, ""},
        {{}, Refusal::None, ""},
        // 105 alone stands for the shop, the guild and the guild shop.
        {{105}, Refusal::Level, "Lv.25"},
        {{91, 105}, Refusal::None, ""},
    };
    for (const Case& c : cases) {
        std::string ids;
        for (int64_t id : c.ids)
            ids += std::to_string(id) + " ";
        SCOPED_TRACE(ids);
        function_on::Unlock u = function_on::functionOnTrace(c.ids, player(), lookup);
        EXPECT_EQ(u.refusal, c.refusal);
        EXPECT_EQ(u.shortText, c.shortText);
    }
}

TEST_F(FunctionOnTest, CityAnimationsWaitForTheirOpenTestHighestFirst) {
    // Of these rows only 21 and 41 can wait to be played once 91 is done: 81 needs level 40 and
    // the player has 20, 101 has a cityAni of 2, and 121 is switched off.
    fixture::ScopedStore store({{"function_on", R"({
        "21": {"isOpen": 1, "cityAni": 1},
        "41": {"isOpen": 1, "cityAni": 1},
        "81": {"isOpen": 1, "cityAni": 1, "openLevel": 40},
        "91": {"isOpen": 1, "cityAni": 1},
        "101": {"isOpen": 1, "cityAni": 2},
        "121": {"isOpen": 0, "cityAni": 1}
    })"}});
    // The animations already played may come as a list of ids or as a map with the ids as keys,
    // and both forms must be understood. The highest id comes first.
    EXPECT_EQ(function_on::pendingCityAnimations(player(), makeList({91})),
              (std::vector<int64_t>{41, 21}));
    EXPECT_EQ(function_on::pendingCityAnimations(player(), makeMap({{21, true}, {91, true}})),
              (std::vector<int64_t>{41}));

    // Several ids share one button: 22 and 27 lead to 21, while 28 is a button of its own. A
    // button's own id leads to itself.
    const std::pair<int64_t, int64_t> buttons[] = {{21, 21},   {22, 21},  {27, 21}, {28, 28},
                                                   {42, 41},   {44, 41},  {45, 45}, {82, 81},
                                                   {122, 121}, {121, 121}};
    for (auto [id, button] : buttons)
        EXPECT_EQ(function_on::cityButtonOf(id), button) << id;
}

TEST(FunctionOnPreview, CollectsLevelByLevelUntilTwo) {
    // Functions 4 and 5 share level 31, so the limit of two can fall between them. Function 9 has
    // the same level but a levelPreview of 0, and no case expects it.
    fixture::ScopedStore store({{"function_on", R"({
        "3": {"openLevel": 30, "levelPreview": 1},
        "4": {"openLevel": 31, "levelPreview": 1},
        "5": {"openLevel": 31, "levelPreview": 1},
        "6": {"openLevel": 33, "levelPreview": 1},
        "7": {"openLevel": 35, "levelPreview": 1},
        "8": {"openLevel": 40, "levelPreview": 1},
        "9": {"openLevel": 31, "levelPreview": 0}
    })"}});
    struct Case {
        int64_t from, to, maxLevel;
        std::vector<std::pair<int64_t, bool>> expected;  // id, turned on
    };
    // The old level is left out and the new one included: 39 to 40 shows 8 as turned on, and 40 to
    // 41 no longer shows it. When a place is left, the next function above the new level fills it
    // as not yet on, so 34 to 35 gives 7 and then 8. With a maxLevel of 36, level 40 is out of
    // reach and 7 stands alone.
    const Case cases[] = {
        {29, 30, 90, {{3, true}, {4, false}}},
        {28, 31, 90, {{3, true}, {4, true}}},
        {20, 35, 90, {{6, true}, {4, true}}},
        {34, 35, 90, {{7, true}, {8, false}}},
        {34, 35, 36, {{7, true}}},
        {39, 40, 90, {{8, true}}},
        {40, 41, 90, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        std::vector<std::pair<int64_t, bool>> got;
        for (auto& e : function_on::levelPreview(c.from, c.to, c.maxLevel))
            got.push_back({e.functionId, e.turnedOn});
        EXPECT_EQ(got, c.expected);
    }
}

}  // namespace
