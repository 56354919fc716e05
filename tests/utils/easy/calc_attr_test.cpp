#include "utils/easy/calc_attr.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "base/file.h"
#include "base/json.h"
#include "base/number.h"
#include "case_folder.h"
#include "def/game_def.h"
#include "log_capture.h"
#include "store_fixture.h"
#include "utils/easy/config.h"
#include "utils/easy/config_acc.h"
#include "utils/easy/fmt_server_data.h"
#include "utils/foo/func.h"

namespace {

Value json(std::string_view text) {
    auto v = jsonDecode(text);
    EXPECT_TRUE(v.ok()) << text;
    return v.ok() ? keyToNumber(*v) : Value();
}

// A golden file of tests/fixtures/attr_totals, keys that read as numbers made numbers.
Value goldenCases(const std::string& name) {
    auto text = readWholeFile(GAME_FIXTURES_DIR "/attr_totals/" + name);
    if (!text) {
        ADD_FAILURE() << text.error().message;
        return makeTable();
    }
    auto v = jsonDecode(*text);
    if (!v) {
        ADD_FAILURE() << name << ": " << v.error().message;
        return makeTable();
    }
    return keyToNumber(*v);
}

// Hero 1: class 1 (strength), placed at pos 1 range 30; hero 2: class 3, pos 3; hero 3 has an
// attribute row but no `card` row. Aptitude 14 has one star with one step.
class CalcAttr : public ::testing::Test {
protected:
    CalcAttr()
        : store_({
              {"card", R"({
                  "1": {"classes": 1, "pos": 1, "range": 30, "talents": [101, 102],
                        "comboType": [1], "skills": [[10, 11, 12, 13, 14], [11, 21]]},
                  "2": {"classes": 3, "pos": 3, "skills": [[20, 21]]}})"},
              {"card_attr", R"({
                  "1": {"id": 1, "star": 1, "strength": 10, "agility": 4, "intelligence": 2,
                        "hp": 100, "attack": 10, "defence": 5, "crit": 0.4, "strGrow": 2,
                        "agiGrow": 1, "intGrow": 0.5, "qualification": 14},
                  "2": {"id": 2, "star": 1, "intelligence": 20, "hp": 50, "qualification": 14},
                  "3": {"id": 3, "star": 1, "strength": -5, "defence": -100}})"},
              {"card_star", R"({"1": {"id": 14, "star": 1}})"},
              {"card_star_attr", R"({"1": {"id": 14, "classes": 1, "star": 1, "starStep": 1,
                                          "maxStarStep": 1, "attrType": 5, "attrNum": 7}})"},
              {"card_connection", R"({"101": {"heroId": 1, "attrType": 4, "attrValue": 5}})"},
              {"card_masteries", R"({"101": {"needStar": 1, "propertyType": 5, "propertyValue": 3},
                                    "102": {"needStar": 4, "propertyType": 4, "propertyValue": 900}})"},
              {"card_skin", R"({"1": {"id": 1, "skinId": 8011, "skinAttr": 0.02}})"},
              {"card_adv", R"({"1": {"id": 1, "advanced": 1, "equip_1": 201, "equip_2": 202}})"},
              {"equip", R"({"201": {"attack": 24}, "202": {"hp": 1000}})"},
              {"card_avatar_box", R"({
                  "1": {"enableWay": 1, "frameAttrs": [[4, 100]]},
                  "2002": {"enableWay": 2, "condition": 3, "frameAttrs": [[5, 10]]},
                  "2003": {"enableWay": 2, "condition": 8, "frameAttrs": [[5, 1000]]}})"},
              // Dungeon 10: waves 1 and 3, the second unit a boss at a fixed place; 11: one flat
              // entry; 12: a bare card id; 13: no waves; 14: an entry that names no hero; 120:
              // the floors of tower_1.
              {"instance", R"({
                  "10": {"round1Monsters": [[1, 2, 3, 4, 1], [2, 1, 1, 1, 2, 100, 50]],
                         "round3Monsters": [[2, 1, 1, 9, 1, 0]]},
                  "11": {"round1Monsters": [1, 1, 1, 4, 2]},
                  "12": {"round2Monsters": 2},
                  "13": {"dungeonType": 1},
                  "14": {"round1Monsters": [[1], ["x"], [2]]},
                  "120": {"round1Monsters": [[2]], "useOtherCfg": "tower_1"}})"},
              {"tower_1", R"({"1": {"enemy": [[1, 1, 1, 5, 2], [2]]}, "2": {"enemy": [2, 1, 1, 3]},
                              "3": {"enemyMP": 100}})"},
          }) {
        easy::loadCalcAttr();
    }
    ~CalcAttr() override { easy::resetDerivedLookups(); }

    const CalcAttrHelper& calc() const { return *calcAttrHelper; }

    // Hero 1 at level 3 wearing slot 1 only, bond 101 at level 2, skin 8011, 5 attack trained.
    static Value hero1() {
        return json(R"({"cardId": 1, "star": 1, "starStep": 1, "quality": 1, "level": 3,
                        "equips": [0, -1, -1, -1, -1, -1], "connections": {"101": 2},
                        "skin": 8011, "trans": [0, 5]})");
    }

    fixture::ScopedStore store_;
};

TEST_F(CalcAttr, BlocksOfOneHero) {
    CalcAttrHelper::Blocks b = calc().calcBlockTb(hero1(), json(R"({"haremAttrs": {"hp": 50}})"));
    // Growth of two levels on the main stats.
    EXPECT_DOUBLE_EQ(b.base.getNumber("strength"), 14);
    EXPECT_DOUBLE_EQ(b.base.getNumber("agility"), 6);
    EXPECT_DOUBLE_EQ(b.base.getNumber("intelligence"), 3);
    // Bond: 5 % per level; skin: 2 % on the five combat stats.
    EXPECT_DOUBLE_EQ(b.percent.getNumber("hp"), 0.12);
    EXPECT_DOUBLE_EQ(b.percent.getNumber("attack"), 0.02);
    EXPECT_TRUE(b.percent.get("crit").isNil());
    // Star step 7, talent 3 (the star-4 talent not yet), worn piece 24, training 5.
    EXPECT_DOUBLE_EQ(b.flat.getNumber("attack"), 39);
    EXPECT_DOUBLE_EQ(b.flat.getNumber("hp"), 50);
    EXPECT_EQ(b.mainStat, "strength");
}

