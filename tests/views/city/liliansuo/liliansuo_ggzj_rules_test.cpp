// The chaos trial's rules over a run record: what each place shows, the open area and scroll
// point, the kept scroll distance, the sweep's counts and prices, and the box lookup.

#include "views/city/liliansuo/liliansuo_ggzj_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using liliansuo::ChestLook;
using liliansuo::PortraitLook;

// Bandits at 13 to 15 appear after chests 3, 6 and 9 and leave at 6, 9 and 12.
Value rows(int64_t b13 = 3, int64_t b14 = 6, int64_t b15 = 9) {
    Value t = makeTable();
    for (int64_t n = 1; n <= 12; ++n)
        t.set(Value(n), makeMap({{"mountainBandit", 0}}));
    const int64_t before[] = {b13, b14, b15};
    for (int64_t n = 13; n <= 15; ++n)
        t.set(Value(n), makeMap({{"mountainBandit", 1},
                                 {"beforeInstance", before[n - 13]},
                                 {"closeInstance", before[n - 13] + 3}}));
    return t;
}

Value record(const Value& enemyIdx, const Value& rewardLine, const Value& kill = makeTable()) {
    Value r = makeMap({{"rewardLine", rewardLine}, {"kill", kill}});
    r.set("enemyIdx", enemyIdx);
    return r;
}

// The local flag as the store gives it back: bandit place (a number) -> 1.
Value spokenBy(int64_t place) {
    Value t = makeTable();
    t.set(Value(place), Value(1));
    return t;
}

