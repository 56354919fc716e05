// The rules of the look and the player's card over small design tables: the one expiry rule, the
// owned and not-owned blocks of the pickers, the frames' attribute sums, the countdown text, the
// head orders (a strict weak ordering also for ids without an item row), the look screen's
// unlocked and timed sets, the experience line and the friendly-duel record.

#include "views/city/myinfo/look_rules.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "store_fixture.h"
#include "utils/easy/config.h"

namespace {

using myinfo::LookCandidate;
using myinfo::LookEntry;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The rules take the time as an argument, so one fixed value makes every running or expired case
// exact. It lies far above 99999, so a record value such as kNow - 1 still reads as an expiry time
// and not as a flag.
constexpr double kNow = 1772572018;

// In these rows enableWay 1 is owned by everyone, 2 from the VIP level in condition on, and 3 only
// through the player's record. frameAttrs comes in two shapes, a list of pairs (frames 3 and 5)
// and one bare pair (frame 4), and the sums have to read both.
constexpr std::string_view kFrames = R"({
  "1": {"enableWay": 1, "frameName": "f1", "unlockWay": "u1", "frameImgName": "a"},
  "2": {"enableWay": 2, "condition": 5, "frameName": "f2", "unlockWay": "u2", "frameImgName": "a"},
  "3": {"enableWay": 3, "condition": [3], "frameAttrs": [[5, 20], [7, 20]],
        "frameName": "f3", "unlockWay": "u3", "frameImgName": "a"},
  "4": {"enableWay": 3, "frameAttrs": [4, 100], "frameName": "f4", "unlockWay": "u4",
        "frameImgName": "a"},
  "5": {"enableWay": 2, "condition": 8, "frameAttrs": [[4, 7]], "frameName": "f5",
        "unlockWay": "u5", "frameImgName": "a"}
})";
// Condition is measured against the official rank for enableWay 1 and against VIP for enableWay 2;
// title 5 has no condition and is owned from rank 0. The channel's name is itself a column: title
// 4 holds 0 there and title 5 lacks it, which are the two ways to be left off the look screen.
constexpr std::string_view kTitles = R"({
  "1": {"enableWay": 1, "condition": 3, "titleName": "t", "unlockWay": "u", "titleImgName": "a",
        "test_channel": 1},
  "2": {"enableWay": 2, "condition": 5, "titleName": "t", "unlockWay": "u", "titleImgName": "a",
        "test_channel": 1},
  "3": {"enableWay": 3, "titleName": "t", "unlockWay": "u", "titleImgName": "a",
        "test_channel": 1},
  "4": {"enableWay": 3, "titleName": "t", "unlockWay": "u", "titleImgName": "a",
        "test_channel": 0},
  "5": {"enableWay": 1, "titleName": "t", "unlockWay": "u", "titleImgName": "a"}
})";
// Ids 13, 77 and 78 have no row here on purpose, so the head orders meet ids without a quality.
constexpr std::string_view kItems = R"({
  "10": {"itemQuality": 3}, "11": {"itemQuality": 5}, "12": {"itemQuality": 3},
  "8011": {"itemQuality": 4}
})";

class LookRules : public ::testing::Test {
protected:
    // Tables that the rules look up by name. Hero 12 is closed in the handbook, skin row 1 has
    // skinId 0 and yields no head, and the level cap of 3 matches the last row of levelup_exp.
    fixture::ScopedStore store_{{{"card_avatar_box", kFrames},
                                 {"card_title", kTitles},
                                 {"item", kItems},
                                 {"card_handbook", R"({"10": {"isOpen": 1}, "11": {"isOpen": 1},
                                                      "12": {"isOpen": 0}, "13": {"isOpen": 1}})"},
                                 {"card_skin", R"({"1": {"skinId": 0}, "2": {"skinId": 8011}})"},
                                 {"levelup_exp", R"({"1": {"player_exp": 0}, "2": {"player_exp": 6},
                                                     "3": {"player_exp": 12}})"},
                                 {"config", R"({"PLAYER_MAX_LEVEL": {"val": 3}})"}}};
};

// Keeps the order of the entries and drops their expiry, so a matcher on the result checks which
// ids are owned and in what sequence.
std::vector<int64_t> ids(const std::vector<LookEntry>& entries) {
    std::vector<int64_t> out;
    for (const LookEntry& e : entries)
        out.push_back(e.id);
    return out;
}

