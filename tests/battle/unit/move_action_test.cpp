/*
 * Checks how a timed movement turns elapsed time into a position. An action takes its start from
 * the unit when it is built or restarted, update() adds time and yields a progress from 0 to 1,
 * and getCurPos() puts that progress through the curve of the movement. The tests pin exact
 * numbers, since progress and curve shares are cut to four decimals.
 */
#include "battle/unit/move_action.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "battle/battle_fixture.h"

namespace {

using battle::MoveAction;
using battle::MoveParams;
using battle::MoveType;
using namespace battle_test;

class MoveActionTest : public BattleStore {
protected:
    void SetUp() override {
        BattleStore::SetUp();
        scene.init(battleData(10, {}, {}));
        unit = scene.gate->createRoleObjAndInit(1, heroCard(1, 1));
        ASSERT_NE(unit, nullptr);
        // Set before any action is made, because an action reads its start from the unit.
        unit->motion.curPos = {0, 0};
    }
    battle::Scene scene;
    battle::ObjectModel* unit = nullptr;
};

TEST_F(MoveActionTest, ProgressIsCutToFourDecimals) {
    // One tick is 16.666... of 1000 ms, a progress of 0.01666..., which is cut and not rounded to
    // 0.0166. Over 400 pixels that gives 6.64.
    MoveAction a(*unit, MoveType::linear, 1000, std::nullopt, {400, 0});
    a.update(game::FRAME_TICK);
    EXPECT_TRUE(a.isMoveStart());
    EXPECT_EQ(a.curPer, 0.0166);
    EXPECT_DOUBLE_EQ(a.getCurPos().x, 6.64);
    while (!a.isMoveEnd())
        a.update(game::FRAME_TICK);
    EXPECT_EQ(a.curPer, 1);
    EXPECT_EQ(a.getCurPos(), (battle::Point{400, 0})) << "the goal itself at the end";
}

// The cut is floor(v * 10^4) / 10^4 bit for bit, the sign of a zero included.
TEST(MoveCut4, IsTheFloorOfTenThousandTimesOverTenThousand) {
    const double kNan = std::numeric_limits<double>::quiet_NaN();
    // Covers values where a shortcut through integers would differ from floor: small negatives go
    // down to -0.0001, 4.6e15 times 10^4 exceeds a 64-bit integer, and NaN and infinity have no
    // integer form.
    const double cases[] = {0.0166666, 0.99999999, 1,
                            0.00001,   0.00009999, 1e-300,
                            0.0,       -0.0,       -1e-300,
                            -0.25,     -0.00001,   0.3,
                            1e12,      4.6e15,     -4.6e15,
                            1e300,     kNan,       std::numeric_limits<double>::infinity()};
    for (double v : cases) {
        SCOPED_TRACE(v);
        const double want = std::floor(v * 10000) / 10000;
        const double got = battle::moveCut4(v);
        if (std::isnan(want)) {
            EXPECT_TRUE(std::isnan(got));
        } else {
            EXPECT_EQ(got, want);
            // 0.0 and -0.0 compare equal, so the sign needs its own check.
            EXPECT_EQ(std::signbit(got), std::signbit(want));
        }
    }
}

TEST_F(MoveActionTest, CurvesMapProgressToTheShareOfTheWay) {
    struct Case {
        const char* name;
        MoveType type;
        MoveParams params;
        double progress;
        double share;
    };
    // Four control values of a cubic curve. At a half they give 0.375 * 0.39 + 0.375 * 0.77 +
    // 0.125 = 0.56.
    const MoveParams run{false, std::nullopt, {{0, 0.39, 0.77, 1}}};
    // The ease curves raise progress to the power of the rate: 0.5^4 is 0.0625, and 0.5^0.5 is
    // 0.70710..., cut to 0.7071.
    const Case cases[] = {
        {"linear", MoveType::linear, {}, 0.25, 0.25},
        {"bezier at a half", MoveType::bezier, run, 0.5, 0.56},
        {"bezier at a quarter, cut from 0.2884375", MoveType::bezier, run, 0.25, 0.2884},
        {"easeIn, rate 4 by default", MoveType::easeIn, {}, 0.5, 0.0625},
        {"easeOut, rate 0.5 by default", MoveType::easeOut, {}, 0.5, 0.7071},
        {"easeOut with its own rate", MoveType::easeOut, {false, 2, std::nullopt}, 0.5, 0.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MoveAction a(*unit, c.type, 1000, std::nullopt, {100, 0}, c.params);
        // Sets the progress directly, so the curve is tested without any rounding from the ticks.
        a.curPer = c.progress;
        EXPECT_DOUBLE_EQ(a.getCurPos().x, 100 * c.share);
    }
    EXPECT_EQ(battle::moveTypeOf("bezier"), MoveType::bezier);
    // An unknown name falls back to linear.
    EXPECT_EQ(battle::moveTypeOf("sideways"), MoveType::linear);
}

TEST_F(MoveActionTest, ADelayCostsATickAndTakesTheStartAgain) {
    // A delay of 0 is not the same as none: the first update only ends the wait, and movement
    // starts on the second.
    MoveAction a(*unit, MoveType::linear, 100, 0.0, {100, 0});
    unit->motion.curPos = {50, 0};  // moved while the action waits
    a.update(game::FRAME_TICK);
    EXPECT_FALSE(a.isMoveStart());
    EXPECT_DOUBLE_EQ(a.curTime, -game::FRAME_TICK) << "the overshoot starts the time below 0";
    EXPECT_EQ(a.startPos.x, 50);
    a.update(game::FRAME_TICK);
    EXPECT_TRUE(a.isMoveStart());
    EXPECT_EQ(a.curPer, 0);
    EXPECT_EQ(a.getCurPos().x, 50);
}

TEST_F(MoveActionTest, AHeightMovementMovesTheHeight) {
    unit->motion.curHeight = 40;
    // For a height movement the y of the goal is a height. The start comes from the unit's height
    // of 40, so the way to 140 is an offset of 100.
    MoveAction a(*unit, MoveType::linear, 100, std::nullopt, {0, 140}, {true, {}, {}});
    EXPECT_EQ(a.startPos, (battle::Point{0, 40}));
    EXPECT_EQ(a.endOffPos, (battle::Point{0, 100}));
}

TEST_F(MoveActionTest, ARestartedActionRunsAsANewOne) {
    // Used up: an eased bezier walk with a delay, run to its end, then restarted from elsewhere.
    MoveAction used(*unit, MoveType::bezier, 50, 0.0, {300, 40}, {false, 3, {{0, 0.39, 0.77, 1}}});
    while (!used.isMoveEnd())
        used.update(game::FRAME_TICK);
    // The unit moves before the restart, so a start kept from the first walk would show at once.
    unit->motion.curPos = {20, 10};
    used.restart(MoveType::easeOut, 1000, std::nullopt, {120, 10});
    MoveAction fresh(*unit, MoveType::easeOut, 1000, std::nullopt, {120, 10});
    EXPECT_FALSE(used.isMoveStart());
    EXPECT_FALSE(used.isMoveEnd());
    EXPECT_FALSE(used.delay.has_value());
    EXPECT_EQ(used.easeRate, fresh.easeRate) << "the default rate, not the old one";
    EXPECT_EQ(used.bezier, fresh.bezier);
    EXPECT_EQ(used.startPos, fresh.startPos);
    // 1000 ms last about 60 ticks, so 70 also cover the end and some updates after it.
    for (int tick = 0; tick < 70; ++tick) {
        SCOPED_TRACE(tick);
        used.update(game::FRAME_TICK);
        fresh.update(game::FRAME_TICK);
        ASSERT_EQ(used.curTime, fresh.curTime);
        ASSERT_EQ(used.getCurPos(), fresh.getCurPos());
        ASSERT_EQ(used.isMoveEnd(), fresh.isMoveEnd());
    }
}

}  // namespace