TEST_F(CalcAttr, TotalsFromTheDerivedStatFormulas) {
    Value totals = calc().calcTotalKV(hero1(), json(R"({"haremAttrs": {"hp": 50},
                                                         "planAttrs": {"crit": 1}})"));
    struct Case {
        const char* name;
        double expected;
    };
    const Case cases[] = {
        {"strength", 14},
        {"agility", 6},
        {"intelligence", 3},
        {"hp", (100 + 14 * 24) * 1.12 + 50},
        {"attack", (10 + 14 * 4 + 6 * 1.6) * 1.02 + 39},
        {"defence", (5 + (14.0 / 7 + 6.0 / 14) * 15) * 1.02},
        {"magicAttack", 3 * 2.4 * 4 * 1.02},
        {"magicDefence", 3 * 3 * 1.02},
        // Other attributes: the percent scales the flat part only.
        {"crit", 1 + 0.4},
        {"dodge", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(totals.getNumber(c.name), c.expected, 1e-9);
    }
    EXPECT_EQ(totals.asTable().size(), game::ATTRS.size());
}

TEST_F(CalcAttr, TotalsOfGivenBlocks) {
    struct Case {
        const char* base;
        const char* percent;
        const char* flat;
        const char* mainStat;
        const char* name;
        double expected;
    };
    const Case cases[] = {
        {R"({"crit": 0.4})", "{}", R"({"crit": 3.2})", "strength", "crit", 3.6},
        {R"({"crit": 0.4})", R"({"crit": 0.1})", R"({"crit": 3.2})", "strength", "crit",
         3.2 * 1.1 + 0.4},
        // The main stat of the class feeds attack.
        {R"({"intelligence": 10, "agility": 5})", "{}", "{}", "intelligence", "attack",
         10 * 4 + 5 * 1.6},
        {R"({"intelligence": 10, "agility": 5})", "{}", "{}", "strength", "attack", 5 * 1.6},
        // Main stats take their own percent and flat parts before the derived stats read them.
        {R"({"strength": 10})", R"({"strength": 0.5})", R"({"strength": 1})", "strength", "hp",
         16 * 24},
        // A negative main stat stays; every other total is raised to 0.
        {R"({"strength": -5})", "{}", "{}", "strength", "strength", -5},
        {R"({"strength": -5})", "{}", "{}", "strength", "hp", 0},
        {R"({"defence": -100})", "{}", R"({"defence": 20})", "strength", "defence", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.base) + c.percent + c.flat + " " + c.name);
        Value totals =
            calc().calcTotalAttrs(json(c.base), json(c.percent), json(c.flat), c.mainStat);
        EXPECT_NEAR(totals.getNumber(c.name), c.expected, 1e-9);
    }
}

TEST_F(CalcAttr, DerivedFormulasAndDefaults) {
    const CalcAttrHelper::MainTotals mains{10, 5, 2, 10};
    struct Case {
        const char* name;
        double expected;
    };
    const Case cases[] = {
        {"hp", (1 + 10 * 24) * 1.5 + 3},
        {"attack", (1 + 10 * 4 + 5 * 1.6) * 1.5 + 3},
        {"defence", (1 + (10.0 / 7 + 5.0 / 14) * 15) * 1.5 + 3},
        {"magicAttack", (1 + 2 * 2.4 * 4) * 1.5 + 3},
        {"magicDefence", (1 + 2 * 3) * 1.5 + 3},
    };
    EXPECT_EQ(CalcAttrHelper::attrADHCalcFuncs.size(), std::size(cases));
    for (const Case& c : cases) {
        auto formula = CalcAttrHelper::attrADHCalcFuncs.find(c.name);
        ASSERT_TRUE(formula) << c.name;
        EXPECT_EQ((*formula)(1, 0.5, 3, mains), c.expected) << c.name;
    }
    EXPECT_FALSE(CalcAttrHelper::attrADHCalcFuncs.find("crit"));

    // A new record each time, so a caller may change its own.
    Value a = getDefaultAttrsTb(), b = getDefaultAttrsTb();
    EXPECT_TRUE(deepEquals(a, game::defaultAttrs()));
    a.set("hp", 5);
    EXPECT_EQ(b.getInt("hp"), 0);
}

TEST_F(CalcAttr, MissingRowsGiveDefaultsAndAWarning) {
    test::LogCapture logs;
    Value base = calc().calcBase(json(R"({"cardId": 77, "star": 2})"));
    EXPECT_TRUE(logs.contains("has not cardId when calcBase() !! cardId=77 star=2"));
    EXPECT_TRUE(deepEquals(base, game::defaultAttrs()));

    CalcAttrHelper::MainCls m = calc().getCardMainCls(Value(3));
    EXPECT_EQ(m.cls, 1);
    EXPECT_EQ(m.mainStat, "strength");
    EXPECT_TRUE(logs.contains("has not cardId when getCardMainCls() !! cardId=3"));

    Value totals = calc().calcTotalKV(json(R"({"cardId": 3})"), Value());
    EXPECT_DOUBLE_EQ(totals.getNumber("strength"), -5);
    EXPECT_DOUBLE_EQ(totals.getNumber("defence"), 0);
}

