// The layout "ui_battle" as the battle view sets it up for a dungeon type, held against golden
// node trees (engine::inspectTree) under tests/fixtures/ui_battle/. On a mismatch the tree the
// view made is written into the case folder, to diff or to take as the new golden.

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

#include "base/json.h"
#include "case_folder.h"
#include "engine/node_inspector.h"
#include "views/battle/battle_view_fixture.h"

namespace {

struct Case {
    const char* name;
    int64_t sceneId;
    bool replay;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class UiBattleGolden : public test::BattleViewFixture,
                       public ::testing::WithParamInterface<Case> {};

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_P(UiBattleGolden, TheLayoutIsSetUpForTheDungeonType) {
    const Case& c = GetParam();
    Value data = onStage(c.sceneId);
    if (c.replay) {
        data.set("isBattleReplay", true);
        data.get("roleData").set("player", makeMap({{"name", "Left Player"}}));
        data.get("roleData2").set("player", makeMap({{"name", "Right Player"}}));
    }
    battleview::BattleView& view = open(data);
    ASSERT_NE(view.uiWidget(), nullptr);
    const std::string actual = jsonEncode(engine::inspectTree(*view.uiWidget()), JsonStyle::Pretty);
    const std::string golden = std::string(GAME_FIXTURES_DIR) + "/ui_battle/" + c.name + ".json";
    const std::string expected = readFile(golden);
    if (actual + "\n" != expected) {
        const auto out = test::caseFolder("views") / (std::string(c.name) + ".json");
        std::ofstream(out) << actual << "\n";
        ADD_FAILURE() << "the tree differs from " << golden << "; the view's is in " << out;
    }
}

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Types, UiBattleGolden,
                         ::testing::Values(Case{"story_1", 10104, false},
                                           Case{"coin_4", 40101, false},
                                           Case{"race_6", 60101, false},
                                           Case{"peak_arena_103", 10090, false},
                                           Case{"peak_arena_replay", 10090, true}),
                         caseName);

}  // namespace
