// The weather arena's rules over small records: the reward places of a row for the arena and
// for the promotion, the row of a rank, the first-place reward, the bracket texts, the weather
// and combos of the event, and the lenient reads of ranks and scores.

#include "views/city/pvp/fyyw_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/json.h"

namespace {

using fyyw_rules::FreePlace;

// Text that does not parse is recorded as a failure and read as nil, so the test carries on.
// EXPECT is used because a fatal ASSERT cannot stand in a function that returns a value.
Value json(const char* text) {
    Result<Value> v = jsonDecode(text);
    EXPECT_TRUE(v) << text;
    return v ? *v : Value();
}

// The item ids of the places, as "id:count" joined by spaces.
std::string places(const Value& row, FreePlace rule) {
    std::string out;
    for (const fyyw_rules::Reward& r : fyyw_rules::rewardPlaces(row, rule)) {
        // The separator goes in before the second and later places, so a row that gives nothing
        // yields "" and matches the empty expectations.
        if (!out.empty()) out += " ";
        out += r.first.describe() + ":" + r.second.describe();
    }
    return out;
}

TEST(FyywRules, TheArenaSkipsFreePlacesAndThePromotionStopsAtTheFirst) {
    struct Case {
        const char* name;
        const char* row;
        const char* arena;
        const char* promotion;
    };
    // In the first case, Skip passes over the empty id at place 3 and still finds 981 at place 4,
    // while Stop ends after place 2. An id of "abc" counts as free too, but a count of "many"
    // leaves the place taken with a count of 0. Place 11 is past the last one read.
    const Case cases[] = {
        {"empty place 3, an id at 4",
         R"({"rewardItemId1": 10002, "rewardItemNum1": 200, "rewardItemId2": 10001,
             "rewardItemNum2": 500, "rewardItemId3": "", "rewardItemId4": 981,
             "rewardItemNum4": 2})",
         "10002:200 10001:500 981:2", "10002:200 10001:500"},
        {"absent place 2", R"({"rewardItemId1": 1, "rewardItemNum1": 1, "rewardItemId3": 5,
                               "rewardItemNum3": 4})",
         "1:1 5:4", "1:1"},
        {"an id that is no number", R"({"rewardItemId1": "abc", "rewardItemId2": 7,
                                        "rewardItemNum2": 3})",
         "7:3", ""},
        {"a count of another kind", R"({"rewardItemId1": 7, "rewardItemNum1": "many"})", "7:0",
         "7:0"},
        {"place 10 is the last", R"({"rewardItemId10": 9, "rewardItemNum10": 1,
                                     "rewardItemId11": 8, "rewardItemNum11": 1})",
         "9:1", ""},
        {"no record", "[]", "", ""},
    };
    // Each row is read under both rules, so a change to one rule cannot pass unnoticed through the
    // other.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Value row = json(c.row);
        EXPECT_EQ(places(row, FreePlace::Skip), c.arena);
        EXPECT_EQ(places(row, FreePlace::Stop), c.promotion);
    }
}

TEST(FyywRules, TheOwnRowIsTheLastBracketHoldingTheRank) {
    // The brackets overlap on purpose. Rank 6 lies in both 2-10 and 4-6 and takes the later row;
    // rank 7 lies in 2-10 alone. Rank 15 would fit below the last row's max of 20, but its min is
    // text, so no row holds it.
    const std::vector<Value> rows = {
        json(R"({"min": 1, "max": 1, "id": "first"})"),
        json(R"({"min": 2, "max": 10, "id": "wide"})"),
        json(R"({"min": 4, "max": 6, "id": "narrow"})"),
        json(R"({"min": 0, "max": 0, "id": "unranked"})"),
        json(R"({"min": "x", "max": 20, "id": "broken"})"),
    };
    struct Case {
        int64_t rank;
        const char* id;
    };
    for (const Case& c : {Case{1, "first"}, Case{3, "wide"}, Case{6, "narrow"}, Case{7, "wide"},
                          Case{0, "unranked"}, Case{15, ""}}) {
        SCOPED_TRACE(c.rank);
        const Value row = fyyw_rules::ownRow(rows, c.rank);
        // A rank without a row gives nil, which is turned into "" before the id is read.
        EXPECT_EQ(row.isNil() ? std::string() : std::string(row.get("id").asString()), c.id);
    }
}

