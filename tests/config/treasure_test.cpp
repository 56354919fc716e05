#include "config/treasure.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "base/json.h"
#include "base/number.h"
#include "config/row_index.h"
#include "store_fixture.h"

namespace {

// An object from number keys to rows or records.
Value json(std::string_view text) {
    return fixture::table(text);
}

// The amounts of a bonus as "attr:amount" in their order, amounts in the 17-digit form.
std::string amounts(const config::TreasureBonus& b) {
    std::string out;
    for (const config::AttrAmount& a : b.amounts)
        out += a.attrId.describe() + ":" + numberToText(a.amount) + " ";
    return out;
}

TEST(TreasureRules, BandOfALevel) {
    const std::pair<int64_t, int64_t> cases[] = {{-3, 10}, {0, 10},  {1, 10},  {10, 10},
                                                 {11, 20}, {20, 20}, {21, 30}, {200, 200}};
    for (auto [level, band] : cases)
        EXPECT_EQ(config::treasureBandKey(level), band) << level;
}

TEST(TreasureRules, OnlyTheId100GrantsASkill) {
    EXPECT_TRUE(config::treasureSuitGrantsSkill(Value(100)));
    EXPECT_TRUE(config::treasureSuitGrantsSkill(Value(100.0)));
    for (const Value& id : {Value(99), Value(101), Value(7), Value("100"), Value()})
        EXPECT_FALSE(config::treasureSuitGrantsSkill(id)) << id.describe();
}

TEST(TreasureRules, MasterRowInForce) {
    Value rows = json(R"({"1": {"level": 10, "attr1": 4}, "2": {"level": 20, "attr1": 5},
                          "3": {"level": 30, "attr1": 6}, "5": {"level": 50, "attr1": 8}})");
    const std::pair<int64_t, int64_t> cases[] = {{0, 0},  {9, 0},  {10, 4},
                                                 {25, 5}, {35, 6}, {999, 6}};
    for (auto [lowest, attr] : cases) {
        SCOPED_TRACE(lowest);
        // The walk stops at the missing row 4, so row 5 is never in force.
        EXPECT_EQ(config::treasureMasterRow(rows, lowest).getInt("attr1"), attr);
    }
    Value noLevel = json(R"({"1": {"level": 10, "attr1": 4}, "2": {"attr1": 5}})");
    EXPECT_EQ(config::treasureMasterRow(noLevel, 90).getInt("attr1"), 4);
}

TEST(TreasureRules, SuitBonusesByPiecesWorn) {
    Value row = json(R"({"suit2Id": 7, "suit2Value": 110, "suit4Id": 100})");
    const std::pair<int64_t, const char*> cases[] = {
        {0, ""}, {1, ""}, {2, "7=110 "}, {3, "7=110 "}, {4, "7=110 100=0 "}, {5, "7=110 "}};
    for (auto [pieces, expected] : cases) {
        std::string got;
        for (const config::SuitBonus& b : config::treasureSuitBonuses(row, pieces))
            got += b.id.describe() + "=" + b.value.describe() + " ";
        EXPECT_EQ(got, expected) << pieces;
    }
}

