// The activity pass's rules over small records: the settings read by position, prices, the level
// rows, the pass record with members of the wrong kind, the rows' looks, the level display, the
// list's start and the preview, what the poll reports, the task order and rows, and the purchase
// panels' rewards and places.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/json.h"
#include "views/activity/activity142_rules.h"

namespace {

using namespace activity142;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Text that doesn't parse fails the test by name and gives a nil value, so the optional is never
// read while empty and the remaining checks still run.
Value json(std::string_view text) {
    auto v = jsonDecode(text);
    EXPECT_TRUE(v) << text;
    return v ? *v : Value();
}

// Rows 1..n with exp 100 and `outstanding` at the given levels.
std::vector<LevelRow> rows(int n, std::vector<int> outstanding = {}) {
    // Levels are numbered from 1 while the vector starts at 0, so level 6 is out[5].
    std::vector<LevelRow> out;
    for (int i = 1; i <= n; ++i) {
        LevelRow r;
        r.level = i;
        // The need differs from row to row, 101 for level 1 and 106 for level 6, so an expected
        // number shows which row was read.
        r.exp = 100 + i;
        r.outstanding = std::find(outstanding.begin(), outstanding.end(), i) != outstanding.end();
        out.push_back(r);
    }
    return out;
}

// Counting from 0, cell 2 holds the levels per purchase, cell 5 the refresh limits, cell 7 the
// active type, cell 10 the background, cell 12 the premium items and cell 13 the big award. The
// limits are a list, daily first; a kind beyond it, such as 3, reads 0. In the item list the part
// "x" is skipped and the others keep their order.
TEST(PassSettings, PositionsReadAsTheyComeOrEmpty) {
    const Settings s = readSettings(json(
        R"(["10002,500", 12, 10, 0, 0, [3, 2], 0, 1, 0, 0, 2, 0, "8011|5001|x|10011", 8011])"));
    EXPECT_EQ(s.premiumPrice, Value("10002,500"));
    EXPECT_EQ(s.levelsPerPurchase, 10);
    EXPECT_EQ(refreshLimit(s, kDaily), 3);
    EXPECT_EQ(refreshLimit(s, kWeekly), 2);
    EXPECT_EQ(refreshLimit(s, 3), 0);
    EXPECT_EQ(s.activeType, 1);
    EXPECT_TRUE(alternativeBackground(s));
    EXPECT_THAT(s.premiumItems, ElementsAre(Value(8011), Value(5001), Value(10011)));
    EXPECT_EQ(s.bigAward, Value(8011));

    // Three ways to be unusable: a map, plain text, and a list whose cells have the wrong kind,
    // such as 7 where the limits should be a list. An unreadable active type becomes -1, so it
    // can't be mistaken for a real 0.
    for (const char* bad : {R"({"a": 1})", R"("text")", R"(["x", "y", "z", 0, 0, 7, 0, "n"])"}) {
        SCOPED_TRACE(bad);
        const Settings e = readSettings(json(bad));
        EXPECT_EQ(e.levelsPerPurchase, 0);
        EXPECT_EQ(refreshLimit(e, kDaily), 0);
        EXPECT_EQ(e.activeType, -1);
        EXPECT_FALSE(alternativeBackground(e));
        EXPECT_THAT(e.premiumItems, IsEmpty());
        EXPECT_TRUE(e.bigAward.isNil());
    }
    // The background cell holds 1 here and the answer is no, so being non-zero is not enough; the
    // 2 above is what switches it.
    EXPECT_FALSE(alternativeBackground(readSettings(json(R"([0,0,0,0,0,0,0,0,0,0,1])"))));
}

// The comma decides. "10011,980" is 980 of item 10011, while 12 as number or text is a recharge
// id. Null or a list gives neither, with recharge id 0.
TEST(PassSettings, APriceIsAnItemAndCountOrARechargeId) {
    struct Case {
        const char* cell;
        bool byItem;
        int64_t item;
        int64_t count;
        int64_t recharge;
    };
    for (const Case& c : std::vector<Case>{{R"("10011,980")", true, 10011, 980, 0},
                                           {R"("10002,500")", true, 10002, 500, 0},
                                           {"12", false, 0, 0, 12},
                                           {R"("12")", false, 0, 0, 12},
                                           {"null", false, 0, 0, 0},
                                           {R"([1])", false, 0, 0, 0}}) {
        SCOPED_TRACE(c.cell);
        const Price p = readPrice(json(c.cell));
        EXPECT_EQ(p.byItem, c.byItem);
        // Item and count mean something only for a price by item, so the other cases leave them
        // unchecked.
        if (c.byItem) {
            EXPECT_EQ(p.itemId, Value(c.item));
            EXPECT_EQ(p.count, c.count);
        }
        EXPECT_EQ(p.rechargeId, c.recharge);
    }
}

// Reading stops at the first entry that is no row: "gap" ends the list after two, and level 4
// behind it is lost although it is well formed. Ids may come as text, and a single row outside a
// list gives no rows.
TEST(PassLevelRows, RowsUpToTheFirstGapWithAbsentPartsEmpty) {
    const std::vector<LevelRow> r = readLevelRows(json(R"([
        {"level": 1, "exp": 100, "itemId1": 10001, "itemNum1": 5000, "vipItemId1": "10002",
         "vipItemNum1": 100},
        {"level": 2, "itemId1": 969, "itemNum1": 1, "vipItemId2": 970, "vipItemNum2": 1,
         "outstanding": 1},
        "gap",
        {"level": 4, "exp": 100}])"));
    // Stops the test on a wrong size, since r[0] and r[1] are read next.
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].exp, 100);
    EXPECT_EQ(r[0].premium1.itemId, Value(10002));
    EXPECT_TRUE(r[0].premium2.itemId.isNil());
    EXPECT_FALSE(r[0].outstanding);
    EXPECT_EQ(r[1].exp, 0);  // a row without exp needs 0
    EXPECT_TRUE(r[1].premium1.itemId.isNil());
    EXPECT_EQ(r[1].premium2.itemId, Value(970));
    EXPECT_TRUE(r[1].outstanding);
    EXPECT_THAT(readLevelRows(json(R"({"level": 1})")), IsEmpty());
}

