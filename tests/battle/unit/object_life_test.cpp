// A unit's HP and MP, its fall, last words, death skill, rebirth and revival hooks, death for
// good; and the bound on nested triggers.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/battle_fixture.h"
#include "battle/battle_model.h"
#include "battle/buff/add_buffs.h"
#include "battle/buff/buff_model.h"
#include "battle/nesting.h"
#include "battle/skill/skill.h"
#include "developer_build.h"

namespace {

using battle::BehaviorState;
using battle::BEventType;
using battle::BuffModel;
using battle::ObjectModel;
using namespace battle_test;

// Skill 1500: a death skill of one node; passive 5000 fires itself at once from its own node;
// active 5100 fires passive 5000.
constexpr std::string_view kNodes = R"({
    "1500": {"runTime": 100, "targetType": 0, "damage": 1},
    "5000": {"runTime": 0, "castSkill": {"skillId": 5000}},
    "5100": {"runTime": 0, "castSkill": {"skillId": 5000}}
})";

// Units 1 and 2 stand on side 1 and unit 1001 on side 2, made afresh for each test in a scene that
// starts without cards. Tests call update on one unit, or step the scene, to tell what a change
// does at once from what it does a tick later.
class LifeTest : public BattleStore {
protected:
    void SetUp() override {
        BattleStore::SetUp();
        scene.init(battleData(12, {}, {}), battle::ViewProxy(view));
        hero = make(1);
        mate = make(2);
        enemy = make(1001);
        // Set after creation, which puts a unit at its card's own place. The enemy now stands 150
        // px to the hero's right, the mate 100 px to the left.
        hero->motion.curPos = {500, 500};
        mate->motion.curPos = {400, 500};
        enemy->motion.curPos = {650, 500};
    }
    // Adds the rows that go with kNodes to the fixture's skills. Type 4 makes 5000 a passive,
    // which the nested cast relies on.
    std::string skills() const override {
        Value rows = json(kSkills);
        rows.set(1500, json(R"({"skillType": 2, "power": 1})"));
        rows.set(5000, json(R"({"skillType": 4})"));
        rows.set(5100, json(R"({"skillType": 2})"));
        return jsonEncode(rows);
    }
    std::string skillNodes() const override { return std::string(kNodes); }
    // The id picks the side: above 1000 is side 2. EXPECT_NE is used because gtest's ASSERT macros
    // need a function returning void, so a refused card is reported here but still returned as
    // null.
    ObjectModel* make(int64_t id) {
        ObjectModel* u = scene.gate->createRoleObjAndInit(id, heroCard(id, id > 1000 ? 2 : 1));
        EXPECT_NE(u, nullptr);
        return u;
    }
    // Records the events of a type that unit hears, as "type:unit".
    void listen(ObjectModel* unit, BEventType type) {
        scene.getEventManager().registEvent(
            unit, type, makeTable(), Value(), [this, unit, type](const Value&) {
                events.push_back(std::to_string(int(type)) + ":" + std::to_string(unit->id));
            });
    }
    // A live buff of a type on the unit, made from a row of its own.
    BuffModel& buff(ObjectModel& u, std::string type, double value = 1, Value args = Value(),
                    bool noDeathClean = false) {
        Value row =
            makeMap({{"buffType", Value(type)}, {"buffArgs", args.isTable() ? args : makeTable()}});
        if (noDeathClean) row.set("noDeathClean", 1);
        battle::BuffAddArgs addArgs;
        addArgs.lifeTime = 600;
        addArgs.value = value;
        // The scene's store owns the buff. The unit's map and id list and the scene's map refer to
        // it without owning it, and all are filled before init runs, so a lookup made during init
        // finds the buff.
        scene.buffStore.push_back(
            std::make_unique<BuffModel>(scene, 0, &u, nullptr, std::move(addArgs), std::move(row)));
        BuffModel* b = scene.buffStore.back().get();
        u.buffs.buffMap[b->id] = b;
        u.buffs.buffIdTb.push_back(b->id);
        scene.allBuffMap.insert(b->id, b);
        b->init();
        return *b;
    }
    // Steps until the unit is dead for good; the ticks it took.
    int untilRealDeath(ObjectModel& u) {
        return stepUntil(
            scene, [&] { return u.life.isRealDead; }, 2000);
    }

