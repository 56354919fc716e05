/*
 * Builds one small battle with two sides and checks which units a target search returns, in which
 * order, and how many random draws it spends. The fixture places the units once per test, and
 * find() turns a caster id, an optional preset number and JSON options into a list of ids. Tests
 * then move, kill or flag units directly and search again, so later expectations in a test rest on
 * its earlier changes. Other tests cover the kept nearest enemy, casters without a unit, and
 * candidate lists handed in by the caller.
 */
#include "battle/unit/finder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "battle/battle_fixture.h"

namespace {

using battle::ObjectModel;
using battle::UnitId;
using namespace battle_test;
namespace finder = battle::finder;

// Own side 1 (500, 500), 2 (600, 500), 3 (400, 500, sex 0, row 2); enemies 1001 (800, 500),
// 1002 (1000, 500, a boss), 1003 (700, 600, row 2), 1004 outside the area (2000, 500) and 1005
// dead. Attacks: 100, 90, 110; 100, 99.5, 98, 200, 300.
class FinderTest : public BattleStore {
protected:
    void SetUp() override {
        BattleStore::SetUp();
        // The scene starts with both sides empty, so the units placed below are the only ones a
        // search can meet.
        scene.init(battleData(10, {}, {}));
        struct Place {
            UnitId id;
            double x, y, attack;
        };
        // Attacks differ by small steps on purpose: 100, 99.5 and 98 lie on both sides of a
        // threshold of 99. The highest enemy attacks, 200 and 300, belong to the unit outside the
        // area and the dead one, so a search that let either through would give a wrong highest
        // attack.
        const Place places[] = {{1, 500, 500, 100},      {2, 600, 500, 90},
                                {3, 400, 500, 110},      {1001, 800, 500, 100},
                                {1002, 1000, 500, 99.5}, {1003, 700, 600, 98},
                                {1004, 2000, 500, 200},  {1005, 900, 500, 300}};
        for (const Place& p : places) {
            Value card = heroCard(p.id, p.id > 1000 ? 2 : 1);
            // The attack is set through the Value that getPath returns, and the cases by attack
            // need it to reach the card. It has to happen before the unit is created from that
            // card.
            card.getPath({"dataTb"}).set("attack", p.attack);
            if (p.id == 1002) card.set("isBoss", true);
            ObjectModel* u = scene.gate->createRoleObjAndInit(p.id, card);
            ASSERT_NE(u, nullptr);
            u->motion.curPos = {p.x, p.y};
            // With sex 1 everywhere but on unit 3, a filter on sex 0 finds that unit alone and a
            // filter on sex 5 finds nobody, which the exType and exArgs cases need.
            u->identity.sex = 1;
        }
        unit(3)->identity.sex = 0;
        unit(3)->identity.teamPos = 2;
        unit(1003)->identity.teamPos = 2;
        // Sets the flag alone, without running a death, so 1005 still belongs to the scene and
        // includeDead can find it.
        unit(1005)->life.isDead = true;
    }
    // Looks among the dead too, because tests reach for 1005 and for units they have killed
    // themselves. A plain lookup of the living would not serve them.
    ObjectModel* unit(UnitId id) const { return scene.getObjIncludeDead(id); }
    // Keeps the order of the search, so comparing with an expected list checks the order as well
    // as the members.
    std::vector<UnitId> ids(const finder::Units& units) const {
        std::vector<UnitId> out;
        for (const ObjectModel* u : units)
            out.push_back(u->id);
        return out;
    }
    // A type of nullopt means no preset, which leaves the options alone to decide. The caster is
    // built anew for each call from the unit's present state.
    std::vector<UnitId> find(UnitId caster, std::optional<int64_t> type, std::string_view args) {
        return ids(finder::getTargets(finder::casterOf(*unit(caster)), type, json(args)));
    }

