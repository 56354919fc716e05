// Weapon skills: the level a weapon's skill has, the holder's own and the side's shared
// effects, conditions.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/battle_fixture.h"
#include "battle/unit/finder.h"

namespace {

using battle::ObjectModel;
using battle::Scene;
using namespace battle_test;

// Checks what a weapon's skill adds to a fight: its level, who profits from it, when its condition
// holds, and the query for the highest attribute in the battle. Cards made by armed and heroCard
// go into battleData, the battle is stepped until its units can be asked, and
// checkWeaponSkillEffect then answers with a number that is 0 where no skill applies. The last
// test compares a unit's own answer with the finder's search.
Value armed(int64_t id, int64_t faction, int64_t weapon, int64_t level, const char* more = "") {
    // The text in more lands inside the JSON object behind weaponInfo, so it has to begin with a
    // comma.
    std::string extra = R"({"weaponInfo": [)" + std::to_string(weapon) + "," +
                        std::to_string(level) + "]" + more + "}";
    return heroCard(id, faction, extra);
}

class WeaponSkillTest : public BattleStore {
protected:
    void start(const Value& data) {
        scene.init(data);
        // Stops at the start of the first round, when the units can be asked about their skills.
        stepUntil(
            scene, [&] { return scene.gate->state == "newRoundStart"; }, 2000);
    }
    // Finds dead units too, but dereferences the result, so the id has to belong to this battle.
    ObjectModel& unit(battle::UnitId id) { return *scene.getObjIncludeDead(id); }

