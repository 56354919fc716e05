// Every program as a newcomer meets it: --help and -h print the usage and end with status 0; an
// unknown option is one line naming it, then the usage, status 2; input of the wrong shape is one
// line naming what is wrong, status 2, and never a stack trace.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "case_folder.h"
#include "process_run.h"

namespace {

// name is what the program must call itself in its usage and its messages, and path is the file
// that is started. They are kept apart because the tests compare the output with the name.
struct Program {
    const char* name;
    const char* path;
};

// A program listed here must take --help and -h, refuse an unknown option in the common form, and
// end its usage with a line that names a page under docs/.
const Program kPrograms[] = {
    {"gameclient", GAMECLIENT_PATH}, {"testserver", TESTSERVER_PATH},
    {"battle-sim", BATTLE_SIM_PATH}, {"attr-calc", ATTR_CALC_PATH},
    {"kit-demo", KIT_DEMO_PATH},     {"demo-script", DEMO_SCRIPT_PATH},
    {"patch-sign", PATCH_SIGN_PATH},
};

// Besides being the content root for the programs, this is the folder below which the help pages
// are looked up, so docs/ has to lie beside res/.
const std::string kRoot = GAME_RES_DIR "/..";

// Without a newline find() gives npos and the whole text is returned.
std::string firstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

// Takes a copy because it trims it. Newlines at the end are dropped first, or the last line would
// be the empty text behind them.
std::string lastLine(std::string text) {
    while (text.ends_with('\n'))
        text.pop_back();
    // For a text of a single line rfind() gives npos, and adding 1 wraps to 0, so the whole text
    // is returned.
    return text.substr(text.rfind('\n') + 1);
}

TEST(Programs, HelpPrintsTheUsageAndAnUnknownOptionIsRefusedWithIt) {
    for (const Program& p : kPrograms) {
        SCOPED_TRACE(p.name);
        // The space at the end keeps a longer name with the same beginning from passing.
        const std::string usage = std::string("usage: ") + p.name + " ";
        for (const char* help : {"--help", "-h"}) {
            SCOPED_TRACE(help);
            const test::ProcessRun run = test::runProcess({p.path, help}, 30);
            EXPECT_EQ(run.status, 0);
            EXPECT_TRUE(run.out.starts_with(usage)) << run.out;
            EXPECT_EQ(run.err, "");
            // The usage ends with the page that explains the options, and the page is there.
            const std::string last = lastLine(run.out);
            const size_t page = last.rfind("docs/");
            ASSERT_NE(page, std::string::npos) << last;
            // Cuts out the page's path up to and including ".md". In "see docs/a.md." the page
            // starts at 4 and ".md" at 10, so 10 + 3 - 4 = 9 characters are taken and the full
            // stop stays out.
            const std::string file = last.substr(page, last.find(".md", page) + 3 - page);
            EXPECT_TRUE(std::filesystem::exists(kRoot + "/" + file)) << file;
        }
        const test::ProcessRun run = test::runProcess({p.path, "--no-such-option"}, 30);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(firstLine(run.err), std::string(p.name) + ": unknown option --no-such-option");
        EXPECT_TRUE(run.err.substr(run.err.find('\n') + 1).starts_with(usage)) << run.err;
    }
}

TEST(Programs, InputOfTheWrongShapeIsOneLineWithoutAStackTrace) {
    // The port comes from the command line or nowhere.
    ::unsetenv("GAME_SERVER_PORT");
    const std::filesystem::path dir = test::caseFolder("tools");
    auto file = [&](const char* name, const char* text) {
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    };
    const std::string hero = GAME_FIXTURES_DIR "/attr_totals/hero.json";
    // The text is 13 bytes long and breaks off after the comma. The rows below expect the error at
    // byte 13, so a change to this text changes those numbers.
    const std::string badJson = file("broken.json", R"({"cardId": 1,)");
    // The list is empty on purpose: it has to be told from an empty record, not merely from a
    // filled one.
    const std::string emptyList = file("list.json", "[]");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string line;  // the one line on stderr
    };
    // The shell row is there because the working folder must change before the client starts, and
    // exec makes the client's status the one that is seen. demo.json is never written by this
    // test, so the bad time limit has to be reported ahead of any complaint about that file.
    const Case cases[] = {
        {"the client without a port",
         {GAMECLIENT_PATH, "--root", kRoot},
         "Game main run error: " + kRoot +
             "/res/settings.json: \"{port}\" needs the game server's port: pass --port N, set "
             "GAME_SERVER_PORT or give \"port\" in the file"},
        {"the client with settings that are not JSON",
         {GAMECLIENT_PATH, "--root", kRoot, "--settings", badJson, "--port", "9"},
         "Game main run error: " + badJson + ": invalid JSON at byte 13: "},
        {"the client started from another folder",
         {"/bin/sh", "-c", "cd " + dir.string() + " && exec " GAMECLIENT_PATH " --port 9"},
         "Game main run error: no settings at ./res/settings.json: run from the project folder "
         "or pass --root DIR"},
        {"the client on a root that is not there",
         {GAMECLIENT_PATH, "--root", "/nonexistent", "--port", "9"},
         "Game main run error: no settings at /nonexistent/res/settings.json: run from the "
         "project folder or pass --root DIR"},
        {"a screenshot that is not named .png",
         {GAMECLIENT_PATH, "--window", "--frames", "9", "--screenshot", "x.jpg"},
         "gameclient: --screenshot writes a PNG picture: name it FILE.png, not x.jpg"},
        {"a bonus record that is a list",
         {ATTR_CALC_PATH, "--root", kRoot, "--hero", hero, "--ext", emptyList},
         "attr-calc: " + emptyList + ": not a bonus record (a JSON object)"},
        {"a hero record that is not JSON",
         {ATTR_CALC_PATH, "--root", kRoot, "--hero", badJson},
         "attr-calc: " + badJson +
             ": invalid JSON at byte 13: The JSON document has an improper structure: missing or "
             "superfluous commas, braces, missing keys, etc."},
        {"attr-calc on a root without res/config",
         {ATTR_CALC_PATH, "--root", "/nonexistent", "--hero", hero},
         "attr-calc: no design tables at /nonexistent/res/config: the folder is missing"},
        {"item options that are a list",
         {KIT_DEMO_PATH, "--root", kRoot, "item", "10001", "1", "0", "[1,2]"},
         "kit-demo: PARAMS needs a JSON record, not \"[1,2]\""},
        {"kit-demo on a root without res/config",
         {KIT_DEMO_PATH, "--root", "/nonexistent", "item", "10001"},
         "kit-demo: no design tables at /nonexistent/res/config: --root names the folder that "
         "holds res/"},
        {"a time limit that is not a number",
         {DEMO_SCRIPT_PATH, (dir / "demo.json").string(), "soon"},
         "demo-script: SECONDS is a whole number of 1 or more, not soon"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const test::ProcessRun run = test::runProcess(c.args, 60);
        // Comes first because the status and the output of a program that ran into the limit say
        // nothing about its handling of the input.
        ASSERT_FALSE(run.timedOut);
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.err.starts_with(c.line)) << run.err;
        // An empty stderr would pass this line, as both sides would be npos, but starts_with()
        // above has already failed on it.
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
        // The trace is looked for on stdout, since stderr is already held to a single line.
        EXPECT_EQ(run.out.find("stack traceback"), std::string::npos) << run.out;
        // A position is told once.
        EXPECT_EQ(run.err.find("at byte"), run.err.rfind("at byte")) << run.err;
    }
}

}  // namespace