// Treasure 1: attribute 5 from 10, bands gaining 1, 2 and 4 a level; treasure 2: two attributes,
// band 20 missing; treasure 3 of suit 1 at the stars of its star rows; 4 without a suit.
class HeroTreasures : public ::testing::Test {
protected:
    HeroTreasures() {
        tables_.treasure = json(R"({
            "1": {"attr1": 5, "attr1BaseVlaue": 10, "suitId": 1},
            "2": {"attr1": 9, "attr1BaseVlaue": 0.8, "attr2": 4, "suitId": 1},
            "3": {"attr1": 7, "attr1BaseVlaue": 22.66, "suitId": 1},
            "4": {"attr1": 5}})");
        tables_.strengthen = config::indexRows(json(R"({
            "1": {"id": 1, "levelMax": 10, "attr1Up": 1},
            "2": {"id": 1, "levelMax": 20, "attr1Up": 2},
            "3": {"id": 1, "levelMax": 30, "attr1Up": 4},
            "4": {"id": 1, "levelMax": 25, "attr1Up": 1000},
            "5": {"id": 2, "levelMax": 10, "attr1Up": 0.02, "attr2Up": 3},
            "6": {"id": 2, "levelMax": 30, "attr1Up": 0.04, "attr2Up": 5}})"),
                                               {{"id"}, {"levelMax"}});
        tables_.star = config::indexRows(json(R"({
            "1": {"id": 3, "star": 1, "upValue": 3},
            "2": {"id": 3, "star": 2},
            "3": {"id": 1, "star": 2, "upValue": 50}})"),
                                         {{"id"}, {"star"}});
        tables_.suit = config::indexRows(json(R"({
            "1": {"id": 1, "star": 0, "suit2Id": 8, "suit2Value": 30, "suit4Id": 100,
                  "suit4Value": 21},
            "2": {"id": 1, "star": 1, "suit2Id": 8, "suit2Value": 40},
            "3": {"id": 0, "star": 0, "suit2Id": 8, "suit2Value": 5000}})"),
                                         {{"id"}, {"star"}});
        tables_.master = json(R"({"1": {"level": 10, "attr1": 4, "attr1Value": 160,
                                        "attr2": 55, "attr2Value": 1},
                                  "2": {"level": 20, "attr1": 4, "attr1Value": 260}})");
    }

    config::TreasureBonus bonus(const char* records) const { return bonus(json(records)); }
    config::TreasureBonus bonus(const Value& records) const {
        return config::treasureHeroBonus(records, tables_);
    }

    config::TreasureTables tables_;
};

// One worn treasure: its strengthening, band by band, then its star.
TEST_F(HeroTreasures, ValuesOfOneTreasure) {
    struct Case {
        const char* records;
        const char* amounts;
    };
    const Case cases[] = {
        // Level 1: one step of band 10; level 0: none.
        {R"({"9": [1, 1]})", "5:11 "},
        {R"({"9": [0, 1]})", "5:10 "},
        // Band 10 whole at 10; from 11 the levels count at band 20's rate.
        {R"({"9": [10, 1]})", "5:20 4:160 55:1 "},
        {R"({"9": [11, 1]})", "5:22 4:160 55:1 "},
        {R"({"9": [21, 1]})", "5:44 4:260 "},
        // The row keyed 25 is no band; band 20 of treasure 2 is missing and adds nothing.
        {R"({"9": [30, 1]})", "5:80 4:260 "},
        {R"({"9": [25, 2]})", "9:1.2 4:55 4:260 "},
        // A star: 22.66 x 1.03 = 23.3398, cut to 23.33; 11 x 1.5.
        {R"({"9": [0, 3, 0, 1]})", "7:23.33 "},
        {R"({"9": [1, 1, 0, 2]})", "5:16.5 "},
        // Star 0, a star row without upValue, or no star row: no factor.
        {R"({"9": [0, 3, 0, 0]})", "7:22.66 "},
        {R"({"9": [0, 3, 0, 2]})", "7:22.66 "},
        {R"({"9": [0, 3, 0, 4]})", "7:22.66 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.records);
        EXPECT_EQ(amounts(bonus(c.records)), c.amounts);
    }
    // No level counts as level 1.
    Value noLevel = makeMap({{9, makeMap({{2, 1}})}});
    EXPECT_EQ(amounts(bonus(noLevel)), "5:11 ");
}

TEST_F(HeroTreasures, MasterFollowsTheLowestLevelAndSuitsTheLowestStar) {
    // Instance ids in ascending order; the master row of the lowest level, 12; suit 1 with three
    // pieces at stars 1, 1 and 2 takes its star-1 row, the 2-piece bonus only.
    config::TreasureBonus three = bonus(R"({"30": [12, 3, 0, 2], "7": [15, 1, 0, 1],
                                            "12": [40, 2, 0, 1]})");
    EXPECT_EQ(amounts(three), "5:30 9:1.4 4:80 7:22.66 4:160 55:1 8:40 ");
    EXPECT_FALSE(three.suitSkillId);

    // Four pieces at star 0: both bonuses, the 4-piece one a skill. A record without a treasure
    // row neither counts as a piece nor lowers the master's level.
    config::TreasureBonus four = bonus(R"({"1": [10, 1], "2": [10, 2], "3": [10, 3],
                                           "4": [10, 3], "5": [1, 77]})");
    EXPECT_EQ(amounts(four), "5:20 9:1 4:30 7:22.66 7:22.66 4:160 55:1 8:30 ");
    ASSERT_TRUE(four.suitSkillId);
    EXPECT_EQ(*four.suitSkillId, Value(21));

    // Pieces without a suit id form suit 0; a single piece of a suit adds no suit bonus.
    EXPECT_EQ(amounts(bonus(R"({"1": [1, 4], "2": [1, 4]})")), "5:0 5:0 8:5000 ");
    EXPECT_EQ(amounts(bonus(R"({"1": [1, 4], "2": [1, 1]})")), "5:0 5:11 ");
    EXPECT_TRUE(amounts(bonus("{}")).empty());
}

