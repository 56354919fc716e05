// The battle modes of the dungeon types: which mode each type gets, its settings, stars and
// result request, and the modes' own rules.

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "battle/battle_fixture.h"
#include "battle/battle_model.h"
#include "battle/gate/ggzj_gate.h"
#include "battle/gate/normal_gate.h"
#include "battle/gate/pvp_gate.h"
#include "battle/gate/test_gate.h"
#include "battle/gate/worldboss_gate.h"
#include "battle/gate/yjdx_gate.h"
#include "battle/unit/monster_model.h"
#include "def/app_def.h"

namespace {

using battle::canonicalText;
using battle::Gate;
using battle::ObjectModel;
using battle::Scene;
using battle::UnitId;
using namespace battle_test;

// A battle record of the dungeon type with the given sides.
Value modeData(int64_t type, std::vector<Value> own, std::vector<Value> enemies,
               int64_t sceneId = 10) {
    // The default stage 10 comes back as the first field of the chapter and race requests expected
    // below.
    Value data = battleData(sceneId, std::move(own), std::move(enemies));
    data.set("gateType", type);
    return data;
}

std::vector<Value> heros(int n, int64_t faction) {
    std::vector<Value> out;
    // Own heroes get the ids 1 to n and enemies 1001 to 1000 + n, so heros(2, 2) makes 1001 and
    // 1002. Tests look units up by these ids.
    const UnitId base = faction == 1 ? 0 : 1000;
    for (int i = 1; i <= n; ++i)
        out.push_back(heroCard(base + i, faction));
    return out;
}

// Holds one scene, a view that records its calls and a link that stores what is sent. The usual
// order is start(), then damage or deaths, then finish(), then request(). Tests that loop over
// dungeon types build a local Scene for each turn instead and clear the shared link or view where
// they read it.
class ModesTest : public BattleStore {
protected:
    Scene& start(const Value& data) {
        scene.init(data, battle::ViewProxy(view), {&link, {}});
        // Some modes may reach the state newRoundStart without battleStart being set, so either
        // one ends the wait.
        stepUntil(
            scene, [&] { return scene.gate->battleStart || scene.gate->state == "newRoundStart"; },
            3000);
        return scene;
    }
    Gate& gate() { return *scene.gate; }
    void kill(UnitId id) {
        // The lookup includes the dead, so a hero who fell earlier does not count as missing. If
        // the unit is missing, ASSERT_NE leaves only this helper and the calling test goes on.
        ObjectModel* u = scene.getObjIncludeDead(id);
        ASSERT_NE(u, nullptr) << id;
        // Sets the flags directly instead of dealing damage, so a kill adds no damage record and
        // the damage fields of the requests hold just what a test recorded itself. The flags come
        // first because onObjDeath reports a death that has already happened.
        u->life.isDead = u->life.isRealDead = true;
        scene.onObjDeath(*u);
    }
    void killSide(int64_t faction) {
        for (UnitId id : scene.getHerosMap(faction).keys())
            kill(id);
    }
    // Ends the battle by wiping out a side and steps until the request went out or the end
    // view showed.
    void finish(int64_t losingFaction = 2) {
        // Side 2 is the enemy, so the default gives the player a win, and finish(1) gives a loss.
        killSide(losingFaction);
        stepUntil(
            scene, [&] { return !link.sent.empty() || scene.isAllEnd; }, 600);
    }
    const FakeResultLink::Request& request() {
        // ASSERT macros cannot be used in a function that returns a value, so a wrong count is
        // noted with EXPECT and an empty request stands in when nothing was sent. The result
        // refers into link.sent and must not be used after that list is cleared.
        EXPECT_EQ(link.sent.size(), 1u);
        static const FakeResultLink::Request none;
        return link.sent.empty() ? none : link.sent.front();
    }

