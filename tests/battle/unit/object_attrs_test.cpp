/*
 * Checks how a unit's attribute store turns a card's record into final values, and how current HP
 * and MP follow the maxima. The first tests work on a bare ObjectAttrs: a record is loaded, then
 * ratios, flat additions or correction factors are applied by name, and the recomputed value is
 * compared. The fixture tests at the end run a whole Scene instead. They step it until the enemy
 * exists and read the same values through ObjectModel, where a boss's separate HP pool can stand
 * in front of the attribute.
 */
#include "battle/unit/object_attrs.h"

#include <gtest/gtest.h>

#include "battle/battle_fixture.h"

namespace {

using battle::Attr;
using battle::ObjectAttrs;
using namespace battle_test;

// Returned by value, so each test changes a store of its own and no state passes between tests.
ObjectAttrs attrsOf(std::string_view dataTb) {
    ObjectAttrs a;
    a.setOriginCalcTbs(json(dataTb));
    return a;
}

TEST(ObjectAttrs, CardValuesHoldUntilTheirNameFirstChanges) {
    ObjectAttrs a = attrsOf(R"({"hp": 1000, "crit": 12.345, "mp": 20})");
    EXPECT_EQ(a.finalValue(Attr::crit), 12.345);
    EXPECT_EQ(a.finalValue(Attr::mp), 1000) << "every unit's MP maximum is 1000";
    EXPECT_EQ(a.hpNow, 1000);
    EXPECT_EQ(a.mpNow, 0);
    EXPECT_EQ(a.finalValue(Attr::attack), std::nullopt);
    EXPECT_FALSE(a.isNewCalced);
    // Adding 0 still counts as a change: 12.345 is computed afresh, cut to two decimals, and
    // isNewCalced goes up.
    a.addTempAttr("crit", 0);
    EXPECT_EQ(a.finalValue(Attr::crit), 12.34);
    EXPECT_TRUE(a.isNewCalced);
    a.addTempAttr("crit", 1);
    EXPECT_EQ(a.finalValue(Attr::crit), 13.34);
    // Clears isNewCalced, so the checks below can tell whether an unknown name would raise it
    // again.
    a.reccc();
    EXPECT_FALSE(a.isNewCalced);
    // Names outside the attribute table change nothing.
    a.addTempAttr("luck", 5);
    a.addOriginPer("addDmg", 0.1);
    EXPECT_FALSE(a.isNewCalced);
}

// A record's cells are read by name whatever their order: every name in order, a few out of
// order, others' names and cells that are no number among them.
TEST(ObjectAttrs, EveryNameIsFoundAndNoOther) {
    // Goes from enum to name and back for each index, so Attr must stay numbered from 0 to
    // kAttrCount - 1 without gaps, and no two attributes may share a name.
    for (size_t i = 0; i < battle::kAttrCount; ++i) {
        const auto a = static_cast<Attr>(i);
        EXPECT_EQ(battle::attrOf(battle::attrName(a)), a) << battle::attrName(a);
    }
    // Near misses of names, and texts sharing a name's length and ends.
    for (std::string_view other : {"", "h", "hpp", "Hp", "critt", "cri", "hp ", " hp", "mpx"})
        EXPECT_EQ(battle::attrOf(other), std::nullopt) << other;
}

TEST(ObjectAttrs, ARecordIsReadByNameInAnyOrder) {
    std::string all = "{";
    for (size_t i = 0; i < battle::kAttrCount; ++i) {
        // The value is the index plus 1, different for each name and never 0, so a cell stored
        // under the wrong attribute shows.
        all += (i ? ", \"" : "\"") + std::string(battle::attrName(static_cast<Attr>(i))) +
               "\": " + std::to_string(i + 1);
    }
    all += "}";
    const ObjectAttrs inOrder = attrsOf(all);
    for (size_t i = 0; i < battle::kAttrCount; ++i) {
        const Attr a = static_cast<Attr>(i);
        // mp is passed over because its maximum is 1000 whatever the record holds.
        if (a != Attr::mp) {
            EXPECT_EQ(inOrder.originValue(a), double(i + 1)) << battle::attrName(a);
        }
    }
    // combo10Add stands before combo1Add, two names that differ by one character, to show that a
    // shared beginning is not taken for a match.
    const ObjectAttrs mixed = attrsOf(
        R"({"crit": 5, "luck": 9, "hp": 300, "1": 2, "strength": "x", "agility": 7, "hpx": 1,
            "poisonDmgAdd": 0.5, "combo10Add": 3, "combo1Add": 4})");
    EXPECT_EQ(mixed.originValue(Attr::crit), 5);
    EXPECT_EQ(mixed.originValue(Attr::hp), 300);
    EXPECT_EQ(mixed.originValue(Attr::agility), 7);
    EXPECT_EQ(mixed.originValue(Attr::poisonDmgAdd), 0.5);
    EXPECT_EQ(mixed.originValue(Attr::combo10Add), 3);
    EXPECT_EQ(mixed.originValue(Attr::combo1Add), 4);
    EXPECT_EQ(mixed.originValue(Attr::strength), std::nullopt) << "a text is no value";
    EXPECT_EQ(mixed.originValue(Attr::attack), std::nullopt);
    EXPECT_EQ(mixed.hpNow, 300);
    // A JSON array has positions in place of names, so no attribute is found in it.
    EXPECT_EQ(attrsOf("[1, 2]").originValue(Attr::strength), std::nullopt);
}

