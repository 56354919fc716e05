#pragma once
// Rules of the peak arena's reports, boards, rewards and exchange over their data: the report
// list's records and order, a report's row from the player's side, the rounds of a match, the
// board shown first, a player's round-robin results, the countdown without days, the tier
// reward to offer and the exchange rows. Pure functions of the values given; entries of the
// wrong kind are skipped, counters of the wrong kind count 0.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/value.h"

namespace dfyw_report_rules {

inline constexpr int64_t kBoards = 3;
inline constexpr int64_t kBoardSize = 16;
inline constexpr int64_t kRounds = 3;

// Whether two values are the same finite number (7 and 7.0 alike).
bool sameNumber(const Value& a, const Value& b);
// A key as a whole number: a whole number, or a text that is one ("12"); nothing otherwise.
std::optional<int64_t> wholeKey(const Value& key);

// One record of the report list with its key.
struct Report {
    Value key;
    Value summary;
};
// The records of a "replayList/getList" reply of this season, in list order: those with a
// `serverData` `time` first, newest first, equal times by key ascending; then those without a
// time by key ascending. Keys order numbers before texts. The member `time` and records that
// are no records are left out; without a season id, none.
std::vector<Report> seasonReports(const Value& data, const Value& seasonId);

// A report's row as the player sees it.
struct ReportRow {
    bool ownAttack = false;
    bool won = false;
    Value opponent;         // playerData2 on an own attack, else playerData1; a record
    std::string resultKey;  // "dfyw_points_add", "dfyw_score_add" or "dfyw_start_add"
    int64_t change = 0;     // the absolute value of the change
};
ReportRow reportRow(const Value& summary, const Value& playerId);
// The change as the row fills it in: `noChange` for 0, else "+" or "-" by the result.
std::string changeText(const ReportRow& row, const std::string& noChange);

// A player's name: `name`, else the text of `playerId`, else "??".
std::string playerName(const Value& player);

// What a match's play button does.
enum class Play { ConcededAttack, ConcededDefence, Rounds, NoReplay };
Play playOf(const Value& serverData, bool ownAttack);

// The replay ids of rounds 1 to 3 that have one, in round order.
std::vector<Value> roundReplayIds(const Value& serverData);
// The round (1 to 3) of `round`, a record, or nil.
Value roundOf(const Value& serverData, int64_t index);

// The board shown first for the player's place through the three boards (1-based; 0 or less
// when on none): ceil(place / 16), at most 3; board 1 without a place.
int64_t firstBoard(int64_t place);

// The entries of a board of the final rank list, in position order; records only.
std::vector<Value> boardEntries(const Value& finalRankList, int64_t board);
// Whether the final rank list has a list for the board.
bool hasBoard(const Value& finalRankList, int64_t board);

// A player's round-robin results: opponent id -> the match's serverData. With a season id only
// replays of that season count; without one, every replay once the season is over, else none.
std::map<int64_t, Value> resultsByOpponent(const Value& replays, const Value& seasonId,
                                           bool seasonOver);

// The time left as "%02d:%02d:%02d" of the hours, minutes and seconds after whole days.
std::string clockWithoutDays(double secondsLeft);

// The tier reward section of the rewards screen.
struct TierOffer {
    int64_t star = 0;  // 0: none left
    bool claimable = false;
    std::string tip;  // the tip a claim answers; empty when claimable
};
TierOffer tierOffer(const Value& peakStar, int64_t star, const Value& claimed);

// One exchange row.
struct ExchangeRow {
    int64_t id = 0;
    int64_t costItem = 0;  // 0 without a cost
    double cost = 0;
    int64_t item = 0;
    double count = 0;
    int64_t limit = 0;
};
// The rows of `exchangeTsvData` in ascending exchange id; rows without a whole id are skipped.
std::vector<ExchangeRow> exchangeRows(const Value& exchangeTsvData);
// The cost item of the first row that has one; 0 when none.
int64_t costItemOf(const std::vector<ExchangeRow>& rows);
// Exchanges left: the limit less those done (`exchangeLine` of the record), never below 0.
int64_t exchangesLeft(const ExchangeRow& row, const Value& exchangeLine);
// "(left/limit)".
std::string exchangeCount(const ExchangeRow& row, const Value& exchangeLine);

// A reward map or list as (item id, count) pairs in ascending item id; other entries skipped.
std::vector<std::pair<int64_t, double>> rewardItems(const Value& rewards);

}  // namespace dfyw_report_rules
