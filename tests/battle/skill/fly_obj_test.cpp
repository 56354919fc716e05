/*
 * Checks how fly objects live, fly, collide and fire their triggers, using config rows written for
 * these tests. The fixture feeds the rows into the data store, builds one scene with a master and
 * an enemy 300 px apart, and launches objects between them. Most tests update a single object
 * directly and note the ticks in which units lose HP; tests about pausing, removal or launch order
 * step the whole scene instead. Units and their HP are shared within a test, so loops that launch
 * repeatedly at the same units put HP and positions back first. The helpers rely on a new object
 * standing last in the scene's order list.
 */
#include "battle/skill/fly_obj.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "battle/battle_fixture.h"
#include "battle/buff/add_buffs.h"
#include "battle/nesting.h"
#include "battle/skill/skill.h"
#include "config/tsv.h"

namespace {

using battle::FlyObj;
using battle::ObjectModel;
using namespace battle_test;

// Rows by group: 1-6 life and flight, 10-11 a blocking arrow, 20-21 an area, 30 a cycle, 40-41
// the end trigger, 50 a wide area, 60-61 a parent and its children, 70-71 a "useParent" change,
// 80-83 launches within the fly-object walks, 90 trigger actions, 91-92 box flights, 93 an aura, 94
// a combo, 95 a hit of three times the skill's damage, 96 a target record that is no table.
constexpr std::string_view kFlyRows = R"({
    "1": {"aniRes": "arrow"},
    "2": {"aniRes": "arrow", "flyMode": 1},
    "3": {"aniRes": "arrow", "flyMode": 1, "flyArgs": {"delay": 0.5}},
    "4": {"flyMode": 2, "flyEndPos": {"eox": 20, "eoy": 5, "bodyPos": 1}, "flySpeed": 500},
    "5": {"flyMode": 1, "lifeInfo": {"lifeTime": 300, "limitFlyTime": true}},
    "6": {"flyMode": 3, "flyEndPos": {"ex": 100, "ey": 400}},
    "10": {"flyMode": 1, "colliderArea": {"w1": 40, "w2": 200},
           "colliderInfo": {"penetration": false}, "onCollisionTarget": {"damage": 1}},
    "11": {"flyMode": 1, "colliderArea": {"w1": 40, "w2": 200}, "lifeInfo": {"lifeTime": 2000},
           "colliderInfo": {"penetration": false}, "onCollisionTarget": {"damage": 1}},
    "20": {"lifeInfo": {"lifeTime": 1000}, "colliderArea": {"w1": 400, "w2": 400},
           "onCollisionTarget": {"damage": 1}},
    "21": {"lifeInfo": {"lifeTime": 1000}, "colliderArea": {"w1": 400, "w2": 400},
           "colliderInfo": {"rep": true}, "onCollisionTarget": {"damage": 1}},
    "30": {"lifeInfo": {"lifeTime": 4000},
           "onCycle": {"delay": 500, "count": 3, "interval": 1000}, "onCycleTarget": {"damage": 1}},
    "40": {"lifeInfo": {"lifeTime": 500}, "colliderArea": {"w1": 100, "w2": 200},
           "onCollision": {"interval": 10000}, "onCollisionTarget": {"damage": 1},
           "onOver": {"checkCollision": true}, "onOverTarget": {"damage": 2}},
    "41": {"lifeInfo": {"lifeTime": 500}, "colliderArea": {"w1": 100, "w2": 200},
           "colliderInfo": {"penetration": false},
           "onCollision": {"interval": 10000}, "onCollisionTarget": {"damage": 1},
           "onOver": {"checkCollision": true}, "onOverTarget": {"damage": 2}},
    "50": {"lifeInfo": {"lifeTime": 300},
           "colliderArea": {"w1": "designWidth", "w2": "designHeight"},
           "onCollisionTarget": {"damage": 1}},
    "60": {"pos": {"refer": 2, "offx": -100}, "lifeInfo": {"lifeTime": 1000},
           "onCycle": {"count": 1, "flyObjId": [61, 61, 61]}},
    "61": {"pos": {"refer": 3, "offx": 10}, "flyMode": 2, "flySpeed": 500},
    "70": {"flyMode": 1, "flySpeed": 600, "lifeInfo": {"lifeTime": 3000},
           "onCycle": {"delay": 500, "count": 1, "flyObjId": 71}},
    "71": {"aniRes": "useParent", "flyMode": 1, "flyEndPos": {"ex": -300}, "flySpeed": 300},
    "80": {"onCycle": {"count": 1, "flyObjId": 81}},
    "81": {"aniRes": "spark"},
    "82": {"onCycle": {"count": 1, "flyObjId": 82}},
    "83": {"lifeInfo": {"lifeTime": 5000}, "onOver": {"flyObjId": 83}},
    "90": {"lifeInfo": {"lifeTime": 1000},
           "onCycle": {"count": 1, "delself": true, "pSkillId": 9100,
                       "findTarget": {"targetType": 3}},
           "onCycleTarget": {"addBuffs": 3006}},
    "91": {"flyMode": 1, "flyEndPos": {"ex": 300}, "flyArgs": {"onlyColliderFly": true},
           "colliderArea": {"w1": 40, "w2": 200}, "lifeInfo": {"lifeTime": 400},
           "onCollision": {"interval": 0}, "onCollisionTarget": {"damage": 1}},
    "92": {"flyMode": 2, "flyEndPos": {"eox": 200}, "flySpeed": 500,
           "colliderArea": {"w1": 40, "w2": 200}, "colliderInfo": {"penetration": false},
           "onCollision": {"interval": 0}, "onCollisionTarget": {"damage": 1}},
    "93": {"addTo": 2, "pos": {"refer": 2, "offx": 30, "offy": 10}},
    "94": {"onCycle": {"count": 1}, "onCycleTarget": {"damage": 1, "combo": 3}},
    "95": {"onCycle": {"count": 1}, "onCycleTarget": {"damage": 3}},
    "96": {"lifeInfo": {"lifeTime": 1500}, "onCycleTarget": 1}
})";

