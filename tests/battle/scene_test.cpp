/*
 * Runs scenes tick by tick and checks the order of work inside a tick: the dead leave, timers run,
 * then the units of each side update, the first faction first. It also covers world time stops,
 * damage records, the story's states and the end sequence, from the result over the posted request
 * to the end view. Tests put work into a tick with addFuncTimer or addNextFrameFunc and read from
 * the view's log which sprites were updated, and when. The end tests swap in a gate that posts its
 * request through a fake link.
 */
#include "battle/scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battle/battle_fixture.h"
#include "battle/buff/buff_fixture.h"
#include "utils/foo/mrandom.h"

namespace {

using battle::BehaviorState;
using battle::canonicalText;
using battle::ObjectModel;
using battle::Scene;
using namespace battle_test;

class SceneTest : public BattleStore {
protected:
    // A scene whose first round has begun with the given sides.
    Scene& started(std::vector<Value> side1, std::vector<Value> side2, int64_t sceneId = 10) {
        // The scene gets a pointer to link and a function that reads clock, so a test can drop the
        // link or move the time while the battle runs.
        scene.init(battleData(sceneId, std::move(side1), std::move(side2)), battle::ViewProxy(view),
                   {&link, [this] { return clock; }});
        stepUntil(scene, [&] { return scene.gate->state == "newRoundStart"; });
        return scene;
    }
    // The ids of the units whose sprites were updated since the log was cleared, in order.
    std::vector<battle::UnitId> updated() const {
        // Matches each sprite update in the log to a unit by its view key, so a unit updated twice
        // is listed twice. Units that are no longer in allHerosList are left out.
        std::vector<battle::UnitId> ids;
        for (const battle::ViewCall& c : view->calls()) {
            if (c.method != "update") continue;
            for (const Ref<ObjectModel>& u : scene.allHerosList())
                if (c.target == "sprite:" + u->body.viewKey) ids.push_back(u->id);
        }
        return ids;
    }
    // The position of the first call with that method in the log, or the log's length.
    size_t firstCall(std::string_view method) const {
        // Returning the length for a missing call makes a check that one call comes before another
        // fail when the first of them was never made.
        const auto& calls = view->calls();
        for (size_t i = 0; i < calls.size(); ++i)
            if (calls[i].method == method) return i;
        return calls.size();
    }