TEST_F(HeroTreasures, WornSuitsForTheScreens) {
    auto suits = config::treasureWornSuits(
        json(R"({"1": [5, 3, 0, 4], "2": [5, 2, 0, 2], "3": [1, 4], "4": [1, 99]})"),
        tables_.treasure);
    ASSERT_EQ(suits.size(), 2u);
    EXPECT_EQ(suits[1].pieces, 2);
    EXPECT_EQ(suits[1].star, 2);
    EXPECT_EQ(suits[0].pieces, 1);
    EXPECT_EQ(suits[0].star, 0);
}

// The screens sum the gains level by level and raise by the star factor unrounded; the bonus
// multiplies each band's rate by its levels and cuts to two decimals. Treasure 2 from 0.8 gains
// 0.02 (and 3) a level in band 10 and 0.04 (and 5) in band 30, band 20 missing; its star 1 gives
// 3 percent.
TEST_F(HeroTreasures, ShownValuesSumTheLevelsAndTheBonusMultipliesTheBands) {
    tables_.star.set(2, makeMap({{1, makeMap({{"upValue", 3}})}}));
    const Value row = tables_.treasure.get(2);
    const Value bands = tables_.strengthen.get(2);
    const struct {
        int64_t level;
        int64_t star;
        double shown;       // within 1e-9
        double calculated;  // to the bit
        double second;
    } cases[] = {
        {0, 0, 0.8, 0.8, 0},
        {0, 1, 0.8 * 1.03, 0.82, 0},
        {12, 0, 1.0, 0.8 + 0.02 * 10.0, 30},
        {12, 1, 1.03, 1.03, 30 * 1.03},
        {22, 0, 1.08, (0.8 + 0.02 * 10.0) + 0.04 * 2.0, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " star " + std::to_string(c.star));
        const std::array<double, 2> shown =
            config::treasureShownValues(row, bands, tables_.star.get(2).get(c.star), c.level);
        EXPECT_NEAR(shown[0], c.shown, 1e-9);
        EXPECT_NEAR(shown[1], c.second, 1e-9);
        const Value records = makeMap({{9, makeList({c.level, 2, 0, c.star})}});
        const config::TreasureBonus bonus = config::treasureHeroBonus(records, tables_);
        ASSERT_FALSE(bonus.amounts.empty());
        EXPECT_EQ(bonus.amounts[0].amount, c.calculated);
    }
}

// The strengthen cap is player level times the row's multiplier; the tip names ceil(L / 2 + 0.5)
// whatever the multiplier, and the single step costs what the band of the current level asks.
TEST(TreasureRules, StrengthenCapTipLevelAndStepCost) {
    const struct {
        int64_t level;
        const char* row;
        int64_t playerLevel;
        bool allowed;
        int64_t tipLevel;
    } cases[] = {
        {40, R"({"strengthenLevel": 2})", 20, false, 21},
        {39, R"({"strengthenLevel": 2})", 20, true, 20},
        {0, R"({"strengthenLevel": 2})", 0, false, 1},
        {5, R"({"strengthenLevel": 3})", 2, true, 3},
        {6, R"({"strengthenLevel": 3})", 2, false, 4},
        {1, R"({})", 90, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " " + c.row + " at player level " +
                     std::to_string(c.playerLevel));
        auto row = jsonDecode(c.row);
        ASSERT_TRUE(row);
        EXPECT_EQ(config::treasureStrengthenAllowed(c.level, *row, c.playerLevel), c.allowed);
        EXPECT_EQ(config::treasureStrengthenTipLevel(c.level), c.tipLevel);
    }

    Value bands = json(R"({"10": {"cost": [10001, 1000]}, "20": {"cost": [10001, 2000]},
                           "30": {"attr1Up": 1}, "40": {"cost": [10001]},
                           "50": {"cost": ["silver", 5000]}})");
    const std::pair<int64_t, double> costs[] = {{0, 1000}, {1, 1000}, {10, 1000}, {11, 2000}};
    for (auto [level, amount] : costs) {
        SCOPED_TRACE(level);
        std::optional<config::TreasureCost> cost = config::treasureStepCost(bands, level);
        ASSERT_TRUE(cost);
        EXPECT_EQ(cost->id, Value(10001));
        EXPECT_EQ(cost->amount, amount);
    }
    // No row, a row without a cost, a cost that is no {id, amount}: nothing to show or send.
    for (int64_t level : {25, 35, 45, 61})
        EXPECT_FALSE(config::treasureStepCost(bands, level)) << level;
}

