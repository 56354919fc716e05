/*
 * Steps whole battles tick by tick and checks how the gate runs them: it queues the units of a
 * wave, opens the round, starts the fight, tests both sides for an end and then either moves on to
 * the next round or fixes the result. A test builds a battle record, hands it to Scene::init and
 * reads the gate's fields and the calls logged by the recording view. Arguments for the gate go
 * into the scene before init. Units come in during the ticks that follow, so most tests first step
 * to the round start.
 */
#include "battle/gate/gate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/battle_fixture.h"

namespace {

using battle::BehaviorState;
using battle::Gate;
using battle::ObjectModel;
using battle::Scene;
using namespace battle_test;

class GateTest : public BattleStore {
protected:
    // Starts a scene and steps it to the round start (or until the watchdog).
    Scene& start(const Value& data) {
        // The condition is tested between ticks, so this returns after the tick that entered
        // newRoundStart. That tick has already taken its share of the battle time, which is why
        // the countdown tests below expect one tick less.
        scene.init(data, battle::ViewProxy(view));
        stepUntil(
            scene, [&] { return scene.gate->state == "newRoundStart"; }, 2000);
        return scene;
    }
    Gate& gate() { return *scene.gate; }
    // Ends a unit for good, as its death does.
    void kill(battle::UnitId id) {
        // The lookup that includes the dead also finds a unit whose HP is already 0, which
        // getObject skips. A failed ASSERT returns from this helper only, so the calling test
        // would carry on.
        ObjectModel* u = scene.getObjIncludeDead(id);
        ASSERT_NE(u, nullptr);
        // Both flags are set before the death is reported, because the end test counts a unit as
        // lost by isRealDead. The report runs that test itself, so after the last enemy's death a
        // caller finds the next round or the result without stepping a tick.
        u->life.isDead = u->life.isRealDead = true;
        scene.onObjDeath(*u);
    }
    // A battle record of stage 13 (two rounds on a 2400 px map) with the given waves of side 2.
    static Value twoRounds() {
        Value data = battleData(13, {heroCard(1, 1), heroCard(2, 1)}, {heroCard(1001, 2)});
        // The cards of a side are keyed by round: battleData has filled wave 1 and this adds wave
        // 2. It uses id 1001 again, so in round 2 that id means a new unit and not the one killed
        // in round 1.
        data.getPath({"roleData2", "cards"})
            .set(2, makeMap({{1001, heroCard(1001, 2)}, {1002, heroCard(1002, 2)}}));
        data.set("mapInfo", json(R"({"mapWidth": 2400, "move2NextRunDis": 1440})"));
        return data;
    }

