#include "battle/timer.h"

#include <gtest/gtest.h>

#include <vector>

#include "def/game_def.h"

namespace {

using battle::CDTimer;
using battle::FuncTimer;

// Updates a timer with ticks of FRAME_TICK; the ticks (from 1) on which its over callback ran.
std::vector<int> firings(double cd, int64_t count, int ticks) {
    std::vector<int> fired;
    int now = 0;
    FuncTimer t(
        cd, [&] { fired.push_back(now); }, {}, count);
    for (now = 1; now <= ticks && !t.isOver(); ++now)
        t.update(game::FRAME_TICK);
    return fired;
}

TEST(FuncTimer, APeriodFiresOnTheFirstTickWhoseSumReachesIt) {
    struct Case {
        double cd;
        int tick;
    };
    // 60 additions of 1000/60 sum to a rounding error below 1000, so 1000 ms fires on tick 61.
    const Case cases[] = {{0, 1},     {100, 6},    {200, 13},   {800, 49},   {1000, 61}, {1200, 73},
                          {1250, 75}, {1800, 108}, {2000, 120}, {3000, 181}, {5000, 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cd);
        EXPECT_EQ(firings(c.cd, 1, 400), std::vector<int>{c.tick});
    }
}

TEST(FuncTimer, CountedPeriodsStartAgainFromZero) {
    EXPECT_EQ(firings(100, 3, 100), (std::vector<int>{6, 12, 18}));
    // A period of 0 fires on every update.
    EXPECT_EQ(firings(0, 3, 100), (std::vector<int>{1, 2, 3}));
    // The event bus's repeated checks run for the whole battle.
    EXPECT_EQ(firings(1000, 9999999, 2000).size(), 32u);
}

TEST(FuncTimer, TheUpdateCallbackRunsOnEveryUpdateBeforeTheOverCallback) {
    std::vector<std::string> calls;
    FuncTimer t(
        50, [&] { calls.push_back("over"); }, [&](double) { calls.push_back("tick"); }, 1);
    int updates = 0;
    while (!t.isOver()) {
        t.update(game::FRAME_TICK);
        ++updates;
    }
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(calls, (std::vector<std::string>{"tick", "tick", "tick", "over"}));
}

TEST(CDTimer, RestartSetCdOkAndTheCountLimit) {
    CDTimer t(300, 2);
    t.update(100);
    EXPECT_FALSE(t.isCdOk());
    t.setCdOk();
    EXPECT_TRUE(t.isCdOk());
    EXPECT_TRUE(t.canRestart());
    t.reStart();
    EXPECT_EQ(t.tick, 0);
    EXPECT_EQ(t.cd, 300) << "a restart without a period keeps the old one";
    EXPECT_EQ(t.count, 2);
    EXPECT_FALSE(t.canRestart());
    t.reStart(50);
    EXPECT_EQ(t.cd, 50);
    // Past its last period a timer reads as done whatever its time.
    EXPECT_TRUE(t.isCdOk());
    t.reset(10);
    EXPECT_EQ(t.count, 1);
    EXPECT_EQ(t.countLimit, 1);
}

}  // namespace