// One list holds both kinds of claims: 1, 2 and "3" are free levels, "vip_1" is premium level 1,
// and "vip_x" and "vip_" are dropped for want of a number. Task groups need a numeric key, so "x"
// disappears, while "2" stays as an empty group.
TEST(PassRecordRead, MembersOfTheWrongKindReadEmpty) {
    const PassRecord r = readRecord(json(R"({
        "vip": 1, "level": 5, "exp": 60,
        "rewardLine": [1, 2, "vip_1", "vip_x", "vip_", "3"],
        "task": {"1": {"1": [4, 0], "5": [1, 1], "6": "done", "7": [9]},
                 "2": "none", "x": {"1": [1, 0]}},
        "times": {"1": 2, "2": "many"}, "buyTimes": [1, 3]})"));
    EXPECT_TRUE(r.premium());
    EXPECT_TRUE(r.hasLevel);
    EXPECT_EQ(r.level, 5);
    EXPECT_THAT(r.freeClaimed, ElementsAre(1, 2, 3));
    EXPECT_THAT(r.premiumClaimed, ElementsAre(1));
    ASSERT_EQ(r.tasks.size(), 2u);
    const auto& daily = r.tasks.at(1);
    ASSERT_EQ(daily.size(), 4u);
    EXPECT_EQ(daily.at(1).progress, 4);
    EXPECT_FALSE(daily.at(1).done);
    EXPECT_TRUE(daily.at(5).done);
    // A task that isn't a pair keeps its id but reads as untouched. Even the 9 in [9] is not taken
    // as progress.
    for (int64_t notPair : {6, 7}) {
        EXPECT_EQ(daily.at(notPair).progress, 0);
        EXPECT_FALSE(daily.at(notPair).done);
    }
    EXPECT_TRUE(r.tasks.at(2).empty());
    EXPECT_EQ(r.timesOf(1), 2);
    EXPECT_EQ(r.timesOf(2), 0);
    EXPECT_EQ(r.timesOf(3), 0);
    EXPECT_EQ(r.buyTimesOf(1), 1);  // a list reads by position

    for (const char* v : {R"({"vip": false})", R"({})", R"({"vip": null})"}) {
        SCOPED_TRACE(v);
        EXPECT_FALSE(readRecord(json(v)).premium());
    }
    // A record that is no table has level 0 as well; only hasLevel tells it from a player who
    // really stands at level 0.
    const PassRecord empty = readRecord(json(R"("x")"));
    EXPECT_FALSE(empty.hasLevel);
    EXPECT_EQ(empty.level, 0);
}