    Scene scene;
    Ref<battle::RecordingBattleView> view = makeRef<battle::RecordingBattleView>();
};

TEST_F(GateTest, TheStartSetsTheButtonsWeatherAndStoryArguments) {
    scene.setGateOpeArgs(json(R"({"battleTime": 60000, "fightModes": {"auto": true},
                                  "operatorBtnArgs": {"canSpeed": [false, false, 2]}})"));
    Value data = battleData(12, {heroCard(1, 1)}, {});
    data.set("battleExInfo", json(R"({"weather": 3})"));
    scene.init(data, battle::ViewProxy(view));
    // No tick has run yet, so init alone must have applied the arguments that were set before it.
    EXPECT_EQ(gate().battleTime, 60000);
    EXPECT_TRUE(gate().fightModes.autoFight);
    // Only canSpeed was passed, so canAutoSkill shows the gate's own default beside it. The list
    // [false, false, 2] arrives with keys counted from 1.
    EXPECT_EQ(
        view->callsTo("settings", "setOperatorBtns").at(0).text(),
        R"(settings.setOperatorBtns({"canAutoSkill"={1=true,2=true,3=false},"canSpeed"={1=false,2=false,3=2}}))");
    EXPECT_EQ(view->callsTo("mainarea", "initWeather").at(0).text(), "mainarea.initWeather(3)");
    EXPECT_EQ(gate().weatherCfg.getNumber("damageAdd"), 0.1);
    EXPECT_TRUE(view->callsTo("view", "addAppendPanels").empty());

    // This scene gets no gate arguments, so it falls back to the default round time. That it is
    // not 60000 also shows that the arguments stay with the scene they were given to.
    Scene other;
    Value rainy = battleData(12, {}, {});
    rainy.set("battleExInfo", json(R"({"weather": 77})"));
    other.init(rainy);
    EXPECT_TRUE(other.gate->weatherCfg.isTable()) << "a weather without a row: an empty record";
    EXPECT_TRUE(other.gate->weatherCfg.asTable().empty());
    EXPECT_EQ(other.gate->battleTime, 90000) << "the chapter modes' round";
}

TEST_F(GateTest, ARoundQueuesOneUnitPerTickAndBeginsTheFightTwoSecondsIn) {
    scene.init(
        battleData(12, {heroCard(1, 1), heroCard(2, 1)}, {heroCard(1001, 2), heroCard(1002, 2)}),
        battle::ViewProxy(view));
    EXPECT_EQ(gate().state, "newRound");
    std::vector<int64_t> counts;
    // Four units come in one per tick, both sides counted together, so the totals run 1, 2, 3, 4.
    // The fifth tick has nobody left to add and opens the round instead, which leaves the total at
    // 4.
    for (int tick = 1; tick <= 5; ++tick) {
        scene.update(game::FRAME_TICK);
        counts.push_back(scene.getFactionNum(1) + scene.getFactionNum(2));
    }
    EXPECT_EQ(counts, (std::vector<int64_t>{1, 2, 3, 4, 4}));
    EXPECT_EQ(gate().state, "newRoundStart") << "N units take N + 1 ticks";
    EXPECT_TRUE(gate().battleStart);
    EXPECT_FALSE(gate().gateRoundFightBegin);
    EXPECT_EQ(scene.getObject(1)->behaviour.curState, BehaviorState::init);
    EXPECT_EQ(scene.getObject(1001)->behaviour.curState, BehaviorState::init);
    EXPECT_EQ(view->callsTo("skillinfo", "onInit").at(0).text(),
              R"(skillinfo.onInit({1={"cardId"=1,"skinId"=0},2={"cardId"=1,"skinId"=0}}))");
    EXPECT_EQ(view->callsTo("skillinfo", "onHPMPChange").size(), 2u);
    EXPECT_EQ(view->callsTo("skillinfo", "onNewRound").size(), 1u);
    EXPECT_EQ(view->callsTo("mainarea", "setRoundNumber").at(0).text(),
              "mainarea.setRoundNumber(1,1)");

    // The two steps pin the start of the fight to a single tick: one tick short of 2000 ms it must
    // still be waiting, and the next tick must begin it.
    step(scene, ticksFor(2000) - 1);
    EXPECT_FALSE(gate().gateRoundFightBegin);
    step(scene, 1);
    EXPECT_TRUE(gate().gateRoundFightBegin);
    EXPECT_NEAR(gate().battleLeftTime + gate().battleTick, gate().battleTime, 1e-6);
    // The sum is one call for opening the round, one for the clock in that same tick and one for
    // each of the ticksFor(2000) ticks stepped since.
    EXPECT_EQ(view->callsTo("view", "showBattleTime").size(), 1u + 1 + ticksFor(2000))
        << "at the round's start and on every tick of the fight";
}

TEST_F(GateTest, ARoundWithoutEnemiesFightsAtOnceAndEndsAtTheStateCheck) {
    start(battleData(12, {heroCard(1, 1)}, {}));
    EXPECT_TRUE(gate().addRolesButNull);
    EXPECT_TRUE(gate().gateRoundFightBegin) << "at once";
    // No unit dies here, so no death report can bring on the end test. The win has to come from
    // the gate's own check, ticksFor(5000) ticks after the round start and not one tick earlier.
    step(scene, ticksFor(5000) - 1);
    EXPECT_TRUE(gate().result.empty());
    step(scene, 1);
    EXPECT_EQ(gate().result, "win");
    EXPECT_EQ(gate().state, "battleEnd");
}

// Each case sets the life flags by hand on a fresh scene and then asks for the end test once. An
// empty result means that the battle goes on.
TEST_F(GateTest, TheEndTests) {
    struct Case {
        const char* name;
        std::vector<battle::UnitId> dead;
        std::vector<battle::UnitId> fallen;  // dead but not for good
        const char* result;
    };
    const Case cases[] = {
        {"the own side wiped out", {1, 2}, {}, "fail"},
        {"both at once: the own side is tested first", {1001, 1, 2}, {}, "fail"},
        {"the enemies wiped out", {1001}, {}, "win"},
        {"an enemy in fake death keeps its side in the fight", {}, {1001}, ""},
        {"so does an own unit", {1}, {2}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        s.init(battleData(12, {heroCard(1, 1), heroCard(2, 1)}, {heroCard(1001, 2)}));
        stepUntil(s, [&] { return s.gate->state == "newRoundStart"; });
        for (battle::UnitId id : c.fallen)
            s.getObject(id)->life.isDead = true;
        // isDead is left alone here, so the end test must go by isRealDead. In the last case unit
        // 1 is lost but unit 2 has only isDead set, so side 1 still has a unit in the fight and
        // the result stays empty.
        for (battle::UnitId id : c.dead)
            s.getObjIncludeDead(id)->life.isRealDead = true;
        s.gate->checkBattleState();
        EXPECT_EQ(s.gate->result, c.result);
    }
}

TEST_F(GateTest, TimeRunningOutFailsAndTheResultIsDecidedOnce) {
    Value data = battleData(12, {heroCard(1, 1)}, {heroCard(1001, 2)});
    scene.setGateOpeArgs(json(R"({"battleTime": 1000})"));
    start(data);
    const int ticks = stepUntil(scene, [&] { return !gate().result.empty(); });
    EXPECT_EQ(ticks, ticksFor(1000) - 1) << "counted from the round start's own tick";
    EXPECT_EQ(gate().result, "fail");
    // The last tick may carry the time below zero, so the check is for at most 0 and not for 0
    // itself.
    EXPECT_LE(gate().battleLeftTime, 0);
    gate().setBattleEnd("win");
    EXPECT_EQ(gate().result, "fail") << "decided once";
}

TEST_F(GateTest, AClearedWaveScrollsOnToTheNextRound) {
    start(twoRounds());
    EXPECT_EQ(gate().roundLimit, 2);
    EXPECT_TRUE(gate().run2NextMap);
    EXPECT_EQ(gate().roundBattleAreaMoveDis, 1440);
    // Unit 1001 is the only enemy of wave 1, so its death clears the wave. As round 1 of 2 is not
    // the last, the gate raises curRound and enters roundEnd inside the death report, with no
    // result set.
    kill(1001);
    EXPECT_EQ(gate().curRound, 2) << "at once";
    EXPECT_EQ(gate().state, "roundEnd");
    EXPECT_FALSE(gate().battleStart);
    EXPECT_TRUE(gate().result.empty());

    step(scene, ticksFor(200));
    EXPECT_EQ(scene.getObject(1)->behaviour.curState, BehaviorState::standby)
        << "the round-end clear-up";
    // With the step before, this makes exactly ticksFor(800) ticks since the kill. A step of
    // ticksFor(600) could miss that tick, as each conversion to ticks may round.
    step(scene, ticksFor(800) - ticksFor(200));
    EXPECT_EQ(view->callsTo("skillinfo", "resetPositionDown").size(), 1u);
    stepUntil(scene, [&] { return gate().state == "newRound"; });
    EXPECT_EQ(gate().battleArea.x, 1440);
    EXPECT_EQ(gate().battleLeftTime, gate().battleTime) << "every round starts with full time";
    stepUntil(scene, [&] { return gate().state == "addRolesDone"; });
    EXPECT_EQ(view->callsTo("view", "toNextMapArea").at(0).text(),
              "view.toNextMapArea(1.5,1440,true,false)");
    // The enemy starts outside the area on the right: left edge 1440, plus the width 1920, plus
    // 216 beyond the edge, gives x 3576.
    EXPECT_EQ(scene.getObject(1002)->motion.curPos.x, 1440 + 1920 + 216)
        << "placed in the moved area";
    EXPECT_EQ(gate().getScreenPos(false), 1440);
    EXPECT_EQ(gate().getScreenPos(true), 1440 + 1920);
    EXPECT_EQ(scene.getObject(1)->behaviour.curState, BehaviorState::run2next);
    const int ticks = stepUntil(scene, [&] { return gate().state == "newRoundStart"; });
    EXPECT_EQ(ticks, ticksFor(1250));
    // Own units stand from round 2 on, and a stand after the run back goes on forward.
    EXPECT_EQ(scene.getObject(1)->behaviour.curState, BehaviorState::moveForward);
    EXPECT_EQ(scene.getObject(1002)->behaviour.curState, BehaviorState::init);
    // This must find the 1001 of wave 2 and not the dead unit of round 1 with the same id. Its
    // death leaves 1002 standing, so the second kill is the one that empties the side.
    kill(1001);
    kill(1002);
    EXPECT_EQ(gate().result, "win") << "the last round";
}

// Under a story the rounds start on its orders. A second round whose wave is empty (the story
// brought every role of the battle) has its roles added at once: the own side runs on to the next
// area, the round starts and, with no enemy left, the battle is won.
TEST_F(GateTest, UnderAStoryARoundWithoutAWaveStartsAndTheLastOneEndsTheBattle) {
    // With story control on, the gate does not begin round 1 by itself after init, so it has to be
    // switched on first.
    scene.setBattleStoryCtrl(true);
    scene.setRoundLimit(2);
    scene.init(battleData(13, {heroCard(1, 1)}, {heroCard(1001, 2)}), battle::ViewProxy(view));
    EXPECT_EQ(scene.state, game::BATTLE_STATE_TYPE["start"]);
    scene.goNextState(game::BATTLE_STATE_TYPE["start"], true);
    EXPECT_EQ(scene.state, game::BATTLE_STATE_TYPE["beforeRound1"]);
    scene.addOriginRoles();
    stepUntil(
        scene, [&] { return gate().state == "addRolesDone"; }, 2000);
    ASSERT_NE(scene.getObject(1001), nullptr);
    // With false the call starts the round at once, without a tick in between. With true, as for
    // round 2 below, it has the roles of the round added first.
    scene.goNextState(game::BATTLE_STATE_TYPE["beforeRound1"], false);
    EXPECT_EQ(gate().state, "newRoundStart");
    kill(1001);
    EXPECT_EQ(gate().curRound, 2);
    stepUntil(
        scene, [&] { return scene.state == game::BATTLE_STATE_TYPE["beforeRound2"]; }, 2000);
    EXPECT_EQ(gate().state, "newRound") << "the story decides when the round goes on";

    scene.goNextState(game::BATTLE_STATE_TYPE["beforeRound2"], true);
    // Round 2 has no cards, so there is nobody to queue. The gate must still reach addRolesDone,
    // as the own side's run to the next area and the round start follow from it.
    stepUntil(
        scene, [&] { return gate().state == "addRolesDone"; }, 10);
    EXPECT_EQ(scene.getFactionNum(2), 0);
    EXPECT_EQ(scene.getObject(1)->behaviour.curState, BehaviorState::run2next);
    stepUntil(
        scene, [&] { return gate().state == "newRoundStart"; }, 2000);
    EXPECT_TRUE(gate().addRolesButNull);
    stepUntil(
        scene, [&] { return !gate().result.empty(); }, 2000);
    EXPECT_EQ(gate().result, "win");
}

TEST_F(GateTest, TheBattleAreaAndStartPositions) {
    start(battleData(12, {heroCard(1, 1)}, {}));
    Gate& g = gate();
    ObjectModel& u = *scene.getObject(1);
    // Both edges belong to the area: 0 and 1920 are inside, and half a pixel beyond either one is
    // outside.
    for (auto [x, in] : {std::pair{0.0, true}, {1920.0, true}, {-0.5, false}, {1920.5, false}}) {
        u.motion.curPos.x = x;
        EXPECT_EQ(g.isObjInBattleArea(u), in) << x;
    }
    // The second argument is a margin kept from both edges of the area 0 to 1920: -50 is raised to
    // 120, and 5000 is lowered to 1920 - 120 = 1800. Without a margin, 900 comes back unchanged.
    EXPECT_EQ(g.getPosXInBattleArea(-50, 120), 120);
    EXPECT_EQ(g.getPosXInBattleArea(5000, 120), 1800);
    EXPECT_EQ(g.getPosXInBattleArea(900), 900);
    EXPECT_EQ(g.getBattleAreaPosCenterX(), 960);
    // Position 2 of side 1 lies 216 to the left of the area, out of sight. The extra true places a
    // unit at the centre instead, x 1920 / 2 = 960.
    EXPECT_EQ(g.getObjBattleAreaInitPos(1, 2, std::nullopt), (battle::Point{-216, 356}));
    EXPECT_EQ(g.getObjBattleAreaInitPos(2, 1, std::nullopt, true), (battle::Point{960, 595}));
    EXPECT_EQ(g.getObjBattleAreaInitPos(1, 9, std::nullopt), (battle::Point{0, 0}))
        << "a position the list lacks: the area's left edge, y 0";
    EXPECT_EQ(g.getObjBattleAreaInitPos(1, 2, battle::Point{5, 6}), (battle::Point{5, 6}));
    // The entry for position 1 is overwritten and the area moved by 100, so x becomes 100 + 240 =
    // 340: start positions are measured from the area's current left edge.
    g.startOffPosTb[1] = {240, -130};
    g.resetBattleArea(100);
    EXPECT_EQ(g.getObjBattleAreaInitPos(1, 1, std::nullopt), (battle::Point{340, 464}));
    // With 2 as second argument the left edge stays at 100 and the right edge moves out alone: 100
    // + 1920 + 80 = 2100.
    g.resetBattleArea(80, 2);
    EXPECT_EQ(g.getBattleAreaPosX(false), 100);
    EXPECT_EQ(g.getBattleAreaPosX(true), 2100);
    // A story changes the map: the area is rebuilt for the current round.
    g.curRound = 2;
    // The log is emptied so that the call found first is the one resetMapInfo makes. Round 2 lies
    // one move of 500 in, so the area spans 500 to 500 + 3000 = 3500. The -400 equals the old left
    // edge 100 less the new one.
    view->clear();
    g.resetMapInfo(3000, 500);
    EXPECT_EQ(g.getBattleAreaPosX(false), 500);
    EXPECT_EQ(g.getBattleAreaPosX(true), 3500);
    EXPECT_EQ(view->callsTo("view", "toNextMapArea").at(0).text(),
              "view.toNextMapArea(0.10000000000000001,-400,false,true)");
}

TEST_F(GateTest, ObstaclesOfUnitsThatBarTheWay) {
    // Card 2 holds "cantPass" with the area [-20, 40] ahead of it.
    start(battleData(12, {heroCard(1, 1)}, {heroCard(1001, 2, R"({"cfgId": 2})")}));
    Gate& g = gate();
    ObjectModel& wall = *scene.getObject(1001);
    ASSERT_EQ(g.obstacleAreaTb.size(), 1u) << "recorded when it was made, on side 2 of a PVE stage";
    // Facing left mirrors the card's area: 40 ahead is 1000 - 40 = 960, and 20 behind is 1000 + 20
    // = 1020. The lower end is barred, the upper one is free.
    wall.motion.curPos.x = 1000;  // facing left: it bars [960, 1020)
    EXPECT_TRUE(g.hasObstacleInPos(960));
    EXPECT_TRUE(g.hasObstacleInPos(1019.9));
    EXPECT_FALSE(g.hasObstacleInPos(1020));
    EXPECT_FALSE(g.hasObstacleInPos(959));
    // A walk into it stops in front of it.
    ObjectModel& walker = *scene.getObject(1);
    walker.changeState(BehaviorState::standby);  // no target to walk to
    walker.motion.curPos = {700, 595};
    walker.setMoveByDis(std::nullopt, 600, 0, false);
    // Only the walker is updated, so the wall stays at 1000. If nothing stopped it, the walk of
    // 600 from 700 would end at 1300, beyond the wall.
    for (int i = 0; i < 200; ++i)
        walker.update(game::FRAME_TICK);
    EXPECT_LT(walker.motion.curPos.x, 960);
    // The lower limit shows that the unit did walk up to the wall. It may stop 20 short of 960 and
    // a further 400 / 60, about 6.7, before that, so not left of about 933.3.
    EXPECT_GE(walker.motion.curPos.x, 960 - 20 - 400.0 / 60);
    scene.onDelDeadObjById(1001, 2);
    EXPECT_TRUE(g.obstacleAreaTb.empty()) << "forgotten when it leaves";
    EXPECT_FALSE(g.hasObstacleInPos(960));

    Scene arena;
    arena.init(battleData(10, {}, {}));
    arena.gate->createRoleObjAndInit(1001, heroCard(1001, 2, R"({"cfgId": 2})"));
    EXPECT_TRUE(arena.gate->obstacleAreaTb.empty()) << "no obstacles outside PVE";
}

TEST_F(GateTest, SummonsTakeTheNextFreeIdOfTheBattle) {
    Value data =
        battleData(12, {heroCard(1, 1), heroCard(2, 1)}, {heroCard(1001, 2), heroCard(1006, 2)});
    start(data);
    Gate& g = gate();
    // The card's id 0 is not used, as the gate hands out the id itself. After 1005 the next would
    // be 1006, but an enemy holds it, so the second summon skips to 1007.
    ObjectModel* first = g.createSummonObjAndInit(1, heroCard(0, 1), makeTable());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->id, 1005);
    ObjectModel* second = g.createSummonObjAndInit(1, heroCard(0, 1), makeTable());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->id, 1007) << "1006 is an enemy still in the battle";
    EXPECT_TRUE(second->identity.isSummonObj);
    EXPECT_EQ(second->identity.masterObj, scene.getObject(1));
    EXPECT_EQ(scene.heros.find(1007), second) << "in its master's side";
    EXPECT_EQ(second->behaviour.curState, BehaviorState::init);
    EXPECT_EQ(second->motion.curPos, scene.getObject(1)->motion.curPos);
}

