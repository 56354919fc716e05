/*
 * Checks the lookups, random draws and screen areas that the world boss view takes from its config
 * module. The module holds state between calls: a replaceable draw source and areas worked out
 * from the global display geometry. Each case therefore starts from a reset, and teardown puts
 * back the 1920 by 1080 geometry and clears the draw source. Where chance is involved, a case
 * installs a fixed r, so the result can be compared exactly.
 */
#include "views/city/world_boss/world_boss_config.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/json.h"
#include "settings/display.h"
#include "store_fixture.h"

namespace wbc = world_boss_config;

namespace {

// The module read afresh for each case, on the display geometry the case sets.
class WorldBossConfig : public ::testing::Test {
protected:
    void SetUp() override { wbc::reset(); }
    void TearDown() override {
        gDisplay = computeDisplayGeometry({1920, 1080});
        wbc::setDrawSource({});
        wbc::reset();
    }
};

TEST_F(WorldBossConfig, ScaleByHeight) {
    struct Case {
        Value y;
        double scale;
    };
    // Nil, text and heights up to 200 give 0.7. Above 200 the scale is (1080 - y) / 1080 with a
    // floor of 0.5: 201 gives 879 / 1080, while 600 would give 0.444 and is held at 0.5.
    const Case cases[] = {{Value(200), 0.7},          {Value(), 0.7},
                          {Value("high"), 0.7},       {Value(50), 0.7},
                          {Value(201), 879.0 / 1080}, {Value(340), 740.0 / 1080},
                          {Value(600), 0.5},          {Value(540), 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y.isNil() ? std::string("nil") : jsonEncode(c.y));
        EXPECT_NEAR(wbc::getNPCScale(c.y), c.scale, 1e-9);
    }
    EXPECT_NEAR(wbc::getNPCScale(Value(201)), 0.814, 0.001);
    EXPECT_NEAR(wbc::getNPCScale(Value(340)), 0.685, 0.001);
}

TEST_F(WorldBossConfig, TeamSizeGrowsWithTodaysKillsUpToSix) {
    // The size is 3 plus the kills, and the kills count from 0 to 6: 4 gives 7, 11 counts as 6 and
    // gives 9, and -2 counts as 0.
    const std::pair<int64_t, int64_t> cases[] = {{0, 3}, {4, 7}, {6, 9}, {11, 9}, {-2, 3}};
    for (auto [kills, heroes] : cases) {
        SCOPED_TRACE(kills);
        EXPECT_EQ(wbc::teamSize(kills), heroes);
    }
}

TEST_F(WorldBossConfig, InstanceByWeather) {
    // Weathers 3 and 7 are added to 90000. A nil weather is treated as 1, whereas 0 and 8 fall
    // back to plain 90000, so nil and 0 must not be merged.
    EXPECT_EQ(wbc::instanceOfWeather(Value(3)), 90003);
    EXPECT_EQ(wbc::instanceOfWeather(Value()), 90001);
    EXPECT_EQ(wbc::instanceOfWeather(Value(7)), 90007);
    EXPECT_EQ(wbc::instanceOfWeather(Value(8)), 90000);
    EXPECT_EQ(wbc::instanceOfWeather(Value(0)), 90000);
}

TEST_F(WorldBossConfig, TitlePictureByMemberName) {
    EXPECT_EQ(wbc::titlePicture("ID2501"), "shijieboss_yq/jiuweilaixi_n.astc");
    EXPECT_EQ(wbc::bossTitlePicture(Value(2502)), "shijieboss_yq/jiuweilaixi_n.astc");
    EXPECT_EQ(wbc::titlePicture("ID0"), std::nullopt);
    EXPECT_EQ(wbc::bossTitlePicture(Value()), std::nullopt) << "no current boss looks up ID0";
    EXPECT_EQ(wbc::bossTitlePicture(Value(2503)), std::nullopt);
}

TEST_F(WorldBossConfig, DrawsOverTheWholeUnitRange) {
    struct Case {
        double r;
        int64_t a, b, result;
    };
    // The results fit a + floor(r * (b - a + 1)). From 1 to 10 at r 0.999 that is 1 + floor(9.99)
    // = 10; from 5 to 0 at r 0.01 it is 5 + floor(-0.04) = 4.
    const Case cases[] = {
        {0.0, 1, 10, 1},
        {0.999, 1, 10, 10},
        {0.5, 2, 2, 2},
        {0.999, 2, 2, 2},
        // An upper bound below the lower one: b + 1 to a - 1, a only at r = 0.
        {0.0, 5, 0, 5},
        {0.01, 5, 0, 4},
        {0.999, 5, 0, 1},
        {0.0, 5, -5, 5},
        {0.01, 5, -5, 4},
        {0.999, 5, -5, -4},
        {0.5, 5, -5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "r " << c.r << " from " << c.a << " to " << c.b);
        EXPECT_EQ(wbc::drawWith(c.r, c.a, c.b), c.result);
        wbc::setDrawSource([r = c.r] { return r; });
        EXPECT_EQ(wbc::draw(c.a, c.b), c.result);
    }
    wbc::setDrawSource({});
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(wbc::NPCCountChange(), 2);
}

TEST_F(WorldBossConfig, AreasFollowTheVisibleWidth) {
    // The margin is half the width beyond 1920, here (2400 - 1920) / 2 = 240. Waiting avatars may
    // stand that far outside both sides, from -240 to 1920 + 240 = 2160.
    const wbc::Ranges wide = wbc::rangesFor(2400);
    EXPECT_DOUBLE_EQ(wide.Wait.xMin, -240);
    EXPECT_DOUBLE_EQ(wide.Wait.xMax, 2160);
    EXPECT_DOUBLE_EQ(wide.Re1.xMin, 290);
    EXPECT_DOUBLE_EQ(wide.Re1.xMax, 960);
    EXPECT_DOUBLE_EQ(wide.Re2.xMax, 1630);
    EXPECT_DOUBLE_EQ(wide.WaitCheck.xMin, 400);
    EXPECT_DOUBLE_EQ(wide.BossCheck.xMax, 1600);
    EXPECT_DOUBLE_EQ(wide.AtkL.xMin, 920);
    EXPECT_DOUBLE_EQ(wide.AtkR.xMin, 1028) << "the right spot does not move";

    gDisplay = computeDisplayGeometry({2400, 1080});
    // The areas are kept after their first use, so new geometry takes effect only after a reset.
    wbc::reset();
    EXPECT_DOUBLE_EQ(wbc::visibleWidth(), 2400);
    EXPECT_DOUBLE_EQ(wbc::margin(), 240);
    EXPECT_DOUBLE_EQ(wbc::Range().Wait.xMin, -240);
    gDisplay = computeDisplayGeometry({1920, 1080});
    EXPECT_DOUBLE_EQ(wbc::Range().Wait.xMin, -240) << "read once, when first used";
}

TEST_F(WorldBossConfig, RobotHeroesAreTheOpenHandbookRowsInIdOrder) {
    {
        // Row 5 is closed and row 9 has no isOpen, so neither is a candidate. With 3 and 7 left, r
        // 0 draws the first and r 0.99 the last.
        fixture::ScopedStore store({{"card_handbook", R"({"7": {"isOpen": 1}, "3": {"isOpen": 1},
                                                          "5": {"isOpen": 0}, "9": {}})"}});
        EXPECT_EQ(wbc::candidateHeroes(), (std::vector<int64_t>{3, 7}));
        wbc::setDrawSource([] { return 0.0; });
        EXPECT_EQ(wbc::getRandomCardID(), 3);
        wbc::setDrawSource([] { return 0.99; });
        EXPECT_EQ(wbc::getRandomCardID(), 7);
    }
    wbc::reset();
    fixture::ScopedStore closed({{"card_handbook", R"({"5": {"isOpen": 0}})"}});
    EXPECT_EQ(wbc::getRandomCardID(), std::nullopt);
}

}  // namespace
