// Skill combos: the combo check on a target carrying a combo's buff (multipliers, weather, combo
// buffs, the boss shield, a blinded caster), the combo outcome of a node's hit, and the follow-ups
// (the strike on the target's nearest teammate, the transfer of the node's effects).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/battle_fixture.h"
#include "battle/buff/add_buffs.h"
#include "battle/buff/buff_model.h"
#include "battle/skill/skill.h"

namespace {

using battle::ObjectModel;
using namespace battle_test;

// Buff 50 is named "combo_break", 3208 "marked"; 3701 adds 0.5 to the combo "combo_break".
constexpr std::string_view kCombos = R"({
    "1": {"name": "combo_wind", "comboNeed": "combo_break", "comboDamageAdd": 1.5},
    "2": {"name": "combo_break", "comboNeed": "combo_break", "comboDamageAdd": 2},
    "3": {"name": "combo_water", "comboNeed": "marked", "comboDamageAdd": 4},
    "4": {"name": "combo_del", "comboNeed": "combo_break", "comboStateBuffDel": 1,
          "comboBuff": [3116, 3803], "comboDamageCrit": 1,
          "comboEffect": {"res": "eff_combo", "action": "hit"}},
    "5": {"name": "boom_near", "comboNeed": "combo_break", "otherTargetsBoom": [0, 77]},
    "6": {"name": "boom_far", "comboNeed": "combo_break", "otherTargetsBoom": [100, "skillLevel * 10"]},
    "7": {"name": "trans", "comboNeed": "combo_break", "otherTargetsTrans": 1}
})";

// Replaces the combo table with the rows above before the scene is built, then places a caster at
// x 500 and a target at x 1000. Both have 100000 HP, so repeated hits do not fell them. Tests
// build their own Skill on the caster to choose its level and call the combo steps directly.
class ComboTest : public BattleStore {
protected:
    void SetUp() override {
        BattleStore::SetUp();
        setDataTable("skill_combo", kCombos);
        scene.init(battleData(12, {}, {}), battle::ViewProxy(view));
        caster = make(1, 100000);
        caster->motion.curPos = {500, 500};
        target = make(1001, 100000);
        target->motion.curPos = {1000, 500};
    }
    // A unit without crit, dodge or defence, so its damage is the same on every hit.
    ObjectModel* make(int64_t id, double hp) {
        // As in the card built here, hp and attack are the only attributes given. Ids above 1000
        // go to side 2.
        Value card = heroCard(id, id > 1000 ? 2 : 1);
        card.set("dataTb", makeMap({{"hp", hp}, {"attack", 100}}));
        ObjectModel* u = scene.gate->createRoleObjAndInit(id, card);
        EXPECT_NE(u, nullptr);
        return u;
    }
    static void give(ObjectModel* u, int64_t buffId) {
        battle::targetAddOneBuff(nullptr, *u, Value(buffId));
    }
    // The target's HP lost to one call.
    template <class F>
    double lost(ObjectModel* u, F&& f) {
        // A plain difference, so a call that heals the unit gives a negative result.
        const double before = u->hpNow();
        f();
        return before - u->hpNow();
    }

    battle::Scene scene;
    Ref<battle::RecordingBattleView> view = makeRef<battle::RecordingBattleView>();
    ObjectModel* caster = nullptr;
    ObjectModel* target = nullptr;
};

