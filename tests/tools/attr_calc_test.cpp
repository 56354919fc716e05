// tools/attr-calc run as a program: the totals of a fixture hero to the bit, and one line on
// stderr for every kind of bad input.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "base/file.h"
#include "base/json.h"
#include "case_folder.h"
#include "def/game_def.h"
#include "process_run.h"
#include "utils/foo/func.h"

namespace {

// hero.json and ext.json in this folder are the program's input, and cases.json holds the totals
// expected of it. The three must go on describing the same hero, because the totals are compared
// without any tolerance.
const std::string kFixtures = GAME_FIXTURES_DIR "/attr_totals/";
// The content root: the design tables under res/config.
const std::string kRoot = GAME_RES_DIR "/..";

// Puts the program's path in front, so a case lists just what a user would type after the
// program's name.
test::ProcessRun attrCalc(std::vector<std::string> args) {
    args.insert(args.begin(), ATTR_CALC_PATH);
    return test::runProcess(std::move(args), 60);
}

// The totals that the independent computation gives for the fixture's hero.
Value expectedTotals() {
    // A cases.json that is missing or is not JSON gives nil here, which the test's isTable()
    // assertion reports before a total is compared.
    auto text = readWholeFile(kFixtures + "cases.json");
    if (!text) return Value();
    auto cases = jsonDecode(*text);
    if (!cases) return Value();
    Value found;
    // The callback cannot end the walk, so if two cases had this name the later one would win.
    cases->asTable().forEachIndex([&](int64_t, const Value& c) {
        if (c.getString("name") == "everything together") found = c.get("totals");
    });
    return found;
}

TEST(AttrCalc, PrintsTheTotalsOfAFixtureHeroToTheBit) {
    test::ProcessRun run = attrCalc(
        {"--root", kRoot, "--hero", kFixtures + "hero.json", "--ext", kFixtures + "ext.json"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    auto printed = jsonDecode(run.out);
    ASSERT_TRUE(printed.ok()) << run.out;
    Value expected = expectedTotals();
    ASSERT_TRUE(expected.isTable());
    // Catches attributes printed beyond the table, which the loop over ATTRS would not look at.
    EXPECT_EQ(printed->asTable().size(), game::ATTRS.size());
    for (const auto& [name, rule] : game::ATTRS) {
        SCOPED_TRACE(std::string(name));
        EXPECT_EQ(printed->getNumber(Value(name)), expected.getNumber(Value(name)));
    }
    // 17 significant digits: a total that 14 would round shows them all.
    EXPECT_NE(run.out.find("\"defence\": 1781.0942857142859"), std::string::npos) << run.out;

    // Without a bonus record the hero's own parts only.
    test::ProcessRun plain = attrCalc({"--root", kRoot, "--hero", kFixtures + "hero.json"});
    EXPECT_EQ(plain.status, 0) << plain.err;
    EXPECT_TRUE(jsonDecode(plain.out).ok()) << plain.out;
}

TEST(AttrCalc, BadInputIsOneLineOnStderr) {
    const auto dir = test::caseFolder("attr_calc");
    // Writes a small file and returns its path, so a row can make its bad input within its own
    // argument list. The unnamed stream closes at the end of its statement, so the text is written
    // before the program starts.
    auto file = [&](const char* name, const char* text) {
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    };
    const std::string hero = kFixtures + "hero.json";
    struct Case {
        std::vector<std::string> args;
        std::string start;  // the line's beginning
    };
    // The rows go from the argument list to the design tables, the hero file and the bonus file.
    // broken.json stops after a comma and is refused as JSON, while list.json parses and is
    // refused for its shape.
    const Case cases[] = {
        {{}, "attr-calc: --root and --hero are needed"},
        {{"--root", kRoot}, "attr-calc: --root and --hero are needed"},
        {{"--root", kRoot, "--hero"}, "attr-calc: --hero needs a value"},
        {{"--root", kRoot, "--hero", hero, "3"}, "attr-calc: unexpected argument \"3\""},
        {{"--root", dir.string(), "--hero", hero},
         "attr-calc: no design tables at " + dir.string() + "/res/config: the folder is missing"},
        {{"--root", kRoot, "--hero", (dir / "none.json").string()},
         "attr-calc: " + (dir / "none.json").string() + ": cannot open"},
        {{"--root", kRoot, "--hero", file("broken.json", "{\"cardId\": 1,")},
         "attr-calc: " + (dir / "broken.json").string() + ": invalid JSON"},
        {{"--root", kRoot, "--hero", file("list.json", "[1, 2]")},
         "attr-calc: " + (dir / "list.json").string() + ": not a hero record"},
        {{"--root", kRoot, "--hero", file("nocard.json", "{\"star\": 2}")},
         "attr-calc: " + (dir / "nocard.json").string() + ": no whole-number cardId"},
        {{"--root", kRoot, "--hero", hero, "--ext", file("ext.json", "7")},
         "attr-calc: " + (dir / "ext.json").string() + ": not a bonus record"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& a : c.args)
            shown += a + " ";
        SCOPED_TRACE(shown);
        test::ProcessRun run = attrCalc(c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        // With position 0 rfind can match at the very start alone, so this is a starts-with test
        // and leaves the rest of the line free.
        EXPECT_EQ(run.err.rfind(c.start, 0), 0u) << run.err;
        // Must stop the case on an empty stderr: there find() gives npos and size() - 1 wraps to
        // the same value, so the next check would pass without a message.
        ASSERT_FALSE(run.err.empty());
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    }
}

}  // namespace