// The common formula is origin x (1 + per) + flat, followed by the name's own rounding and limits.
// For dodge: 5 x 1.2 + 1 = 7.
TEST(ObjectAttrs, ClampsAndRoundingPerName) {
    struct Case {
        const char* name;
        double origin, per, flat, expected;
    };
    const Case cases[] = {
        {"strength", 10.9, 0, 0, 10},             // cut to whole numbers
        {"attack", 10.5, 0, 0, 11},               // rounded, halves up
        {"attack", 10.49, 0, 0, 10},              //
        {"hp", 100, -2, 0, 0},                    // minimum 0
        {"mp", 1000, 0.1, 0, 1000},               // maximum 1000
        {"crit", 0.29, 0, 0, 0.29},               // the tiny addend keeps 0.29 from 0.28
        {"crit", 10, 0.1, 0.005, 11},             // 11.005 cut to two decimals
        {"attackSpeed", 10, 0, -25, -15},         // no minimum
        {"initMpPer", 90, 0.5, 0, 100},           // 0 to 100
        {"initMpPer", 10, 0, -20, 0},             //
        {"mpRecoverPer", 0.1, 0, 0.0016, 0.101},  // three decimals, no minimum
        {"poisonDmgAdd", -0.2, 0, -0.0004, -0.201},
        {"dodge", 5, 0.2, 1, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.origin));
        ObjectAttrs a;
        // The hp case names hp twice in this map, both times with 100, so it doesn't matter which
        // entry wins.
        a.setOriginCalcTbs(makeMap({{c.name, c.origin}, {"hp", 100}}));
        a.addOriginPer(c.name, c.per);
        a.addTempAttr(c.name, c.flat);
        EXPECT_DOUBLE_EQ(*a.finalValue(*battle::attrOf(c.name)), c.expected);
    }
}

TEST(ObjectAttrs, LoweringAMaximumLowersTheCurrentValue) {
    ObjectAttrs a = attrsOf(R"({"hp": 1000})");
    a.addOriginPer("hp", -0.2);
    EXPECT_EQ(a.hpNow, 800);
    // Ratios are summed before they multiply: 1000 x (1 - 0.2 + 0.5) = 1300, not 800 x 1.5 = 1200.
    a.addOriginPer("hp", 0.5);
    EXPECT_EQ(*a.finalValue(Attr::hp), 1300);
    EXPECT_EQ(a.hpNow, 800) << "a raised maximum leaves the current value";
    a.setCurMp(700);
    a.addOriginPer("mp", 0.1);
    EXPECT_EQ(a.mpNow, 700);
    a.addTempAttr("mp", -500);  // 1000 x 1.1 - 500
    EXPECT_EQ(a.mpNow, 600);
    // Setting the current value is limited by the present maximum, so 5000 ends at 1300.
    a.setCurHp(5000);
    EXPECT_EQ(a.hpNow, 1300);
}