    Scene scene;
    Ref<battle::RecordingBattleView> view = makeRef<battle::RecordingBattleView>();
    FakeResultLink link;
    double clock = 0;
};

TEST_F(SceneTest, ABattleWithoutASeedIsSeededWith1234) {
    Scene none, same, other;
    Value data = battleData(10, {}, {});
    // The record is changed and used again for the next scenes. That is possible because init
    // takes a copy, so the first scene stays without a seed.
    none.init(data);
    data.set("randSeed", 1234);
    same.init(data);
    data.set("randSeed", 77);
    other.init(data);
    // The number is drawn once and kept, since each call moves the generator on. A second draw
    // from the first scene could not be compared with the first draw of the others.
    const double first = none.myrandom.random();
    EXPECT_EQ(first, same.myrandom.random());
    EXPECT_NE(first, other.myrandom.random());
    EXPECT_EQ(none.battleID, "???battleID");
}

TEST_F(SceneTest, TwoScenesInOneProcessShareNoState) {
    Value data = battleData(10, {heroCard(1, 1)}, {heroCard(1001, 2)});
    data.set("randSeed", 5);
    Scene a, b;
    a.init(data);
    b.init(data);
    // A generator outside both scenes gives the expected numbers. If the two scenes drew from one
    // shared generator, each would miss the numbers the other had taken and the loop would fail.
    MyRandom alone(5);
    for (int i = 0; i < 5; ++i) {
        const double expected = alone.random();
        EXPECT_EQ(a.myrandom.random(), expected);
        EXPECT_EQ(b.myrandom.random(), expected);
        a.update(game::FRAME_TICK);
        b.update(game::FRAME_TICK);
    }
    // Two ids are taken from one scene before the other is asked. The other still begins at 2002,
    // so the counter belongs to the scene.
    EXPECT_EQ(a.nextObjectId(), 2002);
    EXPECT_EQ(a.nextObjectId(), 2003);
    EXPECT_EQ(b.nextObjectId(), 2002);
    EXPECT_EQ(a.getFactionNum(1), b.getFactionNum(1));
    EXPECT_EQ(a.getObject(1)->body.viewKey, b.getObject(1)->body.viewKey);
}

// The binary digest of a tick's state tells apart what its text tells apart: the next tick, an
// hp one bit lower, and two units that swapped their places and hit points.
TEST_F(SceneTest, TheStateDigestSeparatesWhatTheStateLineSeparates) {
    started({heroCard(1, 1), heroCard(2, 1)}, {heroCard(1001, 2)});
    // One digest is built from the state directly and one from its text line. The test wants both
    // to change in the same cases.
    struct Digests {
        uint64_t words, text;
        bool operator==(const Digests&) const = default;
    };
    auto digests = [&](int64_t tick) {
        battle::Digest words, text;
        battle::addSceneState(words, scene, tick);
        text.add(battle::sceneStateText(scene, tick));
        return Digests{words.value(), text.value()};
    };
    const Digests base = digests(100);
    EXPECT_EQ(digests(100), base) << "the same state, the same digests";
    auto expectSeparated = [&](const Digests& changed, const char* what) {
        EXPECT_NE(changed.words, base.words) << what;
        EXPECT_NE(changed.text, base.text) << what << " (the state line)";
    };
    expectSeparated(digests(101), "one tick later");

    ObjectModel& a = *scene.getObject(1);
    ObjectModel& b = *scene.getObject(2);
    const double hp = a.hpNow();
    // nextafter gives the nearest double below hp, the smallest change possible. The ASSERT after
    // it makes sure that setHP kept this value and did not round it away.
    a.setHP(std::nextafter(hp, 0.0));
    ASSERT_NE(a.hpNow(), hp);
    expectSeparated(digests(100), "an hp one bit lower");
    // Putting the hp back must give the base digests again, so the next part starts from a known
    // state.
    a.setHP(hp);
    ASSERT_EQ(digests(100), base);

    // Both units are made from the same kind of card, so without this their hit points could be
    // equal and swapping them would change nothing. A digest that merely summed up the units'
    // values would not notice the swap.
    a.setHP(hp - 10);
    const Digests before = digests(100);
    // The first unit's place and hit points are saved before they are overwritten, as the second
    // unit needs them afterwards.
    const battle::Point pa = a.motion.curPos;
    const double ha = a.hpNow();
    a.motion.curPos = b.motion.curPos;
    a.setHP(b.hpNow());
    b.motion.curPos = pa;
    b.setHP(ha);
    const Digests swapped = digests(100);
    EXPECT_NE(swapped.words, before.words) << "two units swapped";
    EXPECT_NE(swapped.text, before.text) << "two units swapped (the state line)";
}

TEST_F(SceneTest, TheRecordIsCopiedOnEntry) {
    Value data = battleData(10, {heroCard(1, 1)}, {});
    const std::string before = jsonEncode(data);
    scene.init(data, battle::ViewProxy(view));
    stepUntil(scene, [&] { return scene.getObject(1) != nullptr; });
    // Changing the unit's MP must not reach the caller's record. The pointers are compared as
    // well, since equal text alone would not show that the card's table is a copy of its own.
    scene.getObject(1)->setMP(700);
    EXPECT_EQ(jsonEncode(data), before);
    EXPECT_NE(scene.data.getPath({"roleData", "cards", 1, 1}).tablePtr(),
              data.getPath({"roleData", "cards", 1, 1}).tablePtr());
}

TEST_F(SceneTest, ADeadUnitLeavesItsMapAtTheStartOfTheNextTick) {
    started({heroCard(1, 1), heroCard(2, 1)}, {heroCard(1001, 2)});
    ObjectModel& u = *scene.getObject(1);
    // HP at 0 before the death is processed: lookups skip it, the map still holds it.
    u.attrs.setCurHp(0);
    EXPECT_EQ(scene.getObject(1), nullptr);
    EXPECT_EQ(scene.getObjIncludeDead(1), &u);
    // Of the two own units only unit 2 is counted, as the count skips a unit at 0 HP too.
    EXPECT_EQ(scene.getFactionNum(1), 1);

    // Its final death is reported inside tick N (by a timer, before the units run).
    scene.addFuncTimer(0, [&] {
        u.life.isRealDead = u.life.isDead = true;
        scene.onObjDeath(u);
    });
    scene.update(game::FRAME_TICK);
    EXPECT_EQ(scene.heros.find(1), &u) << "still in the map for the rest of tick N";
    EXPECT_EQ(scene.moreRecords[1], 1);

    view->clear();
    scene.update(game::FRAME_TICK);
    EXPECT_EQ(scene.heros.find(1), nullptr);
    const auto removed = view->callsTo("objmanager", "onViewDelDeadObj");
    ASSERT_EQ(removed.size(), 1u);
    // The false asks for the removal with a death animation. Cleaning the scene passes true here.
    EXPECT_EQ(removed[0].text(),
              R"(objmanager.onViewDelDeadObj(")" + u.body.viewKey + R"(",false))");
    EXPECT_LT(firstCall("onViewDelDeadObj"), firstCall("update"))
        << "removed before anything of tick N+1 runs";
    EXPECT_EQ(u.behaviour.curState, BehaviorState::over);
    EXPECT_EQ(scene.getObjIncludeDead(1), &u) << "still one of this round's units";
}

TEST_F(SceneTest, AUnitStoppingWorldTimeKeepsTheUnitsAfterItStill) {
    started({heroCard(1, 1), heroCard(2, 1), heroCard(3, 1)}, {heroCard(1001, 2)});
    ObjectModel& caster = *scene.getObject(2);
    int before = 0, during = 0;
    // With a time of 0 and a very large repeat count, this timer runs once per tick. It counts the
    // ticks in which older timers were allowed to run.
    scene.addFuncTimer(
        0, [&] { ++before; }, {}, 9999999);
    // The stop is set from inside the caster's own update. The new timer is made after it in the
    // same function, which is what marks it as made during the stop.
    caster.addNextFrameFunc([&] {
        scene.setTheWorldTimeStop(caster.id);
        scene.addFuncTimer(
            0, [&] { ++during; }, {}, 9999999);
    });
    view->clear();
    const double tick = scene.tick, roundTick = scene.roundTick;
    const double left = scene.gate->battleLeftTime;
    scene.update(game::FRAME_TICK);
    EXPECT_EQ(updated(), (std::vector<battle::UnitId>{1, 2})) << "unit 3 and 1001 wait";
    EXPECT_EQ(view->callsTo("view", "onWorldTimePause").size(), 1u);
    // Everyone but the caster is dimmed.
    EXPECT_EQ(view->callsTo("sprite:" + caster.body.viewKey, "setAniLightDown")[0].text(),
              "sprite:" + caster.body.viewKey + ".setAniLightDown(false)");

    view->clear();
    // The older timer still ran in the tick that began the stop, because timers run before the
    // units. The count is therefore taken again here, after that tick.
    const int beforeRuns = before;
    step(scene, 3);
    EXPECT_EQ(updated(), (std::vector<battle::UnitId>{2, 2, 2}));
    EXPECT_EQ(before, beforeRuns) << "older timers wait";
    EXPECT_EQ(during, 3) << "a timer made during the stop runs";
    // One FRAME_TICK is added because the stop came in the middle of a tick whose time was already
    // counted. The three ticks after it add nothing.
    EXPECT_EQ(scene.tick, tick + game::FRAME_TICK) << "the clocks stand still";
    EXPECT_EQ(scene.roundTick, roundTick + game::FRAME_TICK);
    EXPECT_EQ(scene.gate->battleLeftTime, left) << "and so does the battle time";

    // Stops do not nest: one resume ends two.
    scene.setTheWorldTimeStop(caster.id);
    // By now the world has been stopped twice and is resumed once. In the next tick the units, the
    // older timer and the battle time must all move again.
    scene.setTheWorldTimeResume();
    view->clear();
    scene.update(game::FRAME_TICK);
    EXPECT_EQ(updated(), (std::vector<battle::UnitId>{1, 2, 3, 1001}));
    EXPECT_EQ(before, beforeRuns + 1);
    EXPECT_EQ(scene.gate->battleLeftTime, left - game::FRAME_TICK);
}

// A unit's update that stops world time or starts a trick step ends the tick's unit walk, on its
// own side and the other's; the next tick runs what the new state lets run.
struct HaltCase {
    const char* name;
    void (*halt)(Scene&, battle::UnitId caster);
    // The units expected to update in the tick after the halt: the caster alone during a world
    // time stop, and nobody during a trick step.
    std::vector<battle::UnitId> nextTick;
};

class SceneHaltTest : public SceneTest, public testing::WithParamInterface<HaltCase> {};

TEST_P(SceneHaltTest, AnUpdateThatHaltsTheUnitsEndsTheTicksWalk) {
    started({heroCard(1, 1), heroCard(2, 1), heroCard(3, 1)}, {heroCard(1001, 2)});
    ObjectModel& caster = *scene.getObject(2);
    // The halt is called within unit 2's update. Unit 2 is still logged, while unit 3 and enemy
    // 1001 must not be reached in that tick.
    caster.addNextFrameFunc([&] { GetParam().halt(scene, caster.id); });
    view->clear();
    scene.update(game::FRAME_TICK);
    EXPECT_EQ(updated(), (std::vector<battle::UnitId>{1, 2}));
    view->clear();
    scene.update(game::FRAME_TICK);
    EXPECT_EQ(updated(), GetParam().nextTick);
}

INSTANTIATE_TEST_SUITE_P(
    Halts, SceneHaltTest,
    testing::Values(
        HaltCase{
            "WorldTimeStop", [](Scene& s, battle::UnitId id) { s.setTheWorldTimeStop(id); }, {2}},
        HaltCase{"TrickStep", [](Scene& s, battle::UnitId) { s.onTrickStepStart(); }, {}}),
    [](const testing::TestParamInfo<HaltCase>& info) { return std::string(info.param.name); });

TEST_F(SceneTest, WalksGoOverTheKeysTakenWhenTheyBegin) {
    started({heroCard(1, 1), heroCard(2, 1)}, {heroCard(1001, 2), heroCard(1002, 2)});
    // A timer made by a timer first runs in the next tick.
    std::vector<int> order;
    // The inner timer is made while the timers are being walked. It is not among the keys taken at
    // the start, so its 2 is logged one tick later.
    scene.addFuncTimer(0, [&] {
        order.push_back(1);
        scene.addFuncTimer(0, [&] { order.push_back(2); });
    });
    scene.update(game::FRAME_TICK);
    EXPECT_EQ(order, std::vector<int>{1});
    scene.update(game::FRAME_TICK);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));

    // Unit 1 adds unit 3 and removes enemy 1002 during the unit walk; unit 2 changes sides.
    ObjectModel& one = *scene.getObject(1);
    ObjectModel& two = *scene.getObject(2);
    // This runs in unit 1's update, when the walk of its own side is under way and that of the
    // other side has not begun.
    one.addNextFrameFunc([&] {
        scene.gate->createRoleObjAndInit(3, heroCard(3, 1));
        scene.onDelDeadObjById(1002, 2);
    });
    // Unit 2 is updated on side 1 and then moves into the other side's map. That map's keys are
    // taken afterwards, so it is met there once more, ahead of 1001 because of its lower id.
    two.addNextFrameFunc([&] { scene.objChangeFaction(two); });
    view->clear();
    scene.update(game::FRAME_TICK);
    EXPECT_EQ(updated(), (std::vector<battle::UnitId>{1, 2, 2, 1001}))
        << "3 waits for the next walk, 1002 is skipped, 2 is visited again on its new side";
    EXPECT_EQ(scene.getObject(2), &two);
    EXPECT_EQ(scene.enemyHeros.find(2), &two);
    EXPECT_EQ(two.identity.faction, 2);
    view->clear();
    // In the next tick unit 3 is among the keys of side 1, and unit 2 is visited once, on its new
    // side.
    scene.update(game::FRAME_TICK);
    EXPECT_EQ(updated(), (std::vector<battle::UnitId>{1, 3, 2, 1001}));
}