    battle::Scene scene;
};

// Runs presets and options over one unchanging scene. From unit 1 the enemies in the area stand at
// about 223.6 (1003), 300 (1001) and 500 (1002), so a distance of 250 keeps 1003 alone and 100
// keeps nobody.
TEST_F(FinderTest, PresetsAndOptions) {
    struct Case {
        const char* name;
        UnitId caster;
        std::optional<int64_t> type;
        const char* args;
        std::vector<UnitId> found;
    };
    // For attr 2 without attrVal the first candidate, 1001, has attack 100, so the threshold is
    // 99: 100 and 99.5 pass, 98 does not. For attr 1 with attrVal 100 the unit at exactly 100 is
    // left out, and the others come lowest first. targetIdx counts from 1.
    const Case cases[] = {
        {"1: the caster alone", 1, 1, "{}", {1}},
        {"2: the nearest enemy", 1, 2, "{}", {1003}},
        {"3: every enemy inside the area and alive", 1, 3, "{}", {1001, 1002, 1003}},
        {"5: the own side with the caster", 1, 5, "{}", {1, 2, 3}},
        {"6: without the caster", 1, 6, "{}", {2, 3}},
        {"7: the lowest attack", 1, 7, R"({"attrName": "attack"})", {1003}},
        {"8: the highest attack", 1, 8, R"({"attrName": "attack"})", {1001}},
        {"9: the own side's lowest", 1, 9, R"({"attrName": "attack"})", {2}},
        {"10: the own side's highest", 1, 10, R"({"attrName": "attack"})", {3}},
        {"no type: the options alone", 1, std::nullopt, R"({"faction": 2, "row": 2})", {1003}},
        {"no type, no options: nothing", 1, std::nullopt, "{}", {}},
        {"range 2: the farthest", 1, 3, R"({"range": 2})", {1002}},
        {"another range: nearest first, every one", 1, 3, R"({"range": 3})", {1003, 1001, 1002}},
        {"distance", 1, 2, R"({"distance": 250})", {1003}},
        {"distance: nobody within", 1, 2, R"({"distance": 100})", {}},
        {"faceTo 1: in front only", 1, 6, R"({"range": 3, "faceTo": 1})", {2}},
        {"faceTo 2: behind only", 1, 6, R"({"range": 3, "faceTo": 2})", {3}},
        {"rangex 2 from the right edge", 1, 3, R"({"rangex": 2})", {1003}},
        {"rangex 1 from the right edge", 1, 3, R"({"rangex": 1})", {1002}},
        {"rangex: nobody is in front of a point", 1, 3, R"({"rangex": 2, "faceTo": 1})", {}},
        {"attr without attrVal: a threshold 1 below the first",
         1,
         3,
         R"({"attr": 2, "attrName": "attack", "count": 3})",
         {1001, 1002}},
        {"attr with attrVal",
         1,
         3,
         R"({"attr": 1, "attrName": "attack", "attrVal": 100, "count": 3})",
         {1003, 1002}},
        {"attr on a getter share", 1, 5, R"({"attr": 1, "attrName": "hpNow", "isPer": true})", {2}},
        {"faction 0: both sides", 1, std::nullopt, R"({"faction": 0, "sex": 0})", {3}},
        {"includeDead", 1, 3, R"({"includeDead": true})", {1001, 1002, 1003, 1005}},
        {"tag", 1, 3, R"({"tag": "isBoss"})", {1002}},
        {"tag with tagVal", 1, 5, R"({"tag": "teamPos", "tagVal": 2})", {3}},
        {"count", 1, 3, R"({"count": 2})", {1001, 1002}},
        {"targetIdx", 1, 3, R"({"targetIdx": 2})", {1002}},
        {"targetIdx past the end", 1, 3, R"({"targetIdx": 4})", {}},
        {"exType when nothing is found", 1, 3, R"({"sex": 5, "exType": 6})", {2, 3}},
        {"exArgs alone", 1, 3, R"({"sex": 5, "exArgs": {"faction": 1, "row": 2}})", {3}},
    };
    unit(2)->attrs.setCurHp(100);  // the lowest share of HP on the own side
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(find(c.caster, c.type, c.args), c.found);
    }
}

