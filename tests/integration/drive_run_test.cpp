// The client program along drives and --open, headless, against the testserver with the demo's
// script: the demo's login drive reaches the city, the hub drive raises a hero, a wrong path fails
// with its line and tree, a player without the city guide sees it start, a drive or an --open it
// cannot take stops it before start-up, and --open
// writes a view's tree.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/file.h"
#include "base/json.h"
#include "case_folder.h"
#include "demo_login.h"
#include "process_run.h"
#include "server_process.h"

namespace {

// Folder of the generated demo scripts and drive files. GAME_BINARY_DIR has to be a string
// literal, since it is joined to the next literal at compile time. The tests add file names with
// +, which works because this is a std::string and not a bare literal. The default script of
// client() is built from it too.
const std::string kDemoDir = GAME_BINARY_DIR "/tools/demo-script";

// The last line of a text, without its line feed.
std::string lastLine(const std::string& text) {
    // A copy, because the line feeds at its end are taken off while the caller's text stays as it
    // was.
    std::string t = text;
    // All line feeds at the end go, not just one, so "a\nb\n\n" gives "b" and not an empty line.
    // The test for empty comes first because back() on an empty string is undefined; a text of
    // nothing but line feeds ends as "".
    while (!t.empty() && t.back() == '\n')
        t.pop_back();
    // With "a\nb" the line feed is at 1 and the result starts at 2. A text of one line has no line
    // feed left and is returned whole.
    const size_t at = t.rfind('\n');
    return at == std::string::npos ? t : t.substr(at + 1);
}

// The fixture of the headless client runs. A test writes any drive files of its own with
// driveFile(), then calls client(), which starts a server and hands its port on to bare(), which
// builds the command line and runs the program. The result holds the exit status, both outputs and
// whether the time ran out, and the test judges those. GoogleTest makes a new fixture object for
// each test, so folder_ is not carried from one to the next.
class DriveRun : public ::testing::Test {
protected:
    // Runs before each test body. The two variables are removed from the test process itself and
    // are not put back afterwards, so a test that needs a display has to set one for itself.
    void SetUp() override {
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        // Set here for the whole fixture, so it is in place before a test starts a client along a
        // login drive. The tests that use only bare() get it as well and do not depend on it.
        test::setDemoPassword();
        // Has to be set before driveFile() or bare() is used, since both build their paths from
        // it.
        folder_ = test::caseFolder("integration");
    }

    // A drive file in the case's folder.
    std::string driveFile(const std::string& name, const std::string& text) {
        // The full path is returned, because tests use it twice: as the argument of --drive and as
        // the file name they expect in the client's log and error lines.
        const std::string path = (folder_ / name).string();
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile
        // in a function that returns a string. A failed write is therefore recorded, and the test
        // goes on with a path that may have no file.
        EXPECT_TRUE(writeFileAtomic(path, text));
        return path;
    }

    // The client against a fresh demo server, with these arguments after its own.
    test::ProcessRun client(std::vector<std::string> args,
                            const std::string& script = kDemoDir + "/demo.json") {
        // A local object, so the server lasts exactly as long as this call. bare() returns only
        // with the finished run, and the server is destroyed after that; starting the client
        // without waiting for it would take the server away underneath it.
        test::ServerProcess server(script,
                                   {"--sign-salt-from", GAME_SOURCE_DIR "/res/settings.json"});
        // The port is asked of the running server and not fixed.
        return bare(args, std::to_string(server.port()));
    }
    // The client without a server (nothing it does may need one).
    test::ProcessRun bare(const std::vector<std::string>& args, const std::string& port = "1") {
        // The options each run has in common. The writable folder lies inside the case's folder,
        // so several runs within one test share it, while the program's own files are read from
        // the source tree.
        std::vector<std::string> all = {GAMECLIENT_PATH,
                                        "--root",
                                        GAME_SOURCE_DIR,
                                        "--writable",
                                        (folder_ / "writable/").string(),
                                        "--settings",
                                        GAME_SOURCE_DIR "/res/settings.json",
                                        "--port",
                                        port};
        // The test's arguments come last and keep their order. That matters for --drive, which may
        // be given more than once: the login drive has to stand before the drive that starts in
        // the city.
        all.insert(all.end(), args.begin(), args.end());
        // The limit of 100 seconds covers the whole client run, start-up, login and battles
        // included. A run that goes over it is marked in timedOut, which is why tests look at that
        // before the exit status.
        return test::runProcess(all, 100);
    }

    // The case's own folder, empty until SetUp has run. Drive files, the client's writable folder
    // and the dumped view tree go below it.
    std::filesystem::path folder_;
};

// The smallest full run: the login drive, then a second file that only waits for the city. It
// shows that two --drive options run one after the other in a single client, and that the summary
// comes after all that the client logs on its way out.
TEST_F(DriveRun, TheLoginDriveThenAWaitForTheCityEndsWithTheSummaryLast) {
    // A raw string, so that the quotes of the JSON need no escapes. The file is a list with one
    // step, so that step is number 1.
    const std::string city = driveFile("city.json", R"([{"wait": "city.view"}])");
    auto run = client({"--debug", "2", "--drive", kDemoDir + "/login-drive.json", "--drive", city});
    // The trace is attached to each check that fails from here to the end of the test. It has to
    // stand before the checks, or a failure would show only the text that was searched for and not
    // what the client printed.
    SCOPED_TRACE("stdout:\n" + run.out + "\nstderr:\n" + run.err);
    // Fatal, because the status and the output of a client that was stopped halfway say nothing
    // about the drive.
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(lastLine(run.out).starts_with("summary: player ")) << lastLine(run.out);
    // Log lines name the file as it was passed, then the step's number within that file, counted
    // from 1. Searching with the path keeps the login drive's own "step 1" from being taken for
    // this one.
    EXPECT_NE(run.out.find("[drive] " + city + " step 1: wait for city.view"), std::string::npos);
    // AddressSanitizer and LeakSanitizer put their name into the report on stderr. Looking for the
    // common part of the names finds a report even where the drive itself went through; in a build
    // without sanitizers the check simply holds.
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos);
}

// Follows the hero hub from the city. The status shows that the drive went through; the searches
// below show that its taps had their effect, as a level text on the screen or a request sent to
// the server.
TEST_F(DriveRun, TheHubDriveRaisesALevelLightsAStarStepAndRaisesASkill) {
    const std::string hubDrive = kDemoDir + "/hub-drive.json";
    auto run =
        client({"--debug", "2", "--drive", kDemoDir + "/login-drive.json", "--drive", hubDrive});
    SCOPED_TRACE("stdout:\n" + run.out + "\nstderr:\n" + run.err);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    // The drive file comes from the build and not from this test, so this line ties the test to
    // its step order: putting a step in before the seventh means changing the number here.
    EXPECT_NE(run.out.find("[drive] " + hubDrive + " step 7: tap"), std::string::npos);
    EXPECT_NE(run.out.find("Lv.26"), std::string::npos);
    EXPECT_NE(run.out.find("[NET] send heros/evolution"), std::string::npos) << "a step lit";
    EXPECT_NE(run.out.find("[NET] send heros/skillLevelUp"), std::string::npos) << "a raise";
    // The position is kept, because the same request must not be found a second time after it.
    const size_t wear = run.out.find("[NET] send heros/wearEquip");
    EXPECT_NE(wear, std::string::npos) << "one-click equip";
    // The search starts one character after the first hit, so it cannot find that hit again. If
    // there was no hit at all, npos + 1 wraps to 0 and the whole output is searched again, which
    // finds nothing; the check above has then already failed.
    EXPECT_EQ(run.out.find("[NET] send heros/wearEquip", wear + 1), std::string::npos)
        << "one request for the six pieces";
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos);
}

// The two requests prove that the reward and the exchange reached the network layer. They are
// looked for from the start of the output each time, so their order is not part of this test.
TEST_F(DriveRun, TheCommonDriveClaimsAnUnlockRewardAndExchangesGold) {
    const std::string commonDrive = kDemoDir + "/common-drive.json";
    auto run = client({"--debug", "2", "--drive", test::demoLoginDrive(), "--drive", commonDrive});
    SCOPED_TRACE("stdout:\n" + run.out + "\nstderr:\n" + run.err);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    // One check per text, with the text as the message, so a failure names the request that is
    // absent and the others are still tried.
    for (const char* line :
         {"[NET] send functionOn/getReward", "[NET] send buySomeThing/exchangeGold"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line;
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos);
}

// Goes from the city through the chapter and the fight preview up to the start of the battle. The
// fight is not played to its end here; the test of the won stage further down does that with the
// same drive and another one after it.
TEST_F(DriveRun, TheStoryRoadFromTheCityReachesTheBattle) {
    // No --debug is given, so the step lines looked for below have to appear at the level the
    // client starts with.
    auto run =
        client({"--drive", test::demoLoginDrive(), "--drive", kDemoDir + "/zone-drive.json"});
    SCOPED_TRACE("stdout:\n" + run.out + "\nstderr:\n" + run.err);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    // Three marks along the road, the chapter, the fight button and the battle view, each with its
    // step number. When the drive breaks off, the first mark that is not found tells how far it
    // came.
    for (const char* step :
         {"step 4: tap city.zone.chapter/panel_chapter_1_1",
          "step 8: tap city.zone.fight_preview/btn_fight", "step 16: wait for battle.view"})
        EXPECT_NE(run.out.find(step), std::string::npos) << step;
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos);
}