    Scene scene;
    Ref<battle::RecordingBattleView> view = makeRef<battle::RecordingBattleView>();
    FakeResultLink link;
};

// --- The mode of each dungeon type ---------------------------------------------------------------

TEST_F(ModesTest, EachDungeonTypeGetsItsModeAndSettings) {
    struct Case {
        int64_t type;
        // Looked for inside typeid's name, as the exact form of that text differs between
        // compilers.
        const char* cls;
        double battleTime;
        bool autoOn, manualOn;
        // The values of canAutoSkill and canSpeed, in this order, as JSON.
        const char* buttons;
    };
    // Type 77 is unknown to the gate selection: it falls back to PVPGate with the same settings as
    // 100 and 106, and logs an error.
    const Case cases[] = {
        {0, "TestGate", 99999000, false, true, R"([[false,false,false],[false,true,1]])"},
        {1, "NormalGate", 90000, false, false, R"([[true,true,false],[true,true,1]])"},
        {4, "NormalGate", 90000, false, false, R"([[true,true,false],[true,true,1]])"},
        {6, "YJGate", 80000, false, false, R"([[true,true,false],[true,true,1]])"},
        {8, "GgzjGate", 90000, false, false, R"([[true,true,false],[true,true,1]])"},
        {9, "WorldbossGate", 90000, false, false, R"([[true,true,false],[false,false,1]])"},
        {10, "TeambossGate", 90000, false, false, R"([[true,true,false],[true,true,1]])"},
        {12, "WdsyGate", 90000, false, false, R"([[true,true,false],[true,true,1]])"},
        {13, "GuildbossGate", 90000, false, false, R"([[true,true,false],[true,true,1]])"},
        {100, "PVPGate", 180000, true, false, R"([[true,false,true],[true,true,1]])"},
        {106, "PVPGate", 180000, true, false, R"([[true,false,true],[true,true,1]])"},
        {999, "StoryGate", 180000, false, false, R"([[true,false,true],[true,false,1]])"},
        {77, "PVPGate", 180000, true, false, R"([[true,false,true],[true,true,1]])"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        test::LogCapture logs;
        Scene s;
        // Empty sides are enough here, because init alone picks the gate and fills its settings;
        // no step is run.
        s.init(modeData(c.type, {}, {}));
        const battle::Gate& gate = *s.gate;
        // The reference has the base type, but typeid looks through it to the concrete gate since
        // the class is polymorphic.
        const std::string name = typeid(gate).name();
        EXPECT_NE(name.find(c.cls), std::string::npos) << name;
        EXPECT_EQ(s.gate->battleTime, c.battleTime);
        EXPECT_EQ(s.gate->fightModes.autoFight, c.autoOn);
        EXPECT_EQ(s.gate->fightModes.manual, c.manualOn);
        const Value& b = s.gate->operatorBtnArgs;
        EXPECT_EQ(canonicalText(makeList({b.get("canAutoSkill"), b.get("canSpeed")})),
                  canonicalText(json(c.buttons)));
        // The capture is new in each turn, so exactly one error for 77 and none for the other
        // types can be expected.
        EXPECT_EQ(logs.count(LogLevel::Error, "[gate][error]  gateType:77 is not defined!!"),
                  c.type == 77 ? 1u : 0u);
    }
}

TEST_F(ModesTest, EveryModeAgainstTheComputerMakesMonstersAboveId1000) {
    for (int64_t type : {1, 6, 8, 9, 12, 13, 100}) {
        SCOPED_TRACE(type);
        Scene s;
        // In the race, type 6, an enemy beyond the first screen is not on the field yet, as the
        // race test shows with x 2600. At x 900 it appears within the 100 steps waited for below.
        Value enemy = heroCard(1001, 2, R"({"settledPos": {"x": 900, "y": 500}})");
        s.init(modeData(type, {heroCard(1, 1)}, {enemy}));
        stepUntil(
            s, [&] { return s.getObject(1001) != nullptr; }, 100);
        ObjectModel* own = s.getObject(1);
        ObjectModel* foe = s.getObject(1001);
        ASSERT_TRUE(own && foe);
        EXPECT_EQ(dynamic_cast<battle::MonsterModel*>(own), nullptr);
        // Type 100 is the counterexample: an arena opponent also has an id above 1000 but is no
        // MonsterModel.
        EXPECT_EQ(dynamic_cast<battle::MonsterModel*>(foe) != nullptr, type != 100);
    }
}

// --- Result requests
// ------------------------------------------------------------------------------

TEST_F(ModesTest, EachModePostsItsRequestWithItsFieldsInOrder) {
    app::VERSION = "1.2.3";
    struct Case {
        int64_t type;
        const char* request;
        const char* fields;  // the fields as canonical text, "" for no check
        bool withErrorCallback;
    };
    // The "instance/end" fields are the stage 10, 3 stars, 1 for a win, the heroes' cfgIds and the
    // silver. Both heroes have heroCard's default cfgId 1, hence [1,1]. The guild row begins with
    // bossId 7 and round 2, taken from battleExInfo below.
    const Case cases[] = {
        {1, "instance/end", "[10,3,1,[1,1],0]", true},
        {2, "instance/end", "[10,3,1,[1,1],0]", true},
        {7, "instance/end", "[10,3,1,[1,1],0]", true},
        {11, "instance/end", "[10,3,1,[1,1],0]", true},
        {9, "worldBoss/fightEnd", "[[1,1],0,1]", true},
        {12, "tower/end", "", true},
        {13, "guildInstance/end", "[7,2,[1,1],0]", true},
        {100, "friend/fightEnd", "", false},
        {101, "pvp/fightEnd", "", false},
        {102, "pvpWeather/fightEnd", "", false},
        {103, "pvpPeak/roundEnd", "", false},
        {104, "official/levelUpEnd", "[1]", false},
        {105, "official/fightEnd", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        link.sent.clear();
        Scene s;
        Value data = modeData(c.type, heros(2, 1), heros(1, 2));
        // The extra records are set for every type alike, so a mode also has to cope with records
        // meant for another one.
        data.set("battleExInfo", json(R"({"guild_instance": {"bossId": 7, "round": 2}})"));
        data.set("serverFmtData", json(R"({"playerData2": {"playerId": 55}})"));
        data.set("preData", json(R"({"level": 3})"));
        data.set("extInfo", json(R"({"enemyGpLevel": 4})"));
        s.init(data, battle::ViewProxy(view), {&link, {}});
        stepUntil(
            s, [&] { return s.gate->battleStart; }, 3000);
        // killSide() works on the fixture's scene, so the enemies of this local scene are killed
        // by hand in the same way.
        for (UnitId id : s.getHerosMap(2).keys()) {
            ObjectModel* u = s.getObject(id);
            u->life.isDead = u->life.isRealDead = true;
            s.onObjDeath(*u);
        }
        stepUntil(
            s, [&] { return !link.sent.empty(); }, 600);
        ASSERT_EQ(link.sent.size(), 1u);
        const auto& r = link.sent.front();
        EXPECT_EQ(r.name, c.request);
        // The types without a field check here are the tower and the arenas 100 to 103 and 105;
        // tests further down check their fields.
        if (*c.fields) {
            EXPECT_EQ(canonicalText(listOf(r.fields)), canonicalText(json(c.fields)));
        }
        // The dungeon types under 100 pass an error callback, the arena types from 100 on do not.
        EXPECT_EQ(static_cast<bool>(r.onErr), c.withErrorCallback);
    }
    app::VERSION.reset();
}

TEST_F(ModesTest, TheArenasNameTheOpponentAndSendTheReplay) {
    app::VERSION = "1.2.3";
    // Type 103 has a field layout of its own and 104 sends just the result, so both are left out.
    for (int64_t type : {100, 101, 102, 105}) {
        SCOPED_TRACE(type);
        link.sent.clear();
        Scene s;
        Value data = modeData(type, heros(1, 1), heros(1, 2));
        data.set("serverFmtData", json(R"({"playerData2": {"playerId": 55}, "seed": 9})"));
        data.set("preData", json(R"({"level": 3})"));
        data.set("extInfo", json(R"({"enemyGpLevel": 4})"));
        s.init(data, battle::ViewProxy(view), {&link, {}});
        stepUntil(
            s, [&] { return s.gate->battleStart; }, 3000);
        // The player's only hero dies, so the battle is lost and the result field below is 0.
        ObjectModel* own = s.getObject(1);
        own->life.isDead = own->life.isRealDead = true;
        s.onObjDeath(*own);
        stepUntil(
            s, [&] { return !link.sent.empty(); }, 600);
        ASSERT_EQ(link.sent.size(), 1u);
        const std::vector<Value>& f = link.sent.front().fields;
        // The replay is the serverFmtData record with preData and the program version added to it.
        const Value replay = json(R"({"playerData2": {"playerId": 55}, "seed": 9,
                                      "preData": {"level": 3}, "version": "1.2.3"})");
        // 55 is the opponent's playerId from playerData2. Type 105 puts enemyGpLevel, here 4, in
        // front of the same three fields.
        const Value expected =
            type == 105 ? makeList({4, 55, 0, replay}) : makeList({55, 0, replay});
        EXPECT_EQ(canonicalText(listOf(f)), canonicalText(expected));
    }
    app::VERSION.reset();
}

TEST_F(ModesTest, ThePeakArenaListsCardIdsAscendingWithWholePercentsLeft) {
    // The units 1, 2 and 3 have the cfgIds 4, 1 and 2. Their order differs from the unit order, so
    // a list that is not sorted, or that holds unit ids, fails the check.
    Value data = modeData(
        103, {heroCard(1, 1, R"({"cfgId": 4})"), heroCard(2, 1), heroCard(3, 1, R"({"cfgId": 2})")},
        heros(1, 2));
    start(data);
    scene.getObject(1)->setHP(5);    // 0.5 %
    scene.getObject(2)->setHP(999);  // 99.9 %
    finish();
    const std::vector<Value>& f = request().fields;
    ASSERT_EQ(f.size(), 4u);
    EXPECT_EQ(canonicalText(f[0]), canonicalText(json("[1,2,4]")));
    EXPECT_EQ(f[1], Value(1));
    // Keyed by cfgId and rounded down from 1000 HP: unit 1 with 5 HP is card 4 at 0, unit 2 with
    // 999 HP is card 1 at 99, and the untouched unit 3 is card 2 at 100.
    EXPECT_EQ(canonicalText(f[2]), canonicalText(json(R"({"1": 99, "2": 100, "4": 0})")));
}

TEST_F(ModesTest, TheChapterModeLeavesOutLentHeroesAndTheCoinTrialAlwaysWins) {
    Value data = modeData(1,
                          {heroCard(1, 1), heroCard(2, 1, R"({"cfgId": 2, "isZhuJunCard": true})"),
                           heroCard(3, 1, R"({"cfgId": 4})")},
                          heros(1, 2), 40);
    // Removes the type that modeData has just set, so the mode has to follow from the stage id.
    data.set("gateType", Value());  // stage 40 is a coin trial
    start(data);
    ObjectModel* own = scene.getObject(1);
    scene.addDamageRecords(own, scene.getObject(1001), 120, std::nullopt);
    scene.addDamageRecords(own, scene.getObject(1001), 30, std::nullopt);
    finish(1);  // lost
    EXPECT_EQ(gate().result, "fail");
    // Three heroes die and the last death is not counted, so 3 - 2 leaves 1 star. The lent hero's
    // death does count, although its cfgId 2 is missing from [1,4]. The silver is 120 + 30 = 150.
    EXPECT_EQ(canonicalText(listOf(request().fields)), canonicalText(json("[40,1,1,[1,4],150]")))
        << "two deaths before the last one; win 1 although lost; the own side's damage as silver";
}

TEST_F(ModesTest, ARequestDroppedWhileTheLinkIsDownGoesOutOnceItIsUp) {
    start(modeData(1, heros(1, 1), heros(1, 2)));
    link.up = false;
    killSide(2);
    // Time for the first attempt after the battle's end, at about 1000, and two more at intervals
    // of 3000, with 5 ticks to spare. That makes the three attempts expected next.
    step(scene, ticksFor(1000) + ticksFor(3000) * 2 + 5);
    EXPECT_GE(link.attempts, 3);
    EXPECT_TRUE(link.sent.empty());
    link.up = true;
    // A single further interval has to be enough, as the retry goes on by itself once the link is
    // up.
    step(scene, ticksFor(3000) + 2);
    ASSERT_EQ(link.sent.size(), 1u);
    EXPECT_EQ(link.sent.front().name, "instance/end");
    // Two more intervals pass, in which a retry that was still running would send a second
    // request.
    step(scene, ticksFor(6000));
    EXPECT_EQ(link.sent.size(), 1u) << "a request that went out is not sent again";
}

TEST_F(ModesTest, ARequestErrorShowsTheEndViewWithTheCodeAndNoPanel) {
    Value data = modeData(12, heros(1, 1), heros(1, 2), 5);
    data.set("gateID", 5);
    start(data);
    finish();
    const auto& r = request();
    EXPECT_EQ(canonicalText(listOf(r.fields)), canonicalText(json("[2,5,1]")))
        << "chapter 2 of the stage row, floor 5";
    ASSERT_TRUE(r.onErr);
    // The fake link only stores the callback, so the test calls it as a failing request would. The
    // code 17 must reach the error view, which takes the place of the normal end view.
    EXPECT_FALSE(r.onErr(17, "down")) << "no standard error panel";
    const auto errors = view->callsTo("view", "showEndViewError");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors.front().args.front(), Value(17));
    EXPECT_TRUE(view->callsTo("view", "showEndView").empty());
}

TEST_F(ModesTest, ModesWithoutARequestShowTheEndViewAtOnce) {
    // The team boss, arena type 106 and the unknown type 77, which runs as PVPGate.
    for (int64_t type : {10, 106, 77}) {
        SCOPED_TRACE(type);
        test::LogCapture logs;
        // The view is shared by the three turns; without clearing it, the count of one end view
        // would fail from the second turn on.
        view->clear();
        link.sent.clear();
        Scene s;
        s.init(modeData(type, heros(1, 1), heros(1, 2)), battle::ViewProxy(view), {&link, {}});
        stepUntil(
            s, [&] { return s.gate->battleStart; }, 3000);
        ObjectModel* foe = s.getObject(1001);
        foe->life.isDead = foe->life.isRealDead = true;
        s.onObjDeath(*foe);
        stepUntil(
            s, [&] { return s.isAllEnd; }, 600);
        EXPECT_TRUE(link.sent.empty());
        EXPECT_EQ(view->callsTo("view", "showEndView").size(), 1u);
    }
}

// --- Stars ---------------------------------------------------------------------------------------

TEST_F(ModesTest, StarsPerMode) {
    struct Case {
        int64_t type;
        int ownDeaths;
        int64_t stars;
    };
    // The rows of types 1, 8 and 9 follow 3 minus the deaths, but not below 0: one death leaves 2,
    // two leave 1, four leave 0. The guild boss, 13, keeps 3 stars even after four deaths, while
    // types 12, 100 and 10 come out with 0.
    const Case cases[] = {{1, 1, 2},  {1, 4, 0},  {8, 4, 0},   {9, 2, 1},
                          {12, 1, 0}, {13, 4, 3}, {100, 0, 0}, {10, 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " with " << c.ownDeaths << " deaths");
        Scene s;
        // Five heroes, so that even four deaths leave one standing and the battle does not end
        // before setBattleEnd is called.
        s.init(modeData(c.type, heros(5, 1), heros(1, 2)));
        stepUntil(
            s, [&] { return s.getObject(1001) != nullptr; }, 100);
        for (int i = 1; i <= c.ownDeaths; ++i) {
            ObjectModel* u = s.getObject(i);
            u->life.isDead = u->life.isRealDead = true;
            s.onObjDeath(*u);
        }
        // Ends the battle directly, which sets the stars at once without waiting for the enemy's
        // death to be handled.
        s.gate->setBattleEnd("win");
        ASSERT_TRUE(s.gate->gateStar.has_value());
        EXPECT_EQ(*s.gate->gateStar, c.stars);
    }
}

TEST_F(ModesTest, TheDeathThatEndsTheBattleIsNotCounted) {
    start(modeData(1, heros(1, 1), heros(1, 2)));
    finish(1);
    EXPECT_EQ(gate().result, "fail");
    // The only hero died, yet no star is taken off: the death that ends the battle is left out,
    // and losing does not clear the stars. Field 2 of the request is the win flag.
    EXPECT_EQ(*gate().gateStar, 3);
    EXPECT_EQ(request().fields[2], Value(0));
}

// --- The gauntlet
// ---------------------------------------------------------------------------------

class GauntletTest : public ModesTest {
protected:
    Value gauntlet() {
        Value data =
            modeData(8,
                     {heroCard(1, 1, R"({"dataTb": {"hp": 1000, "mpRecoverOnBattleEnd": 100}})"),
                      heroCard(2, 1, R"({"cfgId": 2})")},
                     {heroCard(1001, 2, R"({"cfgId": 4})")}, 1203);
        // Both status records are keyed by cfgId, not by unit id, so the entry "4" belongs to
        // enemy 1001. Card 2 starts with hpPer 0 and therefore counts as fallen from an earlier
        // battle.
        data.set("statusData", json(R"({"cards": {"1": {"hpPer": 0.5, "mpPer": 0.2},
                                                  "2": {"hpPer": 0, "mpPer": 1}}})"));
        data.set("enemyStatusData", json(R"({"cards": {"4": {"hpPer": 0.25, "mpPer": 0}}})"));
        return data;
    }
    void TearDown() override {
        // The type source is global, so a source set by one test would otherwise decide the
        // gauntlet type of the next. TearDown also runs when an ASSERT has left the test early.
        battle::setGauntletTypeSource(nullptr);
        ModesTest::TearDown();
    }
};

