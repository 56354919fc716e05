// battle-sim over the fixtures of skill-less units: the round timeline as its trace shows it; and
// over the shipped content: the sample battles with skills to their ends, the same every run.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "battle/battle_fixture.h"
#include "process_run.h"

namespace {

using battle_test::ticksFor;

// The macro is a string literal for the fixture directory. The closing slash lets the tests append
// a bare file name.
const std::string kFixtures = std::string(GAME_FIXTURES_DIR) + "/battle/";

// One trace line: its tick, the mode's fields and the number of units.
struct TickLine {
    int tick = 0;
    int round = 0;
    std::string gate;
    int fight = 0;
    double left = 0;
    int units = 0;
};

// The lines start at tick 1, so the line of tick t is at index t - 1. The tests below count on
// this when they look at the tick before an event, at index t - 2.
struct SimRun {
    std::vector<TickLine> lines;  // by tick, from 1
    std::string result;           // the JSON line
};

// Runs the simulator as a separate process with its trace on and splits the output into tick lines
// and the result. The default root is the content without skills. A failed exit is reported with
// the error text, and parsing still goes on.
SimRun runSim(const std::string& battle, const std::vector<std::string>& extra = {},
              const std::string& root = NO_SKILLS_ROOT) {
    std::vector<std::string> args{BATTLE_SIM_PATH, "--root",           root,
                                  "--battle",      kFixtures + battle, "--trace"};
    args.insert(args.end(), extra.begin(), extra.end());
    const test::ProcessRun run = test::runProcess(args, 240);
    EXPECT_EQ(run.status, 0) << run.err;
    SimRun out;
    std::istringstream in(run.out);
    for (std::string line; std::getline(in, line);) {
        // Whatever does not begin with tick= is taken as the result, and a later such line
        // replaces an earlier one, so this helper suits single runs.
        if (line.rfind("tick=", 0) != 0) {
            out.result = line;
            continue;
        }
        TickLine t;
        std::istringstream words(line);
        for (std::string w; words >> w;) {
            if (w.rfind("tick=", 0) == 0) t.tick = std::stoi(w.substr(5));
            if (w.rfind("gate=", 0) == 0) t.gate = w.substr(5);
            if (w.rfind("round=", 0) == 0) t.round = std::stoi(w.substr(6));
            if (w.rfind("fight=", 0) == 0) t.fight = std::stoi(w.substr(6));
            if (w.rfind("left=", 0) == 0) t.left = std::stod(w.substr(5));
            // Unit words are recognised by their shape, holding both a colon and a comma. A change
            // to the trace format that gave another field both signs would raise the count.
            if (w.find(':') != std::string::npos && w.find(',') != std::string::npos) ++t.units;
        }
        out.lines.push_back(t);
    }
    return out;
}

// The first tick whose line has the mode state (in that round, when given).
int firstTick(const SimRun& run, const std::string& gate, int round = 0) {
    for (const TickLine& t : run.lines)
        if (t.gate == gate && (round == 0 || t.round == round)) return t.tick;
    // No such tick gives -1. Callers have to rule that out before they turn the result into an
    // index.
    return -1;
}

// The JSON line of a run over the shipped content, without the trace.
std::string resultLine(const std::string& battle, const std::vector<std::string>& extra) {
    std::vector<std::string> args{BATTLE_SIM_PATH, "--root", SHIPPED_ROOT, "--battle",
                                  kFixtures + battle};
    args.insert(args.end(), extra.begin(), extra.end());
    const test::ProcessRun run = test::runProcess(args, 240);
    EXPECT_EQ(run.status, 0) << run.err;
    // The whole output is returned with its line break, so two equal runs can be compared with the
    // line written twice.
    return run.out;
}

TEST(BattleSimRun, UnitsAreQueuedOnePerTickAndTheFightBeginsTwoSecondsAfterTheRoundStart) {
    const SimRun run = runSim("units_without_skills.json", {"--ticks", "200"});
    ASSERT_EQ(run.lines.size(), 200u);
    // One unit joins per tick, so tick 1 shows one and tick 4 shows all four, and the mode stays
    // in newRound until they are in.
    for (int tick = 1; tick <= 4; ++tick) {
        EXPECT_EQ(run.lines[static_cast<size_t>(tick - 1)].units, tick);
        EXPECT_EQ(run.lines[static_cast<size_t>(tick - 1)].gate, "newRound");
    }
    const int roundStart = firstTick(run, "newRoundStart");
    EXPECT_EQ(roundStart, 5) << "the tick after the last unit";
    // The wait is counted from the tick of the round start: the flag is still 0 on the line before
    // this tick and 1 on its own line.
    const int fight = roundStart + ticksFor(2000);
    EXPECT_EQ(run.lines[static_cast<size_t>(fight - 2)].fight, 0);
    EXPECT_EQ(run.lines[static_cast<size_t>(fight - 1)].fight, 1);
}

TEST(BattleSimRun, TimeRunsOutAtTheModesBattleTimeWithFail) {
    const SimRun run = runSim("units_without_skills.json");
    const int roundStart = firstTick(run, "newRoundStart");
    const int end = firstTick(run, "battleEnd");
    // The countdown already loses a tick's time on the round start's own tick, so the end comes
    // one tick earlier than a timer that begins on the next tick.
    EXPECT_EQ(end, roundStart + ticksFor(180000) - 1) << "the round start's tick counts";
    // Keeps the two lookups below inside the list, also when no battleEnd was found and end is -1.
    ASSERT_GE(end, 2);
    EXPECT_LE(run.lines[static_cast<size_t>(end - 1)].left, 0);
    EXPECT_GT(run.lines[static_cast<size_t>(end - 2)].left, 0);
    EXPECT_NE(run.result.find(R"("result":"fail")"), std::string::npos) << run.result;
}

TEST(BattleSimRun, AWaveWithoutEnemiesIsWonFiveSecondsAfterTheRoundStart) {
    const SimRun run = runSim("units_without_enemies.json");
    const int roundStart = firstTick(run, "newRoundStart");
    // Tick 3 follows from the same queue: two units on ticks 1 and 2, then the start.
    EXPECT_EQ(roundStart, 3);
    EXPECT_EQ(firstTick(run, "battleEnd"), roundStart + ticksFor(5000));
    EXPECT_NE(run.result.find(R"("result":"win")"), std::string::npos) << run.result;
}

TEST(BattleSimRun, SampleBattlesRunToTheirEndsAlikeInEveryRunViewAndFrameRate) {
    struct Case {
        const char* battle;
        const char* outcome;  // the start of the JSON line
    };
    const Case cases[] = {
        {"arena_3v3.json", R"({"result":"win","star":0,)"},
        {"arena_6v6.json", R"({"result":"fail","star":0,)"},
        {"story_3_waves.json", R"({"result":"win","star":2,)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.battle);
        // The plain run is the reference. The full line is compared with the variants, so a
        // difference in any field shows, not just one in the winner or the stars.
        const std::string line = resultLine(c.battle, {});
        EXPECT_EQ(line.rfind(c.outcome, 0), 0u) << line;
        // Both runs happen in one process, so state left behind by the first battle would make the
        // second line differ.
        EXPECT_EQ(resultLine(c.battle, {"--runs", "2"}), line + line) << "a second run alike";
        EXPECT_EQ(resultLine(c.battle, {"--view", "recording"}), line) << "with a view";
        EXPECT_EQ(resultLine(c.battle, {"--fps", "30"}), line) << "two ticks a frame";
    }
}

TEST(BattleSimRun, TimingGoesToStandardErrorAndLeavesTheLinesAsTheyWere) {
    const std::vector<std::string> args{
        BATTLE_SIM_PATH, "--root", SHIPPED_ROOT, "--battle", kFixtures + "arena_3v3.json",
        "--runs",        "2",      "--timing"};
    const test::ProcessRun run = test::runProcess(args, 240);
    ASSERT_EQ(run.status, 0) << run.err;
    // Timings differ from run to run. Were they on standard output, lines from equal battles could
    // no longer be compared.
    EXPECT_EQ(run.out, resultLine("arena_3v3.json", {"--runs", "2"}));
    // The pattern fixes the names and the order of the three timings but not their values, and it
    // must match at the end of the error output.
    static const std::regex kTiming(
        R"(battle-sim: load [0-9.]+ ms, battles [0-9.]+ ms, digest [0-9.]+ ms\n$)");
    EXPECT_TRUE(std::regex_search(run.err, kTiming)) << run.err;
}

TEST(BattleSimRun, AStoryBattleAdvancesItsWavesAndCountsItsStarsByOwnDeaths) {
    const SimRun run = runSim("story_3_waves.json", {}, SHIPPED_ROOT);
    ASSERT_FALSE(run.lines.empty());
    for (int round : {2, 3}) {
        SCOPED_TRACE(round);
        // The round end is detected in the round before; curRound counts on at once.
        const int detected = firstTick(run, "roundEnd", round);
        ASSERT_GT(detected, 0);
        // The line before the detection still has the old round number, so the state and the
        // number change on the same tick.
        EXPECT_EQ(run.lines[static_cast<size_t>(detected - 2)].round, round - 1);
        // 200 ms to the round-end clear-up, then 1200 ms to the next round, each timer summing
        // its own ticks.
        EXPECT_EQ(firstTick(run, "newRound", round), detected + ticksFor(200) + ticksFor(1200))
            << "the next round 1400 ms after the detection";
    }
    // Asking for round 3 matters: a battle that ended in an earlier wave would give -1 here.
    EXPECT_GT(firstTick(run, "battleEnd", 3), 0) << "won in the last round";
    EXPECT_EQ(run.lines.back().units, 2) << "one own hero fell";
    EXPECT_NE(run.result.find(R"("result":"win","star":2)"), std::string::npos) << run.result;
}

}  // namespace