// Plays one arena fight in full and checks what comes after it: the result is sent, and the arena
// is built anew instead of being shown with its old list.
TEST_F(DriveRun, TheArenaRoadFightsTheFirstOpponentAndComesBackToTheRankedArena) {
    // The battle plays in real time: the script of the longer time limit keeps the server up.
    auto run =
        client({"--drive", test::demoLoginDrive(), "--drive", kDemoDir + "/arena-drive.json"},
               kDemoDir + "/demo-window.json");
    SCOPED_TRACE("stdout:\n" + run.out + "\nstderr:\n" + run.err);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    // The line feed belongs to the searched text. Without it "pvp/fight" would also be found in
    // the line of "pvp/fightEnd", and a run that only sent the end would pass.
    const size_t fight = run.out.find("[NET] send pvp/fight\n");
    const size_t end = run.out.find("[NET] send pvp/fightEnd");
    ASSERT_NE(fight, std::string::npos);
    // Fatal, because the next search starts at this position. With npos it could find nothing and
    // would report a list that was not fetched, when in truth the fight never ended.
    ASSERT_NE(end, std::string::npos);
    // The rebuilt ranked arena fetches its list again.
    EXPECT_NE(run.out.find("[NET] send pvp/clientGetEnemyList", end), std::string::npos);
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos);
}

// The veteran's weather event runs for a day and three hours after login and the peak season is
// in its qualifier: both hub entries are open with their titles and countdowns.
TEST_F(DriveRun, TheVeteransArenaHubShowsTheRunningWeatherEventAndPeakSeason) {
    // All that this test checks about the hub is written in the drive: both entries must have
    // their panel_use node, the expect steps compare titles and countdown, and the 90 frames let
    // the screen run on before the countdown is read. The C++ side looks only at how the run
    // ended.
    const std::string hub = driveFile("veteran-hub.json", R"([
        {"wait": "city.view/btn_pvp_1"}, {"tap": "city.view/btn_pvp_1"},
        {"wait": "city.pvp.pvp/panel_fyyw/panel_use"},
        {"wait": "city.pvp.pvp/panel_dfjj/panel_use"},
        {"expect": "city.pvp.pvp/panel_fyyw/lab_time_title", "text": "Ends in"},
        {"expect": "city.pvp.pvp/panel_dfjj/lab_time_title", "text": "Qualifier ends in"},
        {"frames": 90},
        {"expect": "city.pvp.pvp/panel_fyyw/lab_time", "text": "1 d"}])");
    // The veteran's login drive goes with a script that serves the veteran; the default script of
    // client() is the one for the demo's player.
    auto run = client({"--drive", test::veteranLoginDrive(), "--drive", hub},
                      kDemoDir + "/demo-veteran.json");
    SCOPED_TRACE("stdout:\n" + run.out + "\nstderr:\n" + run.err);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos);
}

// The path is within one screen, so no request is looked for. That the sources open and close is
// left to the steps of the drive, with one expect line as a sign that the drive got past the
// opening.
TEST_F(DriveRun, TheItemSourcesOpenByNameAndCloseOnATapBeside) {
    const std::string drive = kDemoDir + "/obtain-drive.json";
    auto run = client({"--drive", test::demoLoginDrive(), "--drive", drive});
    SCOPED_TRACE("stdout:\n" + run.out + "\nstderr:\n" + run.err);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    // Holds the file name and the kind of step, so a fifth step that is no longer an expect makes
    // the test fail.
    EXPECT_NE(run.out.find("[drive] " + drive + " step 5: expect"), std::string::npos);
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos);
}