// Each fired combo multiplies the running factor, and an extra from a buff is added right after
// its combo, so order matters. With buff 3701, [1, 2] gives 1.5 * 2 + 0.5 = 3.5, but [2, 1] gives
// (2 + 0.5) * 1.5 = 3.75. The weather's 2 for combo_wind makes 1.5 * 2 * 2 = 6. Names are listed
// for ids that have a row, fired or not, and a single number works like a list of one.
TEST_F(ComboTest, FiredCombosMultiplyInTheOrderGiven) {
    struct Case {
        const char* ids;
        std::vector<int64_t> buffs;
        const char* weather;
        double per;
        const char* fired;
        const char* names;  // "null" when no listed id has a row
    };
    const std::vector<Case> cases{
        {"[1, 2]", {50}, "{}", 3, "[1, 2]", R"(["combo_wind", "combo_break"])"},
        {"[1, 2]", {50, 3701}, "{}", 3.5, "[1, 2]", R"(["combo_wind", "combo_break"])"},
        {"[2, 1]", {50, 3701}, "{}", 3.75, "[2, 1]", R"(["combo_break", "combo_wind"])"},
        {"[1, 3]", {50}, "{}", 1.5, "[1]", R"(["combo_wind", "combo_water"])"},
        {"[3, 99]", {50}, "{}", 1, "[]", R"(["combo_water"])"},
        {"[99]", {50}, "{}", 1, "[]", "null"},
        {"[1, 2]", {}, "{}", 1, "[]", R"(["combo_wind", "combo_break"])"},
        {"1", {50}, "{}", 1.5, "[1]", R"(["combo_wind"])"},
        {"[1, 2]",
         {50},
         R"({"comboDamageAdd": {"combo_wind": 2}})",
         6,
         "[1, 2]",
         R"(["combo_wind", "combo_break"])"},
    };
    battle::Skill skill(&scene, caster, 1000, 1);
    int64_t id = 1001;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ids) + " " + c.weather + " " + std::to_string(c.buffs.size()));
        // A new unit per case, so buffs from earlier cases do not count. The id is raised first
        // because 1001 already belongs to the fixture's target.
        ObjectModel* t = make(++id, 1000);
        for (int64_t b : c.buffs)
            give(t, b);
        scene.gate->weatherCfg = json(c.weather);
        const Value info = skill.onSkillComboEffect(*t, json(c.ids));
        EXPECT_DOUBLE_EQ(info.getNumber("comboAddPer"), c.per);
        EXPECT_EQ(info.get("isComboDmgCrit"), Value(false));
        EXPECT_EQ(battle::canonicalText(info.get("comboIds")),
                  battle::canonicalText(json(c.fired)));
        EXPECT_EQ(battle::canonicalText(info.get("calcComboAdd")),
                  battle::canonicalText(json(c.names)));
    }
}

// Combo 4 has all the side effects at once: it removes the needed buff, adds 3116 and 3803, shows
// an effect and makes the hit critical. The second case lets the weather lengthen the life of 3803
// from 1000 to 3000 ms.
TEST_F(ComboTest, AFiredComboEndsItsNeedAddsItsBuffsShowsItsEffectAndMarksTheHitCritical) {
    battle::Skill skill(&scene, caster, 1000, 1);
    // Gives -1 when the unit has no such live buff, a value that matches none of the expected
    // lives.
    auto lifeOf = [](ObjectModel* u, int64_t cfgId) {
        for (battle::BuffModel* b : u->liveBuffs())
            if (b->cfgId == cfgId) return b->lifeTime;
        return -1.0;
    };
    struct Case {
        const char* weather;
        double life;  // ms of buff 3803, whose life is the formula skillLevel
    };
    int64_t id = 1001;
    for (const Case& c :
         std::vector<Case>{{"{}", 1000}, {R"({"comboBuffTimeAdd": {"combo_del": 2}})", 3000}}) {
        SCOPED_TRACE(c.weather);
        ObjectModel* t = make(++id, 1000);
        // Given twice, so that removing just one buff of the name would be noticed.
        give(t, 50);
        give(t, 50);
        scene.gate->weatherCfg = json(c.weather);
        const Value info = skill.onSkillComboEffect(*t, Value(4));
        EXPECT_EQ(info.get("isComboDmgCrit"), Value(true));
        EXPECT_FALSE(t->hasBuffName("combo_break")) << "every buff of the needed name ends";
        EXPECT_TRUE(t->hasBuffState("wet"));
        EXPECT_EQ(lifeOf(t, 3803), c.life);
        EXPECT_EQ(view->callsTo("sprite:" + t->body.viewKey, "showComboEffect").size(), 1u);
    }
}

// Buff 3123 on the caster stops the check before it changes anything. Combo 4 would otherwise
// remove the target's buff and make it wet, and the shield would lose a point, so all three are
// checked to be unchanged.
TEST_F(ComboTest, ABlindedCasterGetsNoComboOutcome) {
    battle::Skill skill(&scene, caster, 1000, 1);
    give(caster, 3123);
    give(target, 50);
    give(target, 3217);
    const double shield = target->getBuffByType("jtBossShield")->num();
    EXPECT_TRUE(skill.onSkillComboEffect(*target, json("[4, 2]")).isNil());
    EXPECT_TRUE(target->hasBuffName("combo_break"));
    EXPECT_FALSE(target->hasBuffState("wet"));
    EXPECT_EQ(target->getBuffByType("jtBossShield")->num(), shield);
}

