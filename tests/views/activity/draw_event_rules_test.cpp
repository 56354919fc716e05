// The draw events' rules over small event records: reward rows split into chests and rank
// rewards, chest states and both bars, the twenty ranking lines with their placeholders and
// tags, the player's standing, draw kinds and prices, the wheel's geometry, and the time text.

#include "views/activity/draw_event_rules.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/json.h"
#include "def/app_def.h"
#include "store_fixture.h"
#include "utils/easy/fmt_server_data.h"
#include "views/activity/event_pieces.h"

namespace {

using draw_event::ChestState;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Short texts in place of the game's own, so that the expected strings depend on this file alone.
// They have English entries only, which is why the fixture has to set the language to "en".
constexpr std::string_view kStrings = R"({
    "activity79_in_rank_score": {"en": "At least %s"},
    "activity79_my_rank": {"en": "Mine: %s"},
    "activity79_no_rank": {"en": "none"},
    "activity79_time_desc": {"en": "%s d %s"}})";

// Bad JSON marks the test as failed but does not stop it: the caller gets nil and runs on, and the
// message shows the text that did not parse.
Value json(std::string_view text) {
    auto v = jsonDecode(text);
    EXPECT_TRUE(v) << text;
    return v ? *v : Value();
}

// An event record with the reward rows and ranking given as JSON.
Value event(std::string_view rows, std::string_view rankList = "{}") {
    // Nests both parts the way the server's record does: the ranking at the top level, the reward
    // rows inside trunTableConfig. Without a ranking argument the record has an empty one.
    return makeMap({{"rankList", json(rankList)},
                    {"trunTableConfig", makeMap({{"rewardTsvData", json(rows)}})}});
}

constexpr std::string_view kChests100_300_600 = R"([
    {"rewardType": 1, "rank": 100}, {"rewardType": 1, "rank": 300},
    {"rewardType": 1, "rank": 600}])";

// The store with the texts is a member, so it stands before SetUp runs and goes after TearDown.
// The language is a program-wide setting and has to be put back, or later tests in the same run
// would read their texts in English.
class DrawEventRules : public ::testing::Test {
protected:
    void SetUp() override {
        previousLanguage_ = app::LANGUAGE;
        app::LANGUAGE = "en";
    }
    void TearDown() override { app::LANGUAGE = previousLanguage_; }

    fixture::ScopedStore store_{{}, {{"string_map", kStrings}}};
    std::string previousLanguage_;
};

// With 350 points and row 1 claimed, the chests at 100, 300 and 600 read claimed, claimable and
// locked. Two of three are reached, so the bar stands at 200/3, about 66.7, whatever the distance
// in points between the chests.
TEST_F(DrawEventRules, ChestStatesAndTheBarByChestsReached) {
    const draw_event::EventConfig config = draw_event::readConfig(event(kChests100_300_600));
    std::vector<ChestState> states;
    for (int64_t row : config.chestRows)
        states.push_back(draw_event::chestState(row, draw_event::rewardRow(config, row), {1}, 350));
    EXPECT_THAT(states,
                ElementsAre(ChestState::Claimed, ChestState::Claimable, ChestState::Locked));
    EXPECT_DOUBLE_EQ(draw_event::barByChests(states), 200.0 / 3);
    EXPECT_EQ(draw_event::barByChests({}), 0);
    // A chest reached after a locked one still counts up to its own position.
    EXPECT_DOUBLE_EQ(
        draw_event::barByChests({ChestState::Locked, ChestState::Locked, ChestState::Claimable}),
        100);
    // A chest row without points is open from the start.
    EXPECT_EQ(draw_event::chestState(9, json(R"({"rewardType": 1})"), {}, 0),
              ChestState::Claimable);
}

// Row numbers count from 1 over the whole table, rank rows included, so the chests here are rows
// 3, 4 and 5. They keep the table's order and are not sorted by points: the chest at 1000 comes
// first.
TEST_F(DrawEventRules, RowsSplitByTypeWhereverTheChestRowsStand) {
    const draw_event::EventConfig config = draw_event::readConfig(event(R"([
        {"rewardType": 2, "rank": "1"}, {"rewardType": 2, "rank": "2,5"},
        {"rewardType": 1, "rank": 1000}, {"rewardType": 1, "rank": 200},
        {"rewardType": 1, "rank": 500}])"));
    EXPECT_THAT(config.chestRows, ElementsAre(3, 4, 5));
    EXPECT_THAT(config.rankRows, ElementsAre(1, 2));
    // The largest chest, not the last row's, is the turntable's full bar.
    EXPECT_EQ(draw_event::maxChestScore(config), 1000);
    // The record names no table, and -1 stands for that.
    EXPECT_EQ(config.tableId, -1);
}

