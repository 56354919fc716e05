// The buff effect types, family by family, over the sample buff rows: control, the shield
// intake, damage over time, healing and transfers, movement, and life and death.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "battle/buff/buff_effects.h"
#include "battle/buff/buff_fixture.h"
#include "battle/nesting.h"
#include "battle/skill/skill.h"
#include "config/tsv.h"
#include "log_capture.h"

namespace {

using battle::BuffModel;
using battle::FormulaEnv;
using battle::ObjectModel;
using battle::Point;
using namespace battle_test;

// Shares the units of BuffScene: a and b on side 1, e and e2 on side 2. The expected places follow
// from their starting x of 500 for a, 400 for b, 700 for e and 800 for e2, and most of the numbers
// from 1000 HP and an attack of 100.
class BuffEffectsTest : public BuffScene {
protected:
    // Hands the amount straight to beAttack, without the damage formula, so a hit of 60 costs
    // exactly 60 unless a buff steps in. The attacker is e unless another is given. Type 1 is the
    // physical kind and type 2 the magic kind.
    void hit(ObjectModel* target, double amount, int64_t dmgType = 1,
             ObjectModel* attacker = nullptr) {
        target->beAttack(attacker ? attacker : e, amount, makeMap({{"dmgType", dmgType}}));
    }
    // Runs one unit long enough for a push or a dash to finish. Other units do not move on by
    // this.
    void settle(ObjectModel* u, int ticks = 60) { tick(u, ticks); }
};

// --- Control -----------------------------------------------------------------------------------

TEST_F(BuffEffectsTest, ControlTypesRaiseTheirStatesAndTakeThemBack) {
    // Each row gives a buff, the states it raises, how many interruptions it counts and the shader
    // it puts on the sprite. Rows with an empty state list still act through an interruption or a
    // shader.
    const struct {
        int64_t id;
        std::vector<const char*> states;
        int interrupts;
        const char* shader;
    } cases[] = {
        {3101, {"cantAction"}, 1, nullptr},
        {3102, {"cantAction"}, 0, "frozen"},
        {3115, {"cantAction"}, 0, "stone"},
        {3116, {}, 0, "frozen"},
        {3103, {"cantAction", "cantBeChoosen"}, 1, nullptr},
        {3104, {"cantAction"}, 1, nullptr},
        {3114, {"cantAction"}, 1, nullptr},
        {3105, {"cantAction"}, 1, nullptr},
        {3106, {"cantAction"}, 0, nullptr},
        {3107, {}, 1, nullptr},
        {3108, {"cantMagicSkill"}, 0, nullptr},
        {3109, {"cantAttackSkill"}, 0, nullptr},
        {3110, {"beConfused"}, 0, nullptr},
        {3111, {"cantMove"}, 0, nullptr},
        {3112, {"noDamage", "noDebuff"}, 0, nullptr},
        {3113, {"cantAction"}, 0, nullptr},
        {3120, {"cantBeChoosen"}, 0, nullptr},
        {3121, {"cantAddMp"}, 0, nullptr},
        {3703, {}, 0, "frozen"},
    };
    for (const auto& c : cases) {
        // The recorded calls are dropped for each row, so the shader counts below belong to this
        // buff alone.
        view->clear();
        e->fight.curSkill = nullptr;  // nothing running to interrupt
        BuffModel* buff = addOne(a, e, c.id);
        ASSERT_NE(buff, nullptr) << c.id;
        for (const char* s : c.states)
            EXPECT_TRUE(e->hasSpecialState(s)) << c.id << " " << s;
        EXPECT_EQ(e->fight.beInterruptedCount, c.interrupts) << c.id;
        EXPECT_EQ(spriteCalls(e, "addShaderState").size(), c.shader ? 1u : 0u) << c.id;
        // Ending the buff by hand makes the rows independent of their durations.
        buff->over();
        scene.update(game::FRAME_TICK);
        for (int i = 0; i < 90; ++i)
            scene.update(game::FRAME_TICK);  // knock-ups land, a stagger recovers
        // Every state is checked, not just those of the row. States are counters, so one raised
        // twice and lowered once would stay at 1 and spoil the later rows.
        for (const std::string_view s : battle::kSpecialStateNames)
            EXPECT_EQ(e->specialState(s), 0) << c.id << " " << s;
        EXPECT_EQ(e->fight.beInterruptedCount, 0) << c.id;
        EXPECT_EQ(spriteCalls(e, "removeShaderState").size(), c.shader ? 1u : 0u) << c.id;
        // Some rows push or lift the unit. Putting it back gives each row the same start.
        e->motion.curPos = {700, 500};
        e->motion.curHeight = 0;
    }
}

TEST_F(BuffEffectsTest, AStaggerRecoversAfterTheHoldersStaggerTime) {
    BuffModel* stagger = addOne(a, e, 3107);  // 100 ms; stagger time 300 ms
    // The buff itself uses up 100 of the 300 ms, so the unit stays interrupted for another 200 ms
    // after it ends, which the loop counts in ticks.
    updatesUntilOver(e, stagger);
    int ticks = 0;
    while (e->fight.beInterruptedCount > 0 && ticks < 100) {
        scene.update(game::FRAME_TICK);
        ++ticks;
    }
    EXPECT_EQ(ticks, ticksFor(200));
}

TEST_F(BuffEffectsTest, SheepAndImprisonChangeTheFigure) {
    BuffModel* sheep = addOne(a, e, 3105);
    sheep->over();
    // The second call puts the unit's own figure back, so ending the buff undoes what the view
    // shows as well.
    EXPECT_EQ(spriteCalls(e, "changeAni"),
              (std::vector<std::string>{"\"sheep\" nil", "\"hero1\" nil"}));
    BuffModel* imprison = addOne(a, e, 3106);
    EXPECT_EQ(spriteCalls(e, "pauseAnimation").size(), 1u);
    imprison->over();
    EXPECT_EQ(spriteCalls(e, "resumeAnimation").size(), 1u);
}

TEST_F(BuffEffectsTest, KnockBacksMoveAlongTheCastersFacingAndBlowUpsLift) {
    // The push follows the caster's facing. With e turned to the left, a goes from 500 to 400.
    e->body.faceTo = -1;
    addOne(e, a, 3104);  // 100 px over 200 ms, rising 50
    EXPECT_EQ(a->specialState("cantMove"), 2) << "the move and the height motion";
    // Only changes of the counter are noted. The sequence 2, 1, 0 shows that the two motions end
    // on different ticks and that neither clears the state while the other is still running.
    std::vector<int> counts{2};
    for (int ticks = 0; a->hasSpecialState("cantMove") && ticks < 100; ++ticks) {
        tick(a);
        if (a->specialState("cantMove") != counts.back())
            counts.push_back(a->specialState("cantMove"));
    }
    EXPECT_EQ(counts, (std::vector<int>{2, 1, 0})) << "each lowers its own when it ends";
    EXPECT_DOUBLE_EQ(a->motion.curPos.x, 400);

    addOne(a, e2, 3103);  // up 150, no sideways move
    // The unit is back on the ground when the loop ends, so the highest point has to be caught on
    // the way.
    double top = 0;
    for (int i = 0; i < 60; ++i) {
        tick(e2);
        top = std::max(top, e2->motion.curHeight);
    }
    EXPECT_DOUBLE_EQ(e2->motion.curPos.x, 800);
    EXPECT_DOUBLE_EQ(top, 150);
    EXPECT_EQ(spriteCalls(e2, "aniShiver"), std::vector<std::string>{"500"});
}

TEST_F(BuffEffectsTest, SilenceInterruptsARunningMagicSkill) {
    // An own hero: enemies of this mode are monsters whose later skills need a higher quality.
    battle::Skill* magic = b->getSkillBySkillId(1200);  // damage type 2
    ASSERT_NE(magic, nullptr);
    b->fight.curSkill = magic;
    magic->startSkill(e);
    // The first buff blocks skills of the other damage type and must leave the running one alone.
    // The second blocks magic skills and has to stop it at once, not just forbid the next.
    addOne(e, b, 3109);  // disarm: physical only
    EXPECT_EQ(b->fight.curSkill, magic);
    EXPECT_EQ(b->fight.beInterruptedCount, 0);
    addOne(e, b, 3108);
    EXPECT_EQ(b->fight.beInterruptedCount, 1);
    EXPECT_TRUE(magic->isSkillOver());
}

TEST_F(BuffEffectsTest, BewitchAndTauntAndTransformation) {
    // While the buff lasts, the unit is listed under the caster's side, so target searches by
    // faction treat it as a friend of a. The end has to move it back.
    BuffModel* bewitch = addOne(a, e, 3117);
    EXPECT_EQ(e->identity.faction, 1);
    EXPECT_EQ(scene.getHerosMap(1).find(1001), e);
    bewitch->over();
    EXPECT_EQ(e->identity.faction, 2);

    // The holder becomes the forced target of both enemies, and ending the buff clears that again.
    BuffModel* taunt = addOne(nullptr, a, 3119);
    EXPECT_EQ(e->fight.curSneerAtMeTarget, a);
    EXPECT_EQ(e2->fight.curSneerAtMeTarget, a);
    taunt->over();
    EXPECT_EQ(e->fight.curSneerAtMeTarget, nullptr);

    BuffModel* card = addOne(nullptr, a, 3118);
    EXPECT_TRUE(a->body.inChangeCardState);
    card->over();
    EXPECT_FALSE(a->body.inChangeCardState);
}

TEST_F(BuffEffectsTest, AttributeChangesAccumulateAndComeBack) {
    BuffModel* per = addOne(nullptr, a, 3006);  // attack x 1.1
    EXPECT_DOUBLE_EQ(a->attack(), 110);
    // The value goes from 0.1 to 0.2, and the effect is then added on top of what it gave before:
    // 1 + 0.1 + 0.2 makes 130, not 120. The end takes back the whole sum.
    per->changebuffValue(0.1);
    EXPECT_DOUBLE_EQ(a->attack(), 130) << "a value change runs the effect again";
    per->over();
    EXPECT_DOUBLE_EQ(a->attack(), 100);

    // The speed ratio is compared with its earlier value, since it need not be zero before the
    // buff.
    const double speed = b->motion.tempSpeedRatio;
    BuffModel* all = addOne(nullptr, b, 3007);
    EXPECT_DOUBLE_EQ(b->motion.tempSpeedRatio, speed + 0.2);
    EXPECT_DOUBLE_EQ(b->attackSpeed(), 20);
    all->over();
    EXPECT_DOUBLE_EQ(b->motion.tempSpeedRatio, speed);
    EXPECT_DOUBLE_EQ(b->attackSpeed(), 0);

    BuffModel* scale = addOne(nullptr, b, 3009);
    // The size is read while the buff holds, because it shrinks back as soon as the buff ends.
    const double grown = b->body.scale;
    scale->over();
    EXPECT_GT(grown, b->body.scale);
}

// --- Shields -----------------------------------------------------------------------------------

TEST_F(BuffEffectsTest, AShieldAbsorbsUntilItBreaksAndPassesTheOverflow) {
    BuffModel* shield = addOne(nullptr, a, 3202);
    hit(a, 60);
    EXPECT_EQ(a->hpNow(), 1000);
    EXPECT_EQ(texts(a).back(), "xishou");
    // The first hit left 40 of the shield's 100. The second uses those up, breaks the shield and
    // takes the remaining 20 from the life.
    hit(a, 60);
    EXPECT_TRUE(shield->isOver());
    EXPECT_EQ(a->hpNow(), 980);
}

TEST_F(BuffEffectsTest, ShieldsOfTheHitsTypeComeBeforeShieldsOfEveryType) {
    BuffModel* magic = addOne(nullptr, a, 3201);
    BuffModel* all = addOne(nullptr, a, 3202);
    // A magic hit could be taken by either shield. The magic one goes first, from 100 to 40, and
    // the general one is saved.
    hit(a, 60, 2);
    EXPECT_EQ(magic->num(), 40);
    EXPECT_EQ(all->num(), 100);
    const std::vector<std::string> shown = texts(a);
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[shown.size() - 2], "txt_shield") << "the running text of the shield";
    EXPECT_EQ(shown.back(), "xishou");
    // For a physical hit the magic shield does not count, so this time the general shield pays the
    // 60.
    hit(a, 60, 1);
    EXPECT_EQ(magic->num(), 40);
    EXPECT_EQ(all->num(), 40);
}