// The ticks after which a countdown of ms, lowered by every tick, is at 0 or below.
int ticksDown(double ms) {
    // Subtracts tick by tick instead of dividing, so rounding builds up as it does in a countdown
    // lowered the same way. A division could differ by one tick when ms is close to a multiple of
    // the tick. Zero or negative ms gives 0.
    int n = 0;
    while (ms > 0) {
        ms -= game::FRAME_TICK;
        ++n;
    }
    return n;
}

// Overrides the store's tables with the rows above and passive 9100, then offers make, launch and
// run to the tests. The scene, both units and the recording view are built anew for each test by
// SetUp.
class FlyObjTest : public BattleStore {
protected:
    std::string flyObjs() const override { return std::string(kFlyRows); }
    // Passive 9100 strikes every enemy of its owner with magic at once.
    std::string skills() const override {
        // Cuts the closing brace off the shared skill table and appends one more entry with its
        // own brace. The added text starts with a comma, so the shared table must hold at least
        // one row for the result to stay valid JSON.
        std::string rows(kSkills);
        return rows.substr(0, rows.rfind('}')) +
               R"(, "9100": {"skillType": 4, "skillDamageType": 2}})";
    }
    std::string skillNodes() const override {
        return R"({"9100": {"runTime": 0, "targetType": 3, "damage": 1}})";
    }
    // The base runs first so that its data is in place before the scene is initialised. The master
    // belongs to side 1 and the enemy to side 2, at the same height, so horizontal distances are
    // simple to trace: 800 - 500 = 300 px.
    void SetUp() override {
        BattleStore::SetUp();
        scene.init(battleData(12, {}, {}), battle::ViewProxy(view));
        master = make(1, {500, 500});
        enemy = make(1001, {800, 500});
    }
    // The id decides the side: above 1000 a unit joins side 2, otherwise side 1. When creation
    // fails the test is marked as failed and null is returned, without touching the position.
    ObjectModel* make(int64_t id, battle::Point at) {
        ObjectModel* u =
            scene.gate->createRoleObjAndInit(id, heroCard(id, id > 1000 ? 2 : 1, "{}"));
        EXPECT_NE(u, nullptr);
        if (u) u->motion.curPos = at;
        return u;
    }
    // Launches one object of the row from the master at target, magic damage 50 a hit; the
    // object, or null when none was added.
    FlyObj* launch(int64_t row, ObjectModel* at, ObjectModel* from = nullptr) {
        // The list size is compared before and after, because a refused launch leaves the list as
        // it was and back() would then hand out an older object.
        const size_t before = scene.allFlyObjOrderTb.size();
        const Value damage = makeMap({{"skillDmg", 50}, {"skillId", 0}, {"dmgType", 2}});
        // The master is passed by id, not by pointer. The damage record is built anew per launch,
        // so objects from separate calls do not share one.
        FlyObj::launch(&scene, Value(row), (from ? from : master)->id, 0, damage, nullptr, at,
                       Value(), Value());
        if (scene.allFlyObjOrderTb.size() == before) return nullptr;
        return scene.allFlyObjOrderTb.back();
    }
    // Updates the object tick by tick until it ends (at most limit ticks); per unit id, the
    // ticks in which the unit lost HP. The ticks run are in ticksRun.
    std::map<battle::UnitId, std::vector<int>> run(FlyObj& fly, int limit = 1000) {
        std::map<battle::UnitId, std::vector<int>> losses;
        // Holds the HP seen at the end of the previous tick, starting from the HP at the call.
        // Losses from an earlier object are therefore not counted again.
        std::map<battle::UnitId, double> hp;
        for (ObjectModel* u : scene.getObjsAll())
            hp[u->id] = u->hpNow();
        ticksRun = 0;
        // The limit keeps an object that never ends from hanging the test; callers that care about
        // the end compare ticksRun with the expected count.
        while (!fly.isOver && ticksRun < limit) {
            // Only this object is updated, not the scene, so other objects in the list stand still
            // and an ended object stays in the list.
            fly.update(game::FRAME_TICK);
            ++ticksRun;
            for (ObjectModel* u : scene.getObjsAll()) {
                // Several hits within one tick give one entry, since only the HP before and after
                // the update is compared.
                if (u->hpNow() < hp[u->id]) losses[u->id].push_back(ticksRun);
                hp[u->id] = u->hpNow();
            }
        }
        return losses;
    }