// An unreached row is locked in both columns even with premium, and without premium its column
// stays locked on reached rows too. claimable() is true as soon as either column can be taken, as
// in "premium left", where the free part is already claimed.
TEST(PassTrack, RowLooksByReachAndClaims) {
    struct Case {
        const char* name;
        bool reached, freeClaimed, premiumClaimed, premium;
        ColumnState free, prem;
        bool claimable;
    };
    using S = ColumnState;
    for (const Case& c : std::vector<Case>{
             {"not reached", false, false, false, true, S::Locked, S::Locked, false},
             {"reached, no premium", true, false, false, false, S::Claimable, S::Locked, true},
             {"reached with premium", true, false, false, true, S::Claimable, S::Claimable, true},
             {"free claimed", true, true, false, false, S::Claimed, S::Locked, false},
             {"both claimed", true, true, true, true, S::Claimed, S::Claimed, false},
             {"premium left", true, true, false, true, S::Claimed, S::Claimable, true}}) {
        SCOPED_TRACE(c.name);
        const RowLook look = rowLook(c.reached, c.freeClaimed, c.premiumClaimed, c.premium);
        EXPECT_EQ(look.free, c.free);
        EXPECT_EQ(look.premium, c.prem);
        EXPECT_EQ(look.claimable(), c.claimable);
    }
    // The letter in the name follows the state, d for locked, s for claimable and n for claimed;
    // the last digit is 1 for the free column and 2 for the premium one.
    EXPECT_EQ(columnPicture(S::Locked, false),
              "ui/Resources/activity_yq/duli/dl_142/tzl_jiangli_d_1.astc");
    EXPECT_EQ(columnPicture(S::Claimable, true),
              "ui/Resources/activity_yq/duli/dl_142/tzl_jiangli_s_2.astc");
    EXPECT_EQ(columnPicture(S::Claimed, true),
              "ui/Resources/activity_yq/duli/dl_142/tzl_jiangli_n_2.astc");
    EXPECT_EQ(maskOpacity(S::Locked), 150);
    EXPECT_EQ(maskOpacity(S::Claimed), 70);
    // No value means no mask at all, which is different from a mask with opacity 0.
    EXPECT_EQ(maskOpacity(S::Claimable), std::nullopt);
}

TEST(PassTrack, LevelShowListStartAndPreview) {
    const std::vector<LevelRow> r = rows(30, {10, 20, 30});
    struct Case {
        int64_t level, exp, need;
        int percent;
    };
    // The need is taken from the next level's row. At level 5 that is 106, and 60 of 106 is 56.6,
    // cut to 56. Surplus exp isn't capped: 200 of 130 gives 153. Level 30 has no next row, so need
    // and percent are 0 and nothing is divided.
    for (const Case& c :
         std::vector<Case>{{0, 0, 101, 0}, {5, 60, 106, 56}, {29, 200, 130, 153}, {30, 70, 0, 0}}) {
        SCOPED_TRACE(c.level);
        const LevelShow s = levelShow(r, c.level, c.exp);
        EXPECT_EQ(s.need, c.need);
        EXPECT_EQ(s.percent, c.percent);
    }
    for (int64_t level : {0, 1, 5})
        EXPECT_EQ(listPercent(level, 30), 0) << level;
    // The list stays at the top through level 5, then starts at level / rows: 6 of 30 is 20
    // percent. Without rows the answer is 0, again with no division.
    EXPECT_DOUBLE_EQ(listPercent(6, 30), 20);
    EXPECT_DOUBLE_EQ(listPercent(30, 30), 100);
    EXPECT_EQ(listPercent(8, 0), 0);

    // The preview is the first outstanding row strictly above the level, so level 10 already looks
    // ahead to 20. 0 means there is none left.
    EXPECT_EQ(previewRow(r, 0), 10);
    EXPECT_EQ(previewRow(r, 9), 10);
    EXPECT_EQ(previewRow(r, 10), 20);
    EXPECT_EQ(previewRow(r, 30), 0);
    EXPECT_EQ(previewRow(rows(5), 0), 0);
}