TEST(TreasureRules, StarUpNeedsTheNextRowItsLevelAndEveryCostPair) {
    Value stars = json(R"({"0": {"needLevel": 0, "upValue": 0},
        "1": {"needLevel": 100, "cost": [[50013, 30], [10001, 100000]]},
        "2": {"needLevel": 110, "cost": [[50013, 60], [10001, 200000]]},
        "3": {"needLevel": 120, "cost": [[50013, 90], 10001]},
        "4": {"needLevel": 130},
        "5": {"needLevel": 0, "cost": [[50013, 1]]},
        "6": {"needLevel": 0, "cost": [[50013, 1]]}})");
    using config::StarUpBlock;
    const struct {
        int64_t star;
        int64_t level;
        double fragments;
        StarUpBlock block;
        int64_t shortId;
    } cases[] = {
        {0, 100, 30, StarUpBlock::None, 0},
        {0, 99, 30, StarUpBlock::LevelTooLow, 0},
        {0, 100, 29, StarUpBlock::CostShort, 50013},
        {1, 110, 60, StarUpBlock::CostShort, 10001},
        {2, 120, 999, StarUpBlock::BadCost, 0},
        {3, 130, 999, StarUpBlock::BadCost, 0},
        {4, 999, 999, StarUpBlock::None, 0},
        // The highest star ends the road even where a row above it stands.
        {5, 999, 999, StarUpBlock::NoNextStar, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("star " + std::to_string(c.star) + " level " + std::to_string(c.level));
        const double silver = c.star == 1 ? 199999 : 1e9;
        const config::StarUpCheck check = config::treasureStarUpCheck(
            stars, c.star, c.level,
            [&](const Value& id) { return id == Value(50013) ? c.fragments : silver; });
        EXPECT_EQ(check.block, c.block);
        if (c.shortId) {
            EXPECT_EQ(check.shortId, Value(c.shortId));
        }
        EXPECT_EQ(check.nextRow.isTable(), c.block != StarUpBlock::NoNextStar);
    }
    // A treasure without star rows cannot rise.
    EXPECT_EQ(config::treasureStarUpCheck(Value(), 0, 999, [](const Value&) { return 1e9; }).block,
              StarUpBlock::NoNextStar);
}

}  // namespace

namespace {

// Strengthen bands of silver 10001 at 1000 times the band number, and a gold band 60.
Value planBands() {
    Value bands = makeTable();
    for (int64_t band = 1; band <= 20; ++band)
        bands.set(band * 10,
                  makeMap({{"cost", makeList({band == 6 ? 10002 : 10001, band * 1000})}}));
    return bands;
}

// "level -> new level (steps x band cost)" of each plan, "=" for one that does not rise.
std::string planText(const std::vector<config::StrengthenPlan>& plans) {
    std::string out;
    for (const config::StrengthenPlan& p : plans) {
        out += std::to_string(p.level) + (p.rises ? "->" + std::to_string(p.level + p.steps) : "=");
        out += "(" + numberToText(p.cost.amount) + ") ";
    }
    return out;
}

}  // namespace

