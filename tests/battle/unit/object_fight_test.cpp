// A unit's fight: reach and target, the permission to fight, the skill rotation, orders and
// interruptions.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/battle_fixture.h"
#include "battle/skill/skill.h"
#include "config/tsv.h"

namespace {

using battle::BehaviorState;
using battle::ObjectModel;
using battle::Skill;
using namespace battle_test;

// Keeps the scene behind a pointer so that begin can replace it in the middle of a test, while one
// recording view serves them all. Units are made by hand and then put into the wanted state by
// writing their fields directly, which lets a test reach one rule without playing through a
// battle.
class FightTest : public BattleStore {
protected:
    void SetUp() override {
        BattleStore::SetUp();
        begin(battleData(12, {}, {}));
    }
    // Slot 3's skill is magic here, like slot 2's.
    std::string skills() const override {
        // Starts from the shared rows and changes row 1300 alone, so cantMagicSkill bars slots 2
        // and 3 together while the normal attack in slot 0 stays physical.
        Value rows = json(kSkills);
        rows.get(1300).set("skillDamageType", 2);
        return jsonEncode(rows);
    }
    void begin(const Value& data) {
        // Replacing the pointer destroys the former scene. A unit keeps a pointer to its scene, so
        // units made before this call must not be used after it.
        scene = std::make_unique<battle::Scene>();
        scene->init(data, battle::ViewProxy(view));
    }
    ObjectModel* make(int64_t id, std::string_view extra = "{}") {
        ObjectModel* u =
            scene->gate->createRoleObjAndInit(id, heroCard(id, id > 1000 ? 2 : 1, extra));
        EXPECT_NE(u, nullptr);
        return u;
    }
    // The slot of a skill of the unit, -1 for none.
    static int64_t slotOf(const ObjectModel& u, const Skill* s) {
        if (!s) return -1;
        // Compares ids with the slots as they are now, so a skill that has since been replaced
        // gives -1 even if it was once in a slot.
        for (const auto& [slot, skillId] : u.slots.skillIdx2IdTb)
            if (skillId == s->id) return slot;
        return -1;
    }
    // Unit 1 casting its normal attack at unit 1001, 100 px ahead, in a fight that has begun.
    ObjectModel& castingAttack() {
        ObjectModel& u = *make(1);
        ObjectModel& target = *make(1001);
        // 100 px is well within the normal attack's reach of 150.
        target.motion.curPos = {u.motion.curPos.x + 100, u.motion.curPos.y};
        // Without this flag canAttack would refuse, as the unit has neither quickFight nor an
        // order.
        scene->gate->gateRoundFightBegin = true;
        // Target and skill are set by hand, so neither the search for a target nor the rotation
        // has a part in what follows.
        u.fight.curTarget = &target;
        u.fight.curSkill = u.getSkillBySkillId(1000);
        u.castSKill();
        EXPECT_TRUE(u.fight.inSkillState);
        return u;
    }
    // Each call of getNextSkill moves the walk on, so n calls give n successive slots, with -1
    // where nothing could be cast. The walk goes on from where the last one stopped; set
    // curSkillOrderIdx to 0 to start again.
    static std::vector<int64_t> rotation(ObjectModel& u, int n) {
        std::vector<int64_t> slots;
        for (int i = 0; i < n; ++i)
            slots.push_back(slotOf(u, u.getNextSkill(u.slots.curSkillOrderIdx)));
        return slots;
    }