TEST_F(SceneTest, ATimerErasedDuringTheTimerWalkIsSkippedAndTheWalkGoesOn) {
    started({heroCard(1, 1)}, {heroCard(1001, 2)});
    // The first erases itself and the second in its callback; the third still runs, in order.
    std::vector<int> order;
    // The ids are declared ahead of the timers because the first callback needs both, and the
    // second is known only after that callback is made. Capturing them by reference lets it read
    // the final values.
    int64_t first = 0;
    int64_t second = 0;
    // The second argument is left empty and the work passed as the third, which runs on every tick
    // of the timer's 1000 ms. The first timer can so erase itself long before its time is up.
    first = scene.addFuncTimer(1000, {}, [&](double) {
        order.push_back(1);
        scene.deleteFuncTimer(first);
        scene.deleteFuncTimer(second);
    });
    second = scene.addFuncTimer(1000, {}, [&](double) { order.push_back(2); });
    scene.addFuncTimer(1000, {}, [&](double) { order.push_back(3); });
    scene.update(game::FRAME_TICK);
    EXPECT_EQ(order, (std::vector<int>{1, 3}));
    // Both erased timers must stay away, so this tick adds a single 3 to the order.
    scene.update(game::FRAME_TICK);
    EXPECT_EQ(order, (std::vector<int>{1, 3, 3}));
}