TEST_F(BuffEffectsTest, TheIntakeRunsCapThenShieldThenHealShield) {
    a->setHP(900);
    BuffModel* cap = addOne(nullptr, a, 3204);     // 50 a hit
    BuffModel* shield = addOne(nullptr, a, 3202);  // 100
    BuffModel* heal = addOne(nullptr, a, 3203);    // 100
    // Cutting the shield to 30 lets a single hit reach all three stages. The cap turns 80 into 50,
    // the shield takes 30, and the last 20 lower the heal shield from 100 to 80 and raise the life
    // from 900 to 920.
    shield->value = 30;
    hit(a, 80);
    EXPECT_FALSE(cap->isOver()) << "a cap is not used up";
    EXPECT_TRUE(shield->isOver());
    EXPECT_EQ(heal->num(), 80);
    EXPECT_EQ(a->hpNow(), 920) << "the heal shield turns the 20 left into healing";
}

TEST_F(BuffEffectsTest, EachIntakeStageActsOnAUnitHoldingOnlyItsBuff) {
    // A hit asks only the stages of the states its target holds: each buff alone is asked.
    struct Case {
        const char* name;
        int64_t buffId;
        int64_t dmgType;
        double hpAfter;  // from 900, after a hit of 80
    };
    // A stage that was never asked would let the full 80 through and leave 820, which none of the
    // rows expects. The magic immunity row uses a hit of type 2, as it would ignore type 1.
    const Case cases[] = {
        {"shield", 3202, 1, 900},
        {"heal shield", 3203, 1, 980},
        {"cap", 3204, 1, 850},
        {"rebound shield", 3205, 1, 900},
        {"magic immunity", 3206, 2, 900},
        {"transfer", 3207, 1, 900},
    };
    addOne(nullptr, e2, 3208);  // the transfer's marked enemy
    int64_t id = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new unit for each row, so that no buff of an earlier row takes part in the hit.
        ObjectModel* u = make(id++, R"({"hp": 1000})");
        u->setHP(900);
        ASSERT_NE(addOne(nullptr, u, c.buffId), nullptr);
        hit(u, 80, c.dmgType);
        EXPECT_EQ(u->hpNow(), c.hpAfter);
    }
}

