/*
 * Checks which part of its sprite a bar timer shows for a midpoint, a change rate and a
 * percentage, and that an action can move the percentage over time.
 */
#include "engine/progress_timer.h"

#include <gtest/gtest.h>

#include "base/json.h"
#include "engine/actions.h"
#include "presentation_fixture.h"

namespace {

using engine::ProgressTimer;
using engine::Rect;
using engine::Vec2;

class ProgressTimerTest : public PresentationFixture {};

TEST_F(ProgressTimerTest, ABarFillsFromItsMidpointAlongItsRate) {
    // The sprite gets its 200 by 20 size from this entry, so the manifest is loaded before the
    // sprite is created.
    auto doc = jsonDecode(R"({"pictures": {"bar.png": [200, 20]}})");
    ASSERT_TRUE(engine::ResourceManifest::instance().loadFromValue(*doc));
    auto t = ProgressTimer::create(engine::Sprite::create("bar.png"));
    t->setType(ProgressTimer::Type::Bar);
    struct Case {
        Vec2 midpoint;
        Vec2 rate;
        double percent;
        Rect shown;
    };
    // The rate picks the axis that shrinks, and the midpoint places what is left: 25 percent of
    // 200 is 50 wide, and midpoint x 1 puts it at 1 * (200 - 50) = 150. An axis with rate 0 stays
    // full.
    const Case cases[] = {
        {{0, 0.5}, {1, 0}, 25, {0, 0, 50, 20}},      // the default: from the left
        {{1, 0.5}, {1, 0}, 25, {150, 0, 50, 20}},    // from the right
        {{0.5, 0.5}, {1, 0}, 50, {50, 0, 100, 20}},  // from the middle out
        {{0, 0}, {0, 1}, 50, {0, 0, 200, 10}},       // upwards
        {{0, 0.5}, {1, 0}, 140, {0, 0, 200, 20}},    // clamped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        t->setMidpoint(c.midpoint);
        t->setBarChangeRate(c.rate);
        t->setPercentage(c.percent);
        EXPECT_EQ(t->getShownRect(), c.shown);
    }
    // A progress action drives it on the clock.
    t->setPercentage(0);
    scene().addChild(t);
    t->runAction(engine::actions::progressTo(0.5, 80));
    // The 30 frames must cover the action's half second for it to end on exactly 80.
    director().runFrames(30);
    EXPECT_DOUBLE_EQ(t->getPercentage(), 80);
}

}  // namespace