// Unlike the bar by chests, this one is proportional: 600 of 1000 points give 60. It stops at 100
// when the points pass the largest chest, and fractions are cut, so 999 points give 99 and the bar
// is not full before the last chest is reached.
TEST_F(DrawEventRules, TheTurntableBarFollowsThePoints) {
    const draw_event::EventConfig config = draw_event::readConfig(event(R"([
        {"rewardType": 1, "rank": 200}, {"rewardType": 1, "rank": 500},
        {"rewardType": 1, "rank": 1000}])"));
    const double max = draw_event::maxChestScore(config);
    std::vector<double> at;
    for (int64_t row : config.chestRows)
        at.push_back(draw_event::chestNeed(draw_event::rewardRow(config, row)) / max * 100);
    EXPECT_THAT(at, ElementsAre(20, 50, 100));
    EXPECT_EQ(draw_event::barByPoints(600, max), 60);
    EXPECT_EQ(draw_event::barByPoints(1200, max), 100);
    EXPECT_EQ(draw_event::barByPoints(999, max), 99);
    // Without chests the bar is out of 1.
    EXPECT_EQ(draw_event::maxChestScore(draw_event::readConfig(event("[]"))), 1);
}

// Empty places take the rank row of the same count, with chest rows skipped: place 3 reads the
// third rank row, which is the fourth row of the table. Place 4 has a player, so the minimum of
// its row goes unused. Place 5 takes 500 from the "5,9" row, which fills one line and not five.
TEST_F(DrawEventRules, RankingLinesFillEmptyPlacesFromTheRankRows) {
    const Value info = event(R"([
        {"rewardType": 2, "rank": "1", "miniScore": 900},
        {"rewardType": 1, "rank": 100},
        {"rewardType": 2, "rank": "2", "miniScore": 800},
        {"rewardType": 2, "rank": "3", "miniScore": 700},
        {"rewardType": 2, "rank": "4", "miniScore": "600"},
        {"rewardType": 2, "rank": "5,9", "miniScore": 500},
        {"rewardType": 2, "rank": "10,20", "miniScore": "many"}])",
                             R"({"list": [
        {"playerId": 1234567, "name": "Ann", "score": 2400},
        {"playerId": 500001, "name": "Me", "score": 350},
        {},
        {"playerId": 7, "name": "Cy"}]})");
    const draw_event::EventConfig config = draw_event::readConfig(info);
    const std::vector<draw_event::RankLine> lines =
        draw_event::rankLines(info.get("rankList"), config);
    std::vector<std::string> shown;
    for (const draw_event::RankLine& l : lines)
        shown.push_back(std::to_string(l.position) + " " +
                        draw_event::lineName(l, draw_event::ServerTag::No));
    // Place 3 is empty: the third rank row's minimum stands there; the sixth row's minimum is
    // no number, so from place 6 on nothing shows.
    EXPECT_THAT(shown, ElementsAre("1 Ann", "2 Me", "3 At least 700", "4 Cy", "5 At least 500"));
    // The same line gives a tagged or an untagged name. The tag is the caller's choice at the time
    // of display and is not stored in the line.
    EXPECT_EQ(draw_event::lineName(lines[0], draw_event::ServerTag::Yes), "[S12]-Ann");
    EXPECT_TRUE(lines[2].placeholder);
    // Cy's record has no score, and the line keeps that as nil instead of turning it into 0.
    EXPECT_TRUE(lines[3].score.isNil());
}

// Players take the first three places and rank rows 4 and 5 supply the rest. The rows of places 1
// to 3 are not shown again, and the list ends with the last rank row.
TEST_F(DrawEventRules, ThreePlayersAndFiveRankRowsGiveFiveLines) {
    const Value info = event(R"([
        {"rewardType": 2, "rank": "1", "miniScore": 900},
        {"rewardType": 2, "rank": "2", "miniScore": 800},
        {"rewardType": 2, "rank": "3", "miniScore": 700},
        {"rewardType": 2, "rank": "4", "miniScore": 600},
        {"rewardType": 2, "rank": "5", "miniScore": 500}])",
                             R"({"list": [{"playerId": 1, "name": "A"},
                                          {"playerId": 2, "name": "B"},
                                          {"playerId": 3, "name": "C"}]})");
    std::vector<std::string> shown;
    for (const draw_event::RankLine& l :
         draw_event::rankLines(info.get("rankList"), draw_event::readConfig(info)))
        shown.push_back(draw_event::lineName(l, draw_event::ServerTag::No));
    EXPECT_THAT(shown, ElementsAre("A", "B", "C", "At least 600", "At least 500"));
}