TEST_F(BuffEffectsTest, ImmunityAndInvincibility) {
    addOne(nullptr, a, 3206);  // magic hits
    hit(a, 100, 2);
    EXPECT_EQ(a->hpNow(), 1000);
    EXPECT_EQ(texts(a).back(), "immuneMagicAttack");
    // The immunity covers one damage type: the physical hit goes through in full.
    hit(a, 100, 1);
    EXPECT_EQ(a->hpNow(), 900);
    addOne(nullptr, b, 3112);
    hit(b, 100);
    EXPECT_EQ(b->hpNow(), 1000);
    EXPECT_EQ(texts(b).back(), "resist");
}

TEST_F(BuffEffectsTest, TransferredDamageSkipsTheHoldersGuards) {
    addOne(nullptr, e2, 3208);  // the marked enemy
    addOne(nullptr, a, 3112);   // invincible
    BuffModel* transfer = addOne(nullptr, a, 3207);
    ASSERT_FALSE(transfer->isOver());
    // The holder's invincibility stops its own loss but not the transfer. Half of the 100 still
    // goes to the marked enemy.
    hit(a, 100, 1, e);
    EXPECT_EQ(a->hpNow(), 1000);
    EXPECT_EQ(e2->hpNow(), 1000) << "at the marked unit's next update";
    tick(e2);
    EXPECT_EQ(e2->hpNow(), 950);
}

