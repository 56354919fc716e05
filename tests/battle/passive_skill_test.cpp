// Passive skills: triggers on the event bus, halos, the owner's timeline, and passives made on
// the spot leaving the bus.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/battle_fixture.h"
#include "battle/event.h"
#include "battle/skill/skill.h"

namespace {

using battle::BEventType;
using battle::ObjectModel;
using battle::PSkill;
using namespace battle_test;

// 6000 a halo on the owner's side; 6100 fires at once on the owner's allTrue events; 6200 a
// timeline at 0 and 300 ms; 6300 made on the spot by 6400's node; 6500 a halo on the owner.
constexpr std::string_view kPassives = R"({
    "6000": {"skillType": 4, "pSkillType": 9999, "pSkillEffectTarget": 2,
             "pSkillEffectArgs": ["hp", "defence", "nosuch"], "addPower": 100, "fixPower": 300},
    "6100": {"skillType": 4, "pSkillType": 0, "pSkillEventArgs": {"targetType": 0}},
    "6200": {"skillType": 4},
    "6300": {"skillType": 4, "pSkillType": 0},
    "6400": {"skillType": 2},
    "6500": {"skillType": 4, "pSkillType": 9999, "pSkillEffectArgs": "mp", "fixPower": 40}
})";
// The nodes 6200 and 6201 together form the timeline of passive 6200, the first at 0 ms and the
// second at 300 ms.
constexpr std::string_view kNodes = R"({
    "6100": {"runTime": 0, "targetType": 0, "damage": 1},
    "6200": {"runTime": 0, "targetType": 0, "damage": 1},
    "6201": {"runTime": 300, "targetType": 0, "damage": 1},
    "6300": {"runTime": 0, "targetType": 0, "damage": 1},
    "6400": {"runTime": 0, "castSkill": {"skillId": 6300}}
})";

class PassiveTest : public BattleStore {
protected:
    // Adds the passives to the fixture's own skill rows. A passive with the id of an existing row
    // would replace that row.
    std::string skills() const override {
        Value rows = json(kSkills);
        json(kPassives).asTable().forEach([&](const Value& k, const Value& v) { rows.set(k, v); });
        return jsonEncode(rows);
    }
    std::string skillNodes() const override { return std::string(kNodes); }
    // The base SetUp comes first, and the scene starts with two empty sides. The units are then
    // made directly through the gate, so no round has to be stepped. The own side stands at x 500,
    // 450, 400, 350 and 300, the enemy at 1500.
    void SetUp() override {
        BattleStore::SetUp();
        scene.init(battleData(12, {}, {}), battle::ViewProxy());
        for (int64_t id : {1, 2, 3, 4, 5})
            side.push_back(make(id));
        enemy = make(1001);
        for (size_t i = 0; i < side.size(); ++i)
            side[i]->motion.curPos = {500 - 50.0 * static_cast<double>(i), 500};
        enemy->motion.curPos = {1500, 500};
    }
    ObjectModel* make(int64_t id) {
        ObjectModel* u = scene.gate->createRoleObjAndInit(id, heroCard(id, id > 1000 ? 2 : 1));
        EXPECT_NE(u, nullptr);
        return u;
    }
    // A passive the unit holds in its passive skill map.
    PSkill* give(ObjectModel* unit, int64_t id, int64_t level = 1) {
        // The raw pointer is taken before the move, since made is empty afterwards. The unit owns
        // the skill through adoptSkill, and pSkills only points to it.
        auto made = std::make_unique<PSkill>(&scene, unit, id, level);
        PSkill* raw = made.get();
        unit->adoptSkill(std::move(made));
        unit->slots.pSkills[id] = raw;
        return raw;
    }
    size_t listeners() { return scene.getEventManager().listeners(BEventType::allTrue).size(); }

    battle::Scene scene;
    std::vector<ObjectModel*> side;
    ObjectModel* enemy = nullptr;
};

TEST_F(PassiveTest, AHaloReachesEachReceiverOncePerOwnerAndSkill) {
    ObjectModel* owner = side[0];
    give(owner, 6000, 2);  // 2 x 100 + 300
    EXPECT_EQ(owner->slots.haloEffectTb, std::vector<int64_t>{6000});
    std::vector<double> maxHp, hpNow, defence;
    // The values are read after the passive was given and before the first halo pass, so they are
    // the plain ones: holding a halo changes nothing until halohalo runs.
    for (ObjectModel* u : side) {
        maxHp.push_back(u->hp());
        hpNow.push_back(u->hpNow());
        defence.push_back(u->defence());
    }
    const double enemyDefence = enemy->defence();
    // Three passes must add 500 once. The first one leaves a record under the caster's and the
    // skill's id on each receiver, and later passes skip a unit that has it.
    for (int pass = 0; pass < 3; ++pass) {
        owner->halohalo();
        for (size_t i = 0; i < side.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(side[i]->hp(), maxHp[i] + 500);
            EXPECT_EQ(side[i]->hpNow(), hpNow[i] + 500);
            EXPECT_EQ(side[i]->defence(), defence[i] + 500);
            EXPECT_FALSE(
                side[i]->getSomeRecord("pskillAddAttr", Value("caster:1__pSkillId:6000")).isNil());
        }
    }
    EXPECT_EQ(enemy->defence(), enemyDefence) << "the other side is no receiver";

    // A newcomer gets it when halos are applied for its arrival.
    ObjectModel* sixth = make(6);
    // The newcomer was made from the same kind of card as unit 2, so unit 2's defence before the
    // halo serves as its base value.
    EXPECT_EQ(sixth->defence(), defence[1] + 500);

    // Receiver 1 is the owner alone.
    const double mp = side[1]->mpNow();
    // Given at level 1 and without an addPower, this halo adds its fixPower of 40 alone. It raises
    // mp once over two passes, and a teammate gets no record of it.
    give(side[1], 6500);
    side[1]->halohalo();
    side[1]->halohalo();
    EXPECT_EQ(side[1]->mpNow(), mp + 40);
    EXPECT_EQ(side[2]->getSomeRecord("pskillAddAttr", Value("caster:2__pSkillId:6500")), Value());
}

