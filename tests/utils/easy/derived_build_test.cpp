#include "utils/easy/derived_build.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "store_fixture.h"
#include "utils/easy/calc_attr.h"
#include "utils/easy/config.h"
#include "utils/easy/config_acc.h"

namespace {

using Step = easy::DerivedBuild::Step;

// What exists after a step: one letter per structure, "-" for a missing one.
std::string built() {
    return std::string(alterConfigs ? "L" : "-") + (accConfigs ? "A" : "-") +
           (calcAttrHelper ? "C" : "-");
}

std::string stepText(Step s) {
    return s == Step::Yield ? "yield " + built() : "done " + built();
}

// Steps once per frame until done (a watchdog bounds it).
std::vector<std::string> stepsToDone(easy::DerivedBuild& build) {
    std::vector<std::string> steps;
    for (int frame = 0; frame < 10 && (steps.empty() || steps.back().rfind("done", 0) != 0);
         ++frame)
        steps.push_back(stepText(build.step()));
    return steps;
}

class DerivedBuildTest : public ::testing::Test {
protected:
    ~DerivedBuildTest() override { easy::resetDerivedLookups(); }
    // The store the lookups are built from: one row is enough to tell two builds apart.
    fixture::ScopedStore store_{{{"card_attr", R"({"2": {"id": 1, "star": 1}})"}}};
};

// Two callers in one frame: the first runs the build, the second waits for all three.
TEST_F(DerivedBuildTest, ASecondCallerWaitsUntilEverythingIsBuilt) {
    easy::DerivedBuild first, second;
    std::vector<std::string> a, b;
    const Table* lookups = nullptr;
    for (int frame = 0; frame < 10 && (a.empty() || a.back().rfind("done", 0) != 0); ++frame) {
        a.push_back(stepText(first.step()));
        b.push_back(stepText(second.step()));
        if (alterConfigs && !lookups) lookups = alterConfigs->card_attr.tablePtr();
    }
    EXPECT_EQ(a, (std::vector<std::string>{"yield ---", "yield L--", "yield LA-", "yield LAC",
                                           "done LAC"}));
    EXPECT_EQ(b, (std::vector<std::string>{"yield ---", "yield L--", "yield LA-", "done LAC",
                                           "done LAC"}));
    // Built once.
    EXPECT_EQ(alterConfigs->card_attr.tablePtr(), lookups);
    easy::DerivedBuild later;
    EXPECT_EQ(stepText(later.step()), "done LAC");
}

// A runner whose task ends before the build does hands the rest to the next caller.
TEST_F(DerivedBuildTest, ARunnerDroppedMidwayHandsTheBuildOver) {
    auto first = std::make_optional<easy::DerivedBuild>();
    easy::DerivedBuild second;
    EXPECT_EQ(stepText(first->step()), "yield ---");
    EXPECT_EQ(stepText(first->step()), "yield L--");
    const Table* lookups = alterConfigs->card_attr.tablePtr();
    EXPECT_EQ(stepText(second.step()), "yield L--");
    first.reset();
    EXPECT_EQ(stepsToDone(second), (std::vector<std::string>{"yield L--", "yield L--", "yield LA-",
                                                             "yield LAC", "done LAC"}));
    EXPECT_EQ(alterConfigs->card_attr.tablePtr(), lookups);
}

// A reset during the build (reload) starts it over from the new store.
TEST_F(DerivedBuildTest, AResetStartsTheBuildOver) {
    easy::DerivedBuild build;
    EXPECT_EQ(stepText(build.step()), "yield ---");
    EXPECT_EQ(stepText(build.step()), "yield L--");
    easy::resetDerivedLookups();
    fixture::ScopedStore reloaded({{"card_attr", R"({"2": {"id": 1, "star": 2}})"}});
    EXPECT_EQ(stepsToDone(build), (std::vector<std::string>{"yield ---", "yield L--", "yield LA-",
                                                            "yield LAC", "done LAC"}));
    EXPECT_TRUE(alterConfigs->card_attr.getPath({1, 2}).isTable());
}

TEST_F(DerivedBuildTest, BuiltAtOnceTheStepDoesNothing) {
    easy::buildDerivedNow();
    EXPECT_EQ(built(), "LAC");
    easy::DerivedBuild build;
    EXPECT_EQ(stepText(build.step()), "done LAC");
}

}  // namespace