TEST_F(BuffEffectsTest, ReboundShieldsAbsorbAndReflect) {
    addOne(nullptr, a, 3205);
    hit(a, 40);
    EXPECT_EQ(a->hpNow(), 1000);
    // The reflected part is applied when the attacker is next updated. Of the 40 absorbed, half
    // comes back, so e drops to 980.
    tick(e);
    EXPECT_EQ(e->hpNow(), 980);
}

TEST_F(BuffEffectsTest, SharedShieldsDrawOnThePoolThroughTheirLinks) {
    // The pool sits on b, but a is covered through the link that the buff gives to its side.
    BuffModel* pool = addOne(nullptr, b, 3209);  // 150, links to side 1
    ASSERT_TRUE(a->hasBuffState("shareShieldLink"));
    hit(a, 100);
    EXPECT_EQ(a->hpNow(), 1000);
    EXPECT_EQ(pool->num(), 50);
    // 50 are left in the pool for a hit of 100, so a loses the other 50 and the pool ends.
    hit(a, 100);
    EXPECT_TRUE(pool->isOver());
    EXPECT_EQ(a->hpNow(), 950);
    EXPECT_FALSE(a->hasBuffState("shareShieldLink")) << "the pool's end ends the links";
    EXPECT_FALSE(b->hasBuffState("shareShieldLink"));
}

TEST_F(BuffEffectsTest, ABrokenShieldAbortsTheSkillThatAddedIt) {
    battle::Skill* skill = a->getSkillBySkillId(1000);
    a->fight.curSkill = skill;
    skill->startSkill(e);
    // The environment names skill 1000 as the source of the shield. That is how breaking the
    // shield finds the running skill to abort.
    const FormulaEnv env = skillEnv(a, 1, 1000);
    BuffModel* shield = addOne(a, a, 3219, &env);
    // 150 is more than the shield holds, so it is broken by damage and not by time, which is the
    // condition for the interruption.
    hit(a, 150);
    EXPECT_TRUE(shield->isOver());
    EXPECT_EQ(a->fight.beInterruptedCount, 1);
    // Run out of life, the same shield interrupts nothing.
    a->fight.beInterruptedCount = 0;
    a->fight.curSkill = skill = b->getSkillBySkillId(1000);
    BuffModel* expiring = addOne(b, b, 3219, &env);
    b->fight.curSkill = skill;
    skill->startSkill(e);
    // Here the shield ends by its duration with no hit at all, and b's skill goes on.
    updatesUntilOver(b, expiring);
    EXPECT_EQ(b->fight.beInterruptedCount, 0);
}

TEST_F(BuffEffectsTest, HitReactionsOnTheAttacker) {
    e->setHP(500);
    addOne(nullptr, e, 3213);  // life steal 0.5
    addOne(nullptr, a, 3211);  // rebound 0.5
    addOne(nullptr, a, 3212);  // counter 0.5 with a stun
    addOne(nullptr, a, 3220);  // counter 1
    addOne(nullptr, a, 3214);  // ice shield: a net
    // The number of draws is part of the battle's result: one draw more would shift all later
    // random values, and the same battle would no longer replay alike.
    const uint64_t draws = scene.myrandom.draws();
    hit(a, 100, 1, e);
    EXPECT_EQ(scene.myrandom.draws(), draws + 1) << "one pick for the counter with a list";
    tick(e);
    // 500 + 50 stolen - 50 reflected - 1.5 x the normal attack of 100.
    EXPECT_EQ(e->hpNow(), 350);
    EXPECT_TRUE(e->hasBuffCfgId(3113));
    EXPECT_TRUE(e->hasBuffCfgId(3111));
}

TEST_F(BuffEffectsTest, EachHitReactionActsWithItsBuffAlone) {
    // A hit asks for its reactions only where one of the two units holds their states.
    struct Case {
        const char* name;
        int64_t buffId;
        bool onAttacker;
        double attackerHpAfter;  // from 500, after a hit of 100 and its next update
        int64_t attackerGets;    // a buff the reaction gives the attacker, or 0
    };
    // With a hit of 100 the attacker gains 50 from its life steal, or loses 50 to the rebound, or
    // 100 to the full counter attack. The ice shield costs no life and gives a buff instead.
    const Case cases[] = {
        {"life steal", 3213, true, 550, 0},
        {"rebound", 3211, false, 450, 0},
        {"counter attack", 3220, false, 400, 0},
        {"ice shield", 3214, false, 500, 3111},
    };
    int64_t id = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObjectModel* target = make(id, R"({"hp": 1000, "attack": 100})");
        ObjectModel* attacker = make(1000 + id++, R"({"hp": 1000, "attack": 100})");
        attacker->setHP(500);
        // Life steal works from the attacker's side and the others from the target's. Each is put
        // on the unit whose hit or wound sets it off.
        ASSERT_NE(addOne(nullptr, c.onAttacker ? attacker : target, c.buffId), nullptr);
        hit(target, 100, 1, attacker);
        tick(attacker);
        EXPECT_EQ(attacker->hpNow(), c.attackerHpAfter);
        if (c.attackerGets != 0) {
            EXPECT_TRUE(attacker->hasBuffCfgId(c.attackerGets));
        }
    }
}

