// The unit's moves, height throws, speed and crowd check.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "battle/battle_fixture.h"

namespace {

using battle::MoveOptions;
using battle::ObjectModel;
using namespace battle_test;

// Drives one unit through its moves, height throws, speed changes and crowd check, and compares
// where it ends, how many ticks that took and what the sprite was told. SetUp opens a battle on a
// recording view and puts a hero at (500, 500). Most move tests then call setMoveByDis, let walk
// tick the unit until the move ends, and read the position or the recorded sprite calls. The crowd
// tests build a fresh Scene for each case instead, because rows handed out and answers kept in one
// case would change the next.
class UnitMoveTest : public BattleStore {
protected:
    void SetUp() override {
        BattleStore::SetUp();
        scene.init(battleData(10, {}, {}), battle::ViewProxy(view));
        unit = make(heroCard(1, 1));
        unit->motion.curPos = {500, 500};
    }
    ObjectModel* make(const Value& card) {
        ObjectModel* u = scene.gate->createRoleObjAndInit(card.getInt("id"), card);
        EXPECT_NE(u, nullptr);
        return u;
    }
    // Updates the unit until its move ends; the ticks it took.
    int walk(ObjectModel& u, int watchdog = 2000) {
        int ticks = 0;
        // The watchdog turns a move that never ends into a failed expectation below instead of a
        // hanging test run; longer ways need a higher limit from the caller.
        while (u.isMoving() && ticks < watchdog) {
            u.update(game::FRAME_TICK);
            ++ticks;
        }
        EXPECT_FALSE(u.isMoving());
        return ticks;
    }
    // The duration (s) the last move told the sprite.
    double toldDuration(const ObjectModel& u) const {
        // The search runs from the newest call backwards and skips calls without arguments, since
        // those are stop messages and carry no duration. The result is -1 when no call with
        // arguments was recorded, which matches none of the expected durations.
        const auto calls = view->callsTo("sprite:" + u.body.viewKey, "setAniMoveToPos");
        for (auto it = calls.rbegin(); it != calls.rend(); ++it)
            if (!it->args.empty()) return it->args[0].asNumber();
        return -1;
    }