    battle::Scene scene;
    Ref<battle::RecordingBattleView> view = makeRef<battle::RecordingBattleView>();
    ObjectModel* hero = nullptr;
    ObjectModel* mate = nullptr;
    ObjectModel* enemy = nullptr;
    std::vector<std::string> events;
};

// Follows one fall through its stages: state and own event at once, the killer's and the battle's
// events at the next update, the end after the wait, removal a step later. The mate listens
// throughout but hears nothing until its own side loses a unit.
TEST_F(LifeTest, TheDeathSequence) {
    listen(enemy, BEventType::objDead);
    listen(hero, BEventType::objKill);
    listen(mate, BEventType::teammateDead);
    listen(hero, BEventType::firstBlood);
    hero->fight.curTarget = enemy;
    enemy->fight.curTarget = hero;
    enemy->fight.curSkill = enemy->getSkillBySkillId(1000);
    enemy->fight.tempNextOrderSkillId = 2;

    enemy->beAttack(hero, 5000);
    EXPECT_TRUE(enemy->life.isDead);
    EXPECT_EQ(enemy->behaviour.curState, BehaviorState::die);
    EXPECT_EQ(enemy->fight.curSkill, nullptr);
    EXPECT_EQ(enemy->fight.curTarget, nullptr);
    EXPECT_FALSE(enemy->fight.tempNextOrderSkillId);
    EXPECT_EQ(events, std::vector<std::string>{"105:1001"}) << "the fall's event, at once";
    enemy->setDead(hero);
    EXPECT_EQ(events.size(), 1u) << "a second fall does nothing";

    enemy->update(game::FRAME_TICK);
    EXPECT_EQ(events, (std::vector<std::string>{"105:1001", "104:1", "4:1"}))
        << "the killer and the battle hear of it at the next update";

    events.clear();
    // The update above was the first, so these are updates 2 to 7. The wait's sixth call, in
    // update 6, queues the end, and update 7 carries it out.
    const int ticks = untilRealDeath(*enemy);
    EXPECT_EQ(ticks, 6) << "five calls of waiting (one made above), the sixth queues the end";
    EXPECT_FALSE(enemy->life.noPlayDeathAni);
    step(scene, 1);
    EXPECT_EQ(scene.enemyHeros.find(1001), nullptr);

    // A teammate hears of an own death.
    hero->beAttack(enemy, 5000);
    hero->update(game::FRAME_TICK);
    EXPECT_EQ(events, std::vector<std::string>{"202:2"});
    EXPECT_EQ(view->callsTo("skillinfo", "onHPMPChange").back().text(),
              "skillinfo.onHPMPChange(1,nil,nil,true)");
}

TEST_F(LifeTest, AFallIsCountedWhereOnlyCountsListen) {
    // No listener of the fall's own events: the killer's and the teammate's counts still come,
    // each with the unit it names.
    std::vector<std::string> counts;
    // Listens for one named count and writes down name, hearer and the id found under idKey:
    // "kill:1001:1" means that unit 1001 heard a kill whose targetId is 1. A missing id would show
    // as 0.
    auto count = [&](ObjectModel* u, const char* name, const char* idKey) {
        scene.getEventManager().registEvent(
            u, BEventType::count, makeMap({{"e", name}, {"c", 1}, {"r", true}}), Value(),
            [&counts, u, name, idKey](const Value& args) {
                counts.push_back(std::string(name) + ":" + std::to_string(u->id) + ":" +
                                 std::to_string(args.getInt(idKey, 0)));
            });
    };
    count(enemy, "kill", "targetId");
    count(mate, "teamDead", "teammateId");
    hero->beAttack(enemy, 5000);
    ASSERT_TRUE(hero->life.isDead);
    EXPECT_TRUE(counts.empty()) << "counted at the next update";
    hero->update(game::FRAME_TICK);
    EXPECT_EQ(counts, (std::vector<std::string>{"kill:1001:1", "teamDead:2:1"}));
}