// An ended buff leaves the scene's map at the next tick, and its holder's list where the unit
// walk reaches the holder: on the field on either side and not really dead. Another unit's buff
// stays.
struct EndedBuffCase {
    const char* name;
    void (*before)(Scene&, ObjectModel& holder);
    bool leavesTheList;
};

class SceneEndedBuffTest : public BuffScene, public testing::WithParamInterface<EndedBuffCase> {};

TEST_P(SceneEndedBuffTest, AnEndedBuffLeavesItsHoldersListWhereTheWalkReachesIt) {
    battle::BuffModel* ended = addOne(nullptr, a, 3005);
    battle::BuffModel* kept = addOne(nullptr, b, 3005);
    ASSERT_TRUE(ended && kept);
    // The buff is ended first and the holder changed after that, so the tick finds an ended buff
    // on a holder that is already on the other side, dead or gone.
    ended->over();
    GetParam().before(scene, *a);
    scene.update(game::FRAME_TICK);
    // The scene's own map drops the ended buff in each case. Only the removal from the holder's
    // list depends on where the holder is.
    EXPECT_EQ(scene.allBuffMap.find(ended->id), nullptr);
    const bool listed = std::find(a->buffs.buffIdTb.begin(), a->buffs.buffIdTb.end(), ended->id) !=
                        a->buffs.buffIdTb.end();
    EXPECT_EQ(listed, !GetParam().leavesTheList);
    EXPECT_EQ(b->buffs.buffIdTb, std::vector<int64_t>{kept->id});
    EXPECT_EQ(scene.allBuffMap.find(kept->id), kept);
}

// Erasing the unit from heros takes it out of the walk without any death, so the list keeps the
// ended buff just as it does for a really dead holder.
INSTANTIATE_TEST_SUITE_P(
    Holders, SceneEndedBuffTest,
    testing::Values(
        EndedBuffCase{"OnTheField", [](Scene&, ObjectModel&) {}, true},
        EndedBuffCase{"OnTheOtherSide", [](Scene& s, ObjectModel& u) { s.objChangeFaction(u); },
                      true},
        EndedBuffCase{"ReallyDead",
                      [](Scene&, ObjectModel& u) { u.life.isRealDead = u.life.isDead = true; },
                      false},
        EndedBuffCase{"OffTheField", [](Scene& s, ObjectModel& u) { s.heros.erase(u.id); }, false}),
    [](const testing::TestParamInfo<EndedBuffCase>& info) { return std::string(info.param.name); });