TEST_F(GauntletTest, HeroesKeepTheirShareAndTheFallenLeaveWithoutADeathAnimation) {
    start(gauntlet());
    ObjectModel* a = scene.getObject(1);
    ASSERT_NE(a, nullptr);
    // Shares of 1000 HP and 1000 MP: 0.5 gives 500 HP, 0.2 gives 200 MP, and the enemy's 0.25
    // gives 250 HP.
    EXPECT_DOUBLE_EQ(a->hpNow(), 500);
    EXPECT_DOUBLE_EQ(a->mpNow(), 200);
    EXPECT_DOUBLE_EQ(scene.getObject(1001)->hpNow(), 250);
    EXPECT_EQ(scene.getObject(2), nullptr) << "hpPer 0: left the battle";
    const auto removed = view->callsTo("objmanager", "onViewDelDeadObj");
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed.front().args[1], Value(true)) << "no death animation";
}

TEST_F(GauntletTest, AWinReportsTheOwnStatusAfterTheEndRecoveryAndTheEnemyIdAlone) {
    start(gauntlet());
    finish();
    const std::vector<Value>& f = request().fields;
    ASSERT_EQ(f.size(), 4u);
    EXPECT_EQ(f[0], Value(3)) << "1203 mod 100";
    EXPECT_EQ(f[1], Value(1));
    // After a win the enemy record carries no cards, just the stage id.
    EXPECT_EQ(canonicalText(f[2]), canonicalText(json(R"({"instanceId": 1203})")));
    // (200 + 100) / 1000 gives mpPer 0.3. hpPer stays at 0.5 because nobody hurt the hero.
    EXPECT_EQ(canonicalText(f[3].getPath({"cards", 1})),
              canonicalText(json(R"({"hpPer": 0.5, "mpPer": 0.3})")))
        << "200 MP and the 100 of the end recovery";
    EXPECT_EQ(f[3].get("instanceId"), Value(1203));
    EXPECT_EQ(f[3], scene.data.get("statusData")) << "the battle's own record, filled in";
}