TEST_F(PassiveTest, AHaloPassReachesOnlyTheLivingReceiversWithoutItsRecord) {
    ObjectModel* owner = side[0];
    give(owner, 6000, 2);
    const double defence2 = side[2]->defence(), defence3 = side[3]->defence();
    side[2]->life.isDead = true;  // dead at the first pass
    // The record is written by hand, in the form a halo pass uses, so the pass takes unit 4 for
    // served although it never got the bonus.
    side[3]->addSomeRecord("pskillAddAttr", Value("caster:1__pSkillId:6000"), true);
    owner->halohalo();
    EXPECT_EQ(side[2]->defence(), defence2);
    EXPECT_EQ(side[3]->defence(), defence3) << "its record is there already";
    side[2]->life.isDead = false;  // back before the next pass
    // Once alive again, unit 3 gets its 500 in the first of these passes. The second must not add
    // to it, as the record is there by then.
    for (int pass = 0; pass < 2; ++pass) {
        owner->halohalo();
        EXPECT_EQ(side[2]->defence(), defence2 + 500);
        EXPECT_EQ(side[3]->defence(), defence3);
    }
}

TEST_F(PassiveTest, AnEventPassiveFiresOnItsOwnersEventsOnly) {
    ObjectModel* owner = side[0];
    const size_t before = listeners();
    // Making the passive is enough to register it: the bus has one listener more before any event
    // is fired.
    give(owner, 6100);
    EXPECT_EQ(listeners(), before + 1);
    const double hp = enemy->hpNow();
    scene.getEventManager().triggerEvent(side[1], BEventType::allTrue, makeTable());
    EXPECT_EQ(enemy->hpNow(), hp) << "a teammate's event";
    scene.getEventManager().triggerEvent(owner, BEventType::allTrue, makeTable());
    EXPECT_LT(enemy->hpNow(), hp);
    EXPECT_EQ(listeners(), before + 1) << "a held passive stays registered";
}

TEST_F(PassiveTest, ATimedPassiveRunsAtItsOwnersTickUnaffectedByAttackSpeed) {
    for (double speed : {0.0, 200.0}) {
        SCOPED_TRACE(speed);
        // Each speed uses another owner, so the second run does not start with the first one's
        // passive or attributes.
        ObjectModel* owner = side[speed == 0 ? 0 : 1];
        owner->onBuffAddAttr("attackSpeed", speed, false);
        PSkill* passive = give(owner, 6200);
        // The trigger only puts the passive into the owner's queue. Its nodes run in the owner's
        // updates, so no damage is done yet.
        passive->onTriggerPSkill();
        EXPECT_EQ(owner->slots.pSkillUpdateTb, std::vector<int64_t>{6200});
        std::vector<int> hits;
        double hp = enemy->hpNow();
        for (int tick = 1; tick <= 40 && !owner->slots.pSkillUpdateTb.empty(); ++tick) {
            owner->update(game::FRAME_TICK);
            if (enemy->hpNow() != hp) hits.push_back(tick);
            hp = enemy->hpNow();
        }
        // The node at 0 ms hits in the first update and the one at 300 ms in update ticksFor(300).
        // Both speeds must give the same ticks.
        EXPECT_EQ(hits, (std::vector<int>{1, ticksFor(300)}));
        EXPECT_TRUE(owner->slots.pSkillUpdateTb.empty())
            << "it leaves the queue after its last node";
    }
}

TEST_F(PassiveTest, APassiveTriggeredAfterQuietTicksOfItsOwnerRunsAtTheNext) {
    ObjectModel* owner = side[0];
    PSkill* passive = give(owner, 6200);
    // These updates run with nothing queued. The passive triggered afterwards must still be picked
    // up, so an owner that was idle may not go on skipping its queue.
    for (int tick = 0; tick < 3; ++tick)
        owner->update(game::FRAME_TICK);
    const double hp = enemy->hpNow();
    passive->onTriggerPSkill();
    owner->update(game::FRAME_TICK);
    EXPECT_LT(enemy->hpNow(), hp);
}

TEST_F(PassiveTest, PassivesMadeOnTheSpotLeaveTheBusAfterTheirTrigger) {
    ObjectModel* caster = side[0];
    const size_t before = listeners();
    battle::Skill follow(&scene, caster, 6400, 1);
    for (int i = 0; i < 3; ++i) {
        follow.startSkill(enemy);
        // Each run of skill 6400 reaches its one node, which makes a new passive 6300 for the
        // caster. Nothing has triggered these yet, so after three runs three listeners are
        // waiting.
        while (!follow.isSkillOver())
            follow.update(game::FRAME_TICK);
    }
    EXPECT_EQ(listeners(), before + 3) << "each waits for its event";
    const double hp = enemy->hpNow();
    scene.getEventManager().triggerEvent(caster, BEventType::allTrue, makeTable());
    EXPECT_LT(enemy->hpNow(), hp) << "each fired";
    EXPECT_EQ(listeners(), before);
    const double after = enemy->hpNow();
    // The three passives left the bus when they fired, so the same event must now find none of
    // them and do no more damage.
    scene.getEventManager().triggerEvent(caster, BEventType::allTrue, makeTable());
    EXPECT_EQ(enemy->hpNow(), after);
}

}  // namespace