TEST_F(LifeTest, LastWordsAndTheDeathSkillDelayTheEnd) {
    enemy->setLastWordsTime(1000);
    enemy->beAttack(hero, 5000);
    const int lastWords = untilRealDeath(*enemy);
    // A plain death takes seven updates, as in TheDeathSequence. The last words already count down
    // in the seventh, so that shared tick is taken off again.
    EXPECT_GE(lastWords, 7 + ticksFor(1000) - 1);
    EXPECT_TRUE(enemy->life.noPlayDeathAni) << "no death animation after last words";

    mate->setLastWordsTime(0, Value(1500), 1);
    ASSERT_NE(mate->life.curDeathSkill, nullptr);
    mate->beAttack(enemy, 5000);
    const int deathSkill = untilRealDeath(*mate);
    EXPECT_GE(deathSkill, 7 + ticksFor(100) - 1) << "the death skill runs to its end first";
    EXPECT_TRUE(mate->life.noPlayDeathAni);
    EXPECT_TRUE(mate->life.curDeathSkill->isSkillOver());
}

TEST_F(LifeTest, ARebirthBuffRaisesTheFallenWhileItsCountLasts) {
    // The unit rises with 0.5 of its HP and 0.2 of its MP. Without noDeathClean the fall would end
    // this buff too, as it ends plain.
    BuffModel& reborn =
        buff(*enemy, "reborn", 0.5, json(R"({"rebornCount": 1, "rebornMp": 0.2})"), true);
    BuffModel& plain = buff(*enemy, "attack");
    enemy->beAttack(hero, 5000);
    EXPECT_TRUE(plain.isOver()) << "the fall ends buffs without noDeathClean";
    EXPECT_FALSE(reborn.isOver());
    stepUntil(
        scene, [&] { return !enemy->life.isDead; }, 500);
    EXPECT_FALSE(enemy->life.isRealDead) << "a fake death";
    EXPECT_EQ(enemy->hpNow(), enemy->hp() / 2);
    EXPECT_EQ(enemy->mpNow(), std::floor(enemy->mp() * 0.2));
    EXPECT_NE(enemy->behaviour.curState, BehaviorState::die) << "standing, and fighting on";
    EXPECT_EQ(reborn.buffArgs.getNumber("rebornCount"), 0);

    enemy->beAttack(hero, 5000);
    untilRealDeath(*enemy);
    EXPECT_TRUE(enemy->life.isRealDead) << "the count is spent";
}

// The first buff cannot succeed, with chance 0 and count 0, yet it uses up a draw. Skipping it
// would shift the random numbers that later calls receive.
TEST_F(LifeTest, RebirthChancesDrawInTheOrderTheBuffsWereAdded) {
    buff(*enemy, "reborn", 1, json(R"({"rebornPorb": 0, "rebornCount": 0})"), true);
    BuffModel& second = buff(*enemy, "reborn", 1, json(R"({"rebornPorb": 1})"), true);
    const uint64_t draws = scene.myrandom.draws();
    EXPECT_TRUE(enemy->canReborn());
    EXPECT_EQ(scene.myrandom.draws(), draws + 2) << "the first draws although its count is 0";
    EXPECT_EQ(enemy->life.rebornInfoTb.getInt("buffCntId"), second.id);
}

TEST_F(LifeTest, ATeammatesRevivalNeedsItsReviverAndItsCount) {
    // Builds a new table for each use, since the test changes skillId in one of them. Unit 2 is
    // the mate, and 1400 is a passive on its card.
    auto entry = [] { return makeMap({{"enren", 2}, {"skillId", 1400}}); };
    hero->life.myEnrenInfoTb = entry();
    EXPECT_FALSE(hero->canTemateFuhuo()) << "the reviver has no revivals";
    mate->life.fuhuoTeammateTimes = 1;
    // Not a plain query: it takes one from the reviver's fuhuoTeammateTimes, here 1 to 0, and does
    // so even when the skill check refuses. That is why the count is set again before each further
    // try.
    EXPECT_TRUE(hero->canTemateFuhuo());
    EXPECT_EQ(*mate->life.fuhuoTeammateTimes, 0);
    mate->life.fuhuoTeammateTimes = 1;
    hero->life.myEnrenInfoTb.set("skillId", 9999);
    EXPECT_FALSE(hero->canTemateFuhuo()) << "not one of the reviver's passive skills";
    EXPECT_EQ(*mate->life.fuhuoTeammateTimes, 0) << "counted down all the same";

    hero->life.myEnrenInfoTb = entry();
    mate->life.fuhuoTeammateTimes = 1;
    hero->beAttack(enemy, 5000);
    // Ten steps outlast the seven updates of a plain death, so isRealDead would be set by now if
    // the revival did not hold the end back.
    step(scene, 10);
    EXPECT_FALSE(hero->life.isRealDead);
    EXPECT_TRUE(hero->life.waitTeammateFuhuo) << "waits for the reviving node";
    hero->life.rebornInfoTb = makeMap({{"rebornHp", 1}, {"rebornMp", 0}});
    hero->toTeamteFuhuoReborn();
    EXPECT_FALSE(hero->life.isDead);
    EXPECT_FALSE(hero->life.waitTeammateFuhuo);
    EXPECT_EQ(hero->hpNow(), hero->hp());
}