TEST_F(ComboTest, TheBossShieldBreaksOnTheThirdCombo) {
    battle::Skill skill(&scene, caster, 1000, 1);
    give(target, 3217);
    battle::BuffModel* shield = target->getBuffByType("jtBossShield");
    ASSERT_NE(shield, nullptr);
    (void)skill.onSkillComboEffect(*target, Value(1));
    EXPECT_EQ(shield->num(), 3) << "no combo fired";
    // Before this buff no combo could fire and the shield stayed at 3. Combo 1 does not remove the
    // buff it needs, so one is enough for all three rounds.
    give(target, 50);
    for (int combo = 1; combo <= 3; ++combo) {
        SCOPED_TRACE(combo);
        EXPECT_FALSE(shield->isOver());
        (void)skill.onSkillComboEffect(*target, Value(1));
        // Each call that fires a combo takes one point: 2, 1, then 0, at which the shield ends.
        EXPECT_EQ(shield->num(), 3 - combo);
    }
    EXPECT_TRUE(shield->isOver());
    EXPECT_FALSE(target->hasBuffCfgId(3218)) << "its damage guard ends with it";
    EXPECT_TRUE(target->hasBuffState("stun"));
}

TEST_F(ComboTest, ANodesHitCarriesTheComboOutcomeAndItsFollowUps) {
    battle::Skill skill(&scene, caster, 1000, 1);
    ObjectModel* plainTarget = make(1002, 100000);
    plainTarget->motion.curPos = {1200, 500};
    // The loss of a unit without buffs serves as the measure for the hit with combos.
    const double plain = lost(
        plainTarget, [&] { skill.onNodeTriggerTargets(json(R"({"damage": 1})"), {plainTarget}); });
    ASSERT_GT(plain, 0);
    give(target, 50);
    give(target, 3701);
    const double combo = lost(target, [&] {
        skill.onNodeTriggerTargets(json(R"({"damage": 1, "combo": [1, 2]})"), {target});
    });
    // The factor is 1.5 * 2 + 0.5. The plain loss was floored by less than 1 before being
    // multiplied here, so the two sides can differ by up to 3.5.
    EXPECT_NEAR(combo, plain * 3.5, 3.5) << "3.5 times the damage before it is floored";

    // A node without damage runs its combos all the same.
    skill.onNodeTriggerTargets(json(R"({"combo": 4})"), {target});
    EXPECT_FALSE(target->hasBuffName("combo_break"));

    // The strike follows on the caster's next update.
    ObjectModel* mate = make(1003, 1000);
    mate->motion.curPos = target->motion.curPos;
    // Combo 4 has just removed this buff from the target, and combo 5 needs it to fire.
    give(target, 50);
    skill.onNodeTriggerTargets(json(R"({"combo": 5})"), {target});
    // The mate stands on the target and is still untouched, since the strike is only queued by the
    // node; the caster's update carries it out.
    EXPECT_EQ(mate->hpNow(), 1000);
    caster->update(game::FRAME_TICK);
    EXPECT_EQ(mate->hpNow(), 1000 - 77);
}