TEST_F(CalcAttr, HeroRowReaders) {
    EXPECT_EQ(calc().getCardMainCls(Value(2)).mainStat, "intelligence");
    EXPECT_EQ(jsonEncode(calc().getCardSkills(Value(1), Value(0))), "[10,11,12,13,14]");
    EXPECT_EQ(jsonEncode(calc().getCardSkills(Value(1), Value(8011))), "[11,21,12,13,14]");
    EXPECT_EQ(jsonEncode(calc().getCardSkills(Value(99), Value(0))), "{}");
    EXPECT_EQ(calc().calcCardStandingPos(Value(1)), 100030);
    EXPECT_EQ(calc().calcCardStandingPos(Value(2)), 300000);
    EXPECT_EQ(calc().calcCardStandingPos(Value(99)), 100000);

    EXPECT_EQ(jsonEncode(calc().formatMonsterKVData(json("[1, 3, 2, 9, 2, 100]"))),
              R"({"cardId":1,"star":3,"quality":2,"level":9,"isBoss":true,"exp":0,)"
              R"("starStep":1,"isMonster":true,"skills":[1,1,1,0],"settledPos":{"x":100,"y":0}})");
    Value plain = calc().formatMonsterKVData(Value(2), json("[2, 2, 2, 2]"));
    EXPECT_EQ(plain.getInt("star"), 1);
    EXPECT_FALSE(plain.getBool("isBoss"));
    EXPECT_TRUE(plain.get("settledPos").isNil());
    EXPECT_EQ(jsonEncode(plain.get("skills")), "[2,2,2,2]");
}

TEST_F(CalcAttr, UnitOrderOfOneSide) {
    struct Case {
        const char* units;
        const char* posIds;
        KeepPos keep;
        int64_t faction;
        const char* expected;  // unit id -> cardId/posId
    };
    const Case cases[] = {
        // Positions from the map; the same team on side 2 numbers from 1001.
        {R"([{"cardId": 12}, {"cardId": 5}, {"cardId": 30}])", R"({"3": 12, "1": 5, "2": 30})",
         KeepPos::No, 1, "1:5/1 2:30/2 3:12/3 "},
        {R"([{"cardId": 12}, {"cardId": 5}, {"cardId": 30}])", R"({"3": 12, "1": 5, "2": 30})",
         KeepPos::No, 2, "1001:5/1 1002:30/2 1003:12/3 "},
        // Automatic placement by the standing key (a hero without a row at pos 1, range 0).
        {R"([{"cardId": 2}, {"cardId": 99}, {"cardId": 1}])", "{}", KeepPos::No, 1,
         "1:99/1 2:1/2 3:2/3 "},
        // Equal positions go by card id; a unit without a position goes last.
        {R"([{"cardId": 9, "posId": 1}, {"cardId": 4}, {"cardId": 3, "posId": 1}])", "{}",
         KeepPos::Yes, 2, "1001:3/1 1002:9/1 1003:4/- "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.units) + " " + c.posIds);
        Value side = calc().getFactionCardBattleData(c.faction, json(c.units), Value(),
                                                     json(c.posIds), c.keep);
        ASSERT_TRUE(side.isTable());
        std::string got;
        side.asTable().forEach([&](const Value& id, const Value& u) {
            Value pos = u.get("posId");
            got += jsonEncode(id) + ":" + jsonEncode(u.get("cardId")) + "/" +
                   (pos.isNil() ? "-" : jsonEncode(pos)) + " ";
            EXPECT_EQ(u.get("id"), id);
            EXPECT_TRUE(u.get("dataTb").isTable());
        });
        EXPECT_EQ(got, c.expected);
    }
    EXPECT_TRUE(
        calc().getFactionCardBattleData(1, makeTable(), Value(), Value(), KeepPos::No).isNil());
}

// Over the shipped tables: totals whose order of operations shows in the last bit, compared
// exactly.
class CalcAttrShipped : public fixture::ShippedPack {
protected:
    void SetUp() override {
        ShippedPack::SetUp();
        easy::loadCalcAttr();
    }
    void TearDown() override {
        easy::resetDerivedLookups();
        ShippedPack::TearDown();
    }

    // Every case of a golden file; the failing ones' totals go to <case folder>/<file>.
    void expectGolden(const std::string& file) {
        Value cases = goldenCases(file);
        ASSERT_GT(cases.asTable().length(), 0u);
        std::string actual;
        cases.asTable().forEachIndex([&](int64_t, const Value& c) {
            SCOPED_TRACE(c.getString("name"));
            Value hero = c.get("hero").deepCopy(), totals;
            if (Value array = c.get("array"); !array.isNil()) {
                totals = calcAttrHelper->calcTotal(array, c.get("sources"));
            } else {
                totals = calcAttrHelper->calcTotalKV(hero, c.get("ext"));
                EXPECT_TRUE(deepEquals(hero.get("weaponInfo"), c.get("weaponInfo")))
                    << jsonEncode(hero.get("weaponInfo"));
                EXPECT_EQ(hero.get("treasureSuitSkillId"), c.get("treasureSuitSkillId"));
            }
            bool same = totals.asTable().size() == game::ATTRS.size();
            std::string line;
            for (const auto& [name, rule] : game::ATTRS) {
                const double got = totals.getNumber(Value(name));
                const double expected = c.get("totals").getNumber(Value(name));
                if (got != expected) {
                    same = false;
                    ADD_FAILURE() << name << ": " << numberToText17(got) << ", expected "
                                  << numberToText17(expected);
                }
                if (got != 0) line += ", \"" + std::string(name) + "\": " + numberToText17(got);
            }
            if (!same) actual += c.getString("name") + ": {" + line.substr(2) + "}\n";
        });
        if (!actual.empty()) {
            auto path = test::caseFolder("golden") / file;
            std::ofstream(path) << actual;
            ADD_FAILURE() << "the client's totals of the failing cases: " << path;
        }
    }
};

