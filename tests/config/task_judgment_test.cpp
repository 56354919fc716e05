#include "config/task_judgment.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/error_hook.h"
#include "base/json.h"
#include "base/number.h"
#include "store_fixture.h"

namespace {

using task_judgment::MainJudge;
using task_judgment::MainTaskData;

// A value with the keys that read as numbers made numbers, at every depth, as replies and
// tables arrive.
Value numericKeys(const Value& v) {
    const Table* t = v.tablePtr();
    if (!t) return v;
    Value out = makeTable();
    t->forEach([&](const Value& k, const Value& e) { out.set(numericKey(k), numericKeys(e)); });
    return out;
}

Value json(std::string_view text) {
    auto v = jsonDecode(text);
    EXPECT_TRUE(v.ok()) << text;
    return v.ok() ? numericKeys(*v) : Value();
}

// "done" or "open", and "progress/target" when the judge gives them.
std::string shown(const MainJudge& j) {
    std::string out = j.complete ? "done" : "open";
    if (j.showsProgress) out += " " + std::to_string(j.progress) + "/" + std::to_string(j.target);
    return out;
}

// Weapons 1 and 2 of the fixture's weapon table are of qualification 15, weapon 3 of 16.
class MainTasks : public ::testing::Test {
protected:
    MainTaskData data() const {
        MainTaskData d;
        d.playerLevel = 20;
        // Two heroes of quality 4, one of quality 5; hero 9 has no quality (1).
        d.heroes = json(R"({"1": {"quality": 4}, "2": {"quality": 4}, "3": {"quality": 5},
                            "9": {}})");
        d.dungeon = json(R"({"1": {"1": {"1": 3, "2": 0}}, "2": {"1": {"1": 1}},
                             "record": {"1": {"1": {"1": 4, "2": 0}}}})");
        d.weapons = json(R"({"1": [10, 1], "2": [3, 1], "3": [0, 1], "4": [25, 1]})");
        d.companions = json(R"({"3": {"gfLevel": 4}, "10": {"gfLevel": 6}})");
        d.focus = json(R"({"watch": [7, 8]})");
        d.tower = json(R"({"pos": {"1": 12, "2": 0}})");
        d.official = json(R"({"level": 5})");
        return d;
    }

    fixture::ScopedStore store_{{{"weapon", R"({"1": {"weaponQualification": 15},
                                                "2": {"weaponQualification": 15},
                                                "3": {"weaponQualification": 16},
                                                "4": {"weaponQualification": 17}})"}}};
};

TEST_F(MainTasks, EachConditionType) {
    struct Case {
        int64_t type;
        const char* target;
        const char* expected;
    };
    const Case cases[] = {
        {1, "20", "done"},
        {1, "21", "open"},
        {2, "4", "done 4/4"},
        {2, "5", "open 4/5"},
        // Exactly the quality, not at or above it.
        {3, "[4, 2]", "done 2/2"},
        {3, "[5, 2]", "open 1/2"},
        {3, "[1, 1]", "done 1/1"},
        {3, "[4]", "open"},
        {4, "[1, 1, 4]", "done 4/4"},
        {4, "[1, 1, 5]", "open 4/5"},
        {4, "[1, 2, 0]", "open 0/0"},  // never fought: not done even for a target of 0
        {5, "[1, 1]", "done"},
        {5, "[1, 2]", "open 0/1"},  // passed without a star
        {6, "[1, 1]", "done"},
        {16, "[1, 1]", "open 0/1"},
        {7, "3", "done"},
        {7, "4", "open 0/1"},
        {8, "[1, 1, 1]", "open 0/1"},
        // Forged weapons (level above 0) at the level or above.
        {9, "[10, 2]", "done 2/2"},
        {9, "[11, 2]", "open 1/2"},
        {9, "[50, 0]", "open 0/0"},
        {10, "[15, 2]", "done 2/2"},
        {10, "[16, 1]", "done 1/1"},  // weapon 3 counts though not forged
        {10, "[17, 2]", "open 1/2"},
        {11, "4", "done 4/4"},  // every entry, forged or not
        {11, "5", "open 4/5"},
        {11, "0", "open"},  // a count below 1 is a fault of the row: no result
        {12, "2", "done 2/2"},
        {14, "5", "done 5/5"},
        {14, "6", "open 5/6"},
        {15, "2", "done 2/2"},
        {15, "3", "open 2/3"},
        {17, "[1, 12]", "done 12/12"},
        {17, "[2, 1]", "open 0/1"},
        {17, "[3, 1]", "open"},  // the record names no such tower
        // A target of the wrong shape for its condition gives no result.
        {1, "[5]", "done"},
        {1, "\"x\"", "open"},
        {4, "7", "open"},
        {5, "[1]", "open"},
        {14, "[]", "open"},
        {19, "10", "done 10/10"},
        {19, "11", "open 10/11"},
        // Types without a condition are never done.
        {13, "1", "open"},
        {18, "0", "open"},
        {20, "1", "open"},
    };
    const MainTaskData d = data();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + c.target);
        Value row = makeMap({{"type", c.type}, {"typeId", 1}, {"target", json(c.target)}});
        EXPECT_EQ(shown(task_judgment::judgeMain(row, d)), c.expected);
    }
    EXPECT_EQ(shown(task_judgment::judgeMain(Value(), d)), "open");
    EXPECT_EQ(shown(task_judgment::judgeMain(makeMap({{"type", 2}, {"target", 1}}), d)), "open");
}