// The server counts ranks from 0 and the text from 1, so rank 0 reads "1" and rank 4 reads "5". A
// negative, missing or unreadable rank reads "none". The score is read apart from the rank: it
// stays 20 for an unranked player and becomes 0 when absent. Numeric text works for both.
TEST_F(DrawEventRules, TheStandingCountsAnythingMissingAsNotRanked) {
    struct Case {
        const char* rankList;
        const char* text;
        double score;
    };
    for (const Case& c : {
             Case{R"({"my": {"rank": 0, "score": 350}})", "Mine: 1", 350},
             Case{R"({"my": {"rank": 4}})", "Mine: 5", 0},
             Case{R"({"my": {"rank": -1, "score": 20}})", "Mine: none", 20},
             Case{R"({"my": {"score": 20}})", "Mine: none", 20},
             Case{R"({})", "Mine: none", 0},
             Case{R"({"my": "first"})", "Mine: none", 0},
             Case{R"({"my": {"rank": "2", "score": "75"}})", "Mine: 3", 75},
         }) {
        SCOPED_TRACE(c.rankList);
        const draw_event::Standing s = draw_event::standing(json(c.rankList));
        EXPECT_EQ(draw_event::myRankText(s), c.text);
        EXPECT_EQ(s.score, c.score);
    }
}

// "1,3" is a range, while a lone "4" or the number 5 is a range of one place. Text without numbers
// and nil give no range, which differs from an empty one.
TEST_F(DrawEventRules, RankRangesAndRewardPairs) {
    struct Range {
        Value rank;
        std::optional<std::pair<int64_t, int64_t>> range;
    };
    for (const Range& c :
         {Range{Value("1,3"), {{1, 3}}}, Range{Value("4"), {{4, 4}}}, Range{Value(5), {{5, 5}}},
          Range{Value("a,b"), std::nullopt}, Range{Value(), std::nullopt}}) {
        SCOPED_TRACE(c.rank.describe());
        const auto r = draw_event::rankRange(c.rank);
        // This has to be an ASSERT: past it both sides are known to agree, so the expected range
        // can be dereferenced whenever a range was read.
        ASSERT_EQ(r.has_value(), c.range.has_value());
        if (r) {
            EXPECT_EQ(std::make_pair(r->first, r->last), *c.range);
        }
    }
    // The second pair is dropped because "gold" is no item id, and the pair after it is still
    // read, so one bad pair does not end the row. The id "972" counts although it is text.
    const Value row = json(R"({"itemId1": 10002, "itemNum1": 100, "itemId2": "gold",
                               "itemNum2": 5, "itemId3": "972", "itemNum3": 2})");
    EXPECT_EQ(jsonEncode(draw_event::rewardMap(row)), R"({"10002":100,"972":2})");
}

// Server data of the wrong kind must end in empty lists, not in an error. The last record is a
// bare string, so even the first lookup has no table to read from; tableMember has to cope with
// that at both levels of the nested call.
TEST_F(DrawEventRules, MembersOfTheWrongKindReadAsEmpty) {
    for (const char* info :
         {R"({"rankList": 3, "trunTableConfig": "x"})",
          R"({"trunTableConfig": {"rewardTsvData": "rows", "tableId": "t"}})", R"("nothing")"}) {
        SCOPED_TRACE(info);
        const Value record = json(info);
        const draw_event::EventConfig config = draw_event::readConfig(record);
        EXPECT_THAT(config.chestRows, IsEmpty());
        EXPECT_THAT(config.rankRows, IsEmpty());
        EXPECT_EQ(config.tableId, -1);
        EXPECT_THAT(draw_event::rankLines(draw_event::tableMember(record, "rankList"), config),
                    IsEmpty());
        EXPECT_THAT(draw_event::drawKinds(draw_event::tableMember(
                        draw_event::tableMember(record, "trunTableConfig"), "itemTsvData")),
                    IsEmpty());
    }
}

