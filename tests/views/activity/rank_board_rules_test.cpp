// The ranking board's rules over small reward rows and board replies, with the shipped texts:
// the board lines with their placeholders, the packed scores on the page and in the rank list,
// the own rank, the range texts and thresholds, and the showcase.

#include "views/activity/rank_board_rules.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "english_pack.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Adds nothing to its base, which loads the English texts. The expected strings below, such as
// "Recharge 500 to rank here", come from that pack, so an edit to those texts breaks these tests
// just as a change in the rules does.
class RankBoardRules : public fixture::EnglishShippedPack {};

// Ranks 1, 2-3 and 4-10 at thresholds 0, 500 and 300, as the demo's boards.
Value demoRows() {
    // As the tests below read a row, field 1 is the rank range, field 2 the threshold, field 4 the
    // showcase id and field 5 the reward. The reward comes in both accepted shapes: a list of
    // pairs in the first row, a single pair in the others.
    return fixture::table(R"({"1": [[1, 1], 0, 0, 0, [[10002, 500], [969, 2]]],
                              "2": [[2, 3], 500, 0, 0, [10002, 300]],
                              "3": [[4, 10], 300, 0, 1, [10002, 100]]})");
}

// Every entry has the same playerId, so the tests tell lines apart by name alone.
Value entry(const char* name, double score) {
    return makeMap({{"playerId", 700001}, {"name", name}, {"score", score}});
}

// What each line shows: the name, else the placeholder's text in brackets.
std::vector<std::string> shown(const Value& lines) {
    std::vector<std::string> out;
    // Lines are keyed from 1 and the walk ends at the first nil, so a hole in the result shows up
    // as a list that is too short.
    for (int64_t p = 1; !lines.get(p).isNil(); ++p)
        out.push_back(rank_board::isPlaceholder(lines.get(p))
                          ? "[" + lines.get(p).getString("sTip") + "]"
                          : lines.get(p).getString("name"));
    return out;
}

