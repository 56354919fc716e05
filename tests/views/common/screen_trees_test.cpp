// The node trees of the common screens opened as `gameclient --open VIEW --args JSON` opens
// them, over the shipped content, compared with their golden files under
// tests/fixtures/views/common/. On a mismatch the tree is written beside the test build
// (build/test/views_goldens/) for diffing; GAME_UPDATE_GOLDENS=1 writes the golden instead. The
// number of a screen capture is left out of the trees.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "base/file.h"
#include "base/json.h"
#include "common_screens_fixture.h"
#include "engine/node_inspector.h"

namespace {

class ScreenTrees : public test::CommonScreensFixture,
                    public ::testing::WithParamInterface<std::pair<const char*, const char*>> {
public:
    void SetUp() override {
        CommonScreensFixture::SetUp();
        auto loaded = tsv::load(GAME_RES_DIR "/config");
        ASSERT_TRUE(loaded.ok()) << loaded.error().message;
    }
};

TEST_P(ScreenTrees, TheOpenedScreenMatchesItsGolden) {
    const auto [view, argsJson] = GetParam();
    auto args = jsonDecode(argsJson);
    ASSERT_TRUE(args);
    std::vector<Value> list;
    args->asTable().forEachIndex([&](int64_t, const Value& v) { list.push_back(v); });
    Ref<ViewBase> opened = ui_->stackUI(view, list);
    // Past every opening animation and task.
    advance(3);
    // Screen captures are numbered by the process: the number is left out.
    const std::string tree =
        std::regex_replace(jsonEncode(engine::inspectTree(*opened), JsonStyle::Pretty),
                           std::regex("capture#[0-9]+"), "capture#") +
        "\n";

    const std::string name = std::string(view) + ".json";
    const std::string golden = std::string(GAME_FIXTURES_DIR) + "/views/common/" + name;
    if (const char* update = std::getenv("GAME_UPDATE_GOLDENS"); update && *update == '1') {
        ASSERT_TRUE(writeFileAtomic(golden, tree).ok());
        return;
    }
    auto expected = readWholeFile(golden);
    ASSERT_TRUE(expected) << golden;
    if (*expected != tree) {
        const std::string dir = std::string(GAME_BINARY_DIR) + "/views_goldens";
        std::filesystem::create_directories(dir);
        (void)writeFileAtomic(dir + "/" + name, tree);
        FAIL() << "the tree of " << view << " differs from " << golden << "; it is in " << dir
               << "/" << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Common, ScreenTrees,
                         ::testing::Values(std::pair{"common.awards_display",
                                                     R"([{"10001": 500, "101": 2}])"},
                                           std::pair{"common.help_view", R"([{"startId": 800}])"}),
                         [](const auto& info) {
                             std::string name = info.param.first;
                             for (char& c : name)
                                 if (c == '.') c = '_';
                             return name;
                         });

}  // namespace