TEST(FyywRules, TheFirstPlaceRewardIsPlaceOneOfTheOneToOneRow) {
    // The first row also starts at 1 but spans 1-3, so it must not be taken for the first place,
    // although it comes earlier.
    const std::vector<Value> rows = {
        json(R"({"min": 1, "max": 3, "rewardItemId1": 4, "rewardItemNum1": 4})"),
        json(R"({"min": 1, "max": 1, "rewardItemId1": 5001, "rewardItemNum1": 2})"),
    };
    const std::optional<fyyw_rules::Reward> first = fyyw_rules::firstPlaceReward(rows);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->first, Value(5001));
    EXPECT_EQ(first->second, Value(2));
    // No reward comes from a 1-3 row alone, from a 1-1 row whose place 1 is absent, or from an
    // empty list.
    EXPECT_FALSE(fyyw_rules::firstPlaceReward({rows[0]}));
    EXPECT_FALSE(fyyw_rules::firstPlaceReward({json(R"({"min": 1, "max": 1})")}));
    EXPECT_FALSE(fyyw_rules::firstPlaceReward({}));
}

TEST(FyywRules, ABracketOfOnePlaceIsSpacedAndARangeJoinedByAHyphen) {
    EXPECT_EQ(fyyw_rules::bracketText(json(R"({"min": 3, "max": 3})")), " 3 ");
    EXPECT_EQ(fyyw_rules::bracketText(json(R"({"min": 4, "max": 10})")), "4-10");
}

TEST(FyywRules, TheWeatherComesFromTheStatusBeforeTheLine) {
    // The fourth element of the line is the weather and the fifth is the list of combos.
    const Value line = json(R"([1, 20260101, 20260108, 3, [1, 2, "x", 4.5]])");
    EXPECT_EQ(fyyw_rules::weatherId(json(R"({"weather": 5})"), line), 5);
    // A weather of the wrong kind in the status falls back to the line's 3. With 2.5 in the line,
    // or no line, the result is 0.
    EXPECT_EQ(fyyw_rules::weatherId(json(R"({"weather": "rain"})"), line), 3);
    EXPECT_EQ(fyyw_rules::weatherId(Value(), line), 3);
    EXPECT_EQ(fyyw_rules::weatherId(Value(), json(R"([1, 2, 3, 2.5])")), 0);
    EXPECT_EQ(fyyw_rules::weatherId(Value(), Value()), 0);
    // The text and the fraction 4.5 are dropped from the list; a fifth element that is no list
    // gives no combos.
    EXPECT_EQ(fyyw_rules::limitCombo(line), (std::vector<int64_t>{1, 2}));
    EXPECT_TRUE(fyyw_rules::limitCombo(json("[1, 2, 3, 4, 7]")).empty());
}

TEST(FyywRules, ARankThatIsNoNumberIsNotRankedAndAScoreOfAnotherKindIsZero) {
    struct Case {
        const char* my;
        int64_t rank;
        double score;
    };
    // The stored rank counts from 0, so 5 becomes place 6 and 0 becomes place 1, while -1 becomes
    // 0, not ranked. Digits held as text are not parsed: "5" and "12" both read as 0.
    const Case cases[] = {
        {R"({"rank": 5, "score": 1216})", 6, 1216},
        {R"({"rank": 0})", 1, 0},
        {R"({"rank": -1, "score": 30})", 0, 30},
        {R"({"rank": "5", "score": "12"})", 0, 0},
        {"{}", 0, 0},
        {"[]", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.my);
        const Value my = json(c.my);
        EXPECT_EQ(fyyw_rules::myRank(my), c.rank);
        EXPECT_EQ(fyyw_rules::scoreOf(my), c.score);
    }
}

TEST(FyywRules, RewardRowsComeOnlyWithTheConfigurationAndSkipNonRecords) {
    // Having no configuration is told apart from having an empty one: the result is an empty
    // optional when the key is absent or holds a number.
    EXPECT_FALSE(fyyw_rules::rewardRows(json(R"({"list": []})")));
    EXPECT_FALSE(fyyw_rules::rewardRows(json(R"({"rewardOriginalTsvData": 3})")));
    const std::optional<std::vector<Value>> rows = fyyw_rules::rewardRows(
        json(R"({"rewardOriginalTsvData": [{"min": 1, "max": 1}, 7, {"min": 2, "max": 2}]})"));
    ASSERT_TRUE(rows);
    // Of the three entries, the bare 7 is dropped and the two records stay.
    EXPECT_EQ(rows->size(), 2u);
}

}  // namespace