TEST_F(GauntletTest, ALossReportsTheEnemiesAndTypeTwoHasNoEndRecovery) {
    // Set before start() so that the source is in place for the whole battle.
    battle::setGauntletTypeSource([] { return int64_t{2}; });
    start(gauntlet());
    scene.getObject(1001)->setHP(125);
    finish(1);
    const std::vector<Value>& f = request().fields;
    ASSERT_EQ(f.size(), 4u);
    EXPECT_EQ(f[1], Value(0));
    // The enemy has 125 of 1000 HP left, so hpPer falls from the 0.25 it started with to 0.125.
    EXPECT_EQ(canonicalText(f[2]),
              canonicalText(json(R"({"cards": {"4": {"hpPer": 0.125, "mpPer": 0}},
                                     "instanceId": 1203})")));
    // Still 0.2: the 100 MP that mpRecoverOnBattleEnd would add are not given. The fallback -1
    // keeps a missing entry from passing.
    EXPECT_DOUBLE_EQ(f[3].getPath({"cards", 1, "mpPer"}).toNumber(-1), 0.2);
}

// --- World boss, guild boss, tower
// ----------------------------------------------------------------

TEST_F(ModesTest, TheWorldBossTakesTheNinePlacesWithSixOrMoreHeroes) {
    // 5 and 6 lie on both sides of the switch to the second list of places, and 9 fills it.
    for (int n : {5, 6, 9}) {
        SCOPED_TRACE(n);
        Scene s;
        s.init(modeData(9, heros(n, 1), heros(1, 2)));
        const Gate& g = *s.gate;
        EXPECT_EQ(g.factionNumber, 9);
        EXPECT_TRUE(g.battleAreaPosArgs.useObjIdAsPosId);
        EXPECT_EQ(g.battleAreaPosArgs.lStartPosTb, n >= 6 ? "lStartPosTb2" : "lStartPosTb");
        EXPECT_EQ(g.battleAreaPosArgs.rStartPosTb, "rStartPosTb2");
        stepUntil(
            s, [&] { return s.getObject(n) != nullptr; }, 100);
        const auto& lists = game::BATTLE_SCENE_SETTINGS;
        // Units stand by their id, which begins at 1, so hero n takes entry n - 1 of the list.
        const battle::Point expected = n >= 6 ? lists.lStartPosTb2[static_cast<size_t>(n - 1)]
                                              : lists.lStartPosTb[static_cast<size_t>(n - 1)];
        EXPECT_EQ(s.getObject(n)->motion.curPos, expected);
        // Hero n is the last of the line-up and gets the flag only in the larger ones; hero 1 does
        // not have it in either.
        EXPECT_EQ(s.getObject(n)->fight.isAutoMainSkillObj, n >= 6);
        EXPECT_FALSE(s.getObject(1)->fight.isAutoMainSkillObj);
    }
}

TEST_F(ModesTest, TheWorldBossReportsTheDamageTheBossTook) {
    Value boss = heroCard(1001, 2, R"({"isWorldBoss": true, "specialHp": 100000,
                                        "specialHpNow": 100000})");
    Value data = modeData(9, heros(2, 1), {boss, heroCard(1002, 2)});
    data.set("battleExInfo", json(R"({"addData": {"oneAdd": 0.1, "jtAdd": 0.2}, "weather": 0})"));
    start(data);
    ObjectModel* own = scene.getObject(1);
    ObjectModel* bossUnit = scene.getObject(1001);
    ASSERT_TRUE(bossUnit && bossUnit->identity.isWorldBoss);
    EXPECT_EQ(bossUnit->motion.curPos,
              (battle::Point{game::WORLD_BOSS_POS.x, game::WORLD_BOSS_POS.y}));
    // The two shares are added before they are applied: 100 * (1 + 0.1 + 0.2) = 130, whereas
    // applying them in turn would give 132. The enemy 1002 below stays at the plain 100.
    EXPECT_DOUBLE_EQ(own->attack(), 130) << "addData raises the own attack";
    EXPECT_DOUBLE_EQ(scene.getObject(1002)->attack(), 100);
    ObjectModel* summon = gate().createSummonObjAndInit(1, heroCard(0, 1), makeTable());
    ASSERT_NE(summon, nullptr);
    // Of the three records only these 400 are damage to the boss. Telling the boss by an id above
    // 1000 would add the summon's 90, and counting the whole enemy side would add the 70 on unit
    // 1002.
    scene.addDamageRecords(own, bossUnit, 400, std::nullopt);
    scene.addDamageRecords(bossUnit, summon, 90, std::nullopt);  // a summon above 1000 hurt
    scene.addDamageRecords(own, scene.getObject(1002), 70, std::nullopt);
    EXPECT_EQ(view->callsTo("mainarea", "initWorldBoss").size(), 1u);
    finish();
    // [1,1] are the cfgIds of the two heroes; the summon is not listed although it fought on their
    // side.
    EXPECT_EQ(canonicalText(listOf(request().fields)), canonicalText(json("[[1,1],400,1]")));
}

