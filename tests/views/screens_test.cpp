// The screens' golden trees: every registered view with a sample argument list under
// tests/fixtures/screens/ is opened by the client program (--open, headless) against the demo's
// server, and the tree it dumps is compared with the view's golden file there. A mismatch, or a
// golden that is missing, writes the actual tree beside it for diffing. The views without a
// fixture are listed as not covered.
//
//   tests/fixtures/screens/<view>.args.json     the arguments, a JSON list
//   tests/fixtures/screens/<view>.tree.json     the golden tree (engine::inspectTree form)
//   tests/fixtures/screens/<view>.actual.json   written on a mismatch (not kept in git)
//   tests/fixtures/screens/<view>.options.json  optional: more client options, a JSON list of
//                                               texts (a countdown's fixed --device-time)
//
// A view shown in several states has one fixture per state, named <view>~<state>.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/file.h"
#include "base/json.h"
#include "case_folder.h"
#include "demo_login.h"
#include "mvc/view_registry.h"
#include "process_run.h"
#include "server_process.h"

namespace {

const std::filesystem::path kFolder = GAME_FIXTURES_DIR "/screens";
constexpr std::string_view kArgsSuffix = ".args.json";

// The views that have a sample argument list, in name order.
std::vector<std::string> viewsWithArgs() {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(kFolder, ec)) {
        const std::string file = entry.path().filename().string();
        if (file.size() > kArgsSuffix.size() && file.ends_with(kArgsSuffix))
            names.insert(file.substr(0, file.size() - kArgsSuffix.size()));
    }
    return {names.begin(), names.end()};
}

// The view of a fixture: its name up to an "@" that names a second argument list of one view
// ("city.chongzhi.chongzhi@vip").
std::string viewOf(const std::string& fixture) {
    return fixture.substr(0, fixture.find('@'));
}

std::string describePath(const std::string& at) {
    return at.empty() ? std::string("the root") : at;
}