TEST_F(BuffEffectsTest, AReflectionCountsForTheUnitReflectingItWithOrWithoutAScreen) {
    e->setHP(500);
    addOne(nullptr, a, 3211);  // rebound 0.5
    // Reads the damage credited to a in the current round. A unit without an entry counts as 0, so
    // the lookup adds nothing to the record, and without a mode the round is 1.
    auto credited = [&] {
        const auto& round = scene.damageRecords[scene.gate ? scene.gate->curRound : 1];
        auto it = round.find(a->id);
        return it == round.end() ? 0.0 : it->second.damage.value_or(0);
    };
    hit(a, 100, 1, e);
    tick(e);
    EXPECT_EQ(e->hpNow(), 450);
    EXPECT_EQ(credited(), 50);
    // The credit must not depend on a view. The second reflection of 50 has to bring the total to
    // 100 just as the first brought it to 50.
    scene.vproxy.cleanView();  // headless: the reflected hit makes no record
    hit(a, 100, 1, e);
    tick(e);
    EXPECT_EQ(e->hpNow(), 400);
    EXPECT_EQ(credited(), 100);
}

TEST_F(BuffEffectsTest, LostHpHealsTheMarkedEnemiesOnce) {
    addOne(nullptr, e, 3208);
    addOne(nullptr, e2, 3208);
    e->setHP(500);
    e2->setHP(500);
    BuffModel* transfer = addOne(nullptr, a, 3215);
    // The 100 that a loses is given in full to each marked enemy, not split between them, when
    // they are next updated.
    hit(a, 100, 1, b);
    tick(e);
    tick(e2);
    EXPECT_EQ(e->hpNow(), 600);
    EXPECT_EQ(e2->hpNow(), 600);
    // It works once: the transfer ends, and the marks it used are removed.
    EXPECT_TRUE(transfer->isOver());
    EXPECT_FALSE(e->hasBuffCfgId(3208));
}

TEST_F(BuffEffectsTest, LockBloodKeepsOneHp) {
    addOne(nullptr, a, 3216);
    // The hit is five times the unit's life, so without the buff it would be deadly. The life
    // stops at 1 and the unit stays in the fight.
    hit(a, 5000);
    EXPECT_EQ(a->hpNow(), 1);
    EXPECT_FALSE(a->isDeath());
}

TEST_F(BuffEffectsTest, ABossGuardFallsWithTheComboCount) {
    BuffModel* guard = addOne(nullptr, e, 3217);
    ASSERT_TRUE(e->hasBuffCfgId(3218));
    // Each combo takes one from the guard's count. Two leave it standing, and the third ends it,
    // takes away the companion buff 3218 and leaves the boss stunned.
    guard->changebuffValue(-1);
    guard->changebuffValue(-1);
    EXPECT_FALSE(guard->isOver());
    guard->changebuffValue(-1);
    EXPECT_TRUE(guard->isOver());
    EXPECT_FALSE(e->hasBuffCfgId(3218));
    EXPECT_TRUE(e->hasBuffState("stun"));
}

TEST_F(BuffEffectsTest, ComboHitsAreScaledByComboDmgAdd) {
    addOne(nullptr, a, 3702);
    // The list in the hit's arguments marks it as a combo hit. The buff then raises 100 to 150.
    a->beAttack(e, 100, makeMap({{"calcComboAdd", makeList({"combo_break"})}}));
    EXPECT_EQ(a->hpNow(), 850);
}

// --- Damage over time --------------------------------------------------------------------------

TEST_F(BuffEffectsTest, DamageIsCappedByItsLimit) {
    addOne(e, a, 3301);
    EXPECT_EQ(a->hpNow(), 940);
    // The second row is run at skill level 2, where its limited damage comes to 40. The
    // environment is what carries the level into the formula.
    const FormulaEnv level2 = skillEnv(e, 2);
    addOne(e, b, 3302, &level2);
    EXPECT_EQ(b->hpNow(), 960);
}

TEST_F(BuffEffectsTest, DamageCalcUsesTheDamageFormula) {
    addOne(e, a, 3303);
    EXPECT_LT(a->hpNow(), 1000);
    // The record of round 1 under the caster's id must equal the life really lost, whatever the
    // formula gives.
    EXPECT_EQ(scene.damageRecords[1][1001].damage, 1000 - a->hpNow());
}

TEST_F(BuffEffectsTest, AreaEffectsHitTheCastersEnemiesNearTheHolder) {
    // The circle lies around the holder e, while enemies are judged from the caster a. So e2, 100
    // px away, is hit for 50 as well, and b is spared because it is on the caster's side.
    addOne(a, e, 3304);  // radius 300: e and e2
    EXPECT_EQ(e->hpNow(), 950);
    EXPECT_EQ(e2->hpNow(), 950);
    EXPECT_TRUE(e2->hasBuffCfgId(3113));
    EXPECT_EQ(b->hpNow(), 1000);
}

TEST_F(BuffEffectsTest, PoisonRepeatsOnItsInterval) {
    BuffModel* poison = addOne(e, a, 3305);
    // Three hits of 50 make up the 150: one when the buff is added and two on its interval.
    updatesUntilOver(a, poison);
    EXPECT_EQ(a->hpNow(), 850) << "the add and two repeats";
}

// --- Healing and transfers ------------------------------------------------------------------

TEST_F(BuffEffectsTest, HealsGrowWithCureEffectAndAreShared) {
    ObjectModel* healer = make(3, R"({"hp": 1000, "cureEffect": 20})");
    healer->motion.curPos = {300, 500};
    a->setHP(500);
    b->setHP(500);
    healer->setHP(500);
    // Buff 3402 has to be on a before the heal arrives, because it is what shares it. The heal of
    // 100 grows by the healer's cureEffect of 20 percent to 120, and b and the healer get half of
    // that, 60 each.
    addOne(nullptr, a, 3402);
    addOne(healer, a, 3401);
    EXPECT_EQ(a->hpNow(), 620);
    EXPECT_EQ(b->hpNow(), 560);
    EXPECT_EQ(healer->hpNow(), 560);
}

