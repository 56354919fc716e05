// Common skills of treasure suits: made at unit creation, their chance in percent, their targets,
// the buffs they add and the one-hit records the owner's next damage reads and clears.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/battle_fixture.h"
#include "battle/event.h"
#include "battle/skill/common_skill.h"

namespace {

using battle::BEventType;
using battle::CSkill;
using battle::ObjectModel;
using namespace battle_test;

// 20 stuns the unit its owner attacks; 21 and 22 store one-hit records for the event's target or
// for every enemy; 23 never triggers; 24 has no chance and 25 no event type, so neither listens.
constexpr std::string_view kCommon = R"({
    "20": {"pSkillType": 102, "pSkillEventArgs": {"targetType": 0, "hit": true}, "prob": 100,
           "targetType": 0, "addBuffs": [3101]},
    "21": {"pSkillType": 0, "prob": 100, "targetType": 0, "onceAddAttrs": {"damageAddPer": 1.5}},
    "22": {"pSkillType": 0, "prob": 100, "targetType": 3, "onceAddAttrs": {"damageAdd": 10}},
    "23": {"pSkillType": 0, "prob": 0, "targetType": 0, "onceAddAttrs": {"damageAdd": 10}},
    "24": {"pSkillType": 0, "targetType": 0, "onceAddAttrs": {"damageAdd": 10}},
    "25": {"prob": 100, "targetType": 0, "onceAddAttrs": {"damageAdd": 10}}
})";

// Every test starts with the same scene: two living enemies with ids above 1000, to which a test
// adds its own units with low ids, so those units face both enemies.
class CommonSkillTest : public BattleStore {
protected:
    void SetUp() override {
        BattleStore::SetUp();
        setDataTable("skill_common", kCommon);
        scene.init(battleData(12, {}, {}), battle::ViewProxy());
        enemy = make(1001);
        other = make(1002);
        // make() puts each unit at {500, 500}, so the enemies are moved only after creation, to
        // 400 and 500 from where the tests' own units stand.
        enemy->motion.curPos = {900, 500};
        other->motion.curPos = {1000, 500};
    }
    // A unit without crit or defence, so its damage is the same on every hit.
    ObjectModel* make(int64_t id, std::string_view extra = "{}") {
        Value card = heroCard(id, id > 1000 ? 2 : 1, extra);
        // The large hp keeps the enemy alive through several hits, so a drop in hp equals the
        // damage dealt.
        card.set("dataTb", json(R"({"hp": 100000, "attack": 100})"));
        ObjectModel* u = scene.gate->createRoleObjAndInit(id, card);
        EXPECT_NE(u, nullptr);
        // EXPECT_NE records a failure but does not leave the function, so the placement needs its
        // own null check.
        if (u) u->motion.curPos = {500, 500};
        return u;
    }
    ObjectModel* owner(int64_t suitSkillId, int64_t id = 1) {
        return make(id, R"({"treasureSuitSkillId": )" + std::to_string(suitSkillId) + "}");
    }
    // The damage of one plain hit of the unit on the enemy.
    double hit(ObjectModel* unit, bool lands = true) {
        // Damage is read as the loss of hp, so a hit that does not land yields 0.
        const double before = enemy->hpNow();
        unit->damageTo(enemy,
                       json(R"({"skillDmg": 100, "skillId": 1000, "skillType": 0, "dmgType": 1})"),
                       false, makeMap({{"isHit", lands}}));
        return before - enemy->hpNow();
    }
    void fire(ObjectModel* unit, const Value& args) {
        scene.getEventManager().triggerEvent(unit, BEventType::allTrue, args);
    }
    // Counts the listeners of all units together, so a test must compare with the count taken
    // before it made its unit.
    size_t listeners() { return scene.getEventManager().listeners(BEventType::allTrue).size(); }

    battle::Scene scene;
    ObjectModel* enemy = nullptr;
    ObjectModel* other = nullptr;
};