TEST(ChaosRunLook, RegularPlacesFollowProgressAndClaimedChests) {
    struct Case {
        const char* name;
        Value record;
        int64_t current;
        // Looks of places 1 to 5 and 12.
        std::vector<std::pair<int64_t, std::pair<PortraitLook, ChestLook>>> looks;
    };
    const auto S = PortraitLook::Stone;
    const auto C = PortraitLook::Current;
    const auto I = PortraitLook::Inactive;
    const Case cases[] = {
        {"fresh run",
         record(0, makeTable()),
         1,
         {{1, {C, ChestLook::Closed}}, {2, {I, ChestLook::Closed}}, {12, {I, ChestLook::Closed}}}},
        {"missing enemyIdx counts 0",
         makeMap({{"rewardLine", makeTable()}}),
         1,
         {{1, {C, ChestLook::Closed}}}},
        {"three beaten, chest 3 waiting",
         record(3, makeList({1, 2})),
         3,
         {{2, {S, ChestLook::Opened}}, {3, {S, ChestLook::Ready}}, {4, {I, ChestLook::Closed}}}},
        {"three beaten, chest 3 claimed",
         record(3, makeList({1, 2, 3})),
         4,
         {{3, {S, ChestLook::Opened}}, {4, {C, ChestLook::Closed}}, {5, {I, ChestLook::Closed}}}},
        {"the end, all claimed",
         record(12, makeList({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})),
         13,
         {{1, {S, ChestLook::Opened}}, {12, {S, ChestLook::Opened}}}},
        {"rewardLine no list counts empty",
         record(2, Value("1,2")),
         2,
         {{1, {S, ChestLook::Opened}}, {2, {S, ChestLook::Ready}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const liliansuo::RunLook look = liliansuo::chaosRunLook(c.record, rows(), makeTable());
        EXPECT_EQ(look.current, c.current);
        for (const auto& [place, expected] : c.looks) {
            SCOPED_TRACE(place);
            EXPECT_EQ(look.at(place).portrait, expected.first);
            EXPECT_EQ(look.at(place).chest, expected.second);
        }
    }
}

TEST(ChaosRunLook, BanditsShowForTheirStretchAndTheirChestAfterTheyAreBeaten) {
    struct Case {
        const char* name;
        Value record;
        Value spoken;
        bool shown;
        bool bubble;
        ChestLook chest;
    };
    const Case cases[] = {
        {"chest 3 not claimed", record(3, makeList({1, 2})), makeTable(), false, false,
         ChestLook::Hidden},
        {"chest 3 claimed", record(3, makeList({1, 2, 3})), makeTable(), true, true,
         ChestLook::Hidden},
        {"already spoke", record(4, makeList({1, 2, 3})), spokenBy(13), true, false,
         ChestLook::Hidden},
        {"closeInstance reached", record(6, makeList({1, 2, 3, 4, 5})), makeTable(), false, false,
         ChestLook::Hidden},
        {"beaten, chest waiting, past closeInstance",
         record(7, makeList({1, 2, 3}), makeList({13})), makeTable(), false, false,
         ChestLook::Ready},
        {"beaten, chest claimed", record(5, makeList({1, 2, 3, 13}), makeList({13})), makeTable(),
         false, false, ChestLook::Opened},
        {"kill no list counts empty", record(4, makeList({1, 2, 3}), Value(13)), makeTable(), true,
         true, ChestLook::Hidden},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const liliansuo::RunLook look = liliansuo::chaosRunLook(c.record, rows(), c.spoken);
        const liliansuo::PlaceLook& p = look.at(13);
        EXPECT_EQ(p.banditShown, c.shown);
        EXPECT_EQ(p.bubble, c.bubble);
        EXPECT_EQ(p.chest, c.chest);
    }
}

TEST(ChaosMap, AreaScrollPointAndContentWidthFollowProgress) {
    struct Case {
        int64_t e;
        int area;
        int64_t point;
    };
    for (const Case& c : {Case{0, 1, 4}, Case{2, 1, 4}, Case{3, 2, 4}, Case{4, 2, 6}, Case{5, 2, 6},
                          Case{6, 3, 9}, Case{8, 3, 9}, Case{9, 4, 12}, Case{12, 4, 12}}) {
        SCOPED_TRACE(c.e);
        EXPECT_EQ(liliansuo::chaosArea(c.e), c.area);
        EXPECT_EQ(liliansuo::chaosScrollPoint(c.e), c.point);
    }
    const std::array<double, 3> ends{1260, 2760, 4260};
    EXPECT_EQ(liliansuo::chaosContentWidth(1, ends, 6210, 0), 1360);
    EXPECT_EQ(liliansuo::chaosContentWidth(2, ends, 6210, 0), 2860);
    EXPECT_EQ(liliansuo::chaosContentWidth(3, ends, 6210, 0), 4360);
    EXPECT_EQ(liliansuo::chaosContentWidth(4, ends, 6210, 40), 6250);
}

TEST(ChaosMap, AResizeKeepsTheScrolledDistance) {
    // 500 scrolled of 2860 content in a 1920 view: 500 / 940; in 4360: 500 / 2440.
    EXPECT_DOUBLE_EQ(liliansuo::keptScrollPercent(500, 2860, 1920), 500.0 / 940 * 100);
    EXPECT_DOUBLE_EQ(liliansuo::keptScrollPercent(500, 4360, 1920), 500.0 / 2440 * 100);
    EXPECT_EQ(liliansuo::keptScrollPercent(500, 1920, 1920), 0);
    EXPECT_EQ(liliansuo::keptScrollPercent(0, 1360, 1920), 0);
}

TEST(ChaosMap, TheBubbleDrawsOneOfThreeTexts) {
    for (const auto& [r, n] :
         {std::pair{0.0, 1}, {0.33, 1}, {0.34, 2}, {0.66, 2}, {0.67, 3}, {0.9999, 3}}) {
        SCOPED_TRACE(r);
        EXPECT_EQ(liliansuo::chaosBubbleNumber(r), n);
    }
}

TEST(ChaosSweep, CountsOfReachBanditsPassedAndBoxes) {
    struct Case {
        const char* name;
        int64_t e, l, a;
        Value rows;
        int64_t reach, bandits, passed, boxes;
        bool nothing;
    };
    const Case cases[] = {
        {"fresh run after a full one", 0, 12, 3, rows(4, 7, 10), 9, 2, 0, 11, false},
        {"progress reached the reach", 9, 12, 3, rows(4, 7, 10), 9, 2, 9 + 2, 0, true},
        {"no previous run", 0, 0, 3, rows(4, 7, 10), -3, 0, 0, -3, true},
        {"a bandit between E and S counts in B only", 5, 12, 3, rows(4, 7, 10), 9, 2, 6, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const liliansuo::SweepPlan p = liliansuo::chaosSweepPlan(c.e, c.l, c.a, c.rows);
        EXPECT_EQ(p.reach, c.reach);
        EXPECT_EQ(p.bandits, c.bandits);
        EXPECT_EQ(p.passed, c.passed);
        EXPECT_EQ(p.nothing, c.nothing);
        if (!c.nothing) {
            EXPECT_EQ(p.boxes, c.boxes);
        }
    }
}

TEST(ChaosSweep, OptionCostsTakeTheCurrencyOfTheThirdPrice) {
    const Value table = makeMap(
        {{"price",
          makeList({makeTable(), makeTable(), makeMap({{"10011", 20}}), makeMap({{"10011", 35}})})},
         {"allPrice", makeMap({{"10011", 150}})}});
    const liliansuo::SweepCosts costs = liliansuo::chaosSweepCosts(11, table);
    EXPECT_EQ(costs.cost[0], 0);
    EXPECT_EQ(costs.cost[1], 11 * 20);
    EXPECT_EQ(costs.cost[2], 11 * 35 + 11 * 20);
    EXPECT_EQ(costs.cost[3], 11 * 150);
    EXPECT_EQ(costs.currency, 10011);
    // Without a third price: gold, and nothing to pay for options 2 and 3.
    const liliansuo::SweepCosts bare =
        liliansuo::chaosSweepCosts(4, makeMap({{"allPrice", makeMap({{"10002", 100}})}}));
    EXPECT_EQ(bare.currency, 10002);
    EXPECT_EQ(bare.cost[1], 0);
    EXPECT_EQ(bare.cost[3], 400);
}

TEST(ChaosBox, PricesOfOneEntryAndTheBoxUnderEitherFormOfItsId) {
    EXPECT_FALSE(liliansuo::singlePrice(makeTable(), "t"));
    EXPECT_FALSE(liliansuo::singlePrice(Value(), "t"));
    EXPECT_FALSE(liliansuo::singlePrice(Value(20), "t"));
    EXPECT_FALSE(liliansuo::singlePrice(makeMap({{"10002", 20}, {"10011", 5}}), "t"));
    const auto one = liliansuo::singlePrice(makeMap({{"10011", 60}}), "t");
    ASSERT_TRUE(one);
    EXPECT_EQ(one->currency, 10011);
    EXPECT_EQ(one->amount, 60);

    Value boxes = makeTable();
    boxes.set(Value(2026010104), makeMap({{"tag", "number key"}}));
    boxes.set(Value("b7"), makeMap({{"tag", "text key"}}));
    EXPECT_EQ(liliansuo::findBox(boxes, Value("2026010104")).getString("tag"), "number key");
    EXPECT_EQ(liliansuo::findBox(boxes, Value(2026010104)).getString("tag"), "number key");
    EXPECT_EQ(liliansuo::findBox(boxes, Value("b7")).getString("tag"), "text key");
    EXPECT_TRUE(liliansuo::findBox(boxes, Value("99")).isNil());
    EXPECT_TRUE(liliansuo::findBox(boxes, Value("")).isNil());
    EXPECT_EQ(liliansuo::boxItemX(1), 95);
    EXPECT_EQ(liliansuo::boxItemX(5), 1095);
}

}  // namespace