TEST_F(BuffEffectsTest, HealTurnedToDamageOrLimited) {
    a->setHP(500);
    // This buff turns the whole heal of 100 into a loss, so the life goes from 500 down to 400.
    addOne(nullptr, a, 3306);
    addOne(nullptr, a, 3401);
    EXPECT_EQ(a->hpNow(), 400);
    b->setHP(500);
    addOne(nullptr, b, 3307);
    addOne(nullptr, b, 3401);
    EXPECT_EQ(b->hpNow(), 500);
    // The flag in the arguments lets this healing pass the limit that stopped the heal above.
    b->resumeHp(100, makeMap({{"fromBuffEffect", true}}));
    EXPECT_EQ(b->hpNow(), 600);
}

TEST_F(BuffEffectsTest, HpAndMpTransfersTakeFromTheMarkedEnemy) {
    // The transfers look for an enemy with this mark and use it up. That is why e2 has to be
    // marked again for the second one.
    addOne(nullptr, e, 3208);
    a->setHP(200);
    // a gains exactly what e loses: 500 move over, from 1000 to 500 on one side and from 200 to
    // 700 on the other.
    addOne(b, a, 3403);
    EXPECT_EQ(e->hpNow(), 500);
    EXPECT_EQ(a->hpNow(), 700);
    EXPECT_FALSE(e->hasBuffCfgId(3208));

    addOne(nullptr, e2, 3208);
    e2->setMP(800);
    // Of the 800 MP half is taken, so both units end with 400.
    addOne(nullptr, a, 3404);
    EXPECT_EQ(e2->mpNow(), 400);
    EXPECT_EQ(a->mpNow(), 400);
}

TEST_F(BuffEffectsTest, MpEffects) {
    addOne(nullptr, a, 3405);
    EXPECT_EQ(a->mpNow(), 300);
    // With this state on the unit, the second gain of 300 is dropped and the value stays where it
    // was.
    addOne(nullptr, a, 3121);
    addOne(nullptr, a, 3405);
    EXPECT_EQ(a->mpNow(), 300) << "cantAddMp";
    e->setMP(500);
    b->setMP(0);
    addOne(b, e, 3406);  // the holder loses 100, the caster gains it
    EXPECT_EQ(e->mpNow(), 400);
    EXPECT_EQ(b->mpNow(), 100);
}

// --- Movement ----------------------------------------------------------------------------------

TEST_F(BuffEffectsTest, BlastPushesAndBlackHolePulls) {
    // Each unit is pushed 100 px away from the caster at 500, whatever its distance.
    addOne(a, a, 3501);  // e at 200 px, e2 at 300 px: both pushed right
    settle(e, 30);
    settle(e2, 30);
    EXPECT_DOUBLE_EQ(e->motion.curPos.x, 800);
    EXPECT_DOUBLE_EQ(e2->motion.curPos.x, 900);

    // The black hole starts from where the blast left the unit: e at 800 goes back to 700. The
    // pull ends after its 100 px, well short of the centre.
    addOne(a, a, 3502);  // centre 550: e at 250 px moves 100 toward it
    settle(e, 30);
    EXPECT_DOUBLE_EQ(e->motion.curPos.x, 700);
}

TEST_F(BuffEffectsTest, PullAndAbsorb) {
    // The caster stands at 500, so a unit kept 100 px away ends at 600.
    addOne(a, e, 3504);  // kept 100 px away from the caster
    settle(e, 30);
    EXPECT_DOUBLE_EQ(e->motion.curPos.x, 600);

    addOne(a, e2, 3503);  // 80 px toward the caster
    settle(e2, 30);
    EXPECT_DOUBLE_EQ(e2->motion.curPos.x, 720);
    EXPECT_EQ(e2->fight.beInterruptedCount, 1);
}

TEST_F(BuffEffectsTest, PositionExchanges) {
    addOne(b, a, 3505);
    EXPECT_DOUBLE_EQ(a->motion.curPos.x, 400);
    EXPECT_DOUBLE_EQ(b->motion.curPos.x, 500);
    addOne(nullptr, e2, 3208);
    // The second kind swaps with the marked enemy instead of the caster. By now a is at 400 from
    // the first swap, so that is where e2 goes.
    addOne(nullptr, a, 3506);
    EXPECT_DOUBLE_EQ(a->motion.curPos.x, 800);
    EXPECT_DOUBLE_EQ(e2->motion.curPos.x, 400);
    EXPECT_FALSE(e2->hasBuffCfgId(3208));
}

// Adds a running skill to the scene. A dash belongs to the skill that started it and ends with it,
// so without this setup the moves could not be followed to their ends.
class SkillMoveTest : public BuffEffectsTest {
protected:
    void SetUp() override {
        BuffEffectsTest::SetUp();
        skill = a->getSkillBySkillId(1000);
        a->fight.curSkill = skill;
        skill->startSkill(e);
        a->motion.curPosOnSkillStart = a->motion.curPos;  // as the cast records it
        a->motion.curFaceToOnSkillStart = a->body.faceTo;
    }
    // Starts a dash of skill 1000 toward e and returns where a stands after the given ticks. Calls
    // in a row build on each other, as nothing moves the unit back in between.
    Point dash(std::string_view move, int ticks = 40) {
        a->setSkillMove(1000, json(move), e);
        settle(a, ticks);
        return a->motion.curPos;
    }
    battle::Skill* skill = nullptr;
};