TEST_F(CalcAttrShipped, EachFormulaInTheOrderWritten) {
    struct Case {
        const char* hero;
        const char* ext;
        const char* name;
        double expected;
    };
    const Case cases[] = {
        // (base + M x 4) + agility x 1.6; base + (M x 4 + agility x 1.6) gives
        // 285.91999999999996.
        {R"({"cardId": 1902, "star": 1, "starStep": 1, "quality": 4, "level": 7})", "{}", "attack",
         285.92},
        // The gods' records of combo types 1 and 2 make one partial record, added to the flat
        // block once; each added to it directly gives 1.4000000000000001.
        {R"({"cardId": 1, "star": 1, "level": 1})",
         R"({"haremAttrs": {"crit": 1}, "godAttrs": {"1": {"crit": 0.1}, "2": {"crit": 0.1}}})",
         "crit", 1.4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hero);
        const double got = calcAttrHelper->calcTotalKV(json(c.hero), json(c.ext)).getNumber(c.name);
        EXPECT_EQ(got, c.expected) << numberToText17(got);
    }
}

// Totals against those of an independent computation of the same formulas
// (tests/fixtures/attr_totals/golden.py, which says how to rerun it), to the bit: named cases of
// every source alone and together, and heroes generated over the sample content. A mismatch
// writes the client's totals of the failing cases into the case folder for diffing.
TEST_F(CalcAttrShipped, GoldenNamedCases) {
    expectGolden("cases.json");
}

TEST_F(CalcAttrShipped, GoldenGeneratedHeroes) {
    expectGolden("sweep.json");
}

// A computation writes the worn weapon and the suit skill into the hero record, and clears both
// first: a hero that took off its weapon or broke its suit keeps neither.
TEST_F(CalcAttrShipped, WeaponAndSuitSkillOnTheHeroRecordAreNeverStale) {
    Value ext = json(R"({"weapon": {"1": [1, [15, 1, 0, 1]]},
        "treasure": {"1": {"1": [10, 40001, 1], "2": [20, 40002, 1], "3": [30, 40003, 1],
                           "4": [40, 40004, 1]}}})");
    const std::string extBefore = jsonEncode(ext);
    for (const char* hero : {R"({"cardId": 1, "star": 2, "level": 30})",
                             R"({"cardId": 1, "star": 2, "level": 30, "cls": 1,
                                 "mainClass": "strength"})"}) {
        SCOPED_TRACE(hero);
        Value card = json(hero);
        calcAttrHelper->calcTotalKV(card, ext);
        EXPECT_EQ(jsonEncode(card.get("weaponInfo")), "[1,15]");
        EXPECT_EQ(card.getInt("treasureSuitSkillId"), 20);
        // The class looked up for the computation stays out of the record.
        EXPECT_EQ(card.get("cls").isNil(), std::string_view(hero).find("cls") == std::string::npos);

        // Three pieces left: the 2-piece bonus only; then no treasures and no weapon.
        Value three = json(R"({"treasure": {"1": {"1": [10, 40001, 1], "2": [20, 40002, 1],
                                                  "3": [30, 40003, 1]}}})");
        calcAttrHelper->calcTotalKV(card, three);
        EXPECT_TRUE(card.get("treasureSuitSkillId").isNil());
        EXPECT_TRUE(card.get("weaponInfo").isNil());
        calcAttrHelper->calcTotalKV(card, ext);
        calcAttrHelper->calcBlockTb(card, Value());
        EXPECT_TRUE(card.get("treasureSuitSkillId").isNil());
        EXPECT_TRUE(card.get("weaponInfo").isNil());
    }
    EXPECT_EQ(jsonEncode(ext), extBefore);
}

// Two heroes in the server's array form: hero 1 (level 3) and hero 2.
constexpr const char* kHeros = R"({"1": [1, 1, 1, 1, 3], "2": [2, 1, 1, 1, 1]})";

TEST_F(CalcAttr, BattleDataOfBothSides) {
    Value input = json(std::string(R"({"battleId": 7, "randSeed": 99, "instanceID": 101,
        "isTest": true, "gateID": 3,
        "playerData1": {"playerId": 5, "name": "me", "level": 10, "cp": 300, "vip": 9,
                        "heros": )") +
                       kHeros + R"(, "posIds": {"1": 2, "2": 1},
                        "plan": {"id": 4}, "ext": {"plan": {"4": [6, {}]},
                        "avatarFrames": {}}},
        "playerData2": {"playerId": 8, "name": "you", "level": 11, "vip": 5,
                        "heros": )" +
                       kHeros + R"(, "ext": {"avatarFrames": {}}}})");
    const std::string before = jsonEncode(input);
    Value data = calc().getNormalBattleData(input);
    EXPECT_EQ(jsonEncode(input), before);

    EXPECT_EQ(data.getInt("battleId"), 7);
    EXPECT_EQ(data.getInt("randSeed"), 99);
    EXPECT_EQ(data.getInt("sceneID"), 101);
    EXPECT_EQ(data.getInt("gateID"), 3);
    EXPECT_TRUE(data.getBool("isTest"));
    EXPECT_TRUE(data.get("isServerRunBattle").isNil());

    Value one = data.get("roleData"), two = data.get("roleData2");
    EXPECT_EQ(jsonEncode(one.get("player")), R"({"playerId":5,"level":10,"name":"me","cp":300})");
    EXPECT_EQ(jsonEncode(two.get("player")), R"({"playerId":8,"level":11,"name":"you"})");
    EXPECT_EQ(jsonEncode(one.get("plan")), R"({"id":4,"level":6})");
    EXPECT_TRUE(two.get("plan").isNil());

    // Side 1 by its position map, side 2 placed automatically.
    Value wave1 = one.get("cards").get(1), wave2 = two.get("cards").get(1);
    EXPECT_EQ(wave1.getPath({1, "cardId"}).toInt(), 2);
    EXPECT_EQ(wave1.getPath({2, "cardId"}).toInt(), 1);
    EXPECT_EQ(wave2.getPath({1001, "cardId"}).toInt(), 1);
    EXPECT_EQ(wave2.getPath({1002, "cardId"}).toInt(), 2);
    EXPECT_EQ(wave2.getPath({1001, "faction"}).toInt(), 2);

    // A unit's totals are those of its record; side 2 at VIP 5 holds the frames of way 1 and
    // of way 2 up to condition 5, which side 1 does not gain.
    Value own = wave1.get(2);
    Value plainTotals = calc().calcTotalKV(own, Value());
    EXPECT_DOUBLE_EQ(own.getPath({"dataTb", "hp"}).toNumber(), plainTotals.getNumber("hp"));
    Value opponent = wave2.get(1001).get("dataTb");
    EXPECT_DOUBLE_EQ(opponent.getNumber("hp"), plainTotals.getNumber("hp") + 100);
    EXPECT_DOUBLE_EQ(opponent.getNumber("attack"), plainTotals.getNumber("attack") + 10);
}

