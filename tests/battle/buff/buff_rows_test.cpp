// The scene's buff rows: a formula's value is kept by the plain values it read and made anew when
// one of them changes; formulas that read changing state are evaluated on every add.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "base/json.h"
#include "battle/buff/buff_fixture.h"
#include "battle/buff/buff_rows.h"
#include "battle/scene.h"

namespace {

using battle::BuffFormula;
using battle::BuffModel;
using namespace battle_test;

// Attack buffs of a long life whose value is a formula.
class BuffRowsTest : public BuffScene {
protected:
    // Adds to the shipped rows instead of replacing them, because the tests also use ids not
    // defined here, such as 3005.
    std::string buffs() const override {
        Value rows = json(shippedBuffRows());
        auto row = [&](int64_t id, const char* value) {
            rows.set(std::to_string(id), makeMap({{"buffType", "attack"},
                                                  {"lifeTime", 100},
                                                  {"overlayType", 5},
                                                  {"value", value}}));
        };
        row(9001, "caster:attack() * 0.1");
        row(9002, "target:hpNow() * 0.01");
        row(9003, "caster:hpNow() * 0.01");
        row(9004, "skillLevel * 10");
        // The product with 0 makes the value 7 whatever is drawn, so a test can check both the
        // exact value and that the generator advanced.
        row(9005, "math.floor(random() * 0) + 7");
        row(9006, "caster.level + 1");
        // 9100 fills the cells that the add checks read, while 9101 leaves nearly all of them out
        // to show the defaults.
        rows.set("9100", json(R"({"buffType": "attack", "buffName": "guard", "canAdd2Dead": 1,
            "groupIds": [3, -1], "immuneGroup": [6], "onlyOneInFaction": true,
            "notShowDiKang": 1, "useLimit": 2, "overlayLimit": 3, "overlayType": 4,
            "dispelGroup": [5], "immuneBuffs": [9101], "noDeathClean": 1, "prob": 0.5,
            "lifeTime": 7, "value": 11, "buffArgs": {"interval": 500}})"));
        rows.set("9101", json(R"({"buffType": "attack", "notShowDiKang": 0, "useLimit": "x"})"));
        rows.set("9102", json(R"({"buffType": "attack", "dispelBuffs": [9101]})"));
        return jsonEncode(rows);
    }
    // The value a buff of that id lands with, from a onto e.
    double landed(int64_t id, const battle::FormulaEnv* env = nullptr) {
        // A failed add is reported with its id and yields -1, which no row here gives, so the test
        // goes on without reading a null buff.
        BuffModel* buff = addOne(a, e, id, env);
        EXPECT_NE(buff, nullptr) << id;
        return buff ? buff->num() : -1;
    }
    // The formula belongs to the scene's rows, so its counters run on over all adds of a test: the
    // counts expected below are totals, not counts per add.
    const BuffFormula& valueFormula(int64_t id) {
        const battle::BuffRow* row = battle::buffRowsOf(scene).find(id);
        EXPECT_NE(row, nullptr);
        EXPECT_NE(row->valueFormula, nullptr);
        return *row->valueFormula;
    }
};

TEST_F(BuffRowsTest, AValueIsKeptUntilTheCasterAttributeItReadsChanges) {
    EXPECT_EQ(landed(9001), 10);
    EXPECT_EQ(landed(9001), 10);
    EXPECT_EQ(valueFormula(9001).evaluations(), 1) << "the second add takes the kept value";

    // Attack goes from 100 to 110, so the formula's 110 * 0.1 gives 11. The caster is null because
    // only the effect on a matters.
    BuffModel* raise = addOne(nullptr, a, 3005);  // attack +10
    ASSERT_EQ(a->attack(), 110);
    EXPECT_EQ(landed(9001), 11) << "the attack it read changed";
    EXPECT_EQ(valueFormula(9001).evaluations(), 2);

    raise->over();
    ASSERT_EQ(a->attack(), 100);
    EXPECT_EQ(landed(9001), 10);
    // Going back to 100 costs no third evaluation: a new input adds a kept value beside the older
    // one, here one for 100 and one for 110.
    EXPECT_EQ(valueFormula(9001).evaluations(), 2) << "the value of attack 100 is still kept";
    EXPECT_EQ(valueFormula(9001).keptCount(), 2u);
}

TEST_F(BuffRowsTest, AValueIsKeptByTheCasterFieldAndTheEnvironmentNamesItReads) {
    // The expected value is computed from the unit's own level, so the test doesn't depend on the
    // level heroCard gives.
    EXPECT_EQ(landed(9006), a->identity.level + 1);
    a->identity.level += 5;
    EXPECT_EQ(landed(9006), a->identity.level + 1);
    EXPECT_EQ(valueFormula(9006).evaluations(), 2);

    // Each pass builds a new environment, so the repeats of 1 and 2 can hit only if values are
    // kept by what was read, not by the environment object. The results are 10, 20, 10, 20.
    for (int64_t level : {1, 2, 1, 2}) {
        const battle::FormulaEnv env = skillEnv(a, level);
        EXPECT_EQ(landed(9004, &env), level * 10);
    }
    EXPECT_EQ(valueFormula(9004).evaluations(), 2) << "one for each level";
}

TEST_F(BuffRowsTest, FormulasReadingChangingStateAreEvaluatedOnEveryAdd) {
    const struct {
        int64_t id;
        const char* reads;
    } cases[] = {
        {9002, "the target's current hit points"},
        {9003, "the caster's current hit points"},
        {9005, "the random generator"},
    };
    for (const auto& c : cases) {
        // Nothing is changed on purpose between the two adds; a formula with a kept value would
        // stay at one evaluation.
        landed(c.id);
        landed(c.id);
        EXPECT_EQ(valueFormula(c.id).evaluations(), 2) << c.reads;
        EXPECT_EQ(valueFormula(c.id).keptCount(), 0u) << c.reads;
    }

    // 1000 * 0.01 is 10, and after the drop to 500 it is 5.
    EXPECT_EQ(landed(9002), 10);
    e->attrs.setCurHp(500);
    EXPECT_EQ(landed(9002), 5) << "the value follows the target's hit points";

    // The loop above has already drawn for 9005, so the count is taken here and compared as a
    // difference.
    const uint64_t draws = scene.myrandom.draws();
    EXPECT_EQ(landed(9005), 7);
    EXPECT_EQ(scene.myrandom.draws(), draws + 1) << "each add draws";
}

TEST_F(BuffRowsTest, EachSceneKeepsItsOwnRowsUntilItIsCleaned) {
    // Gives this scene's formula one evaluation, so the 0 expected from the other scene proves
    // that counters aren't shared.
    landed(9001);
    battle::Scene other;
    other.init(battleData(12, {}, {}));
    EXPECT_NE(&battle::buffRowsOf(other), &battle::buffRowsOf(scene));
    EXPECT_EQ(battle::buffRowsOf(other).find(9001)->valueFormula->evaluations(), 0);
    EXPECT_EQ(battle::buffRowsOf(other).find(12345), nullptr) << "an id without a row";
    // Comes last, since cleaning drops the rows that the checks above look up.
    scene.onClean();
    EXPECT_EQ(scene.buffRows, nullptr);
}

TEST_F(BuffRowsTest, TheAddChecksCellsAreReadWithTheirDefaults) {
    const battle::BuffRow* set = battle::buffRowsOf(scene).find(9100);
    const battle::BuffRow* bare = battle::buffRowsOf(scene).find(9101);
    ASSERT_NE(set, nullptr);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(set->buffType, "attack");
    EXPECT_EQ(set->buffName, "guard");
    EXPECT_EQ(set->groupIds, (std::set<int64_t>{-1, 3}));
    // No cell is called debuff, so the flag is worked out from the others; 9101, without groups,
    // gets false.
    EXPECT_TRUE(set->debuff);
    EXPECT_EQ(set->immuneGroupIds, std::set<int64_t>{6});
    EXPECT_EQ(set->prob, Value(0.5));
    EXPECT_EQ(set->lifeTime, Value(7));
    EXPECT_EQ(set->value, Value(11));
    EXPECT_TRUE(set->canAdd2Dead);
    EXPECT_TRUE(set->hasGroupIds);
    EXPECT_TRUE(set->onlyOneInFaction);
    // The cell is stored inverted: notShowDiKang 1 means no resist is shown, and 0, as in 9101,
    // means it is.
    EXPECT_FALSE(set->showsResist);
    EXPECT_EQ(set->useLimit, 2);
    EXPECT_EQ(set->overlayLimit, 3);
    EXPECT_EQ(set->overlayType, 4);
    // Here dispelGroup alone sets the flag, as the row has no dispelBuffs; 9102 covers the
    // opposite case.
    EXPECT_TRUE(set->dispels);
    EXPECT_TRUE(set->noDeathClean);
    // List positions count from 1, so this is the first entry.
    EXPECT_EQ(set->immuneBuffs.get(1), Value(9101));
    // Read from inside buffArgs, not from a cell of the row itself.
    EXPECT_EQ(set->interval, Value(500));

    EXPECT_TRUE(bare->buffName.empty());
    EXPECT_TRUE(bare->groupIds.empty());
    EXPECT_FALSE(bare->debuff);
    // A missing prob stays nil and isn't turned into a number, so it can be told apart from a
    // written 0.
    EXPECT_TRUE(bare->prob.isNil());
    EXPECT_FALSE(bare->canAdd2Dead);
    EXPECT_FALSE(bare->hasGroupIds);
    EXPECT_FALSE(bare->onlyOneInFaction);
    EXPECT_TRUE(bare->showsResist);
    EXPECT_FALSE(bare->useLimit) << "a limit that is not a number is none";
    EXPECT_EQ(bare->overlayLimit, 9999);
    EXPECT_EQ(bare->overlayType, 0);
    EXPECT_FALSE(bare->dispels);
    EXPECT_FALSE(bare->noDeathClean);
    EXPECT_TRUE(bare->immuneBuffs.isNil());
    EXPECT_TRUE(bare->interval.isNil());
    EXPECT_TRUE(battle::buffRowsOf(scene).find(9102)->dispels) << "by dispelBuffs alone";
}

}  // namespace