TEST_F(ModesTest, TheGuildBossCorrectsFromItsRecordAndShowsTheBossHpLeft) {
    Value boss =
        heroCard(1001, 2, R"({"isGuildBoss": true, "specialHp": 5000, "specialHpNow": 4000})");
    Value data = modeData(13, heros(1, 1), {boss});
    data.set("battleExInfo", json(R"({"guild_instance": {"bossId": 7, "round": 2, "playerMP": 300,
                                                        "enemyMP": 600}})"));
    start(data);
    EXPECT_DOUBLE_EQ(scene.getObject(1)->mpNow(), 300);
    EXPECT_DOUBLE_EQ(scene.getObject(1001)->mpNow(), 600);
    EXPECT_EQ(view->callsTo("mainarea", "initGuildBoss").size(), 1u);
    scene.addDamageRecords(scene.getObject(1), scene.getObject(1001), 250, std::nullopt);
    finish();
    EXPECT_EQ(canonicalText(listOf(request().fields)), canonicalText(json("[7,2,[1],250]")));
    // addDamageRecords only notes damage and kill() only sets flags, so the boss still has the
    // 4000 of specialHpNow and not 4000 - 250.
    EXPECT_DOUBLE_EQ(gate().getEndViewInfos().getNumber("bossHpNow", -1), 4000);
}