// A text with the digits of its "hh:mm:ss" clocks masked: a countdown shown by a screen reads
// a second more or less depending on how long the login took.
std::string maskClocks(std::string text) {
    auto digit = [&](size_t i) { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
    for (size_t i = 0; i + 8 <= text.size(); ++i)
        if (digit(i) && digit(i + 1) && text[i + 2] == ':' && digit(i + 3) && digit(i + 4) &&
            text[i + 5] == ':' && digit(i + 6) && digit(i + 7))
            for (size_t k : {0, 1, 3, 4, 6, 7})
                text[i + k] = '#';
    return text;
}

// The first place where the actual tree differs from the golden one; nothing when they agree.
// Numbers agree within a millionth (a tree's positions are sums of layout numbers), texts with
// their clocks masked.
std::optional<std::string> firstDifference(const Value& actual, const Value& golden,
                                           const std::string& at, int depth = 0) {
    if (depth > 256) return describePath(at) + ": nests too deep";
    if (actual.isNumber() && golden.isNumber()) {
        if (std::abs(actual.asNumber() - golden.asNumber()) <= 1e-6) return std::nullopt;
        return describePath(at) + ": " + jsonEncode(actual) + ", golden " + jsonEncode(golden);
    }
    if (actual.isString() && golden.isString() &&
        maskClocks(std::string(actual.asString())) == maskClocks(std::string(golden.asString())))
        return std::nullopt;
    const Table* a = actual.tablePtr();
    const Table* g = golden.tablePtr();
    if (!a || !g) {
        if (deepEquals(actual, golden)) return std::nullopt;
        return describePath(at) + ": " + (actual.isNil() ? "absent" : jsonEncode(actual)) +
               ", golden " + (golden.isNil() ? "absent" : jsonEncode(golden));
    }
    std::optional<std::string> found;
    auto visit = [&](const Value& key) {
        if (found) return;
        const std::string step = key.isInt() ? "[" + std::to_string(key.asInt()) + "]"
                                             : (at.empty() ? "" : ".") + key.toString();
        found = firstDifference(a->get(key), g->get(key), at + step, depth + 1);
    };
    g->forEach([&](const Value& k, const Value&) { visit(k); });
    a->forEach([&](const Value& k, const Value&) {
        if (g->get(k).isNil()) visit(k);
    });
    return found;
}

class ScreenTree : public ::testing::TestWithParam<std::string> {};

TEST_P(ScreenTree, MatchesItsGolden) {
    const std::string fixture = GetParam();
    const std::string view = viewOf(fixture);
    ASSERT_NE(mvc::findView(view), nullptr)
        << (kFolder / (fixture + std::string(kArgsSuffix))).string() << " names no registered view";
    auto args = readWholeFile((kFolder / (fixture + std::string(kArgsSuffix))).string());
    ASSERT_TRUE(args) << args.error().message;

    const auto folder = test::caseFolder("screens");
    const std::string dump = (folder / "tree.json").string();
    test::ServerProcess server(GAME_BINARY_DIR "/tools/demo-script/demo.json",
                               {"--sign-salt-from", GAME_RES_DIR "/settings.json"});
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    // Screens that show a device-clock hour (the arenas' and the trial hall's daily resets) read
    // it in one zone.
    ::setenv("TZ", "UTC", 1);
    // The login drive reaches the city, where --open stacks the view.
    test::setDemoPassword();
    std::vector<std::string> command = {GAMECLIENT_PATH,
                                        "--root",
                                        GAME_RES_DIR "/..",
                                        "--writable",
                                        (folder / "writable/").string(),
                                        "--settings",
                                        GAME_RES_DIR "/settings.json",
                                        "--port",
                                        std::to_string(server.port()),
                                        "--drive",
                                        test::demoLoginDrive(),
                                        "--open",
                                        view,
                                        "--args",
                                        *args,
                                        "--dump",
                                        dump};
    const std::filesystem::path optionsFile = kFolder / (fixture + ".options.json");
    if (std::filesystem::exists(optionsFile)) {
        auto text = readWholeFile(optionsFile.string());
        ASSERT_TRUE(text) << text.error().message;
        auto options = jsonDecode(*text);
        ASSERT_TRUE(options && options->isTable()) << optionsFile << " is no JSON list";
        options->asTable().forEachIndex([&](int64_t, const Value& option) {
            command.push_back(option.isString() ? std::string(option.asString())
                                                : option.toString());
        });
    }
    auto run = test::runProcess(command, 100);
    // The end of the output: the login reply's log lines before it are long.
    SCOPED_TRACE("stdout (end):\n" +
                 run.out.substr(run.out.size() > 3000 ? run.out.size() - 3000 : 0) + "\nstderr:\n" +
                 run.err);
    ASSERT_FALSE(run.timedOut);
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos);

    auto actualText = readWholeFile(dump);
    ASSERT_TRUE(actualText) << actualText.error().message;
    auto actual = jsonDecode(*actualText);
    ASSERT_TRUE(actual) << actual.error().message;
    const std::string goldenFile = (kFolder / (fixture + ".tree.json")).string();
    const std::string actualFile = (kFolder / (fixture + ".actual.json")).string();
    auto goldenText = readWholeFile(goldenFile);
    std::optional<std::string> difference;
    if (!goldenText) {
        difference = "there is no golden " + goldenFile;
    } else if (auto golden = jsonDecode(*goldenText); !golden) {
        difference = goldenFile + ": " + golden.error().message;
    } else {
        difference = firstDifference(*actual, *golden, "");
    }
    if (!difference) {
        std::filesystem::remove(actualFile);
        return;
    }
    ASSERT_TRUE(writeFileAtomic(actualFile, *actualText));
    ADD_FAILURE() << view << ": " << *difference << "\nthe actual tree is in " << actualFile
                  << "\n  diff " << goldenFile << " " << actualFile;
}

std::string testName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = info.param;
    for (char& c : name)
        if (c == '.' || c == '@') c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ScreenTree, ::testing::ValuesIn(viewsWithArgs()), testName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ScreenTree);

TEST(ScreenCoverage, ListsTheViewsWithoutAFixture) {
    std::set<std::string> withArgs;
    for (const std::string& fixture : viewsWithArgs())
        withArgs.insert(viewOf(fixture));
    const std::vector<std::string> covered(withArgs.begin(), withArgs.end());
    std::vector<std::string> missing;
    for (const std::string& name : mvc::viewNames())
        if (!withArgs.contains(name)) missing.push_back(name);
    std::cout << "screens covered by a golden tree: " << withArgs.size() << " of "
              << mvc::viewNames().size() << "\n";
    for (const std::string& name : missing)
        std::cout << "  not covered: " << name << "\n";
    // A fixture of a view that no longer exists is a golden nobody checks.
    for (const std::string& name : covered)
        EXPECT_NE(mvc::findView(viewOf(name)), nullptr) << name << kArgsSuffix << " names no view";
    EXPECT_FALSE(covered.empty());
}

}  // namespace