TEST_F(MainTasks, TargetsBelowOneReachTheErrorHook) {
    std::vector<std::string> reported;
    ErrorHook previous = setErrorHook(
        [&](std::string_view message, std::string_view) { reported.emplace_back(message); });
    const MainTaskData d = data();
    // Counts, companions, official rank, followed players and favour need a target of 1 or more.
    for (int64_t type : {11, 12, 14, 15, 19}) {
        for (int64_t target : {0, -1}) {
            SCOPED_TRACE(std::to_string(type) + " " + std::to_string(target));
            reported.clear();
            Value row = makeMap({{"type", type}, {"typeId", 1}, {"target", target}});
            EXPECT_EQ(shown(task_judgment::judgeMain(row, d)), "open");
            EXPECT_THAT(reported, ::testing::ElementsAre(
                                      "judge task condition, condition is not a useful number!"));
        }
    }
    // Other conditions judge such a target without a report.
    reported.clear();
    EXPECT_EQ(
        shown(task_judgment::judgeMain(makeMap({{"type", 2}, {"typeId", 1}, {"target", 0}}), d)),
        "done 4/0");
    // GPPromotion stays open at official rank 0 whatever the target.
    MainTaskData unranked = d;
    unranked.official = makeTable();
    EXPECT_EQ(shown(task_judgment::judgeMain(makeMap({{"type", 14}, {"typeId", 1}, {"target", 1}}),
                                             unranked)),
              "open 0/1");
    EXPECT_TRUE(reported.empty());
    setErrorHook(previous);
}

TEST_F(MainTasks, ChainsShowTheirNextStep) {
    // Chains 1 (three steps), 3 (one step, behind stage 1-1-2) and 13 (no condition).
    Value tasks = json(R"({
        "1": {"1": {"type": 1, "typeId": 1, "target": 5},
              "2": {"type": 1, "typeId": 2, "target": 25, "openLevel": 21},
              "3": {"type": 1, "typeId": 3, "target": 30}},
        "3": {"1": {"type": 3, "typeId": 1, "target": [4, 2], "openBattle": [1, 1, 3]}},
        "13": {"1": {"type": 13, "typeId": 1, "target": 1}}})");
    struct Case {
        const char* record;
        int64_t level;
        const char* expected;  // type:typeId:done|open ...
    };
    const Case cases[] = {
        {"{}", 20, "1:1:done 13:1:open "},
        {R"({"1": 1})", 20, "13:1:open "},  // step 2 opens at level 21
        {R"({"1": 1})", 30, "1:2:done 13:1:open "},
        {R"({"1": 3, "13": 1})", 30, ""},  // both chains finished
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.record) + " at level " + std::to_string(c.level));
        MainTaskData d = data();
        d.playerLevel = c.level;
        std::string got;
        for (const auto& e : task_judgment::mainTaskList(tasks, json(c.record), d))
            got += std::to_string(e.type) + ":" + std::to_string(e.row.getInt("typeId")) + ":" +
                   (e.judge.complete ? "done " : "open ");
        EXPECT_EQ(got, c.expected);
    }
    // The chain of type 3 shows once its stage is passed.
    MainTaskData d = data();
    d.dungeon.getPath({1, 1}).set(3, 0);
    ASSERT_EQ(task_judgment::mainTaskList(tasks, json("{}"), d).size(), 3u);
    EXPECT_TRUE(task_judgment::currentMainTask(tasks, 3, json(R"({"3": 1})")).isNil());
    EXPECT_EQ(task_judgment::currentMainTask(tasks, 3, Value()).getInt("typeId"), 1);
    EXPECT_FALSE(task_judgment::judgeMainCanShow(Value(), 90, d.dungeon));
}

