// The ladder's rules over the official rank record, the level rows and the clock: the markers of
// each held level, the needs at their edge, the scroll jump, the protection and reset clocks, the
// promotion animation of the level held before, the rewards of a row and the top official; the
// level info panel's promotion state, challenge order and team power.

#include "views/city/guanpin/guanpin_rules.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "english_pack.h"
#include "utils/langtool.h"

namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

using GuanpinRules = fixture::EnglishShippedPack;

// A number is read only from a field that already holds one. The text "6" is not converted, and a
// table in the field, an absent key, a nil record or a bare number given as the record all end at
// 0, so the caller has no failure to handle.
TEST_F(GuanpinRules, RecordNumbersOfTheWrongKindCountZero) {
    EXPECT_EQ(guanpin_rules::recordNumber(makeMap({{"level", 6}}), "level"), 6);
    for (const Value& record : {makeMap({{"level", "6"}}), makeMap({{"level", makeTable()}}),
                                makeTable(), Value(), Value(6)}) {
        SCOPED_TRACE(record.describe());
        EXPECT_EQ(guanpin_rules::recordNumber(record, "level"), 0);
    }
}

// Both needs are inclusive and both must hold: level 29 with 2000 renown passes, while 28 with
// 2000 fails on the level and 29 with 1999 fails on the renown.
TEST_F(GuanpinRules, NeedsAreMetAtTheirExactValuesAndNotOneBelow) {
    const Value row = makeMap({{"needLevel", 29}, {"needRenown", 2000}});
    struct Case {
        int64_t level, renown;
        bool met;
    };
    for (const Case& c : {Case{29, 2000, true}, Case{60, 5000, true}, Case{29, 1999, false},
                          Case{28, 2000, false}}) {
        SCOPED_TRACE(testing::Message() << c.level << " " << c.renown);
        EXPECT_EQ(guanpin_rules::needsMet(row, c.level, c.renown), c.met);
    }
    // A row without its needs asks for nothing.
    EXPECT_TRUE(guanpin_rules::needsMet(makeTable(), 0, 0));
    // The next level stops at 15: 13 gives 14, but 15 gives itself, not 16, for which the ladder
    // has no level.
    EXPECT_EQ(guanpin_rules::nextLevel(13), 14);
    EXPECT_EQ(guanpin_rules::nextLevel(15), 15);
}

// The markers are worked out from three inputs: the level held, whether the needs of the next
// level are met, and the training level. The needs come in as a flag, so the rows can pair a level
// with either answer without building a level row.
TEST_F(GuanpinRules, TheMarkersOfEachHeldLevel) {
    struct Case {
        int64_t held;
        bool met;
        int64_t training;
        bool next, nextMet, trainingShown;
    };
    // Rows that differ in one input show what that input decides. Held 0 with training 2 shows the
    // training marker and 1 does not, which fixes the lower bound. Held 2 with training 2 shows
    // the next marker either way, and meeting the needs takes the training marker away. A training
    // level of 99999 is out of reach, so held 13 counts as below it and shows nothing while the
    // needs are unmet.
    const Case cases[] = {
        // Held 0 below level 5: no next marker; the training marker on a level of 2 to 15.
        {0, false, 2, false, false, true},
        {0, false, 15, false, false, true},
        {0, false, 1, false, false, false},
        {0, false, 99999, false, false, false},
        // Below the training level the next marker shows only while the needs are met.
        {0, true, 2, true, true, true},
        {1, true, 2, true, true, false},
        {1, false, 2, false, false, false},
        {2, false, 2, true, false, true},
        {2, true, 2, true, true, false},
        // Held 13: level 14 marked when met; unmet it shows tip 2 from the training level on.
        {13, true, 2, true, true, false},
        {13, false, 13, true, false, true},
        {13, false, 14, false, false, false},
        {13, false, 99999, false, false, false},
        // Held 14 or 15: both hidden.
        {14, true, 2, false, false, false},
        {15, false, 2, false, false, false},
        {14, false, 14, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "held " << c.held << " met " << c.met << " training " << c.training);
        const guanpin_rules::Markers m = guanpin_rules::markers(c.held, c.met, c.training);
        EXPECT_EQ(m.next, c.next);
        // The met flag of a hidden marker has no meaning, so it is compared only when the next
        // marker is shown.
        if (m.next) {
            EXPECT_EQ(m.nextMet, c.nextMet);
        }
        EXPECT_EQ(m.training, c.trainingShown);
    }
}