    battle::Scene scene;
    Ref<battle::RecordingBattleView> view = makeRef<battle::RecordingBattleView>();
    ObjectModel* unit = nullptr;
};

// Checks the three ways a duration is chosen: from the unit's speed, from the given time, or from
// a fixed speed. Each case covers the same 300 px, so the arrival point stays (800, 500) and just
// the time differs.
TEST_F(UnitMoveTest, TheDurationFollowsTheTimeSpeedAndLimit) {
    struct Case {
        const char* name;
        std::optional<double> timeS;
        bool limit;
        std::optional<double> fixSpeed;
        double seconds;
    };
    // The hero walks 400 px/s, so 300 px take 0.75 s. With the limit set the shorter of the given
    // and the walking time wins: 1.5 s against 0.75 s gives 0.75 s, and 0.5 s against 0.75 s gives
    // 0.5 s. A fixed speed of 600 takes 300 / 600 = 0.5 s and overrules the given 9 s.
    const Case cases[] = {
        {"at walking speed", std::nullopt, false, std::nullopt, 0.75},
        {"in the given time", 1.5, false, std::nullopt, 1.5},
        {"the walking time when shorter", 1.5, true, std::nullopt, 0.75},
        {"the given time when shorter", 0.5, true, std::nullopt, 0.5},
        {"at a fixed speed", 9.0, false, 600, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unit->motion.curPos = {500, 500};
        MoveOptions o;
        o.limitMoveTime = c.limit;
        o.useFixSpeed = c.fixSpeed;
        unit->setMoveByDis(c.timeS, 300, 0, false, std::move(o));
        // The told duration and the ticks really taken are checked apart, because the sprite runs
        // its own animation and would drift from the unit if the two disagreed.
        EXPECT_DOUBLE_EQ(toldDuration(*unit), c.seconds);
        EXPECT_EQ(walk(*unit), ticksFor(c.seconds * 1000));
        EXPECT_EQ(unit->motion.curPos, (battle::Point{800, 500}));
    }
}

TEST_F(UnitMoveTest, KeepInAreaPullsTheGoalInsideTheAreaAndTheRows) {
    struct Case {
        battle::Point from, by, goal;
    };
    // The goals show the bounds: x is held to 120..1800 and y to 50..1030. In the first case 1700
    // + 1200 = 2900 is pulled back to 1800; in the third 100 - 200 = -100 becomes 50. Each case
    // crosses one bound, so a wrong bound shows up alone.
    const Case cases[] = {
        {{1700, 500}, {1200, 0}, {1800, 500}},
        {{300, 500}, {-1200, 0}, {120, 500}},
        {{500, 100}, {0, -200}, {500, 50}},
        {{500, 1000}, {0, 200}, {500, 1030}},
    };
    for (const Case& c : cases) {
        unit->motion.curPos = c.from;
        unit->setMoveByDis(std::nullopt, c.by.x, c.by.y, true);
        walk(*unit);
        EXPECT_EQ(unit->motion.curPos, c.goal);
    }
    // The same start and distance as the first case, now with the flag off, so the flag alone
    // explains the different goal.
    unit->motion.curPos = {1700, 500};
    unit->setMoveByDis(std::nullopt, 1200, 0, false);
    walk(*unit, 5000);
    EXPECT_EQ(unit->motion.curPos.x, 2900) << "without keepInArea the goal stands";
}

// Follows three moves of one unit in a row. The order matters: the second move relies on the unit
// still facing left after the first.
TEST_F(UnitMoveTest, FacingAnimationsAndTheEndOfAMove) {
    const std::string sprite = "sprite:" + unit->body.viewKey;
    unit->setMoveByDis(std::nullopt, -100, 0, false);
    EXPECT_EQ(unit->body.faceTo, -1) << "turned to the goal";
    EXPECT_EQ(view->callsTo(sprite, "setActionState").back().args[0], Value("walk"));
    walk(*unit);
    EXPECT_EQ(view->callsTo(sprite, "setActionState").back().args[0], Value("walk"))
        << "no stand animation unless asked";
    // Arrival sends setAniMoveToPos once more without arguments, which is the stop message that
    // toldDuration has to skip.
    EXPECT_TRUE(view->callsTo(sprite, "setAniMoveToPos").back().args.empty()) << "told to stop";

    MoveOptions keep;
    // This move goes right while the unit still faces left, so a facing of -1 afterwards proves
    // that lookAtTarget = false left it untouched.
    keep.lookAtTarget = false;
    keep.end2StandAni = true;
    keep.noAniMove = true;
    // Forgets the calls of the first move; its "walk" would otherwise make the check for an empty
    // list fail.
    view->clear();
    unit->setMoveByDis(std::nullopt, 100, 0, false, std::move(keep));
    EXPECT_EQ(unit->body.faceTo, -1);
    EXPECT_TRUE(view->callsTo(sprite, "setActionState").empty());
    walk(*unit);
    EXPECT_EQ(view->callsTo(sprite, "setActionState").back().args[0], Value("stand"));

    // A stop test ends the move where the unit stands, and ending it is not ending by itself.
    int asked = 0;
    MoveOptions stop;
    // The test is asked once per tick and says stop on the third, so the walk lasts 3 ticks
    // although 400 px at 400 px/s would take a full second.
    stop.checkStopFunc = [&] { return ++asked == 3; };
    stop.end2StandAni = true;
    const double x = unit->motion.curPos.x;
    view->clear();
    unit->setMoveByDis(std::nullopt, 400, 0, false, std::move(stop));
    EXPECT_EQ(walk(*unit), 3);
    // Two ticks of way, not three: on the third tick the stop test is asked before the unit moves.
    // The covered share of the way is cut down to four decimals, so over 400 px the position
    // advances in steps of 0.04 px, and the expected value has to be cut the same way.
    EXPECT_DOUBLE_EQ(unit->motion.curPos.x,
                     x + 400 * std::floor(2 * game::FRAME_TICK / 1000 * 10000) / 10000);
    EXPECT_EQ(view->callsTo(sprite, "setActionState").back().args[0], Value("stand"));
}

// A unit reuses its move action object for the next move, but just when nobody else owns it. Reuse
// must leave nothing of the old move behind: no stop test, no start point, no elapsed time.
TEST_F(UnitMoveTest, AStoppedMovesActionServesTheNextMoveUnlessStillHeld) {
    // Used as a reference counter: the stop test captures a copy, so the count falls back to 1
    // once the unit has dropped that function.
    auto held = std::make_shared<int>(0);
    MoveOptions stop;
    stop.checkStopFunc = [held] { return false; };
    unit->setMoveByDis(std::nullopt, 100, 0, false, std::move(stop));
    // Kept as a raw pointer on purpose. A shared_ptr here would count as another holder, and the
    // unit would then make a new action instead of refilling this one.
    const battle::MoveAction* first = unit->motion.curMoveAction.get();
    ASSERT_NE(first, nullptr);
    // One tick of progress before the stop, so that the old action has a used-up part which a
    // careless refill would carry into the next move.
    unit->update(game::FRAME_TICK);
    unit->stopMoveToPos();
    EXPECT_EQ(held.use_count(), 1) << "the stop test's captures go with the stopped move";

    const double x = unit->motion.curPos.x;
    unit->setMoveByDis(std::nullopt, 200, 0, false);
    EXPECT_EQ(unit->motion.curMoveAction.get(), first) << "refilled, no new action";
    // The new move was given no stop test, so one found here could only be left over from the
    // stopped move.
    EXPECT_FALSE(unit->motion.curMoveAction->checkStop);
    EXPECT_EQ(unit->motion.curMoveAction->startPos.x, x);
    walk(*unit);
    // Time left over from the old move would make the action begin part of the way along; the full
    // 200 px show that it starts from zero.
    EXPECT_DOUBLE_EQ(unit->motion.curPos.x, x + 200) << "the whole new way, from the new start";

    // An action someone still holds is left to them.
    unit->setMoveByDis(std::nullopt, 100, 0, false);
    // This copy makes a second owner. Refilling the action now would change it under the holder's
    // hands, so the unit has to take another one.
    const std::shared_ptr<battle::MoveAction> kept = unit->motion.curMoveAction;
    unit->stopMoveToPos();
    unit->setMoveByDis(std::nullopt, 100, 0, false);
    EXPECT_NE(unit->motion.curMoveAction, kept);
    // The test's copy is the last owner, so the unit has let go of the old action completely.
    EXPECT_EQ(kept.use_count(), 1);
}

TEST_F(UnitMoveTest, APausedMoveArrivesLaterAndTheFloorSpeedMovesNothing) {
    unit->setMoveByDis(std::nullopt, 400, 0, false);
    // While this state is raised, updates leave the position alone and the move stays pending; it
    // is neither ended nor shortened.
    unit->setSpecialState("cantMove");
    for (int i = 0; i < 10; ++i)
        unit->update(game::FRAME_TICK);
    EXPECT_EQ(unit->motion.curPos.x, 500);
    // The second argument true takes the state back, and the pending move goes on.
    unit->setSpecialState("cantMove", true);
    // 400 px at 400 px/s need one second. If the 10 paused ticks had counted as travel time, the
    // walk would end 10 ticks early.
    EXPECT_EQ(walk(*unit), ticksFor(1000)) << "the whole walk is still ahead: 10 ticks late";

    // Taking the whole speed away stops at a tiny positive floor, not at 0, so dividing a distance
    // by the speed stays defined.
    unit->changeSpeed(-1);
    EXPECT_EQ(unit->motion.curSpeed, 0.00001);
    unit->setMoveByDis(std::nullopt, 100, 0, false);
    // At the floor speed 100 px would take 10,000,000 s, so no move is started at all.
    EXPECT_FALSE(unit->isMoving());
    unit->changeSpeed(0.5);
    // Half of the 400 px/s walking speed. The per-frame step vpf has to follow each change, here
    // 200 / 60 px.
    EXPECT_EQ(unit->motion.curSpeed, 200);
    EXPECT_EQ(unit->motion.vpf, 200.0 / 60);
    // The unit stands at x = 900 after its walk, so 200 px at 200 px/s give exactly 1 s.
    EXPECT_EQ(unit->getMove2PosTime({700, 500}), 1);
}

TEST_F(UnitMoveTest, AHeightThrowRisesHoldsFallsAndReleasesCantMove) {
    unit->setSpecialState("cantMove");  // the knock-up raises it first
    // Rises for 300 ms to a height of 200 and stays up for 100 ms before falling.
    unit->setHeightMoveAction(300, 200, 100, true);
    std::vector<double> heights;
    int ticks = 0;
    // An empty heightUpdateFunc marks the end of the throw; the tick limit guards against a throw
    // that never lands.
    while (unit->motion.heightUpdateFunc && ticks < 200) {
        unit->update(game::FRAME_TICK);
        heights.push_back(unit->motion.curHeight);
        ++ticks;
    }
    const int rise = ticksFor(300);
    // heights[i] holds the height after tick i + 1, so the last tick of the rise has the index
    // rise - 1.
    EXPECT_EQ(heights[static_cast<size_t>(rise - 1)], 200) << "the top after 300 ms";
    // The rise must gain height on each tick. From the top on equal heights are allowed, because
    // the hold and the ticks between the legs stay level.
    for (size_t t = 1; t < heights.size(); ++t) {
        if (static_cast<int>(t) < rise) {
            EXPECT_GT(heights[t], heights[t - 1]) << t;
        } else {
            EXPECT_LE(heights[t], heights[t - 1]) << t;
        }
    }
    // 300 ms up, 100 ms held, 300 ms down, the tick on which each leg is dropped and the tick
    // on which the fall's delay runs out.
    EXPECT_GE(ticks, ticksFor(700));
    // The three extra ticks are the dropped rise, the end of the fall's delay and the dropped
    // fall; more would mean the throw idles somewhere.
    EXPECT_LE(ticks, ticksFor(700) + 3);
    EXPECT_EQ(heights.back(), 0);
    EXPECT_EQ(heights[heights.size() - 2], 0) << "the function ends a tick after landing";
    // The state raised before the throw is given back by the throw itself. Without that the unit
    // would stay unable to move after landing.
    EXPECT_EQ(unit->specialState("cantMove"), 0);
}

TEST_F(UnitMoveTest, ArrivalNeedsAHundredPixelsInsideTheOwnEdge) {
    struct Case {
        int64_t faction;
        double x;
        bool arrived;
    };
    // Faction 1 counts from the left and has to be beyond x = 100; faction 2 comes from the right
    // and has to be below 1820. Both limits are strict, so standing exactly on one is not enough.
    // Another faction, here 3, does not arrive even in the middle of the map.
    const Case cases[] = {
        {1, 100, false}, {1, 100.5, true}, {2, 1820, false}, {2, 1819, true}, {3, 900, false}};
    for (const Case& c : cases) {
        unit->identity.faction = c.faction;
        unit->motion.curPos.x = c.x;
        EXPECT_EQ(unit->isArrivedMapStartPoint(), c.arrived) << c.faction << " at " << c.x;
    }
}

// Attackers of one target spread over rows 60 px apart. The rows go by unit id, not by who asks
// first, so the outcome does not depend on the update order.
TEST_F(UnitMoveTest, TheCrowdOfOneTargetTakesRowsInIdOrder) {
    struct Case {
        double targetY;
        std::vector<double> rows;  // of units 1, 2, 3
    };
    // Unit 1 gets the target's own row, unit 2 a row 60 px to one side and unit 3 the one on the
    // other side. Which side comes first differs with the target's height: at y = 300 unit 2 gets
    // 360, at y = 500 it gets 440.
    const Case cases[] = {{300, {300, 360, 240}}, {500, {500, 440, 560}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.targetY);
        battle::Scene s;
        s.init(battleData(10, {}, {}));
        std::vector<ObjectModel*> crowd;
        for (int64_t id = 1; id <= 3; ++id)
            crowd.push_back(s.gate->createRoleObjAndInit(id, heroCard(id, 1)));
        ObjectModel* target = s.gate->createRoleObjAndInit(1001, heroCard(1001, 2));
        target->motion.curPos = {1000, c.targetY};
        for (ObjectModel* u : crowd) {
            u->motion.curPos = {900, c.targetY + 120};  // far from every row
            u->fight.curTarget = target;
        }
        // Unit 3 checks first and hands out the rows; the others then follow theirs.
        for (size_t i : {size_t{2}, size_t{0}, size_t{1}}) {
            ObjectModel& u = *crowd[i];
            auto offset = u.checkHasSelfForceObjNearby2();
            ASSERT_TRUE(offset.has_value()) << u.id;
            EXPECT_EQ(offset->x, -20) << "more than 80 px left of the target";
            // The check returns an offset, not a goal, so the unit's own y is added. With the
            // target at 300 the units stand at 420: unit 1 gets -120, unit 2 gets -60 and unit 3
            // gets -180.
            EXPECT_EQ(u.motion.curPos.y + offset->y, c.rows[i]) << u.id;
        }
        // Standing on its row, a unit is left alone.
        crowd[1]->motion.curPos.y = c.rows[1] + 44;
        // Being 44 px off its row still counts as standing on it. Without such slack a unit would
        // keep correcting small differences.
        EXPECT_FALSE(crowd[1]->checkHasSelfForceObjNearby2());
    }
    // Nobody near, or no target: nothing.
    unit->fight.curTarget = nullptr;
    EXPECT_FALSE(unit->checkHasSelfForceObjNearby2());
}

// A check that found nobody beside the unit keeps that answer; each way a second attacker of the
// target comes beside it must end the kept answer.
TEST_F(UnitMoveTest, AKeptLoneAnswerEndsWhenAnotherAttackerComesBeside) {
    struct Case {
        const char* name;
        // On (lone, other, third, target): other starts far off with the target, third beside
        // the unit with another target.
        std::function<void(ObjectModel&, ObjectModel&, ObjectModel&, ObjectModel&)> before, join;
    };
    // For the cases that need no preparation beyond the common setup; an empty std::function would
    // throw when called.
    auto none = [](ObjectModel&, ObjectModel&, ObjectModel&, ObjectModel&) {};
    const Case cases[] = {
        {"it walks up", none,
         [](ObjectModel& lone, ObjectModel& other, ObjectModel&, ObjectModel&) {
             // The attacker of the same target comes from 500 px away to 10 px beside the unit.
             other.setCurPos({lone.motion.curPos.x + 10, lone.motion.curPos.y}, false);
         }},
        {"it swaps places with the unit beside", none,
         [](ObjectModel&, ObjectModel& other, ObjectModel& third, ObjectModel&) {
             // Swaps the fields directly, past setCurPos. The same points stay occupied and just
             // the units on them change, so a kept answer that watches setCurPos or the occupied
             // places alone would miss it.
             std::swap(other.motion.curPos, third.motion.curPos);
         }},
        {"the unit beside takes the same target", none,
         [](ObjectModel&, ObjectModel&, ObjectModel& third, ObjectModel& target) {
             third.setCurTarget(&target);
         }},
        {"the fallen unit beside is healed",
         [](ObjectModel&, ObjectModel&, ObjectModel& third, ObjectModel& target) {
             // A unit with no HP left is not counted as an attacker beside, so the first two
             // checks still find nobody although it shares the target.
             third.setCurTarget(&target);
             third.setHP(0);
         },
         [](ObjectModel&, ObjectModel&, ObjectModel& third, ObjectModel&) {
             third.setHP(third.hp());
         }},
        {"the unit walks up to it", none,
         [](ObjectModel& lone, ObjectModel& other, ObjectModel&, ObjectModel&) {
             // Here the asking unit itself moves, so its own position has to end the kept answer
             // as well as the positions of others.
             lone.setCurPos({other.motion.curPos.x + 10, other.motion.curPos.y}, false);
         }},
        {"the unit takes the target of the unit beside", none,
         [](ObjectModel& lone, ObjectModel&, ObjectModel& third, ObjectModel&) {
             // The unit beside attacks the decoy; by taking that target the asking unit gets
             // company without anyone moving.
             lone.setCurTarget(third.fight.curTarget);
         }},
        {"a new attacker of the target joins the side beside it", none,
         [](ObjectModel& lone, ObjectModel&, ObjectModel&, ObjectModel& target) {
             // A unit created after the answer was kept has to be noticed too. It is placed first
             // and takes the target last.
             ObjectModel* joined = lone.gate->createRoleObjAndInit(4, heroCard(4, 1));
             joined->motion.curPos = {lone.motion.curPos.x - 10, lone.motion.curPos.y};
             joined->setCurTarget(&target);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        battle::Scene s;
        s.init(battleData(10, {}, {}));
        ObjectModel* lone = s.gate->createRoleObjAndInit(1, heroCard(1, 1));
        ObjectModel* other = s.gate->createRoleObjAndInit(2, heroCard(2, 1));
        ObjectModel* third = s.gate->createRoleObjAndInit(3, heroCard(3, 1));
        ObjectModel* target = s.gate->createRoleObjAndInit(1001, heroCard(1001, 2));
        ObjectModel* decoy = s.gate->createRoleObjAndInit(1002, heroCard(1002, 2));
        target->motion.curPos = {1000, 500};
        decoy->motion.curPos = {1000, 800};
        lone->motion.curPos = {800, 500};
        other->motion.curPos = {300, 500};
        // Only 10 px away, yet no company while it attacks the decoy: the check looks at attackers
        // of the same target.
        third->motion.curPos = {810, 500};
        lone->setCurTarget(target);
        other->setCurTarget(target);
        third->setCurTarget(decoy);
        c.before(*lone, *other, *third, *target);
        // The first call works the answer out and the second may use the kept one; both must be
        // empty before the change, or the last check would prove nothing.
        EXPECT_FALSE(lone->checkHasSelfForceObjNearby2());
        EXPECT_FALSE(lone->checkHasSelfForceObjNearby2()) << "asked again";
        c.join(*lone, *other, *third, *target);
        EXPECT_TRUE(lone->checkHasSelfForceObjNearby2());
    }
}

// A standing unit in its cooldown keeps its crowd check's "stay" only while nothing the check
// reads changes; each change below must send it to its row.
TEST_F(UnitMoveTest, AStandingUnitSpreadsOnceWhatItsCrowdCheckReadsChanges) {
    struct Case {
        const char* name;
        double selfY;
        bool onItsRow;  // a row of the target handed out before
        std::function<void(ObjectModel& self, ObjectModel& other, ObjectModel& target)> change;
    };
    // In the first case the unit stands on the target's own row, y = 500, which moves away by 200
    // px. In the second it stands 60 px off with no row handed out, and company arrives 5 px
    // beside it.
    const Case cases[] = {
        {"its target leaves the unit's row", 500, true,
         [](ObjectModel&, ObjectModel&, ObjectModel& target) {
             target.setCurPos({1000, 700}, false);
         }},
        {"another attacker of its target comes beside", 560, false,
         [](ObjectModel& self, ObjectModel& other, ObjectModel&) {
             other.setCurPos({self.motion.curPos.x + 5, self.motion.curPos.y}, false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        battle::Scene s;
        s.init(battleData(10, {}, {}));
        ObjectModel* self = s.gate->createRoleObjAndInit(1, heroCard(1, 1));
        ObjectModel* other = s.gate->createRoleObjAndInit(2, heroCard(2, 1));
        ObjectModel* target = s.gate->createRoleObjAndInit(1001, heroCard(1001, 2));
        target->motion.curPos = {1000, 500};
        self->motion.curPos = {950, c.selfY};
        other->motion.curPos = {300, 500};
        self->setCurTarget(target);
        other->setCurTarget(target);
        // Pretends the target handed out this row earlier. The pair names the target, and the 0
        // goes with the unit standing at the target's own y.
        if (c.onItsRow) self->motion.curTargetNearPosInfo = ObjectModel::NearPosInfo{target->id, 0};
        // A cooldown far longer than the test keeps the unit from attacking, so that it stays in
        // the standing state whose crowd check is under test.
        self->resetAttackInterval(100000);
        self->changeState(battle::BehaviorState::stand);
        // Gives the unit enough ticks to check its crowd and settle on staying before anything
        // changes.
        for (int i = 0; i < 12; ++i)
            self->update(game::FRAME_TICK);
        ASSERT_FALSE(self->isMoving()) << "nothing to spread from";
        c.change(*self, *other, *target);
        // A single tick has to be enough: the change must end the kept "stay" at once, not after
        // some later recheck.
        self->update(game::FRAME_TICK);
        EXPECT_TRUE(self->isMoving());
    }
}

}  // namespace