TEST_F(CalcAttr, BattleDataOfThinInput) {
    struct Case {
        const char* input;
        const char* roleData;   // JSON of side 1 without its units' records
        const char* roleData2;  // the same for side 2
        const char* logged;     // empty: nothing expected
    };
    const Case cases[] = {
        {R"({"sceneID": 5, "instanceID": 6})", "{}", "{}", ""},
        {R"({"playerData1": {"playerId": 1}})", R"({"player":{"playerId":1}})", "{}", ""},
        {R"({"playerData2": {"heros": {}}})", "{}", R"({"cards":{},"player":{}})", ""},
        {R"({"playerData1": 5})", "{}", "{}", "battle side 1 is no record"},
        {R"({"playerData1": {"heros": {"1": [77], "2": "x", "3": [null, 4]}}})",
         R"({"cards":[[77]],"player":{}})", "{}", "hero 2 has no card id"},
        {R"({"playerData2": {"heros": 3}})", "{}", R"({"player":{}})", "heros is no record"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        test::LogCapture logs;
        Value data = calc().getNormalBattleData(json(c.input));
        // Units are shown by card id only.
        auto shape = [](Value side) {
            Value cards = side.get("cards");
            if (cards.isTable()) {
                Value shown = makeTable();
                cards.asTable().forEach([&](const Value& wave, const Value& units) {
                    Value ids = makeTable();
                    units.asTable().forEach([&](const Value&, const Value& u) {
                        ids.asTable().append(u.get("cardId"));
                    });
                    shown.set(wave, ids);
                });
                side = side.asTable().shallowCopy();
                side.set("cards", shown);
            }
            return jsonEncode(side);
        };
        EXPECT_EQ(shape(data.get("roleData")), c.roleData);
        EXPECT_EQ(shape(data.get("roleData2")), c.roleData2);
        if (*c.logged) {
            EXPECT_TRUE(logs.contains(c.logged));
        }
    }
    EXPECT_EQ(
        calc().getNormalBattleData(json(R"({"sceneID": 5, "instanceID": 6})")).getInt("sceneID"),
        5);
    EXPECT_EQ(calc().getNormalBattleData(json(R"({"instanceID": 6})")).getInt("sceneID"), 6);
    Value none = calc().getNormalBattleData(Value());
    EXPECT_EQ(jsonEncode(none), R"({"roleData":{},"roleData2":{}})");
}

// A side record in short: "wave: unit id=card id@posId" per unit, with "*" for a boss and the
// fixed place after it.
std::string sideShape(const Value& side) {
    std::string out;
    const Table* cards = side.get("cards").tablePtr();
    if (!cards) return out;
    cards->forEach([&](const Value& wave, const Value& units) {
        out += jsonEncode(wave) + ":";
        units.asTable().forEach([&](const Value& id, const Value& u) {
            out += " " + jsonEncode(id) + "=" + jsonEncode(u.get("cardId")) + "@" +
                   jsonEncode(u.get("posId"));
            if (u.getBool("isBoss")) out += "*";
            if (Value at = u.get("settledPos"); !at.isNil()) out += jsonEncode(at);
        });
        out += "; ";
    });
    return out;
}

TEST_F(CalcAttr, MonsterWavesOfADungeon) {
    struct Case {
        int64_t instanceId;
        const char* expected;
        const char* logged;  // empty: no warning
    };
    const Case cases[] = {
        {10, R"(1: 1001=1@1 1002=2@2*{"x":100,"y":50}; 3: 1001=2@1{"x":0,"y":0}; )", ""},
        {11, "1: 1001=1@1*; ", "[warning] dungeon monster data format maybe error! dungeonId=11"},
        {12, "2: 1001=2@1; ", " ---- sceneID:12 monsters i:2 is num data ?!!"},
        {13, "", ""},
        {99, "", ""},
        // The unit without a hero is left out; the others keep their places in the list.
        {14, "1: 1001=1@1 1002=2@3; ", "monster 2 names no hero (dungeonId=14)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.instanceId);
        test::LogCapture logs;
        Value side = calc().getMonsterBattleData(Value(c.instanceId));
        EXPECT_EQ(sideShape(side), c.expected);
        if (*c.logged) {
            EXPECT_TRUE(logs.contains(c.logged));
        } else {
            EXPECT_EQ(logs.count(LogLevel::Warn, "dungeon monster"), 0u);
        }
        EXPECT_TRUE(side.get("player").isNil());
    }
    // Every unit is a monster record of side 2 with its totals.
    Value unit = calc().getMonsterBattleData(Value(10)).getPath({"cards", 1, 1001});
    EXPECT_EQ(jsonEncode(unit.get("skills")), "[1,1,1,0]");
    EXPECT_EQ(unit.getInt("faction"), 2);
    EXPECT_EQ(unit.getInt("id"), 1001);
    EXPECT_TRUE(unit.getBool("isMonster"));
    EXPECT_EQ(unit.getInt("star") * 100 + unit.getInt("quality") * 10 + unit.getInt("level"), 234);
    EXPECT_EQ(unit.get("dataTb").asTable().size(), game::ATTRS.size());
}

TEST_F(CalcAttr, TowerFloorsThroughTheTableTheInstanceNames) {
    struct Case {
        int64_t instanceId;
        int64_t floor;
        const char* expected;
    };
    const Case cases[] = {
        {120, 1, "1: 1001=1@1* 1002=2@2; "},
        {120, 2, "1: 1001=2@1; "},  // one flat entry
        {120, 3, ""},               // a floor without enemies
        {120, 9, ""},               // no such floor
        {10, 1, ""},                // an instance that names no table: its own waves do not count
        {99, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.instanceId) + " floor " + std::to_string(c.floor));
        test::LogCapture logs;
        Value side = calc().getMonsterBattleData2(Value(c.instanceId), Value(c.floor));
        EXPECT_EQ(sideShape(side), c.expected);
        EXPECT_EQ(logs.contains("format maybe error! dungeonId=120 gateID=2"), c.floor == 2);
    }
}

TEST_F(CalcAttr, WorldAndGuildBosses) {
    // A world boss reply without a seed: the boss battle's own seed.
    Value data =
        makeMap({{"randSeed", replyRandSeed(json(R"({"battleId": 5})"), WORLD_BOSS_RAND_SEED)},
                 {"roleData2", calc().getWorldBossBattleData(Value(1), Value(5000), Value(1200))}});
    EXPECT_EQ(data.getInt("randSeed"), 233);
    Value boss = data.getPath({"roleData2", "cards", 1, 1001});
    EXPECT_EQ(sideShape(data.get("roleData2")), "1: 1001=1@1; ");
    EXPECT_EQ(boss.getInt("star"), 5);
    EXPECT_EQ(boss.getInt("quality"), 1);
    EXPECT_EQ(boss.getInt("level"), 1);
    EXPECT_TRUE(boss.getBool("isWorldBoss"));
    EXPECT_EQ(boss.getInt("specialHp"), 5000);
    EXPECT_EQ(boss.getInt("specialHpNow"), 1200);

    Value guild = calc().getGuildBossBattleData(json("[[2, 1, 1, 5, 2], [1, 1, 1, 5]]"),
                                                Value(9000), Value(8000));
    EXPECT_EQ(sideShape(guild), "1: 1001=2@1* 1002=1@2; ");
    Value first = guild.getPath({"cards", 1, 1001}), second = guild.getPath({"cards", 1, 1002});
    EXPECT_TRUE(first.getBool("isGuildBoss"));
    EXPECT_EQ(first.getInt("specialHp"), 9000);
    EXPECT_EQ(first.getInt("specialHpNow"), 8000);
    EXPECT_TRUE(second.get("isGuildBoss").isNil());
    EXPECT_TRUE(second.get("specialHp").isNil());
    EXPECT_EQ(sideShape(calc().getGuildBossBattleData(json("[2, 1]"), Value(1), Value(1))),
              "1: 1001=2@1; ");
    EXPECT_EQ(jsonEncode(calc().getGuildBossBattleData(Value(), Value(1), Value(1))), "{}");

    // The other seeds: a reply's own wins; the fixed seed of the battles without a reply.
    EXPECT_EQ(replyRandSeed(json(R"({"randSeed": 9})"), GUILD_BOSS_RAND_SEED), Value(9));
    EXPECT_EQ(replyRandSeed(Value(), GUILD_BOSS_RAND_SEED), Value(777));
    EXPECT_EQ(FIXED_RAND_SEED, 123456);
}

// Positions come from the map, the units' own or neither; whatever the mix, the order is one
// total order: the same units in any input order come out the same.
TEST_F(CalcAttr, PositionsOfMixedInputsGiveOneOrder) {
    Value units = json(R"([{"cardId": 9, "posId": 2}, {"cardId": 4}, {"cardId": 3, "posId": "2"},
                           {"cardId": 8, "posId": 1}, {"cardId": 7, "posId": 2},
                           {"posId": 2}, {"cardId": 6}, {"cardId": 5, "posId": 1.5}])");
    auto order = [](const Value& side) {
        std::string out;
        side.asTable().forEach([&](const Value& id, const Value& u) {
            out += jsonEncode(id) + "=" + jsonEncode(u.get("cardId")) + " ";
        });
        return out;
    };
    const std::string expected = "1001=8 1002=5 1003=null 1004=7 1005=9 1006=3 1007=4 1008=6 ";
    std::vector<Value> list;
    units.asTable().forEachIndex([&](int64_t, const Value& u) { list.push_back(u); });
    std::mt19937 shuffle(7);
    for (int round = 0; round < 40; ++round) {
        std::shuffle(list.begin(), list.end(), shuffle);
        Value given = makeTable();
        for (const Value& u : list)
            given.asTable().append(u.deepCopy());
        EXPECT_EQ(order(CalcAttrHelper::sortPosForAllCards(given, 2)), expected) << round;
    }
    EXPECT_TRUE(CalcAttrHelper::sortPosForAllCards(makeTable(), 1).isNil());

    // A map covering some heroes only: the others keep their own place, or none.
    Value side = calc().getFactionCardBattleData(
        1, json(R"([{"cardId": 12}, {"cardId": 5, "posId": 1}, {"cardId": 30}])"), Value(),
        json(R"({"2": 12})"), KeepPos::No);
    EXPECT_EQ(order(side), "1=5 2=12 3=30 ");

    // A wave renumbered after a lent hero joins it, as the launcher does.
    Value wave = calc().getFactionCardBattleData(1, json(R"([{"cardId": 2}, {"cardId": 1}])"),
                                                 Value(), json(R"({"1": 1, "3": 2})"), KeepPos::No);
    wave.set(3, json(R"({"cardId": 7, "posId": 2, "isZhuJunCard": true})"));
    EXPECT_EQ(order(CalcAttrHelper::sortPosForAllCards(wave, 1)), "1=1 2=7 3=2 ");
}