// The percentage runs downwards: 100 is the top edge at low y, 0 the far end. With a ladder of
// 2200 and a screen of 1080 there are 1120 to scroll, so y 820 lies 280 past the half screen of
// 540, a quarter of the way, and gives 100 - 25 = 75. A y of 140 would give more than 100 and 2044
// less than 0, so both are clamped.
TEST_F(GuanpinRules, TheScrollJumpCentresTheLevelAndClampsAtTheEnds) {
    struct Case {
        double y, h, percent;
    };
    for (const Case& c : {Case{1100, 1080, 50}, Case{540, 1080, 100}, Case{1660, 1080, 0},
                          Case{140, 1080, 100}, Case{2044, 1080, 0}, Case{820, 1080, 75}}) {
        SCOPED_TRACE(c.y);
        EXPECT_DOUBLE_EQ(guanpin_rules::scrollPercent(c.y, c.h), c.percent);
    }
    // A screen as tall as the ladder has nothing to scroll.
    EXPECT_DOUBLE_EQ(guanpin_rules::scrollPercent(1100, 2200), 0);
}

// The end is the promotion time plus the given hours: promoted 7200 s ago with 8 hours of
// protection leaves 28800 - 7200 = 21600 s, which is 6 hours. A timer that is zero, negative, text
// or absent gives no end at all, so it cannot be mistaken for a protection that ended long ago.
TEST_F(GuanpinRules, TheProtectionCountsFromTheTopOfficialsPromotion) {
    const int64_t now = 1772572018;
    const Value twoHoursAgo = makeMap({{"levelUpTimer", now - 7200}});
    ASSERT_EQ(guanpin_rules::protectionEnd(twoHoursAgo, 8), now + 6 * 3600);
    for (const Value& data : {makeMap({{"levelUpTimer", 0}}), makeMap({{"levelUpTimer", "5"}}),
                              makeMap({{"levelUpTimer", -3}}), makeTable(), Value()}) {
        SCOPED_TRACE(data.describe());
        EXPECT_FALSE(guanpin_rules::protectionEnd(data, 8).has_value());
    }
    const auto end = guanpin_rules::protectionEnd(twoHoursAgo, 8);
    // The text needs level 15, a known end and time left. At the very second of the end nothing is
    // returned, so a countdown of 00:00:00 is not shown.
    EXPECT_EQ(guanpin_rules::protectionText(15, end, now), "Protected 06:00:00");
    EXPECT_EQ(guanpin_rules::protectionText(15, end, now + 1), "Protected 05:59:59");
    EXPECT_FALSE(guanpin_rules::protectionText(15, end, *end).has_value());
    EXPECT_FALSE(guanpin_rules::protectionText(14, end, now).has_value());
    EXPECT_FALSE(guanpin_rules::protectionText(15, std::nullopt, now).has_value());
    // A day or more shows whole days.
    const auto long_ = guanpin_rules::protectionEnd(makeMap({{"levelUpTimer", now}}), 50);
    // 50 hours are 180000 s, two days and two hours, and the two hours are dropped from the text.
    // The switch to a clock comes just under one day: 86400 s left reads "1 d" and 86399 s reads
    // 23:59:59.
    EXPECT_EQ(guanpin_rules::protectionText(15, long_, now), "Protected 2 d");
    EXPECT_EQ(guanpin_rules::protectionText(15, long_, *long_ - 86400), "Protected 1 d");
    EXPECT_EQ(guanpin_rules::protectionText(15, long_, *long_ - 86399), "Protected 23:59:59");
}

// Unlike the protection text, this clock drops whole days without naming them: 86400 + 3661 s
// reads 01:01:01, the same as 3661 s alone. Time already past is held at 00:00:00, so a late reset
// does not show a negative clock.
TEST_F(GuanpinRules, TheResetClockShowsHoursPastWholeDays) {
    struct Case {
        int64_t left;
        const char* text;
    };
    for (const Case& c : {Case{3661, "01:01:01"}, Case{86400 + 3661, "01:01:01"},
                          Case{86399, "23:59:59"}, Case{0, "00:00:00"}, Case{-5, "00:00:00"}}) {
        SCOPED_TRACE(c.left);
        EXPECT_EQ(guanpin_rules::resetClock(c.left), c.text);
    }
}

// The level before the promotion picks the animation, with the steps between 10 and 11 and between
// 13 and 14. Level 0 is a real level and has one, while nil and the text "10" give none, so an
// unset level must stay nil and not become 0.
TEST_F(GuanpinRules, ThePromotionAnimationFollowsTheLevelHeldBefore) {
    struct Case {
        Value level;
        std::optional<std::string> animation;
    };
    const Case cases[] = {{Value(0), "up_dj"},     {Value(10), "up_dj"},       {Value(11), "up_gj"},
                          {Value(12), "up_gj"},    {Value(13), "up_gj"},       {Value(14), "up_r"},
                          {Value(), std::nullopt}, {Value("10"), std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level.describe());
        EXPECT_EQ(guanpin_rules::promotionAnimation(c.level), c.animation);
    }
}