    Ref<battle::RecordingBattleView> view = makeRef<battle::RecordingBattleView>();
    std::unique_ptr<battle::Scene> scene;
};

TEST_F(FightTest, TheReachAndTheApproachPoint) {
    ObjectModel& u = *make(1);
    ObjectModel& target = *make(1001);
    u.motion.curPos = {500, 500};
    EXPECT_EQ(u.getCurAttackRange(), 150) << "the normal attack's range";
    u.fight.curSkill = u.getSkillBySkillId(1200);
    EXPECT_EQ(u.getCurAttackRange(), 150) << "a row without a range";
    u.fight.curSkill = nullptr;
    // Empties the slots to reach the last fallback of 50. The skill object itself can still be
    // fetched by id below, so the cases run with a reach of 150.
    u.slots.skillIdx2IdTb.clear();
    EXPECT_EQ(u.getCurAttackRange(), 50) << "no skill at all";
    u.fight.curSkill = u.getSkillBySkillId(1000);

    struct Case {
        const char* name;
        battle::Point from, target;
        double roundTick;
        bool inRange;
        std::optional<battle::Point> approach;  // exact, when given
        // Whether the approach point lies on the unit's own row, which is also true when the
        // target stands on that row.
        bool ownRow;
    };
    // With a reach of 150 the first case stops 140 px short of the target: 780 - 150 + 10 = 640.
    // The limits are strict: 150 is already out of range, and a young round keeps to the own row
    // from 201 px on but not at 200. That distance is taken along x, since the target's 100 px in
    // y count for nothing.
    const Case cases[] = {
        {"10 px inside the reach",
         {500, 500},
         {780, 500},
         6000,
         false,
         battle::Point{640, 500},
         true},
        {"at exactly the reach: out of range", {500, 500}, {650, 500}, 6000, false, {}, true},
        {"within reach - 10: the own point, floored",
         {500.6, 500.4},
         {600, 500},
         6000,
         true,
         battle::Point{500, 500},
         true},
        {"a young round, 201 px away: along the own row",
         {500, 500},
         {701, 600},
         1000,
         false,
         {},
         true},
        {"a young round, 200 px away: straight", {500, 500}, {700, 600}, 1000, false, {}, false},
        {"an older round: straight", {500, 500}, {701, 600}, 6000, false, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        u.motion.curPos = c.from;
        target.motion.curPos = c.target;
        scene->roundTick = c.roundTick;
        EXPECT_EQ(u.isTargetInAttackRange(&target), c.inRange);
        const battle::Point p = *u.getAttackTargetPos(&target);
        if (c.approach) {
            EXPECT_EQ(p, *c.approach);
        }
        // The unit's y is floored first, because the approach point is: 500.4 has to compare as
        // 500.
        EXPECT_EQ(p.y == std::floor(c.from.y), c.ownRow) << p.y;
    }
    EXPECT_FALSE(u.getAttackTargetPos(nullptr));

    // Facing: equal x counts as in front and faces right; turning away faces left.
    target.motion.curPos = u.motion.curPos;
    // Facing left with the target on the same x, so being in front can't come from the direction.
    u.body.faceTo = -1;
    EXPECT_TRUE(u.isObjInFront(&target));
    u.lookAtTarget(&target);
    EXPECT_EQ(u.body.faceTo, 1);
    u.noLookAtTarget(&target);
    EXPECT_EQ(u.body.faceTo, -1);
    u.lookAtTargetPos(u.motion.curPos);
    EXPECT_EQ(u.body.faceTo, 1);
}

TEST_F(FightTest, TheTargetIsTheNearestEnemyOrATaunterForATargetingSkill) {
    ObjectModel& u = *make(1);
    ObjectModel& near = *make(1001);
    ObjectModel& far = *make(1002);
    // The names fit only later: at first "far" is 100 px away and "near" 400 px, so with a reach
    // of 150 only "far" can be hit.
    u.motion.curPos = {500, 500};
    near.motion.curPos = {900, 500};
    far.motion.curPos = {600, 500};
    u.fight.curTarget = &near;
    u.checkSkillRangeTargets();
    EXPECT_EQ(u.fight.curTarget, &far)
        << "the nearest within the skill's range replaces the target";
    far.motion.curPos = {1500, 500};
    u.checkSkillRangeTargets();
    EXPECT_EQ(u.fight.curTarget, &near) << "none in range: the nearest in the area";

    u.fight.curSneerAtMeTarget = &far;
    u.checkSkillRangeTargets();
    EXPECT_EQ(u.fight.curTarget, &near) << "a taunt moves only targeting skills";
    // A skill shares its design row; the test changes a copy of its own.
    u.fight.curSkill->skillCfg = u.fight.curSkill->skillCfg.deepCopy();
    // From here on the taunt counts: "far" is chosen at 1000 px, far beyond the reach of 150.
    u.fight.curSkill->skillCfg.set("isTargeting", 1);
    u.checkSkillRangeTargets();
    EXPECT_EQ(u.fight.curTarget, &far);
    far.life.isDead = true;
    u.checkSkillRangeTargets();
    EXPECT_EQ(u.fight.curSneerAtMeTarget, nullptr) << "a fallen taunter is forgotten";
    EXPECT_EQ(u.fight.curTarget, &near);

    // The state drops the target already held; it doesn't just stop the search for a new one.
    u.setSpecialState("cantFindTarget");
    u.checkSkillRangeTargets();
    EXPECT_EQ(u.fight.curTarget, nullptr);
}

// A re-check after one that changed nothing keeps the choice; each change below, made after it,
// must still be seen by the next re-check, whether or not the change counts as a unit change.
TEST_F(FightTest, ARepeatedTargetCheckSeesEachChangeOfWhatItReads) {
    struct Case {
        const char* name;
        // Runs after two checks have settled on near. Some changes do a check of their own
        // halfway, to settle a new starting position before the one step that matters.
        std::function<void(ObjectModel& u, ObjectModel& near, ObjectModel& far)> change;
        int64_t target;     // 0: none
        int64_t skillSlot;  // the current skill's slot after the re-check
    };
    const Case cases[] = {
        {"nothing", [](ObjectModel&, ObjectModel&, ObjectModel&) {}, 1001, 0},
        {"the target's HP at 0, not yet dead",
         [](ObjectModel&, ObjectModel& near, ObjectModel&) { near.attrs.setCurHp(0); }, 1002, 0},
        {"the target marked dead",
         [](ObjectModel&, ObjectModel& near, ObjectModel&) { near.life.isDead = true; }, 1002, 0},
        {"the target turns unchoosable",
         [](ObjectModel&, ObjectModel& near, ObjectModel&) {
             near.setSpecialState("cantBeChoosen");
         },
         1002, 0},
        {"the other enemy comes nearer",
         [](ObjectModel&, ObjectModel&, ObjectModel& far) {
             // Now 50 px away against the target's 100, both within the reach of 150.
             far.motion.curPos = {550, 500};
         },
         1002, 0},
        {"the unit walks past the target",
         [](ObjectModel& u, ObjectModel&, ObjectModel&) {
             // The old target is 190 px behind, out of reach, and the other enemy 10 px ahead.
             u.motion.curPos = {790, 500};
         },
         1002, 0},
        {"the battle area leaves the target out",
         [](ObjectModel& u, ObjectModel&, ObjectModel&) { u.scene->gate->battleArea.x = 700; },
         1002, 0},
        // Behind at 99.998 (9999.6) against the target in front at 100 (counts 9999): turned
        // round, the other way about.
        {"the unit turns round, uncounted",
         [](ObjectModel& u, ObjectModel&, ObjectModel& far) {
             u.body.faceTo = 1;
             far.motion.curPos = {500 - 99.998, 500};
             // Facing right the target still wins, 9999 against 9999.6. After the turn the other
             // enemy is the one in front and counts 9998.6 against 10000, although nobody has
             // moved.
             u.checkSkillRangeTargets();
             u.body.faceTo = -1;
         },
         1002, 0},
        {"the right edge of the battle area takes in a nearer enemy",
         [](ObjectModel& u, ObjectModel& near, ObjectModel& far) {
             battle::Gate& gate = *u.scene->gate;
             gate.battleArea.x = 0;
             gate.battleArea.width = 550;
             near.motion.curPos = {400, 500};
             far.motion.curPos = {560, 500};
             // While the area ends at 550, the enemy at 560 is outside and near is chosen at 100
             // px. Widening the area lets in the one only 60 px away.
             u.checkSkillRangeTargets();
             gate.battleArea.width = 1000;
         },
         1002, 0},
        {"the target set elsewhere, uncounted",
         [](ObjectModel& u, ObjectModel&, ObjectModel& far) { u.fight.curTarget = &far; }, 1001, 0},
        {"the unit may not find a target",
         [](ObjectModel& u, ObjectModel&, ObjectModel&) { u.setSpecialState("cantFindTarget"); }, 0,
         0},
        {"the main skill is ready",
         [](ObjectModel& u, ObjectModel&, ObjectModel&) {
             // Side 1 casts its main skill by itself only with auto on and full MP, so both are
             // set here. The target stays; the skill changes.
             u.scene->gate->fightModes.autoFight = true;
             u.attrs.mpNow = u.mp();
         },
         1001, 1},
        {"a taunter for a targeting skill",
         [](ObjectModel& u, ObjectModel&, ObjectModel& far) {
             // The taunter stands 300 px away, beyond the reach, and is still preferred to the
             // target at 100 px.
             u.fight.curSkill->skillCfg = u.fight.curSkill->skillCfg.deepCopy();
             u.fight.curSkill->skillCfg.set("isTargeting", 1);
             u.fight.curSneerAtMeTarget = &far;
         },
         1002, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case, since some changes alter the gate's area or modes, which
        // would carry over to the next.
        begin(battleData(12, {}, {}));
        ObjectModel& u = *make(1);
        ObjectModel& near = *make(1001);
        ObjectModel& far = *make(1002);
        u.motion.curPos = {500, 500};
        near.motion.curPos = {600, 500};
        far.motion.curPos = {800, 500};
        u.fight.curSkill = u.getSkillBySkillId(1000);
        // The first check makes the choice and the second finds nothing changed, so the one after
        // the change is the first that has to notice something new.
        u.checkSkillRangeTargets();
        u.checkSkillRangeTargets();
        ASSERT_EQ(u.fight.curTarget, &near);
        c.change(u, near, far);
        u.checkSkillRangeTargets();
        EXPECT_EQ(u.fight.curTarget ? u.fight.curTarget->id : 0, c.target);
        EXPECT_EQ(slotOf(u, u.fight.curSkill), c.skillSlot);
    }
}

TEST_F(FightTest, ThePermissionToFightAndTheCadence) {
    ObjectModel& u = *make(1);
    EXPECT_TRUE(u.canFight());
    scene->gate->fightModes.manual = true;
    EXPECT_FALSE(u.canFight()) << "manual: only on an order";
    // The field is optional and 0 is a real slot, so what counts is that a value is there, not
    // that it differs from 0.
    u.fight.tempNextOrderSkillId = 0;
    EXPECT_TRUE(u.canFight()) << "or with a queued skill";
    u.fight.tempNextOrderSkillId.reset();
    scene->gate->fightModes.manual = false;
    u.setSpecialState("cantFight");
    EXPECT_FALSE(u.canFight());
    u.setSpecialState("cantFight", true);

    u.fight.curSkill = u.getSkillBySkillId(1000);
    // Before the round's fight has begun, attacking takes either quickFight or an order. The two
    // are tried one at a time.
    scene->gate->gateRoundFightBegin = false;
    EXPECT_FALSE(u.canAttack()) << "before the round's fight";
    u.setSpecialState("quickFight");
    EXPECT_TRUE(u.canAttack());
    u.setSpecialState("quickFight", true);
    u.fight.inCtrlMode = true;
    EXPECT_TRUE(u.canAttack()) << "under an order";
    // The order is still on, so this shows that casting outranks it.
    u.fight.inSkillState = true;
    EXPECT_FALSE(u.canAttack()) << "while casting";

    // An interval of 20 outlasts one tick but not two: the first leaves a rest, the second
    // overshoots below 0, and the third brings it to exactly 0.
    u.resetAttackInterval(20);
    u.updateAtkIntervalCd(game::FRAME_TICK);
    EXPECT_FALSE(u.checkAttackInterval());
    u.updateAtkIntervalCd(game::FRAME_TICK);
    EXPECT_LT(u.fight.curAtkIntervalCd, 0) << "it may go below 0 once";
    u.updateAtkIntervalCd(game::FRAME_TICK);
    EXPECT_EQ(u.fight.curAtkIntervalCd, 0);
}

TEST_F(FightTest, TheRotationPlaysTheOpeningOnceThenLoops) {
    ObjectModel& u = *make(1);
    u.slots.skillsOrder = {2, 0, 0, 3};
    // One opening entry: the 2 is played once, then the loop runs over the remaining 0, 0, 3.
    // Seven calls give 2, then 0 0 3 twice.
    u.slots.startSkillsCount = 1;
    EXPECT_EQ(rotation(u, 7), (std::vector<int64_t>{2, 0, 0, 3, 0, 0, 3}));

    // Starts the walk again from the opening. Slots 2 and 3 are both magic and are skipped without
    // using up a turn, so each of the four calls still gives a skill.
    u.slots.curSkillOrderIdx = 0;
    u.setSpecialState("cantMagicSkill");
    EXPECT_EQ(rotation(u, 4), (std::vector<int64_t>{0, 0, 0, 0})) << "silenced";

    // With both damage types barred no entry can be cast, so the walk has to give up after one
    // circle instead of searching for ever.
    u.setSpecialState("cantAttackSkill");
    EXPECT_EQ(u.getNextSkill(u.slots.curSkillOrderIdx), nullptr)
        << "all barred: one circle, nothing";
    EXPECT_FALSE(u.checkSkillState());
    EXPECT_EQ(u.fight.curSkill, nullptr);

    u.slots.skillsOrder.clear();
    EXPECT_EQ(u.getNextSkill(0), nullptr);
}

TEST_F(FightTest, TheRotationSeesEachChangeOfItsSlotsBetweenWalks) {
    ObjectModel& u = *make(1);
    // A rotation of one entry without an opening, so each call answers for that single slot and a
    // stale answer shows at once.
    u.slots.skillsOrder = {0};
    u.slots.startSkillsCount = 0;
    auto next = [&] {
        const Skill* s = u.getNextSkill(u.slots.curSkillOrderIdx);
        return s ? s->id : -1;
    };
    EXPECT_EQ(next(), 1000);
    struct Step {
        const char* name;
        std::function<void()> change;
        int64_t skillId;
    };
    // The steps build on each other and must keep their order. In the last one the rotation is
    // still {3, 3} and magic still barred; slot 3 becomes castable because skill 1000 is physical.
    const Step steps[] = {
        {"slot 0 replaced", [&] { u.setReplaceSkills(json(R"({"0": 1050})")); }, 1050},
        {"the own slots back", [&] { u.resetOriginSkills(); }, 1000},
        {"another slot at the same position", [&] { u.slots.skillsOrder = {2}; }, 1200},
        {"a longer rotation",
         [&] {
             u.slots.skillsOrder = {3, 3};
         },
         1300},
        {"magic barred", [&] { u.setSpecialState("cantMagicSkill"); }, -1},
        {"still barred", [] {}, -1},
        {"the bar lifted", [&] { u.setSpecialState("cantMagicSkill", true); }, 1300},
        {"barred again", [&] { u.setSpecialState("cantMagicSkill"); }, -1},
        {"slot 3 replaced while barred", [&] { u.setReplaceSkills(json(R"({"3": 1000})")); }, 1000},
    };
    for (const Step& st : steps) {
        st.change();
        EXPECT_EQ(next(), st.skillId) << st.name;
    }
}

TEST_F(FightTest, TheChoiceOfTheSkill) {
    ObjectModel& hero = *make(1);
    ObjectModel& enemy = *make(1001);
    // The rotation offers nothing but the normal attack, so any other slot chosen below must come
    // from the main skill or a queued one.
    hero.slots.skillsOrder = {0};
    hero.slots.startSkillsCount = 0;
    enemy.slots.skillsOrder = {0};
    enemy.slots.startSkillsCount = 0;
    for (ObjectModel* u : {&hero, &enemy})
        u->setMP(u->mp());
    // With a maximum of 0, full MP would mean nothing and the checks below would prove nothing.
    ASSERT_GT(hero.mp(), 0);

    EXPECT_TRUE(enemy.checkSkillState());
    EXPECT_EQ(slotOf(enemy, enemy.fight.curSkill), 1) << "side 2 casts its main skill on full MP";
    EXPECT_TRUE(hero.checkSkillState());
    EXPECT_EQ(slotOf(hero, hero.fight.curSkill), 0) << "side 1 only with auto on";
    EXPECT_TRUE(hero.checkSkillState());
    EXPECT_EQ(slotOf(hero, hero.fight.curSkill), 0) << "a chosen skill is kept";
    scene->gate->fightModes.autoFight = true;
    EXPECT_TRUE(hero.checkSkillState());
    EXPECT_EQ(slotOf(hero, hero.fight.curSkill), 1) << "the main skill replaces it";

    // Auto is on and MP is full, yet the main skill already chosen gives way.
    hero.setSpecialState("cantSkill");
    EXPECT_TRUE(hero.checkSkillState());
    EXPECT_EQ(slotOf(hero, hero.fight.curSkill), 0) << "under cantSkill the normal attack";
    hero.setSpecialState("cantSkill", true);

    // Auto goes off so the main skill can't step in, and the current skill is cleared because a
    // chosen one would be kept.
    scene->gate->fightModes.autoFight = false;
    hero.fight.curSkill = nullptr;
    hero.fight.tempNextOrderSkillId = 3;
    EXPECT_TRUE(hero.checkSkillState());
    EXPECT_EQ(slotOf(hero, hero.fight.curSkill), 3) << "a queued skill before the rotation";
}

TEST_F(FightTest, OrdersThatAreRefused) {
    struct Case {
        const char* name;
        std::function<void(ObjectModel&)> set;
        int64_t slot;
        bool accepted;
    };
    // The refusals outside the main skill mostly use slot 2, an ordinary magic skill, so it is the
    // unit's state that decides. The last case shows that another skill needs no full MP.
    const Case cases[] = {
        {"the main skill on full MP", [](ObjectModel& u) { u.setMP(u.mp()); }, 1, true},
        {"the main skill below full MP", [](ObjectModel&) {}, 1, false},
        {"a fallen unit", [](ObjectModel& u) { u.life.isDead = true; }, 2, false},
        {"cantAction", [](ObjectModel& u) { u.setSpecialState("cantAction"); }, 2, false},
        {"a slot without a skill", [](ObjectModel&) {}, 7, false},
        {"a barred damage type", [](ObjectModel& u) { u.setSpecialState("cantMagicSkill"); }, 2,
         false},
        {"an ordered skill being cast", [](ObjectModel& u) { u.fight.inHandleSkillState = true; },
         2, false},
        {"another skill", [](ObjectModel&) {}, 3, true},
    };
    battle::UnitId id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Ids 1 to 8, one unit per case, all on side 1; a state set for one case can't reach the
        // next.
        ObjectModel& u = *make(id++);
        c.set(u);
        EXPECT_EQ(u.toAttackWithSkill(c.slot), c.accepted);
        // A refused order must leave no trace: neither the pending attack nor the order mode may
        // be set.
        EXPECT_EQ(u.fight.hasOnceAttack, c.accepted);
        EXPECT_EQ(u.fight.inCtrlMode, c.accepted);
    }

    // The test battle orders the main skill whatever the MP.
    begin(makeMap({{"sceneID", 12}, {"gateType", 0}}));
    ObjectModel& tester = *make(1);
    EXPECT_TRUE(tester.toAttackWithSkill(1));
}

TEST_F(FightTest, AnOrderEndsTheRunningAttackAndASecondWaitsItsTurn) {
    // A pause after the main skill, in the design row before the unit's skills read it.
    tsv::dataRow("skill", Value(1100)).set("interval", 1);
    ObjectModel& u = castingAttack();
    Skill* attack = u.fight.curSkill;
    u.setMP(u.mp());
    ASSERT_TRUE(u.toAttackWithSkill(1));
    // The pointer was taken before the order, because curSkill already names the ordered skill by
    // now.
    EXPECT_TRUE(attack->isSkillOver()) << "the normal attack ends at once";
    EXPECT_EQ(slotOf(u, u.fight.curSkill), 1);
    EXPECT_EQ(u.fight.curHandleSkill, u.fight.curSkill);
    // While an order waits, any further one is refused, the same slot as well as another.
    EXPECT_FALSE(u.toAttackWithSkill(1)) << "the ordered skill is still waiting";
    EXPECT_FALSE(u.toAttackWithSkill(2));

    // Set by hand so that the return to stand at the end of the skill can be seen.
    u.behaviour.curState = BehaviorState::attack;
    u.castSKill();
    EXPECT_TRUE(u.fight.inHandleSkillState);
    EXPECT_FALSE(u.fight.hasOnceAttack);
    EXPECT_EQ(u.mpNow(), 0) << "the main skill paid its MP";
    int ticks = 0;
    // The limit of 1000 ticks keeps the test from hanging should the skill never end.
    while (u.fight.inSkillState && ticks++ < 1000)
        u.updateSkill(game::FRAME_TICK);
    EXPECT_FALSE(u.fight.inHandleSkillState);
    EXPECT_EQ(u.fight.curHandleSkill, nullptr);
    EXPECT_EQ(u.behaviour.curState, BehaviorState::stand);
    // The design row's interval of 1 becomes a pause of 1000 on the unit's counter.
    EXPECT_EQ(u.fight.curAtkIntervalCd, 1000) << "the main skill's pause";
}

TEST_F(FightTest, NestedInterruptionsEndWithTheLastRelease) {
    ObjectModel& u = castingAttack();
    Skill* attack = u.fight.curSkill;

    // Each interruption raises the count, though the cast is ended only once. The unit stays in
    // forbid until as many releases have come: here 2, then 1, then 0.
    u.onBeInterrupted();
    u.onBeInterrupted();
    EXPECT_TRUE(attack->isSkillOver());
    EXPECT_FALSE(u.fight.inSkillState);
    EXPECT_EQ(u.behaviour.curState, BehaviorState::forbid);
    EXPECT_EQ(u.fight.beInterruptedCount, 2);
    u.resetAttackInterval(500);
    u.update(game::FRAME_TICK);
    EXPECT_EQ(u.fight.curAtkIntervalCd, 500) << "the cadence stands in forbid";

    u.onBeInterruptedDone();
    EXPECT_EQ(u.behaviour.curState, BehaviorState::forbid);
    u.onBeInterruptedDone(100);
    EXPECT_EQ(u.behaviour.curState, BehaviorState::forbid) << "released after its delay";
    // The delayed release needs the scene's clock, so the whole scene is stepped, one tick longer
    // than the delay of 100.
    step(*scene, ticksFor(100) + 1);
    EXPECT_EQ(u.fight.beInterruptedCount, 0);
    // The scene has moved on by now, so only leaving forbid is asked for, not which state came
    // next.
    EXPECT_NE(u.behaviour.curState, BehaviorState::forbid);
    u.onBeInterruptedDone();
    EXPECT_EQ(u.fight.beInterruptedCount, 0) << "never below 0";
}

TEST_F(FightTest, ANewBarInterruptsOnlyTheSkillItForbids) {
    ObjectModel& u = castingAttack();  // a physical skill
    // Only the name of the new bar is passed; the state itself isn't set on the unit. What counts
    // is whether that bar covers the damage type of the skill being cast.
    u.checkBuffInterruptSkill("cantMagicSkill");
    EXPECT_TRUE(u.fight.inSkillState) << "a silence leaves a physical skill";
    u.checkBuffInterruptSkill("cantAttackSkill");
    EXPECT_FALSE(u.fight.inSkillState) << "a disarm interrupts it";
    EXPECT_EQ(u.behaviour.curState, BehaviorState::forbid);
    const auto actions = view->callsTo("sprite:" + u.body.viewKey, "setActionState");
    ASSERT_FALSE(actions.empty());
    // The last call counts, since the cast itself may have set actions on the same sprite before.
    EXPECT_EQ(actions.back().text(),
              "sprite:" + u.body.viewKey + ".setActionState(\"hurt\",true,nil)");
    // Nobody calls onBeInterruptedDone here: the interruption releases itself through a timer once
    // the scene runs.
    step(*scene, 2);
    EXPECT_EQ(u.fight.beInterruptedCount, 0) << "released at the next timer pass";
}

}  // namespace
