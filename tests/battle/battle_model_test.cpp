/*
 * Drives a whole BattleModel through its public calls and checks the scene, the recorded view
 * calls and the result link. The model has two steps: init takes the battle record and the view
 * and makes the scene, then initScene starts it. After that, time enters through update and
 * commands through operateToModel, whose codes are looked up by name in BattleOperate. The tests
 * cover how elapsed milliseconds become ticks, what commands do before and after the start, runs
 * that finish inside one call, and the clean-up. Units join the field as ticks pass, so a test
 * that needs one first steps the scene until it is there.
 */
#include "battle/battle_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "battle/battle_fixture.h"

namespace {

using battle::BattleModel;
using battle::BattleOperate;
using namespace battle_test;

// The ticks a scene ran, from its clock (no world time stop in these battles).
int64_t ticksRun(const BattleModel& m) {
    // The clock is a sum of fractional ticks, so the quotient may sit a hair beside a whole
    // number. Rounding to the nearest removes that error, where a plain cast could lose a tick.
    return std::lround(m.getScene()->tick / game::FRAME_TICK);
}

// Holds one model with the recording view and the link it reports to. Tests that loop over cases
// call start again on the same model and count from zero each time, so init has to replace the
// scene and drop the carried remainder.
class BattleModelTest : public BattleStore {
protected:
    // The default record has no units on either side. Such a battle never leaves its first round,
    // so its clock can be measured without any fighting.
    void start(const Value& data = battleData(10, {}, {})) {
        model.init(data, battle::ViewProxy(view), {&link, {}});
        model.initScene();
    }
    BattleModel model;
    Ref<battle::RecordingBattleView> view = makeRef<battle::RecordingBattleView>();
    FakeResultLink link;
};

TEST_F(BattleModelTest, ElapsedTimeBecomesWholeTicksAndTheRemainderCarries) {
    struct Case {
        const char* name;
        std::vector<double> calls;
        int64_t ticks;
        double remainder;
    };
    // The remainders below are written in terms of the tick length itself, so they keep the same
    // rounding as the model.
    const double tick = game::FRAME_TICK;
    // Each case lists its update calls, the ticks they must run and the time left over. Two frames
    // of 10 ms give 20 ms, which is one tick and a rest of 20 - tick. A call of -40 counts as zero
    // and is not owed later, so the 10 ms after it remain whole. The 500 ms cut is applied to a
    // single call, which is why 500 and then 1 still add up to 501.
    const Case cases[] = {
        {"nothing", {0}, 0, 0},
        {"two short frames", {10, 10}, 1, 20 - tick},
        {"a stall is cut to 500 ms", {2000}, 29, 500 - 29 * tick},
        {"500 ms run 29 ticks", {500}, 29, 500 - 29 * tick},
        {"and the 30th comes with the next frame", {500, 1}, 30, 501 - 30 * tick},
        {"a clock gone backwards runs nothing", {-40, 10}, 0, 10},
        // The counts at the edges of one and two ticks, to the last bit.
        {"just short of a tick runs none", {std::nextafter(tick, 0)}, 0, std::nextafter(tick, 0)},
        {"a tick to the bit runs one", {tick}, 1, 0},
        {"just short of two ticks runs one",
         {std::nextafter(2 * tick, 0)},
         1,
         std::nextafter(2 * tick, 0) - tick},
        {"two ticks to the bit run two", {2 * tick}, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        for (double ms : c.calls)
            model.update(ms);
        EXPECT_EQ(ticksRun(model), c.ticks);
        // The carried time is the result of repeated floating-point steps, so it is compared
        // within a tolerance. The tick count above has none, because one tick too many or too few
        // would change the battle.
        EXPECT_NEAR(model.updateDelta(), c.remainder, 1e-9);
    }
}

TEST_F(BattleModelTest, SteadyFrameRatesRunOneOrTwoTicksPerFrame) {
    // At 60 frames a second each frame is one tick, so 600 frames run 600. At 30 each frame is two
    // ticks, so the same 600 frames run 1200.
    for (auto [frameMs, expected] : {std::pair{1000.0 / 60, int64_t{600}}, {1000.0 / 30, 1200}}) {
        SCOPED_TRACE(frameMs);
        start();
        for (int i = 0; i < 600; ++i)
            model.update(frameMs);
        EXPECT_EQ(ticksRun(model), expected);
        // The rest must be exactly zero here. Even a tiny error per frame would add up over 600
        // frames until a frame ran one tick too few or too many.
        EXPECT_EQ(model.updateDelta(), 0);
    }
}

TEST_F(BattleModelTest, TicksBeforeTheStartOnlyUseUpTime) {
    model.init(battleData(10, {}, {}), battle::ViewProxy(view));
    // 100 ms would be several ticks in a started battle. Before initScene the scene's clock stays
    // at zero.
    model.update(100);
    EXPECT_EQ(model.getScene()->tick, 0);
    EXPECT_FALSE(model.getScene()->initDone);
    model.initScene();
    model.initScene();  // a second start does nothing
    EXPECT_TRUE(model.getScene()->initDone);
}

TEST_F(BattleModelTest, CodesWithoutAnEntryAndCodesBeforeInitChangeNothing) {
    BattleModel idle;
    // True is the argument that turns auto fight on, so a code wrongly taken for it would show in
    // the flag checked below.
    Value args[] = {Value(true)};
    idle.operateToModel(BattleOperate["auto"], args);  // no scene: ignored
    EXPECT_EQ(idle.getScene(), nullptr);

    start();
    // The flag is cleared first, because a battle that had it set already could not show whether a
    // stray code set it.
    model.getScene()->gate->fightModes.autoFight = false;
    // The number of recorded calls is the second witness: an ignored code must leave both the mode
    // and the view as they were.
    const size_t calls = view->calls().size();
    for (int64_t code : {4, 5, 9, 24, 35, 1000})
        model.operateToModel(code, args);
    EXPECT_FALSE(model.getScene()->gate->fightModes.autoFight);
    EXPECT_EQ(view->calls().size(), calls);
    model.operateToModel(BattleOperate["auto"], args);
    EXPECT_TRUE(model.getScene()->gate->fightModes.autoFight);
    model.operateToModel(BattleOperate["manual"], args);
    EXPECT_TRUE(model.getScene()->gate->fightModes.manual);
}

TEST_F(BattleModelTest, StoryArgumentsSentBeforeTheStartReachTheMode) {
    model.init(battleData(10, {}, {}), battle::ViewProxy(view));
    // Both codes arrive between init and initScene, so the mode has to take them up at the start
    // instead of replacing them with its own values.
    Value story[] = {json(R"({"battleTime": 30000, "fightModes": {"auto": true}})")};
    model.operateToModel(BattleOperate["gateOpeArgs"], story);
    Value rounds[] = {Value(3)};
    model.operateToModel(BattleOperate["roundLimit"], rounds);
    model.initScene();
    const battle::Gate& gate = *model.getScene()->gate;
    EXPECT_EQ(gate.battleTime, 30000);
    EXPECT_TRUE(gate.fightModes.autoFight);
    EXPECT_EQ(gate.roundLimit, 3);
}

TEST_F(BattleModelTest, APassRunEndsTheBattleInOneCallWithoutAResultRequest) {
    // One hero against nobody: the round's state check decides it 5 s in.
    start(battleData(10, {heroCard(1, 1)}, {}));
    // The call returns after the battle is over. It runs the ticks itself, with no update from the
    // test.
    model.operateToModel(BattleOperate["pass"]);
    battle::Scene& scene = *model.getScene();
    EXPECT_TRUE(scene.isBattleEnd);
    EXPECT_TRUE(scene.isAllEnd);
    EXPECT_EQ(scene.gate->result, "win");
    EXPECT_TRUE(scene.gate->fightModes.autoFight);
    // The pass state belongs to the run and is gone when the call returns, while auto fight, which
    // the run switched on, stays on.
    EXPECT_FALSE(model.isPassModel());
    EXPECT_EQ(view->callsTo("view", "showEndView").size(), 1u);
    EXPECT_EQ(link.attempts, 0);

    const double tick = scene.tick;
    // The counts are taken after the pass run, so that the 200 further ticks can be shown to move
    // the clock without a request or another view call.
    const size_t calls = view->calls().size();
    for (int i = 0; i < 200; ++i)
        model.update(game::FRAME_TICK);
    EXPECT_EQ(link.attempts, 0) << "the end sequence never posts after a pass run";
    EXPECT_GT(scene.tick, tick) << "the clocks still run";
    EXPECT_EQ(view->calls().size(), calls);
}

TEST_F(BattleModelTest, APassRunOfABattleThatNeverEndsStopsAtTheTickLimit) {
    test::LogCapture logs;
    start();  // no units on either side: the round never starts
    // With no units there is no winner to wait for, so without the limit this call would not
    // return. On reaching it the run marks the battle as ended and logs one error.
    model.operateToModel(BattleOperate["pass"]);
    EXPECT_EQ(ticksRun(model), battle::kMaxHeadlessTicks);
    EXPECT_TRUE(model.getScene()->isAllEnd);
    EXPECT_EQ(logs.count(LogLevel::Error, "did not end"), 1u);
}

TEST_F(BattleModelTest, StoryCodesReachTheUnits) {
    start(battleData(10, {heroCard(1, 1)}, {}));
    battle::Scene& scene = *model.getScene();
    stepUntil(scene, [&] { return scene.getObject(1) != nullptr; });
    battle::ObjectModel& u = *scene.getObject(1);

    // In these argument lists the first value is the id of the unit the code acts on.
    Value face[] = {Value(1), Value(-1)};
    model.operateToModel(BattleOperate["objFaceTo"], face);
    EXPECT_EQ(u.body.faceTo, -1);
    const battle::Point before = u.motion.curPos;
    // Without a third argument the position is an offset from where the unit stands: x grows by 10
    // and y falls by 5. The false in the next call makes the same field a place on the map.
    Value pos[] = {Value(1), json(R"({"x": 10, "y": -5})")};
    model.operateToModel(BattleOperate["objSetPos"], pos);
    EXPECT_EQ(u.motion.curPos, (battle::Point{before.x + 10, before.y - 5}));
    Value absolute[] = {Value(1), json(R"({"x": 300, "y": 400})"), Value(false)};
    model.operateToModel(BattleOperate["objSetPos"], absolute);
    EXPECT_EQ(u.motion.curPos, (battle::Point{300, 400}));
    Value state[] = {Value(1), Value("cantMove")};
    model.operateToModel(BattleOperate["objSpecialState"], state);
    EXPECT_TRUE(u.hasSpecialState("cantMove"));
    Value ctrl[] = {Value(1), Value(true)};
    model.operateToModel(BattleOperate["objInFightCtrl"], ctrl);
    EXPECT_TRUE(u.fight.inCtrlMode);
    EXPECT_EQ(u.behaviour.curState, battle::BehaviorState::stand);
    // The true fills the bar to 1000 without naming an amount.
    Value mp[] = {Value(1), Value(true)};
    model.operateToModel(BattleOperate["objAddMp"], mp);
    EXPECT_EQ(u.mpNow(), 1000);
    Value del[] = {Value(1), Value(1)};
    model.operateToModel(BattleOperate["delCard"], del);
    EXPECT_EQ(scene.getObject(1), nullptr);
    EXPECT_EQ(view->callsTo("objmanager", "onViewDelDeadObj").back().text(),
              R"(objmanager.onViewDelDeadObj(")" + u.body.viewKey + R"(",true))");
}

TEST_F(BattleModelTest, EachCodeReachesItsOperation) {
    struct Case {
        const char* code;
        const char* args;  // a JSON list
        std::function<bool(battle::Scene&, battle::RecordingBattleView&)> done;
    };
    // Builds a check that the view got at least one call of a method. A sprite's target name
    // contains the unit's view key, which exists only once the unit has been made, so the name is
    // put together when the check runs and not when the table is built.
    auto called = [](std::string target, std::string method) {
        return [=](battle::Scene& s, battle::RecordingBattleView& v) {
            const std::string t =
                target == "sprite" ? "sprite:" + s.heros.find(1)->body.viewKey : target;
            return !v.callsTo(t, method).empty();
        };
    };
    const Case cases[] = {
        {"addCard", R"([3, {"id": 3, "cfgId": 1, "faction": 1, "skills": [1, 0, 0, 0],
                           "dataTb": {"hp": 10}}, -1, {"name": "win", "loop": true}])",
         [](battle::Scene& s, battle::RecordingBattleView& v) {
             battle::ObjectModel* u = s.getObject(3);
             return u && u->body.faceTo == -1 &&
                    u->behaviour.curState == battle::BehaviorState::standby &&
                    !v.callsTo("sprite:" + u->body.viewKey, "playAniAction").empty();
         }},
        {"addMp", "[1]", called("skillinfo", "onHPMPChange")},
        {"objPlayAni", R"([1, "skill1", false])", called("sprite", "playAniAction")},
        {"objShow", "[1, false]", called("sprite", "setVisible")},
        {"clearAll", "[[2, 1]]",
         [](battle::Scene& s, battle::RecordingBattleView&) { return s.heros.empty(); }},
        {"resetMapRes", "[3840, 960]",
         [](battle::Scene& s, battle::RecordingBattleView&) {
             return s.gate->roundMapWidth == 3840 && s.gate->roundBattleAreaMoveDis == 960;
         }},
        {"addOriginRoles", "[]",
         [](battle::Scene& s, battle::RecordingBattleView& v) {
             // The wave is made again, one unit per tick.
             if (s.getObject(1)) return false;
             step(s, 2);
             return s.getObject(1) && v.callsTo("objmanager", "onViewAddObj").size() == 2;
         }},
        {"goNextState", "[5]", called("view", "showEndView")},
        {"battleStoryCtrl", "[true]",
         [](battle::Scene& s, battle::RecordingBattleView&) { return s.isInBattleStoryCtrl; }},
#ifdef GAME_DEVELOPER_BUILD
        {"roleInfo", "[true]", called("view", "setRoleInfoShow")},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // A fresh view for each case, since calls left from an earlier one would satisfy the check
        // of a later one.
        view = makeRef<battle::RecordingBattleView>();
        start(battleData(10, {heroCard(1, 1)}, {}));
        stepUntil(*model.getScene(), [&] { return model.getScene()->getObject(1) != nullptr; });
        Value args = json(c.args);
        std::vector<Value> list;
        args.asTable().forEachIndex([&](int64_t, const Value& a) { list.push_back(a); });
        model.operateToModel(*BattleOperate.find(c.code), list);
        EXPECT_TRUE(c.done(*model.getScene(), *view));
    }
}