TEST_F(CalcAttr, AutomaticPlacementByTheStandingKey) {
    Value units = json(R"([{"cardId": 2}, {"cardId": 1, "standingPos": 1}, {"cardId": 99}])");
    Value side = calc().getFactionCardBattleData(2, units, Value(), Value(), KeepPos::No);
    std::string got;
    side.asTable().forEach([&](const Value& id, const Value& u) {
        got += jsonEncode(id) + "=" + jsonEncode(u.get("cardId")) + "@" +
               jsonEncode(u.get("posId")) + "/" + jsonEncode(u.get("standingPos")) + " ";
    });
    // Hero 99 has no row (pos 1, range 0): key 100000, before hero 1 (pos 1, range 30).
    EXPECT_EQ(got, "1001=99@1/100000 1002=1@2/100030 1003=2@3/300000 ");
    // Units that tie on the key go by card id.
    Value tied = json(R"([{"cardId": 9, "standingPos": 5}, {"cardId": 3, "standingPos": 5}])");
    Value numbered = CalcAttrHelper::sortPosForAllCards2(tied, 1);
    EXPECT_EQ(numbered.getPath({1, "cardId"}).toInt(), 3);
    EXPECT_EQ(numbered.getPath({2, "posId"}).toInt(), 2);
}

// Each side carries the bonuses of its own record: the collection bonus is this client's own,
// so an opponent's snapshot that names a collection source does not get it.
TEST_F(CalcAttr, TheCollectionBonusStaysWithThePlayersOwnSide) {
    ExtLookups lookups = extLookups();
    lookups.collectionAttrs = [] { return makeMap({{int64_t{4}, 1000}}); };
    setExtLookups(lookups);
    const std::string side = std::string(R"({"heros": )") + R"({"1": [1, 1, 1, 1, 3]})" +
                             R"(, "ext": {"collection": {"1_1": [5]}}})";
    Value data = calc().getNormalBattleData(
        json(R"({"playerData1": )" + side + R"(, "playerData2": )" + side + "}"));
    const double plain =
        calc().calcTotalKV(json(R"({"cardId": 1, "level": 3})"), Value()).getNumber("hp");
    EXPECT_DOUBLE_EQ(data.getPath({"roleData", "cards", 1, 1, "dataTb", "hp"}).toNumber(),
                     plain + 1000);
    EXPECT_DOUBLE_EQ(data.getPath({"roleData2", "cards", 1, 1001, "dataTb", "hp"}).toNumber(),
                     plain);
}