    battle::Scene scene;
    Ref<battle::RecordingBattleView> view = makeRef<battle::RecordingBattleView>();
    ObjectModel* master = nullptr;
    ObjectModel* enemy = nullptr;
    int ticksRun = 0;
};

// Each case launches one row, checks the times set by init, then runs the object to its end and
// checks where it stopped. Times follow from distance and speed: row 4 aims at 800 + 20 = 820,
// which is 320 px from the master, and at 500 px/s takes 640 ms.
TEST_F(FlyObjTest, LifeAndFlightFollowTheRow) {
    // The master at (500, 500) faces right; the enemy stands at (800, 500).
    struct Case {
        const char* name;
        int64_t row;
        bool facingLeft;
        double flyTime, life;  // after init
        double endX, endY;     // where the object is at its end
        double tolerance = 1e-3;
    };
    // Row 6 measures its goal from this screen edge instead of from the master, so the expected
    // numbers are derived from it. At 1000 px/s a distance in px equals the time in ms, and only
    // the horizontal part counts: the change from y 500 to 400 adds nothing.
    const double screenLeft = scene.gate->getScreenPos(false);
    // Row 5 shows that shortening a flight does not shorten its path: 1100 px would take 1100 ms,
    // the limit makes it 300 ms, and the object still ends at 1600. In row 3 the delay of 0.5 is
    // in seconds and lengthens only the life, 1100 + 500 = 1600 ms, not the flight time.
    const Case cases[] = {
        {"only aniRes: no flight, 500 ms", 1, false, 0, 500, 500, 500},
        {"mode 1 without offsets: 1100 px at 1000 px/s", 2, false, 1100, 1100, 1600, 500},
        {"mode 1 facing left flies left", 2, true, 1100, 1100, -600, 500},
        // The delay's last tick does not move, so the life may end a tick short of the goal.
        {"the delay adds to the life", 3, false, 1100, 1600, 1600, 500, 17},
        {"mode 2 to the target with its offset", 4, false, 640, 640, 820, 500},
        {"the flight is cut to the row's life", 5, false, 300, 300, 1600, 500},
        {"mode 3 from the screen edge", 6, false, std::abs(screenLeft + 100 - 500),
         std::abs(screenLeft + 100 - 500), screenLeft + 100, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Must be set before the launch, since row 2 runs in both directions: 500 + 1100 = 1600 to
        // the right and 500 - 1100 = -600 to the left.
        master->body.faceTo = c.facingLeft ? -1 : 1;
        FlyObj* fly = launch(c.row, enemy);
        ASSERT_NE(fly, nullptr);
        EXPECT_NEAR(fly->flyTime, c.flyTime, 1e-6);
        EXPECT_NEAR(fly->lifeTime, c.life, 1e-6);
        run(*fly);
        EXPECT_TRUE(fly->isOver);
        EXPECT_EQ(ticksRun, ticksDown(c.life));
        EXPECT_NEAR(fly->curPos.x, c.endX, c.tolerance);
        EXPECT_NEAR(fly->curPos.y, c.endY, c.tolerance);
    }
    // Mode 2 ends at the target's top point plus eoy.
    master->body.faceTo = 1;
    // The height is tracked apart from curPos.y, which is why the case table expects y 500 for row
    // 4 although its row gives an eoy of 5.
    FlyObj* aimed = launch(4, enemy);
    EXPECT_EQ(aimed->flyHeightChangeTb.end, enemy->getOriginBodySpecialPos(1, true).y + 5);
}

// Follows the plainest object through the scene's own steps: added to the view, paused, aged,
// ended and removed. The row sets nothing but the animation, so the values checked here are the
// defaults.
TEST_F(FlyObjTest, ARowWithOnlyAnAnimationShowsItselfAndEndsAfter500Ms) {
    FlyObj* fly = launch(1, enemy);
    ASSERT_NE(fly, nullptr);
    EXPECT_FALSE(fly->hasCollider);
    EXPECT_FALSE(fly->hasFlight);
    EXPECT_EQ(fly->addToFlag, 1);
    EXPECT_EQ(fly->curPosFixHeight, master->getOriginBodySpecialPos(2, true).y);
    const auto added = view->callsTo("flyobjmanager", "onViewAddFlyObj");
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].args, (std::vector<Value>{Value(fly->viewKey), Value(master->body.viewKey),
                                                 Value(enemy->body.viewKey)}));
    // A world time stop freezes and dims it; it waits without ageing.
    scene.setTheWorldTimeStop(std::nullopt);
    // While time is stopped these five ticks must not lower the life, so the full 500 ms is still
    // there for the exact count after the resume.
    step(scene, 5);
    EXPECT_EQ(fly->lifeTime, 500);
    scene.setTheWorldTimeResume();
    const std::string sprite = "sprite:" + fly->viewKey;
    EXPECT_EQ(view->callsTo(sprite, "pauseAnimation").size(), 1u);
    EXPECT_EQ(view->callsTo(sprite, "resumeAnimation").size(), 1u);
    EXPECT_EQ(view->callsTo(sprite, "setAniLightDown").size(), 2u);
    // Remembered to show that an object without collider or targets uses up no random numbers; an
    // extra draw would shift the results of whatever draws later.
    const uint64_t draws = scene.myrandom.draws();
    // Stops one tick before the end, so the two checks around the next step pin down the exact
    // tick.
    step(scene, ticksDown(500) - 1);
    EXPECT_FALSE(fly->isOver);
    step(scene, 1);
    EXPECT_TRUE(fly->isOver);
    EXPECT_EQ(enemy->hpNow(), 1000);
    EXPECT_EQ(scene.myrandom.draws(), draws);
    step(scene, 1);
    EXPECT_TRUE(scene.allFlyObjOrderTb.empty()) << "removed at the next tick";
    EXPECT_EQ(scene.allFlyObjMap.find(fly->id), nullptr) << "from the map too";
    EXPECT_EQ(view->callsTo("flyobjmanager", "onViewDelFlyObj").size(), 1u);
}