// The badge counts the shown tasks that are done; a chain's finished or hidden step counts for
// nothing.
TEST_F(MainTasks, TheBadgeCountsTheShownCompleteTasks) {
    Value tasks = json(R"({
        "1": {"1": {"type": 1, "typeId": 1, "target": 5},
              "2": {"type": 1, "typeId": 2, "target": 30, "openLevel": 25}},
        "2": {"1": {"type": 2, "typeId": 1, "target": 3}},
        "7": {"1": {"type": 7, "typeId": 1, "target": 3, "openBattle": [1, 1, 3]}},
        "18": {"1": {"type": 18, "typeId": 1, "target": 1}}})");
    struct Case {
        const char* record;
        int64_t level;
        int64_t expected;
    };
    const Case cases[] = {
        {"{}", 20, 2},           // levels and heroes; hero 3 is owned but its stage is not passed
        {R"({"1": 1})", 20, 1},  // step 2 not open yet
        {R"({"1": 1})", 30, 2},  // step 2 open and done
        {R"({"1": 2, "2": 1})", 30, 0},  // chains finished; type 18 is never done
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.record) + " at level " + std::to_string(c.level));
        MainTaskData d = data();
        d.playerLevel = c.level;
        EXPECT_EQ(task_judgment::completeMainTaskCount(tasks, json(c.record), d), c.expected);
    }
}

// The guide's conditions on a task: claimed once its chain's step reaches it; ready while
// unclaimed and the normal stage of its target (chapter, index) has a star.
TEST_F(MainTasks, GuideConditionsOnATask) {
    const Value dungeon = data().dungeon;  // normal 1-1 has 3 stars, 1-2 none; elite 1-1 one
    struct Case {
        const char* row;
        const char* record;
        bool claimed;
        bool ready;
    };
    const Case cases[] = {
        {R"({"type": 5, "typeId": 2, "target": [1, 1]})", "{}", false, true},
        {R"({"type": 5, "typeId": 2, "target": [1, 1]})", R"({"5": 1})", false, true},
        {R"({"type": 5, "typeId": 2, "target": [1, 1]})", R"({"5": 2})", true, false},
        {R"({"type": 5, "typeId": 2, "target": [1, 1]})", R"({"5": 3})", true, false},
        {R"({"type": 5, "typeId": 1, "target": [1, 2]})", "{}", false, false},
        // The first two values name the stage whatever the type; the elite stage does not count.
        {R"({"type": 4, "typeId": 1, "target": [1, 1, 5]})", "{}", false, true},
        {R"({"type": 6, "typeId": 1, "target": [2, 1]})", "{}", false, false},
        {R"({"type": 1, "typeId": 1, "target": 5})", "{}", false, false},
        {R"({"type": 5, "target": [1, 1]})", R"({"5": 9})", false, false},
        {"null", R"({"5": 9})", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " " + c.record);
        Value row = json(c.row), record = json(c.record);
        EXPECT_EQ(task_judgment::mainTaskClaimed(row, record), c.claimed);
        EXPECT_EQ(task_judgment::mainTaskReadyToClaim(row, record, dungeon), c.ready);
    }
}

}  // namespace