TEST_F(CommonSkillTest, TheSuitSkillJoinsThePassivesWhenItHasARow) {
    const size_t plain = make(2)->slots.pSkills.size();
    for (const char* extra : {R"({"treasureSuitSkillId": 0})", R"({"treasureSuitSkillId": 99})"}) {
        SCOPED_TRACE(extra);
        EXPECT_EQ(make(3, extra)->slots.pSkills.size(), plain);
    }
    ObjectModel* u = owner(20);
    ASSERT_TRUE(u->slots.pSkills.contains(20));
    auto* common = dynamic_cast<CSkill*>(u->slots.pSkills.at(20));
    ASSERT_NE(common, nullptr);
    EXPECT_EQ(common->level, 1);

    // Its event is the owner's hit; its target the unit hit.
    hit(u);
    EXPECT_TRUE(enemy->hasBuffState("stun"));
    EXPECT_EQ(common->curTargetId, enemy->id);
    EXPECT_FALSE(other->hasBuffState("stun"));
}

TEST_F(CommonSkillTest, OneHitRecordsRaiseTheNextDamageOnlyHitOrMiss) {
    const double plain = hit(make(2));
    ObjectModel* u = owner(21);
    // No event has fired yet, so there is no record to raise this hit.
    EXPECT_EQ(hit(u), plain);

    fire(u, makeMap({{"targetId", enemy->id}}));
    EXPECT_EQ(u->getOnceAttackRecord(Value("damageAddPer")), 1.5);
    // plain is already floored, hence the tolerance: an unfloored 66.9 gives plain 66 and 66 * 1.5
    // = 99, while the raised hit is 100.35 floored to 100.
    EXPECT_NEAR(hit(u), plain * 1.5, 1.5) << "1.5 times the damage before it is floored";
    EXPECT_EQ(hit(u), plain) << "the records are cleared by the damage";

    fire(u, makeMap({{"targetId", enemy->id}}));
    EXPECT_EQ(hit(u, false), 0);
    EXPECT_EQ(u->getOnceAttackRecord(Value("damageAddPer")), std::nullopt) << "a miss clears too";

    // The miss has just cleared the records, so an empty result here shows that this event stored
    // nothing.
    fire(u, makeTable());
    EXPECT_EQ(u->getOnceAttackRecord(Value("damageAddPer")), std::nullopt)
        << "target type 0 without a target id";
    // This case comes last because the shared enemy can't serve as a living target afterwards.
    enemy->setHP(0);
    fire(u, makeMap({{"targetId", enemy->id}}));
    EXPECT_EQ(u->getOnceAttackRecord(Value("damageAddPer")), std::nullopt) << "a fallen target";
}

TEST_F(CommonSkillTest, EachTargetAddsTheRecordsAgain) {
    ObjectModel* u = owner(22);
    fire(u, makeTable());
    // Target type 3 needs no target id. The row's 10 is added once for each enemy, 10 + 10 = 20,
    // where overwriting would leave 10.
    EXPECT_EQ(u->getOnceAttackRecord(Value("damageAdd")), 20) << "two enemies";
}

TEST_F(CommonSkillTest, TheChanceIsInPercentAndARowWithoutChanceOrEventStaysSilent) {
    struct Case {
        int64_t id;
        size_t listening;
        int fired;
    };
    int64_t unitId = 10;
    // Row 23 listens although it never succeeds: a chance of 0 still registers, while a missing
    // chance, as in row 24, does not.
    for (const Case& c : std::vector<Case>{{21, 1, 10}, {23, 1, 0}, {24, 0, 0}, {25, 0, 0}}) {
        SCOPED_TRACE(c.id);
        // Taken anew for each case, since units from earlier cases stay in the scene under their
        // own ids.
        const size_t before = listeners();
        ObjectModel* u = owner(c.id, unitId++);
        EXPECT_EQ(listeners(), before + c.listening);
        int fired = 0;
        for (int i = 0; i < 10; ++i) {
            fire(u, makeMap({{"targetId", enemy->id}}));
            // Row 21 stores damageAddPer and the others would store damageAdd, so either one
            // counts as a single success for the round.
            fired += u->getOnceAttackRecord(Value("damageAddPer")).has_value() ||
                     u->getOnceAttackRecord(Value("damageAdd")).has_value();
            // No damage is dealt here to clear the records, so without this call one success would
            // be counted again in every later round.
            u->clearOnceAttackRecord();
        }
        EXPECT_EQ(fired, c.fired);
    }
}

}  // namespace
