// Hit resolution and damage intake of units.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/battle_fixture.h"
#include "battle/formula_env.h"

namespace {

using battle::BEventType;
using battle::ObjectModel;
using namespace battle_test;

// Gives each test a scene without cards and two units made by hand: attacker 1 on side 1 and
// target 1001 on side 2, 200 px apart on one row. What happens is read back in three ways: raised
// events through listen, calls to the view through shown, and the scene's damage records through
// record.
class DamageIntakeTest : public BattleStore {
protected:
    void SetUp() override {
        BattleStore::SetUp();
        scene.init(battleData(12, {}, {}), battle::ViewProxy(view));
        attacker = make(1, R"({"hp": 1000, "attack": 100})");
        target = make(1001, R"({"hp": 1000})");
        attacker->motion.curPos = {500, 500};
        target->motion.curPos = {700, 500};
    }
    // Ids above 1000 go to side 2. The given JSON replaces the card's whole dataTb, so an
    // attribute a test leaves out is absent rather than taken from the standard card. The returned
    // pointer is borrowed and must not be deleted.
    ObjectModel* make(int64_t id, std::string_view dataTb) {
        Value card = heroCard(id, id > 1000 ? 2 : 1);
        card.set("dataTb", json(dataTb));
        ObjectModel* u = scene.gate->createRoleObjAndInit(id, card);
        EXPECT_NE(u, nullptr);
        return u;
    }
    // Records every event of the types raised by unit, as "type:arg=value".
    void listen(ObjectModel* unit, BEventType type, const char* arg, const char* need = "{}") {
        // Only the pointer arg is captured, not its text, so callers must pass a string that
        // outlives the listener, such as a literal. An argument the event doesn't carry is written
        // as nil, and texts keep their quotes, as in 300:"attack".
        scene.getEventManager().registEvent(
            unit, type, json(need), Value(), [this, type, arg](const Value& args) {
                events.push_back(std::to_string(int(type)) + ":" +
                                 battle::canonicalText(args.get(arg)));
            });
    }
    // The battle texts and head numbers shown over unit, in order.
    std::vector<std::string> shown(const ObjectModel* unit) const {
        std::vector<std::string> out;
        for (const battle::ViewCall& c : view->calls()) {
            // The check for empty args has to come before args[0] is read.
            if (c.target != "mainarea" || c.args.empty() || c.args[0] != Value(unit->body.viewKey))
                continue;
            // A battle text has its word in args[1]. A head number has the number there and its
            // kind in args[2], so the two are swapped on output to read "damage 99".
            if (c.method == "onShowBattleText") out.push_back(c.args[1].toString());
            if (c.method == "onShowHeadNumber")
                out.push_back(c.args[2].toString() + " " + battle::canonicalText(c.args[1]));
        }
        return out;
    }
    // The default is a hit by skill 1200 of type 2. Keys in extra overwrite the defaults:
    // {"skillType": 4} replaces the 2 and leaves the rest.
    static Value hitArgs(std::string_view extra = "{}") {
        Value args = json(R"({"skillDmg": 1000, "skillId": 1200, "skillType": 2, "dmgType": 1})");
        json(extra).asTable().forEach([&](const Value& k, const Value& v) { args.set(k, v); });
        return args;
    }
    // Returns a copy, a snapshot of that moment. A unit nothing was recorded for has damage and
    // hurt unset, which the tests check with EXPECT_FALSE.
    battle::Scene::DamageRecord record(battle::UnitId id) { return scene.damageRecords[1][id]; }