// Checks run in order: premium, a rise by exactly the purchased block, then tasks. The block is 10
// here, so 5 to 15 is a purchase, while 5 to 7 isn't reported.
TEST(PassChanges, ThePollReportsTheFirstChangeOnly) {
    const PassRecord snapshot = readRecord(json(R"({"level": 5, "exp": 60,
        "task": {"1": {"1": [4, 0], "2": [3, 0]}, "2": {"1": [2, 0]}}})"));
    struct Case {
        const char* name;
        const char* record;
        Change change;
        bool done;
    };
    // "premium" also rises by ten levels, yet only BuyVip comes back. In "a task done", task 1 has
    // merely moved and task 2 is done, and `done` is still true. Tasks missing from the snapshot
    // are ignored, and so is a done flag whose progress stayed at 2.
    for (const Case& c : std::vector<Case>{
             {"nothing", R"({"level": 5, "task": {"1": {"1": [4, 0]}}})", Change::None, false},
             {"premium", R"({"vip": 1, "level": 15})", Change::BuyVip, false},
             {"a block of levels", R"({"level": 15})", Change::BuyLevel, false},
             {"another rise waits", R"({"level": 7})", Change::None, false},
             {"no level at all", R"({})", Change::None, false},
             {"an open task moved", R"({"level": 5, "task": {"1": {"1": [6, 0]}}})", Change::Task,
              false},
             {"a task done", R"({"level": 6, "task": {"1": {"1": [6, 0], "2": [10, 1]}}})",
              Change::Task, true},
             {"tasks only in the record",
              R"({"level": 5, "task": {"1": {"9": [3, 1]}, "3": {"1": [1, 1]}}})", Change::None,
              false},
             {"a done flag without progress", R"({"level": 5, "task": {"2": {"1": [2, 1]}}})",
              Change::None, false}}) {
        SCOPED_TRACE(c.name);
        const ChangeFound f = checkChanged(readRecord(json(c.record)), snapshot, 10);
        EXPECT_EQ(f.change, c.change);
        EXPECT_EQ(f.done, c.done);
    }
    // A premium pass already in the snapshot is no change.
    const PassRecord premium = readRecord(json(R"({"vip": 1, "level": 5})"));
    EXPECT_EQ(checkChanged(premium, premium, 10).change, Change::None);
}

TEST(PassTasks, RowsShowTargetsAndStandOpenBeforeDoneByID) {
    // Target 10, exp 40, record type 4.
    const TaskDesign ten{10, 40, 4};
    struct Case {
        const char* name;
        TaskEntry e;
        int64_t progress;
        int percent;
        bool finished;
    };
    // The bar stops at 100 percent, but the number may pass the target, as in 15 of 10. A task
    // flagged done shows the full target even if its stored progress is only 3.
    for (const Case& c : std::vector<Case>{{"open", {4, false}, 4, 40, false},
                                           {"reached", {10, false}, 10, 100, true},
                                           {"beyond", {15, false}, 15, 100, true},
                                           {"done below the target", {3, true}, 10, 100, true}}) {
        SCOPED_TRACE(c.name);
        const TaskShow s = taskShow(c.e, ten);
        EXPECT_EQ(s.progress, c.progress);
        EXPECT_EQ(s.target, 10);
        EXPECT_EQ(s.percent, c.percent);
        EXPECT_EQ(s.finished, c.finished);
    }
    // Without a design row the target falls back to 1 instead of 0, so progress always has
    // something to be divided by.
    const TaskDesign none = taskDesign(Value());
    EXPECT_EQ(none.target, 1);
    EXPECT_EQ(none.exp, 0);
    EXPECT_EQ(none.recordType, 0);
    const TaskDesign row = taskDesign(json(R"({"times": 3, "exp": 150, "recordType": 7})"));
    EXPECT_EQ(row.target, 3);
    EXPECT_EQ(row.exp, 150);

    const std::map<int64_t, TaskEntry> tasks{
        {9, {0, false}}, {2, {10, false}}, {5, {1, true}}, {1, {4, false}}, {3, {0, false}}};
    // Open tasks 1, 3 and 9 come first, then the finished 2 and 5, each group by id. Task 2 counts
    // as finished by reaching 10 although its flag is false.
    EXPECT_THAT(taskOrder(tasks, [&](int64_t) { return ten; }), ElementsAre(1, 3, 9, 2, 5));
    // Without a design row the target is 1.
    EXPECT_THAT(taskOrder(tasks, [](int64_t) { return TaskDesign{}; }), ElementsAre(3, 9, 1, 2, 5));
}

