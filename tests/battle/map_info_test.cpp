/*
 * Checks how a stage's map geometry is worked out, how withMapInfo puts it into a copy of the
 * battle record, and what the gate makes of it at init. A record that brings its own mapInfo keeps
 * it.
 */
#include "battle/map_info.h"

#include <gtest/gtest.h>

#include "battle/battle_fixture.h"

namespace {

using namespace battle_test;

class MapInfoTest : public BattleStore {};

TEST_F(MapInfoTest, TheGeometryComesFromTheDesignDataAndTheDesignWidth) {
    struct Case {
        const char* stage;
        std::optional<int64_t> rounds;
        const char* info;
    };
    // In each row the move is (totalMapWidth - 1920) / 2: for three rounds of 2400 that is (7200 -
    // 1920) / 2 = 2640. The highest round with monsters sets the round count unless one is passed
    // in, and a map without a row counts as 1920 wide.
    const Case cases[] = {
        {"{}", std::nullopt,
         R"({"mapWidth"=1920,"roundLimit"=1,"totalMapWidth"=1920,"move2NextRunDis"=0})"},
        {R"({"round3Monsters": [1], "mapRes": "map_wide"})", std::nullopt,
         R"({"mapWidth"=2400,"roundLimit"=3,"totalMapWidth"=7200,"move2NextRunDis"=2640})"},
        {R"({"round2Monsters": [1], "mapRes": "no_such_map"})", std::nullopt,
         R"({"mapWidth"=1920,"roundLimit"=2,"totalMapWidth"=3840,"move2NextRunDis"=960})"},
        {R"({"mapRes": "map_wide"})", 3,
         R"({"mapWidth"=2400,"roundLimit"=3,"totalMapWidth"=7200,"move2NextRunDis"=2640})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        EXPECT_EQ(battle::canonicalText(battle::mapInfo(json(c.stage), c.rounds)), c.info);
    }
}

TEST_F(MapInfoTest, DriversAddItOnceAndTheModeReadsIt) {
    const Value data = battleData(13, {}, {});
    const Value with = battle::withMapInfo(data);
    EXPECT_TRUE(data.get("mapInfo").isNil()) << "a copy";
    // Two rounds of 2400 make 4800, and (4800 - 1920) / 2 = 1440.
    EXPECT_EQ(with.getPath({"mapInfo", "move2NextRunDis"}), Value(1440.0));
    Value own = battleData(13, {}, {});
    own.set("mapInfo", json(R"({"mapWidth": 1920, "move2NextRunDis": 7})"));
    EXPECT_EQ(battle::withMapInfo(own).getPath({"mapInfo", "move2NextRunDis"}), Value(7));

    struct Case {
        Value data;
        double width, move;
    };
    const Case cases[] = {
        {with, 2400, 1440},
        {data, 2400, 2400},                 // only the stage's map: it moves by its width
        {battleData(12, {}, {}), 1920, 0},  // neither
    };
    for (const Case& c : cases) {
        battle::Scene s;
        s.init(c.data);
        EXPECT_EQ(s.gate->roundMapWidth, c.width);
        EXPECT_EQ(s.gate->roundBattleAreaMoveDis, c.move);
    }
}

}  // namespace
