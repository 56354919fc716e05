// The buff model, the adding rules, a unit's buff queries and view actions, and its special
// states, attack speed and round start, over the sample buff rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/buff/buff_fixture.h"
#include "battle/skill/skill.h"
#include "utils/foo/eval.h"

namespace {

using battle::BuffModel;
using battle::FormulaEnv;
using battle::ObjectModel;
using namespace battle_test;

// Adds nothing of its own: the scene, the units and the adding helpers come from BuffScene.
// GoogleTest builds a new fixture for each test, so buff ids and units start afresh every time.
// Units a and b stand on one side and e on the other, which the tests of per-side rules depend on.
class BuffModelTest : public BuffScene {};

// --- Life and repeats ----------------------------------------------------------------------------

TEST_F(BuffModelTest, ALifeEndsOnTheUpdateWhoseSummedTicksReachIt) {
    // The counts are exact on purpose. Row 3001 evaluates to a life of 1 second and ends on its
    // 61st update, so a change in how ticks are summed or compared with the life shifts these
    // numbers, and with them the course of a battle.
    const struct {
        int64_t id;
        int updates;
    } cases[] = {{3000, 1}, {3001, 61}, {3002, 120}, {3003, 181}, {3005, 300}};
    for (const auto& c : cases) {
        BuffModel* buff = addOne(nullptr, a, c.id);
        ASSERT_NE(buff, nullptr) << c.id;
        EXPECT_EQ(a->attack(), 110) << c.id;
        EXPECT_EQ(updatesUntilOver(a, buff), c.updates) << c.id;
        EXPECT_EQ(a->attack(), 100) << c.id << ": the end effect undoes the change";
        // Ending and removal are two steps: the buff is already over and its effect undone, and
        // the scene's own tick then clears the map. The next case therefore starts with no buff
        // and an attack of 100 again.
        scene.update(game::FRAME_TICK);
        EXPECT_TRUE(a->buffs.buffIdTb.empty()) << "the scene drops the ended buff at its next tick";
    }
}

TEST_F(BuffModelTest, AnIntervalRepeatsTheAddEffectAndDropsTheExcess) {
    BuffModel* buff = addOne(nullptr, a, 3003);
    std::vector<int> repeats;
    double last = a->attack();
    for (int n = 1; !buff->isOver(); ++n) {
        tick(a);
        // A change of attack counts as a repeat only while the buff runs. Without the isOver check
        // the drop back to 100 at the end would be recorded as one more repeat.
        if (!buff->isOver() && a->attack() != last) repeats.push_back(n);
        last = a->attack();
    }
    // Both gaps are 61 updates: the interval's counter starts again from nothing after a repeat.
    // If the part of a tick beyond the interval were carried over, the second repeat could come
    // earlier than 122.
    EXPECT_EQ(repeats, (std::vector<int>{61, 122}));
    EXPECT_EQ(a->attack(), 100) << "the end takes back the add and both repeats";
    EXPECT_EQ(a->getBuffState("attack"), std::vector<int64_t>{}) << "attributes keep no state";
}

// The add raised the attack from 100 to 110 and the first over() takes the 10 back. If the second
// call ran the end effect again the attack would read 90, so over() must do nothing on a buff that
// has already ended.
TEST_F(BuffModelTest, OverRunsTheEndEffectOnce) {
    BuffModel* buff = addOne(nullptr, a, 3005);
    buff->over();
    buff->over();
    EXPECT_EQ(a->attack(), 100);
    EXPECT_FALSE(a->hasBuff(buff->id));
}

// The counter goes up across all units of a scene, so buffs on a and e get 1 and 2, not 1 each. A
// second scene built while the first is alive begins at 1 again, which shows that the counter is
// not shared by the process.
TEST_F(BuffModelTest, InstanceIdsArePerSceneAndAscending) {
    BuffModel* first = addOne(nullptr, a, 3005);
    BuffModel* second = addOne(nullptr, e, 3005);
    EXPECT_EQ(first->id, 1);
    EXPECT_EQ(second->id, 2);
    battle::Scene other;
    other.init(battleData(12, {}, {}));
    ObjectModel* u = other.gate->createRoleObjAndInit(1, heroCard(1, 1));
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(battle::targetAddBuffs(nullptr, *u, Value(3005)).front()->id, 1);
}

TEST_F(BuffModelTest, EachBuffWorksOnItsOwnCopyOfTheRow) {
    BuffModel* first = addOne(nullptr, a, 3602);
    BuffModel* second = addOne(nullptr, b, 3602);
    // The write goes straight into buffArgs, which works because this row brought arguments and
    // the buff copied them. Were the table shared, the second buff and the loaded row would read 0
    // as well, and later buffs of the row would start with it.
    first->buffArgs.set("rebornCount", 0);
    EXPECT_EQ(second->buffArgs.getInt("rebornCount"), 1);
    EXPECT_EQ(tsv::dataRow("buff", Value(3602)).getPath({"buffArgs", "rebornCount"}), Value(1));

    // A row without arguments: each buff's own are made at its first write (a shield's type).
    BuffModel* shieldA = addOne(nullptr, a, 3202);
    BuffModel* shieldB = addOne(nullptr, b, 3202);
    ASSERT_NE(shieldA, nullptr);
    ASSERT_NE(shieldB, nullptr);
    EXPECT_EQ(shieldA->buffArgs.get("dmgType"), Value(0));
    // ownArgs() is the way to write when the row may have no arguments, since it gives the buff a
    // table of its own. After this write the other shield still reads 0 and the row's buffArgs is
    // still nil.
    shieldA->ownArgs().set("dmgType", 2);
    EXPECT_EQ(shieldB->buffArgs.get("dmgType"), Value(0));
    EXPECT_TRUE(tsv::dataRow("buff", Value(3202)).get("buffArgs").isNil());
    BuffModel* plain = addOne(nullptr, e, 3001);
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(plain->buffArgs.get("dmgType").isNil()) << "read before any write";
}

// The add effect itself ends this buff, so the end comes before the adding is finished. A state
// recorded after that point would have no later end to take it away. The result is still not null:
// a pointer from an add does not prove that the buff is running.
TEST_F(BuffModelTest, ABuffThatEndsInItsAddEffectLeavesNoState) {
    BuffModel* transfer = addOne(nullptr, a, 3207);  // no marked enemy
    ASSERT_NE(transfer, nullptr);
    EXPECT_TRUE(transfer->isOver());
    EXPECT_FALSE(a->hasBuffState("dmgTransfer"));
}

// Buffs of one id share one icon, and the view is told the count after each change. Two adds send
// 1 and 2, two ends send 1 and 0, so the 0 tells the view that no buff of the id is left.
TEST_F(BuffModelTest, ComboElementIconsCountTheBuffsOfTheirId) {
    BuffModel* one = addOne(nullptr, a, 50);
    BuffModel* two = addOne(nullptr, a, 50);
    one->over();
    two->over();
    EXPECT_EQ(spriteCalls(a, "addBuffIcon"), (std::vector<std::string>{"50 1", "50 2"}));
    EXPECT_EQ(spriteCalls(a, "deleteBuffIcon"), (std::vector<std::string>{"50 1", "50 0"}));
}

TEST_F(BuffModelTest, ViewEffectsComeAndGoWithTheBuff) {
    BuffModel* stun = addOne(nullptr, e, 3101);
    EXPECT_EQ(spriteCalls(e, "addBuffEffect"), std::vector<std::string>{"\"eff_stun\" true"});
    EXPECT_EQ(spriteCalls(e, "addBuffEffectIcon"), std::vector<std::string>{"\"txt_stun\""});
    EXPECT_EQ(texts(e), std::vector<std::string>{"txt_stun"});
    stun->over();
    EXPECT_EQ(spriteCalls(e, "deleteBuffEffect"), std::vector<std::string>{"\"eff_stun\""});
    EXPECT_EQ(spriteCalls(e, "deleteBuffEffectIcon"), std::vector<std::string>{"\"txt_stun\""});
    // A holder of side 1 has its icon on the hero bar.
    addOne(nullptr, a, 3101)->over();
    EXPECT_EQ(view->callsTo("skillinfo", "onAddBuffEffectIcon").size(), 1u);
    EXPECT_EQ(view->callsTo("skillinfo", "onDeleteBuffEffectIcon").size(), 1u);
}

TEST_F(BuffModelTest, ADeadHolderEndsItsBuffsUnlessTheyOutliveDeath) {
    BuffModel* plain = addOne(nullptr, a, 3005);
    BuffModel* kept = addOne(nullptr, a, 3602);
    // The checks follow without a tick in between, so setDead itself must end the buffs. A buff
    // that gives a rebirth has to be among those kept, or it would be gone before it could act.
    a->setDead(e);
    EXPECT_TRUE(plain->isOver());
    EXPECT_FALSE(kept->isOver());
}

// --- Bonds ---------------------------------------------------------------------------------------

TEST_F(BuffModelTest, ABondedListStopsWhenItsFirstBuffIsRefused) {
    const Value list = json(R"([{"bond": 1}, 3810, 3811])");
    // The result lists landed buffs only, so an empty result alone could hide a child that landed
    // unreported. The next check on the live buffs rules that out.
    EXPECT_TRUE(add(nullptr, a, list).empty());
    EXPECT_TRUE(a->liveBuffs().empty());
}

TEST_F(BuffModelTest, ABondChildLandsSurelyAndEndsWithItsMaster) {
    const Value list = json(R"([{"bond": 1}, 3812, 3811])");
    std::vector<BuffModel*> got = add(nullptr, a, list);
    ASSERT_EQ(got.size(), 2u) << "the child's chance of 0 is forced to 1";
    EXPECT_EQ(got[1]->bond2Master, got[0]);
    // The master broken: the child ends 100 ms later, on the scene's sixth tick.
    got[0]->over();
    // The delay is counted by the scene, hence scene.update() instead of a tick of the unit alone.
    // The limit of 100 turns a child that never ends into a failed check rather than an endless
    // loop.
    int ticks = 0;
    while (!got[1]->isOver() && ticks < 100) {
        scene.update(game::FRAME_TICK);
        ++ticks;
    }
    EXPECT_EQ(ticks, 6);

    // The master's life runs out: the child ends on the same update.
    got = add(nullptr, b, list);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(updatesUntilOver(b, got[0]), 61);
    EXPECT_TRUE(got[1]->isOver());
}

TEST_F(BuffModelTest, BondPartnersEndWhenOneRunsOut) {
    std::vector<BuffModel*> got = add(nullptr, a, json(R"([{"bond": 2}, 3812, 3005])"));
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(updatesUntilOver(a, got[0]), 61);
    // Partners may part by one update, unlike a master and child, so the unit gets one more tick.
    // Row 3005 alone needs 300 updates; being over after about 62 can only come from the bond.
    tick(a);
    EXPECT_TRUE(got[1]->isOver());
}

// --- Arrival dispel and immunities ------------------------------------------------------------

TEST_F(BuffModelTest, ArrivalDispelsByIdAndByGroup) {
    BuffModel* byId = addOne(nullptr, a, 3001);
    BuffModel* byGroup = addOne(nullptr, a, 3822);
    BuffModel* other = addOne(nullptr, a, 3005);
    addOne(nullptr, a, 3820);
    EXPECT_TRUE(byId->isOver());
    // Row 3820 names an id, and the buff of row 3822 has to survive it, so the dispel must not
    // reach beyond that id. Only 3821, which works by group, ends it, and the buff of row 3005
    // outlasts both.
    EXPECT_FALSE(byGroup->isOver());
    addOne(nullptr, a, 3821);
    EXPECT_TRUE(byGroup->isOver());
    EXPECT_FALSE(other->isOver());
}

// The immunity is read from buffs that are running on the target when a new one arrives. Row 3845
// refuses 3001 but lets 3002 through; row 3846 refuses 3822 by its group, 7, without naming its
// id.
TEST_F(BuffModelTest, ImmunitiesOfLiveBuffsRefuseByIdAndGroup) {
    addOne(nullptr, a, 3845);
    EXPECT_EQ(addOne(nullptr, a, 3001), nullptr);
    EXPECT_NE(addOne(nullptr, a, 3002), nullptr);
    addOne(nullptr, b, 3846);
    EXPECT_EQ(addOne(nullptr, b, 3822), nullptr);
}

// --- Adding ------------------------------------------------------------------------------------

TEST_F(BuffModelTest, OverlayTypes) {
    // 1: refused while one lives.
    EXPECT_NE(addOne(nullptr, a, 3801), nullptr);
    EXPECT_EQ(addOne(nullptr, a, 3801), nullptr);
    // 2: the old one ends (its end effect first), the new one lands.
    BuffModel* old2 = addOne(nullptr, b, 3802);
    BuffModel* new2 = addOne(nullptr, b, 3802);
    EXPECT_TRUE(old2->isOver());
    EXPECT_FALSE(new2->isOver());
    // Each buff of this row adds 10, so the value shows that the old one was undone: 100 + 10 - 10
    // + 10 = 110. Had the new one landed without the old one's end effect, the attack would be
    // 120.
    EXPECT_EQ(b->attack(), 110);
    // 3: replaced only by a larger value with a longer life.
    const FormulaEnv level1 = skillEnv(nullptr, 1), level2 = skillEnv(nullptr, 2);
    // The skill level in the environment feeds the row's formulas, so level 2 gives a larger value
    // and a longer life than level 1. Equal values do not replace each other, which keeps a
    // repeated cast at the same level from renewing the buff.
    BuffModel* old3 = addOne(nullptr, e, 3803, &level1);
    BuffModel* new3 = addOne(nullptr, e, 3803, &level2);
    ASSERT_NE(new3, nullptr);
    EXPECT_TRUE(old3->isOver());
    EXPECT_EQ(addOne(nullptr, e, 3803, &level2), nullptr) << "an equal value is refused";
    EXPECT_EQ(addOne(nullptr, e, 3803, &level1), nullptr);
    // 4: stacking values up to the limit.
    std::vector<double> values;
    // The new buff carries the sum so far, giving 10, 20 and 30. The fourth add would go past the
    // limit and returns null, which is why the loop tests the pointer before it reads the value.
    for (int i = 0; i < 4; ++i)
        if (BuffModel* s = addOne(nullptr, e2, 3804)) values.push_back(s->num());
    EXPECT_EQ(values, (std::vector<double>{10, 20, 30}));
    // 5: a count limit, values unchanged.
    values.clear();
    // Here the limit is on the number of buffs: two land with 10 each and the third is refused.
    // Compare the case above, where the value grows with each add.
    for (int i = 0; i < 3; ++i)
        if (BuffModel* s = addOne(nullptr, a, 3805)) values.push_back(s->num());
    EXPECT_EQ(values, (std::vector<double>{10, 10}));
}

TEST_F(BuffModelTest, UseLimitCountsPerSideAndRound) {
    EXPECT_NE(addOne(nullptr, a, 3830), nullptr);
    EXPECT_EQ(addOne(nullptr, b, 3830), nullptr) << "one per side and round";
    EXPECT_NE(addOne(nullptr, e, 3830), nullptr) << "the other side counts on its own";
    // The round's end, as the mode clears it.
    scene.gate->statsRecordTb.erase("buffUseLimit");
    // The use count sits in the gate's records and not in the buffs, so the test erases it by hand
    // before ending the round. Ending the buffs alone is a separate step and says nothing about
    // the limit.
    a->onRoundEnd();
    EXPECT_TRUE(a->liveBuffs().empty()) << "the round end ends every buff";
    EXPECT_NE(addOne(nullptr, b, 3830), nullptr);
}

// Both units hold a buff that turns debuffs back. The stun cast by e on a returns to e, and the
// mark fromReboundDebuff stops it there; otherwise the two would pass it back and forth without
// end. The add returns nothing because a, the unit aimed at, received no buff.
TEST_F(BuffModelTest, ADebuffTurnsBackToItsCasterOnce) {
    addOne(nullptr, a, 3124);
    addOne(nullptr, e, 3124);
    EXPECT_TRUE(add(e, a, Value(3101)).empty());
    EXPECT_FALSE(a->hasBuffState("stun"));
    EXPECT_TRUE(e->hasBuffState("stun")) << "not turned back a second time";
    EXPECT_TRUE(e->getBuffStateBuff("stun")->fromReboundDebuff);
    // Without a caster it is lost; a buff that is no debuff lands.
    EXPECT_TRUE(add(nullptr, a, Value(3101)).empty());
    EXPECT_FALSE(a->hasBuffState("stun"));
    EXPECT_NE(addOne(e, a, 3001), nullptr);
}

// The blindness is judged by the caster and not by the target: e can land no buff on a nor on
// itself, while a still lands one on e. It holds for helpful buffs too, as row 3001 only raises
// the attack.
TEST_F(BuffModelTest, ABlindCasterLandsNoBuffAtAll) {
    addOne(nullptr, e, 3123);
    EXPECT_EQ(addOne(e, a, 3001), nullptr);
    EXPECT_EQ(addOne(e, e, 3001), nullptr);
    EXPECT_NE(addOne(a, e, 3001), nullptr);
}

TEST_F(BuffModelTest, TheChanceRollLandsADrawAtMostTheChance) {
    for (int i = 0; i < 20; ++i) {
        // The probe is a copy of the scene's generator, so it foretells the next draw without
        // using it up. The comparison includes equality, as the rule does: a draw of exactly 0.3
        // lands.
        MyRandom probe = scene.myrandom;
        const bool lands = probe.random() <= 0.3;
        const size_t shown = texts(a).size();
        const uint64_t draws = scene.myrandom.draws();
        EXPECT_EQ(addOne(nullptr, a, 3848) != nullptr, lands);
        // One roll must cost one draw whether it lands or not. An extra or missing draw would
        // shift each later random result of the battle.
        EXPECT_EQ(scene.myrandom.draws(), draws + 1);
        EXPECT_EQ(texts(a).size(), shown + (lands ? 0 : 1));
        if (!lands) {
            EXPECT_EQ(texts(a).back(), "dikang");
        }
        // A fresh copy is needed, because the add above moved the scene's generator on by one draw
        // and the first probe no longer matches it.
        MyRandom quiet = scene.myrandom;
        const bool lands2 = quiet.random() <= 0.3;
        const size_t before = texts(a).size();
        EXPECT_EQ(addOne(nullptr, a, 3850) != nullptr, lands2);
        EXPECT_EQ(texts(a).size(), before) << "notShowDiKang 1 shows no resist text";
    }
}

TEST_F(BuffModelTest, RandPicksKOfTheListedIds) {
    const uint64_t draws = scene.myrandom.draws();
    std::vector<BuffModel*> got = add(nullptr, a, json(R"([{"rand": 1}, 3001, 3002, 3005])"));
    // Choosing one of three ids costs a single draw. A count of 0 adds nothing, and a count above
    // the length of the list, such as 5 for two ids, adds each id once instead of failing or
    // repeating.
    EXPECT_EQ(got.size(), 1u);
    EXPECT_EQ(scene.myrandom.draws(), draws + 1);
    EXPECT_TRUE(add(nullptr, a, json(R"([{"rand": 0}, 3001])")).empty());
    EXPECT_EQ(add(nullptr, b, json(R"([{"rand": 5}, 3001, 3002])")).size(), 2u);
    EXPECT_TRUE(add(nullptr, a, Value(99999)).empty()) << "an id without a row";
}

// A list adds its ids in order, however long it is; an entry that is no id keeps its place.
TEST_F(BuffModelTest, AListAddsEachOfItsIdsInOrder) {
    const std::vector<std::pair<const char*, std::vector<int64_t>>> cases = {
        {"3001", {3001}},
        {"[3001, 3002]", {3001, 3002}},
        {R"([3001, "x", 3002])", {3001, 3002}},
        {"[3001, 3002, 3005, 3001, 3002, 3005, 3001, 3002, 3005, 3001]",
         {3001, 3002, 3005, 3001, 3002, 3005, 3001, 3002, 3005, 3001}},
    };
    for (const auto& [list, ids] : cases) {
        // Inside these loops b is a buff and hides the fixture's unit of the same name. Ending
        // what the last case left keeps overlay rules and old buffs from affecting the next list.
        for (BuffModel* b : a->liveBuffs())
            b->over();
        std::vector<int64_t> landed;
        for (BuffModel* b : add(nullptr, a, json(list)))
            landed.push_back(b->cfgId);
        EXPECT_EQ(landed, ids) << list;
    }
    // A bond's first place is the first entry that is no table: a text there makes no master,
    // so the child keeps its chance of 0.
    std::vector<BuffModel*> bonded = add(nullptr, b, json(R"([{"bond": 1}, "x", 3812, 3811])"));
    ASSERT_EQ(bonded.size(), 1u);
    EXPECT_EQ(bonded[0]->cfgId, 3812);

    // One entry is a list of itself: an id lands, a table is an option record and adds nothing.
    const std::vector<std::pair<const char*, std::vector<int64_t>>> ones = {
        {"3001", {3001}}, {R"("3001")", {}}, {"[3001, 3002]", {}}, {R"({"rand": 1})", {}}};
    for (const auto& [entry, ids] : ones) {
        for (BuffModel* u : e->liveBuffs())
            u->over();
        // This entry point takes exactly one entry, so a list of two ids or an id written as text
        // adds nothing. What landed is read from the unit's live buffs, which is why they are
        // ended before each case.
        battle::targetAddOneBuff(nullptr, *e, json(entry));
        std::vector<int64_t> landed;
        for (BuffModel* u : e->liveBuffs())
            landed.push_back(u->cfgId);
        EXPECT_EQ(landed, ids) << entry;
    }
}

TEST_F(BuffModelTest, AddingArgumentsOfLevelsSkillEndsAndWords) {
    FormulaEnv env = skillEnv(a, 1);
    env.set("skillRealLevel", 8);  // the target is level 10
    using battle::evaluateBuffAddArgs;
    // The target's level matters: a skill of level 8 against level 10 has its chance lowered to
    // 0.9, while at level 12 the chance is 1. The environment is changed between the two calls, so
    // each call must read it anew.
    EXPECT_DOUBLE_EQ(evaluateBuffAddArgs(3843, env, Value(), Value(), e).prob.toNumber(), 0.9);
    env.set("skillRealLevel", 12);
    EXPECT_EQ(evaluateBuffAddArgs(3843, env, Value(), Value(), e).prob.toNumber(), 1);

    const battle::BuffAddArgs withSkill = evaluateBuffAddArgs(3844, env, Value());
    EXPECT_EQ(withSkill.lifeTime.toNumber(), 9999);
    EXPECT_TRUE(withSkill.delOnSkillEnd);
    BuffModel* ends = addOne(a, e, 3844, &env);
    EXPECT_TRUE(ends->delOnSkillEnd);
    // Rows give the life in seconds and the model keeps it in milliseconds: 9999 becomes 9999000.
    // The life is so long that in practice the skill's end, flagged by delOnSkillEnd, is what ends
    // the buff.
    EXPECT_EQ(ends->lifeTime, 9999000);

    // A word stays text unless it is one number token of the formula language.
    EXPECT_EQ(evaluateBuffAddArgs(3849, env, Value()).value, Value("inf"));
    EXPECT_EQ(evaluateBuffAddArgs(3105, env, Value()).value, Value("sheep"));
    // The whole text has to be one number token, so 0x10 is 16 but 12a is refused. General number
    // parsers often accept inf and nan as numbers; here they stay words, or a text argument would
    // turn into a number that spoils the sums.
    EXPECT_EQ(streval::numberToken("0x10"), 16);
    EXPECT_EQ(streval::numberToken("12a"), std::nullopt);
    EXPECT_EQ(streval::numberToken("nan"), std::nullopt);

    // Extra chance and life add to formula rows only.
    const Value extra = json(R"({"lifeTime": 2, "prob": 0.5})");
    // At level 1 the formula gives 1 second and the extra adds 2, so the life is 3. Row 3001 holds
    // plain numbers and keeps its 1 second whatever the extra says.
    EXPECT_EQ(evaluateBuffAddArgs(3803, env, extra).lifeTime.toNumber(), 3);
    EXPECT_EQ(evaluateBuffAddArgs(3001, env, extra).lifeTime.toNumber(), 1);
}

// A landed buff's formulas see the adder's skill names, or their defaults without a skill.
TEST_F(BuffModelTest, ALandedBuffKeepsItsAddersSkillNames) {
    // Reads the names back through the environment the buff builds for its own formulas, in the
    // order skillId, skillLevel, skillRealLevel, addPower. Checking the buff's fields alone would
    // miss a name that never reaches the formulas.
    auto names = [](const BuffModel& b) {
        const FormulaEnv env = b.getEnvData();
        std::vector<Value> out;
        for (const char* n : {"skillId", "skillLevel", "skillRealLevel", "addPower"})
            out.push_back(env.lookup(Symbol(n)));
        return out;
    };
    FormulaEnv env = skillEnv(a, 3, 1200);
    env.set("skillRealLevel", 5);
    env.set("addPower", 0.25);
    BuffModel* withSkill = addOne(a, e, 3001, &env);
    ASSERT_NE(withSkill, nullptr);
    EXPECT_EQ(names(*withSkill),
              (std::vector<Value>{Value(1200), Value(3), Value(5), Value(0.25)}));
    EXPECT_EQ(withSkill->skillLevel.toInt(1), 3);
    BuffModel* plain = addOne(nullptr, b, 3001);
    ASSERT_NE(plain, nullptr);
    // Without a skill the id is nil, the level is 1 and the other two are 0, so a formula that
    // uses the level or the power still finds a number.
    EXPECT_EQ(names(*plain), (std::vector<Value>{Value(), Value(1), Value(0), Value(0)}));
}

TEST_F(BuffModelTest, ASkillEndsItsEndWithSkillBuffs) {
    battle::Skill* skill = a->getSkillBySkillId(1000);
    ASSERT_NE(skill, nullptr);
    skill->startSkill(e);
    skill->addBuffsToTarget(*e, Value(3844), Value());
    ASSERT_TRUE(e->hasBuffCfgId(3844));
    // The row's life is 9999 seconds and no tick is run, so only the skill's end can have removed
    // the buff. The skill has to be started first, as it is the running skill that is ended.
    skill->onSkillEnd();
    EXPECT_FALSE(e->hasBuffCfgId(3844));
}

// The two buffs come from different rows and sit on different units of one side, so neither an id
// nor a holder links them, only the type. The enemy's target must name b afterwards: the end of
// the first buff must not wipe out what the second one set.
TEST_F(BuffModelTest, OnlyOneInFactionEndsTheTypeOnTheWholeSide) {
    BuffModel* first = addOne(nullptr, a, 3119);
    BuffModel* second = addOne(nullptr, b, 3847);
    EXPECT_TRUE(first->isOver());
    EXPECT_FALSE(second->isOver());
    EXPECT_EQ(e->fight.curSneerAtMeTarget, b);
}

TEST(FormatBuffDatas, ListsAndSingles) {
    EXPECT_EQ(battle::canonicalText(battle::formatBuffDatas(Value(7))), "{1=7}");
    EXPECT_EQ(battle::canonicalText(battle::formatBuffDatas(Value())), "{}");
    const Value list = makeList({1, 2});
    const Value copy = battle::formatBuffDatas(list);
    // A Value shares its table, so even a const one can be appended to, and a plain assignment
    // would have changed the list too. Callers may therefore edit the formatted list without
    // harming the row it came from.
    copy.asTable().append(3);
    EXPECT_EQ(list.asTable().length(), 2u) << "a copy, not the list";
}

// --- Queries, states and view actions ----------------------------------------------------------

TEST_F(BuffModelTest, QueriesSeeRunningBuffsInTheOrderOfAdding) {
    BuffModel* shield = addOne(nullptr, a, 3202);
    BuffModel* heavy = addOne(nullptr, a, 2);
    addOne(nullptr, a, 3822);
    EXPECT_EQ(a->getBuffByType("shield"), shield);
    EXPECT_EQ(a->getBuffByName("heavyHit"), heavy);
    EXPECT_TRUE(a->hasBuffName("heavyHit"));
    EXPECT_FALSE(a->hasBuffName(""));
    EXPECT_TRUE(a->hasBuffGroup(7));
    EXPECT_EQ(a->getBuffCount(3202), 1);
    // A buff counts if its id or its name matches: the shield matches by id 3202 and the other by
    // name, which makes 2. Without an id only the name is compared.
    EXPECT_EQ(a->getBuffCfgIdCount(3202, "heavyHit"), 2);
    heavy->over();
    EXPECT_EQ(a->getBuffCfgIdCount(std::nullopt, "heavyHit"), 0) << "ended buffs leave the map";
    EXPECT_EQ(a->getBuffByName("heavyHit"), nullptr);
    EXPECT_EQ(a->getBuffCount(2), 0);
    a->clearBuff({}, 3822);
    EXPECT_FALSE(a->hasBuffGroup(7));
    EXPECT_FALSE(shield->isOver()) << "a row id leaves other rows alone";
    EXPECT_TRUE(a->hasLiveBuffCfgId(Value("3202")));
}

TEST_F(BuffModelTest, BuffStateValuesSumTheRunningBuffs) {
    BuffModel* one = addOne(nullptr, a, 3211);
    BuffModel* two = addOne(nullptr, a, 3211);
    // The row gives 0.5, so changing one of the two to 0.3 makes the sum 0.8 and lets the later
    // check tell which of them is still running. The sum is read from the buffs at each call, so
    // the change needs no update.
    two->value = 0.3;
    EXPECT_DOUBLE_EQ(a->getBuffStateValue("reboundDamage"), 0.8);
    EXPECT_EQ(a->getBuffState("reboundDamage"), (std::vector<int64_t>{one->id, two->id}));
    EXPECT_EQ(a->getBuffStateBuff("reboundDamage"), one);
    const Symbol rebound = battle::buffState<"reboundDamage">();
    EXPECT_EQ(a->getBuffStateBuffs(rebound), (std::vector<BuffModel*>{one, two}))
        << "the interned name finds the state its text finds";
    EXPECT_FALSE(a->hasBuffState(battle::buffState<"shield">()));
    one->over();
    EXPECT_DOUBLE_EQ(a->getBuffStateValue("reboundDamage"), 0.3);
    // A given function replaces the buff's own value in the sum. Only one buff is running at this
    // point, so the result is 2 and not 4.
    EXPECT_DOUBLE_EQ(a->getBuffStateValue("reboundDamage", [](const BuffModel&) { return 2.0; }),
                     2);
    // The flag true lowers the state's count. The first call takes it from 1 to 0 although the
    // second buff still runs, since 999 is not its id; the second call must stop at 0, or the next
    // raise would only bring it back up to 0.
    a->setBuffStateRecord("reboundDamage", true, 999);
    a->setBuffStateRecord("reboundDamage", true, 999);
    EXPECT_FALSE(a->hasBuffState("reboundDamage")) << "never below 0";
    EXPECT_FALSE(a->hasBuffState(rebound));
}

// The quick bit comes from the name's id modulo 64, so two states can share one. Clearing it
// whenever a state ends would make the other look absent although its count is still above 0.
TEST_F(BuffModelTest, AStateSharingAnotherStatesQuickBitStaysLiveWhenTheOtherEnds) {
    const Symbol kept("stateKeptByTheTest");
    // Of 64 names interned in a row, one falls on the kept state's bit.
    Symbol sharing;
    for (int i = 0; i < 64 && sharing.empty(); ++i) {
        const Symbol s("stateSharingABit" + std::to_string(i));
        if (s.id() % 64 == kept.id() % 64 && !(s == kept)) sharing = s;
    }
    ASSERT_FALSE(sharing.empty());
    a->setBuffStateRecord(kept, false, 901);
    a->setBuffStateRecord(sharing, false, 902);
    a->setBuffStateRecord(sharing, true, 902);
    EXPECT_FALSE(a->hasBuffState(sharing));
    EXPECT_TRUE(a->hasBuffState(kept)) << "the shared bit stays set for the state still held";
    a->setBuffStateRecord(kept, true, 901);
    EXPECT_FALSE(a->hasBuffState(kept));
    EXPECT_FALSE(a->hasBuffState("stateKeptByTheTest"));
}

TEST_F(BuffModelTest, ViewActionsShowTheHighestPriority) {
    auto last = [this](size_t n) {
        std::vector<std::string> calls = spriteCalls(e, "setActionState");
        // Drops all but the last n calls. The smaller of n and the size is taken so that asking
        // for more calls than were made returns them all instead of stepping before the beginning.
        calls.erase(calls.begin(), calls.end() - std::min(n, calls.size()));
        return calls;
    };
    BuffModel* stun = addOne(nullptr, e, 3101);  // dizziness, 1 s
    EXPECT_EQ(last(1), std::vector<std::string>{"\"dizziness\" false nil"});
    BuffModel* frozen = addOne(nullptr, e, 3102);  // pause, 2 s
    EXPECT_EQ(last(1), std::vector<std::string>{"\"pause\" false nil"});
    // The frozen buff ages along with the stun on these ticks, so the later call only runs through
    // what is left of it. The end of the weaker action must not send the view back to standing.
    updatesUntilOver(e, stun);
    EXPECT_EQ(last(1), std::vector<std::string>{"\"pause\" false nil"}) << "still frozen";
    updatesUntilOver(e, frozen);
    // With no action left the view gets two calls, and their order matters: the animation is
    // resumed before the unit is put to stand.
    EXPECT_EQ(last(2), (std::vector<std::string>{"\"resume\" false nil", "\"stand\" false nil"}));
}

TEST_F(BuffModelTest, AHurtActionOutlastsAKnockBackWithoutAChange) {
    BuffModel* hurt = addOne(nullptr, a, 2);
    a->setBuffViewAction2(999, "hitBackAnis", false);
    // Forgets the calls made so far, so that only the removal of the knock back is judged. The
    // hurt action is still held and stays the one shown, so the view needs no new call.
    view->clear();
    a->setBuffViewAction2(999, "hitBackAnis", true);
    EXPECT_TRUE(spriteCalls(a, "setActionState").empty());
    hurt->over();
}

// The name is written into the caller's own table under "e" instead of a copy. Code that passes
// one table on to several events finds the last name in it.
TEST_F(BuffModelTest, CountEventCheckSetsTheEventNameInPlace) {
    Value args = makeTable();
    a->countEventCheck("skill", args);
    EXPECT_EQ(args.get("e"), Value("skill"));
}

TEST_F(BuffModelTest, SpecialStatesCountAndTimedStatesRunOut) {
    a->setSpecialState("nonsense");
    EXPECT_FALSE(a->hasSpecialState("nonsense"));
    a->initSpecialState("armor");
    a->setSpecialState("armor");
    a->setSpecialState("armor", true);
    EXPECT_TRUE(a->hasSpecialState("armor"));
    addOne(nullptr, a, 3101);
    BuffModel* second = addOne(nullptr, a, 3113);
    // Two rows raise the same state, so it is a count and not a flag. Ending one stun leaves 1 and
    // the unit still cannot act.
    EXPECT_EQ(a->specialState("cantAction"), 2);
    second->over();
    EXPECT_TRUE(a->hasSpecialState("cantAction")) << "two stuns: on until both lowered";

    b->addIntervalSpecialState("cantMove", 300);
    b->addIntervalSpecialState("cantSkill", 500);
    int moveEnd = 0, skillEnd = 0;
    // Records the first tick on which each state is gone; 40 ticks are enough, as 500 ms takes
    // about half of the 61 updates of one second. Both timers run on the same ticks, so the end of
    // the shorter one must not disturb the longer one.
    for (int n = 1; n <= 40; ++n) {
        tick(b);
        if (!moveEnd && !b->hasSpecialState("cantMove")) moveEnd = n;
        if (!skillEnd && !b->hasSpecialState("cantSkill")) skillEnd = n;
    }
    EXPECT_EQ(moveEnd, ticksFor(300));
    EXPECT_EQ(skillEnd, ticksFor(500));
    EXPECT_TRUE(b->buffs.intervalSpeStateTb.empty());
}

// Every pause reaches the view, but only the resume that brings the count to 0 does. The third
// resume has no pause to match and is dropped, so the result is two pause calls and one resume
// call.
TEST_F(BuffModelTest, AnimationPausesAreCounted) {
    a->pauseObjAni(true);
    a->pauseObjAni(true);
    a->pauseObjAni(false);
    EXPECT_TRUE(spriteCalls(a, "resumeAnimation").empty());
    a->pauseObjAni(false);
    a->pauseObjAni(false);
    EXPECT_EQ(spriteCalls(a, "pauseAnimation").size(), 2u);
    EXPECT_EQ(spriteCalls(a, "resumeAnimation").size(), 1u);
}

// Cut, not rounded: 12.9 percent gives a factor of 1.129, which becomes 1.12 and not 1.13. A speed
// of -150 would give a factor of -0.5 and is held at 0, so skill time can stand still but never
// run backwards.
TEST_F(BuffModelTest, AttackSpeedIsCutToTwoDecimals) {
    ObjectModel* fast = make(3, R"({"hp": 1000, "attackSpeed": 12.9})");
    EXPECT_DOUBLE_EQ(fast->fight.sklillUpdateDelta, game::FRAME_TICK * 1.12);
    ObjectModel* slow = make(4, R"({"hp": 1000, "attackSpeed": -150})");
    EXPECT_EQ(slow->fight.sklillUpdateDelta, 0);
    BuffModel* buff = addOne(nullptr, a, 3010);
    EXPECT_DOUBLE_EQ(a->fight.sklillUpdateDelta, game::FRAME_TICK * 1.12);
    EXPECT_DOUBLE_EQ(
        view->callsTo("sprite:" + a->body.viewKey, "setPlaySpeed").back().args[0].asNumber(), 1.12);
    buff->over();
    EXPECT_DOUBLE_EQ(a->fight.sklillUpdateDelta, game::FRAME_TICK);
}

// The share is added to what the unit has and does not replace it: half of 1000 is 500, the next
// round makes 1000, and a third stays at the maximum.
TEST_F(BuffModelTest, ARoundStartsWithItsShareOfMp) {
    ObjectModel* u = make(3, R"({"hp": 1000, "initMpPer": 50})");
    u->onNewRound();
    EXPECT_EQ(u->mpNow(), 500);
    u->onNewRound();
    EXPECT_EQ(u->mpNow(), 1000) << "clamped to the maximum";
    u->onNewRound();
    EXPECT_EQ(u->mpNow(), 1000);
}

TEST_F(BuffModelTest, OnceAttackRecordsAddOrMultiply) {
    a->addOnceAttackRecord("damageAddPer", 1.2, true);
    a->addOnceAttackRecord("damageAdd", 1.2, false);
    EXPECT_DOUBLE_EQ(*a->getOnceAttackRecord("damageAddPer"), 1.2);
    EXPECT_DOUBLE_EQ(*a->getOnceAttackRecord("damageAdd"), 1.2);
    a->addOnceAttackRecord("damageAddPer", 1.2, true);
    a->addOnceAttackRecord("damageAdd", 1.2, false);
    EXPECT_DOUBLE_EQ(*a->getOnceAttackRecord("damageAddPer"), 1.44);
    EXPECT_DOUBLE_EQ(*a->getOnceAttackRecord("damageAdd"), 2.4);
    a->clearOnceAttackRecord();
    // After clearing, the record is absent and not 0, so a reader has to handle the empty result
    // before using the number.
    EXPECT_EQ(a->getOnceAttackRecord("damageAdd"), std::nullopt);
    a->addSomeRecord("pskillAddAttr", 7, true);
    EXPECT_EQ(a->getSomeRecord("pskillAddAttr", 7), Value(true));
}

}  // namespace