// Distances are compared as squares, and a unit in front has 1 taken off its square. At 10 pixels
// ahead the square is 100 and counts as 99, which beats 99.5 behind.
TEST_F(FinderTest, FrontUnitsCountOnePixelNearerAndTiesGoToTheLowerId) {
    // In front at 100 (counts 99) against behind at 99.5.
    unit(1001)->motion.curPos = {510, 500};
    // The square root makes the squared distance 99.5, between 99 and 100, so the order would flip
    // if the unit in front lost its bonus.
    unit(1002)->motion.curPos = {500 - std::sqrt(99.5), 500};
    // Moves 1003 out of the battle area, as 1004 is, which leaves two candidates.
    unit(1003)->motion.curPos = {2000, 500};
    EXPECT_EQ(find(1, 3, R"({"range": 3})"), (std::vector<UnitId>{1001, 1002}));
    // Level with the caster is in front; two at one distance keep their id order.
    unit(1001)->motion.curPos = {500, 510};
    unit(1002)->motion.curPos = {500, 490};
    EXPECT_EQ(find(1, 3, R"({"range": 3})"), (std::vector<UnitId>{1001, 1002}));
    // Of two units equally far away, the farthest pick gives the higher id, the opposite end of
    // the same order.
    EXPECT_EQ(find(1, 3, R"({"range": 2})"), (std::vector<UnitId>{1002}));
    // Type 2 never finds the caster, even on its own side.
    EXPECT_EQ(find(1, 2, R"({"faction": 1})"), (std::vector<UnitId>{2}));
}

