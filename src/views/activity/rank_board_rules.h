#pragma once
// The ranking board's rules over the board reply and the activity's reward rows: the texts and
// title picture of each board id, the packed scores, the lines the board and the rank list show
// (players and placeholders), the range texts and the showcase reward.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/value.h"

namespace rank_board {

// The string keys and title picture of a board id; an unknown id takes those of 119.
struct BoardKeys {
    std::string_view placeholder;  // the text of an empty position, with its threshold
    std::string_view score;        // the score line
    std::string_view secondScore;  // the rank list's second line; empty for none
    std::string_view title;        // the picture under "activity_yq/chongbang/"
};
const BoardKeys& boardKeys(int64_t activityId);
bool knownBoard(int64_t activityId);

// The title picture's path of the board.
std::string titlePicture(int64_t activityId);

// 191 to 193 name an item beside the score and leave empty positions without text.
bool namesItem(int64_t activityId);
// The factor a board packs two numbers into its score with (A × factor + B); 0 for none.
int64_t packFactor(int64_t activityId);
// A (the score divided by the factor, rounded down) and B (the remainder); without a factor
// the score and 0. A score that is no number counts 0.
std::pair<int64_t, int64_t> splitScore(const Value& score, int64_t factor);

// Rank -> threshold (field 2, 0 when absent) for every rank of every row's range (field 1, both
// bounds included, in either order). Where ranges overlap the first row holds.
std::map<int64_t, int64_t> thresholds(const Value& rows);

inline constexpr int64_t kMaxPositions = 1000;
inline constexpr int64_t kMinLines = 3;

// The board lines from a reply's `list`: an entry with a `name` as it is; a nameless one (or no
// record) at a position with a threshold a placeholder {sTip}; one at an uncovered position
// dropped. At most 1000 positions are read; placeholders fill up to three lines.
Value boardLines(int64_t activityId, const Value& rows, const Value& list);
bool isPlaceholder(const Value& line);

// The own rank's text: rank + 1, or "activity79_no_rank" below 0 (an absent rank counts -1).
std::string ownRankText(const Value& my);

// The page's score line: the score key formatted by the board's kind; itemName for 191 to 193.
std::string pageScoreText(int64_t activityId, const Value& score, std::string_view itemName);

// The rank list's two score lines of an entry, from the score key, the second key and the item
// name the board passed.
std::pair<std::string, std::string> listScoreLines(int64_t activityId, std::string_view scoreKey,
                                                   std::string_view secondKey,
                                                   std::string_view itemName, const Value& score);

// A row's range as two ranks, smaller first; nothing unless field 1 holds exactly two numbers.
std::optional<std::pair<int64_t, int64_t>> rangeOf(const Value& row);
// "activity79_list_rank" with the rank, or with "%s-%s" of both bounds; empty without a range.
std::string rangeText(const Value& row);

// The showcase item id: field 4 of the last row that has one.
Value showcaseId(const Value& rows);
// Without a showcase: the first-place row's (range 1 to 1) reward of the highest item quality,
// the earlier on a tie; rewards without an item row are skipped.
std::optional<std::pair<Value, Value>> firstPlaceBest(const Value& rows);

// The item of 191 to 193: field 2 of the first row.
Value namedItemId(const Value& rows);

}  // namespace rank_board