// Rows 10 and 11 differ only in their life. Row 10 gives none, so its life is that of the flight
// and ends when the hit stops it; row 11 gives 2000 ms, so the stopped arrow remains until they
// are over. Blocking takes effect after a whole check, which is why both units at x 700 are hit.
TEST_F(FlyObjTest, ANonPenetratingArrowStopsAtItsFirstHittingCheck) {
    // Two enemies side by side meet the box in one check; the third stands further on.
    ObjectModel* second = make(1002, {700, 500});
    ObjectModel* far = make(1003, {900, 500});
    enemy->motion.curPos = {700, 500};
    for (int64_t row : {10, 11}) {
        SCOPED_TRACE(row);
        for (ObjectModel* u : {enemy, second, far})
            u->attrs.setCurHp(1000);
        FlyObj* fly = launch(row, enemy);
        auto losses = run(*fly);
        // Checks every 200 ms from the first tick: the box reaches x 670 by the second check.
        ASSERT_EQ(losses[enemy->id].size(), 1u);
        const int hitTick = losses[enemy->id][0];
        // The first check comes in tick 1 and the next one a 200 ms countdown later, hence the +
        // 1. One tick either way is allowed for rounding.
        EXPECT_NEAR(hitTick, ticksDown(200) + 1, 1);
        EXPECT_EQ(losses[second->id], losses[enemy->id]) << "both met in one check";
        EXPECT_TRUE(losses[far->id].empty());
        EXPECT_TRUE(fly->collisionCheckClosed);
        EXPECT_EQ(fly->flyTime, 0) << "the flight stops";
        EXPECT_EQ(ticksRun, row == 10 ? hitTick : ticksDown(2000)) << "at once, or at its life";
    }
}

// Both rows cover the same 400 by 400 area for 1000 ms. Without rep a unit already hit is skipped
// in later checks; with rep it is hit again at each one.
TEST_F(FlyObjTest, AnAreaHitsEachEnemyOnceOrEveryCheckWithRep) {
    enemy->motion.curPos = {520, 500};
    ObjectModel* second = make(1002, {560, 520});
    {
        FlyObj* once = launch(20, enemy);
        auto losses = run(*once);
        EXPECT_EQ(losses[enemy->id], std::vector<int>{1});
        EXPECT_EQ(losses[second->id], std::vector<int>{1});
    }
    FlyObj* rep = launch(21, enemy);
    auto losses = run(*rep);
    const std::vector<int>& hits = losses[enemy->id];
    // With a check at tick 1 and one roughly each 200 ms after it, a life of 1000 ms has room for
    // at least five.
    ASSERT_GE(hits.size(), 5u);
    EXPECT_EQ(hits.front(), 1);
    for (size_t i = 1; i < hits.size(); ++i) {
        const double gap = (hits[i] - hits[i - 1]) * game::FRAME_TICK;
        // A check can run only on a tick, so a gap is never shorter than 200 ms but may be up to
        // one tick longer.
        EXPECT_GE(gap, 200 - 1e-6);
        EXPECT_LE(gap, 200 + game::FRAME_TICK + 1e-6);
    }
    EXPECT_EQ(losses[second->id], hits);
}

// With delay 500 and interval 1000 the runs fall at 500, 1500 and 2500 ms. A fourth would come at
// 3500 ms, still within the life of 4000, so it is the count that stops the cycle.
TEST_F(FlyObjTest, ACycleRunsAfterItsDelayForItsCountOnly) {
    FlyObj* fly = launch(30, enemy);
    auto losses = run(*fly);
    const std::vector<int>& hits = losses[enemy->id];
    ASSERT_EQ(hits.size(), 3u) << "no more runs in the rest of its 4000 ms";
    const double expected[] = {500, 1500, 2500};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(hits[i] * game::FRAME_TICK, expected[i] - 1e-6);
        // Allows up to three ticks of lateness, because the delay and each interval can end only
        // on a whole tick.
        EXPECT_LT(hits[i] * game::FRAME_TICK, expected[i] + 3 * game::FRAME_TICK);
    }
    EXPECT_EQ(ticksRun, ticksDown(4000));
}

