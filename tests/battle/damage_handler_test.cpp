/*
 * Checks the damage and heal calculations one factor at a time, then the product that
 * getDamageArgs makes of them. Units are built from cards with chosen attributes, so an expected
 * number follows from the few values written beside it. Two scenes, one for each kind of battle,
 * live as long as a test; cases that need other attributes build a scene of their own, because the
 * ids 1 and 1001 come back in each case. Random rolls are checked by counting draws or by
 * replaying a copy of the scene's generator. The last tests read raw records into typed forms and
 * compute heals.
 */
#include "battle/damage_handler.h"

#include <gtest/gtest.h>

#include "battle/battle_fixture.h"

namespace {

using battle::ObjectModel;
using namespace battle_test;
namespace dh = battle::damageHandler;

// Units of a PVE stage (12) or an arena (10) made from cards with exactly the given attributes.
class DamageHandlerTest : public BattleStore {
protected:
    void SetUp() override {
        // The base set-up runs first, ahead of the battleData calls that fill both scenes.
        BattleStore::SetUp();
        pve.init(battleData(12, {}, {}));
        pvp.init(battleData(10, {}, {}));
    }
    ObjectModel* make(battle::Scene& s, int64_t id, std::string_view dataTb,
                      std::string_view extra = "{}") {
        Value card = heroCard(id, id > 1000 ? 2 : 1, extra);
        // Replaces the card's whole attribute table, and has to happen before the unit is created
        // from the card.
        card.set("dataTb", json(dataTb));
        ObjectModel* u = s.gate->createRoleObjAndInit(id, card);
        // ASSERT macros need a function that returns void, so a failed creation is reported here
        // and the null pointer still goes back to the caller.
        EXPECT_NE(u, nullptr);
        return u;
    }
    ObjectModel* plain(battle::Scene& s, int64_t id) { return make(s, id, R"({"hp": 1000})"); }