// Only the treasures of the lowest ten-level stage rise, to the next multiple of 10 or their
// cap, at the cost of the band they rise into; a capped lowest stage holds everything back.
TEST(TreasureRules, OneClickRaisesTheLowestStage) {
    const Value row = makeMap({{"strengthenLevel", 2}});
    const struct {
        std::vector<int64_t> levels;
        int64_t playerLevel;
        const char* plan;
    } cases[] = {
        {{15, 20, 31, 40}, 40, "15->20(10000) 20=(30000) 31=(36000) 40=(50000) "},
        {{20, 20}, 40, "20->30(30000) 20->30(30000) "},
        {{75}, 39, "75->78(24000) "},
        {{80, 80}, 40, "80=(0) 80=(0) "},
        {{28, 30}, 14, "28=(0) 30=(0) "},
        {{5, 55}, 40, "5->10(5000) 55=(30000) "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.levels));
        std::vector<config::StrengthenPlanInput> worn;
        for (int64_t level : c.levels)
            worn.push_back({row, planBands(), level});
        EXPECT_EQ(planText(config::treasureOneClickPlan(worn, c.playerLevel)), c.plan);
    }
    // The lowest stage at its cap while a higher stage could rise: nothing rises.
    std::vector<config::StrengthenPlanInput> held = {
        {makeMap({{"strengthenLevel", 1}}), planBands(), 20}, {row, planBands(), 35}};
    EXPECT_EQ(planText(config::treasureOneClickPlan(held, 20)), "20=(0) 35=(20000) ");
    // A row without a cost plans {0, 0} and rises nothing extra into the total.
    std::vector<config::StrengthenPlanInput> noCost = {{row, makeTable(), 3}};
    const auto plans = config::treasureOneClickPlan(noCost, 40);
    ASSERT_EQ(plans.size(), 1u);
    EXPECT_EQ(plans[0].cost.id, Value(0));
    EXPECT_EQ(plans[0].cost.amount, 0);
}

TEST(TreasureRules, OneClickTotalKeepsCurrenciesApart) {
    const Value row = makeMap({{"strengthenLevel", 2}});
    std::vector<config::StrengthenPlanInput> worn = {
        {row, planBands(), 51}, {row, planBands(), 55}, {row, planBands(), 70}};
    Value silverBands = planBands();
    silverBands.set(60, makeMap({{"cost", makeList({10001, 100})}}));
    worn.push_back({row, silverBands, 52});
    const auto total = config::treasureOneClickTotal(config::treasureOneClickPlan(worn, 60));
    ASSERT_EQ(total.size(), 2u);
    EXPECT_EQ(total[0].id, Value(10002));
    EXPECT_EQ(total[0].amount, 6000 * 9 + 6000 * 5);
    EXPECT_EQ(total[1].id, Value(10001));
    EXPECT_EQ(total[1].amount, 100 * 8);
}

// The return map: the fragments, each level's band cost from level 2, each star's cost pairs.
TEST(TreasureRules, RecastReturnsWhatWentIn) {
    const Value row = makeMap({{"composeFragmentId", 50001}, {"composeFragmentNum", 10}});
    const Value stars = json(R"({"1": {"cost": [[50013, 30], [10001, 1000]]},
                                 "2": {"cost": [[50013, 60]]}, "3": {"cost": 7}})");
    const struct {
        int64_t level, star;
        const char* amounts;
        bool bad;
    } cases[] = {
        {1, 0, "50001:10 ", false},
        {25, 0, "10001:44000 50001:10 ", false},
        {1, 2, "10001:1000 50001:10 50013:90 ", false},
        {1, 3, "10001:1000 50001:10 50013:90 ", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " star " + std::to_string(c.star));
        const config::RecastReturn r =
            config::treasureRecastReturn(row, planBands(), stars, c.level, c.star);
        std::string text;
        for (const auto& [id, amount] : r.amounts)
            text += std::to_string(id) + ":" + numberToText(amount) + " ";
        // planBands' band 10 costs 1000, 20 costs 2000, 30 costs 3000.
        EXPECT_EQ(text, c.amounts);
        EXPECT_EQ(r.badCost, c.bad);
    }
    // A strengthen cost that is not a pair is left out and noted.
    Value bands = makeTable();
    bands.set(10, makeMap({{"cost", makeList({10001})}}));
    const config::RecastReturn r = config::treasureRecastReturn(row, bands, Value(), 3, 0);
    EXPECT_TRUE(r.badCost);
    EXPECT_EQ(r.amounts.size(), 1u);
}