// A target record without its trigger gets the default one; one that is no table hits nothing.
TEST_F(FlyObjTest, ATargetRecordThatIsNoTableRunsTheDefaultTriggerAndHitsNothing) {
    FlyObj* fly = launch(96, enemy);
    ASSERT_NE(fly, nullptr);
    // Row 96 has an onCycleTarget but no onCycle, so a trigger in this slot can only be the
    // default one.
    EXPECT_NE(fly->triggers[static_cast<size_t>(battle::FlyTrigger::Cycle)], nullptr);
    EXPECT_TRUE(run(*fly).empty());
    EXPECT_EQ(ticksRun, ticksDown(1500));
}

// The interval of 10000 ms is far beyond the 500 ms life, so after the first update only the end
// trigger can hit anyone. Row 41 differs from row 40 by its blocking collider: the first hit
// closes the checks, and the end check with them.
TEST_F(FlyObjTest, TheEndCheckHitsWhoIsInTheBoxAndWasNotHitBefore) {
    // The first check hits the enemy in the box; two more step into it before the end.
    enemy->motion.curPos = {520, 500};
    ObjectModel* b = make(1002, {2000, 500});
    ObjectModel* c = make(1003, {2000, 500});
    for (int64_t row : {40, 41}) {
        SCOPED_TRACE(row);
        for (ObjectModel* u : {enemy, b, c})
            u->attrs.setCurHp(1000);
        // Puts both units out of reach again for each row; otherwise the first check of the second
        // pass would already hit them.
        b->motion.curPos = c->motion.curPos = {2000, 500};
        FlyObj* fly = launch(row, enemy);
        // Exactly one update, so that the first check is done before the other two units step in
        // at 480 and 540, on either side of the object at x 500.
        fly->update(game::FRAME_TICK);
        EXPECT_LT(enemy->hpNow(), 1000);
        b->motion.curPos = {480, 500};
        c->motion.curPos = {540, 520};
        const double enemyHp = enemy->hpNow();
        run(*fly);
        EXPECT_EQ(enemy->hpNow(), enemyHp) << "already hit, no rep";
        if (row == 40) {
            EXPECT_LT(b->hpNow(), 1000);
            EXPECT_LT(c->hpNow(), 1000);
        } else {
            EXPECT_EQ(b->hpNow(), 1000) << "a blocking hit closed the checks";
            EXPECT_EQ(c->hpNow(), 1000);
        }
    }
}

// The area of row 50 takes the design width and height and covers all three units, so the faction
// alone decides who is hit. Confusion swaps the object's faction from 1 to 2, which makes the mate
// a target and spares the enemy.
TEST_F(FlyObjTest, AConfusedMasterLaunchesForTheOtherSide) {
    ObjectModel* mate = make(2, {600, 500});
    for (bool confused : {false, true}) {
        SCOPED_TRACE(confused);
        // Nothing clears the state afterwards, so the pass without confusion has to come first.
        if (confused) master->setSpecialState("beConfused");
        for (ObjectModel* u : {master, mate, enemy})
            u->attrs.setCurHp(1000);
        FlyObj* fly = launch(50, enemy);
        EXPECT_EQ(fly->faction, confused ? 2 : 1);
        run(*fly);
        EXPECT_EQ(master->hpNow(), 1000) << "never the master";
        EXPECT_EQ(mate->hpNow() < 1000, confused);
        EXPECT_EQ(enemy->hpNow() < 1000, !confused);
    }
}

// The parent starts at 800 - 100 = 700. Each child takes the parent's point plus its own 10, so it
// starts at 710, and the 90 px left to the target at 800 take 180 ms at 500 px/s.
TEST_F(FlyObjTest, ChildrenStartAtTheirParentAndAimAtItsTarget) {
    FlyObj* parent = launch(60, enemy);
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->curPos.x, 700) << "refer 2: the target's point, offx -100";
    parent->update(game::FRAME_TICK);
    // The parent stands at position 0 and its three children follow in launch order, so in this
    // test the position in the list equals the child's index, which counts from 1.
    ASSERT_EQ(scene.allFlyObjOrderTb.size(), 4u);
    for (size_t k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        FlyObj* child = scene.allFlyObjOrderTb[k];
        EXPECT_EQ(child->index, static_cast<int64_t>(k));
        EXPECT_EQ(child->pFlyObj, parent);
        EXPECT_EQ(child->curTarget, enemy);
        EXPECT_EQ(child->skillDamageArgs, parent->skillDamageArgs);
        EXPECT_EQ(child->flyStartEndPosTb.start.x, 710);
        EXPECT_EQ(child->flyStartEndPosTb.end.x, 800);
        EXPECT_NEAR(child->flyTime, 180, 1e-9);
    }
}