TEST_F(LookRules, OneExpiryRuleForEveryStoredValue) {
    struct Case {
        const char* name;
        Value stored;
        bool owns;
        std::optional<double> expiry;
    };
    // The cases sit on both sides of the limit: 99999 is still a plain flag, 100000 is the first
    // value read as a time. The text "1" is not converted to a number.
    const std::vector<Case> cases = {
        {"one owns for good", Value(1), true, std::nullopt},
        {"the frame's own id owns for good", Value(2004), true, std::nullopt},
        {"99999 is still a flag", Value(99999), true, std::nullopt},
        {"above 99999 is an expiry time", Value(100000), true, 100000.0},
        {"a text owns nothing", Value("1"), false, std::nullopt},
        {"nil owns nothing", Value(), false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const myinfo::StoredOwnership own = myinfo::readStored(c.stored);
        EXPECT_EQ(own.owns, c.owns);
        // A missing expiry is shared by what is owned for good and what is not owned at all, so it
        // means something only together with owns.
        EXPECT_EQ(own.expiry, c.expiry);
    }
}

TEST_F(LookRules, FramePickerOwnsRuleFramesByVipAndTheRecordWhileRunning) {
    // A rule frame of condition 5: owned at VIP 5, not at VIP 4.
    EXPECT_THAT(ids(myinfo::pickerFrames(4, Value(), kNow).owned), ElementsAre(1));
    // Frame 5 also goes by VIP but needs 8, so it stays in the not-owned block at both levels
    // tried here.
    EXPECT_THAT(ids(myinfo::pickerFrames(5, Value(), kNow).owned), ElementsAre(1, 2));
    EXPECT_THAT(myinfo::pickerFrames(5, Value(), kNow).notOwned, ElementsAre(3, 4, 5));

    // One entry for each outcome: 3 still has five seconds, 4 ended a second ago, 1 is a flag for
    // good and 5 holds a text.
    const Value record = makeMap({{3, kNow + 5}, {4, kNow - 1}, {1, 1}, {5, "x"}});
    const myinfo::PickerSets sets = myinfo::pickerFrames(4, record, kNow);
    // Frame 1 comes from the record now (it replaces the rule frame); 4 has run out; 5 is no
    // number and owns nothing.
    EXPECT_THAT(sets.owned, ElementsAre(LookEntry{1, std::nullopt}, LookEntry{3, kNow + 5}));
    // The call uses VIP 4, so frame 2 with its condition of 5 is missing as well, next to the
    // expired 4 and the unreadable 5.
    EXPECT_THAT(sets.notOwned, ElementsAre(2, 4, 5));
}

TEST_F(LookRules, TitlePickerCountsOfficialRankAndVip) {
    EXPECT_THAT(ids(myinfo::pickerTitles(0, 0, Value(), kNow).owned), ElementsAre(5));
    EXPECT_THAT(ids(myinfo::pickerTitles(3, 0, Value(), kNow).owned), ElementsAre(1, 5));
    // Titles owned by rule come first in id order, and the one from the record follows them, which
    // is why 3 stands after 5.
    EXPECT_THAT(ids(myinfo::pickerTitles(3, 5, makeMap({{3, kNow + 60}}), kNow).owned),
                ElementsAre(1, 2, 5, 3));
}

TEST_F(LookRules, AttributeSumsCoverTheOwnedFramesOnly) {
    // Frame 1 is owned even at VIP 0 but has no frameAttrs, so it adds no entry, not even a zero.
    EXPECT_THAT(myinfo::frameAttrSums(0, Value(), kNow), IsEmpty());
    // Frame 3 for good, frame 4 (a single pair) timed and running, frame 5 by VIP 8.
    const auto sums = myinfo::frameAttrSums(8, makeMap({{3, 3}, {4, kNow + 1}}), kNow);
    // Attribute 4 gets 100 from frame 4 and 7 from frame 5, together 107; frame 3 gives 20 each to
    // 5 and 7. Frame 2 is owned at VIP 8 too but carries no attributes.
    EXPECT_EQ(sums, (std::map<int64_t, double>{{4, 107}, {5, 20}, {7, 20}}));
    // Run out: frame 4 no longer counts.
    EXPECT_EQ(myinfo::frameAttrSums(0, makeMap({{4, kNow - 1}}), kNow),
              (std::map<int64_t, double>{}));
}

TEST_F(LookRules, CountdownTextShowsDaysFromOneDayOn) {
    EXPECT_EQ(myinfo::countdownText(3599), "00:59:59");
    // Fractions are cut to whole seconds, so the last moment before the end already reads as zero.
    EXPECT_EQ(myinfo::countdownText(0.4), "00:00:00");
    EXPECT_EQ(myinfo::countdownText(86399), "23:59:59");
    // 90000 seconds are one day and one hour; from 86400 on only the whole days are shown and the
    // hour is dropped.
    EXPECT_EQ(myinfo::countdownText(90000), "1tian");
}

TEST_F(LookRules, HeadOrdersPutIdsWithoutARowLastAndAreStrictWeakOrderings) {
    // Heroes 10 (3), 11 (5), 12 (3), 77 and 78 (no row), skin 8011 (4).
    const std::vector<int64_t> heroes = {77, 10, 78, 12, 11};
    // Quality falls from 5 to 3, and a tie goes to the larger id, so 12 stands before 10. The ids
    // without a row follow the same tie rule among themselves, 78 before 77, which keeps the
    // comparison consistent for sorting.
    EXPECT_THAT(myinfo::pickerHeads(heroes, makeMap({{8011, 1}})),
                ElementsAre(11, 8011, 12, 10, 78, 77));

    // Hero 12 is owned, yet its closed handbook row keeps it off the list. Hero 11 and skin 8011
    // are listed although the player has neither.
    const std::vector<LookCandidate> look = myinfo::lookHeads({13, 10, 12}, Value());
    std::vector<int64_t> order;
    for (const LookCandidate& c : look)
        order.push_back(c.id);
    // Unlocked first (10 and 13 owned; 12 is closed in the handbook), then quality, then the
    // smaller id; 13 has no item row.
    EXPECT_THAT(order, ElementsAre(10, 13, 11, 8011));
}

// lookFrames takes no clock, so it cannot drop a frame that has run out. It hands back the past
// time with unlocked still set, whereas pickerFrames moves such a frame to its not-owned block.
TEST_F(LookRules, LookScreenSetsKeepAnExpiredFrameUnlockedAndTimed) {
    const std::vector<LookCandidate> frames =
        myinfo::lookFrames(4, makeMap({{3, kNow - 100}, {4, 1}}));
    // A hard stop, because the checks below index all five entries.
    ASSERT_EQ(frames.size(), 5u);
    EXPECT_EQ(frames[0].id, 1);
    EXPECT_EQ(frames[1].id, 3);
    EXPECT_TRUE(frames[1].unlocked);
    EXPECT_EQ(frames[1].expiry, kNow - 100);
    EXPECT_EQ(frames[2].id, 4);
    EXPECT_FALSE(frames[2].expiry.has_value());
    EXPECT_FALSE(frames[3].unlocked);  // 2: VIP 5
    EXPECT_FALSE(frames[4].unlocked);  // 5: VIP 8
}

TEST_F(LookRules, LookScreenListsOnlyTheTitlesOfTheChannel) {
    std::vector<int64_t> listed;
    // Only title 1 is unlocked at rank 3 and VIP 0; 2 and 3 are listed as well, since the channel
    // decides the listing and not ownership.
    for (const LookCandidate& c : myinfo::lookTitles(3, 0, Value(), "test_channel"))
        listed.push_back(c.id);
    EXPECT_THAT(listed, ElementsAre(1, 2, 3));
    EXPECT_THAT(myinfo::lookTitles(3, 0, Value(), "kev"), IsEmpty());
}

TEST_F(LookRules, ExperienceLineBelowAndAtTheCap) {
    struct Case {
        const char* name;
        double level, exp, shown, needed, percent;
    };
    // Level 1 with 3 points is measured against the 6 of level 2, giving 50 percent. At the cap of
    // 3 the surplus of 40 is replaced by that level's own 12. Level 7 has no row, and its need of
    // 0 must not be divided by.
    const std::vector<Case> cases = {
        {"below the cap: the next level's need", 1, 3, 3, 6, 50},
        {"at the cap with extra: both sides and a full bar", 3, 40, 12, 12, 100},
        {"a level past the table needs 0: 0/0 and an empty bar", 7, 5, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const myinfo::ExperienceLine line = myinfo::experienceLine(c.level, c.exp);
        EXPECT_EQ(line.shown, c.shown);
        EXPECT_EQ(line.needed, c.needed);
        EXPECT_EQ(line.percent, c.percent);
    }
}

TEST_F(LookRules, DuelRecordCountsNonNumbersAsZero) {
    EXPECT_EQ(myinfo::duelRecord(Value()).fought, 0);
    // With no duels fought the ratio is a plain 0 and not the result of a division by zero.
    EXPECT_EQ(myinfo::duelRecord(Value()).ratio, 0);
    // Keys 45 and 51 add up to the duels fought, 3 + 1 = 4. Keys 46 and 52 give the share, 1 + 0
    // out of 4, so 25 percent; the text under 52 counts as 0.
    const myinfo::DuelRecord r =
        myinfo::duelRecord(makeMap({{45, 3}, {46, 1}, {51, 1}, {52, "x"}}));
    EXPECT_EQ(r.fought, 4);
    EXPECT_EQ(r.ratio, 25);
}

}  // namespace
