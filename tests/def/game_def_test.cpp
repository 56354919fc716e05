/*
 * Checks the game's constant tables, their lookups by name or number, and the few switches that
 * change at run time. Some lookups are settled by static_assert at compile time; the rest run as
 * tests. The tables are read only here, whereas the switches are shared state that game::reset
 * clears.
 */
#include "def/game_def.h"

#include <gtest/gtest.h>

namespace {

using game::Point;

// Named lookups are checked when the code compiles.
static_assert(game::SHOP_ID["junTuan"] == 4);
static_assert(game::RED_DOT_TYPE["activity_fisrt_recharge_v3"] == 10306);
static_assert(game::ATTR_TYPE["combo11Add"] == 66);

TEST(GameDef, BattleScenePositionsAreDerivedFromTheLeftStartLists) {
    // The right side mirrors the left across a width of 1920, and run positions lie 960 inward. In
    // the chosen lists a left start of (-861, 592) gives a right start of 1920 + 861 = 2781 with y
    // one greater, 593. A left start x of -432 runs to -432 + 960 = 528.
    const auto& s = game::BATTLE_SCENE_SETTINGS;
    EXPECT_EQ(s.rRun2PosTb.front(), (Point{960, 595}));
    EXPECT_EQ(s.lRun2PosTb2.back(), (Point{540, 208}));
    EXPECT_EQ(s.rStartPosTb[0], (Point{1920, 595}));
    EXPECT_EQ(s.rStartPosTb[1], (Point{2136, 357}));
    EXPECT_EQ(s.lRun2PosTb[5], (Point{-118, 354}));
    EXPECT_EQ(s.rRun2PosTb2[1], (Point{900, 331}));

    const std::array<Point, 6> chosen{
        {{0, 594}, {0, 356}, {-432, 593}, {-432, 355}, {-861, 592}, {-861, 354}}};
    EXPECT_EQ(s.lStartPosChosenTb, chosen);
    EXPECT_EQ(s.rStartPosChosenTb[4], (Point{2781, 593}));
    EXPECT_EQ(s.lRun2PosChosenTb[2], (Point{528, 593}));
    EXPECT_EQ(s.rRun2PosChosenTb[5], (Point{1821, 355}));
}

TEST(GameDef, SceneListsAreFoundByTheNamesOfEachSide) {
    for (int64_t side : {1, 2}) {
        SCOPED_TRACE(side);
        auto names = game::BATTLE_SCENE_SETTINGS_KEY.find(side);
        // ASSERT guards the dereferences of names that follow.
        ASSERT_TRUE(names.has_value());
        EXPECT_EQ(game::BATTLE_SCENE_SETTINGS.list(names->start).size(), 6u);
        EXPECT_EQ(game::BATTLE_SCENE_SETTINGS.list(names->run2).size(), 6u);
    }
    // Equal addresses show that list hands out a view of the member itself and not a copy.
    EXPECT_EQ(game::BATTLE_SCENE_SETTINGS.list("rRun2PosTb").data(),
              game::BATTLE_SCENE_SETTINGS.rRun2PosTb.data());
    EXPECT_EQ(game::BATTLE_SCENE_SETTINGS.list("lStartPosTb2").size(), 9u);
    // An unknown name gives an empty list and no error, so a mistyped name shows up only as
    // missing positions.
    EXPECT_TRUE(game::BATTLE_SCENE_SETTINGS.list("middle").empty());
}

TEST(GameDef, ReverseTablesAndSets) {
    EXPECT_EQ(game::ATTR_NUM.find(56), "combo1Add");
    EXPECT_EQ(game::ATTR_NUM.find(1005), "poisonDmgAdd");
    // The numbers have gaps, so a lookup between known ids must be ready for an empty result.
    EXPECT_FALSE(game::ATTR_NUM.find(11).has_value());
    EXPECT_EQ(game::BATTLE_STATE_ID_HASH.find(4), "battleWin");
    EXPECT_EQ(game::COMBO_NAME.find("combo_break"), 1);
    EXPECT_EQ(game::COMBO_NAME.find("combo_warrior"), 11);
    EXPECT_TRUE(game::SAI_HASH.contains("agility"));
    EXPECT_FALSE(game::SAI_HASH.contains("hp"));
    EXPECT_EQ(game::SAI[2], "intelligence");

    // Valid types are not one unbroken range: these are the ends of 0 to 13 and 100 to 105, and
    // the lone 999. The next loop tries the neighbours just outside.
    for (int64_t t : {0, 13, 100, 105, 999}) {
        EXPECT_EQ(game::DUNGEON_TYPE.find(t), t) << t;
    }
    for (int64_t t : {14, 99, 106, 998}) {
        EXPECT_FALSE(game::DUNGEON_TYPE.contains(t)) << t;
    }
}

TEST(GameDef, GenericCurrencyKeys) {
    EXPECT_EQ(game::genericCurrencyKey(10001), Value("silver"));
    EXPECT_EQ(game::genericCurrencyKey(10027), Value("guildStoreCoin"));
    // An id that maps to itself: its amount is the item count of that id.
    EXPECT_EQ(game::genericCurrencyKey(10012), Value(10012));
    EXPECT_EQ(game::genericCurrencyKey(969), Value(969));
    // One past 10027, the highest id checked above; an unknown id gives nil and does not map to
    // itself as 10012 does.
    EXPECT_TRUE(game::genericCurrencyKey(10028).isNil());
}

TEST(GameDef, AttributeRulesAndDefaults) {
    EXPECT_EQ(game::ATTRS.find("initMpPer"), (game::AttrRule{0, 100, 2, "%s%%"}));
    // An absent value is distinct from 0: mp has 0 in the first place, while attackSpeed has
    // nothing there. In printf style, "%s%%" puts a percent sign after the value.
    EXPECT_EQ(game::ATTRS.find("attackSpeed"),
              (game::AttrRule{std::nullopt, std::nullopt, 2, "%s%%"}));
    EXPECT_EQ(game::ATTRS.find("mp"), (game::AttrRule{0, 1000, std::nullopt, {}}));
    Value defaults = game::defaultAttrs();
    EXPECT_EQ(defaults.asTable().size(), 41u);
    defaults.asTable().forEach(
        [](const Value& name, const Value& v) { EXPECT_EQ(v, Value(0)) << name.describe(); });
}

TEST(GameDef, ResetClearsTheRunTimeSwitches) {
    // Both switches are set first, so the checks after reset cannot pass merely because they
    // started out false.
    game::IS_IN_BATTLE = true;
    game::BATTLE_UI_SHOW.skillAddMp = true;
    game::reset();
    EXPECT_FALSE(game::IS_IN_BATTLE);
    EXPECT_FALSE(game::BATTLE_UI_SHOW.skillAddMp);
}

}  // namespace