// A launched row whose aniRes is "useParent" makes no new object but gives the running one a new
// row. cfgId keeps the row of the launch and curCfgId names the row now in force; id and view key
// stay the same.
TEST_F(FlyObjTest, AUseParentRowChangesTheObjectInPlace) {
    FlyObj* fly = launch(70, enemy);
    const int64_t id = fly->id;
    // The change comes with the cycle at 500 ms; it continues from where it is.
    battle::Point before{};
    int ticks = 0;
    // Runs until the row changes, keeping the place before the last update. The bound of 100 ticks
    // ends the loop if the change never comes, and the assertion after it then fails.
    while (fly->curCfgId == Value(70) && ticks < 100) {
        before = fly->curPos;
        fly->update(game::FRAME_TICK);
        ++ticks;
    }
    ASSERT_EQ(fly->curCfgId, Value(71));
    EXPECT_EQ(fly->cfgId, Value(70));
    EXPECT_EQ(fly->id, id);
    EXPECT_GT(fly->curPos.x, before.x) << "moved in the tick of the change, then kept its place";
    EXPECT_EQ(fly->flyStartEndPosTb.start.x, fly->curPos.x);
    EXPECT_EQ(fly->flyStartEndPosTb.end.x, fly->curPos.x - 300);
    // 300 px at 300 px/s take 1000 ms. They replace what was left of the first row's 3000 ms
    // instead of being added to it.
    EXPECT_NEAR(fly->lifeTime, 1000, 1e-9) << "the new flight's time, the row giving no life";
    EXPECT_EQ(view->callsTo("sprite:" + fly->viewKey, "reset").size(), 1u);
    EXPECT_EQ(view->callsTo("flyobjmanager", "onViewAddFlyObj").size(), 1u);
    const double x = fly->curPos.x;
    // The new goal lies 300 px behind the place of the change, so the next update must already
    // move the object left.
    fly->update(game::FRAME_TICK);
    EXPECT_LT(fly->curPos.x, x);
    EXPECT_EQ(scene.allFlyObjOrderTb.size(), 1u) << "no new object";
}

// Covers objects created while the scene is walking its list of fly objects: they join the same
// walk, up to a bound on nested launches, both in a normal step and at the round end.
TEST_F(FlyObjTest, AnObjectLaunchedInTheFlyWalkIsUpdatedInTheSameTick) {
    FlyObj* parent = launch(80, enemy);
    step(scene, 1);
    ASSERT_EQ(scene.allFlyObjOrderTb.size(), 2u);
    FlyObj* child = scene.allFlyObjOrderTb[1];
    EXPECT_EQ(child->pFlyObj, parent);
    EXPECT_NEAR(child->lifeTime, 500 - game::FRAME_TICK, 1e-9) << "its first update ran";
    // The child's first update already ran in the launch tick, so two fewer than the full count
    // leave it one tick before its end.
    step(scene, ticksDown(500) - 2);
    EXPECT_FALSE(child->isOver);
    step(scene, 1);
    EXPECT_TRUE(child->isOver) << "500 ms of ticks counted from the launch tick";

    // An object that launches its own row at its first update: the chain stops at the bound
    // and its last object waits for the next tick.
    test::LogCapture logs;
    const int64_t first = launch(82, enemy)->id;
    step(scene, 1);
    // Ids are handed out one after another, so the last id minus the first plus 1 counts the
    // objects of the chain: the first one and kMaxNestedTriggers launched after it.
    EXPECT_EQ(scene.flyObjIDCounter - first + 1, battle::kMaxNestedTriggers + 1);
    EXPECT_EQ(logs.count(LogLevel::Error, "fly object"), 1u);
    FlyObj* waiting = scene.allFlyObjOrderTb.back();
    EXPECT_EQ(waiting->lifeTime, 500) << "not updated in the launch tick";
    step(scene, 1);
    EXPECT_LT(waiting->lifeTime, 500);

    // The round end ends every object, those launched by end triggers too, up to the bound.
    const int64_t firstEnded = launch(83, enemy)->id;
    // Row 83 launches itself from its end trigger, so ending one object creates another that has
    // to end as well. At the bound the newest object is left running, which is why the loop below
    // expects all ids but the last to be over.
    scene.onRoundEnd();
    EXPECT_EQ(scene.flyObjIDCounter - firstEnded + 1, battle::kMaxNestedTriggers + 1);
    for (int64_t id = firstEnded; id <= scene.flyObjIDCounter; ++id)
        EXPECT_EQ(scene.allFlyObjMap.find(id)->isOver, id < scene.flyObjIDCounter) << id;
}

TEST_F(FlyObjTest, TriggerActionsFindTargetsFirePassivesAndEndTheObject) {
    ObjectModel* second = make(1002, {1500, 700});
    // Launched without a target, so the units reached can come only from the row's own findTarget
    // or from the passive.
    FlyObj* fly = launch(90, nullptr);
    // One update does the whole chain: the cycle has no delay, finds its targets, adds buff 3006,
    // fires passive 9100 and then ends the object.
    fly->update(game::FRAME_TICK);
    EXPECT_TRUE(fly->isOver) << "delself ends it in the same update";
    for (ObjectModel* u : {enemy, second}) {
        SCOPED_TRACE(u->id);
        EXPECT_TRUE(u->hasLiveBuffCfgId(Value(3006))) << "found by the finder from the object";
        EXPECT_LT(u->hpNow(), 1000) << "struck by the passive";
    }
    EXPECT_FALSE(master->hasLiveBuffCfgId(Value(3006)));
}

