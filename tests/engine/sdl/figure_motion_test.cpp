#include "engine/sdl/figure_motion.h"

#include <gtest/gtest.h>

namespace {

using engine::sdl::FigureMove;
using engine::sdl::figureMoveOf;
using engine::sdl::figurePose;

TEST(FigureMotion, AnAnimationMovesByTheKindItsNameTells) {
    const std::pair<const char*, FigureMove> cases[] = {
        {"stand", FigureMove::Breathe},    {"walk", FigureMove::Step},
        {"attack", FigureMove::Lunge},     {"skill2", FigureMove::Flash},
        {"hurt2_3", FigureMove::Shake},    {"die", FigureMove::Fall},
        {"dizziness", FigureMove::Shake},  {"celebrate", FigureMove::Flash},
        {"eff_ball_01", FigureMove::None}, {"", FigureMove::None},
    };
    for (const auto& [name, move] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(figureMoveOf(name), move);
    }
}

TEST(FigureMotion, PosesOverThePass) {
    // An attack lunges forward and is back at its end.
    EXPECT_NEAR(figurePose(FigureMove::Lunge, 0.5, 1.0).dx, 0.18, 1e-9);
    EXPECT_NEAR(figurePose(FigureMove::Lunge, 1.0, 1.0).dx, 0, 1e-9);
    // A fall turns and fades out by its end, and stays so after it.
    for (double t : {1.0, 3.0}) {
        const auto pose = figurePose(FigureMove::Fall, t, 1.0);
        EXPECT_NEAR(pose.turnDegrees, 80, 1e-9);
        EXPECT_NEAR(pose.opacity, 0, 1e-9);
    }
    EXPECT_NEAR(figurePose(FigureMove::Fall, 0.25, 1.0).opacity, 1, 1e-9);
    // Breathing stays within 2 % of the height; nothing moves a figure without a kind.
    for (double t = 0; t < 2; t += 0.1)
        EXPECT_NEAR(figurePose(FigureMove::Breathe, t, 1.0).scaleY, 1, 0.0201);
    const auto still = figurePose(FigureMove::None, 0.4, 1.0);
    EXPECT_EQ(still.dx, 0);
    EXPECT_EQ(still.scaleY, 1);
    // A pass of no length is at its end.
    EXPECT_NEAR(figurePose(FigureMove::Fall, 0, 0).opacity, 0, 1e-9);
}

}  // namespace