// `others` are the tasks that stay, without the refreshed one. The new task is the id that isn't
// among them: 7 in the first call, or 1 again when the refresh drew the same id. If nothing is
// left over, there is no value.
TEST(PassTasks, ARefreshFindsTheNewTaskOrKeepsTheSameID) {
    const std::map<int64_t, TaskEntry> others{{2, {}}, {5, {}}};
    EXPECT_EQ(refreshedTask(others, {{2, {}}, {5, {}}, {7, {}}}, 1), 7);
    EXPECT_EQ(refreshedTask(others, {{1, {}}, {2, {}}, {5, {}}}, 1), 1);
    EXPECT_EQ(refreshedTask(others, {{2, {}}, {5, {}}}, 1), std::nullopt);
    EXPECT_EQ(refreshPriceId(kDaily), 30);
    EXPECT_EQ(refreshPriceId(kWeekly), 31);
}

TEST(PassPanels, TheRewardsAheadAreElevenRowsOrWhatExists) {
    std::vector<LevelRow> r = rows(30);
    // A free reward on each row and a premium one on even levels, so the two parts of each sum
    // below can be counted apart.
    for (LevelRow& row : r) {
        row.free.itemId = Value(10001);
        if (row.level % 2 == 0) row.premium1.itemId = Value(10002);
    }
    // Rows 1 to 11, with the even levels 2, 4, 6, 8 and 10 adding five premium rewards.
    EXPECT_EQ(rewardsAhead(r, 0).size(), 11u + 5u);
    EXPECT_EQ(rewardsAhead(r, 5).size(), 11u + 6u);  // rows 6 to 16
    EXPECT_EQ(rewardsAhead(r, 27).size(), 3u + 2u);  // rows 28 to 30
    // At the last level, and beyond it, nothing is ahead; a level past the rows must not read
    // outside them.
    EXPECT_THAT(rewardsAhead(r, 30), IsEmpty());
    EXPECT_THAT(rewardsAhead(r, 40), IsEmpty());
}

// Icons step 178 to the right. After the third the line changes to -137 and the column starts
// again, so icon 7 is column 4 at 712. The second line has no limit of its own.
TEST(PassPanels, PremiumIconsThreeOnTheFirstLineAndTheRestOnTheSecond) {
    std::vector<std::pair<double, double>> at;
    for (size_t k = 0; k < 8; ++k) {
        const Place p = premiumIconPlace(k, 100);
        at.emplace_back(p.x, p.y);
    }
    EXPECT_THAT(
        at, ElementsAre(std::pair{0.0, 0.0}, std::pair{178.0, 0.0}, std::pair{356.0, 0.0},
                        std::pair{0.0, -137.0}, std::pair{178.0, -137.0}, std::pair{356.0, -137.0},
                        std::pair{534.0, -137.0}, std::pair{712.0, -137.0}));
    // Starts from half the width, 570, less two steps of 230 and 13 more, which gives 97. The
    // third of five icons then lands at 557, and the fifth at 1017.
    EXPECT_DOUBLE_EQ(aheadIconX(0, 100, 1140), 570 - 460 - 13);
    EXPECT_DOUBLE_EQ(aheadIconX(4, 100, 1140), 570 - 460 - 13 + 4 * 230);
}

}  // namespace
