// The demo run: scripts/run-demo.sh starts the testserver with the generated login script, runs
// the client along the demo's drives and stops the server.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "base/file.h"
#include "base/json.h"
#include "demo_login.h"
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
    // At the developer level, which logs each step of the drives.
    auto run = test::runProcess(
        {"/bin/sh", GAME_SOURCE_DIR "/scripts/run-demo.sh", GAME_BINARY_DIR, "--debug", "2"}, 100);
    SCOPED_TRACE("stdout:\n" + run.out + "\nstderr:\n" + run.err);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos);

    // The summary names the player of the scripted login reply, so the reply was merged.
    auto script = readWholeFile(GAME_BINARY_DIR "/tools/demo-script/demo.json");
    ASSERT_TRUE(script) << script.error().message;
    auto decoded = jsonDecode(*script);
    ASSERT_TRUE(decoded) << decoded.error().message;
    const Value player =
        decoded->getPath({"ws", "actions", "player/getLoginData", "data", "autoStore", "0"});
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

// How much the run prints: at a release build's DEBUG a screenful, the start, the login steps,
// the city and the summary; at the developer level the reply texts too, each shortened; --quiet
// only the summary; --log the whole log to a file.
TEST(DemoRun, TheLogsAmountFollowsDebugQuietAndLog) {
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    const std::string logFile = GAME_BINARY_DIR "/tmp/demo_run_log.txt";
    struct Case {
        const char* name;
        std::vector<std::string> args;
        size_t maxLines;
        bool replyTexts;
    };
    const Case cases[] = {
        {"a release build's level", {"--debug", "0"}, 70, false},
        {"the developer level", {"--debug", "2"}, 250, true},
        {"quiet", {"--quiet"}, 1, false},
        {"quiet with a log file", {"--quiet", "--debug", "0", "--log", logFile}, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {"/bin/sh", GAME_SOURCE_DIR "/scripts/run-demo.sh",
                                         GAME_BINARY_DIR};
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto run = test::runProcess(args, 100);
        SCOPED_TRACE("stdout:\n" + run.out + "\nstderr:\n" + run.err);
        ASSERT_FALSE(run.timedOut);
        EXPECT_EQ(run.status, 0);
        const std::string all = run.out + run.err;
        const size_t lines = static_cast<size_t>(std::count(all.begin(), all.end(), '\n'));
        EXPECT_LE(lines, c.maxLines);
        const auto summary = linesStartingWith(run.out, "summary:");
        ASSERT_EQ(summary.size(), 1u);
        EXPECT_TRUE(run.out.ends_with(summary[0] + "\n"));
        const auto replyTexts = linesStartingWith(run.out, "[NET] player/getLoginData {");
        EXPECT_EQ(replyTexts.size(), c.replyTexts ? 1u : 0u);
        for (const std::string& text : replyTexts) {
            EXPECT_LE(text.size(), 2200u);
            // Whole when it is short, else cut with its length after it.
            EXPECT_TRUE(text.ends_with("}") || text.ends_with(" bytes)"))
                << text.substr(text.size() - 40);
        }
    }
    // The file holds what the console left out, the summary last.
    auto written = readWholeFile(logFile);
    ASSERT_TRUE(written.ok());
    EXPECT_NE(written->find("Game Main start...\n"), std::string::npos);
    EXPECT_NE(written->find("[NET] send player/getLoginData\n"), std::string::npos);
    EXPECT_NE(written->find("[GameUI] SwitchUI: login.view --> city.view"), std::string::npos);
    EXPECT_NE(written->find("\nsummary: player "), std::string::npos);
}

TEST(DemoRun, ExtraArgumentsGoToTheClient) {
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    auto run = test::runProcess({"/bin/sh", GAME_SOURCE_DIR "/scripts/run-demo.sh", GAME_BINARY_DIR,
                                 "--debug", "2", "--open", "common.message_box"},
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