TEST_F(SceneTest, LookupsWalkTheFirstFactionFirst) {
    Value data = battleData(10, {heroCard(1, 1), heroCard(2, 1)}, {heroCard(1001, 2)});
    data.set("firstFaction", 2);
    scene.init(data, battle::ViewProxy(view));
    stepUntil(scene, [&] { return scene.gate->state == "newRoundStart"; });
    std::vector<battle::UnitId> ids;
    for (ObjectModel* u : scene.getObjsAll())
        ids.push_back(u->id);
    EXPECT_EQ(ids, (std::vector<battle::UnitId>{1001, 1, 2}));
    ids.clear();
    // Leaving out unit 1 must not change the order of the others, so enemy 1001 still comes first.
    for (ObjectModel* u : scene.getObjsAllExceptId(1))
        ids.push_back(u->id);
    EXPECT_EQ(ids, (std::vector<battle::UnitId>{1001, 2}));
    EXPECT_EQ(scene.getFactionObjsExceptId(1, 2).size(), 1u);
    EXPECT_EQ(scene.getFactionObjsInPath(1, 2).front()->id, 2);
    // There is no side 3, and asking for it gives an empty map.
    EXPECT_TRUE(scene.getHerosMap(3).empty());
}

// The tick keeps its walk of each side from tick to tick; it must still start with the first
// faction and take in a unit that joined or left between ticks.
TEST_F(SceneTest, TheTickWalksTheFirstFactionFirst) {
    Value data = battleData(10, {heroCard(1, 1), heroCard(2, 1)}, {heroCard(1001, 2)});
    data.set("firstFaction", 2);
    scene.init(data, battle::ViewProxy(view), {&link, [this] { return clock; }});
    stepUntil(scene, [&] { return scene.gate->state == "newRoundStart"; });
    view->clear();
    // Two ticks in a row show that the order also holds when the walk kept from the first tick is
    // used again.
    step(scene, 2);
    EXPECT_EQ(updated(), (std::vector<battle::UnitId>{1001, 1, 2, 1001, 1, 2}));

    // One unit joins side 2 and one leaves side 1 while no walk is running. The kept walks must
    // take in both changes at the next tick.
    scene.gate->createRoleObjAndInit(1002, heroCard(1002, 2));
    scene.onDelDeadObjById(1, 1);
    view->clear();
    scene.update(game::FRAME_TICK);
    EXPECT_EQ(updated(), (std::vector<battle::UnitId>{1001, 1002, 2}));
}

// A key whose entry holds no unit is passed over, whether the walk listed it at its start or
// met it on asking the map again after a change during the walk.
class SceneNullEntryTest : public SceneTest, public testing::WithParamInterface<bool> {};

TEST_P(SceneNullEntryTest, TheTickWalkPassesOverAKeyWithoutAUnit) {
    started({heroCard(1, 1), heroCard(2, 1)}, {heroCard(1001, 2)});
    ObjectModel& two = *scene.getObject(2);
    // With true the entry is emptied during unit 1's update, after the walk has begun; with false
    // it is emptied before the tick. Inserting over an existing key replaces its value, so key 2
    // stays in the map and holds null.
    if (GetParam()) {
        scene.getObject(1)->addNextFrameFunc([&] { scene.heros.insert(2, nullptr); });
    } else {
        scene.heros.insert(2, nullptr);
    }
    view->clear();
    scene.update(game::FRAME_TICK);
    EXPECT_EQ(updated(), (std::vector<battle::UnitId>{1, 1001}));
    // Putting the pointer back is enough to bring unit 2 into the walk again, because the unit
    // itself was never destroyed.
    scene.heros.insert(2, &two);
    view->clear();
    scene.update(game::FRAME_TICK);
    EXPECT_EQ(updated(), (std::vector<battle::UnitId>{1, 2, 1001}));
}

INSTANTIATE_TEST_SUITE_P(NullEntries, SceneNullEntryTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "MetAfterAChange"
                                                           : "ListedAtTheStart");
                         });

#ifdef GAME_DEVELOPER_BUILD
TEST_F(SceneTest, TheTickWalkFollowsAChangedFirstFaction) {
    started({heroCard(1, 1), heroCard(2, 1)}, {heroCard(1001, 2)});
    view->clear();
    scene.update(game::FRAME_TICK);
    EXPECT_EQ(updated(), (std::vector<battle::UnitId>{1, 2, 1001}));
    // The first faction changes in the running scene, with no unit joining or leaving. A walk
    // renewed only when a side's map changes would still start with side 1.
    scene.addDataData(Value("firstFaction"), Value(2));
    view->clear();
    scene.update(game::FRAME_TICK);
    EXPECT_EQ(updated(), (std::vector<battle::UnitId>{1001, 1, 2}));
}
#endif

