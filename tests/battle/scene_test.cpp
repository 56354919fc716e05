#include "battle/scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>

#include "base/json.h"
#include "def/game_def.h"
#include "store_fixture.h"
#include "utils/foo/func.h"

namespace {

// A bound on update calls, so a battle that never ends fails instead of hanging.
constexpr int kWatchdogFrames = 100000;

Value json(std::string_view text) {
    auto v = jsonDecode(text);
    EXPECT_TRUE(v.ok()) << text;
    return v.ok() ? keyToNumber(*v) : Value();
}

// A wave of units with the given health each, keyed by unit id from firstId.
Value wave(std::initializer_list<double> hp, int64_t firstId) {
    Value units = makeTable();
    int64_t id = firstId;
    for (double h : hp)
        units.set(id++, makeMap({{"dataTb", makeMap({{"hp", h}, {"attack", 10}})}}));
    return units;
}

Value battleData(Value seed, std::initializer_list<double> side1,
                 std::initializer_list<double> side2) {
    Value data = makeMap({{"roleData", makeMap({{"cards", makeMap({{1, wave(side1, 1)}})}})},
                          {"roleData2", makeMap({{"cards", makeMap({{1, wave(side2, 1001)}})}})}});
    if (!seed.isNil()) data.set("randSeed", seed);
    return data;
}

// Runs a scene to its end with frames of dt ms; the number of update calls made.
int runToEnd(battle::Scene& scene, double dt) {
    int frames = 0;
    while (!scene.isBattleEnd() && frames < kWatchdogFrames) {
        scene.update(dt);
        ++frames;
    }
    EXPECT_TRUE(scene.isBattleEnd()) << "no end within the watchdog";
    return frames;
}

struct Outcome {
    int64_t ticks;
    std::string result;
    int alive1, alive2;
    bool operator<(const Outcome& o) const {
        return std::tie(ticks, result, alive1, alive2) <
               std::tie(o.ticks, o.result, o.alive1, o.alive2);
    }
    bool operator==(const Outcome&) const = default;
};

Outcome play(const Value& data, double dt = game::FRAME_TICK) {
    battle::Scene scene;
    scene.init(data);
    runToEnd(scene, dt);
    return {scene.tick(), scene.gate().result, scene.getFactionNum(1), scene.getFactionNum(2)};
}

TEST(BattleScene, SameInputSameBattleAtAnyFrameRate) {
    Value data = battleData(Value(77), {500, 800}, {600, 600, 300});
    const Outcome first = play(data);
    const double frameTimes[] = {game::FRAME_TICK, 5, 33.3, 100, 1000};
    for (double dt : frameTimes) {
        SCOPED_TRACE(dt);
        EXPECT_EQ(play(data, dt), first);
    }
    EXPECT_GE(first.ticks, 3 * game::FRAMES);
    EXPECT_LE(first.ticks, 20 * game::FRAMES);
}

TEST(BattleScene, SeedsDecideLengthAndResult) {
    std::set<Outcome> outcomes;
    std::set<std::string> results;
    for (int64_t seed : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}) {
        SCOPED_TRACE(seed);
        Outcome o = play(battleData(Value(seed), {500, 500}, {500, 500}));
        EXPECT_TRUE(o.result == "win" || o.result == "fail");
        outcomes.insert(o);
        results.insert(o.result);
    }
    EXPECT_GT(outcomes.size(), 1u);
    // Even sides: both results occur among a dozen seeds.
    EXPECT_EQ(results.size(), 2u);
}

TEST(BattleScene, StrengthWeighsTheResult) {
    struct Case {
        std::initializer_list<double> side1, side2;
        const char* expected;
    };
    const Case cases[] = {
        {{1e9}, {1}, "win"}, {{1}, {1e9, 1e9}, "fail"}, {{100}, {}, "win"},
        {{}, {100}, "fail"}, {{}, {}, "fail"},
    };
    for (const Case& c : cases) {
        for (int64_t seed : {1, 42, 1234}) {
            SCOPED_TRACE(std::string(c.expected) + " seed " + std::to_string(seed));
            EXPECT_EQ(play(battleData(Value(seed), c.side1, c.side2)).result, c.expected);
        }
    }
}