    Scene scene;
};

TEST_F(WeaponSkillTest, TheWeaponLevelGivesTheSkillLevel) {
    struct Case {
        int64_t weaponLevel;
        Value level;
        double addDmg;
    };
    // The skill level is the weapon level divided by 10 and rounded down: 19 gives 1 and 20 gives
    // 2, while 9 gives no level at all, an empty Value instead of 0. Each skill level adds 0.1.
    const Case cases[] = {{9, Value(), 0}, {19, Value(1), 0.1}, {20, Value(2), 0.2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weaponLevel);
        Scene s;
        s.init(battleData(11, {armed(1, 1, 7, c.weaponLevel)}, {heroCard(1001, 2)}));
        stepUntil(
            s, [&] { return s.getObject(1001) != nullptr; }, 100);
        ObjectModel& u = *s.getObject(1);
        EXPECT_EQ(u.slots.weaponSkillInfoTb.get("level"), c.level);
        EXPECT_DOUBLE_EQ(u.checkWeaponSkillEffect(1, "addDmg", s.getObject(1001)), c.addDmg);
        // Weapon 7 carries skill 1, so a question about skill 2 finds nothing at any level.
        EXPECT_DOUBLE_EQ(u.checkWeaponSkillEffect(2, "addDmg", s.getObject(1001)), 0);
    }
}

TEST_F(WeaponSkillTest, ASharedSkillCountsOnceForItsHolderAndForEveryTeammate) {
    start(battleData(11, {armed(1, 1, 7, 10), heroCard(2, 1)}, {heroCard(1001, 2)}));
    ObjectModel* foe = scene.getObject(1001);
    // The holder has the skill itself and also belongs to the side that shares it. 0.1 and not 0.2
    // shows that the two sources are not added up.
    EXPECT_DOUBLE_EQ(unit(1).checkWeaponSkillEffect(1, "addDmg", foe), 0.1);
    EXPECT_DOUBLE_EQ(unit(2).checkWeaponSkillEffect(1, "addDmg", foe), 0.1);
    EXPECT_DOUBLE_EQ(unit(1001).checkWeaponSkillEffect(1, "addDmg", &unit(1)), 0)
        << "the other side does not share it";
    EXPECT_DOUBLE_EQ(unit(2).checkWeaponSkillEffect(1, "subDmg", foe), 0) << "another name";

    // The shared effect belongs to the side for the round, not to the living holder, so his
    // removal does not take it from the teammate at once.
    scene.onDelDeadObjById(1, 1);
    EXPECT_DOUBLE_EQ(unit(2).checkWeaponSkillEffect(1, "addDmg", foe), 0.1)
        << "the holder left, in the round it was made in";
    // Sets the round by hand to show that the round number alone ends the shared effect.
    scene.gate->curRound = 2;
    EXPECT_DOUBLE_EQ(unit(2).checkWeaponSkillEffect(1, "addDmg", foe), 0);
}

TEST_F(WeaponSkillTest, ASkillWhoseConditionFailsAddsNothing) {
    start(battleData(11, {armed(1, 1, 8, 10)},
                     {heroCard(1001, 2), heroCard(1002, 2, R"({"level": 3})")}));
    // Holder and skill are the same in both questions; just the foe differs, so the condition is
    // judged anew for the foe that is passed in.
    EXPECT_DOUBLE_EQ(unit(1).checkWeaponSkillEffect(2, "subDmg", &unit(1001)), 0.25);
    EXPECT_DOUBLE_EQ(unit(1).checkWeaponSkillEffect(2, "subDmg", &unit(1002)), 0);
    // Unlike weapon 7's skill, this one leaves no data for the side, so teammates would get
    // nothing from it.
    EXPECT_EQ(scene.gate->getTeamWeaponSkillEffectData(1), Value()) << "the holder's own";
}

// The attribute-max query that weapon conditions ask walks the units itself; it answers as the
// search over both sides would, for every unit of the battle.
TEST_F(WeaponSkillTest, TheAttributeMaxQueryAnswersAsTheSearchOverBothSides) {
    const battle::UnitId ids[] = {1, 2, 1001, 1002};
    struct Case {
        const char* name;
        double attack[4];
        battle::UnitId dead;
        battle::UnitId highest;
    };
    // At the round's start units 2 and 1002 still stand outside the battle area, and side 2's
    // attack reads twice its card's.
    const Case cases[] = {{"own side's highest", {400, 900, 100, 900}, 0, 1},
                          {"the other side's highest", {100, 900, 100, 900}, 0, 1001},
                          {"a tie across the sides", {200, 900, 100, 900}, 0, 1},
                          {"within 1 of the first", {100, 0, 50.25, 0}, 0, 1001},
                          {"the highest is dead", {100, 900, 100, 900}, 1001, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Value> cards;
        for (size_t i = 0; i < 4; ++i)
            cards.push_back(heroCard(
                ids[i], i < 2 ? 1 : 2,
                R"({"dataTb": {"hp": 1000, "attack": )" + std::to_string(c.attack[i]) + "}}"));
        Scene s;
        s.init(battleData(11, {cards[0], cards[1]}, {cards[2], cards[3]}));
        stepUntil(
            s, [&] { return s.gate->state == "newRoundStart"; }, 2000);
        // Killed after the battle has started, so the query has to leave out a unit that is
        // present but dead.
        if (c.dead) s.getObject(c.dead)->setDead(nullptr);
        for (const battle::UnitId id : ids) {
            // The killed unit is asked as well and must answer no, so the lookup has to include
            // the dead.
            ObjectModel& u = *s.getObjIncludeDead(id);
            const battle::finder::Units first = battle::finder::getTargets(
                battle::finder::casterOf(u), std::nullopt,
                makeMap({{"attr", 2}, {"faction", 0}, {"attrName", Value("attack")}}));
            ASSERT_FALSE(first.empty());
            EXPECT_EQ(first.front()->id, c.highest);
            // Just the winner may say yes. In the tie unit 1001 has the same value as unit 1 and
            // still has to say no.
            EXPECT_EQ(u.isSelfAttrMaxInBattle("attack"), id == c.highest) << id;
        }
        // An attribute that no unit has makes nobody the highest, not even the unit that won
        // before.
        EXPECT_FALSE(s.getObject(c.highest)->isSelfAttrMaxInBattle("nosuchthing"));
    }
}

}  // namespace
