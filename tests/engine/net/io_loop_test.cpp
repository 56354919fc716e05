/*
 * Checks the order, timing and error handling of the loop that runs timers and posted work. The
 * cases share the single IoLoop instance, so each one leaves no timer behind. Callbacks run inside
 * poll(), called directly or through the pumped frames, and never inside callAfter() or post().
 */
#include "engine/net/io_loop.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/error_hook.h"
#include "frame_pump.h"

namespace {

using engine::IoLoop;

TEST(IoLoop, TimersFireOnFrameTimeInDueOrder) {
    auto& loop = IoLoop::instance();
    std::vector<std::string> fired;
    loop.callAfter(0.5, [&] { fired.push_back("b"); });
    loop.callAfter(0.2, [&] { fired.push_back("a"); });
    loop.callAfter(0.5, [&] { fired.push_back("c"); });  // same due time: creation order
    auto cancelled = loop.callAfter(0.3, [&] { fired.push_back("cancelled"); });
    loop.cancel(cancelled);
    // Cancelling the same id again has to be harmless.
    loop.cancel(cancelled);

    loop.poll();
    EXPECT_TRUE(fired.empty());
    // The first step reaches 0.25, past a at 0.2 only; the second reaches 0.5, where b and c fall
    // due together.
    test::pumpFrames(1, 0.25);
    EXPECT_EQ(fired, (std::vector<std::string>{"a"}));
    test::pumpFrames(1, 0.25);
    EXPECT_EQ(fired, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(loop.timerCount(), 0u);
}

TEST(IoLoop, WorkSetFromACallbackWaitsForTheNextPoll) {
    auto& loop = IoLoop::instance();
    int rearmed = 0;
    engine::IoTimerId pending = 0;
    // Sets itself again with no delay. If poll() also ran timers set during that poll, it would
    // never return.
    std::function<void()> rearm = [&] {
        ++rearmed;
        pending = loop.callAfter(0, rearm);
    };
    pending = loop.callAfter(0, rearm);
    bool posted = false;
    loop.post([&] { posted = true; });
    EXPECT_FALSE(posted);  // never inside the caller

    loop.poll();
    EXPECT_TRUE(posted);
    EXPECT_EQ(rearmed, 1);
    loop.poll();
    EXPECT_EQ(rearmed, 2);
    // The timer set last refers to locals of this test, so it must be gone from the shared loop
    // before they are.
    loop.cancel(pending);
    EXPECT_EQ(loop.timerCount(), 0u);
}

TEST(IoLoop, AThrowingCallbackIsReportedAndTheOthersRun) {
    std::vector<std::string> reports;
    auto previous = setErrorHook(
        [&](std::string_view message, std::string_view) { reports.emplace_back(message); });
    auto& loop = IoLoop::instance();
    bool after = false, postedAfter = false;
    loop.callAfter(0, [] { throw std::runtime_error("timer broke"); });
    loop.callAfter(0, [&] { after = true; });
    loop.post([] { throw std::runtime_error("post broke"); });
    loop.post([&] { postedAfter = true; });
    loop.poll();
    setErrorHook(previous);
    EXPECT_TRUE(after);
    EXPECT_TRUE(postedAfter);
    ASSERT_EQ(reports.size(), 2u);
    // Posted work runs before due timers within a poll, so its report comes first although the
    // timers were set earlier.
    EXPECT_NE(reports[0].find("post broke"), std::string::npos);
    EXPECT_NE(reports[1].find("timer broke"), std::string::npos);
}

}  // namespace
