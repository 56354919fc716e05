#include "models/modules.h"

#include <gtest/gtest.h>

#include <vector>

#include "model_json.h"

namespace {

using test::json;

TEST(Modules, GuideListsBecomeSets) {
    Modules modules;
    modules.syncUpdate(json(R"({"61": {"1": [101, 102], "3": [5]}})"));
    EXPECT_VALUE(modules.record(ModulesRecord::guideModule),
                 R"({"1": {"101": true, "102": true}, "3": [5]})");

    // Each update that carries a field replaces its whole set; the other field stays.
    modules.syncUpdate(json(R"({"61": {"2": [7]}})"));
    modules.syncUpdate(json(R"({"61": {"1": [103]}})"));
    EXPECT_VALUE(modules.record(ModulesRecord::guideModule),
                 R"({"1": {"103": true}, "2": {"7": true}, "3": [5]})");

    // A deletion leaves the sets as they are.
    modules.syncDel(json(R"({"61": {"3": 1}})"));
    EXPECT_VALUE(modules.record(ModulesRecord::guideModule),
                 R"({"1": {"103": true}, "2": {"7": true}})");
}

TEST(Modules, TreasureAndGemIndexByHero) {
    Modules modules;
    Value update = json(R"({
        "22": {"31": [1, 0, 1001, 0, [900]], "32": [1, 0, 0], "heros": {"1001": [31]}},
        "44": {"900": [3, 0, 0, 0, 0, [], 31], "901": [1, 0, 0, 0, 0, [], 0]}
    })");
    modules.syncUpdate(update);
    std::vector<Value> marked;
    auto mark = [&](const Value& id) { marked.push_back(id); };
    modules.cacheCardData(update, mark);
    EXPECT_EQ(marked, (std::vector<Value>{1001, 1001}));
    EXPECT_VALUE(modules.getCardModuleData({1001}, ModulesRecord::treasureModule),
                 R"({"31": [1, 0, 1001, 0, [900]], "heros": {"1001": [31]}})");
    EXPECT_VALUE(modules.getCardModuleData({1001}, ModulesRecord::gemModule),
                 R"({"900": [3, 0, 0, 0, 0, [], 31]})");

    // The treasure moves to another hero: both are marked, the gem stays with the old index
    // until its own record changes.
    marked.clear();
    Value moved = json(R"({"22": {"31": [1, 0, 1002, 0, [900]]}})");
    modules.syncUpdate(moved);
    modules.cacheCardData(moved, mark);
    EXPECT_EQ(marked, (std::vector<Value>{1001, 1002}));
    EXPECT_VALUE(modules.getCardModuleData({1001}, ModulesRecord::treasureModule),
                 R"({"heros": {"1001": [31]}})");
    EXPECT_VALUE(modules.getCardModuleData({1002}, ModulesRecord::treasureModule),
                 R"({"31": [1, 0, 1002, 0, [900]], "heros": {}})");
}

}  // namespace