TEST_F(BattleModelTest, AddCardRefusesAnIdAlreadyOnTheField) {
    start(battleData(10, {heroCard(1, 1)}, {}));
    battle::Scene& scene = *model.getScene();
    stepUntil(scene, [&] { return scene.getObject(1) != nullptr; });
    const battle::ObjectModel* first = scene.getObject(1);
    // Hero 1 was announced to the view when it joined, so the refusal is measured against this
    // count and not against zero.
    const size_t added = view->callsTo("objmanager", "onViewAddObj").size();
    Value args[] = {Value(1), json(R"({"id": 1, "cfgId": 1, "faction": 1, "skills": [1, 0, 0, 0],
                             "dataTb": {"hp": 10}})"),
                    Value(1)};
    model.operateToModel(BattleOperate["addCard"], args);
    EXPECT_EQ(scene.getObject(1), first);
    EXPECT_EQ(scene.heros.size(), 1u);
    EXPECT_EQ(view->callsTo("objmanager", "onViewAddObj").size(), added);
}

TEST_F(BattleModelTest, DeveloperCodesExistOnlyInADeveloperBuild) {
    start(battleData(10, {heroCard(1, 1)}, {}));
    Value args[] = {Value("isTest"), Value(true)};
    model.operateToModel(BattleOperate["addData"], args);
#ifdef GAME_DEVELOPER_BUILD
    EXPECT_TRUE(model.getScene()->data.get("isTest").truthy());
#else
    EXPECT_TRUE(model.getScene()->data.get("isTest").isNil());
#endif
}