// Table id 2 selects the rows of type 2, which are then keyed by their group. Group 1 must hold
// 972 and not the "1|2" of type 1, which has the same group number. A group without a row gives
// nil.
TEST_F(DrawEventRules, TheRateTableKeepsTheEventsRowsWithTheirIdsSplit) {
    const Value info = json(R"({"trunTableConfig": {"tableId": 2, "detalTsvData": [
        {"typeId": 1, "groupId": 1, "itemId": "1|2"},
        {"typeId": 2, "groupId": 2, "itemId": "65|30"},
        {"typeId": 2, "groupId": 1, "itemId": "972"}]}})");
    const draw_event::EventConfig config = draw_event::readConfig(info);
    EXPECT_EQ(jsonEncode(config.ratioTable.get(int64_t{1}).get("itemId")), R"(["972"])");
    EXPECT_EQ(jsonEncode(config.ratioTable.get(int64_t{2}).get("itemId")), R"(["65","30"])");
    EXPECT_TRUE(config.ratioTable.get(int64_t{3}).isNil());
}

// Kinds come out by number of draws, 1 before 10, although the record lists "10" first. The kind
// for 5 draws has no cost and is left out.
TEST_F(DrawEventRules, DrawKindsAndSpinPrices) {
    const std::vector<draw_event::DrawKind> kinds = draw_event::drawKinds(json(R"({
        "10": {"score": 100, "cost": {"972": 10}},
        "1": {"score": 10, "cost": {"972": 1}},
        "5": {"score": 50}})"));
    ASSERT_EQ(kinds.size(), 2u);
    EXPECT_EQ(kinds[0].times, 1);
    EXPECT_EQ(kinds[0].costItem.toNumber(), 972);
    EXPECT_EQ(kinds[1].times, 10);
    EXPECT_EQ(kinds[1].costCount.toNumber(), 10);

    // Prices are read from rows that have been through the server-data formatter, which splits
    // "973,1" into item and amount. A price without an amount is no price at all, and neither is
    // one from a nil row.
    const Value prices = formatServerCfgData(
        json(R"([{"drawCost1": "973,1", "drawCost2": "973,10"}, {"drawCost1": "973"}])"), {});
    const auto once = draw_event::price(prices.get(int64_t{1}), "drawCost1");
    ASSERT_TRUE(once);
    EXPECT_EQ(once->itemId.toNumber(), 973);
    EXPECT_EQ(once->amount, 1);
    EXPECT_EQ(draw_event::price(prices.get(int64_t{1}), "drawCost2")->amount, 10);
    EXPECT_FALSE(draw_event::price(prices.get(int64_t{2}), "drawCost1"));
    EXPECT_FALSE(draw_event::price(Value(), "drawCost1"));
}

// Slot 1 is at 90 degrees and, with eight slots, each further one lies 45 degrees clockwise: slot
// 3 is at 90 - 2 * 45 = 0, on the right, and slot 5 at -90, straight down at radius 300. The
// positions come from sine and cosine, hence the small tolerance.
TEST_F(DrawEventRules, TheWheelPlacesSlotsClockwiseFromTheTop) {
    EXPECT_EQ(draw_event::slotAngle(1, 8), 90);
    EXPECT_EQ(draw_event::slotAngle(3, 8), 0);
    const engine::Vec2 bottom = draw_event::slotPosition(5, 8);
    EXPECT_NEAR(bottom.x, 0, 1e-9);
    EXPECT_NEAR(bottom.y, -300, 1e-9);
    const engine::Vec2 right = draw_event::slotPosition(3, 8);
    EXPECT_NEAR(right.x, 300, 1e-9);
    EXPECT_NEAR(right.y, 0, 1e-9);
    struct Turn {
        int64_t from, to;
        double delta;
    };
    // The turn goes clockwise, so steps past the last slot wrap round. From 6 to 2 is 4 steps or
    // 180 degrees, from 1 to 8 is 7 steps or 315, and from 8 to 1 is a single step of 45. The same
    // slot needs no turn.
    for (const Turn& t : {Turn{6, 2, 180}, Turn{2, 2, 0}, Turn{1, 8, 315}, Turn{8, 1, 45}}) {
        SCOPED_TRACE(std::to_string(t.from) + " to " + std::to_string(t.to));
        EXPECT_EQ(draw_event::turnDelta(t.from, t.to, 8), t.delta);
    }
}

// 3661 seconds beyond two days are one hour, one minute and one second. Part seconds are cut, not
// rounded, so 59.6 shows 59, and an event already over shows zero instead of a negative time.
TEST_F(DrawEventRules, TheTimeTextCountsDaysAndTheClock) {
    EXPECT_EQ(activity::timeLeftText("activity79_time_desc", 2 * 86400 + 3661), "2 d 01:01:01");
    EXPECT_EQ(activity::timeLeftText("activity79_time_desc", 59.6), "0 d 00:00:59");
    EXPECT_EQ(activity::timeLeftText("activity79_time_desc", -30), "0 d 00:00:00");
}

}  // namespace