    battle::Scene pve;
    battle::Scene pvp;
};

TEST_F(DamageHandlerTest, TheSofteningCurveAndTheCombatPowerBands) {
    // The points fit three straight pieces: unchanged up to 50, half of what lies between 50 and
    // 80, and a tenth of what exceeds 80. So 60 gives 50 + 5, 100 gives 65 + 2 and 200 gives 65 +
    // 12. Negative input passes through unchanged.
    const std::pair<double, double> soft[] = {{-10, -10}, {40, 40},  {60, 55},
                                              {80, 65},   {100, 67}, {200, 77}};
    for (auto [x, s] : soft)
        EXPECT_DOUBLE_EQ(dh::soften(x), s) << x;
    // A band begins at its lower edge: 34.9 is still band 1 and 35 is band 2. Below 0 the band is
    // 0, and the step at 99999 goes from 9 straight to 11. Values are in units of 10000 combat
    // power, so a unit with 600000 is looked up as 60.
    const std::pair<double, int> bands[] = {{-1, 0}, {0, 1},  {34.9, 1},  {35, 2},
                                            {47, 4}, {60, 9}, {99998, 9}, {99999, 11}};
    for (auto [v, b] : bands)
        EXPECT_EQ(dh::combatPowerBand(v), b) << v;
}

TEST_F(DamageHandlerTest, TheDefenceFactor) {
    struct Case {
        const char* name;
        const char* target;
        const char* attacker;
        double skillDmg;
        int64_t dmgType;
        bool pvp;
        double factor;
    };
    // The physical rows fit 1 - d / (d + raw / 40), then a quarter of that. With d = 10 and raw
    // damage 1000 it is 1 - 10 / 35; with raw damage 400 and d at its floor of 0.01 it is 1 - 0.01
    // / 10.01. The same d of 10 comes from defence 150 outside PVP and from 80 in PVP. Penetration
    // is taken off first: 400 - 100 leaves the 300 of the plain magic row.
    const Case cases[] = {
        {"physical", R"({"defence": 150})", "{}", 1000, 1, false, (1 - 10.0 / 35) / 4},
        {"physical in PVP", R"({"defence": 80})", "{}", 1000, 1, true, (1 - 10.0 / 35) / 4},
        {"defence broken through counts 0.01", R"({"defence": 50})", R"({"defenceBroken": 80})",
         400, 1, false, (1 - 0.01 / 10.01) / 4},
        {"magic", R"({"magicDefence": 300})", "{}", 1000, 2, false, 0.125},
        {"magic in PVP", R"({"magicDefence": 200})", "{}", 1000, 2, true, 0.125},
        {"magic through", R"({"magicDefence": 400})", R"({"magicThrough": 100})", 1000, 2, false,
         0.125},
        {"any other type is magic", R"({"magicDefence": 300})", "{}", 1000, 0, false, 0.125},
        {"no raw damage: no damage", R"({"defence": 150})", "{}", 0, 1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        battle::Scene s;
        // The scene is a PVE one even for the PVP rows: calcDefSub goes by its last argument.
        s.init(battleData(12, {}, {}));
        ObjectModel* a = make(s, 1, c.attacker);
        ObjectModel* t = make(s, 1001, c.target);
        EXPECT_DOUBLE_EQ(dh::calcDefSub(*a, *t, c.skillDmg, c.dmgType, c.pvp), c.factor);
    }
}

TEST_F(DamageHandlerTest, StarAndQualityFactors) {
    struct Case {
        double qa, qt;
        int64_t sa, st, la, lt;  // stars and qualities
        double star, quality;
    };
    // The attacker's realQuality against the target's decides which gaps count. Higher: a lead
    // pays and a shortfall costs nothing (3 stars against 4 give 1). Lower: a shortfall costs and
    // a lead pays nothing (5 against 4 give 1). Equal: both count. The star bonus depends on more
    // than the gap, since 4 against 3 gives 1.1 but 5 against 4 gives 1.2.
    const Case cases[] = {
        {3, 2, 5, 4, 2, 1, 1.2, 1.05}, {3, 2, 4, 3, 1, 2, 1.1, 1},    {3, 2, 3, 4, 1, 1, 1, 1},
        {2, 2, 6, 5, 3, 2, 1.2, 1.05}, {2, 2, 2, 3, 1, 2, 0.9, 0.95}, {2, 2, 3, 3, 2, 2, 1, 1},
        {1, 2, 3, 4, 1, 2, 0.9, 0.95}, {1, 2, 5, 4, 3, 2, 1, 1},
    };
    // One pair of units serves all rows, because both factors read the identity fields at the time
    // of the call and each row overwrites all six.
    ObjectModel* a = plain(pve, 1);
    ObjectModel* t = plain(pve, 1001);
    for (const Case& c : cases) {
        a->identity.realQuality = c.qa;
        t->identity.realQuality = c.qt;
        a->identity.star = c.sa;
        t->identity.star = c.st;
        a->identity.quality = c.la;
        t->identity.quality = c.lt;
        EXPECT_EQ(dh::calcStarOffAdd(*a, *t), c.star) << c.qa << " " << c.sa << "/" << c.st;
        EXPECT_EQ(dh::calcQualityOffAdd(*a, *t), c.quality) << c.qa << " " << c.la << "/" << c.lt;
    }
}

TEST_F(DamageHandlerTest, TheFinalDamageFactor) {
    struct Case {
        double add, sub;
        bool pvp;
        double factor;
    };
    // Outside PVP the two sides are softened apart and multiplied: a damageSub of 150 softens to
    // 72 and leaves 0.28, and 60 against 10 gives 1.55 * 0.9. In PVP the difference is softened:
    // 90 - 10 = 80 becomes 65, so 1.65. The result has a floor of 0.001, which catches 10 - 130 =
    // -120, where 1 - 1.2 would be negative.
    const Case cases[] = {
        {20, 0, false, 1.2},         {0, 150, false, 0.28},  {0, 429, false, 0.001},
        {60, 10, false, 1.55 * 0.9}, {10, 130, true, 0.001}, {90, 10, true, 1.65},
    };
    for (const Case& c : cases) {
        battle::Scene s;
        s.init(battleData(12, {}, {}));
        ObjectModel* a = make(s, 1, R"({"hp": 1000, "damageAdd": )" + std::to_string(c.add) + "}");
        ObjectModel* t =
            make(s, 1001, R"({"hp": 1000, "damageSub": )" + std::to_string(c.sub) + "}");
        EXPECT_NEAR(dh::calcFinalDamageAdd(*a, *t, c.pvp), c.factor, 1e-12)
            << c.add << " against " << c.sub;
    }
}

TEST_F(DamageHandlerTest, TheCombatPowerFactorOfArenas) {
    ObjectModel* a = plain(pvp, 1);
    ObjectModel* t = plain(pvp, 1001);
    // Bands by diff; the attacker at band 9 (600000), the target lower, and the other way round.
    const std::pair<int, double> rises[] = {{1, 1.1},   {2, 1.225}, {3, 1.375}, {4, 1.555},
                                            {5, 1.755}, {6, 1.955}, {7, 2.155}};
    // Entry i lies in band i + 1, so index 8 - diff is the band diff steps below the attacker's 9:
    // diff 7 picks 350000, band 2.
    const double bandCp[] = {0, 350000, 400000, 450000, 480000, 510000, 540000, 570000, 600000};
    for (auto [diff, factor] : rises) {
        a->identity.cp = 600000;
        t->identity.cp = bandCp[static_cast<size_t>(8 - diff)];
        EXPECT_NEAR(dh::calcPVPTeamFightPointAdd(*a, *t, true), factor, 1e-12) << diff;
        // Swapping the pointers turns the fight round with the same two powers. The factor is
        // mirrored about 1, so 1.1 becomes 0.9, and at diff 7 it even falls below zero: 2 - 2.155
        // = -0.155. The second swap restores the roles for the lines after the loop.
        std::swap(a, t);
        EXPECT_NEAR(dh::calcPVPTeamFightPointAdd(*a, *t, true), 2 - factor, 1e-12) << -diff;
        std::swap(a, t);
    }
    a->identity.cp = 360000;
    t->identity.cp = 600000;
    EXPECT_NEAR(dh::calcPVPTeamFightPointAdd(*a, *t, true), -0.155, 1e-12) << "band 2 on 9";
    EXPECT_EQ(dh::calcPVPTeamFightPointAdd(*a, *t, false), 1) << "outside PVP";
    a->identity.cp = 349999;
    EXPECT_EQ(dh::calcPVPTeamFightPointAdd(*a, *t, true), 1) << "below 35 units of 10000";
}

TEST_F(DamageHandlerTest, TheCriticalRollAlwaysDraws) {
    struct Case {
        const char* attacker;
        const char* target;
        bool crit;
        double per;
    };
    // Crit less resistance goes through the softening curve to become the chance in percent: 430
    // softens to exactly 100, so the first three rows cannot fail their roll. A critDamageSub of
    // 500 stops at factor 1, which keeps a critical hit from being weaker than a plain one.
    const Case cases[] = {
        {R"({"crit": 430})", "{}", true, 1.5},
        {R"({"crit": 500, "critDamageAdd": 200})", "{}", true, 2.6},
        {R"({"crit": 500})", R"({"critDamageSub": 500})", true, 1},
        {R"({"crit": 0})", "{}", false, 1},
        {R"({"crit": 500})", R"({"critResistance": 500})", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attacker);
        battle::Scene s;
        s.init(battleData(12, {}, {}));
        ObjectModel* a = make(s, 1, c.attacker);
        ObjectModel* t = make(s, 1001, c.target);
        // Read after both units exist, so that draws made while building them do not count.
        const uint64_t before = s.myrandom.draws();
        auto [crit, per] = dh::calcCrit(*a, *t, 2);
        EXPECT_EQ(crit, c.crit);
        EXPECT_DOUBLE_EQ(per, c.per);
        EXPECT_EQ(s.myrandom.draws() - before, 1u);
    }
    // The chance at an effective crit of 100 is 67 %: the roll decides against 0.67.
    ObjectModel* a = make(pve, 1, R"({"crit": 100})");
    ObjectModel* t = plain(pve, 1001);
    // The copy continues from the same state and so yields the numbers calcCrit is about to draw.
    // The two stay in step only while each call draws exactly once.
    MyRandom replay = pve.myrandom;
    for (int i = 0; i < 300; ++i)
        EXPECT_EQ(dh::calcCrit(*a, *t, 1).first, replay.random() < 0.67);
}

TEST_F(DamageHandlerTest, TheHitTest) {
    struct Case {
        const char* target;
        const char* attacker;
        double miss;  // the miss chance
    };
    // Dodge 15 counts in full while 25 is already flattened to 17 %, far earlier than in soften,
    // which leaves 40 untouched. 12.3456 is cut to 0.1234, not rounded to 0.1235. Hit 20 against
    // dodge 10 gives 0 instead of a negative chance.
    const Case cases[] = {
        {R"({"dodge": 25})", "{}", 0.17},        {R"({"dodge": 15})", "{}", 0.15},
        {R"({"dodge": 12.3456})", "{}", 0.1234}, {R"({"dodge": 10})", R"({"hit": 20})", 0},
        {R"({"dodge": 700})", "{}", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        battle::Scene s;
        s.init(battleData(12, {}, {}));
        ObjectModel* a = make(s, 1, c.attacker);
        ObjectModel* t = make(s, 1001, c.target);
        MyRandom replay = s.myrandom;
        // A roll equal to the chance is a hit, so a chance of 0 cannot miss even on a roll of 0.
        for (int i = 0; i < 300; ++i)
            EXPECT_EQ(dh::calcHit(*a, *t, 1), !(c.miss > replay.random()));
        EXPECT_EQ(s.myrandom.draws(), replay.draws()) << "one draw per test, whatever the chance";
        const uint64_t before = s.myrandom.draws();
        EXPECT_TRUE(dh::calcHit(*a, *t, 2)) << "magic always hits";
        EXPECT_EQ(s.myrandom.draws(), before);
    }
}

TEST_F(DamageHandlerTest, OneHitMultipliesEveryFactorAndKeepsTheRecord) {
    ObjectModel* a = make(pve, 1, R"({"hp": 1000, "damageAdd": 20})");
    ObjectModel* t = make(pve, 1001, R"({"hp": 1000, "defence": 150})");
    const Value args = json(R"({"skillDmg": 1000, "skillId": 1200, "skillType": 2,
                                "dmgType": 1, "skillPer": 0.8, "weatherDmgAddPer": 1.5,
                                "skillLevel": 3})");
    const Value hit = json(R"({"comboAddPer": 1.25, "calcComboAdd": ["combo1"]})");
    const uint64_t before = pve.myrandom.draws();
    const Value info = dh::getDamageArgs(a, t, std::nullopt, std::nullopt, args, hit);
    // The defence factor starts from the raw 1000, before skillPer: 800 would give 10 / 30 instead
    // of 10 / 35. The whole product is 800 * 0.17857 * 1.25 * 1.2 * 1.5, about 321.4.
    const double defSub = (1 - 10.0 / 35) / 4;
    EXPECT_DOUBLE_EQ(info.getNumber("damage"), 1000 * 0.8 * defSub * 1.25 * 1.2 * 1.5);
    EXPECT_EQ(info.get("isCrit"), Value(false));
    EXPECT_EQ(info.get("attackerFaceTo"), Value(1));
    EXPECT_EQ(info.get("dmgType"), Value(1));
    EXPECT_EQ(info.getPath({"calcComboAdd", 1}), Value("combo1"));
    EXPECT_EQ(info.get("skillLevel"), Value(3)) << "the skill's fields travel on";
    EXPECT_EQ(pve.myrandom.draws() - before, 1u) << "the critical roll";
    // The result is a new table; args is passed again below and must not carry fields of this hit.
    EXPECT_NE(info.tablePtr(), args.tablePtr());

    // The given raw damage and type win over the record's; a combo crit shows as critical.
    const Value crit = dh::getDamageArgs(a, t, 0, 2, args, json(R"({"isComboDmgCrit": true})"));
    EXPECT_EQ(crit.getNumber("damage"), 1) << "no raw damage: the minimum 1";
    EXPECT_EQ(crit.get("isCrit"), Value(true));
    EXPECT_EQ(crit.get("dmgType"), Value(2));
    // Without a target nothing is computed or drawn.
    const uint64_t drawn = pve.myrandom.draws();
    EXPECT_EQ(battle::canonicalText(dh::getDamageArgs(a, nullptr, 100, 1)), "{\"damage\"=0}");
    EXPECT_EQ(pve.myrandom.draws(), drawn);
    // In PVP a combat-power factor below 0 makes the damage the minimum.
    ObjectModel* pa = make(pvp, 1, R"({"hp": 1000})", R"({"cp": 360000})");
    // Band 2 against band 9 gives the factor -0.155, so the product is negative until the minimum
    // of 1 applies.
    ObjectModel* pt = make(pvp, 1001, R"({"hp": 1000})", R"({"cp": 600000})");
    EXPECT_EQ(dh::getDamageArgs(pa, pt, 5000, 1, args).getNumber("damage"), 1);
}

// The records read once into their typed forms: every member by its key, the defaults of a
// record without them, and a value that is not a record.
TEST_F(DamageHandlerTest, HitAndDamageRecordsAreReadByTheirKeys) {
    const dh::HitInfo hit = dh::HitInfo::from(json(R"({"isHit": false, "isBlindMiss": true,
        "comboAddPer": 1.5, "isComboDmgCrit": true, "comboIds": [7], "calcComboAdd": ["c"]})"));
    // isHit is optional because a record without it must be told apart from one that says false.
    ASSERT_TRUE(hit.isHit.has_value());
    EXPECT_FALSE(*hit.isHit);
    EXPECT_TRUE(hit.isBlindMiss);
    EXPECT_EQ(hit.comboAddPer, 1.5);
    EXPECT_TRUE(hit.isComboDmgCrit);
    EXPECT_EQ(hit.comboIds.get(1), Value(7));
    EXPECT_EQ(hit.calcComboAdd.get(1), Value("c"));

    // The numbers differ from the defaults checked below, such as dmgType 2 and skillPer 0.8
    // against 1, so a member read from the wrong key shows.
    const Value record = json(R"({"damage": 12.5, "miss": true, "isBlindMiss": true,
        "poison": true, "fromBuffEffect": true, "dmgType": 2, "dmg2Mp": 0.5, "skillDmg": 300,
        "skillPer": 0.8, "weatherDmgAddPer": 1.1, "calcComboAdd": ["c"], "attackerFaceTo": -1,
        "skillId": 1200, "skillType": 3, "needRecordDmgAtker": 1001, "isCrit": true})");
    const dh::DamageInfo d = dh::DamageInfo::from(record);
    EXPECT_EQ(d.damage, 12.5);
    EXPECT_TRUE(d.miss && d.isBlindMiss && d.poison && d.fromBuffEffect);
    EXPECT_EQ(d.dmgType, 2);
    EXPECT_EQ(d.dmg2Mp, 0.5);
    EXPECT_EQ(d.skillDmg, 300);
    EXPECT_EQ(d.skillPer, 0.8);
    EXPECT_EQ(d.weatherDmgAddPer, 1.1);
    EXPECT_EQ(d.calcComboAdd.get(1), Value("c"));
    EXPECT_EQ(d.attackerFaceTo, Value(-1));
    EXPECT_EQ(d.skillId, Value(1200));
    EXPECT_EQ(d.skillType, Value(3));
    EXPECT_EQ(d.needRecordDmgAtker, Value(1001));
    EXPECT_TRUE(d.record.isTable()) << "the record itself goes on for the screen";

    // An empty table, nil and a plain number must all read alike. Factors default to 1, so that
    // multiplying by them changes nothing, amounts default to 0, and dmgType to 1, the physical
    // type.
    for (const Value& bare : {makeTable(), Value(), Value(5)}) {
        const dh::HitInfo h = dh::HitInfo::from(bare);
        EXPECT_FALSE(h.isHit.has_value());
        EXPECT_FALSE(h.isBlindMiss || h.isComboDmgCrit);
        EXPECT_EQ(h.comboAddPer, 1);
        EXPECT_TRUE(h.comboIds.isNil() && h.calcComboAdd.isNil());
        const dh::DamageInfo e = dh::DamageInfo::from(bare);
        EXPECT_EQ(e.damage, 0);
        EXPECT_FALSE(e.miss || e.isBlindMiss || e.poison || e.fromBuffEffect);
        EXPECT_EQ(e.dmgType, 1);
        EXPECT_EQ(e.dmg2Mp, 0);
        EXPECT_EQ(e.skillPer, 1);
        EXPECT_EQ(e.weatherDmgAddPer, 1);
        EXPECT_TRUE(e.skillId.isNil() && e.skillType.isNil() && e.needRecordDmgAtker.isNil() &&
                    e.attackerFaceTo.isNil());
        EXPECT_TRUE(e.record.isTable()) << "a value that is not a record reads as an empty one";
    }
}

TEST_F(DamageHandlerTest, HealsScaleWithTheCuresEffectOnly) {
    ObjectModel* healer = make(pve, 1, R"({"hp": 1000, "cureEffect": 50})");
    const Value heal = dh::getHealArgs(healer, json(R"({"skillDmg": 300, "skillPer": 0.1})"));
    // 300 * (1 + 50 / 100) = 450. Had skillPer been applied, the heal would be 45.
    EXPECT_EQ(heal.getNumber("healHp"), 450);
    EXPECT_EQ(heal.get("healCasterId"), Value(1));
    EXPECT_EQ(dh::getHealArgs(nullptr, json(R"({"skillDmg": 300})")).getNumber("healHp"), 0);
}

}  // namespace