// Covers three cases where the object's place and what is seen or hit part ways: a box flying
// without its object, a blocked arrow that still completes its path, and an object attached to a
// unit.
TEST_F(FlyObjTest, BoxFlightsAndAttachedObjects) {
    // Only the box flies: the object stays, the box meets the enemy near the flight's end.
    enemy->motion.curPos = {790, 500};
    FlyObj* beam = launch(91, enemy);
    auto losses = run(*beam);
    EXPECT_EQ(beam->curPos.x, 500);
    ASSERT_FALSE(losses[enemy->id].empty());
    // The box position is relative to the object: 300 here means x 800 in the world, as the object
    // stayed at 500.
    EXPECT_NEAR(beam->curColliderPos.x, 300, 1e-6);

    // A blocked arrow with eox finishes its flight in 60 ms instead of stopping.
    enemy->motion.curPos = {800, 500};
    enemy->attrs.setCurHp(1000);
    // The goal is 800 + 200 = 1000, so 500 px at 500 px/s would take 1000 ms. The block shortens
    // the remaining time to 60 ms while the goal stays, so the arrow still arrives at x 1000.
    FlyObj* arrow = launch(92, enemy);
    int hitTick = 0;
    for (int t = 1; t < 100 && !hitTick; ++t) {
        arrow->update(game::FRAME_TICK);
        if (enemy->hpNow() < 1000) hitTick = t;
    }
    ASSERT_GT(hitTick, 0);
    EXPECT_EQ(arrow->flyTime, 60);
    EXPECT_EQ(arrow->lifeTime, 60);
    run(*arrow);
    EXPECT_EQ(ticksRun, ticksDown(60));
    EXPECT_NEAR(arrow->curPos.x, 1000, 1e-6);

    // An aura on the master keeps its point relative to the master's feet.
    FlyObj* aura = launch(93, enemy);
    // For an attached object curPos is an offset from its unit, not a place in the world. The
    // row's offx of 30 appears here; the height is kept apart in curPosFixHeight, so y is 0.
    EXPECT_EQ(aura->curPos.x, 30);
    EXPECT_EQ(aura->curPos.y, 0);
    // The aura is not updated after this move, so its world position has to be worked out from the
    // master at each call. Passing true leaves out the height and gives the point on the ground.
    master->motion.curPos = {650, 520};
    const battle::Point feet = master->getBodySpecialPos(3, true);
    EXPECT_EQ(aura->getWorldSpaceCurPos().x, feet.x + 30);
    EXPECT_EQ(aura->getWorldSpaceCurPos().y, feet.y + aura->curPosFixHeight);
    EXPECT_EQ(aura->getWorldSpaceCurPos(true).y, feet.y);
}

TEST_F(FlyObjTest, TriggersRunTheLaunchingSkillsCombos) {
    // Combo 3 multiplies by 4 on a target marked with buff 3208; no crit, dodge or defence.
    setDataTable("skill_combo",
                 R"({"3": {"name": "combo_water", "comboNeed": "marked", "comboDamageAdd": 4}})");
    // The card carries only hp and attack, which keeps the two hits comparable, and the HP is high
    // enough that neither unit falls.
    auto plain = [&](int64_t id) {
        Value card = heroCard(id, id > 1000 ? 2 : 1);
        card.set("dataTb", makeMap({{"hp", 100000}, {"attack", 100}}));
        ObjectModel* u = scene.gate->createRoleObjAndInit(id, card);
        u->motion.curPos = {id > 1000 ? 800.0 : 500.0, 500};
        return u;
    };
    ObjectModel* archer = plain(3);
    ObjectModel* bare = plain(1002);
    ObjectModel* marked = plain(1003);
    battle::targetAddOneBuff(nullptr, *marked, Value(3208));
    battle::Skill* skill = archer->getSkillBySkillId(1000);
    ASSERT_NE(skill, nullptr);
    std::map<battle::UnitId, double> lost;
    for (ObjectModel* u : {bare, marked}) {
        // Launched through the skill instead of the fixture's launch, because the combo of row 94
        // is worked out by the skill the object came from.
        skill->createFlyObj(Value(94), u, Value(), Value());
        FlyObj* fly = scene.allFlyObjOrderTb.back();
        const double before = u->hpNow();
        fly->update(game::FRAME_TICK);
        lost[u->id] = before - u->hpNow();
    }
    EXPECT_GT(lost[bare->id], 0);
    // Each loss is floored by itself. Damage of 12.9 costs the bare unit 12 and the marked one 51,
    // while 4 * 12 is 48, so the difference can come close to 4.
    EXPECT_NEAR(lost[marked->id], 4 * lost[bare->id], 4) << "4 times the damage before the floor";
}

// The ids [2, 1] are out of order on purpose of the check: index follows the place in the list,
// counted from 1, and not the row id. Each object also keeps the node row, the skill and a damage
// record naming that skill.
TEST_F(FlyObjTest, SkillNodesLaunchOneObjectPerIdAndTarget) {
    battle::Skill* skill = master->getSkillBySkillId(1000);
    ASSERT_NE(skill, nullptr);
    const Value row = json(R"({"targetType": 0, "flyObjId": [2, 1]})");
    skill->onNodeTriggerTargets(row, {enemy});
    ASSERT_EQ(scene.allFlyObjOrderTb.size(), 2u);
    for (size_t k = 0; k < 2; ++k) {
        FlyObj* fly = scene.allFlyObjOrderTb[k];
        EXPECT_EQ(fly->index, static_cast<int64_t>(k + 1));
        EXPECT_EQ(fly->curCfgId, Value(k == 0 ? 2 : 1));
        EXPECT_EQ(fly->masterSkill, skill);
        EXPECT_EQ(fly->curTarget, enemy);
        EXPECT_EQ(fly->nodeCfg, row);
        EXPECT_EQ(fly->skillDamageArgs.get("skillId"), Value(1000));
        // The node row gives no damage factor, and the record still carries a skillPer of 1.
        EXPECT_EQ(fly->skillDamageArgs.get("skillPer"), Value(1));
    }
}