TEST_F(RankBoardRules, BoardLinesFillRankedGapsDropUncoveredOnesAndKeepThree) {
    // With demoRows, positions 2 and 3 give the 500 text and 4 to 10 the 300 text. Position 1 has
    // threshold 0, which gives an empty tip and so "[]".
    const std::string at500 = "[Recharge 500 to rank here]";
    const std::string at300 = "[Recharge 300 to rank here]";
    struct Case {
        const char* what;
        int64_t id;
        Value rows;
        Value list;
        std::vector<std::string> lines;
    };
    // Covers rank 1 alone, so position 2 has no row. A nameless entry sent there is dropped and
    // later names move up, but a position added to reach three lines still gets an empty
    // placeholder.
    const Value oneRow = fixture::table(R"({"1": [[1, 1], 0, 0, 0, [10002, 5]]})");
    const std::vector<Case> cases = {
        {"an empty list gives three placeholders",
         119,
         demoRows(),
         makeTable(),
         {"[]", at500, at500}},
        {"no list at all", 119, demoRows(), Value(), {"[]", at500, at500}},
        {"a nameless entry at a ranked position shows its threshold",
         119,
         demoRows(),
         makeList({entry("Aria", 9), makeMap({{"score", 5}}), entry("Cleo", 3)}),
         {"Aria", at500, "Cleo"}},
        {"an entry that is no record is nameless",
         119,
         demoRows(),
         makeList({entry("Aria", 9), 17, entry("Cleo", 3), entry("Dan", 2)}),
         {"Aria", at500, "Cleo", "Dan"}},
        {"a nameless entry at an uncovered position is dropped",
         119,
         oneRow,
         makeList({entry("Aria", 9), makeMap({{"score", 5}}), entry("Cleo", 3), entry("Dan", 2)}),
         {"Aria", "Cleo", "Dan"}},
        {"fewer than three lines are filled from the next positions",
         119,
         oneRow,
         makeList({entry("Aria", 9)}),
         {"Aria", "[]", "[]"}},
        {"a ranked position past the head takes its threshold",
         119,
         demoRows(),
         makeList({entry("Aria", 9), entry("Boris", 8), entry("Cleo", 7), makeMap({{"score", 1}})}),
         {"Aria", "Boris", "Cleo", at300}},
        {"the item boards leave every placeholder empty",
         191,
         demoRows(),
         makeList({entry("Aria", 9), makeMap({{"score", 5}})}),
         {"Aria", "[]", "[]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The match is on order and length, so a surplus line fails as well as a wrong one.
        EXPECT_THAT(shown(rank_board::boardLines(c.id, c.rows, c.list)), ElementsAreArray(c.lines));
    }
}

TEST_F(RankBoardRules, AtMostAThousandPositionsAreRead) {
    Value list = makeTable();
    for (int i = 1; i <= 1200; ++i)
        list.asTable().append(entry("P", i));
    const Value lines = rank_board::boardLines(119, demoRows(), list);
    EXPECT_FALSE(lines.get(int64_t{1000}).isNil());
    EXPECT_TRUE(lines.get(int64_t{1001}).isNil());
}

TEST_F(RankBoardRules, PackedScoresShowOnThePageAndOnTheListsTwoLines) {
    // The page shows one text, while the rank list has two lines; second stays empty for boards
    // that need just one.
    struct Case {
        int64_t id;
        double score;
        std::string page;
        std::string first;
        std::string second;
    };
    // A packed score holds two numbers: 123 * 10000 + 45 = 1230045 splits by 10000 into 123 and
    // 45. Board 189 splits by 10000000 and 190 by 100000, and both put the two parts in one text.
    // Board 119 shows its score unsplit.
    const std::vector<Case> cases = {
        {38, 123 * 10000.0 + 45, "Points: 123", "Points: 123", "Bonus: 45"},
        {184, 123 * 10000.0 + 45, "Points: 123", "Points: 123", "Bonus: 45"},
        {189, 3 * 10000000.0 + 12, "Stage 3, step 12", "Stage 3, step 12", ""},
        {190, 7 * 100000.0 + 15, "Floor 7, turn 15", "Floor 7, turn 15", ""},
        {119, 4321, "Recharged: 4321", "Recharged: 4321", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(rank_board::pageScoreText(c.id, Value(c.score), ""), c.page);
        const rank_board::BoardKeys& keys = rank_board::boardKeys(c.id);
        // The keys come from boardKeys and not from literals, so this checks the board's key table
        // together with the formatting.
        const auto [first, second] =
            rank_board::listScoreLines(c.id, keys.score, keys.secondScore, "", Value(c.score));
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(second, c.second);
    }
    // A score that is no number counts 0.
    EXPECT_EQ(rank_board::pageScoreText(119, Value("lots"), ""), "Recharged: 0");
    EXPECT_EQ(rank_board::splitScore(Value(), 10000), (std::pair<int64_t, int64_t>{0, 0}));
}

TEST_F(RankBoardRules, ItemBoardsNameTheItemAsAnArgumentNeverAsAFormat) {
    // The item name holds format marks on purpose. They must come out unchanged, with 12 still in
    // its own place; a name spliced into the format would take the score's argument.
    EXPECT_EQ(rank_board::pageScoreText(193, Value(12), "Gold %s%s"), "Gold %s%s used: 12");
    const rank_board::BoardKeys& keys = rank_board::boardKeys(192);
    EXPECT_EQ(rank_board::listScoreLines(192, keys.score, keys.secondScore, "Keys", Value(4)),
              (std::pair<std::string, std::string>{"Keys used: 4", ""}));
    // Board 192 has no picture of its own name here: it shares the one of 191.
    EXPECT_EQ(rank_board::titlePicture(192), "activity_yq/chongbang/cb_191.astc");
}

TEST_F(RankBoardRules, UnknownBoardsTakeTheTextsOf119) {
    EXPECT_FALSE(rank_board::knownBoard(777));
    // The fallback covers texts and picture but does not make the id known, so knownBoard must
    // still be asked to tell the two apart.
    EXPECT_EQ(rank_board::boardKeys(777).score, rank_board::boardKeys(119).score);
    EXPECT_EQ(rank_board::titlePicture(777), "activity_yq/chongbang/cb_119.astc");
}

TEST_F(RankBoardRules, OwnRankIsOneBasedAndBelowZeroUnranked) {
    EXPECT_EQ(rank_board::ownRankText(makeMap({{"rank", 0}})), "1");
    EXPECT_EQ(rank_board::ownRankText(makeMap({{"rank", 41}})), "42");
    EXPECT_EQ(rank_board::ownRankText(makeMap({{"rank", -1}})), "Not ranked");
    // A missing record must not be read as rank 0, which would show the player as first.
    EXPECT_EQ(rank_board::ownRankText(Value()), "Not ranked");
}

TEST_F(RankBoardRules, RangesInEitherOrderGiveTheirTextAndThresholds) {
    // The rows cover a reversed range, a range without a threshold, a range that overlaps the
    // first at ranks 4 and 5, and a range with one number.
    const Value rows = fixture::table(R"({"1": [[5, 3], 700], "2": [[1, 1]],
                                          "3": [[4, 6], 100], "4": [[8]]})");
    EXPECT_EQ(rank_board::rangeText(rows.get(int64_t{1})), "Rank 3-5");
    EXPECT_EQ(rank_board::rangeText(rows.get(int64_t{2})), "Rank 1");
    EXPECT_EQ(rank_board::rangeText(rows.get(int64_t{4})), "");
    // The result is a std::map, so the match below runs in ascending rank whatever the order of
    // the rows.
    const std::map<int64_t, int64_t> t = rank_board::thresholds(rows);
    // Ranks 3 to 5 from the first row, which holds where the third overlaps it; an absent
    // threshold counts 0; a range of one number sets nothing.
    EXPECT_THAT(t, ElementsAre(std::pair<const int64_t, int64_t>{1, 0},
                               std::pair<const int64_t, int64_t>{3, 700},
                               std::pair<const int64_t, int64_t>{4, 700},
                               std::pair<const int64_t, int64_t>{5, 700},
                               std::pair<const int64_t, int64_t>{6, 100}));
}

TEST_F(RankBoardRules, TheShowcaseIsTheLastRowsFieldFourElseTheBestFirstPlaceReward) {
    // The last row has no field 4 and the first holds 0, so the answer comes from row 3, the last
    // one with a usable id.
    const Value rows = fixture::table(R"({"1": [[1, 1], 0, 0, 0, [[10001, 5], [10002, 1]]],
                                          "2": [[2, 2], 0, 0, 1], "3": [[3, 3], 0, 0, 2],
                                          "4": [[4, 4]]})");
    EXPECT_EQ(rank_board::showcaseId(rows), Value(2));
    // Zeros in field 4 count as no showcase. First place sits in the second row, so it has to be
    // found by its range and not by the row's key.
    const Value plain = fixture::table(R"({"1": [[2, 3], 0, 0, 0, [10002, 9]],
                                           "2": [[1, 1], 0, 0, 0, [[424242, 1], [10001, 5]]]})");
    EXPECT_TRUE(rank_board::showcaseId(plain).isNil());
    // The item without a design row is skipped.
    const auto best = rank_board::firstPlaceBest(plain);
    // Stops the test here if nothing was found, since reading an empty optional below would be
    // undefined.
    ASSERT_TRUE(best.has_value());
    EXPECT_EQ(best->first, Value(10001));
    // No range reaches rank 1, so there is no first place to take a reward from.
    EXPECT_FALSE(rank_board::firstPlaceBest(fixture::table(R"({"1": [[2, 3]]})")).has_value());
}

}  // namespace