// The input travels back to the server and into the replay as it came (serverFmtData), and a
// battle built again from it is the same battle, to the byte.
TEST_F(CalcAttr, ABattleBuiltAgainFromItsStoredInputIsTheSame) {
    Value input = json(std::string(R"({"battleId": "b7", "randSeed": 3, "sceneID": 10085,
        "playerData1": {"playerId": 5, "heros": )") +
                       kHeros + R"(, "posIds": {"1": 2, "2": 1}},
        "playerData2": {"playerId": 8, "vip": 5, "title": 3, "heros": )" +
                       kHeros + R"(, "ext": {"avatarFrames": {"2003": 1}}}})");
    const std::string sent = jsonEncode(input);
    Value data = calc().getNormalBattleData(input);
    data.set("serverFmtData", input);
    EXPECT_EQ(jsonEncode(data.get("serverFmtData")), sent);
    EXPECT_EQ(data.get("battleId"), Value("b7"));

    Value again = calc().getNormalBattleData(json(jsonEncode(data.get("serverFmtData"))));
    again.set("serverFmtData", data.get("serverFmtData"));
    EXPECT_EQ(jsonEncode(again), jsonEncode(data));
}

// The input record of tests/fixtures/battle_input/pvp_input.json (two player snapshots), nil
// with a failure when it cannot be read.
Value pvpInput() {
    auto text = readWholeFile(GAME_FIXTURES_DIR "/battle_input/pvp_input.json");
    EXPECT_TRUE(text) << text.error().message;
    auto decoded = text ? jsonDecode(*text) : Result<Value>(Error{"unreadable"});
    EXPECT_TRUE(decoded) << decoded.error().message;
    return decoded ? keyToNumber(*decoded) : Value();
}

// Every builder's record for a fixture of the shipped content, to the byte: the golden files of
// tests/fixtures/battle_input. A mismatch writes the record into the case folder; a change that
// is meant goes into the golden file from there.
TEST_F(CalcAttrShipped, EveryBuilderGivesItsGoldenRecord) {
    const Value input = pvpInput();
    ASSERT_TRUE(input.isTable());
    struct Case {
        const char* name;
        std::function<Value()> build;
    };
    const CalcAttrHelper& c = *calcAttrHelper;
    const Case cases[] = {
        {"normal", [&] { return c.getNormalBattleData(input); }},
        {"monsters_10205", [&] { return c.getMonsterBattleData(Value(10205)); }},
        {"tower_120300_6", [&] { return c.getMonsterBattleData2(Value(120300), Value(6)); }},
        {"world_boss_1901",
         [&] { return c.getWorldBossBattleData(Value(1901), Value(2000000), Value(1500000)); }},
        {"guild_boss",
         [&] {
             return c.getGuildBossBattleData(json("[[1902, 1, 1, 30, 2], [1201, 2, 3, 30]]"),
                                             Value(800000), Value(800000));
         }},
    };
    std::filesystem::path folder;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const std::string got = jsonEncode(k.build());
        EXPECT_EQ(jsonEncode(k.build()), got) << "a second build differs";
        const std::string file = std::string(k.name) + ".json";
        auto golden = readWholeFile(GAME_FIXTURES_DIR "/battle_input/" + file);
        if (golden && *golden == got + "\n") continue;
        if (folder.empty()) folder = test::caseFolder("battle_input");
        auto path = folder / file;
        std::ofstream(path) << got << "\n";
        ADD_FAILURE() << "the record differs from its golden file; it is in " << path;
    }
}