// Summons a hero, then closes the view that shows it. The request alone would not prove the second
// half, so the tap on the OK button and a later expect step are looked for as well.
TEST_F(DriveRun, TheDrawDriveSummonsAHeroAndClosesItsReveal) {
    const std::string drive = kDemoDir + "/draw-drive.json";
    auto run = client({"--debug", "2", "--drive", test::demoLoginDrive(), "--drive", drive});
    SCOPED_TRACE("stdout:\n" + run.out + "\nstderr:\n" + run.err);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    // The first text is a request, the other two are steps of the drive. Steps 6 and 9 are given
    // without the file name, which is enough here because the words after the number go with them.
    for (const char* line : {"[NET] send heros/fusion",
                             "step 6: tap city.pub.show_new_card_panel/btn_ok", "step 9: expect"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line;
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos);
}

// Covers four actions on the veteran's bag: use, sell, lock and unlock.
TEST_F(DriveRun, TheBagDriveUsesSellsAndLocksAgainstTheVeteran) {
    const std::string drive = kDemoDir + "/bag-drive.json";
    auto run = client({"--debug", "2", "--drive", test::veteranLoginDrive(), "--drive", drive},
                      kDemoDir + "/demo-veteran.json");
    SCOPED_TRACE("stdout:\n" + run.out + "\nstderr:\n" + run.err);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    // The comparison is exact to the letter, so "gem/lock" is not found in the line of
    // "gem/unLock": the word after the slash differs. Both have to be sent.
    for (const char* line : {"[NET] send items/use", "[NET] send items/sell", "[NET] send gem/lock",
                             "[NET] send gem/unLock"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line;
    // The number of the last step is counted from the drive file and not written down. Steps count
    // from 1, so a file of 12 steps gives "step 12"; after one is added the test asks for "step
    // 13" without being changed. The path in front keeps a step of the login drive with the same
    // number from matching.
    EXPECT_NE(run.out.find("[drive] " + drive + " step " +
                           std::to_string(test::demoDriveSteps("bag-drive.json"))),
              std::string::npos);
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos);
}

// Two sweeps that go through different requests, so a drive that swept the same trial twice would
// leave one of them out and fail.
TEST_F(DriveRun, TheTrialHallSweepsThePoisonTrialAndTheCoinTrial) {
    const std::string drive = kDemoDir + "/trial-drive.json";
    auto run = client({"--drive", test::demoLoginDrive(), "--drive", drive});
    SCOPED_TRACE("stdout:\n" + run.out + "\nstderr:\n" + run.err);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    for (const char* line : {"[NET] send instance/swipe", "[NET] send instance/silverSwipe"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line;
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos);
}

// The product and the gift bag use requests of two different modules; both must be in the log, in
// either order.
TEST_F(DriveRun, TheRechargeDriveBuysAProductAndAVipGiftBag) {
    const std::string drive = kDemoDir + "/recharge-drive.json";
    auto run = client({"--debug", "2", "--drive", test::demoLoginDrive(), "--drive", drive});
    SCOPED_TRACE("stdout:\n" + run.out + "\nstderr:\n" + run.err);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    for (const char* line : {"[NET] send recharge/recharge", "[NET] send vip/buyVipGift"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line;
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos);
}

// The stock login drive cannot be used whole here, so the test builds a shorter one from it at run
// time. It therefore follows changes in the login steps by itself, as long as one of them waits
// for city.view.
TEST_F(DriveRun, TheCityStartsItsGuideForAPlayerWithoutIt) {
    // The login drive up to the city (a running guide holds the start-up popups back), then a
    // second for the guide's first step.
    auto login = readWholeFile(test::demoLoginDrive());
    // Fatal, since the text is used on the next line and a failed read has none.
    ASSERT_TRUE(login);
    auto steps = jsonDecode(*login);
    // The first half guards the second: isTable() may be asked only of a result that decoded.
    ASSERT_TRUE(steps && steps->isTable());
    Value drive = makeTable();
    // The list of steps is a table counted from 1, so the loop runs up to and including its
    // length. An empty list gives no turn at all.
    for (int64_t i = 1; i <= static_cast<int64_t>(steps->asTable().length()); ++i) {
        drive.asTable().append(steps->get(i));
        // The test comes after the append, so the wait for the city is itself copied and what
        // follows it is dropped. With the steps [tap, wait city.view, tap] two are copied, and the
        // frames step below becomes the third. Without such a wait the whole list would be copied.
        if (steps->get(i).getString("wait") == "city.view") break;
    }
    // Keeps the client running after the city is there. Without it the drive would end at once,
    // and the guide's first step might not have been logged yet.
    drive.asTable().append(makeMap({{"frames", 60}}));
    const std::string path = driveFile("guide.json", jsonEncode(drive, JsonStyle::Pretty));
    // Only one drive is given, because the copied steps already hold the login. The script is that
    // of a player who has not been through the city guide.
    auto run = client({"--debug", "2", "--drive", path}, kDemoDir + "/demo-guide.json");
    SCOPED_TRACE("stdout:\n" + run.out + "\nstderr:\n" + run.err);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    // The first text shows that the chain was started, the second that it went on to its first
    // step, with the step's number and type as the client logs them.
    for (const char* line : {"[guide] chain 201 starts", "[guide] chain 201 step 201 type 1"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line;
    // The popup view must not be named anywhere in the output. If the guide did not hold the
    // popups back, the log would show one opening over the city.
    EXPECT_EQ(run.out.find("city.popup.popup"), std::string::npos);
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos);
}

// The opposite of the other drives: a step that cannot be done has to end the run and leave a
// report a drive's author can work with. The file, step, reason, view stack and tree are all
// checked.
TEST_F(DriveRun, AWrongPathFailsWithItsLineAndTheTree) {
    // The first step succeeds, so the failing one is number 2. Its timeout of 1 replaces the usual
    // wait and comes back in the message as "1.0 s".
    const std::string wrong = driveFile("wrong.json", R"([{"wait": "city.view"},
                                    {"tap": "city.view/btn_nowhere", "timeout": 1}])");
    auto run = client({"--drive", test::demoLoginDrive(), "--drive", wrong});
    SCOPED_TRACE("stdout:\n" + run.out + "\nstderr:\n" + run.err);
    ASSERT_FALSE(run.timedOut);
    // Status 1 is for a drive that failed on the way. Arguments refused before the start give 2,
    // as the next test checks.
    EXPECT_EQ(run.status, 1);
    // Compared as one piece, line feeds included, so the reason and the view stack have to follow
    // each other directly. The number is that of the step within its own file: it is 2 although
    // all the login steps ran before it.
    EXPECT_NE(run.err.find("gameclient: " + wrong +
                           " step 2: tap city.view/btn_nowhere: not done after 1.0 s: city.view "
                           "has no node btn_nowhere\nview stack: root city.view\n"),
              std::string::npos);
    // The top view's tree follows.
    EXPECT_NE(run.err.find("top view city.view:\nViewBase#"), std::string::npos);
    // A node the city does have, in quotes as the tree prints names. It shows that the tree was
    // written out and not just its heading, so the right path can be read from it.
    EXPECT_NE(run.err.find("\"btn_wujiang\""), std::string::npos);
    // The summary belongs to runs that went through; a failed one must not print it, or a script
    // that looks for that line would take the run as good.
    EXPECT_EQ(run.out.find("summary:"), std::string::npos);
}

// Bad arguments have to be found while they are read, before anything is started. Each case
// therefore runs without a server, and the client must answer with a single line and nothing else.
TEST_F(DriveRun, WhatTheClientCannotTakeStopsItBeforeStartUp) {
    // The arguments of one run, and the text its stderr has to start with.
    struct Case {
        std::vector<std::string> args;
        std::string line;
    };
    // The drive files are written while this array is built, so they all exist before the first
    // run. In turn: JSON cut short, an unknown step, a path with an empty name, a screenshot
    // without a window, an unknown screen, and arguments that are an object where a list is
    // wanted. For the first only the file name is compared, as the words after it come from the
    // JSON reader.
    const Case cases[] = {
        {{"--drive", driveFile("a.json", "[{\"wait\": ")},
         "gameclient: " + (folder_ / "a.json").string() + ": "},
        {{"--drive", driveFile("b.json", R"([{"click": "city.view/x"}])")},
         "gameclient: " + (folder_ / "b.json").string() + " step 1: unknown step \"click\"\n"},
        {{"--drive", driveFile("c.json", R"([{"tap": "city.view//x"}])")},
         "gameclient: " + (folder_ / "c.json").string() +
             " step 1: path \"city.view//x\" has an empty name\n"},
        {{"--drive", driveFile("d.json", R"([{"shot": "x.png"}])")},
         "gameclient: " + (folder_ / "d.json").string() + " step 1: a shot needs --window\n"},
        {{"--open", "no.such_view"}, "gameclient: --open: no screen is named no.such_view\n"},
        {{"--open", "common.message_box", "--args", R"({"content": "Hello"})"},
         "gameclient: --args is not a JSON list: {\"content\": \"Hello\"}\n"},
    };
    // The runs share the case's folder, and none is expected to get far enough to depend on what
    // another left there.
    for (const Case& c : cases) {
        // The last argument is what tells the cases apart: the drive file, the screen's name or
        // the bad --args text.
        SCOPED_TRACE(c.args.back());
        auto run = bare(c.args);
        ASSERT_FALSE(run.timedOut);
        EXPECT_EQ(run.status, 2);
        // Nothing at all on stdout, which is where the log goes in the other tests. A single log
        // line would mean that start-up had begun.
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(run.err.starts_with(c.line)) << run.err;
        // The first line feed is also the last character, so the message is exactly one line:
        // "ab\n" has it at 2, with a size of 3. For an empty text both sides would be npos and
        // equal, so it is the starts_with check above that rules out silence.
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    }
}

// Opens a screen by name over the city, with arguments, and has its tree written to a file. The
// file is then read back and decoded, which proves that it is whole JSON and that the argument
// reached a node.
TEST_F(DriveRun, OpenWritesTheTreeOfTheStackedView) {
    const std::string box = (folder_ / "box.json").string();
    // --args takes a list, even for one argument: the object with the content stands in square
    // brackets. The same object without them is one of the refused cases above.
    auto run = client({"--drive", test::demoLoginDrive(), "--open", "common.message_box", "--args",
                       R"([{"content": "Hello"}])", "--dump", box});
    SCOPED_TRACE("stdout:\n" + run.out + "\nstderr:\n" + run.err);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(lastLine(run.out).starts_with("summary: player ")) << lastLine(run.out);
    // Read only after the client has ended, so the file is complete if it was written at all. A
    // file that does not exist stops the test here with the reader's message.
    auto text = readWholeFile(box);
    ASSERT_TRUE(text) << text.error().message;
    auto tree = jsonDecode(*text);
    ASSERT_TRUE(tree) << tree.error().message;
    // The suffix marks the view as one on the stack, so the tree is that of the message box and
    // not of the city below it.
    EXPECT_EQ(tree->getString("name"), "common.message_box..stack1");
    // Searched in the plain text and not in the decoded tree, so the test need not know how deep
    // the label lies. The space after the colon is part of the search, so it relies on the file's
    // spaced layout.
    EXPECT_NE(text->find("\"text\": \"Hello\""), std::string::npos);
}

// Goes once round with the veteran's suit: put on, strengthened, raised and taken off. Wearing in
// one go and wearing a single piece are separate requests, and both are asked for.
TEST_F(DriveRun, TheSuitDriveWearsStrengthensStarsUpAndTakesOffAgainstTheVeteran) {
    const std::string drive = kDemoDir + "/suit-drive.json";
    auto run = client({"--debug", "2", "--drive", test::veteranLoginDrive(), "--drive", drive},
                      kDemoDir + "/demo-veteran.json");
    SCOPED_TRACE("stdout:\n" + run.out + "\nstderr:\n" + run.err);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    // "treasure/wear" is not met by whileWear or unWear, because the text before it ends with the
    // slash. The order in this list is not checked.
    for (const char* line :
         {"[NET] send treasure/whileWear", "[NET] send treasure/strengthen",
          "[NET] send treasure/star", "[NET] send treasure/unWear", "[NET] send treasure/wear"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line;
    EXPECT_NE(run.out.find("[drive] " + drive + " step " +
                           std::to_string(test::demoDriveSteps("suit-drive.json"))),
              std::string::npos);
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos);
}

// One request stands for the claimed tiers; that the drive then lands on the task screen shows
// only in its later steps, which is why the last one has to be reached.
TEST_F(DriveRun, TheActivityDriveClaimsTiersAndGoesToTheTaskScreen) {
    const std::string drive = kDemoDir + "/activity-drive.json";
    auto run = client({"--debug", "2", "--drive", test::demoLoginDrive(), "--drive", drive});
    SCOPED_TRACE("stdout:\n" + run.out + "\nstderr:\n" + run.err);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("[NET] send activity/getReward"), std::string::npos);
    EXPECT_NE(run.out.find("[drive] " + drive + " step " +
                           std::to_string(test::demoDriveSteps("activity-drive.json"))),
              std::string::npos);
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos);
}

// Three actions in the shops, three requests: selling goes through the items module, buying and
// refreshing through the shop module.
TEST_F(DriveRun, TheShopsDriveSellsJunkBuysALimitedGoodsAndRefreshes) {
    const std::string drive = kDemoDir + "/shops-drive.json";
    auto run = client({"--debug", "2", "--drive", test::demoLoginDrive(), "--drive", drive});
    SCOPED_TRACE("stdout:\n" + run.out + "\nstderr:\n" + run.err);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    for (const char* line :
         {"[NET] send items/sell", "[NET] send shop/buy", "[NET] send shop/flush"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line;
    EXPECT_NE(run.out.find("[drive] " + drive + " step " +
                           std::to_string(test::demoDriveSteps("shops-drive.json"))),
              std::string::npos);
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos);
}

// The story road on through the battle and its result back to the city, where the stage list is
// stacked again: the city's top bar shows the stage's stamina spent and its silver gained, and the
// road logs no missing content.
TEST_F(DriveRun, AWonStageSpendsItsStaminaAndAddsItsSilverToTheTopBar) {
    // The expected figures are worked out from the script and not written down, so a change of the
    // demo player's stamina or silver needs no change here. They are read from demo.json while the
    // run is served demo-window.json, so the two have to agree on these fields.
    auto script = readWholeFile(kDemoDir + "/demo.json");
    ASSERT_TRUE(script) << script.error().message;
    auto demo = jsonDecode(*script);
    ASSERT_TRUE(demo) << demo.error().message;
    // The player's record lies under the key "0", a string, at the end of the login reply.
    const Value player = demo->get("ws")
                             .get("actions")
                             .get("player/getLoginData")
                             .get("data")
                             .get("autoStore")
                             .get("0");
    // What the stage costs and pays. A player with 100 stamina and 5000 silver has to come back
    // with 94 and 5800; if the stage's cost or gain changes in the data, these two numbers change
    // with it.
    const int64_t stamina = player.getInt("pveStamina") - 6;
    const int64_t silver = player.getInt("silver") + 800;
    const std::string result = "battle.end_panels.normal_end";
    // The JSON is put together from raw strings and values. Each raw piece ends just after an
    // opening quote and the next begins with the closing one, so the value lands inside a JSON
    // string. With the 94 and 5800 from above, the texts become "5800" and "94/112", the second
    // number being 94 + 18.
    const std::string back =
        driveFile("back.json", R"([
      {"wait": ")" + result + R"(/btn_back", "timeout": 150},
      {"tap": ")" + result + R"(/btn_back"},
      {"wait": "city.zone.level", "timeout": 60},
      {"expect": "city.view/city.topui/panel4/node_num", "text": ")" +
                                   std::to_string(silver) + R"(", "timeout": 30},
      {"expect": "city.view/city.topui/panel1/node_num", "text": ")" +
                                   std::to_string(stamina) + "/" + std::to_string(stamina + 18) +
                                   R"(", "timeout": 30}
    ])");
    // Three drives in one client: login, the road into the battle, and the file above for the way
    // back. The last one starts in the battle, so it cannot be run without the one before it.
    auto run = client({"--drive", test::demoLoginDrive(), "--drive", kDemoDir + "/zone-drive.json",
                       "--drive", back},
                      kDemoDir + "/demo-window.json");
    // A played battle logs a lot, so only the last 6000 characters go into the trace. The
    // comparison keeps the subtraction from wrapping: 7500 characters start at 1500, while 5000
    // are shown from 0.
    SCOPED_TRACE("stdout:\n" + run.out.substr(run.out.size() > 6000 ? run.out.size() - 6000 : 0) +
                 "\nstderr:\n" + run.err);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    // The result went to the server, so the figures in the top bar come after a stage that was
    // really closed.
    EXPECT_NE(run.out.find("[NET] send instance/end"), std::string::npos);
    // This and the next two are messages about content the battle could not find. A check for
    // absent text would also hold for an empty log; the request above makes sure that a battle was
    // played.
    EXPECT_EQ(run.out.find("no skeleton"), std::string::npos);
    EXPECT_EQ(run.out.find("has no animation"), std::string::npos);
    EXPECT_EQ(run.out.find("no skill can use"), std::string::npos);
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos);
}

// The replay road: the newest ranked line fetched once and played to its result panel, the list
// rebuilt after it with the badge out, then a declaration saved.
TEST_F(DriveRun, TheReplayRoadPlaysTheNewestLineAndSavesADeclaration) {
    // The battle plays in real time: the script of the longer time limit keeps the server up.
    auto run =
        client({"--drive", test::demoLoginDrive(), "--drive", kDemoDir + "/replay-drive.json"},
               kDemoDir + "/demo-window.json");
    SCOPED_TRACE("stdout:\n" + run.out + "\nstderr:\n" + run.err);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    // The list of replays is asked for first, and the chosen battle is then fetched by its own
    // request. The slash after the module's name keeps "replay/get" from matching the
    // "replayList/getList" line.
    const size_t list = run.out.find("[NET] send replayList/getList");
    const size_t get = run.out.find("[NET] send replay/get");
    ASSERT_NE(list, std::string::npos);
    ASSERT_NE(get, std::string::npos);
    // Starts one character after the first fetch, so any hit is a second one. The fatal check
    // above makes sure that the start is a real position.
    EXPECT_EQ(run.out.find("[NET] send replay/get", get + 1), std::string::npos) << "one fetch";
    // A replay sends no result.
    EXPECT_EQ(run.out.find("[NET] send pvp/fightEnd"), std::string::npos);
    // The declaration is the last part of the road and has its own request, which a run that
    // stopped after the replay would not have sent.
    EXPECT_NE(run.out.find("[NET] send memo/setMemo"), std::string::npos);
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos);
}

// Free draw, ten draws and the rates page in one drive. The log is asked only whether a draw and
// the rates' request were sent; how many draws there were is left to the drive's own steps.
TEST_F(DriveRun, ThePubDriveDrawsFreeAndTenAndReadsTheRates) {
    const std::string drive = kDemoDir + "/pub-drive.json";
    auto run = client({"--debug", "2", "--drive", test::demoLoginDrive(), "--drive", drive});
    SCOPED_TRACE("stdout:\n" + run.out + "\nstderr:\n" + run.err);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    for (const char* line : {"[NET] send drawCard/draw", "[NET] send drawCardUp/getInfo"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line;
    EXPECT_NE(run.out.find("[drive] " + drive + " step " +
                           std::to_string(test::demoDriveSteps("pub-drive.json"))),
              std::string::npos);
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos);
}

// One floor is three requests: the information on entry, the start and the end. With all three
// present the fight was begun and closed, and the climb to the next floor is left to the drive.
TEST_F(DriveRun, TheTowerDriveClimbsFromFloorFiveToSix) {
    const std::string drive = kDemoDir + "/tower-drive.json";
    auto run = client({"--debug", "2", "--drive", test::demoLoginDrive(), "--drive", drive});
    SCOPED_TRACE("stdout:\n" + run.out + "\nstderr:\n" + run.err);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    for (const char* line :
         {"[NET] send tower/getEnterPassInfo", "[NET] send tower/start", "[NET] send tower/end"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line;
    EXPECT_NE(run.out.find("[drive] " + drive + " step " +
                           std::to_string(test::demoDriveSteps("tower-drive.json"))),
              std::string::npos);
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos);
}

// Entering, matching and both ends of a round leave their own request. What makes this more than a
// list of requests is the return, checked by position further down.
TEST_F(DriveRun, ThePeakDriveMatchesFightsARoundAndComesBackToTheMatch) {
    const std::string drive = kDemoDir + "/peak-drive.json";
    auto run = client({"--debug", "2", "--drive", test::veteranLoginDrive(), "--drive", drive},
                      kDemoDir + "/demo-veteran.json");
    SCOPED_TRACE("stdout:\n" + run.out + "\nstderr:\n" + run.err);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    for (const char* line : {"[NET] send pvpPeak/enter", "[NET] send pvpPeak/match",
                             "[NET] send pvpPeak/roundBegin", "[NET] send pvpPeak/roundEnd"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line;
    // The hub's rebuild enters the peak arena again after the battle.
    const size_t end = run.out.find("[NET] send pvpPeak/roundEnd");
    // Needed before the next search, which starts here. The first entry lies before this position
    // and must not count as the return.
    ASSERT_NE(end, std::string::npos);
    EXPECT_NE(run.out.find("[NET] send pvpPeak/enter", end), std::string::npos);
    EXPECT_NE(run.out.find("[drive] " + drive + " step " +
                           std::to_string(test::demoDriveSteps("peak-drive.json"))),
              std::string::npos);
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos);
}

// Three separate activities in one drive: a chest, a fight and a free item. The item comes from
// another module, randBox, so its request does not start with chaos.
TEST_F(DriveRun, TheChaosDriveClaimsAChestFightsAndTakesAFreeItemAgainstTheVeteran) {
    const std::string drive = kDemoDir + "/chaos-drive.json";
    auto run = client({"--debug", "2", "--drive", test::veteranLoginDrive(), "--drive", drive},
                      kDemoDir + "/demo-veteran.json");
    SCOPED_TRACE("stdout:\n" + run.out + "\nstderr:\n" + run.err);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    // The line feed after "chaos/fight" makes it a request of its own; otherwise the
    // "chaos/fightEnd" line would be enough for both.
    for (const char* line : {"[NET] send chaos/getEnemyReward", "[NET] send chaos/fight\n",
                             "[NET] send chaos/fightEnd", "[NET] send randBox/openBox"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line;
    EXPECT_NE(run.out.find("[drive] " + drive + " step " +
                           std::to_string(test::demoDriveSteps("chaos-drive.json"))),
              std::string::npos);
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos);
}

// The first request is the guild's data on entry, the second the raised skill at the end of the
// walk. With only the first in the log, the drive was lost somewhere between the scene and the
// technology.
TEST_F(DriveRun, TheGuildDriveWalksToTheTechnologyAndRaisesASkill) {
    const std::string drive = kDemoDir + "/guild-drive.json";
    auto run = client({"--debug", "2", "--drive", test::demoLoginDrive(), "--drive", drive});
    SCOPED_TRACE("stdout:\n" + run.out + "\nstderr:\n" + run.err);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    for (const char* line :
         {"[NET] send guild/getGuildClientData", "[NET] send guildTechnology/skillLevelUp"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line;
    EXPECT_NE(run.out.find("[drive] " + drive + " step " +
                           std::to_string(test::demoDriveSteps("guild-drive.json"))),
              std::string::npos);
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos);
}

// The draw event, the chest and the wheel are three modules. "trunTable/trun" is the request's
// name as the client logs it, so it has to stay spelled like this for the search to find it.
TEST_F(DriveRun, TheDrawEventDriveClaimsAChestAndSpinsTheWheel) {
    const std::string drive = kDemoDir + "/draw-event-drive.json";
    auto run = client({"--debug", "2", "--drive", test::demoLoginDrive(), "--drive", drive});
    SCOPED_TRACE("stdout:\n" + run.out + "\nstderr:\n" + run.err);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    for (const char* line : {"[NET] send timeLimitDrawCard/get", "[NET] send activity/getReward",
                             "[NET] send trunTable/trun"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line;
    EXPECT_NE(run.out.find("[drive] " + drive + " step " +
                           std::to_string(test::demoDriveSteps("draw-event-drive.json"))),
              std::string::npos);
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos);
}
// The longest round through the hero screen, with requests from the skin, heros, treasure and
// weapon modules. The veteran is used with the script that belongs to that player, because
// client() would otherwise serve the demo's.
TEST_F(DriveRun, TheHeroTabsDriveWalksTheFiveTabsAgainstTheVeteran) {
    const std::string drive = kDemoDir + "/hero-tabs-drive.json";
    auto run = client({"--debug", "2", "--drive", test::veteranLoginDrive(), "--drive", drive},
                      kDemoDir + "/demo-veteran.json");
    SCOPED_TRACE("stdout:\n" + run.out + "\nstderr:\n" + run.err);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    // Each text belongs to an action on one of the tabs, so the one that fails points to the tab
    // to look at.
    for (const char* line : {"[NET] send skin/active", "[NET] send skin/wear",
                             "[NET] send heros/connectLevelUp", "[NET] send heros/culture",
                             "[NET] send heros/cultureEnd", "[NET] send treasure/whileWear",
                             "[NET] send treasure/unWear", "[NET] send weapon/unWear"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line;
    EXPECT_NE(run.out.find("[drive] " + drive + " step " +
                           std::to_string(test::demoDriveSteps("hero-tabs-drive.json"))),
              std::string::npos);
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos);
}

// Raise, activate and reset on the altar. The reset comes back as a request of its own, so a drive
// that stopped after the activation would fail here.
TEST_F(DriveRun, TheAltarDriveRaisesAnAttributeActivatesAGodAndResetsIt) {
    const std::string drive = kDemoDir + "/altar-drive.json";
    auto run = client({"--debug", "2", "--drive", test::demoLoginDrive(), "--drive", drive});
    SCOPED_TRACE("stdout:\n" + run.out + "\nstderr:\n" + run.err);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    for (const char* line :
         {"[NET] send god/worship", "[NET] send god/active", "[NET] send god/reset"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line;
    // God 1 is not at its caps, so no breakthrough is sent.
    EXPECT_EQ(run.out.find("[NET] send god/break"), std::string::npos);
    EXPECT_NE(run.out.find("[drive] " + drive + " step " +
                           std::to_string(test::demoDriveSteps("altar-drive.json"))),
              std::string::npos);
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos);
}

// Reading and fighting on the ladder: the rank's data, the replays, the list and then the
// promotion with its begin and end. Both halves of the promotion are asked for, because a battle
// that was entered but not finished sends only the first.
TEST_F(DriveRun, TheLadderDriveOpensTheOfficialRankItsLevelInfoAndAPromotionAgainstTheVeteran) {
    const std::string drive = kDemoDir + "/ladder-drive.json";
    auto run = client({"--debug", "2", "--drive", test::veteranLoginDrive(), "--drive", drive},
                      kDemoDir + "/demo-veteran.json");
    SCOPED_TRACE("stdout:\n" + run.out + "\nstderr:\n" + run.err);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    for (const char* line : {"[NET] send official/clientGetData", "[NET] send replayList/getList",
                             "[NET] send official/getList", "[NET] send official/levelUpBegin",
                             "[NET] send official/levelUpEnd"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line;
    // Challenges are left, so the purchase sends nothing.
    EXPECT_EQ(run.out.find("[NET] send buySomeThing/buyOfficialFightTimes"), std::string::npos);
    EXPECT_NE(run.out.find("[drive] " + drive + " step " +
                           std::to_string(test::demoDriveSteps("ladder-drive.json"))),
              std::string::npos);
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos);
}

// Starts at the chat strip and goes on through the friends' tabs. "friend/watch" is not found in
// the "friend/unWatch" line, so following and unfollowing have to be sent separately.
TEST_F(DriveRun, TheSocialDriveSendsAWorldMessageFromTheStripAndFollowsThroughTheTabs) {
    const std::string drive = kDemoDir + "/social-drive.json";
    auto run = client({"--debug", "2", "--drive", test::demoLoginDrive(), "--drive", drive});
    SCOPED_TRACE("stdout:\n" + run.out + "\nstderr:\n" + run.err);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    for (const char* line : {"[NET] send chat/sendChat", "[NET] send friend/getClientListBase",
                             "[NET] send friend/openSearchPage", "[NET] send replayList/getList",
                             "[NET] send friend/getHotList", "[NET] send friend/getPlayerInfo",
                             "[NET] send friend/unWatch", "[NET] send friend/watch"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line;
    EXPECT_NE(run.out.find("[drive] " + drive + " step " +
                           std::to_string(test::demoDriveSteps("social-drive.json"))),
              std::string::npos);
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos);
}

// The drive's file is social2-drive.json, not one named after mail. Single and collected claims
// have different requests, getReward and whileGetReward, and both are looked for, beside the
// notices and the rankings.
TEST_F(DriveRun, TheMailDriveTakesMailsClaimsANoticeAndLikesOnTheRankings) {
    const std::string drive = kDemoDir + "/social2-drive.json";
    auto run = client({"--debug", "2", "--drive", test::demoLoginDrive(), "--drive", drive});
    SCOPED_TRACE("stdout:\n" + run.out + "\nstderr:\n" + run.err);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    for (const char* line :
         {"[NET] send mail/getMailList", "[NET] send mail/read", "[NET] send mail/getReward",
          "[NET] send mail/whileGetReward", "[NET] send mail/whileDelete",
          "[NET] send bulletin/getBulletinList", "[NET] send bulletin/getBulletinReward",
          "[NET] send rankList/clientGetRankList", "[NET] send zan/zan"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line;
    EXPECT_NE(run.out.find("[drive] " + drive + " step " +
                           std::to_string(test::demoDriveSteps("social2-drive.json"))),
              std::string::npos);
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos);
}

// Uses the demo's login with a script whose player has no guild, since the join screen is for such
// a player. The guild data asked for at the end shows that the application led into the scene.
TEST_F(DriveRun, TheJoinDriveAppliesToAGuildAndEntersItsScene) {
    const std::string drive = kDemoDir + "/join-drive.json";
    auto run = client({"--debug", "2", "--drive", test::demoLoginDrive(), "--drive", drive},
                      kDemoDir + "/demo-noguild.json");
    SCOPED_TRACE("stdout:\n" + run.out + "\nstderr:\n" + run.err);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    for (const char* line : {"[NET] send guild/openSearchPage", "[NET] send guild/apply",
                             "[NET] send guild/getGuildClientData"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line;
    EXPECT_NE(run.out.find("[drive] " + drive + " step " +
                           std::to_string(test::demoDriveSteps("join-drive.json"))),
              std::string::npos);
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos);
}

// Covers feeding, washing, socketing and opening ore. The last goes through the general items/use
// and socketing through the treasure module, so only two of the four requests start with gem.
TEST_F(DriveRun, TheGemDriveFeedsWashesSocketsAndOpensGemOreAgainstTheVeteran) {
    const std::string drive = kDemoDir + "/gem-drive.json";
    auto run = client({"--debug", "2", "--drive", test::veteranLoginDrive(), "--drive", drive},
                      kDemoDir + "/demo-veteran.json");
    SCOPED_TRACE("stdout:\n" + run.out + "\nstderr:\n" + run.err);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    for (const char* line : {"[NET] send gem/eat", "[NET] send gem/wash",
                             "[NET] send treasure/wearGem", "[NET] send items/use"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line;
    EXPECT_NE(run.out.find("[drive] " + drive + " step " +
                           std::to_string(test::demoDriveSteps("gem-drive.json"))),
              std::string::npos);
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos);
}

// Strengthening is one request; recasting takes two, one to roll and one to settle the result. The
// second is sent only when the drive also saves.
TEST_F(DriveRun, TheWeaponDriveStrengthensRecastsAndSavesWeaponOne) {
    const std::string drive = kDemoDir + "/weapon-drive.json";
    auto run = client({"--debug", "2", "--drive", test::demoLoginDrive(), "--drive", drive});
    SCOPED_TRACE("stdout:\n" + run.out + "\nstderr:\n" + run.err);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    for (const char* line :
         {"[NET] send weapon/levelUp", "[NET] send weapon/wash", "[NET] send weapon/washEnd"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line;
    EXPECT_NE(run.out.find("[drive] " + drive + " step " +
                           std::to_string(test::demoDriveSteps("weapon-drive.json"))),
              std::string::npos);
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos);
}

// The login days and the meal stamina are activities, the signing has its own module.
// "dailySign/sign" and "dailySign/reSign" differ right after the slash, so signing for today
// cannot stand in for making up a day.
TEST_F(DriveRun, TheSignInDriveClaimsLoginDaysSignsAndTakesTheMealStamina) {
    const std::string drive = kDemoDir + "/sign-in-drive.json";
    auto run = client({"--debug", "2", "--drive", test::demoLoginDrive(), "--drive", drive});
    SCOPED_TRACE("stdout:\n" + run.out + "\nstderr:\n" + run.err);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    for (const char* line :
         {"[NET] send activity/getPlayerActivityData", "[NET] send dailySign/sign",
          "[NET] send dailySign/reSign", "[NET] send activity/getReward"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line;
    EXPECT_NE(run.out.find("[drive] " + drive + " step " +
                           std::to_string(test::demoDriveSteps("sign-in-drive.json"))),
              std::string::npos);
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos);
}

// Three different ways to improve a trick, each with its own request. They are looked for with the
// veteran's data.
TEST_F(DriveRun, TheTrickDriveRaisesAPartStarsUpAndUnlocksAgainstTheVeteran) {
    const std::string drive = kDemoDir + "/trick-drive.json";
    auto run = client({"--debug", "2", "--drive", test::veteranLoginDrive(), "--drive", drive},
                      kDemoDir + "/demo-veteran.json");
    SCOPED_TRACE("stdout:\n" + run.out + "\nstderr:\n" + run.err);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    for (const char* line :
         {"[NET] send trick/partLevelUp", "[NET] send trick/star", "[NET] send trick/active"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line;
    EXPECT_NE(run.out.find("[drive] " + drive + " step " +
                           std::to_string(test::demoDriveSteps("trick-drive.json"))),
              std::string::npos);
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos);
}

// Only the weapon's two requests are looked for. The team's trick leaves no text to check here, so
// that part rests on the drive's steps and on the exit status.
TEST_F(DriveRun, ThePickersDriveWearsAndTakesOffAWeaponAndEquipsATeamsTrick) {
    const std::string drive = kDemoDir + "/pickers-drive.json";
    auto run = client({"--debug", "2", "--drive", test::demoLoginDrive(), "--drive", drive});
    SCOPED_TRACE("stdout:\n" + run.out + "\nstderr:\n" + run.err);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    // "weapon/wear" and "weapon/unWear" differ directly after the slash, so one cannot be mistaken
    // for the other.
    for (const char* line : {"[NET] send weapon/wear", "[NET] send weapon/unWear"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line;
    EXPECT_NE(run.out.find("[drive] " + drive + " step " +
                           std::to_string(test::demoDriveSteps("pickers-drive.json"))),
              std::string::npos);
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos);
}

// Claiming, refreshing, buying more refreshes and buying the pass are all looked for in one run,
// so the drive has to go past the refreshes it starts with.
TEST_F(DriveRun, ThePassDriveClaimsRefreshesAndBuysThePremiumPass) {
    const std::string drive = kDemoDir + "/pass-drive.json";
    auto run = client({"--debug", "2", "--drive", test::demoLoginDrive(), "--drive", drive});
    SCOPED_TRACE("stdout:\n" + run.out + "\nstderr:\n" + run.err);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    for (const char* line :
         {"[NET] send activityTask/getReward", "[NET] send activityTask/flushTask",
          "[NET] send activityTask/buyFlushTimes", "[NET] send activityTask/buy"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line;
    EXPECT_NE(run.out.find("[drive] " + drive + " step " +
                           std::to_string(test::demoDriveSteps("pass-drive.json"))),
              std::string::npos);
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos);
}

// The gift and the chest are seen as requests. That the gift raised a level is a matter of what
// the screen shows, and so of the drive.
TEST_F(DriveRun, TheHaremDriveGivesAGiftThatRaisesAFavourLevelAndClaimsAMoodChest) {
    const std::string drive = kDemoDir + "/harem-drive.json";
    auto run = client({"--debug", "2", "--drive", test::demoLoginDrive(), "--drive", drive});
    SCOPED_TRACE("stdout:\n" + run.out + "\nstderr:\n" + run.err);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    for (const char* line : {"[NET] send harem/giveGift", "[NET] send harem/getMoodReward"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line;
    EXPECT_NE(run.out.find("[drive] " + drive + " step " +
                           std::to_string(test::demoDriveSteps("harem-drive.json"))),
              std::string::npos);
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos);
}

// The same shape as the arena road above, for the weather arena: start, end, and the list fetched
// again, checked by position.
TEST_F(DriveRun, TheWeatherDriveGoesFromThePromotionIntoAFightAndBackAgainstTheVeteran) {
    // The battle plays in real time: the veteran's script keeps the server up long enough.
    const std::string drive = kDemoDir + "/weather-drive.json";
    auto run = client({"--drive", test::veteranLoginDrive(), "--drive", drive},
                      kDemoDir + "/demo-veteran.json");
    SCOPED_TRACE("stdout:\n" + run.out + "\nstderr:\n" + run.err);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    // With the line feed, so that the line of fightEnd does not count as the start of the fight.
    const size_t fight = run.out.find("[NET] send pvpWeather/fight\n");
    const size_t end = run.out.find("[NET] send pvpWeather/fightEnd");
    ASSERT_NE(fight, std::string::npos);
    // Fatal for the sake of the search below, which may only count a list fetched after this
    // position; the one from the first visit lies before it.
    ASSERT_NE(end, std::string::npos);
    // The rebuilt arena fetches its list again.
    EXPECT_NE(run.out.find("[NET] send pvpWeather/clientGetEnemyList", end), std::string::npos);
    EXPECT_NE(run.out.find("[drive] " + drive + " step " +
                           std::to_string(test::demoDriveSteps("weather-drive.json"))),
              std::string::npos);
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos);
}

// Dismantling appears twice, once for treasures and once for items in bulk, because the two go
// through different modules. The strengthening asked for is the one that raises several steps in
// one go.
TEST_F(DriveRun, TheWorkshopDriveRecastsDismantlesAndStrengthensAgainstTheVeteran) {
    const std::string drive = kDemoDir + "/workshop-drive.json";
    auto run = client({"--drive", test::veteranLoginDrive(), "--drive", drive},
                      kDemoDir + "/demo-veteran.json");
    SCOPED_TRACE("stdout:\n" + run.out + "\nstderr:\n" + run.err);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    // The common beginning is added in the loop, and only the request's name is printed on
    // failure. It has to be a std::string first, since two plain character pointers cannot be
    // added.
    for (const char* request :
         {"treasure/dismantling", "items/dismantlingManyItems", "treasure/whileStrengthen"})
        EXPECT_NE(run.out.find(std::string("[NET] send ") + request), std::string::npos) << request;
    EXPECT_NE(run.out.find("[drive] " + drive + " step " +
                           std::to_string(test::demoDriveSteps("workshop-drive.json"))),
              std::string::npos);
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos);
}

// Reads the guild's log and changes a member's post. The post is one general request, changeJob,
// so that it was a deputy's, and the third, is known only to the drive.
TEST_F(DriveRun, TheHallDriveReadsTheLogAndAppointsAThirdDeputyAgainstTheVeteran) {
    const std::string drive = kDemoDir + "/hall-drive.json";
    auto run = client({"--debug", "2", "--drive", test::veteranLoginDrive(), "--drive", drive},
                      kDemoDir + "/demo-veteran.json");
    SCOPED_TRACE("stdout:\n" + run.out + "\nstderr:\n" + run.err);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    for (const char* line :
         {"[NET] send guildFunctionLog/getFunctionLog", "[NET] send guild/changeJob"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line;
    EXPECT_NE(run.out.find("[drive] " + drive + " step " +
                           std::to_string(test::demoDriveSteps("hall-drive.json"))),
              std::string::npos);
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos);
}

// The claims of the first recharge and of the daily gift use the same request, so one hit covers
// both in the log. That the pack can be bought up to its limit and no further is left to the
// steps.
TEST_F(DriveRun, TheOffersDriveClaimsTheFirstRechargeADayAGiftAndBuysAPackToItsLimit) {
    const std::string drive = kDemoDir + "/offers-drive.json";
    auto run = client({"--debug", "2", "--drive", test::demoLoginDrive(), "--drive", drive});
    SCOPED_TRACE("stdout:\n" + run.out + "\nstderr:\n" + run.err);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    for (const char* line : {"[NET] send activity/getReward", "[NET] send recharge/recharge"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line;
    EXPECT_NE(run.out.find("[drive] " + drive + " step " +
                           std::to_string(test::demoDriveSteps("offers-drive.json"))),
              std::string::npos);
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos);
}

// From the task screen's world boss task into the lobby, a fight and the rebuilt lobby, then the
// lobby without a boss and a refused opening that leaves the task screen.
TEST_F(DriveRun, TheWorldBossDriveSavesALineUpFightsTheBossAndComesBackToTheLobby) {
    // The longest of the world boss roads. The searches fall into two groups: those over the whole
    // output, and those that only count after the fight.
    const std::string drive = kDemoDir + "/wb-drive.json";
    auto run = client({"--debug", "2", "--drive", test::veteranLoginDrive(), "--drive", drive},
                      kDemoDir + "/demo-veteran.json");
    SCOPED_TRACE("stdout:\n" + run.out + "\nstderr:\n" + run.err);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    for (const char* line : {"[NET] send rankList/clientGetRankList", "[NET] send worldBoss/fight"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line;
    // The rebuilt lobby asks for its data again after the battle.
    const size_t fight = run.out.find("[NET] send worldBoss/fight");
    // The two searches that follow start here. Without a fight they would have no meaning, so the
    // test ends at this point.
    ASSERT_NE(fight, std::string::npos);
    EXPECT_NE(run.out.find("[NET] send worldBoss/get", fight), std::string::npos);
    // The push is matched by its raw beginning, code 0 and the function type, in the order in
    // which the log writes the fields. It must come after the fight's request; an earlier push of
    // the same kind does not count.
    EXPECT_NE(run.out.find("[NET] push {\"code\":0,\"data\":{\"functionType\":1", fight),
              std::string::npos);
    // The refused opening is part of the drive. The error has to be logged and the run still has
    // to end with status 0, so a refusal by the server must not stop the client.
    EXPECT_NE(run.out.find("onServerError message:world boss closed"), std::string::npos);
    EXPECT_NE(run.out.find("[drive] " + drive + " step " +
                           std::to_string(test::demoDriveSteps("wb-drive.json"))),
              std::string::npos);
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos);
}

// From the lobby: hang-up on and off, chest 2 claimed, the rules' day page, the guild fighters.
TEST_F(DriveRun, TheWorldBossPanelsDriveSwitchesHangUpClaimsAChestAndReadsTheRules) {
    // Hang-up is checked in both directions, as hook and closeHook. The rules' page sends nothing
    // that is looked for here, so it is covered by the drive reaching its last step.
    const std::string drive = kDemoDir + "/wb-panels-drive.json";
    auto run = client({"--debug", "2", "--drive", test::veteranLoginDrive(), "--drive", drive},
                      kDemoDir + "/demo-veteran.json");
    SCOPED_TRACE("stdout:\n" + run.out + "\nstderr:\n" + run.err);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    for (const char* line :
         {"[NET] send worldBoss/hook", "[NET] send worldBoss/closeHook",
          "[NET] send worldBoss/getOpenHeroSiteReward", "[NET] send worldBoss/getGuildFightMember"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line;
    EXPECT_NE(run.out.find("[drive] " + drive + " step " +
                           std::to_string(test::demoDriveSteps("wb-panels-drive.json"))),
              std::string::npos);
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos);
}

// Opening a piece or a group and raising the group are followed through the screen; the log is
// asked for the one request, atlas/active.
TEST_F(DriveRun, TheCollectionDriveOpensEquipmentAndAHeroGroupAndRaisesTheGroup) {
    const std::string drive = kDemoDir + "/collection-drive.json";
    auto run = client({"--debug", "2", "--drive", test::demoLoginDrive(), "--drive", drive});
    SCOPED_TRACE("stdout:\n" + run.out + "\nstderr:\n" + run.err);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("[NET] send atlas/active"), std::string::npos);
    EXPECT_NE(run.out.find("[drive] " + drive + " step " +
                           std::to_string(test::demoDriveSteps("collection-drive.json"))),
              std::string::npos);
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos);
}

// The month card's daily reward has a module of its own, while festival rewards go through the
// activity module. A run that only got through the first half leaves the second text out.
TEST_F(DriveRun, ThePurchaseDriveTakesTheWelfareAndFestivalPurchases) {
    const std::string drive = kDemoDir + "/purchase-drive.json";
    auto run = client({"--debug", "2", "--drive", test::demoLoginDrive(), "--drive", drive});
    SCOPED_TRACE("stdout:\n" + run.out + "\nstderr:\n" + run.err);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    for (const char* line :
         {"[NET] send monthCard/getCardDailyReward", "[NET] send activity/getReward"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line;
    EXPECT_NE(run.out.find("[drive] " + drive + " step " +
                           std::to_string(test::demoDriveSteps("purchase-drive.json"))),
              std::string::npos);
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos);
}

// Days, targets and the exchange share activity/getReward, so the log cannot tell them apart. The
// last step is what shows that the drive got through all three.
TEST_F(DriveRun, TheRechargeDaysDriveClaimsDaysTargetsAndAnExchange) {
    const std::string drive = kDemoDir + "/recharge-days-drive.json";
    auto run = client({"--debug", "2", "--drive", test::demoLoginDrive(), "--drive", drive});
    SCOPED_TRACE("stdout:\n" + run.out + "\nstderr:\n" + run.err);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("[NET] send activity/getReward"), std::string::npos);
    EXPECT_NE(run.out.find("[drive] " + drive + " step " +
                           std::to_string(test::demoDriveSteps("recharge-days-drive.json"))),
              std::string::npos);
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos);
}

// As several actions lie behind one request, the search only shows that a claim was sent; the
// steps in between are the drive's to check.
TEST_F(DriveRun, TheSevenDayDriveClaimsBuysAndOpensAChest) {
    const std::string drive = kDemoDir + "/seven-day-drive.json";
    auto run = client({"--debug", "2", "--drive", test::demoLoginDrive(), "--drive", drive});
    SCOPED_TRACE("stdout:\n" + run.out + "\nstderr:\n" + run.err);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("[NET] send activity/getReward"), std::string::npos);
    EXPECT_NE(run.out.find("[drive] " + drive + " step " +
                           std::to_string(test::demoDriveSteps("seven-day-drive.json"))),
              std::string::npos);
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos);
}

// Mixes two kinds of log line: requests of the two draw events, and views pushed on the stack. The
// pushed views are the proof that the popup led on to the pub's screens, for which a request alone
// would not be enough.
TEST_F(DriveRun, TheLuckyDrawDriveDrawsOnBothEventsAndFollowsThePopup) {
    const std::string drive = kDemoDir + "/lucky-draw-drive.json";
    auto run = client({"--debug", "2", "--drive", test::demoLoginDrive(), "--drive", drive});
    SCOPED_TRACE("stdout:\n" + run.out + "\nstderr:\n" + run.err);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    for (const char* line :
         {"[NET] send drawCardGod/draw", "[NET] send drawCardGod/flush",
          "[NET] send eleganceRoom/draw", "[UI Stack][PUSH]: city.pub.pub_draw_card",
          "[UI Stack][PUSH]: city.pub.pub_new"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line;
    EXPECT_NE(run.out.find("[drive] " + drive + " step " +
                           std::to_string(test::demoDriveSteps("lucky-draw-drive.json"))),
              std::string::npos);
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos);
}

// Only the ranking boards leave a request that is checked. The shops and the money cat are covered
// by the drive, which has to reach its last step.
TEST_F(DriveRun, TheRacesDriveTakesTheRankingBoardsTheShopsAndTheMoneyCat) {
    const std::string drive = kDemoDir + "/races-drive.json";
    auto run = client({"--debug", "2", "--drive", test::demoLoginDrive(), "--drive", drive});
    SCOPED_TRACE("stdout:\n" + run.out + "\nstderr:\n" + run.err);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("[NET] send activity/getRankList"), std::string::npos);
    EXPECT_NE(run.out.find("[drive] " + drive + " step " +
                           std::to_string(test::demoDriveSteps("races-drive.json"))),
              std::string::npos);
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos);
}

// Needs a script whose player has two unlock animations waiting. The test checks their order, that
// there is one report for each, and what is stored after them.
TEST_F(DriveRun, TheUnlockDrivePlaysBothDueAnimationsHighestFirstAndReportsEach) {
    const std::string drive = kDemoDir + "/unlock-drive.json";
    auto run = client({"--debug", "2", "--drive", test::demoLoginDrive(), "--drive", drive},
                      kDemoDir + "/demo-unlock.json");
    SCOPED_TRACE("stdout:\n" + run.out + "\nstderr:\n" + run.err);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    // The numbers are those of the two functions whose animation is due. The positions are kept to
    // compare them below.
    const size_t first = run.out.find("[city_function_on] plays 131");
    const size_t second = run.out.find("[city_function_on] plays 23");
    ASSERT_NE(first, std::string::npos);
    // Both positions must be real before they are compared: npos is the largest value, so a
    // missing second animation would otherwise count as coming later and pass.
    ASSERT_NE(second, std::string::npos);
    EXPECT_LT(first, second);
    size_t reports = 0;
    // Counts the reports. Each search starts one character after the last hit, so a hit is not
    // counted twice, and npos ends the loop. Two reports at 100 and 900 give the starts 0, 101 and
    // 901, and a count of 2.
    for (size_t at = run.out.find("[NET] send clientGuideSign/insertSign"); at != std::string::npos;
         at = run.out.find("[NET] send clientGuideSign/insertSign", at + 1))
        ++reports;
    EXPECT_EQ(reports, 2u);
    // The stored list after both reports, matched as text: it holds 23 as well as 131, the two
    // that were played. Order and separators count, so another function in the script's list
    // changes this line.
    EXPECT_NE(run.out.find("\"61\":{\"2\":[21,23,41,81,91,101,121,131,141,181,401]}"),
              std::string::npos);
    EXPECT_NE(run.out.find("[drive] " + drive + " step " +
                           std::to_string(test::demoDriveSteps("unlock-drive.json"))),
              std::string::npos);
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos);
}

// The peak arena's drives: the script, the drive (after the veteran's login drive or with its
// own login), the request lines it sends, and the drive's last step reached.
class PeakDriveRun : public DriveRun {
protected:
    // One run and all its checks, for tests that differ only in their data. It returns void so
    // that the fatal checks compile; such a check leaves this function but not the calling test,
    // so a test that did more after the call would still go on.
    void runDrive(const char* script, const char* driveName, bool afterLogin,
                  std::initializer_list<const char*> lines) {
        // The drive is needed in two forms: the full path for the client and its log lines, and
        // the bare name for counting its steps below.
        const std::string drive = kDemoDir + "/" + driveName;
        std::vector<std::string> args = {"--debug", "2"};
        // Added first, because drives run in the order of the arguments. With afterLogin false the
        // list goes on without it, and the given drive has to start at the login screen.
        if (afterLogin) args.insert(args.end(), {"--drive", test::veteranLoginDrive()});
        args.insert(args.end(), {"--drive", drive});
        // The script is passed as a bare name and looked for in the same folder as the drives.
        auto run = client(args, kDemoDir + "/" + script);
        SCOPED_TRACE("stdout:\n" + run.out + "\nstderr:\n" + run.err);
        ASSERT_FALSE(run.timedOut);
        EXPECT_EQ(run.status, 0);
        // May be a single text or several. An empty list would leave only the status, the last
        // step and the sanitizer check.
        for (const char* line : lines)
            EXPECT_NE(run.out.find(line), std::string::npos) << line;
        EXPECT_NE(run.out.find("[drive] " + drive + " step " +
                               std::to_string(test::demoDriveSteps(driveName))),
                  std::string::npos);
        EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos);
    }
};

// The exchange and the pool's reward have requests of their own, and the report is opened by
// fetching its replay. That the exchange can be made only once is checked by the drive and not by
// counting here.
TEST_F(PeakDriveRun, TheBoardsDriveOpensAReportsRoundsClaimsThePoolAndExchangesOnce) {
    runDrive("demo-veteran.json", "peak-boards-drive.json", true,
             {"[NET] send replayList/getList", "[NET] send replay/get",
              "[NET] send pvpPeak/getPoolReward", "[NET] send pvpPeak/exchange"});
}

// The veteran's login drive with another script, so the login steps have to fit the player served
// by demo-roundrobin.json too. The three requests follow the way down: the boards, one player's
// results, one result's rounds.
TEST_F(PeakDriveRun, TheRoundRobinDriveOpensTheBoardsAPlayersResultsAndAResultsRounds) {
    runDrive("demo-roundrobin.json", "peak-roundrobin-drive.json", true,
             {"[NET] send pvpPeak/getFinalRankList",
              "[NET] send pvpPeak/getFinalOnePlayerReplayList", "[NET] send replay/get"});
}

// The promotion's go in the start-up chain enters the peak arena once the chain has closed.
TEST_F(PeakDriveRun, ThePromotionsGoInTheStartUpChainEntersTheLobby) {
    // No login drive comes first, because this drive has to act while the start-up chain is still
    // open and so brings its own login.
    runDrive("demo-veteran.json", "peak-promo-drive.json", false, {"[NET] send pvpPeak/enter"});
}

// The fight and the return are checked as a chain: each search below starts where the one before
// it ended up.
TEST_F(DriveRun, TheGuildBossDriveFightsBossTwoAndComesBackToTheRebuiltEvent) {
    const std::string drive = kDemoDir + "/boss-drive.json";
    auto run = client({"--debug", "2", "--drive", test::veteranLoginDrive(), "--drive", drive},
                      kDemoDir + "/demo-veteran.json");
    SCOPED_TRACE("stdout:\n" + run.out + "\nstderr:\n" + run.err);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    const size_t start = run.out.find("[NET] send guildInstance/start");
    ASSERT_NE(start, std::string::npos);
    // Searched from the start request on, so an end that stood before it would not count.
    const size_t end = run.out.find("[NET] send guildInstance/end", start);
    ASSERT_NE(end, std::string::npos);
    // The event's data is also asked for on the first visit. Only a request after the end of the
    // fight shows that the screen was built again.
    EXPECT_NE(run.out.find("[NET] send guildInstance/clientEnter", end), std::string::npos);
    EXPECT_NE(run.out.find("[drive] " + drive + " step " +
                           std::to_string(test::demoDriveSteps("boss-drive.json"))),
              std::string::npos);
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos);
}

// The simulated fight runs in the client alone. The test needs both halves: proof that a battle
// took place, and proof that the server was not told.
TEST_F(DriveRun, TheGuildBossSimulationSendsNoRequest) {
    const std::string drive = kDemoDir + "/boss-sim-drive.json";
    auto run = client({"--debug", "2", "--drive", test::veteranLoginDrive(), "--drive", drive},
                      kDemoDir + "/demo-veteran.json");
    SCOPED_TRACE("stdout:\n" + run.out + "\nstderr:\n" + run.err);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    // The seed's line shows that the battle was set up. Without this check the two absent requests
    // would also fit a run that never got to the fight.
    EXPECT_NE(run.out.find("battle seed 777"), std::string::npos);
    // EXPECT_EQ with npos, the reverse of the usual search: finding either request is the failure.
    for (const char* line : {"[NET] send guildInstance/start", "[NET] send guildInstance/end"})
        EXPECT_EQ(run.out.find(line), std::string::npos) << line;
    EXPECT_NE(run.out.find("[drive] " + drive + " step " +
                           std::to_string(test::demoDriveSteps("boss-sim-drive.json"))),
              std::string::npos);
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos);
}

// The purchases share one request, so the log only shows that silver was bought. The free one, the
// several at once and the visit to the stamina tab are told apart by the drive.
TEST_F(DriveRun, TheExchangeDriveBuysSilverFreeOnceThenSeveralAndVisitsTheStaminaTab) {
    const std::string drive = kDemoDir + "/exchange-drive.json";
    auto run = client({"--debug", "2", "--drive", test::demoLoginDrive(), "--drive", drive});
    SCOPED_TRACE("stdout:\n" + run.out + "\nstderr:\n" + run.err);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("[NET] send buySomeThing/buySilver"), std::string::npos);
    EXPECT_NE(run.out.find("[drive] " + drive + " step " +
                           std::to_string(test::demoDriveSteps("exchange-drive.json"))),
              std::string::npos);
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos);
}

// Both requests are needed: harvesting alone would leave the field empty, and planting is the
// second half of the drive.
TEST_F(DriveRun, TheGuildRoomsDriveHarvestsAndPlantsOnTheVeteransFarm) {
    const std::string drive = kDemoDir + "/guild-rooms-drive.json";
    auto run = client({"--debug", "2", "--drive", test::veteranLoginDrive(), "--drive", drive},
                      kDemoDir + "/demo-veteran.json");
    SCOPED_TRACE("stdout:\n" + run.out + "\nstderr:\n" + run.err);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("[NET] send guildFarming/harvest"), std::string::npos);
    EXPECT_NE(run.out.find("[NET] send guildFarming/plant"), std::string::npos);
    EXPECT_NE(run.out.find("[drive] " + drive + " step " +
                           std::to_string(test::demoDriveSteps("guild-rooms-drive.json"))),
              std::string::npos);
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos);
}

// Lending and taking back are separate requests. "garrsion" is how the client logs the first one,
// so changing the spelling here alone would make the search fail.
TEST_F(DriveRun, TheCampDriveLendsAHeroAndTakesTheOlderGarrisonBack) {
    const std::string drive = kDemoDir + "/camp-drive.json";
    auto run = client({"--debug", "2", "--drive", test::veteranLoginDrive(), "--drive", drive},
                      kDemoDir + "/demo-veteran.json");
    SCOPED_TRACE("stdout:\n" + run.out + "\nstderr:\n" + run.err);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("[NET] send guildCamp/garrsion"), std::string::npos);
    EXPECT_NE(run.out.find("[NET] send guildCamp/retrieveGarrison"), std::string::npos);
    EXPECT_NE(run.out.find("[drive] " + drive + " step " +
                           std::to_string(test::demoDriveSteps("camp-drive.json"))),
              std::string::npos);
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos);
}

// Asking and giving are the two directions of the same feature, and the log page is opened
// besides. Which hero and which member are meant is not in these texts but in the drive.
TEST_F(DriveRun, TheGiftDriveAsksForHero30AndGivesToCorvin) {
    const std::string drive = kDemoDir + "/gift-drive.json";
    auto run = client({"--debug", "2", "--drive", test::demoLoginDrive(), "--drive", drive});
    SCOPED_TRACE("stdout:\n" + run.out + "\nstderr:\n" + run.err);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    for (const char* line : {"[NET] send guildGive/askFor", "[NET] send guildGive/give",
                             "[NET] send guildFunctionLog/getFunctionLog"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line;
    EXPECT_NE(run.out.find("[drive] " + drive + " step " +
                           std::to_string(test::demoDriveSteps("gift-drive.json"))),
              std::string::npos);
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos);
}

// The exploration drive's file is named tansuo-drive.json. Its three requests are checked one by
// one and without regard to their order.
TEST_F(DriveRun, TheExplorationDriveRetreatsStartsATaskAndHelpsAMember) {
    const std::string drive = kDemoDir + "/tansuo-drive.json";
    auto run = client({"--debug", "2", "--drive", test::veteranLoginDrive(), "--drive", drive},
                      kDemoDir + "/demo-veteran.json");
    SCOPED_TRACE("stdout:\n" + run.out + "\nstderr:\n" + run.err);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("[NET] send guildExploration/retreat"), std::string::npos);
    EXPECT_NE(run.out.find("[NET] send guildExploration/start"), std::string::npos);
    EXPECT_NE(run.out.find("[NET] send guildExploration/helpOther"), std::string::npos);
    EXPECT_NE(run.out.find("[drive] " + drive + " step " +
                           std::to_string(test::demoDriveSteps("tansuo-drive.json"))),
              std::string::npos);
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos);
}

// Opening the box is a request; picking up the items leaves no text that is checked here, so it is
// the last step that shows it was done.
TEST_F(DriveRun, TheBoxDriveOpensABoxAndPicksUpItsItemsOnTheVeteransGuild) {
    const std::string drive = kDemoDir + "/box-drive.json";
    auto run = client({"--debug", "2", "--drive", test::veteranLoginDrive(), "--drive", drive},
                      kDemoDir + "/demo-veteran.json");
    SCOPED_TRACE("stdout:\n" + run.out + "\nstderr:\n" + run.err);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("[NET] send guildFunctionLog/getFunctionLog"), std::string::npos);
    EXPECT_NE(run.out.find("[NET] send guildBox/open"), std::string::npos);
    EXPECT_NE(run.out.find("[drive] " + drive + " step " +
                           std::to_string(test::demoDriveSteps("box-drive.json"))),
              std::string::npos);
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos);
}

// Four actions, of which the journal goes through the general guildFunctionLog module that other
// guild tests use as well. The other three belong to guildStore.
TEST_F(DriveRun, TheWarehouseDriveTakesOutDonatesApprovesAndReadsTheJournal) {
    const std::string drive = kDemoDir + "/warehouse-drive.json";
    auto run = client({"--debug", "2", "--drive", test::demoLoginDrive(), "--drive", drive});
    SCOPED_TRACE("stdout:\n" + run.out + "\nstderr:\n" + run.err);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    // Names without the common beginning, which is added in the loop, as in the workshop test
    // above.
    for (const char* request : {"guildStore/exchange", "guildStore/donate", "guildStore/approve",
                                "guildFunctionLog/getFunctionLog"})
        EXPECT_NE(run.out.find(std::string("[NET] send ") + request), std::string::npos) << request;
    EXPECT_NE(run.out.find("[drive] " + drive + " step " +
                           std::to_string(test::demoDriveSteps("warehouse-drive.json"))),
              std::string::npos);
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos);
}

}  // namespace