TEST_F(SkillMoveTest, DashModes) {
    // Mode 1 measures from the unit itself: 500 + 100 is 600. Mode 2 measures from the target: 700
    // - 150 is 550. Mode 4 ignores both and returns to the place stored when the cast began.
    EXPECT_DOUBLE_EQ(dash(R"({"mode": 1, "t": 500, "offx": 100, "offy": 10})").x, 600);
    EXPECT_DOUBLE_EQ(a->motion.curPos.y, 510);
    EXPECT_DOUBLE_EQ(dash(R"({"mode": 2, "t": 500, "offx": -150})").x, 550);
    EXPECT_EQ(a->body.faceTo, 1);
    EXPECT_DOUBLE_EQ(dash(R"({"mode": 4, "t": 500})").x, 500) << "back where the cast began";
    // Mode 3 aims at the edge of the screen area, so x comes from the mode's map functions. Its y
    // is a place on the map, not an offset.
    const Point edge = dash(R"({"mode": 3, "t": 500, "offx": 0, "offy": 400})");
    EXPECT_DOUBLE_EQ(edge.x, scene.gate->getPosXInBattleArea(scene.gate->getScreenPos(false), 120));
    EXPECT_DOUBLE_EQ(edge.y, 400);
}

TEST_F(SkillMoveTest, ADashStopsWhenItsSkillEnds) {
    a->setSkillMove(1000, json(R"({"mode": 1, "t": 1000, "offx": 300})"), e);
    // Ten ticks are a small part of the 1000 ms, so the dash is still on its way when the skill
    // ends.
    settle(a, 10);
    skill->onSkillEnd();
    const double x = a->motion.curPos.x;
    settle(a, 30);
    EXPECT_DOUBLE_EQ(a->motion.curPos.x, x);
    // The full dash would have reached 500 + 300. Staying below 800 shows it was really cut short
    // and had not just finished.
    EXPECT_LT(x, 800);
}

TEST_F(SkillMoveTest, ATrackingDashReAimsEveryStepTenTimes) {
    a->setSkillMove(1000, json(R"({"mode": 5, "t": 1000, "offx": -100})"), e);
    // The move is set while the target is still at 700, which gives 100 px in 1000 ms. With the
    // target at 900 the goal becomes 800, and at the same speed those 300 px take about three
    // seconds, so 300 ticks are enough.
    e->motion.curPos.x = 900;  // the target walks away
    settle(a, 300);            // at the speed fixed at the start: 100 px/s
    std::vector<battle::ViewCall> moves =
        view->callsTo("sprite:" + a->body.viewKey, "setAniMoveToPos");
    // Calls without arguments are left out of the count, since they aim at nothing.
    const auto aimed = std::count_if(moves.begin(), moves.end(),
                                     [](const battle::ViewCall& c) { return !c.args.empty(); });
    EXPECT_EQ(aimed, 11) << "the first aim and ten re-aims";
    EXPECT_DOUBLE_EQ(a->motion.curPos.x, 800);
}

TEST_F(SkillMoveTest, BlinksInFrontOfOrBehindTheTarget) {
    e->body.faceTo = -1;
    // The target faces left, so in front of it is 700 - 100. Behind it is 700 + 100, where a has
    // to turn left to look at it.
    a->flashToTarget(Value(1), e, json(R"({"offObjX": 100})"));
    EXPECT_DOUBLE_EQ(a->motion.curPos.x, 600);
    a->flashToTarget(Value(2), e, makeTable());
    EXPECT_DOUBLE_EQ(a->motion.curPos.x, 800);
    EXPECT_EQ(a->body.faceTo, -1);
    // Type 0 needs no target: it restores the place and the facing stored at the start of the
    // cast.
    a->flashToTarget(Value(0), nullptr, makeTable());
    EXPECT_DOUBLE_EQ(a->motion.curPos.x, 500);
    EXPECT_EQ(a->body.faceTo, 1);
    e->motion.curPos.x = 5000;
    // An empty table falls back to the same distance of 100, so the unit lands at 4900.
    a->flashToTarget(Value(1), e, makeTable());
    EXPECT_DOUBLE_EQ(a->motion.curPos.x, 4900) << "a blink is not clamped";
}

// --- Life and death ----------------------------------------------------------------------------

TEST_F(BuffEffectsTest, RebirthTriesItsBuffsInOrderWithTheirDraws) {
    BuffModel* chance = addOne(nullptr, a, 3601);  // 0.5, half HP
    BuffModel* once = addOne(nullptr, a, 3602);    // once, full HP
    a->setDead(e);
    for (int attempt = 0; attempt < 4; ++attempt) {
        // The copy draws the same next number as the scene but leaves the scene's generator
        // untouched, so the test knows the outcome before canReborn is called.
        MyRandom probe = scene.myrandom;
        const bool first = probe.random() <= 0.5;
        const uint64_t draws = scene.myrandom.draws();
        const bool again = a->canReborn();
        // One draw per attempt, also when the second buff has already been used. It has no chance
        // of its own and adds no draw.
        EXPECT_EQ(scene.myrandom.draws(), draws + 1);
        if (first) {
            EXPECT_TRUE(again);
            EXPECT_EQ(a->life.rebornInfoTb.getInt("buffCntId"), chance->id);
            EXPECT_DOUBLE_EQ(a->life.rebornInfoTb.getNumber("rebornHp"), 0.5);
            EXPECT_DOUBLE_EQ(a->life.rebornInfoTb.getNumber("rebornMp"), 0.1);
        } else if (once->buffArgs.getInt("rebornCount") >= 0 && again) {
            EXPECT_EQ(a->life.rebornInfoTb.getInt("buffCntId"), once->id);
        }
    }
    // The single use is spent when a draw of the first buff fails. The check therefore relies on
    // the scene's seed giving at least one failure in the four attempts.
    EXPECT_EQ(once->buffArgs.getInt("rebornCount"), 0);
}

