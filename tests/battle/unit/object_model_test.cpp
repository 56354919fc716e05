/*
 * Checks how a battle unit is built from its card and how it then runs from tick to tick. One
 * group of tests makes units from varied cards and compares the skill slots, levels, body and
 * place that come out, or the refusal. The other drives a finished unit's state machine:
 * changeState enters a state, whose handler may install an update function, and update then runs
 * that function, the queued functions and, at every fifth tick, the handler again. A unit made
 * repeatedly in a scene under one id has to be removed in between.
 */
#include "battle/unit/object_model.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/battle_fixture.h"
#include "battle/skill/skill.h"
#include "config/tsv.h"

namespace {

using battle::BehaviorState;
using battle::ObjectModel;
using battle::Scene;
using namespace battle_test;

class UnitTest : public BattleStore {
protected:
    void SetUp() override {
        BattleStore::SetUp();
        scene.init(battleData(10, {}, {}), battle::ViewProxy(view));
    }
    // A unit made from a card the way the mode makes it; null when the card is refused.
    ObjectModel* make(const Value& card) {
        return scene.gate->createRoleObjAndInit(card.getInt("id"), card);
    }
    static std::map<int64_t, int64_t> slots(const ObjectModel& u) { return u.slots.skillIdx2IdTb; }

    Scene scene;
    Ref<battle::RecordingBattleView> view = makeRef<battle::RecordingBattleView>();
};

TEST_F(UnitTest, TheSkillListFollowsStarsSkinsAndLevels) {
    struct Case {
        const char* name;
        const char* card;
        std::map<int64_t, int64_t> slots;
        std::vector<int64_t> passives;
        const char* aniName;
    };
    // Each card option is laid over card 1's list. Levels start at slot 1, so [1, 0, 0, 0] closes
    // slots 2 and 3 but leaves the passive, while an empty list closes slot 1 as well and drops
    // the passive. Slot 0 needs no level and stays open in both.
    const Case cases[] = {
        {"base list",
         R"({"star": 1})",
         {{0, 1000}, {1, 1100}, {2, 1200}, {3, 1300}},
         {1400},
         "hero1"},
        {"star 6 keeps the listed id",
         R"({"star": 6})",
         {{0, 1000}, {1, 1100}, {2, 1200}, {3, 1300}},
         {1400},
         "hero1"},
        {"star 7 takes the star-7 form",
         R"({"star": 7})",
         {{0, 1000}, {1, 1170}, {2, 1200}, {3, 1300}},
         {1400},
         "hero1"},
        {"skin variant 1: its list over the base, 0 empties",
         R"({"skin": 8011})",
         {{0, 1050}, {2, 1250}, {3, 1300}},
         {1400},
         "hero1_skin1"},
        {"a skin without a name of its own",
         R"({"skin": 8012})",
         {{0, 1000}, {1, 1100}, {2, 1200}, {3, 1300}},
         {1400},
         "hero1"},
        {"locked skills", R"({"skills": [1, 0, 0, 0]})", {{0, 1000}, {1, 1100}}, {1400}, "hero1"},
        {"no levels at all", R"({"skills": []})", {{0, 1000}}, {}, "hero1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case, so that unit id 1 is free every time.
        Scene s;
        s.init(battleData(10, {}, {}));
        ObjectModel* u = s.gate->createRoleObjAndInit(1, heroCard(1, 1, c.card));
        ASSERT_NE(u, nullptr);
        EXPECT_EQ(slots(*u), c.slots);
        EXPECT_EQ(u->slots.orgSkillIdxTb, c.slots);
        std::vector<int64_t> passives;
        for (const auto& [id, p] : u->slots.pSkills)
            passives.push_back(id);
        EXPECT_EQ(passives, c.passives);
        EXPECT_EQ(u->identity.aniName, c.aniName);
        EXPECT_EQ(u->slots.skills.size(), c.slots.size());
    }
}

TEST_F(UnitTest, TheSkillRowsTellActivePassiveAttachedAndStarSevenSkills) {
    // Card 1 lists 1000, 1100, 1200, 1300 and, in slot 4, the passive 1400.
    struct Case {
        const char* name;
        const char* rows;  // laid over the fixture's skill rows
        const char* card;
        std::map<int64_t, int64_t> slots;
        std::vector<int64_t> passives;
    };
    // A case's row replaces the whole row and is not merged with it. So 1300 in the last case
    // loses its type, and 1200 in the second becomes a passive, leaves slot 2 and brings along the
    // 1450 it attaches. In the first, 1400 is both attached and listed, yet appears once.
    const Case cases[] = {
        {"a list of attached passives",
         R"({"1100": {"skillType": 1, "pSkillAttachIds": [1400, 1450]}})",
         "{}",
         {{0, 1000}, {1, 1100}, {2, 1200}, {3, 1300}},
         {1400, 1450}},
        {"a passive row in a slot, with an attachment of its own",
         R"({"1100": {"skillType": 1}, "1200": {"skillType": 4, "pSkillAttachIds": 1450}})",
         "{}",
         {{0, 1000}, {1, 1100}, {3, 1300}},
         {1200, 1400, 1450}},
        {"a star-7 form of 0 keeps the listed skill",
         R"({"1100": {"skillType": 1, "star7Skill": 0}})",
         R"({"star": 7})",
         {{0, 1000}, {1, 1100}, {2, 1200}, {3, 1300}},
         {1400}},
        {"a row without a type is an active skill",
         R"({"1300": {"power": 1}})",
         "{}",
         {{0, 1000}, {1, 1100}, {2, 1200}, {3, 1300}},
         {1400}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the fixture's rows back, or the rows of one case would still be there in the next.
        setDataTable("skill", kSkills);
        // The test needs the stored table here, not a copy: the unit reads its skills from the
        // config, so the rows set below have to reach it.
        Value skillRows = tsv::data("skill");
        json(c.rows).asTable().forEach(
            [&](const Value& k, const Value& v) { skillRows.set(k, v); });
        Scene s;
        s.init(battleData(10, {}, {}));
        ObjectModel* u = s.gate->createRoleObjAndInit(1, heroCard(1, 1, c.card));
        ASSERT_NE(u, nullptr);
        EXPECT_EQ(slots(*u), c.slots);
        std::vector<int64_t> passives;
        for (const auto& [id, p] : u->slots.pSkills)
            passives.push_back(id);
        EXPECT_EQ(passives, c.passives);
    }
}

TEST_F(UnitTest, AStarSevenSkillCarriesTheRowOfTheListedSkill) {
    ObjectModel* u = make(heroCard(1, 1, R"({"star": 7})"));
    // The skill goes by the star-7 id 1170 but is set up from the row of the listed 1100, whose
    // star7Skill field names 1170. The listed id is not made into a skill of its own.
    battle::Skill* s = u->getSkillBySkillId(1170);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->id, 1170);
    EXPECT_EQ(s->skillCfg.getInt("star7Skill"), 1170) << "the row of 1100";
    EXPECT_EQ(s->skillPowerTb.power, 2);
    EXPECT_EQ(u->getSkillBySkillId(1100), nullptr);
}

TEST_F(UnitTest, SlotLevelsRealLevelsAndDamageValues) {
    // The levels belong to slots 1 to 4 in order: 4 is for 1100 and 7 for 1300. The real level
    // adds the offset, 7 + 20 = 27, but a level of 0 stays 0 whatever its offset.
    ObjectModel* u = make(heroCard(1, 1, R"({"skills": [4, 0, 7, 0], "isAwake": true})"));
    EXPECT_EQ(u->slots.skillLevel, (std::array<int64_t, 4>{4, 0, 7, 0}));
    // orderIdx 1 and 3: offsets 0 and 20.
    EXPECT_EQ(u->slots.skillRealLevel, (std::array<int64_t, 4>{4, 0, 27, 0}));
    // 1100: attack 100 x 2 + 4 x 10 + 5; 1300: 100 x 1, doubled for an awakened hero.
    EXPECT_EQ(u->slots.skillDamage, (std::array<double, 4>{245, 0, 200, 0}));
    // A skin variant of orderIdx 5 counts as 1.
    ObjectModel* skinned = make(heroCard(2, 1, R"({"skin": 8011, "skills": [1, 3, 0, 0]})"));
    // Index 1 is slot 2, which holds 1250. Its orderIdx of 5 is taken as 1, whose offset is 0, so
    // level 3 stays 3.
    EXPECT_EQ(skinned->slots.skillRealLevel[1], 3);
    EXPECT_EQ(skinned->getSkillBySkillId(1250)->orderIdx, 1);
}

TEST_F(UnitTest, GetSkillIdTakesASlotOrASkillId) {
    // Opens slots 0 and 1 alone. A number that is no open slot is tried as a skill id, so 1300 is
    // found by its row although slot 3 is closed.
    ObjectModel* u = make(heroCard(1, 1, R"({"skills": [1, 0, 0, 0]})"));
    EXPECT_EQ(u->getSkillId(1), 1100);
    EXPECT_EQ(u->getSkillId(2), std::nullopt) << "no slot 2, and no skill row 2";
    EXPECT_EQ(u->getSkillId(1300), 1300) << "a skill id with a row";
    // Slot 0 needs no level and changes to 1050, while slot 2 stays closed in spite of its new
    // 1250. The reset brings 1000 back without discarding the skill made for 1050.
    u->setReplaceSkills(json(R"({"0": 1050, "2": 1250})"));
    EXPECT_EQ(u->getSkillId(0), 1050);
    EXPECT_EQ(u->getSkillId(2), std::nullopt) << "the card's level of slot 2 is 0";
    u->resetOriginSkills();
    EXPECT_EQ(u->getSkillId(0), 1000);
    EXPECT_NE(u->getSkillBySkillId(1050), nullptr) << "replacement skills stay made";
}

TEST_F(UnitTest, UnitsMadeWithoutAnIdCountFrom2002PerScene) {
    // Made directly and not through the gate, with no id given, so the unit draws one from its
    // scene. As the scene keeps the count, ids do not depend on the battles that ran before.
    Ref<ObjectModel> a = makeRef<ObjectModel>(&scene, std::nullopt);
    Ref<ObjectModel> b = makeRef<ObjectModel>(&scene, std::nullopt);
    EXPECT_EQ(a->id, 2002);
    EXPECT_EQ(b->id, 2003);
    Scene other;
    other.init(battleData(10, {}, {}));
    EXPECT_EQ(makeRef<ObjectModel>(&other, std::nullopt)->id, 2002);
}

TEST_F(UnitTest, ACardWithoutItsRowsOrAnAnimationIsRefused) {
    struct Case {
        const char* card;
        const char* log;
    };
    const Case cases[] = {{R"({"cfgId": 99})", "no card row for card 99"},
                          {R"({"star": 9})", "no card_attr row for card 1 at star 9"},
                          {R"({"cfgId": 3})", "card 3 has no animation name"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        test::LogCapture logs;
        // A refusal returns null, logs its reason and leaves nothing in heros, which is why all
        // the cases can use id 5.
        EXPECT_EQ(make(heroCard(5, 1, c.card)), nullptr);
        EXPECT_TRUE(logs.contains(c.log));
        EXPECT_EQ(scene.heros.find(5), nullptr);
    }
    // The card id may come as cardId.
    Value byCardId = heroCard(6, 1);
    // With cfgId gone the card id is read from cardId, and the unit still stores it as its cfgId.
    byCardId.set("cfgId", Value());
    byCardId.set("cardId", 1);
    ASSERT_NE(make(byCardId), nullptr);
    EXPECT_EQ(scene.heros.find(6)->identity.cfgId, Value(1));
}

TEST_F(UnitTest, BodyTraitsAndPlaceComeFromTheCardRow) {
    test::LogCapture logs;
    ObjectModel* blocker = make(heroCard(1001, 2, R"({"cfgId": 2, "isBoss": true})"));
    ASSERT_NE(blocker, nullptr);
    EXPECT_EQ(blocker->body.bodyArea, (std::array<double, 2>{90, 80}));
    EXPECT_EQ(blocker->body.collisionArea, (std::array<double, 2>{80, 80}));
    EXPECT_EQ(logs.count(LogLevel::Warn, "card 2"), 2u);
    EXPECT_EQ(blocker->body.specialPosY, (std::array<double, 3>{80, 40, 0}));
    EXPECT_DOUBLE_EQ(blocker->body.orgCardScale, 1.5 * 1.1);
    EXPECT_TRUE(blocker->hasSpecialState("cantPass"));
    EXPECT_TRUE(blocker->hasSpecialState("armor"));
    EXPECT_EQ(blocker->identity.comboTypes, std::vector<int64_t>{3});
    EXPECT_EQ(blocker->body.faceTo, -1);
    // The enemy's first place, the mirror of the own side's.
    EXPECT_EQ(blocker->motion.curPos, (battle::Point{1920, 595}));
    const double x = blocker->motion.curPos.x;
    // The blocked stretch is uneven and turns with the unit: at faceTo -1 its 40 px lie toward
    // smaller x and its 20 px toward larger x, and after changeFaceto the other way round.
    EXPECT_EQ(blocker->getCantPassArea(), (std::array<double, 2>{x - 40, x + 20}));
    blocker->changeFaceto();
    EXPECT_EQ(blocker->getCantPassArea(), (std::array<double, 2>{x - 20, x + 40}));

    ObjectModel* hero = make(heroCard(3, 1, R"({"posId": 2})"));
    EXPECT_EQ(hero->motion.curPos, (battle::Point{-216, 356}));
    EXPECT_EQ(hero->getCantPassArea(), (std::array<double, 2>{-256, -176}));
    EXPECT_EQ(hero->body.nowCollisionArea, (std::array<double, 2>{60, 70}));
    EXPECT_EQ(hero->getBodySpecialPos(2), (battle::Point{-216, 416}));
    EXPECT_EQ(hero->identity.camp, 2);
    EXPECT_EQ(hero->identity.sex, 0);
    EXPECT_EQ(hero->getMember(Symbol("combo2")), Value(2));
    EXPECT_TRUE(hero->getMember(Symbol("combo3")).isNil());
    EXPECT_EQ(hero->identity.qualification, 14);
    EXPECT_EQ(hero->identity.realQuality, 2);
    EXPECT_EQ(hero->identity.staggerTime, 300);
    EXPECT_EQ(hero->slots.skillsOrder, (std::vector<int64_t>{1, 2, 0, 0, 1, 0, 2, 0, 3}));
    EXPECT_EQ(hero->slots.startSkillsCount, 2);

    ObjectModel* settled = make(heroCard(4, 1, R"({"settledPos": {"x": 700, "y": 300}})"));
    EXPECT_EQ(settled->motion.curPos, (battle::Point{700, 300}));

    // The screen got each unit with its own key, and the unit's sprite its first action.
    const auto added = view->callsTo("objmanager", "onViewAddObj");
    ASSERT_EQ(added.size(), 3u);
    EXPECT_EQ(added[0].args[0], Value(blocker->body.viewKey));
    EXPECT_NE(blocker->body.viewKey, hero->body.viewKey);
}

TEST_F(UnitTest, TheLaneOfASlot) {
    // There are four lanes, counted round again after the fourth, as (pos - 1) mod 4 + 1. Slot 105
    // gives 104 mod 4 = 0, so lane 1; slot 104 gives 3, so lane 4.
    for (auto [pos, lane] : {std::pair{1, 1}, {4, 4}, {5, 1}, {8, 4}, {104, 4}, {105, 1}}) {
        SCOPED_TRACE(pos);
        Ref<ObjectModel> u = makeRef<ObjectModel>(&scene, 1);
        u->motion.posId = pos;
        EXPECT_EQ(u->getOriginPath(), lane);
    }
}

// Adds a unit in standby, where the state tests begin. Further units in these tests take id 2, as
// id 1 is in use.
class UnitStateTest : public UnitTest {
protected:
    void SetUp() override {
        UnitTest::SetUp();
        unit = make(heroCard(1, 1));
        ASSERT_EQ(unit->behaviour.curState, BehaviorState::standby);
    }
    ObjectModel* unit = nullptr;
};

// A unit in over or die refuses the other states tried here, except that die accepts reborn, which
// passes straight on to stand within the same call.
TEST_F(UnitStateTest, OverAndDieAreSticky) {
    struct Case {
        BehaviorState from, to, result;
    };
    const Case cases[] = {
        {BehaviorState::over, BehaviorState::stand, BehaviorState::over},
        {BehaviorState::over, BehaviorState::reborn, BehaviorState::over},
        {BehaviorState::die, BehaviorState::over, BehaviorState::die},
        {BehaviorState::die, BehaviorState::stand, BehaviorState::die},
        {BehaviorState::die, BehaviorState::reborn, BehaviorState::stand},  // reborn completes
        {BehaviorState::stand, BehaviorState::over, BehaviorState::over},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(battle::stateName(c.from)) + " -> " +
                     std::string(battle::stateName(c.to)));
        // Each case needs a fresh unit, since one left in over could not be led back. It is
        // removed at the end so that id 2 can be used again.
        ObjectModel* u = make(heroCard(2, 1));
        u->changeState(c.from);
        const bool wasDead = u->life.isDead;
        view->clear();
        u->changeState(c.to);
        EXPECT_EQ(u->behaviour.curState, c.result);
        if (c.result == c.from) {
            EXPECT_TRUE(view->calls().empty()) << "a refused change runs no handler";
            EXPECT_EQ(u->life.isDead, wasDead);
        }
        scene.onDelDeadObjById(2, 1);
    }
}

// Row i has to describe state i, so a state that is added or moved without its row is caught here.
TEST_F(UnitStateTest, TheStateTableHasOneRowPerState) {
    const auto& table = ObjectModel::stateTable();
    ASSERT_EQ(table.size(), battle::kBehaviorStateCount);
    EXPECT_EQ(battle::stateName(static_cast<BehaviorState>(battle::kBehaviorStateCount)), "")
        << "the count ends after the last state";
    for (size_t i = 0; i < table.size(); ++i) {
        const auto state = static_cast<BehaviorState>(i);
        SCOPED_TRACE(std::string(battle::stateName(state)));
        EXPECT_FALSE(battle::stateName(state).empty());
        EXPECT_EQ(table[i].state, state);
        const bool declaredOnly = state == BehaviorState::die0 || state == BehaviorState::move2;
        EXPECT_EQ(table[i].handler == nullptr, declaredOnly);
        // Entering a state with a handler drops the update function of the state before; a
        // state without one keeps it.
        ObjectModel* u = make(heroCard(2, 1));
        // Starts from another state, since entering the state a unit is already in does no entry
        // work. The true argument lets forbid come in as an interruption, which installs no update
        // function of its own.
        u->changeState(
            state == BehaviorState::forbid ? BehaviorState::stand : BehaviorState::forbid,
            Value(true));
        // A marker: comparing the handle taken next with the one after the change tells whether
        // this function was left in place.
        u->setUpdateFunc([](double) { return false; });
        const auto before = u->behaviour.updateFunc;
        u->changeState(state, Value(true));
        EXPECT_EQ(u->behaviour.updateFunc == before, declaredOnly);
        scene.onDelDeadObjById(2, 1);
    }
}

TEST_F(UnitStateTest, EnteringTheStateItIsInKeepsItsUpdateFunction) {
    unit->changeState(BehaviorState::stand);
    // A copy of the handle, so equality below means the very same function object and not one that
    // behaves alike.
    const auto fn = unit->behaviour.updateFunc;
    ASSERT_TRUE(fn);
    view->clear();
    unit->changeState(BehaviorState::stand);
    EXPECT_EQ(unit->behaviour.updateFunc, fn);
    EXPECT_TRUE(view->callsTo("sprite:" + unit->body.viewKey, "setActionState").empty())
        << "no entry work again";
    unit->changeState(BehaviorState::forbid);
    EXPECT_NE(unit->behaviour.updateFunc, fn);
    // Entered as an interruption (arg1 true), forbid installs nothing: the cooldown stands.
    unit->changeState(BehaviorState::stand);
    unit->changeState(BehaviorState::forbid, Value(true));
    EXPECT_FALSE(unit->behaviour.updateFunc);
}

// The tick's function objects are reused once out of their slots: each function set runs, the
// one before never again, and a function's captures go when it leaves its slot.
TEST_F(UnitStateTest, AFunctionThatEndsOrIsReplacedGivesWayToTheNextOne) {
    std::vector<std::string> ran;
    // Each function made by once holds a copy of token, so use_count tells how many are alive: 1
    // is the test's own, 2 means exactly one more, the one in the slot.
    auto token = std::make_shared<int>(0);
    auto once = [&](std::string name) {
        return [&ran, name, token](double) {
            ran.push_back(name);
            return true;
        };
    };
    unit->setUpdateFunc(once("a"));
    EXPECT_EQ(token.use_count(), 2);
    unit->update(game::FRAME_TICK);
    EXPECT_FALSE(unit->behaviour.updateFunc);
    EXPECT_EQ(token.use_count(), 1) << "the ended function's captures are gone";
    unit->setUpdateFunc(once("b"));
    unit->update(game::FRAME_TICK);
    unit->update(game::FRAME_TICK);
    // Replaced while it runs: it finishes its run, and the replacement runs from the next tick.
    unit->setUpdateFunc([&](double) {
        ran.push_back("c");
        // Set from inside c, which then returns true. That would normally empty the slot, but here
        // it has to leave d in it, so three ticks give c, d, d.
        unit->setUpdateFunc([&](double) {
            ran.push_back("d");
            return false;
        });
        return true;
    });
    for (int tick = 0; tick < 3; ++tick)
        unit->update(game::FRAME_TICK);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c", "d", "d"}));
    unit->setUpdateFunc(nullptr);
    unit->update(game::FRAME_TICK);
    EXPECT_EQ(ran.size(), 5u);

    // Move and height functions share their kept objects; each keeps its own flags.
    ran.clear();
    // Ends with its flags set, leaving an object that may be reused. The height function below has
    // to start with both flags false, and the second move function gets its flags from its own
    // call.
    unit->setMoveUpdateFunc(once("move"), true, true, false);
    unit->update(game::FRAME_TICK);
    EXPECT_FALSE(unit->motion.moveUpdateFunc);
    unit->setHeightUpdateFunc(once("height"));
    ASSERT_TRUE(unit->motion.heightUpdateFunc);
    EXPECT_FALSE(unit->motion.heightUpdateFunc->keepOnInterrupt);
    EXPECT_FALSE(unit->motion.heightUpdateFunc->end2StandAni);
    unit->setMoveUpdateFunc([&](double) { return false; }, true, false, false);
    ASSERT_TRUE(unit->motion.moveUpdateFunc);
    EXPECT_TRUE(unit->motion.moveUpdateFunc->keepOnInterrupt);
    EXPECT_FALSE(unit->motion.moveUpdateFunc->end2StandAni);
    unit->update(game::FRAME_TICK);
    unit->update(game::FRAME_TICK);
    EXPECT_EQ(ran, (std::vector<std::string>{"move", "height"}));
    EXPECT_TRUE(unit->motion.moveUpdateFunc);
    EXPECT_FALSE(unit->motion.heightUpdateFunc);
    unit->setMoveUpdateFunc(nullptr);
    EXPECT_EQ(token.use_count(), 1);
}

TEST_F(UnitStateTest, TheHandlerRunsAgainEveryFifthTick) {
    unit->changeState(BehaviorState::die);
    std::vector<int> reruns;
    for (int tick = 1; tick <= 12; ++tick) {
        // Cleared before each tick, so finding it true afterwards proves that the die handler ran
        // in that tick.
        unit->life.isDead = false;  // a periodic run of "die" sets it again
        unit->update(game::FRAME_TICK);
        if (unit->life.isDead) reruns.push_back(tick);
    }
    EXPECT_EQ(reruns, (std::vector<int>{5, 10}));
}

TEST_F(UnitStateTest, TheDeathSequenceFollowsFiveTicksOfWaiting) {
    // At 60 ticks a second, 40 ms is more than two ticks and less than three, so the countdown
    // takes three.
    unit->life.lastWordsTime = 40;
    unit->changeState(BehaviorState::die);
    std::vector<int> ends;
    for (int tick = 1; tick <= 12; ++tick) {
        unit->update(game::FRAME_TICK);
        if (unit->life.noPlayDeathAni && ends.empty()) ends.push_back(tick);
    }
    // Six calls of the wait (the 6th queues the sequence), the sequence in tick 7, then the last
    // words count 40 ms down over ticks 7 to 9.
    EXPECT_EQ(ends, std::vector<int>{9});
    EXPECT_EQ(unit->life.lastWordsTime, 0);
}

TEST_F(UnitStateTest, NextFrameAndIntervalFunctions) {
    std::vector<std::string> log;
    int tick = 0;
    // Here a queues b while the queue is being run. b has to wait for tick 2, or a function that
    // queued itself again would keep the tick from ending.
    unit->addNextFrameFunc([&] {
        log.push_back("a" + std::to_string(tick));
        unit->addNextFrameFunc([&] { log.push_back("b" + std::to_string(tick)); });
    });
    // An interval of 5 ms is shorter than a tick but still gives one run per tick. Returning true
    // at tick 2 ends the entry.
    unit->addIntervalFrameFunc(
        [&] {
            log.push_back("short" + std::to_string(tick));
            return tick >= 2;
        },
        5);
    // Time left over carries on: 40, 80 and 120 ms are passed in ticks 3, 5 and 8. Counting from
    // zero after each run would give ticks 3 and 6 instead. The tag is 2 because this is the
    // unit's second interval function.
    const int64_t tag = unit->addIntervalFrameFunc(
        [&] {
            log.push_back("long" + std::to_string(tick));
            return false;
        },
        40);
    EXPECT_EQ(tag, 2);
    for (tick = 1; tick <= 8; ++tick)
        unit->update(game::FRAME_TICK);
    EXPECT_EQ(
        log, (std::vector<std::string>{"a1", "short1", "b2", "short2", "long3", "long5", "long8"}));
    EXPECT_EQ(unit->behaviour.intervalFrameFuncs.size(), 1u) << "the finished entry was dropped";
    unit->delIntervalFrameFunc(tag);
    EXPECT_TRUE(unit->behaviour.intervalFrameFuncs.empty());

    // A function queued once all have run runs once, at the next tick, and none before it again.
    log.clear();
    // tick is 9 when the loop above ends, hence "c9" below.
    unit->addNextFrameFunc([&] { log.push_back("c" + std::to_string(tick)); });
    for (; tick <= 11; ++tick)
        unit->update(game::FRAME_TICK);
    EXPECT_EQ(log, (std::vector<std::string>{"c9"}));
}

// After ticks with nothing queued, a function queued by either way still runs at the next tick.
TEST_F(UnitStateTest, AFunctionQueuedAfterQuietTicksRunsAtTheNext) {
    struct Case {
        const char* name;
        std::function<void(ObjectModel&, int& runs)> queue;
    };
    const Case cases[] = {
        {"next frame", [](ObjectModel& u, int& runs) { u.addNextFrameFunc([&runs] { ++runs; }); }},
        {"interval", [](ObjectModel& u, int& runs) {
             // An interval of exactly one tick is due at the very next update, and returning true
             // keeps it to one run.
             u.addIntervalFrameFunc(
                 [&runs] {
                     ++runs;
                     return true;
                 },
                 game::FRAME_TICK);
         }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 3; ++i)
            unit->update(game::FRAME_TICK);
        int runs = 0;
        c.queue(*unit, runs);
        unit->update(game::FRAME_TICK);
        EXPECT_EQ(runs, 1);
        for (int i = 0; i < 3; ++i)
            unit->update(game::FRAME_TICK);
        EXPECT_EQ(runs, 1) << "and once";
    }
}

TEST_F(UnitStateTest, TheInitWalkStandsOnceInsideTheAreaAndWalksOnToItsGoal) {
    unit->changeState(BehaviorState::init);
    EXPECT_EQ(unit->behaviour.curState, BehaviorState::init)
        << "the first place is at the area's left edge";
    int ticks = 0;
    // The limit of 100 ticks keeps a unit that stays in init from hanging the test.
    while (unit->behaviour.curState == BehaviorState::init && ticks < 100) {
        unit->update(game::FRAME_TICK);
        ++ticks;
    }
    EXPECT_GT(unit->motion.curPos.x, 100);
    // init looks at the place again at every fifth tick, so the unit may walk up to five ticks
    // past 100 before it stands: 5 x 400 / 60 = 33.3 px.
    EXPECT_LT(unit->motion.curPos.x, 100 + 5 * 400.0 / 60) << "found by one of the periodic checks";
    // The walk itself goes on: 1200 px at 400 px/s.
    while (unit->isMoving() && ticks < 1000) {
        unit->update(game::FRAME_TICK);
        ++ticks;
    }
    EXPECT_EQ(ticks, ticksFor(3000));
    EXPECT_EQ(unit->motion.curPos.x, 1200);
    // A unit that cannot move stands at once.
    ObjectModel* stuck = make(heroCard(2, 1));
    stuck->setSpecialState("cantMove");
    stuck->changeState(BehaviorState::init);
    EXPECT_EQ(stuck->behaviour.curState, BehaviorState::stand);
}

TEST_F(UnitStateTest, PassiveTriggersNeedAPassiveSkill) {
    // 999 is no passive of this unit, so the call leaves no entry, while 1400 is the passive in
    // the card's slot 4.
    unit->addPSkillTrigger(999);
    EXPECT_TRUE(unit->slots.pSkillUpdateTb.empty());
    unit->addPSkillTrigger(1400);
    EXPECT_EQ(unit->slots.pSkillUpdateTb, std::vector<int64_t>{1400});
}

}  // namespace