// Ids and amounts are paired by the number at the end of their keys. A text id drops the whole
// pair, here 10002 with its 30, while a missing or text amount keeps the pair with 0. The gap from
// 4 to 9 does not end the reading, and number 10 comes after 3, so the order is by number and not
// by the spelling of the key.
TEST_F(GuanpinRules, RewardPairsSkipIdsOfTheWrongKindAndCountMissingNumbersZero) {
    const Value row = makeMap({{"itemId1", 10015},
                               {"itemNum1", 50},
                               {"itemId2", "10002"},
                               {"itemNum2", 30},
                               {"itemId3", 925},
                               {"itemId10", 7},
                               {"itemNum10", "x"}});
    EXPECT_THAT(guanpin_rules::rewardPairs(row),
                ElementsAre(Pair(Value(10015), Value(50)), Pair(Value(925), Value(0)),
                            Pair(Value(7), Value(0))));
    EXPECT_TRUE(guanpin_rules::rewardPairs(Value()).empty());
}

// The player id decides whether there is a top official. A name alone is not enough, so a record
// with "Jade" and no id still gives the fixed text.
TEST_F(GuanpinRules, TheTopOfficialIsNamedOnlyWithAPlayerId) {
    EXPECT_EQ(guanpin_rules::topOfficialName(makeMap({{"playerId", 9}, {"name", "Jade"}})), "Jade");
    for (const Value& dominate :
         {makeMap({{"name", "Jade"}}), makeTable(), Value("Jade"), Value()}) {
        SCOPED_TRACE(dominate.describe());
        EXPECT_EQ(guanpin_rules::topOfficialName(dominate), "No top official yet");
    }
}

// A level at or below the held one has no button, one above it has. Above, the flag chooses
// between an enabled button with the cost and a disabled one with the condition. At or below, the
// cost stays in these rows even when promotion is not possible, except for 14 shown to its own
// holder, where the condition replaces it.
TEST_F(GuanpinRules, ThePromotionPartFollowsTheShownLevelAgainstTheHeldOne) {
    using guanpin_rules::PromoteButton;
    struct Case {
        int64_t shown, held;
        bool possible;
        PromoteButton button;
        bool condition, cost;
    };
    for (const Case& c : {
             Case{3, 5, true, PromoteButton::Hidden, false, true},
             Case{3, 5, false, PromoteButton::Hidden, false, true},
             Case{5, 5, true, PromoteButton::Hidden, false, true},
             Case{14, 14, false, PromoteButton::Hidden, true, false},
             Case{6, 5, true, PromoteButton::Enabled, false, true},
             Case{7, 5, false, PromoteButton::Disabled, true, false},
         }) {
        SCOPED_TRACE(testing::Message() << c.shown << " held " << c.held << " " << c.possible);
        const guanpin_rules::PromotionView v =
            guanpin_rules::promotionView(c.shown, c.held, c.possible);
        EXPECT_EQ(v.button, c.button);
        EXPECT_EQ(v.condition, c.condition);
        EXPECT_EQ(v.cost, c.cost);
    }
}