TEST_F(GateTest, TheSkillBarShowsFiveOwnUnitsWithoutReinforcements) {
    std::vector<Value> own;
    // Unit 2 gets cfgId 4, which the record lists under reinforcements. It is therefore missing
    // from the bar, while unit 6 is on it.
    for (int64_t id = 1; id <= 6; ++id)
        own.push_back(heroCard(id, 1, id == 2 ? R"({"cfgId": 4})" : "{}"));
    Value data = battleData(12, own, {});
    data.set("reinforcements", makeList({4}));
    start(data);
    const Value bar = view->callsTo("skillinfo", "onInit").at(0).args[0];
    std::vector<int64_t> ids;
    bar.asTable().forEach([&](const Value& k, const Value&) { ids.push_back(k.asInt()); });
    EXPECT_EQ(ids, (std::vector<int64_t>{1, 3, 4, 5, 6}));
}

TEST_F(GateTest, SceneBuffCountdownsRunOnlyDuringTheFightAndCarryOver) {
    start(twoRounds());
    Gate& g = gate();
    ASSERT_EQ(g.sceneBuffRunning.size(), 2u);
    EXPECT_EQ(g.sceneBuffRunning[1].buffFaction, 2);
    ASSERT_EQ(g.intervalSceneBuffTb, std::vector<size_t>{0});
    // A reference and not a copy, so the checks below see the countdown move as the scene is
    // stepped.
    const Gate::SceneBuff& every = g.sceneBuffRunning[0];
    EXPECT_EQ(*every.sceneBuffInterval, 1000);
    // The round start's tick already counted one tick.
    step(scene, ticksFor(1000) - 2);
    EXPECT_GT(every.curSceneBuffInterval, 0);
    step(scene, 1);
    EXPECT_EQ(every.curSceneBuffInterval, 1000) << "restarted at the full period";
    // Ten more ticks put the countdown inside a period. A restart between the rounds would then
    // show as 1000, and a countdown that kept running would show as another value than left.
    step(scene, 10);
    const double left = every.curSceneBuffInterval;
    kill(1001);
    stepUntil(scene, [&] { return gate().state == "addRolesDone"; });
    EXPECT_EQ(every.curSceneBuffInterval, left) << "it stands still between fights";
    g.recordStats("buffUseLimit", 1, Value(9001));
    // Counts are kept apart by the second argument: the use recorded for 1 leaves 2 at 0, and a
    // count never recorded reads as 0 as well.
    EXPECT_EQ(g.getInfoFromStats("buffUseLimit", 1, Value(9001)), 1);
    EXPECT_EQ(g.getInfoFromStats("buffUseLimit", 2, Value(9001)), 0);
}

}  // namespace
