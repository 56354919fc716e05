#pragma once
// Rules of the seven-day screens over their records, without nodes: the new-server event (161
// with its sources 162 to 167) and the seven-day task page (150).
//
// The new-server event: activity 161's rows are page tabs (field 1 the day, 2 the page kind,
// 3 the caption, 4 the selector); their days, ascending, are the event's day buttons. A tab
// gathers rows of the sources (kind 1: 162, 163, 164 whose field 2 equals the selector; kind 2:
// rows first to last of 166; kind 3: the rows of 165 of the selector). A day is open when its
// number is at most today (days of 86400 s from 161's begin time, day 1 before it).
//
// The task page: rows with a record type (field 1 not 0) are tasks of a day (field 4) and a
// category (the record type); rows whose field 1 is 0 are score chests (field 2 the need).

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/value.h"
#include "views/activity/draw_event_rules.h"

namespace seven_day {

inline constexpr int64_t kEventId = 161;
inline constexpr int64_t kLoginId = 162;
inline constexpr int64_t kDailyRechargeId = 163;
inline constexpr int64_t kTotalRechargeId = 164;
inline constexpr int64_t kOfferId = 165;
inline constexpr int64_t kTargetId = 166;
inline constexpr int64_t kScoreId = 167;
// The currency of the half-price offers (recharged gold).
inline constexpr int64_t kOfferCurrency = 10011;

using ChestState = draw_event::ChestState;

// ---- New-server event

struct Day {
    int64_t number = 0;
    std::vector<int64_t> tabRows;  // 161 row indexes, in row order
};
// The days of the tab rows, ascending. A tab row without a day or a page kind is left out
// (logged).
std::vector<Day> readDays(const Value& tabRows);

// The day shown first: the last day whose number is at most today, or the first day with
// `open` false when none is; nothing without days.
struct FirstDay {
    size_t index = 0;
    bool open = false;
};
std::optional<FirstDay> firstShownDay(const std::vector<Day>& days, int64_t today);

struct GatheredRow {
    int64_t source = 0;
    int64_t index = 0;
    Value row;
};
// The rows of a tab, read from the sources' records. A kind-2 selector that is no pair, and a
// kind outside 1 to 3, give none.
std::vector<GatheredRow> gatherTab(const Value& tab);

// Done: the index is in the source's `exchange` (165) or `rewardLine` (the others).
bool rowDone(const GatheredRow& row, const Value& progress);
// Claimable by the source's rule (165: until bought); not looking at done.
bool rowClaimable(const GatheredRow& row, const Value& progress, int64_t today);
// The tab has a row that is not done and claimable; progress read from the sources' records.
bool tabFlag(const Value& tab, int64_t today);

// The recharged amount a 163 or 164 row compares with its field 1.
double rechargeProgress(const GatheredRow& row, const Value& progress);

// The offer's price pair {list price, offer price}; nothing when field 1 is not two numbers.
struct OfferPrice {
    double list = 0;
    double offer = 0;
};
std::optional<OfferPrice> offerPrice(const Value& row);

// ---- Score chests (both screens)

ChestState chestState(int64_t rowIndex, double need, const std::set<double>& claimed, double score);
// The bar's percent: floor(score / top x 100), top read as 1 when it is not above 0.
double chestBarPercent(double score, double top);
// A chest's x on the bar: need / top x bar width - chest width / 2 (top at least 1).
double chestX(double need, double top, double barWidth, double chestWidth);

// Some row of 167 is not claimed and its need is at most the event score.
bool chestFlag();

// ---- Task page

struct TaskPlan {
    std::vector<int64_t> scoreRows;  // ascending
    // day -> record type -> task rows, ascending
    std::map<int64_t, std::map<int64_t, std::vector<int64_t>>> days;
    int64_t dayCount() const { return static_cast<int64_t>(days.size()); }
};
TaskPlan readTaskPlan(const Value& rows);
// The record's entries that differ from the copy (an entry missing from the copy or of another
// value); a record that is no map has none.
bool recordChanged(const Value& record, const Value& copy);
// The score of a task page: `record` entry 0; 0 when the record is no map or lacks it.
double taskScore(const Value& progress);

}  // namespace seven_day