// The shown level may be at most one above the held one: 7 from 5 fails although 60 and 9000 far
// exceed the needs. The held level itself passes, since hiding the button there is the work of
// promotionView. A protection end 60 s ahead blocks the holder of 14, and one that passed a second
// ago does not.
TEST_F(GuanpinRules, APromotionNeedsTheRowsNeedsTheNextLevelAndNoProtectionAtFourteen) {
    const Value row = makeMap({{"needLevel", 29}, {"needRenown", 2000}});
    constexpr int64_t now = 1000000;
    struct Case {
        const char* name;
        int64_t shown, held, level, renown;
        std::optional<int64_t> end;
        bool possible;
    };
    for (const Case& c : {
             Case{"met", 7, 6, 29, 2000, std::nullopt, true},
             Case{"one renown short", 7, 6, 29, 1999, std::nullopt, false},
             Case{"two levels up", 7, 5, 60, 9000, std::nullopt, false},
             Case{"held level itself", 7, 7, 60, 9000, std::nullopt, true},
             Case{"protected top", 15, 14, 80, 9000, now + 60, false},
             Case{"protection over", 15, 14, 80, 9000, now - 1, true},
             // Only a holder of 14 waits for the protection.
             Case{"top holder during protection", 15, 15, 80, 9000, now + 60, true},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(
            guanpin_rules::promotionPossible(row, c.shown, c.held, c.level, c.renown, c.end, now),
            c.possible);
    }
    // A nil row makes promotion impossible, whereas needsMet reads an empty table as asking for
    // nothing. A level without a row therefore cannot be reached by leaving its needs out.
    EXPECT_FALSE(guanpin_rules::promotionPossible(Value(), 7, 6, 60, 9000, std::nullopt, now));
}

// The own entry is tested before the distance, so level 9 seen from 5 still gives the tip for the
// own entry. Otherwise a difference of two passes and three does not: from 5, levels 3 and 7 are
// open, 2 gives the tip for too low and 8 the one for too high.
TEST_F(GuanpinRules, AChallengeReachesTwoLevelsEitherWayAndNeverTheOwnEntry) {
    struct Case {
        bool own;
        int64_t held, shown;
        std::optional<std::string> tip;
    };
    for (const Case& c : {
             Case{true, 5, 5, "ui_military_operate_can_not_ziji"},
             Case{true, 5, 9, "ui_military_operate_can_not_ziji"},
             Case{false, 5, 2, "ui_military_can_not_challenge"},
             Case{false, 5, 3, std::nullopt},
             Case{false, 5, 7, std::nullopt},
             Case{false, 5, 8, "ui_military_can_not_challenge_1"},
             Case{false, 0, 2, std::nullopt},
         }) {
        SCOPED_TRACE(testing::Message() << c.own << " " << c.held << " " << c.shown);
        EXPECT_EQ(guanpin_rules::challengeRefusal(c.own, c.held, c.shown), c.tip);
    }
}

TEST_F(GuanpinRules, TeamPowerSumsSlotNineAndCountsWrongKindsZero) {
    // Lists count from 1 and this one is built with eight values, so the power goes in as the
    // ninth slot, the one the sum reads.
    auto hero = [](const Value& power) {
        Value h = makeList({3, 1, 1, 1, 30, 0, makeTable(), makeTable()});
        h.set(Value(9), power);
        return h;
    };
    struct Case {
        const char* name;
        Value heros;
        int64_t power;
    };
    // An unusable hero adds 0 and the others still count: a text power of "3200" beside a power of
    // 100 gives 100. A hero table of the wrong kind or none gives 0 as a whole.
    for (const Case& c : {
             Case{"two heroes", makeMap({{"3", hero(Value(3200))}, {"4", hero(Value(2300))}}),
                  5500},
             Case{"a power text", makeMap({{"3", hero(Value("3200"))}, {"4", hero(Value(100))}}),
                  100},
             Case{"an entry that is no array", makeMap({{"3", Value(7)}, {"4", hero(Value(100))}}),
                  100},
             Case{"heroes that are a number", Value(12), 0},
             Case{"no heroes", Value(), 0},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(guanpin_rules::teamPower(c.heros), c.power);
    }
}

// The map is keyed by hero id as text, and the result is a list from 1 in ascending id order, so
// hero 4 comes before 65 although it was entered second. The entry that is no array is left out
// without a gap, which leaves two.
TEST_F(GuanpinRules, TheTeamTipsListTheHeroArraysByHeroId) {
    const Value a = makeList({65, 1});
    const Value b = makeList({4, 1});
    const Value list = guanpin_rules::heroList(makeMap({{"65", a}, {"4", b}, {"9", Value("x")}}));
    ASSERT_EQ(list.asTable().length(), 2);
    EXPECT_TRUE(deepEquals(list.get(1), b));
    EXPECT_TRUE(deepEquals(list.get(2), a));
    EXPECT_EQ(guanpin_rules::heroList(Value(3)).asTable().length(), 0);
}

// The entry reader follows the same rule as recordNumber: a value that is not a number gives 0.
TEST_F(GuanpinRules, EntryNumbersAndDisplayNamesOfBadRecords) {
    EXPECT_EQ(guanpin_rules::entryNumber(makeMap({{"renown", 2400}}), "renown"), 2400);
    for (const Value& entry : {makeMap({{"renown", "2400"}}), makeTable(), Value("x")}) {
        SCOPED_TRACE(entry.describe());
        EXPECT_EQ(guanpin_rules::entryNumber(entry, "renown"), 0);
    }
    // The super name, when the row has one, goes directly before the level name with no separator.
    // Both are language keys, so the expectation looks them up instead of spelling out the shipped
    // words. A nil row gives an empty name.
    EXPECT_EQ(guanpin_rules::levelDisplayName(makeMap({{"levelName", "guanpin_name6"}})),
              langtool::getStr("guanpin_name6"));
    EXPECT_EQ(guanpin_rules::levelDisplayName(
                  makeMap({{"levelSuperName", "guanpin_name1"}, {"levelName", "guanpin_name6"}})),
              langtool::getStr("guanpin_name1") + langtool::getStr("guanpin_name6"));
    EXPECT_EQ(guanpin_rules::levelDisplayName(Value()), "");
}

}  // namespace