TEST_F(BuffEffectsTest, ARebornUnitRisesWithItsShares) {
    addOne(nullptr, a, 3602);
    a->setDead(e);
    // Rising takes time, so the scene is stepped until the unit is no longer dead, with a limit in
    // case it stays down.
    stepUntil(
        scene, [&] { return !a->isDeath(); }, 400);
    EXPECT_EQ(a->hpNow(), 1000);
    EXPECT_FALSE(a->isRealDeath());
    // The one rebirth is used up, so the second death has to be final.
    a->setDead(e);
    stepUntil(
        scene, [&] { return a->isRealDeath(); }, 400);
}

TEST_F(BuffEffectsTest, LastWordsAndKillingBuffs) {
    addOne(nullptr, a, 3603);
    EXPECT_EQ(a->life.lastWordsTime, 1500);

    addOne(nullptr, e, 3607);  // immuneKillTarget does not stop it
    // The kill is carried out at the target's next update, hence no death straight after the buff
    // is added. The killer recorded is the caster b with id 2, not the unit holding the buff.
    addOne(b, e, 3604);
    EXPECT_FALSE(e->isDeath());
    tick(e);
    EXPECT_TRUE(e->isDeath());
    EXPECT_EQ(e->life.deathKillerInfo.get("attackerId"), Value(2));
    const auto shown = view->callsTo("mainarea", "onShowHeadNumber");
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().args[1], Value(999999));

    BuffModel* suicide = addOne(nullptr, e2, 3605);
    updatesUntilOver(e2, suicide);
    EXPECT_TRUE(e2->isDeath());
    // A unit that dies by its own buff is named as its own killer.
    EXPECT_EQ(e2->life.deathKillerInfo.get("attackerId"), Value(1002));
}

TEST_F(BuffEffectsTest, ATeammateRevivalIsCountedOnTheReviver) {
    b->setDead(e);
    // The right to rise is noted on both units: the reviver a carries the count, and b remembers
    // the reviver's id. Asking b whether it can rise then takes one from the count of a, so the
    // question may not be asked twice.
    addOne(a, b, 3606);
    EXPECT_EQ(a->life.fuhuoTeammateTimes, 1);
    EXPECT_EQ(b->life.myEnrenInfoTb.get("enren"), Value(1));
    EXPECT_TRUE(b->canTemateFuhuo());
    EXPECT_EQ(a->life.fuhuoTeammateTimes, 0);
    EXPECT_FALSE(b->canTemateFuhuo()) << "the count is used up";
}

TEST_F(BuffEffectsTest, ConditionsAndCountDowns) {
    // The same buff row gives 3002 at level 1 and 3001 at level 2, so the level in the environment
    // decides which branch is taken.
    const FormulaEnv level1 = skillEnv(nullptr, 1), level2 = skillEnv(nullptr, 2);
    addOne(nullptr, a, 3608, &level1);
    EXPECT_TRUE(a->hasBuffCfgId(3002));
    addOne(nullptr, b, 3608, &level2);
    EXPECT_TRUE(b->hasBuffCfgId(3001));

    BuffModel* countDown = addOne(nullptr, e, 3609);
    // The follow-up buff comes with the end of the count-down, even when the end is forced before
    // its time.
    countDown->over();  // dispelled early
    EXPECT_TRUE(e->hasBuffCfgId(3113));
}

TEST_F(BuffEffectsTest, ABuffThatAddsItselfIsBoundedNotRecursedForever) {
    test::LogCapture log;
    // Each copy adds the next from inside its own start. The nesting limit stops the chain, and
    // the copies made up to then stay on the unit, so their number equals the limit.
    addOne(nullptr, a, 3851);
    EXPECT_EQ(a->getBuffCount(3851), battle::kMaxNestedTriggers);
    EXPECT_EQ(log.count(LogLevel::Error, "nested deeper"), 1u);
}

TEST(BuffEffectTable, EverySampleRowHasAKnownTypeAndEveryTypeASampleRow) {
    // The store holds just the sample rows and is put back at the end of the test.
    fixture::ScopedStore store(fixture::Tables{}, fixture::Tables{{"buff", shippedBuffRows()}});
    std::set<std::string> sampled;
    tsv::data("buff").asTable().forEach([&](const Value& id, const Value& row) {
        const std::string type = row.getString("buffType");
        sampled.insert(type);
        // A type without a handler is accepted if it is a mark, which other effects look up on the
        // unit.
        const bool known = battle::buffHandlerOf(type) != nullptr || battle::isMarkBuffType(type);
        EXPECT_TRUE(known) << "buff " << id.describe() << ": " << type;
    });
    // The other direction covers the types with a handler. A new handler needs a sample row before
    // this passes.
    for (std::string_view type : battle::buffHandlerTypes())
        EXPECT_TRUE(sampled.contains(std::string(type))) << type << " has no sample row";
}

}  // namespace