// The world boss battle of the determinism checks and the battle benchmark
// (tests/fixtures/battle/world_boss.json), built as the hero selection builds it: the own side of
// the sample player against boss 1901 with hit points left, the start reply's seed (233 when it
// carries none) and the launch parameters as the battle's extra information. A mismatch writes
// the record into the case folder; a change that is meant is copied over the fixture from there.
TEST_F(CalcAttrShipped, TheWorldBossFixtureIsTheRecordTheClientBuilds) {
    const Value pvp = pvpInput();
    ASSERT_TRUE(pvp.isTable());
    const Value params = makeMap({{"bossId", 1901}, {"hp", 2000000}, {"hpNow", 1500000}});
    const Value reply = json(R"({"battleId": "world_boss"})");
    Value input = makeMap({{"battleId", reply.get("battleId")},
                           {"randSeed", replyRandSeed(reply, WORLD_BOSS_RAND_SEED)},
                           {"instanceID", 90000},
                           {"playerData1", pvp.get("playerData1")}});
    Value data = calcAttrHelper->getNormalBattleData(input);
    data.set("roleData2", calcAttrHelper->getWorldBossBattleData(
                              params.get("bossId"), params.get("hp"), params.get("hpNow")));
    data.set("battleExInfo", params.deepCopy());
    const std::string got = jsonEncode(data, JsonStyle::Pretty) + "\n";
    auto golden = readWholeFile(GAME_FIXTURES_DIR "/battle/world_boss.json");
    if (golden && *golden == got) return;
    const auto path = test::caseFolder("world_boss") / "world_boss.json";
    std::ofstream(path) << got;
    ADD_FAILURE() << "the record differs from tests/fixtures/battle/world_boss.json; it is in "
                  << path;
}

// The battles that show a summon, a combo and a treasure suit's skill in the shipped content
// (tests/fixtures/battle/summon.json, combo.json, treasure_suit.json), built as the arena launcher
// builds them: hero 65 calls its shadow with its second skill; hero 22's normal attack marks its
// targets with "combo_break" and hero 24's normal attack breaks the mark (skill_combo 1); hero 2
// wears the four treasures of suit 1, whose suit skill 20 stuns on a hit. A mismatch writes the
// record into the case folder; a change that is meant is copied over the fixture from there.
TEST_F(CalcAttrShipped, TheSampleBattlesAreTheRecordsTheClientBuilds) {
    const Value pvp = pvpInput();
    ASSERT_TRUE(pvp.isTable());
    // A side of three heroes of star 3, level 30, skill levels 5, in places 1 to 3.
    auto side = [](int64_t playerId, std::initializer_list<int64_t> heroes) {
        Value heros = makeTable(), posIds = makeTable();
        int64_t place = 0;
        for (int64_t hero : heroes) {
            heros.set(hero, json(fmt::format(
                                "[{}, 3, 1, 3, 30, 0, [5, 5, 5, 5], [], 3000, {{}}, [], [], 0, 0]",
                                hero)));
            posIds.set(++place, hero);
        }
        return makeMap({{"playerId", playerId},
                        {"name", "sample"},
                        {"level", 30},
                        {"cp", 9000},
                        {"heros", heros},
                        {"posIds", posIds},
                        {"ext", makeTable()}});
    };
    // Hero 2 wears treasures 40001 to 40004 (suit 1) at strengthening level 20, star 0.
    Value suited = pvp.get("playerData1").deepCopy();
    suited.get("ext").set("treasure", json(R"({"heros": {"2": [9001, 9002, 9003, 9004]},
        "9001": [20, 40001, 0, 0], "9002": [20, 40002, 0, 0], "9003": [20, 40003, 0, 0],
        "9004": [20, 40004, 0, 0]})"));
    struct Case {
        const char* name;
        Value own, enemy;
    };
    const Case cases[] = {
        {"summon", side(1700001, {65, 19, 30}), side(1700002, {3, 4, 10})},
        {"combo", side(1700001, {22, 24, 19}), side(1700002, {3, 4, 10})},
        {"treasure_suit", suited, pvp.get("playerData2")},
    };
    std::filesystem::path folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Value input = makeMap({{"battleId", c.name},
                               {"randSeed", 1},
                               {"instanceID", 10086},
                               {"playerData1", c.own},
                               {"playerData2", c.enemy}});
        const std::string got =
            jsonEncode(calcAttrHelper->getNormalBattleData(input), JsonStyle::Pretty) + "\n";
        const std::string file = std::string(c.name) + ".json";
        auto golden = readWholeFile(GAME_FIXTURES_DIR "/battle/" + file);
        if (golden && *golden == got) continue;
        if (folder.empty()) folder = test::caseFolder("sample_battles");
        std::ofstream(folder / file) << got;
        ADD_FAILURE() << "the record differs from tests/fixtures/battle/" << file << "; it is in "
                      << folder / file;
    }
    const Value built = json(*readWholeFile(GAME_FIXTURES_DIR "/battle/treasure_suit.json"));
    EXPECT_EQ(built.getPath({"roleData", "cards", 1, 3, "treasureSuitSkillId"}), Value(20))
        << "hero 2 stands in place 3";
}

}  // namespace