TEST_F(FlyObjTest, AHitDealsTheSkillsDamageTimesTheRowsFactorWithOrWithoutAScreen) {
    // The same hit in a scene without a screen: the same loss, and the skill's record as it was.
    battle::Scene headless;
    // An empty proxy stands for a battle without a screen. Units, cards, positions and the damage
    // record match those of the fixture's scene, so a different loss could come only from the
    // display side.
    headless.init(battleData(12, {}, {}), battle::ViewProxy());
    ObjectModel* from = headless.gate->createRoleObjAndInit(1, heroCard(1, 1, "{}"));
    ObjectModel* to = headless.gate->createRoleObjAndInit(1001, heroCard(1001, 2, "{}"));
    ASSERT_TRUE(from && to);
    from->motion.curPos = master->motion.curPos;
    to->motion.curPos = enemy->motion.curPos;
    const Value damage = makeMap({{"skillDmg", 50}, {"skillId", 0}, {"dmgType", 2}});
    // Kept as text because the same record is used for both launches: if the factor 3 were written
    // into it, the second hit would start from 150 instead of 50.
    const std::string record = battle::canonicalText(damage);
    double loss[2] = {};
    for (int shown = 0; shown < 2; ++shown) {
        battle::Scene& s = shown ? scene : headless;
        ObjectModel* target = shown ? enemy : to;
        const double hp = target->hpNow();
        FlyObj::launch(&s, Value(95), (shown ? master : from)->id, 0, damage, nullptr, target,
                       Value(), Value());
        s.allFlyObjOrderTb.back()->update(game::FRAME_TICK);
        loss[shown] = hp - target->hpNow();
    }
    EXPECT_GT(loss[0], 0);
    EXPECT_EQ(loss[0], loss[1]);
    EXPECT_EQ(battle::canonicalText(damage), record);
    const auto numbers = view->callsTo("mainarea", "onShowHeadNumber");
    // The view is attached to the fixture's scene only, so of the two hits just one shows a
    // number: 50 * 3 = 150.
    ASSERT_EQ(numbers.size(), 1u);
    EXPECT_EQ(numbers[0].args[3].get("skillDmg"), Value(150)) << "the shown record, three times";
    headless.onClean();
}

TEST_F(FlyObjTest, ObjectsOfOneIdShareTheSceneRowAndLeaveTheDesignRowAsItWas) {
    const Value design = tsv::dataRow("skill_flyobj", Value(40));
    // A deep copy, taken before the launches, so that a write into nested tables of the shared row
    // would show up in the comparison at the end.
    const Value before = design.deepCopy();
    FlyObj* first = launch(40, enemy);
    FlyObj* second = launch(40, enemy);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->curRow, second->curRow) << "read once for the scene";
    EXPECT_EQ(first->curCfg, design) << "the design row itself, not a copy";
    // Row 40 goes through first check, hits and end trigger, so a full run of both objects reads
    // many parts of the shared row before it is compared.
    run(*first);
    run(*second);
    EXPECT_TRUE(first->isOver && second->isOver);
    EXPECT_TRUE(deepEquals(design, before)) << "nothing wrote into the shared row";

    // Another scene reads its own.
    battle::Scene other;
    other.init(battleData(12, {}, {}), battle::ViewProxy());
    // The parsed rows belong to a scene: the same id gives one shared entry within a scene and a
    // separate one in another.
    EXPECT_NE(battle::flyObjRowsOf(other).find(Value(40)), first->curRow);
    EXPECT_EQ(battle::flyObjRowsOf(scene).find(Value(40.0)), first->curRow) << "1 and 1.0 alike";
    other.onClean();
    EXPECT_EQ(other.flyObjRows, nullptr) << "cleaned with its scene";
}

TEST_F(FlyObjTest, FailuresMakeNothingOrAnEmptyObject) {
    test::LogCapture logs;
    enemy->motion.curPos = {600, 500};
    const size_t before = scene.allFlyObjOrderTb.size();
    // Built directly instead of through launch, to see the result of init itself. No unit has id
    // 999, so init returns false and logs a warning, and the object does not enter the scene's
    // list.
    FlyObj orphan(&scene, 1, 999, 0, Value());
    EXPECT_FALSE(orphan.init(Value(1), enemy, Value(), Value()));
    EXPECT_EQ(logs.count(LogLevel::Warn, "but master:999 is not ObjectModel"), 1u);
    EXPECT_EQ(scene.allFlyObjOrderTb.size(), before);

    // The table has no row 12345. Unlike the lost master, this still makes an object, with no
    // flight or collider and the default life of 500 ms.
    FlyObj* empty = launch(12345, enemy);
    ASSERT_NE(empty, nullptr);
    EXPECT_FALSE(empty->hasFlight);
    EXPECT_FALSE(empty->hasCollider);
    EXPECT_EQ(empty->lifeTime, 500);
}

}  // namespace