TEST(ObjectAttrs, CorrectionFactorsApplyAfterTheRounding) {
    ObjectAttrs a = attrsOf(R"({"hp": 1000, "attack": 33, "magicAttack": 10})");
    a.correct({{Attr::hp, 2}, {Attr::attack, 1.5}, {Attr::magicAttack, 1.5}});
    EXPECT_EQ(*a.finalValue(Attr::hp), 2000);
    EXPECT_EQ(*a.finalValue(Attr::attack), 49.5) << "a corrected value may carry decimals";
    a.addOriginPer("hp", 0.1);
    EXPECT_EQ(*a.finalValue(Attr::hp), 2200) << "floor(1000 x 1.1 + 0.5) x 2";
    // Forces a new computation. The factor is applied once to the rounded 33, not again to the
    // 49.5 already there.
    a.addTempAttr("attack", 0);
    EXPECT_EQ(*a.finalValue(Attr::attack), 49.5);
    // Names without a final value keep their factor for later.
    a.correct({{Attr::defence, 3}});
    EXPECT_EQ(a.finalValue(Attr::defence), std::nullopt);
    EXPECT_EQ(a.correctFactor(Attr::defence), 3);
}

class UnitAttrsTest : public BattleStore {};

TEST_F(UnitAttrsTest, AModeCorrectsItsEnemiesAtCreation) {
    battle::Scene scene;
    Ref<battle::RecordingBattleView> view = makeRef<battle::RecordingBattleView>();
    // Stage 11: enemies deal double damage with triple HP and start at 300 MP; own units at 200.
    scene.init(battleData(11, {heroCard(1, 1)}, {heroCard(1001, 2)}), battle::ViewProxy(view));
    // The enemy isn't there right after init; getObject gives null until it has been created, and
    // the next line dereferences it.
    stepUntil(scene, [&] { return scene.getObject(1001) != nullptr; });
    battle::ObjectModel& enemy = *scene.getObject(1001);
    EXPECT_EQ(enemy.hp(), 3000);
    EXPECT_EQ(enemy.hpNow(), 3000);
    EXPECT_EQ(enemy.attack(), 200);
    EXPECT_EQ(enemy.magicAttack(), 100);
    EXPECT_EQ(enemy.mpNow(), 300);
    EXPECT_EQ(enemy.crit(), 12.345) << "an uncorrected name keeps the card's value";
    battle::ObjectModel& own = *scene.getObject(1);
    EXPECT_EQ(own.hp(), 1000);
    EXPECT_EQ(own.mpNow(), 200);
    // 200 of 1000 MP is 0.2, written with 17 significant digits, hence the long tail in the
    // expected text.
    EXPECT_EQ(view->callsTo("skillinfo", "onHPMPChange")[0].text(),
              "skillinfo.onHPMPChange(1,nil,0.20000000000000001)");
    EXPECT_EQ(view->callsTo("sprite:" + enemy.body.viewKey, "showLifeBar").size(), 1u);
}

TEST_F(UnitAttrsTest, BossesKeepTheirOwnHpPool) {
    battle::Scene scene;
    scene.init(battleData(10, {},
                          {heroCard(1001, 2,
                                    R"({"isWorldBoss": true, "specialHp": 50000,
                                        "specialHpNow": 90000})")}));
    stepUntil(scene, [&] { return scene.getObject(1001) != nullptr; });
    battle::ObjectModel& boss = *scene.getObject(1001);
    EXPECT_EQ(boss.hp(), 50000) << "whatever its attribute hp says";
    EXPECT_EQ(boss.hpNow(), 50000) << "lowered to the pool's maximum";
    EXPECT_EQ(boss.attrValue(Attr::hp), 1000);
    // A correction refills the attribute HP, not the pool's carried damage.
    boss.life.specialHpNow = 12000;
    // The attribute HP goes from 1000 to 2000 and is filled up, while hpNow() keeps reading the
    // pool.
    boss.objAttrsCorrect(json(R"({"hpC": 2})"));
    EXPECT_EQ(boss.hpNow(), 12000);
    EXPECT_EQ(boss.attrs.hpNow, 2000);
}

}  // namespace
