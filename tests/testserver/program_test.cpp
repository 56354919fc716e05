// The testserver program's own command line and commands: what it cannot take stops it with one
// line and status 2 before its port line, and "reset" starts the reply turns again.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/file.h"
#include "case_folder.h"
#include "engine/net/http_client.h"
#include "frame_pump.h"
#include "process_run.h"
#include "server_process.h"

namespace {

const std::string kScript = GAME_FIXTURES_DIR "/testserver/basic.json";

// Runs the program once per bad command line and checks the status, the empty stdout and the
// single line on stderr. The empty stdout shows that it stopped before announcing a port.
TEST(TestServerProgram, RefusesWhatItCannotTakeInOneLineBeforeItsPort) {
    const auto folder = test::caseFolder("testserver");
    const std::string wrongKind = (folder / "wrong_kind.json").string();
    const std::string notJson = (folder / "not_json.json").string();
    const std::string aList = (folder / "a_list.json").string();
    // Three different faults: sound JSON with a value of the wrong kind, JSON cut off in the
    // middle, and sound JSON whose top is a list.
    ASSERT_TRUE(writeFileAtomic(wrongKind, R"({"limits": {"seconds": "abc"}})"));
    ASSERT_TRUE(writeFileAtomic(notJson, R"({"limits": )"));
    ASSERT_TRUE(writeFileAtomic(aList, "[]"));
    struct Case {
        std::vector<std::string> args;
        std::string line;  // the start of the one line on stderr
    };
    // The broken and the missing script are matched only by the start of their line, as the rest
    // is not fixed here. 70000 is past 65535, the highest port; cut to 16 bits it would pass as
    // 4464.
    const Case cases[] = {
        {{"--script", wrongKind},
         "testserver: script " + wrongKind + ": limits.seconds is not a number"},
        {{"--script", aList}, "testserver: script " + aList + ": the script is not a record"},
        {{"--script", notJson}, "testserver: script " + notJson + ": "},
        {{"--script", (folder / "missing.json").string()}, "testserver: "},
        {{"--script", kScript, "--port", "70000"}, "testserver: bad port 70000"},
        {{"--script", kScript, "--port", "abc"}, "testserver: bad port abc"},
        {{"--script", kScript, "--cert", kScript}, "testserver: --cert and --key go together"},
        {{"--port", "0"}, "testserver: no --script"},
        {{"--script"}, "testserver: missing value after --script"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {TESTSERVER_PATH};
        args.insert(args.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(args.back());
        auto run = test::runProcess(args, 30);
        ASSERT_FALSE(run.timedOut);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(run.err.starts_with(c.line)) << run.err;
        // The first line break must be the last character, so a second line or a missing break
        // fails.
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    }
}

// The posts expect replies 1, 2, 2, then 1, 2 after the reset. The fourth post is the proof:
// without the reset it would get the second reply once more.
TEST(TestServerProgram, ResetStartsTheReplyTurnsAgain) {
    test::ServerProcess server(kScript);
    // Posts an empty record and pumps at most 600 frames for the answer. Without one it records a
    // failure and returns an empty text, so the caller's comparison fails as well.
    auto step = [&](const char* path) {
        auto rq =
            engine::HttpRequest::create(engine::HttpMethod::Post, server.address("http", path));
        rq->setBody("{}");
        std::optional<engine::HttpResponse> got;
        rq->send([&](const engine::HttpResponse& r) { got = r; });
        EXPECT_TRUE(test::pumpUntil([&] { return got.has_value(); }, 600));
        return got ? got->body : std::string();
    };
    const std::string first = R"({"code":0,"message":"","data":{"turn":1}})";
    const std::string second = R"({"code":3,"message":"name taken","data":{}})";
    EXPECT_EQ(step("/authAccount/register"), first);
    EXPECT_EQ(step("/authAccount/register"), second);
    // The last reply of the list repeats once the turns have run out.
    EXPECT_EQ(step("/authAccount/register"), second);
    server.command("reset");
    // The command and the next post come over two channels; the server reads its stdin at once.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(step("/authAccount/register"), first);
    EXPECT_EQ(step("/authAccount/register"), second);
}

}  // namespace