    battle::Scene scene;
    Ref<battle::RecordingBattleView> view = makeRef<battle::RecordingBattleView>();
    ObjectModel* attacker = nullptr;
    ObjectModel* target = nullptr;
    // Shared by the listeners of both units, so it also keeps the order of events across them.
    std::vector<std::string> events;
};

TEST_F(DamageIntakeTest, AHitRaisesTheAttackEventsAndReachesTheTarget) {
    listen(attacker, BEventType::objAttack, "isFirst");
    listen(target, BEventType::objBeAttack, "attackerId");
    // The need table narrows the count event to one kind; without it each listener would also take
    // in the counts meant for the other.
    listen(attacker, BEventType::count, "e", R"({"e": "attack", "c": 1, "r": true})");
    listen(attacker, BEventType::count, "e", R"({"e": "hit", "c": 1, "r": true})");
    listen(attacker, BEventType::objTargetChange, "none");
    attacker->damageTo(target, hitArgs(), false, makeTable());
    EXPECT_EQ(events,
              (std::vector<std::string>{"102:true", "103:1", "300:\"attack\"", "300:\"hit\""}));
    EXPECT_EQ(attacker->fight.curAttackTarget, target);
    EXPECT_EQ(target->fight.curAttackMeTarget, attacker);
    EXPECT_EQ(target->fight.curAttackMeObj, attacker);
    EXPECT_EQ(attacker->fight.dmgTargetId, 1001);
    // The damage formula's result isn't fixed here. The test only asks for a whole number above 1
    // and then requires the records and the view to show that same number.
    const double dealt = 1000 - target->hpNow();
    EXPECT_GT(dealt, 1);
    EXPECT_EQ(dealt, std::floor(dealt)) << "the amount is floored";
    EXPECT_EQ(record(1).damage, dealt);
    EXPECT_EQ(record(1001).hurt, dealt);
    EXPECT_EQ(shown(target), std::vector<std::string>{"damage " + std::to_string(int(dealt))});

    // A second target changes the damage target; a passive hit raises nothing.
    ObjectModel* other = make(1002, R"({"hp": 1000})");
    other->motion.curPos = {720, 500};
    events.clear();
    // The change of target (108) is raised before the attack itself. It has no argument "none", so
    // nil is written. No 103 appears, because the listener for being attacked sits on the first
    // target only.
    attacker->damageTo(other, hitArgs(), false, makeTable());
    EXPECT_EQ(events,
              (std::vector<std::string>{"108:nil", "102:false", "300:\"attack\"", "300:\"hit\""}))
        << "the damage target changed; the first attack is done";
    events.clear();
    attacker->damageTo(target, hitArgs(R"({"skillType": 4})"), false, makeTable());
    EXPECT_TRUE(events.empty());
}

TEST_F(DamageIntakeTest, MissesOnceAttackBonusesAndWhenNothingHappens) {
    listen(target, BEventType::count, "targetId", R"({"e": "dodge", "c": 1, "r": true})");
    attacker->damageTo(target, hitArgs(), false, json(R"({"isHit": false})"));
    // A blind miss shows another word but raises the same dodge count, so two events follow.
    attacker->damageTo(target, hitArgs(), false, json(R"({"isHit": false, "isBlindMiss": true})"));
    EXPECT_EQ(shown(target), (std::vector<std::string>{"dodge", "miss"}));
    EXPECT_EQ(events, (std::vector<std::string>{"300:1", "300:1"}))
        << "the dodge names the attacker";
    EXPECT_EQ(target->hpNow(), 1000);
    EXPECT_FALSE(record(1001).hurt);

    // The once-per-attack records add to and multiply the damage, then are gone.
    const double before = target->hpNow();
    // isHit is given as true so that no dodge can spoil the comparison. This first hit measures
    // the damage without bonuses.
    attacker->damageTo(target, hitArgs(), false, json(R"({"isHit": true})"));
    const double plain = before - target->hpNow();
    attacker->records.onceAttackRecords = json(R"({"damageAdd": 50, "damageAddPer": 2})");
    const double now = target->hpNow();
    attacker->damageTo(target, hitArgs(), false, json(R"({"isHit": true})"));
    // The addition comes before the factor, and the 2 multiplies as it stands rather than as 1 +
    // 2. With plain = 100 that makes 300; multiplying first would give 250.
    EXPECT_NEAR(now - target->hpNow(), (plain + 50) * 2, 1.0) << "up to the critical roll";
    EXPECT_TRUE(attacker->records.onceAttackRecords.asTable().empty());

    // No target, a fallen attacker (unless forced), or a battle that has ended: nothing.
    const double hp = target->hpNow();
    attacker->damageTo(nullptr, hitArgs(), false, makeTable());
    // Set directly, so the attacker counts as fallen without going through the course of dying.
    attacker->life.isDead = true;
    attacker->damageTo(target, hitArgs(), false, makeTable());
    EXPECT_EQ(target->hpNow(), hp);
    attacker->damageTo(target, hitArgs(), true, makeTable());
    EXPECT_LT(target->hpNow(), hp);
    // The end of the battle outranks the force flag: the same forced call that worked just above
    // now does nothing.
    scene.isBattleEnd = true;
    const double after = target->hpNow();
    attacker->damageTo(target, hitArgs(), true, makeTable());
    EXPECT_EQ(target->hpNow(), after);
}

TEST_F(DamageIntakeTest, TheStepsOfTheIntake) {
    struct Case {
        const char* name;
        bool withAttacker;
        // A negative number stands for "no amount given" and is turned into nullopt below;
        // beAttack then takes the damage from info.
        double amount;
        const char* info;
        std::vector<std::string> shown;
        double hpAfter;
    };
    const Case cases[] = {
        {"the amount is floored", true, 99.7, "{}", {"damage 99"}, 901},
        {"the record's damage without an amount",
         true,
         -1,
         R"({"damage": 40})",
         {"damage 40"},
         960},
        {"poison is raised by poisonDmgAdd", true, 100, R"({"poison": true})", {"poison 150"}, 850},
        {"nothing dealt still shows 0", true, 0, "{}", {"damage 0"}, 1000},
        {"noDamage resists", true, 100, R"({"noDamage": true})", {"resist"}, 1000},
        {"without an attacker", false, 100, "{}", {"damage 100"}, 900},
    };
    // The attacker's poisonDmgAdd of 0.5 makes 100 x 1.5 = 150 in the poison case. The plain hits
    // by the same attacker stay unraised, which shows that the bonus is tied to the poison flag.
    attacker->attrs.setOriginCalcTbs(json(R"({"hp": 1000, "poisonDmgAdd": 0.5})"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Full HP and an empty call list make the cases independent of their order.
        target->attrs.setCurHp(1000);
        view->clear();
        // The case's flag is read here to put the state on the target, since resisting depends on
        // the unit's special state.
        const bool resist = json(c.info).get("noDamage").truthy();
        if (resist) target->setSpecialState("noDamage");
        target->beAttack(c.withAttacker ? attacker : nullptr,
                         c.amount < 0 ? std::nullopt : std::optional<double>(c.amount),
                         json(c.info));
        // The second argument true takes the state off again; otherwise the following case would
        // be resisted too.
        if (resist) target->setSpecialState("noDamage", true);
        EXPECT_EQ(shown(target), c.shown);
        EXPECT_EQ(target->hpNow(), c.hpAfter);
    }
    // A fallen unit only shows the number; a unit hitting itself shows no 0.
    view->clear();
    target->attrs.setCurHp(1000);
    target->life.isDead = true;
    target->beAttack(attacker, 300);
    target->life.isDead = false;
    // Of the two hits since clear(), only the one on the fallen unit leaves a number, hence a list
    // of one.
    target->beAttack(target, 0);
    EXPECT_EQ(shown(target), std::vector<std::string>{"damage 300"});
    EXPECT_EQ(target->hpNow(), 1000);
}

// The limit is strict: a fifth of 1000 is 200, so 201 is heavy and 200 is not. The sign of a heavy
// hit is the buff with configuration id 2.
TEST_F(DamageIntakeTest, AHitOfMoreThanAFifthOfTheMaximumHpIsAHeavyHit) {
    struct Case {
        const char* name;
        bool fromItself;
        double amount;  // of 1000 HP
        bool heavy;
    };
    const Case cases[] = {
        {"more than a fifth", false, 201, true},
        {"a fifth", false, 200, false},
        {"from the unit itself", true, 500, false},
        {"a lethal hit", false, 1500, false},
    };
    int64_t id = 1010;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new unit for each case, so that a buff or lost HP from an earlier hit can't decide a
        // later one. Ids from 1010 on are still side 2.
        ObjectModel* u = make(id++, R"({"hp": 1000})");
        u->beAttack(c.fromItself ? u : attacker, c.amount);
        EXPECT_EQ(u->hasBuffCfgId(2), c.heavy);
    }
}

TEST_F(DamageIntakeTest, TheDamageRecordsCreditTheRightUnit) {
    ObjectModel* master = make(2, R"({"hp": 1000})");
    ObjectModel* summon = make(3, R"({"hp": 1000})");
    summon->identity.isSummonObj = true;
    summon->identity.masterObj = master;
    target->beAttack(summon, 10);
    EXPECT_EQ(record(2).damage, 10) << "a summon's damage is its master's";
    EXPECT_FALSE(record(3).damage);
    // There is no attacker object here, so needRecordDmgAtker names the unit to be credited by its
    // id.
    target->beAttack(nullptr, 20, json(R"({"fromBuffEffect": true, "needRecordDmgAtker": 1})"));
    EXPECT_EQ(record(1).damage, 20);
    target->beAttack(nullptr, 5);
    // The target's hurt adds up whoever is credited: 10 + 20 + 5 = 35.
    EXPECT_EQ(record(1001).hurt, 35) << "without an attacker only the hurt";
    target->beAttack(target, 7);
    EXPECT_EQ(record(1001).hurt, 35) << "damage to oneself is recorded nowhere";
    // The 7 it dealt to itself is missing from the records but not from its HP: 35 + 7 = 42.
    EXPECT_EQ(target->hpNow(), 1000 - 42);
}

TEST_F(DamageIntakeTest, ALethalHitFellsTheUnitWhichDiesForGoodAfterItsWait) {
    listen(target, BEventType::objDead, "attakerId");
    target->beAttack(attacker, 5000, json(R"({"skillId": 1100, "skillType": 1})"));
    EXPECT_TRUE(target->life.isDead);
    EXPECT_EQ(target->hpNow(), 0);
    EXPECT_EQ(target->behaviour.curState, battle::BehaviorState::die);
    // The killer's id comes from the attacker and the skill id from the info table passed with the
    // hit.
    EXPECT_EQ(battle::canonicalText(target->life.deathKillerInfo),
              R"({"attackerId"=1,"skillId"=1100,"faceTo"=1})");
    EXPECT_EQ(events, std::vector<std::string>{"105:1"}) << "raised although fallen";
    // Death has two stages. isDead is set within the hit, isRealDead only after the dying state
    // has run for some ticks.
    EXPECT_FALSE(target->life.isRealDead);
    step(scene, 8);
    EXPECT_TRUE(target->life.isRealDead);
    EXPECT_EQ(scene.enemyHeros.find(1001), nullptr) << "removed at the next tick's start";
}

TEST_F(DamageIntakeTest, QueuedEffectsRunAtTheNextTick) {
    // A team trick's protection holds the hit for a tick.
    target->life.inTrickDeathProtect = true;
    target->beAttack(attacker, 100);
    EXPECT_EQ(target->hpNow(), 1000);
    // The unit is updated by itself rather than by stepping the scene. Its update ends the
    // protection and then lets the held hit of 100 through.
    target->update(game::FRAME_TICK);
    EXPECT_FALSE(target->life.inTrickDeathProtect);
    EXPECT_EQ(target->hpNow(), 900);
    // The attacker's MP gain comes at its next update.
    target->beAttack(attacker, 100, json(R"({"dmg2Mp": 0.5})"));
    EXPECT_EQ(attacker->mpNow(), 0);
    attacker->update(game::FRAME_TICK);
    EXPECT_EQ(attacker->mpNow(), 50) << "100 / 1000 HP x 1000 MP x 0.5";
}

TEST_F(DamageIntakeTest, QueriesFormulasAskOfTheBattle) {
    // Both units get the same attack on purpose, so that the tie has to be broken: id 1 wins over
    // 1001.
    attacker->attrs.setOriginCalcTbs(json(R"({"hp": 1000, "attack": 300})"));
    target->attrs.setOriginCalcTbs(json(R"({"hp": 1000, "attack": 300})"));
    EXPECT_TRUE(attacker->isSelfAttrMaxInBattle("attack"));
    EXPECT_FALSE(target->isSelfAttrMaxInBattle("attack")) << "the tie goes to the lower id";
    // Design conditions ask it through the unit's read-only surface.
    battle::FormulaEnv env(&scene, attacker);
    env.setUnit("holder", target);
    EXPECT_EQ(battle::getFormulaVal(Value("caster:isSelfAttrMaxInBattle('attack')"), env),
              Value(true));
    EXPECT_EQ(battle::getFormulaVal(Value("holder:isSelfAttrMaxInBattle('attack')"), env),
              Value(false));
    EXPECT_FALSE(attacker->isSelfAttrMaxInBattle("nosuchthing"));
    // A unit outside the area can't be the maximum and doesn't stand in others' way either, so the
    // target now wins the former tie.
    attacker->motion.curPos.x = -10;
    EXPECT_FALSE(attacker->isSelfAttrMaxInBattle("attack")) << "outside the battle area";
    EXPECT_TRUE(target->isSelfAttrMaxInBattle("attack"));
    attacker->motion.curPos.x = 500;

    struct Case {
        double dx;
        bool found;
    };
    // With a range of 0, an enemy on the same spot or 1 px to the right is still found, while 1 px
    // to the left or 2 px to the right is not.
    const Case cases[] = {{0, true}, {1, true}, {-1, false}, {2, false}};
    for (const Case& c : cases) {
        target->motion.curPos = {500 + c.dx, 500};
        EXPECT_EQ(attacker->hasEnemyInRange(0), c.found) << c.dx;
    }
    EXPECT_TRUE(attacker->hasEnemyInRange(5));
}

TEST_F(DamageIntakeTest, ChangingCardTakesALookAndSkillsAndGivesThemBack) {
    const std::string sprite = "sprite:" + attacker->body.viewKey;
    // The table maps slots to skill ids: slot 0 goes from 1000 to 1050 and returns to 1000 once
    // nullopt gives the own card back.
    attacker->changeCard("hero4", json(R"({"0": 1050})"));
    EXPECT_TRUE(attacker->body.inChangeCardState);
    EXPECT_EQ(attacker->slots.skillIdx2IdTb.at(0), 1050);
    EXPECT_EQ(view->callsTo(sprite, "changeAni").back().args[0], Value("hero4"));
    attacker->changeCard(std::nullopt);
    EXPECT_FALSE(attacker->body.inChangeCardState);
    EXPECT_EQ(attacker->slots.skillIdx2IdTb.at(0), 1000);
    EXPECT_EQ(view->callsTo(sprite, "changeAni").back().args[0], Value("hero1"));
    attacker->changeCard("hero1");
    EXPECT_FALSE(attacker->body.inChangeCardState) << "its own look";
}

}  // namespace
