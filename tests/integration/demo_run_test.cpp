// The demo run: scripts/run-demo.sh starts the testserver with the generated login script, runs
// the client along the demo's drives and stops the server.

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "demo_login.h"
#include "login_reply.h"
#include "process_run.h"

namespace {

std::vector<std::string> linesStartingWith(const std::string& text, const std::string& prefix) {
    std::vector<std::string> found;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with(prefix)) found.push_back(line);
    }
    return found;
}

TEST(DemoRun, ReachesTheCityAndSummarisesTheLoggedInPlayer) {
    // Headless, as in CI, whatever display the developer's desktop has.
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    auto run =
        test::runProcess({"/bin/sh", GAME_SOURCE_DIR "/scripts/run-demo.sh", GAME_BINARY_DIR}, 100);
    SCOPED_TRACE("stdout:\n" + run.out + "\nstderr:\n" + run.err);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos);

    // The summary names the player of the scripted login reply, so the reply was merged.
    const Value player = fixture::makeLoginData().get("autoStore").get("0");
    const auto summary = linesStartingWith(run.out, "summary:");
    ASSERT_EQ(summary.size(), 1u);
    EXPECT_TRUE(summary[0].starts_with("summary: player " + player.getString("name") + " level " +
                                       std::to_string(player.getInt("level")) + ", "))
        << summary[0];
    EXPECT_NE(summary[0].find(" heroes, "), std::string::npos);
    EXPECT_NE(summary[0].find(" items, "), std::string::npos);
    EXPECT_NE(summary[0].find(" frames, "), std::string::npos);
    EXPECT_TRUE(summary[0].ends_with(" s")) << summary[0];
    // Both drives ran, and the summary is the last line, after what the client logs as it ends.
    const size_t steps =
        test::demoDriveSteps("login-drive.json") + test::demoDriveSteps("demo-drive.json");
    EXPECT_GT(steps, 2u);
    EXPECT_EQ(linesStartingWith(run.out, "[drive] ").size(), steps) << run.out;
    // The account registered with the run's throwaway password ("demo_" and 12 hexadecimal
    // digits), which no line shows.
    EXPECT_NE(run.out.find("tap login.registerPanel/btn_register"), std::string::npos);
    const std::regex password("demo_[0-9a-f]{12}");
    EXPECT_FALSE(std::regex_search(run.out, password));
    EXPECT_FALSE(std::regex_search(run.err, password));
    EXPECT_TRUE(run.out.ends_with(summary[0] + "\n"));
}

TEST(DemoRun, ExtraArgumentsGoToTheClient) {
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    auto run = test::runProcess({"/bin/sh", GAME_SOURCE_DIR "/scripts/run-demo.sh", GAME_BINARY_DIR,
                                 "--open", "common.message_box"},
                                100);
    SCOPED_TRACE("stdout:\n" + run.out + "\nstderr:\n" + run.err);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("[drive] --open step 2: open common.message_box"), std::string::npos);
    EXPECT_EQ(linesStartingWith(run.out, "summary:").size(), 1u);
}

TEST(DemoRun, AMissingBuildIsReportedNotRun) {
    auto run = test::runProcess(
        {"/bin/sh", GAME_SOURCE_DIR "/scripts/run-demo.sh", GAME_BINARY_DIR "/no-such-build"}, 30);
    ASSERT_FALSE(run.timedOut);
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.err.find("missing"), std::string::npos) << run.err;
}

}  // namespace