TEST_F(ModesTest, TheTowerCorrectsTheEnemiesFromItsFloorRow) {
    Value data = modeData(12, heros(1, 1), heros(1, 2), 5);
    data.set("gateID", 5);
    start(data);
    // The floor row sets the enemy's MP to 400 and doubles its attack from 100 to 200, while the
    // player's hero keeps 100.
    EXPECT_DOUBLE_EQ(scene.getObject(1001)->mpNow(), 400);
    EXPECT_DOUBLE_EQ(scene.getObject(1001)->attack(), 200);
    EXPECT_DOUBLE_EQ(scene.getObject(1)->attack(), 100);
    finish();
    EXPECT_EQ(canonicalText(listOf(request().fields)), canonicalText(json("[2,5,1]")));
}

// --- The race ------------------------------------------------------------------------------------

TEST_F(ModesTest, TheRaceRunsToItsGoalAndWinsOnlyThere) {
    Value data = modeData(6, {heroCard(1, 1)},
                          {heroCard(1001, 2, R"({"settledPos": {"x": 2600, "y": 500}})"),
                           heroCard(1002, 2, R"({"settledPos": {"x": 9000, "y": 500}})")});
    data.set("mapInfo", json(R"({"mapWidth": 10000})"));
    // init is called directly rather than through start(), because the goal and the added panel
    // are checked before the first step.
    scene.init(data, battle::ViewProxy(view), {&link, {}});
    // A cast to a reference throws when the gate is of another type, so a wrong mode ends the test
    // here.
    auto& race = dynamic_cast<battle::YJGate&>(gate());
    // The goal lies 120 before the right edge of the map: 10000 - 120 = 9880.
    EXPECT_EQ(race.run4TargetPos, (battle::Point{9880, 0}));
    EXPECT_EQ(view->callsTo("view", "addAppendPanels").size(), 1u);
    stepUntil(
        scene, [&] { return race.battleStart; }, 1000);
    EXPECT_EQ(view->callsTo("yjdx_panel", "onPlayStartAni").size(), 1u);
    EXPECT_EQ(scene.getObject(1001), nullptr) << "outside the first screen";
    // An enemy joins the field only as the race comes near its place, so each has to be waited for
    // before kill() can find it.
    stepUntil(
        scene, [&] { return scene.getObject(1001) != nullptr; }, 3000);
    kill(1001);
    stepUntil(
        scene, [&] { return scene.getObject(1002) != nullptr; }, 20000);
    kill(1002);
    // Gives the gate time to notice that no enemy is left, which would end a battle in the other
    // modes.
    step(scene, 60);
    EXPECT_FALSE(scene.isBattleEnd) << "every enemy let in is dead, but the goal is not reached";
    stepUntil(
        scene, [&] { return scene.isBattleEnd; }, 20000);
    EXPECT_TRUE(race.goalReached);
    EXPECT_EQ(race.result, "win");
    // The hero really has run to the goal; the win was not given early for the last kill.
    EXPECT_GE(scene.getObject(1)->motion.curPos.x, 9880);
    EXPECT_TRUE(view->callsTo("view", "bulletTimeShow").empty()) << "no slow motion";
    EXPECT_EQ(view->callsTo("yjdx_panel", "onBattleEnd").size(), 1u);
    EXPECT_FALSE(view->callsTo("yjdx_panel", "resetBarAndHeadPos").empty());
    stepUntil(
        scene, [&] { return !link.sent.empty(); }, 600);
    EXPECT_EQ(canonicalText(listOf(request().fields)), canonicalText(json("[10,3,1,[1],0]")));
}