TEST_F(SceneTest, PveAndPvpFollowTheGateTypeUnlessForced) {
    struct Case {
        int64_t gateType;
        Value force;
        bool pve, pvp;
    };
    // Without a forced value, gate types 1, 99 and 999 count as PVE and 0 and 100 as PVP. A forced
    // 1 means PVE only, 2 both at once and 3 PVP only, whatever the gate type says.
    const Case cases[] = {{1, Value(), true, false},   {99, Value(), true, false},
                          {999, Value(), true, false}, {0, Value(), false, true},
                          {100, Value(), false, true}, {100, Value(1), true, false},
                          {1, Value(2), true, true},   {100, Value(3), false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gateType);
        Scene s;
        Value data = battleData(10, {}, {});
        data.set("gateType", c.gateType);
        data.set("forcePVEPVP", c.force);
        s.init(data);
        EXPECT_EQ(s.isPVEScene(), c.pve);
        EXPECT_EQ(s.isPVPScene(), c.pvp);
        // Forcing does not enter into this one: a test scene is a scene of gate type 0.
        EXPECT_EQ(s.isTestScene(), c.gateType == 0);
    }
}

TEST_F(SceneTest, DamageRecordsPerRoundAndTheModesTotals) {
    started({heroCard(1, 1), heroCard(2, 1), heroCard(3, 1)}, {heroCard(1001, 2)});
    // The last two arguments are damage and healing, with one of them left empty. The healer gets
    // the 500, while the healed unit only gets an empty entry.
    scene.addDamageRecords(scene.getObject(2), scene.getObject(3), std::nullopt, 500);
    // Hits add up within the round: 120 + 30 = 150, kept as damage for unit 1 and as hurt for unit
    // 1001. The outer key 1 in the expected text is the round.
    scene.addDamageRecords(scene.getObject(1), scene.getObject(1001), 120, std::nullopt);
    scene.addDamageRecords(scene.getObject(1), scene.getObject(1001), 30, std::nullopt);
    EXPECT_EQ(canonicalText(scene.damageRecordsValue()),
              R"({1={1={"damage"=150},2={"heal"=500},3={},1001={"hurt"=150}}})");
    EXPECT_TRUE(view->callsTo("mainarea", "showAccDmg").empty());

    struct Case {
        int64_t sceneId;
        bool boss;
        const char* total;
        size_t drops;
    };
    // Scene 40 keeps a total and shows drops, and scene 90 keeps a total only. Scene 130 counts
    // damage towards the total just when the unit hit is a guild boss.
    const Case modes[] = {{40, false, "{1=70}", 1},
                          {90, false, "{1=70}", 0},
                          {130, false, "nil", 0},
                          {130, true, "{1=70}", 0}};
    for (const Case& c : modes) {
        SCOPED_TRACE(c.sceneId);
        Scene s;
        Ref<battle::RecordingBattleView> v = makeRef<battle::RecordingBattleView>();
        s.init(battleData(c.sceneId, {heroCard(1, 1)},
                          {heroCard(1001, 2, c.boss ? R"({"isGuildBoss": true})" : "{}")}),
               battle::ViewProxy(v));
        stepUntil(s, [&] { return s.getObjIncludeDead(1001) != nullptr; });
        s.addDamageRecords(s.getObjIncludeDead(1), s.getObjIncludeDead(1001), 70, std::nullopt);
        EXPECT_EQ(canonicalText(s.damageRecordsValue().get("totalDamage")), c.total);
        // The damage display goes with the total: the comparison gives 1 call where a total is
        // kept and 0 where it is nil.
        EXPECT_EQ(v->callsTo("mainarea", "showAccDmg").size(), std::string(c.total) != "nil");
        EXPECT_EQ(v->callsTo("mainarea", "onBeHitShowDrop").size(), c.drops);
    }
}

TEST_F(SceneTest, AStoryMovesTheSceneOnThroughItsStates) {
    // Brings a scene to beforeRound1, the point where the gate is in newRound and waits. The ten
    // ticks in each half show that waiting alone changes nothing.
    auto storyScene = [&](Scene& s) {
        s.setBattleStoryCtrl(true);
        s.init(battleData(10, {heroCard(1, 1)}, {heroCard(1001, 2)}), battle::ViewProxy(view));
        EXPECT_EQ(s.state, 0);
        step(s, 10);
        EXPECT_EQ(s.gate->state, "init") << "the story holds the first round";
        s.goNextState(0, false);
        EXPECT_EQ(s.state, 1);
        EXPECT_EQ(s.gate->state, "newRound");
        step(s, 10);
        EXPECT_EQ(s.getFactionNum(1), 0) << "the wave waits for the story";
    };
    // beforeRound1 with the flag adds the wave.
    storyScene(scene);
    scene.goNextState(1, true);
    stepUntil(scene, [&] { return scene.getFactionNum(1) == 1 && scene.getFactionNum(2) == 1; });
    // beforeRound2 without it starts the round.
    Scene other;
    storyScene(other);
    other.goNextState(2, false);
    EXPECT_EQ(other.gate->state, "newRoundStart");
    EXPECT_TRUE(other.gate->battleStart);
    // An unknown state does nothing; battleWin shows the end view.
    other.goNextState(7, false);
    EXPECT_FALSE(other.isAllEnd);
    other.goNextState(4, false);
    EXPECT_TRUE(other.isAllEnd);
    // Both scenes write into the same log, but only the second one was ended, so one end view is
    // expected.
    EXPECT_EQ(view->callsTo("view", "showEndView").size(), 1u);
}

