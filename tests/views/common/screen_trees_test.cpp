// The node trees of the common screens opened as `gameclient --open VIEW --args JSON` opens
// them, over the shipped content, compared with their golden files under
// tests/fixtures/views/common/ (golden_file.h). The number of a screen capture is left out of
// the trees.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "base/json.h"
#include "common_screens_fixture.h"
#include "engine/node_inspector.h"
#include "golden_file.h"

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

    test::expectGolden("views/common", view, tree);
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