// The model copies the record at init; the scene's data is that copy, which neither a later
// change of the caller's record reaches nor the battle's writes leave.
TEST_F(BattleModelTest, TheCallersRecordIsCopiedAtInitAndNeverWritten) {
    Value data = battleData(10, {heroCard(1, 1)}, {});
    const std::string before = jsonEncode(data);
    model.init(data, battle::ViewProxy(view), {&link, {}});
    // A change between init and initScene is the critical moment: a model that kept a reference to
    // the record would start with faction 2 first.
    data.set("firstFaction", 2);
    model.initScene();
    battle::Scene& scene = *model.getScene();
    EXPECT_EQ(scene.getFirstFactionOrder(), 1) << "the change after init is not the scene's";
    stepUntil(scene, [&] { return scene.getObject(1) != nullptr; });
    // This write goes to the scene's own record. If any card table were shared, the caller's JSON
    // would change with it.
    scene.getObject(1)->setMP(700);
    // Setting the key to nil takes the test's own change back out, so that any difference left in
    // the JSON would come from the battle.
    data.set("firstFaction", Value());
    EXPECT_EQ(jsonEncode(data), before);
    // The copy has to be deep. Comparing the tables of the first card shows that the nested levels
    // are separate too.
    EXPECT_NE(scene.data.getPath({"roleData", "cards", 1, 1}).tablePtr(),
              data.getPath({"roleData", "cards", 1, 1}).tablePtr());
}

TEST_F(BattleModelTest, CleaningDropsTheScene) {
    start(battleData(10, {heroCard(1, 1)}, {}));
    stepUntil(*model.getScene(), [&] { return model.getScene()->getObject(1) != nullptr; });
    model.onClean();
    EXPECT_EQ(model.getScene(), nullptr);
    EXPECT_FALSE(model.isStarted());
    // Cleaning also removes the one unit from the view, so its sprite does not outlive the scene.
    EXPECT_EQ(view->callsTo("objmanager", "onViewDelDeadObj").size(), 1u);
    model.update(100);  // nothing to run
}

}  // namespace