TEST_F(SceneTest, CleaningRemovesEveryUnitWithoutDeathAnimation) {
    started({heroCard(1, 1), heroCard(2, 1)}, {heroCard(1001, 2)});
    view->clear();
    scene.onClean();
    const auto removed = view->callsTo("objmanager", "onViewDelDeadObj");
    // All three units are reported, those of both sides, and the true in each call asks for
    // removal without a death animation.
    ASSERT_EQ(removed.size(), 3u);
    for (const battle::ViewCall& c : removed)
        EXPECT_EQ(c.args[1], Value(true));
    EXPECT_TRUE(scene.heros.empty());
    EXPECT_TRUE(scene.allHerosList().empty());
    view->clear();
    // With the units gone, a further tick must not send a single call to the view.
    scene.update(game::FRAME_TICK);
    EXPECT_TRUE(view->calls().empty());
}

TEST_F(SceneTest, AUnitRemovedAtOnceLetsGoOfItsFigure) {
    started({heroCard(1, 1)}, {heroCard(1001, 2), heroCard(1002, 2)});
    ObjectModel* gone = scene.getObject(1001);
    ASSERT_NE(gone, nullptr);
    scene.onDelDeadObjById(1001, 2);  // story removal, wave replacement, summons at round end
    view->clear();
    // Both calls go through the removed unit's own view proxy, one at once and one later from a
    // timer. Neither may reach a sprite, since the figure is no longer the unit's.
    scene.addFuncTimer(100, [gone] { gone->body.vproxy.call("setActionState", "walk"); });
    gone->body.vproxy.call("update");
    step(scene, 10);
    for (const battle::ViewCall& c : view->calls())
        EXPECT_NE(c.target, "sprite:" + gone->body.viewKey) << c.text();
}

// The end sequence, with a mode that posts its request through the link.
class SceneEndTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        fresh();
    }
    // A new scene, link and view for another case.
    void fresh() {
        view = makeRef<battle::RecordingBattleView>();
        // The link is reset in place, so its address stays the same and the new scene can be given
        // a pointer to it.
        link = FakeResultLink();
        end = std::make_unique<Scene>();
        // data() is virtual and is called from SetUp rather than from a constructor, so a derived
        // fixture's record is used here.
        end->init(data(), battle::ViewProxy(view), {&link, [this] { return clock; }});
        // The scene made by init gets its gate replaced by the posting one, which then needs its
        // own init. battleStart is set by hand because no round is stepped before the end.
        end->gate = std::make_unique<PostingGate>(*end, battle::GateType::normal);
        end->gate->init(end->data);
        end->gate->battleStart = true;
    }
    virtual Value data() { return battleData(10, {}, {}); }
    // Ends the battle and steps to the moment the request goes out.
    void endAndPost(const std::string& result = "win", const std::string& how = "kill") {
        end->gate->setBattleEnd(result, how);
        // The request goes out ticksFor(1000) ticks after the result, so on return the link has
        // had its first attempt.
        step(*end, ticksFor(1000));
    }
    // The calls on the view itself, without the battle clock's.
    std::vector<std::string> viewMethods() const {
        std::vector<std::string> out;
        for (const battle::ViewCall& c : view->calls())
            if (c.target == "view" && c.method != "showBattleTime") out.push_back(c.method);
        return out;
    }

    std::unique_ptr<Scene> end;
};

TEST_F(SceneEndTest, KillingTheLastEnemiesSlowsTheScreenBeforeTheMusic) {
    endAndPost("win", "kill");
    // The order matters: a world time stop still in force is lifted first, then the slow motion is
    // shown, and the music comes last.
    EXPECT_EQ(viewMethods(),
              (std::vector<std::string>{"onWorldTimeResume", "bulletTimeShow", "plaEndMusic"}));
    ASSERT_EQ(link.sent.size(), 1u);
    EXPECT_EQ(link.sent[0].name, "instance/end");
}

TEST_F(SceneEndTest, RunningOutOfTimeOnlyPlaysTheMusic) {
    endAndPost("fail", "");
    EXPECT_EQ(viewMethods(), (std::vector<std::string>{"onWorldTimeResume", "plaEndMusic"}));
    // The slow motion belongs to a kill and is missing here. The false tells the view that the
    // battle was lost.
    EXPECT_EQ(view->callsTo("view", "plaEndMusic")[0].args[0], Value(false));
}