// Combo 5 reaches 0 px and deals 77, so only the teammate on the same spot is in range. Combo 6
// reaches 100 px and deals skillLevel * 10, which is 30 at level 3. All three teammates are then
// in range, yet one is struck: the nearest that is still alive.
TEST_F(ComboTest, TheStrikeReachesTheNearestLivingTeammateWithinItsDistance) {
    struct Case {
        int64_t comboId;
        int64_t level;
        bool nearestFallen;
        std::vector<double> lost;  // by the teammates at 0, 30 and 60 px
    };
    const std::vector<Case> cases{
        {5, 1, false, {77, 0, 0}}, {6, 3, false, {30, 0, 0}}, {6, 3, true, {0, 30, 0}}};
    int64_t id = 1001;
    double x = 700;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.comboId) + (c.nearestFallen ? " fallen" : ""));
        battle::Skill skill(&scene, caster, 1000, c.level);
        ObjectModel* t = make(++id, 1000);
        // Moves each case 300 px further on, beyond the 100 px reach, so teammates left over from
        // earlier cases cannot be chosen.
        t->motion.curPos = {x += 300, 800};
        std::vector<ObjectModel*> mates;
        for (double dx : {0.0, 30.0, 60.0}) {
            mates.push_back(make(++id, 1000));
            mates.back()->motion.curPos = {t->motion.curPos.x + dx, t->motion.curPos.y};
        }
        if (c.nearestFallen) mates[0]->setHP(0);
        give(t, 50);
        skill.onSkillComboEffect2Others(*t, makeList({c.comboId}), Value());
        // The strike waits for the caster's update, so the losses can be read only after it.
        caster->update(game::FRAME_TICK);
        std::vector<double> got;
        // A fallen unit counts as 0, because its missing HP came from setHP and not from the
        // strike.
        for (ObjectModel* m : mates)
            got.push_back(m->isAlreadyDead() ? 0 : 1000 - m->hpNow());
        EXPECT_EQ(got, c.lost);
    }
}

// Each run of 200 ms passes the node's hit to one more teammate that has the buff. With 1 HP each,
// the number of fallen units shows how many were reached: it grows by one up to six and then
// stays, although a seventh is waiting.
TEST_F(ComboTest, ATransferReachesAtMostSixUnitsOnePerRunNeverTwice) {
    battle::Skill skill(&scene, caster, 1000, 1);
    give(target, 50);
    // Seven teammates in a row behind the target, each falling to one hit.
    std::vector<ObjectModel*> mates;
    for (int64_t i = 1; i <= 7; ++i) {
        mates.push_back(make(1001 + i, 1));
        mates.back()->motion.curPos = {target->motion.curPos.x + 20.0 * static_cast<double>(i),
                                       500};
        give(mates.back(), 50);
    }
    auto fallen = [&] {
        int n = 0;
        for (ObjectModel* m : mates)
            n += m->isAlreadyDead();
        return n;
    };
    const Value node = json(R"({"damage": 1})");
    skill.onSkillComboEffect2Others(*target, makeList({7}), node);
    std::vector<int> perRun;
    // Goes two runs past the limit of six, to show that nothing more happens.
    for (int run = 1; run <= 8; ++run) {
        step(scene, ticksFor(200));
        perRun.push_back(fallen());
    }
    EXPECT_EQ(perRun, (std::vector<int>{1, 2, 3, 4, 5, 6, 6, 6}));
    EXPECT_FALSE(mates.back()->isAlreadyDead());
}

// The transfer looks at the nearest teammate only: if that one lacks the buff, it does not go on
// to the next. Once the nearest has the buff it is hit, but not a second time in later runs.
TEST_F(ComboTest, ATransferHitsTheNearestTeammateOnceAndOnlyWithTheBuff) {
    battle::Skill skill(&scene, caster, 1000, 1);
    give(target, 50);
    ObjectModel* near = make(1002, 100000);
    ObjectModel* far = make(1003, 100000);
    near->motion.curPos = {target->motion.curPos.x + 20, 500};
    far->motion.curPos = {target->motion.curPos.x + 40, 500};
    give(far, 50);
    const Value node = json(R"({"damage": 1})");
    skill.onSkillComboEffect2Others(*target, makeList({7}), node);
    // Checks the other way to get no transfer: an empty node row gives the runs nothing to pass
    // on.
    skill.onSkillComboEffect2Others(*near, makeList({7}), Value());
    step(scene, ticksFor(200) * 7);
    EXPECT_EQ(near->hpNow(), 100000) << "the nearest lacks the buff; no transfer without a row";
    EXPECT_EQ(far->hpNow(), 100000) << "a farther one is passed over";

    give(near, 50);
    // Measures one normal hit on the far unit. It has to come after the check that this unit was
    // untouched, since it costs it HP.
    const double one = lost(far, [&] { skill.onNodeTriggerTargets(node, {far}); });
    skill.onSkillComboEffect2Others(*target, makeList({7}), node);
    // Seven spans of 200 ms are more than six runs need, so a repeated hit would show as a
    // multiple of the single one.
    const double hit = lost(near, [&] { step(scene, ticksFor(200) * 7); });
    EXPECT_NEAR(hit, one, 1) << "six runs, one hit";
}

}  // namespace