TEST_F(LifeTest, HpAndMpRules) {
    buff(*hero, "lockBlood");
    hero->beAttack(enemy, 5000);
    EXPECT_EQ(hero->hpNow(), 1) << "lockBlood keeps 1 HP";

    mate->setHP(500);
    // A heal of 100 at value 0.5 becomes 50 damage: 500 - 50 = 450. The marked heal then adds its
    // full 100.
    BuffModel& h2d = buff(*mate, "heal2damage", 0.5);
    mate->resumeHp(100);
    EXPECT_EQ(mate->hpNow(), 450) << "a heal turned into half as much damage";
    mate->resumeHp(100, makeMap({{"fromBuffEffect", true}}));
    EXPECT_EQ(mate->hpNow(), 550) << "a buff effect's heal is exempt";
    h2d.over();
    buff(*mate, "limitHeal");
    mate->resumeHp(100);
    EXPECT_EQ(mate->hpNow(), 550);

    enemy->attrs.setOriginCalcTbs(json(R"({"hp": 1000, "mpDeductPer": 0.2})"));
    enemy->setMP(1000);
    // Makes at(0) the number shown for this loss. It reads 1000 x 1.2 = 1200 in full, although the
    // MP itself stops at 0.
    view->clear();
    enemy->resumeMp(-1000, true);
    EXPECT_EQ(view->callsTo("mainarea", "onShowHeadNumber").at(0).args[1], Value(-1200))
        << "1000 MP with mpDeductPer 0.2 takes 1200";
    EXPECT_EQ(enemy->mpNow(), 0) << "clamped at 0";
}

TEST_F(LifeTest, HpAndMpChangesReachTheUnitsAttributeListeners) {
    // Counts how often a listener for one attribute of a unit fires while change runs. The
    // listener is removed before the return because it writes to fired, a local of this call.
    const auto heard = [&](ObjectModel& u, const char* attr, const std::function<void()>& change) {
        int fired = 0;
        const int64_t idx = scene.getEventManager().registEvent(
            &u, BEventType::objAttrChange, makeMap({{"attrType", attr}, {"val", 300}}), Value(),
            [&fired](const Value&) { ++fired; });
        change();
        scene.getEventManager().delEvent(BEventType::objAttrChange, idx);
        return fired;
    };
    mate->setMP(1000);
    EXPECT_EQ(heard(*hero, "hp", [&] { hero->setHP(200); }), 1);
    EXPECT_EQ(heard(*mate, "mp", [&] { mate->setMP(200); }), 1);
    EXPECT_EQ(heard(*enemy, "hp", [&] { hero->setHP(100); }), 0) << "another unit's HP";
}