TEST_F(SceneEndTest, TheEndViewFollowsTheReplyAfterTheCelebrationWait) {
    struct Case {
        double requestSeconds;
        double waitMs;
    };
    // The wait is 2000 ms from the request, less the time the reply took, but at least 1000 ms. A
    // reply after 0.3 s leaves 1700; after 1.5 s only 500 would be left, so it is raised to 1000.
    const Case cases[] = {{0, 2000}, {0.3, 1700}, {1.5, 1000}, {4, 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requestSeconds);
        fresh();
        endAndPost();
        ASSERT_EQ(link.sent.size(), 1u);
        // Only the clock moves and no tick is run, so the time of the request is measured by the
        // clock, in seconds, and not by counted ticks.
        clock += c.requestSeconds;
        link.sent[0].onOk(json(R"({"code": 0})"));
        const int ticks = stepUntil(*end, [&] { return end->isAllEnd; });
        EXPECT_EQ(ticks, ticksFor(c.waitMs));
        EXPECT_EQ(end->state, 4);
        const auto shown = view->callsTo("view", "showEndView");
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].args[0].get("result"), Value("win"));
        EXPECT_TRUE(shown[0].args[0].get("records").isTable());
        EXPECT_EQ(shown[0].args[1].getInt("code", -1), 0);
    }
}

TEST_F(SceneEndTest, AServerErrorShowsTheErrorInsteadOfTheEndView) {
    endAndPost();
    ASSERT_EQ(link.sent.size(), 1u);
    EXPECT_FALSE(link.sent[0].onErr(77, "no")) << "no general error box";
    // The error ends the battle inside the callback, with no wait for a celebration.
    EXPECT_TRUE(end->isAllEnd);
    EXPECT_EQ(view->callsTo("view", "showEndViewError")[0].text(), "view.showEndViewError(77)");
    EXPECT_TRUE(view->callsTo("view", "showEndView").empty());
}

TEST_F(SceneEndTest, ADroppedRequestIsPostedAgainEveryThreeSecondsUntilItGoesOut) {
    // The link is down before the first attempt. That attempt counts but sends nothing, which is
    // what starts the retries.
    link.up = false;
    endAndPost();
    EXPECT_EQ(link.attempts, 1);
    step(*end, ticksFor(3000));
    EXPECT_EQ(link.attempts, 2);
    link.up = true;
    step(*end, ticksFor(3000));
    EXPECT_EQ(link.attempts, 3);
    ASSERT_EQ(link.sent.size(), 1u);
    // Sent, so never again: the link going down while the reply is awaited changes nothing.
    link.up = false;
    // Ten retry periods pass without an answer. Posting again here would send the same result
    // twice.
    step(*end, 10 * ticksFor(3000));
    EXPECT_EQ(link.attempts, 3);
    EXPECT_FALSE(end->isAllEnd) << "the end view waits for the reply";
    // Even an empty reply lets the end view appear, once.
    link.sent[0].onOk(Value());
    stepUntil(*end, [&] { return end->isAllEnd; });
    EXPECT_EQ(view->callsTo("view", "showEndView").size(), 1u);
}

TEST_F(SceneEndTest, AReplyAfterTheSceneIsGoneIsIgnored) {
    endAndPost();
    ASSERT_EQ(link.sent.size(), 1u);
    // The link still holds the callbacks of the sent request after the scene is destroyed. Calling
    // them must do nothing and touch no part of the scene.
    end.reset();
    link.sent[0].onOk(Value());
    EXPECT_FALSE(link.sent[0].onErr(3, "late"));
}

TEST_F(SceneEndTest, ARequestWithoutALinkCountsAsDropped) {
    Scene alone;
    alone.init(battleData(10, {}, {}));
    alone.gate = std::make_unique<PostingGate>(alone, battle::GateType::normal);
    alone.gate->init(alone.data);
    alone.gate->battleStart = true;
    alone.gate->setBattleEnd("win");
    // This covers the first attempt and two retry periods. Without a link each attempt counts as
    // dropped, so the battle never gets to its end view.
    step(alone, ticksFor(1000) + ticksFor(3000) * 2);
    EXPECT_FALSE(alone.isAllEnd);
}

class SceneEndWithoutRequestTest : public SceneEndTest,
                                   public ::testing::WithParamInterface<const char*> {
protected:
    // Sets the one flag under test in the record. The base fixture's fresh picks the record up
    // through the virtual call.
    Value data() override {
        Value d = battleData(10, {}, {});
        d.set(GetParam(), true);
        return d;
    }
};

// Each of the four flags alone must keep the request from being made. The end view then depends on
// no reply and comes ticksFor(1000) ticks after the result, when the request would otherwise go
// out.
TEST_P(SceneEndWithoutRequestTest, ShowsTheEndViewOneSecondAfterTheEnd) {
    end->gate->setBattleEnd("win", "kill");
    const auto state = end->state;
    const int ticks = stepUntil(*end, [&] { return end->isAllEnd; });
    EXPECT_EQ(ticks, ticksFor(1000));
    EXPECT_EQ(link.attempts, 0);
    EXPECT_EQ(end->state, state) << "no change to battleWin";
    EXPECT_EQ(view->callsTo("view", "showEndView").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Flags, SceneEndWithoutRequestTest,
                         ::testing::Values("isBattleRecord", "isTest", "isServerRunBattle",
                                           "isBattleReplay"));

}  // namespace