// The nearest-enemy search keeps its answer between calls; each step changes one thing it reads
// and the next search must see it.
TEST_F(FinderTest, TheKeptNearestEnemyFollowsEveryChangeItRead) {
    // The steps build on one another: positions, deaths and states stay as the step before left
    // them, so moving or removing one changes the expected ids after it. The function returns void
    // because ASSERT_NE, used in one of them, needs that.
    struct Step {
        const char* name;
        std::function<void()> change;
        UnitId nearest;  // 0: nobody
    };
    ObjectModel& caster = *unit(1);
    const Step steps[] = {
        {"as placed", [] {}, 1003},
        {"asked again", [] {}, 1003},
        {"an enemy walks up",
         [&] {
             // 50 pixels from the caster at 500, against about 223.6 for 1003.
             unit(1001)->motion.curPos = {550, 500};
         },
         1001},
        {"two enemies swap places",
         [&] { std::swap(unit(1001)->motion.curPos, unit(1002)->motion.curPos); }, 1002},
        {"the nearest turns unchoosable", [&] { unit(1002)->setSpecialState("cantBeChoosen"); },
         1003},
        {"it can be chosen again", [&] { unit(1002)->setSpecialState("cantBeChoosen", true); },
         1002},
        {"it falls", [&] { unit(1002)->setHP(0); }, 1003},
        {"it is healed back to life", [&] { unit(1002)->setHP(unit(1002)->hp()); }, 1002},
        {"the caster walks on",
         [&] {
             // The place is given as an offset here: the caster goes from x 500 to 900. After the
             // swap 1001 stands at 1000, only 100 away, while 1002 at 550 is 350 away.
             caster.setCurPos({400, 0}, true);
         },
         1001},
        {"an enemy joins the side",
         [&] {
             // Adds a unit after answers have been kept, so the search has to notice a longer side
             // as well as moved units. At x 905 it is 5 pixels from the caster.
             ObjectModel* u = scene.gate->createRoleObjAndInit(1006, heroCard(1006, 2));
             ASSERT_NE(u, nullptr);
             u->motion.curPos = {905, 500};
         },
         1006},
        // In front at 5 (counts 24) against behind at 4.9 (24.01); turned round, the other.
        {"one in front, one just behind",
         [&] {
             // Only 0.1 pixel nearer than 1006, but behind. Once the caster turns, 1001 counts
             // 23.01 and 1006 the full 25, so the answer changes although nobody has moved.
             unit(1001)->motion.curPos = {900 - 4.9, 500};
         },
         1006},
        {"the caster turns round", [&] { caster.changeFaceto(); }, 1001},
        {"the battle area shrinks past both", [&] { scene.gate->battleArea.width = 850; }, 1003},
        {"nobody left to choose",
         [&] {
             // 1001 and 1006 are alive but outside the narrowed area, at 895.1 and 905, so killing
             // these two leaves no candidate.
             for (UnitId id : {1002, 1003})
                 unit(id)->setHP(0);
         },
         0},
        // Confused, the caster searches its own side, never finding itself.
        {"the caster is confused", [&] { caster.setSpecialState("beConfused"); }, 2},
        {"its nearest mate falls", [&] { unit(2)->setHP(0); }, 3},
        {"it is healed back to life", [&] { unit(2)->setHP(unit(2)->hp()); }, 2},
        {"another walks nearer",
         [&] {
             // At x 700 unit 3 is 200 from the caster at 900, nearer than unit 2 at 600, which is
             // 300 away.
             unit(3)->motion.curPos = {700, 500};
         },
         3},
        {"the confusion ends: no enemy left", [&] { caster.setSpecialState("beConfused", true); },
         0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        // Asked before the preset search below, so the kept answer is tested right after the
        // change. A null result stands for nobody and is compared as 0.
        const ObjectModel* found = finder::getNearestOne(finder::casterOf(caster));
        EXPECT_EQ(found ? found->id : 0, step.nearest);
        // A fresh search over the same scene agrees with the kept answer.
        EXPECT_EQ(find(1, 2, "{}"),
                  step.nearest ? std::vector<UnitId>{step.nearest} : std::vector<UnitId>{});
    }
}

// Checks the number of draws as well as the units found: one draw more or fewer would shift the
// random numbers that later code takes from the same generator.
TEST_F(FinderTest, RandomPicksDrawOverTheShrinkingList) {
    struct Case {
        const char* args;
        size_t found;
        uint64_t draws;
    };
    // A random count below the number of candidates drops drawn units until that many are left, so
    // 6 units cut to 2 cost 4 draws. Asking for all 3 or for more costs none, unless complete is
    // set: then 5 out of 3 adds 2 drawn units.
    const Case cases[] = {
        {R"({"random": 1})", 1, 1},
        {R"({"random": 2})", 2, 1},                // 3 enemies: one draw over 1..3
        {R"({"faction": 0, "random": 2})", 2, 4},  // 6 units: 1..6, 1..5, 1..4, 1..3
        {R"({"random": 3})", 3, 0},
        {R"({"random": 5})", 3, 0},
        {R"({"random": 5, "complete": true})", 5, 2},
        {R"({"random": 0})", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        // The counter keeps running from case to case, so only the difference is compared.
        const uint64_t before = scene.myrandom.draws();
        const std::vector<UnitId> found = find(1, 3, c.args);
        EXPECT_EQ(found.size(), c.found);
        EXPECT_EQ(scene.myrandom.draws() - before, c.draws);
    }
    // The pick moves the last unit into the drawn place: replayed on a copy of the generator.
    MyRandom copy = scene.myrandom;
    // The order matters, since a draw is a place in this list: own side first, then the enemies,
    // by ascending id.
    std::vector<UnitId> expected{1, 2, 3, 1001, 1002, 1003};
    for (int i = 0; i < 4; ++i) {
        const int64_t r = copy.random(1, static_cast<int64_t>(expected.size()));
        // With r = 2 the list 1, 2, 3, 1001, 1002, 1003 becomes 1, 1003, 3, 1001, 1002. Drawing
        // the last place simply removes the last unit. What is left after four rounds is the
        // answer.
        expected[static_cast<size_t>(r - 1)] = expected.back();
        expected.pop_back();
    }
    EXPECT_EQ(find(1, std::nullopt, R"({"faction": 0, "random": 2})"), expected);
    // An empty side: nothing, and no draw.
    for (UnitId id : {1001, 1002, 1003})
        unit(id)->life.isDead = true;
    const uint64_t before = scene.myrandom.draws();
    EXPECT_TRUE(find(1, 4, "{}").empty());
    EXPECT_EQ(scene.myrandom.draws(), before);
}

// Each state is taken back with a second argument of true before the next is tried, because the
// states would otherwise mix.
TEST_F(FinderTest, StatesOfTheCasterAndTheCandidates) {
    // A confused caster sees the sides swapped.
    unit(1)->setSpecialState("beConfused");
    EXPECT_EQ(find(1, 5, "{}"), (std::vector<UnitId>{1, 1001, 1002, 1003}));
    // The caster is not among its own targets, though its side now counts as the enemy.
    EXPECT_EQ(find(1, 3, "{}"), (std::vector<UnitId>{2, 3}));
    unit(1)->setSpecialState("beConfused", true);
    // "cantFindTarget" finds nobody but itself.
    unit(1)->setSpecialState("cantFindTarget");
    EXPECT_TRUE(find(1, 3, "{}").empty());
    EXPECT_EQ(find(1, 1, "{}"), std::vector<UnitId>{1});
    unit(1)->setSpecialState("cantFindTarget", true);
    // "cantBeChoosen" units and summons are dropped as asked.
    unit(1001)->setSpecialState("cantBeChoosen");
    unit(1002)->identity.isSummonObj = true;
    // An unchoosable unit is dropped without being asked for, while a summon stays until noSummon
    // is given.
    EXPECT_EQ(find(1, 3, "{}"), (std::vector<UnitId>{1002, 1003}));
    EXPECT_EQ(find(1, 3, R"({"noSummon": true})"), std::vector<UnitId>{1003});
}

TEST_F(FinderTest, AVirtualCasterAndAGivenCandidateList) {
    // The enemies of side 2 around a point: side 1's units by distance.
    const finder::Caster point = finder::getVirtualCaster(scene, 2, 450, 500);
    EXPECT_EQ(ids(finder::getTargets(point, 2, json(R"({"count": 2, "range": 3})"))),
              (std::vector<UnitId>{1, 3}));
    EXPECT_TRUE(finder::getTargets(point, 1).empty()) << "no unit to give back";
    // A given list is filtered in place and picked from in place.
    finder::Units given{unit(1005), unit(1003), unit(1001), unit(1004)};
    EXPECT_EQ(ids(finder::getTargets(finder::casterOf(*unit(1)), 3, json("{}"), &given)),
              (std::vector<UnitId>{1003, 1001}));
    EXPECT_EQ(ids(given), (std::vector<UnitId>{1003, 1001}));
    finder::getTargets(finder::casterOf(*unit(1)), 4, json("{}"), &given);
    EXPECT_EQ(given.size(), 2u) << "a pick of one makes a new list";
    // An empty list that is handed in still counts as given: the search does not fall back on the
    // units of the side.
    finder::Units none;
    EXPECT_TRUE(finder::getTargets(finder::casterOf(*unit(1)), 9999, Value(), &none).empty());
}

// An order or a count works on the search's own list; a given list is only filtered, in its order.
TEST_F(FinderTest, AGivenListIsFilteredButNeitherOrderedNorCut) {
    struct Case {
        const char* name;
        const char* args;
        std::vector<UnitId> found;
        std::vector<UnitId> foundInOwnList;  // the side's units in ascending id
    };
    // Only the last case tells the two starting orders apart: a count of 1 takes the first unit,
    // which is 1002 in the given list and 1001 in the side's own.
    const Case cases[] = {
        {"by distance", R"({"range": 3})", {1003, 1001, 1002}, {1003, 1001, 1002}},
        {"farthest first", R"({"range": 2, "count": 2})", {1002, 1001}, {1002, 1001}},
        {"from the screen edge", R"({"rangex": 3})", {1002, 1001, 1003}, {1002, 1001, 1003}},
        {"by attribute",
         R"({"attr": 1, "attrName": "attack", "attrVal": 101, "count": 2})",
         {1003, 1002},
         {1003, 1002}},
        {"counted", R"({"count": 1})", {1002}, {1001}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, because the search removes the dead 1005 from the list itself.
        finder::Units given{unit(1005), unit(1002), unit(1001), unit(1003)};
        EXPECT_EQ(ids(finder::getTargets(finder::casterOf(*unit(1)), 3, json(c.args), &given)),
                  c.found);
        EXPECT_EQ(ids(given), (std::vector<UnitId>{1002, 1001, 1003}));
        EXPECT_EQ(find(1, 3, c.args), c.foundInOwnList);
    }
}

TEST_F(FinderTest, AMissingAttributeIsLoggedAndCountsZero) {
    test::LogCapture logs;
    // Every enemy at 0: the tie goes to the lowest id.
    EXPECT_EQ(find(1, 8, R"({"attrName": "nosuchthing"})"), std::vector<UnitId>{1001});
    // Asks for at least one entry, not for an exact number, since several candidates are read.
    EXPECT_GE(logs.count(LogLevel::Error, "finder error: getAttrValue() attrName=nosuchthing"), 1u);
}

}  // namespace