TEST(BattleScene, LivingUnitsPerSide) {
    battle::Scene scene;
    scene.init(battleData(Value(5), {100, 100}, {100, 100, 100}));
    EXPECT_EQ(scene.getFactionNum(1), 2);
    for (int side : {2, 0, 7}) {
        SCOPED_TRACE(side);
        EXPECT_EQ(scene.getFactionNum(side), 3);
    }
    runToEnd(scene, 50);
    const bool won = scene.gate().result == "win";
    // The loser's units are all down; the winner keeps at least one.
    EXPECT_EQ(scene.getFactionNum(won ? 2 : 1), 0);
    EXPECT_GE(scene.getFactionNum(won ? 1 : 2), 1);
}

TEST(BattleScene, UpdateAdvancesOnlyByPositiveTimeWhileRunning) {
    battle::Scene scene;
    scene.init(battleData(Value(9), {100}, {100}));
    const double nothing[] = {0, -5, NAN, -INFINITY};
    for (double ms : nothing) {
        SCOPED_TRACE(ms);
        scene.update(ms);
        EXPECT_EQ(scene.tick(), 0);
    }
    // Steps are whole ticks: time below one tick is kept for the next update.
    scene.update(game::FRAME_TICK / 2);
    EXPECT_EQ(scene.tick(), 0);
    scene.update(game::FRAME_TICK / 2 + 1e-9);
    EXPECT_EQ(scene.tick(), 1);

    runToEnd(scene, 1000);
    const Outcome done{scene.tick(), scene.gate().result, scene.getFactionNum(1),
                       scene.getFactionNum(2)};
    EXPECT_EQ(done.ticks, scene.endTick());
    scene.update(1e6);
    scene.update(INFINITY);
    EXPECT_EQ((Outcome{scene.tick(), scene.gate().result, scene.getFactionNum(1),
                       scene.getFactionNum(2)}),
              done);
}

TEST(BattleScene, DefaultsWithoutData) {
    battle::Scene scene;
    EXPECT_FALSE(scene.isBattleEnd());
    EXPECT_TRUE(scene.gate().result.empty());

    scene.init(makeTable());
    EXPECT_EQ(scene.gate().gateType, 100);
    EXPECT_TRUE(scene.sceneCfg().isTable() && scene.sceneCfg().asTable().empty());
    EXPECT_EQ(scene.getFactionNum(1), 0);
    EXPECT_FALSE(scene.proxy().hasView());
    EXPECT_TRUE(scene.gate().result.empty());

    // Without a seed, and with one that is not a number, the scene plays seed 1234.
    const Outcome seeded = play(battleData(Value(1234), {100}, {100}));
    EXPECT_EQ(play(battleData(Value(), {100}, {100})), seeded);
    EXPECT_EQ(play(battleData(Value("x"), {100}, {100})), seeded);
}

TEST(BattleScene, StageRowAndGateType) {
    fixture::ScopedStore store({
        {"instance", R"({"101": {"dungeonType": 0, "mapRes": "map_1"},
                         "1": {"dungeonType": 999}, "7": {"mapRes": "map_7"}})"},
    });
    struct Case {
        const char* data;
        int gateType;
        const char* mapRes;  // of sceneCfg; empty for an empty record
    };
    const Case cases[] = {
        {R"({"sceneID": 101})", 0, "map_1"},
        {R"({"instanceID": 1})", 999, ""},
        {R"({"sceneID": 101, "instanceID": 1})", 0, "map_1"},
        {R"({"sceneID": 101, "gateType": 12})", 12, "map_1"},
        {R"({"sceneID": 7})", 100, "map_7"},
        {R"({"sceneID": 555})", 100, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        battle::Scene scene;
        scene.init(json(c.data));
        EXPECT_EQ(scene.gate().gateType, c.gateType);
        EXPECT_EQ(scene.sceneCfg().getString("mapRes"), c.mapRes);
    }

    // The scene keeps copies: later changes to the row or the data do not reach it.
    Value data = battleData(Value(3), {100}, {100});
    data.set("sceneID", 101);
    battle::Scene scene;
    scene.init(data);
    tsv::commonRow("instance", 101).set("mapRes", "changed");
    data.get("roleData").get("cards").get(1).set(2, makeMap({{"dataTb", makeTable()}}));
    EXPECT_EQ(scene.sceneCfg().getString("mapRes"), "map_1");
    EXPECT_EQ(scene.getFactionNum(1), 1);
}

TEST(BattleScene, UsesTheGivenProxy) {
    Ref<ViewProxy> proxy = makeRef<ViewProxy>();
    battle::Scene scene;
    scene.init(makeTable(), proxy.get());
    EXPECT_EQ(&scene.proxy(), proxy.get());
    scene.init(makeTable());
    EXPECT_NE(&scene.proxy(), proxy.get());
}

}  // namespace
