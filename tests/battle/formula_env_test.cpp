/*
 * Checks how FormulaEnv resolves names. An environment laid over a base reads through to the
 * base's values and units, while its own entries hide the base's without changing them. The second
 * test gives one environment more unit names than it keeps in place, then overwrites an early and
 * a late one. Both run on the ThreeUnitScene fixture, whose first unit is the caster.
 */
#include "battle/formula_env.h"

#include <gtest/gtest.h>

#include <iterator>

#include "battle/battle_fixture.h"

namespace {

using battle::FormulaEnv;
using battle::ObjectModel;
using battle::unitValue;
using namespace battle_test;

using FormulaEnvTest = ThreeUnitScene;

TEST_F(FormulaEnvTest, AnOverlaySeesItsBaseUnderItsOwnNamesAndLeavesTheBaseAlone) {
    const Symbol x("x"), target("target"), holder("holder"), caster("caster");
    FormulaEnv base(&scene, units[0]);
    base.set("x", 2);
    base.setUnit("target", units[1]);

    FormulaEnv over(FormulaEnv::Over{base});
    EXPECT_EQ(over.scene(), &scene);
    EXPECT_EQ(over.caster(), units[0]);
    EXPECT_EQ(over.lookup(x), Value(2)) << "the base's values";
    EXPECT_EQ(over.lookup(target), unitValue(units[1])) << "the base's units";
    EXPECT_EQ(over.lookup(caster), unitValue(units[0])) << "the names every formula sees";
    EXPECT_EQ(battle::getFormulaVal(Value("x * 3"), over).toNumber(0), 6);

    over.setUnit(target, units[2]);
    over.setUnit(holder, units[2]);
    over.set(x, 5);
    EXPECT_EQ(over.lookup(target), unitValue(units[2])) << "its own units come first";
    EXPECT_EQ(over.lookup(x), Value(5));
    EXPECT_EQ(base.lookup(target), unitValue(units[1])) << "the base keeps its own";
    EXPECT_EQ(base.lookup(x), Value(2));
    EXPECT_TRUE(base.lookup(holder).isNil());

    // Null is stored as an entry of its own rather than erasing the name: lookup ends here with
    // nil instead of falling through to units[1] in the base.
    over.setUnit(target, nullptr);
    EXPECT_TRUE(over.lookup(target).isNil()) << "null hides the base's unit too";
    EXPECT_EQ(base.lookup(target), unitValue(units[1]));
}

TEST_F(FormulaEnvTest, EveryUnitNameKeepsItsUnitHoweverManyAreSet) {
    // Six names: more than the environment keeps in place, set by text and by symbol.
    const char* names[] = {"a", "b", "c", "d", "e", "f"};
    FormulaEnv env(&scene, units[0]);
    for (size_t i = 0; i < std::size(names); ++i) {
        if (i % 2 == 0) {
            env.setUnit(names[i], units[i % 3]);
        } else {
            env.setUnit(Symbol(names[i]), units[i % 3]);
        }
    }
    env.setUnit("b", units[2]);         // in place
    env.setUnit(Symbol("f"), nullptr);  // beyond
    // i % 3 hands a to f the units 0, 1, 2, 0, 1, 2; the two overwrites then turn b from 1 into 2
    // and f from 2 into null.
    ObjectModel* const expected[] = {units[0], units[2], units[2], units[0], units[1], nullptr};
    for (size_t i = 0; i < std::size(names); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(env.lookup(Symbol(names[i])), unitValue(expected[i]));
    }
    EXPECT_EQ(env.lookup(Symbol("caster")), unitValue(units[0]));
}

}  // namespace
