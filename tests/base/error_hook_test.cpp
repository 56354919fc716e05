/*
 * Follows an error from a throw to the log: guard turns an exception into a message and a false
 * result, the hook in force gets that message with a trace, and the default hook logs them as one
 * block. The hook and the log sink outlive a test, so a test that swaps one keeps the old one and
 * puts it back.
 */
#include "base/error_hook.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/log.h"

namespace {

TEST(ErrorHook, ExactBlock) {
    const std::string dashes(41, '-');
    EXPECT_EQ(errorBlock("boom", "stack traceback:\n\tframe"),
              "\n" + dashes + "\nERROR: boom\n\nstack traceback:\n\tframe\n" + dashes + "\n\n");
}

TEST(ErrorHook, DefaultHookPrintsTheBlock) {
    std::vector<std::string> lines;
    LogSink old = setLogSink([&](LogLevel, std::string_view l) { lines.emplace_back(l); });
    reportError("bad thing", "stack traceback:\n\tx");
    setLogSink(std::move(old));
    ASSERT_EQ(lines.size(), 1u);
    // The sink gets the block without its last newline, so one is added before comparing.
    EXPECT_EQ(lines[0] + "\n", errorBlock("bad thing", "stack traceback:\n\tx"));
}

TEST(ErrorHook, GuardReportsAndGoesOn) {
    std::vector<std::string> seen;
    ErrorHook old = setErrorHook([&](std::string_view m, std::string_view trace) {
        seen.emplace_back(m);
        EXPECT_FALSE(trace.empty());
    });
    int ran = 0;
    EXPECT_FALSE(guard("frame", [] { throw std::runtime_error("first"); }));
    EXPECT_FALSE(guard("touch", [] { throw ClientError("second"); }));
    // An empty name adds no "name: " prefix, and a thrown int carries no text, which leaves just
    // "unknown error".
    EXPECT_FALSE(guard("", [] { throw 42; }));
    EXPECT_TRUE(guard("next", [&] { ++ran; }));
    setErrorHook(std::move(old));
    EXPECT_EQ(ran, 1);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], "frame: first");
    EXPECT_EQ(seen[1], "touch: second");
    EXPECT_EQ(seen[2], "unknown error");
}

TEST(ErrorHook, AThrowingHookDoesNotEscape) {
    ErrorHook old =
        setErrorHook([](std::string_view, std::string_view) { throw std::runtime_error("x"); });
    std::vector<std::string> lines;
    LogSink oldSink = setLogSink([&](LogLevel, std::string_view l) { lines.emplace_back(l); });
    // Even with a hook that throws, the original message must still reach the log.
    EXPECT_NO_THROW(reportError("inner"));
    setLogSink(std::move(oldSink));
    setErrorHook(std::move(old));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("inner"), std::string::npos);
}

}  // namespace