TEST_F(LifeTest, AFullMpEndsTheChosenSkillOfAUnitThatCastsItsMainSkillItself) {
    enemy->fight.curTarget = hero;
    enemy->fight.curSkill = enemy->getSkillBySkillId(1000);
    enemy->fight.curSkill->startSkill(hero);
    enemy->setMP(enemy->mp() - 10);
    enemy->resumeMp(0);
    EXPECT_FALSE(enemy->fight.curSkill->isSkillOver());
    enemy->setMP(enemy->mp());
    // With cantAddMp set, the gain of 10 is turned away before full MP is looked at, while a call
    // of 0 still gets that far and ends the skill.
    enemy->setSpecialState("cantAddMp");
    enemy->resumeMp(10);
    EXPECT_FALSE(enemy->fight.curSkill->isSkillOver()) << "a refused gain ends nothing";
    enemy->resumeMp(0);
    EXPECT_TRUE(enemy->fight.curSkill->isSkillOver()) << "even a call of 0";

    hero->setMP(hero->mp());
    hero->fight.curSkill = hero->getSkillBySkillId(1000);
    hero->fight.curSkill->startSkill(enemy);
    hero->resumeMp(0);
    EXPECT_FALSE(hero->fight.curSkill->isSkillOver()) << "side 1 without auto";
}

TEST_F(LifeTest, NestedTriggersStopAtTheBound) {
    // A listener that raises its own event.
    int raised = 0;
    // Without the bound this would recurse until the stack runs out. The depth has to come back to
    // 0 afterwards, or later triggers would be refused too early.
    scene.getEventManager().registEvent(hero, BEventType::objAttackEnd, makeTable(), Value(),
                                        [&](const Value&) {
                                            ++raised;
                                            hero->onSelfEvent(BEventType::objAttackEnd);
                                        });
    test::LogCapture logs;
    hero->onSelfEvent(BEventType::objAttackEnd);
    EXPECT_EQ(raised, battle::kMaxNestedTriggers);
    EXPECT_EQ(logs.count(LogLevel::Error, "nested deeper than 32 triggers: refused"), 1u);
    EXPECT_EQ(scene.nestedTriggerDepth, 0);

    // A listener that registers another of its type, reached in the same walk.
    int appended = 0;
    // Each call adds one more listener to the list being walked, so the walk would not finish by
    // itself. The function refers to itself by reference, so append has to outlive the event.
    std::function<void(const Value&)> append = [&](const Value&) {
        ++appended;
        scene.getEventManager().registEvent(hero, BEventType::objSkillEnd, makeTable(), Value(),
                                            append);
    };
    scene.getEventManager().registEvent(hero, BEventType::objSkillEnd, makeTable(), Value(),
                                        append);
    hero->onSelfEvent(BEventType::objSkillEnd);
    EXPECT_EQ(appended, battle::kMaxNestedTriggers);

    // A passive fired at once whose node fires it again.
    hero->fight.curTarget = enemy;
    // Its node casts 5000, whose own node casts 5000 again, all with runTime 0. One update
    // therefore runs down to the bound, and the active skill still ends.
    battle::Skill active(&scene, hero, 5100, 1);
    active.startSkill(enemy);
    active.update(game::FRAME_TICK);
    EXPECT_TRUE(active.isSkillOver());
    EXPECT_EQ(logs.count(LogLevel::Error, "a passive skill fired at once nested deeper"), 1u);
    EXPECT_EQ(scene.nestedTriggerDepth, 0);
}

TEST_F(LifeTest, KillAllEndsTheWaveAtOnce) {
    // Developer builds only: code 12 fells every unit of a side.
    SKIP_WITHOUT_DEVELOPER_BUILD();
    Value data = battleData(13, {heroCard(1, 1)}, {heroCard(1001, 2)});
    // Gives side 2 a second wave, so that the fall of 1001 turns the round to 2.
    data.getPath({"roleData2", "cards"}).set(2, makeMap({{1002, heroCard(1002, 2)}}));
    battle::BattleModel model;
    model.init(data);
    model.initScene();
    battle::Scene& fight = *model.getScene();
    // The command is given once the round's fight has begun, so the ticks counted below hold no
    // opening phase.
    stepUntil(
        fight, [&] { return fight.gate->gateRoundFightBegin; }, 2000);
    Value args[] = {Value(2)};
    model.operateToModel(battle::BattleOperate["killAll"], args);
    EXPECT_TRUE(fight.getObjIncludeDead(1001)->life.isDead);
    const int ticks = stepUntil(
        fight, [&] { return fight.gate->curRound == 2; }, 100);
    EXPECT_LE(ticks, 10) << "the wave ends as soon as its units have died";
    model.onClean();
}

}  // namespace