// --- Modes that never end by themselves
// -----------------------------------------------------------

TEST_F(ModesTest, TheTestModeNeverEndsAndAPassRunStopsAtTheTickLimit) {
    test::LogCapture logs;
    // Uses the whole BattleModel, since "pass" is an operation of the model and not of the scene.
    battle::BattleModel model;
    model.init(modeData(0, heros(1, 1), heros(1, 2)), battle::ViewProxy(view), {&link, {}});
    model.initScene();
    // The scene is fetched after initScene(), which has to follow init().
    Scene& s = *model.getScene();
    step(s, 10);
    EXPECT_EQ(s.getObject(1), nullptr) << "the test mode adds no units of its own";
    EXPECT_TRUE(s.gate->gateRoundFightBegin) << "units may attack from the round start";
    // The mode brings in no units from the record, so the test makes the enemy itself in order to
    // have a death to report.
    ObjectModel* foe = s.gate->createRoleObjAndInit(1001, heroCard(1001, 2));
    ASSERT_NE(foe, nullptr);
    foe->life.isDead = foe->life.isRealDead = true;
    s.onObjDeath(*foe);
    // "pass" runs the battle through to its end. This mode has none, so the run stops at its tick
    // limit, logs one error and leaves the battle open, with no request sent.
    model.operateToModel(battle::BattleOperate["pass"]);
    EXPECT_FALSE(s.isBattleEnd);
    EXPECT_EQ(logs.count(LogLevel::Error, "did not end"), 1u);
    EXPECT_TRUE(link.sent.empty());
}

}  // namespace
