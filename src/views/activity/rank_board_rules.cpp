/*
 * Works out what a ranking board displays from the reward rows and the board reply, without
 * drawing anything. A board id picks its text keys and title from one fixed table, and the same id
 * decides through packFactor and namesItem how the score is cut up and which arguments its text
 * takes. Thresholds by rank are built from the rows first, and boardLines merges them with the
 * reply's entries into players and placeholders. The functions that walk the rows start at index 1
 * and stop at the first index without a table, so a gap hides the rows after it.
 */
#include "views/activity/rank_board_rules.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/format.h"
#include "base/number.h"
#include "config/tsv.h"
#include "utils/langtool.h"
#include "views/activity/offer_rules.h"

namespace rank_board {

namespace {

struct Entry {
    int64_t id;
    BoardKeys keys;
};

// Built on the first call and kept until the program ends, so the pointers from find and the
// references from boardKeys stay valid for callers.
const std::vector<Entry>& table() {
    static const std::vector<Entry> rows = {
        {35, {"activity35_rank_cost_count_tip", "activity35_recharge_tip", "", "cb_35.astc"}},
        {36, {"activity36_rank_cost_count_tip", "activity36_recharge_tip", "", "cb_36.astc"}},
        {38,
         {"activity38_rank_cost_count_tip", "activity38_recharge_tip", "activity38_recharge_tip_1",
          "cb_38.astc"}},
        {39, {"activity39_rank_cost_count_tip", "activity39_recharge_tip", "", "cb_39.astc"}},
        {40, {"activity40_rank_cost_count_tip", "activity40_recharge_tip", "", "cb_40.astc"}},
        {45, {"activity45_rank_cost_count_tip", "activity45_recharge_tip", "", "cb_45.astc"}},
        {75, {"activity75_rank_cost_count_tip", "activity75_recharge_tip", "", "cb_75.astc"}},
        {99, {"activity99_rank_cost_count_tip", "activity99_recharge_tip", "", "cb_99.astc"}},
        {119, {"activity119_rank_cost_count_tip", "activity119_recharge_tip", "", "cb_119.astc"}},
        {120, {"activity119_rank_recharge_tip", "activity119_cost_count_tip", "", "cb_120.astc"}},
        {138, {"activity119_rank_cost_count_tip", "activity119_recharge_tip", "", "cb_138.astc"}},
        {139, {"activity119_rank_recharge_tip", "activity119_cost_count_tip", "", "cb_139.astc"}},
        {183, {"activity35_rank_cost_count_tip", "activity35_recharge_tip", "", "cb_183.astc"}},
        {184,
         {"activity38_rank_cost_count_tip", "activity38_recharge_tip", "activity38_recharge_tip_1",
          "cb_184.astc"}},
        {185, {"activity185_rank_draw_count_tip", "activity185_draw_count_tip", "", "cb_185.astc"}},
        {186, {"activity185_rank_draw_count_tip", "activity185_draw_count_tip", "", "cb_186.astc"}},
        {189, {"activity189_day_text", "activity189_condition_text", "", "cb_189.astc"}},
        {190, {"activity190_day_text", "activity190_condition_text", "", "cb_190.astc"}},
        {191, {"activity191_day_text", "activity191_condition_text", "", "cb_191.astc"}},
        {192, {"activity191_day_text", "activity191_condition_text", "", "cb_191.astc"}},
        {193, {"activity191_day_text", "activity191_condition_text", "", "cb_193.astc"}},
    };
    return rows;
}

const Entry* find(int64_t id) {
    for (const Entry& e : table())
        if (e.id == id) return &e;
    return nullptr;
}

// Rounds down, not toward zero, so -0.5 gives -1. The finite test keeps infinity and NaN out of
// the cast, whose result would be undefined.
int64_t wholeOf(const Value& v, int64_t fallback) {
    const std::optional<double> n = numberOf(v);
    return n && std::isfinite(*n) ? static_cast<int64_t>(std::floor(*n)) : fallback;
}

// The placeholder of position p: empty for the boards that name an item, else the key's text
// with a threshold above 0.
Value placeholder(int64_t activityId, int64_t threshold) {
    std::string tip;
    if (!namesItem(activityId) && threshold > 0)
        tip = formatText(langtool::getStr(Value(boardKeys(activityId).placeholder)),
                         std::to_string(threshold));
    // The line carries no `name`, and that absence is how isPlaceholder tells it from a player.
    return makeMap({{"sTip", tip}});
}

// The arguments are copied into a local vector that lives until formatText returns, because Args
// is built from just a pointer and a size.
std::string formatKey(std::string_view key, std::initializer_list<std::string> args) {
    std::vector<Value> values;
    for (const std::string& a : args)
        values.emplace_back(a);
    return formatText(langtool::getStr(Value(key)), Args(values.data(), values.size()),
                      MissingArg::Empty);
}

}  // namespace

const BoardKeys& boardKeys(int64_t activityId) {
    const Entry* e = find(activityId);
    // The fallback is dereferenced without a test, so the entry for 119 has to stay in the table.
    return e ? e->keys : find(119)->keys;
}

bool knownBoard(int64_t activityId) {
    return find(activityId) != nullptr;
}

std::string titlePicture(int64_t activityId) {
    return "activity_yq/chongbang/" + std::string(boardKeys(activityId).title);
}

bool namesItem(int64_t activityId) {
    return activityId >= 191 && activityId <= 193;
}

// The factor also steers the score texts: any value above 0 makes them treat the score as two
// numbers. A new packed board therefore needs a case here.
int64_t packFactor(int64_t activityId) {
    switch (activityId) {
        case 38:
        case 184:
            return 10000;
        case 189:
            return 10000000;
        case 190:
            return 100000;
        default:
            return 0;
    }
}

std::pair<int64_t, int64_t> splitScore(const Value& score, int64_t factor) {
    const std::optional<double> n = numberOf(score);
    const double s = n && std::isfinite(*n) ? *n : 0;
    if (factor <= 0) return {static_cast<int64_t>(std::floor(s)), 0};
    // Rounding down keeps B from 0 to factor - 1 for whole scores, negative ones included. With
    // factor 10000, 1234567 splits into 123 and 4567, and -1 into -1 and 9999.
    const double a = std::floor(s / static_cast<double>(factor));
    return {static_cast<int64_t>(a), static_cast<int64_t>(s - a * static_cast<double>(factor))};
}

std::map<int64_t, int64_t> thresholds(const Value& rows) {
    std::map<int64_t, int64_t> out;
    for (int64_t i = 1;; ++i) {
        const Value row = rows.get(i);
        if (!row.isTable()) break;
        const Value range = row.get(int64_t{1});
        const std::optional<double> a = numberOf(range.get(int64_t{1}));
        const std::optional<double> b = numberOf(range.get(int64_t{2}));
        // A row without two numeric bounds is passed over and the walk goes on; only a missing row
        // ends it.
        if (!a || !b) continue;
        const int64_t lo = static_cast<int64_t>(std::min(*a, *b));
        // Ranks past the board's length never show; the bound keeps a wild range cheap.
        const int64_t hi = std::min(static_cast<int64_t>(std::max(*a, *b)), kMaxPositions + 3);
        const int64_t threshold = wholeOf(row.get(int64_t{2}), 0);
        // Ranks start at 1, so a lower bound of 0 or less is lifted. emplace leaves an existing
        // rank alone, which gives earlier rows precedence: ranges 1 to 3 at 500 and 3 to 5 at 200
        // leave rank 3 at 500.
        for (int64_t r = std::max<int64_t>(lo, 1); r <= hi; ++r)
            out.emplace(r, threshold);
    }
    return out;
}

// Two counters run here: p is the position in the reply and count the number of lines written. A
// nameless entry at an uncovered position adds no line, so count can fall behind p.
Value boardLines(int64_t activityId, const Value& rows, const Value& list) {
    const std::map<int64_t, int64_t> byRank = thresholds(rows);
    Value lines = makeTable();
    int64_t count = 0;
    for (int64_t p = 1; p <= kMaxPositions; ++p) {
        if (!list.isTable()) break;
        const Value entry = list.get(p);
        if (entry.isNil()) break;
        if (entry.isTable() && !entry.get("name").isNil()) {
            lines.set(++count, entry);
            continue;
        }
        const auto it = byRank.find(p);
        if (it != byRank.end()) lines.set(++count, placeholder(activityId, it->second));
    }
    // The filler looks up its threshold by the number of the line it writes. With an empty list
    // and one row covering ranks 1 to 2 at 100, the first two lines take 100 and the third takes
    // 0, which leaves its tip empty.
    while (count < kMinLines) {
        const int64_t position = count + 1;
        const auto it = byRank.find(position);
        lines.set(++count, placeholder(activityId, it == byRank.end() ? 0 : it->second));
    }
    return lines;
}

bool isPlaceholder(const Value& line) {
    return !line.isTable() || line.get("name").isNil();
}

std::string ownRankText(const Value& my) {
    // A record that is no table takes the same path as one without a rank.
    const int64_t rank = my.isTable() ? wholeOf(my.get("rank"), -1) : -1;
    if (rank < 0) return langtool::getStr(Value("activity79_no_rank"));
    return std::to_string(rank + 1);
}

std::string pageScoreText(int64_t activityId, const Value& score, std::string_view itemName) {
    const std::string_view key = boardKeys(activityId).score;
    const int64_t factor = packFactor(activityId);
    const auto [a, b] = splitScore(score, factor);
    // These two boards pack their score but show only A on this line, so they must be tested
    // before the general packed case. Board 189 falls through to that case: 30000005 with factor
    // 10000000 passes 3 and 5.
    if (activityId == 38 || activityId == 184) return formatKey(key, {std::to_string(a)});
    if (factor > 0) return formatKey(key, {std::to_string(a), std::to_string(b)});
    if (namesItem(activityId)) return formatKey(key, {std::string(itemName), std::to_string(a)});
    return formatKey(key, {std::to_string(a)});
}

// Picks arguments for the first line as pageScoreText does, but takes its keys from the caller and
// can add a second line made from B. On board 38 a score of 20015 gives 2 to the first line and 15
// to the second.
std::pair<std::string, std::string> listScoreLines(int64_t activityId, std::string_view scoreKey,
                                                   std::string_view secondKey,
                                                   std::string_view itemName, const Value& score) {
    const int64_t factor = packFactor(activityId);
    const auto [a, b] = splitScore(score, factor);
    // Used by the packed boards only; the others have a B of 0 and return an empty second line
    // directly.
    auto second = [&] {
        return secondKey.empty() ? std::string() : formatKey(secondKey, {std::to_string(b)});
    };
    if (activityId == 38 || activityId == 184)
        return {formatKey(scoreKey, {std::to_string(a)}), second()};
    if (factor > 0) return {formatKey(scoreKey, {std::to_string(a), std::to_string(b)}), second()};
    if (namesItem(activityId))
        return {formatKey(scoreKey, {std::string(itemName), std::to_string(a)}), ""};
    return {formatKey(scoreKey, {std::to_string(a)}), ""};
}

std::optional<std::pair<int64_t, int64_t>> rangeOf(const Value& row) {
    const Value range = row.get(int64_t{1});
    // A third value means the field is not a plain pair. thresholds reads the same field without
    // this test, so a row may set thresholds there and still have no range here.
    if (!range.isTable() || !range.get(int64_t{3}).isNil()) return std::nullopt;
    const std::optional<double> a = numberOf(range.get(int64_t{1}));
    const std::optional<double> b = numberOf(range.get(int64_t{2}));
    if (!a || !b) return std::nullopt;
    const auto lo = static_cast<int64_t>(std::min(*a, *b));
    const auto hi = static_cast<int64_t>(std::max(*a, *b));
    return std::pair{lo, hi};
}

std::string rangeText(const Value& row) {
    const std::optional<std::pair<int64_t, int64_t>> range = rangeOf(row);
    if (!range) return "";
    // Equal bounds collapse to one number: {4, 4} gives "4", while {10, 4} gives "4-10" because
    // rangeOf puts the smaller first.
    const std::string ranks =
        range->first == range->second
            ? std::to_string(range->first)
            : formatText("%s-%s", std::to_string(range->first), std::to_string(range->second));
    return formatText(langtool::getStr(Value("activity79_list_rank")), ranks);
}

Value showcaseId(const Value& rows) {
    Value id;
    for (int64_t i = 1;; ++i) {
        const Value row = rows.get(i);
        if (!row.isTable()) break;
        const Value cell = row.get(int64_t{4});
        // Each later hit overwrites the earlier one, while a cell that is 0, negative or no number
        // leaves the last hit in place. Without any hit the result stays nil.
        if (numberOf(cell).value_or(0) > 0) id = cell;
    }
    return id;
}

std::optional<std::pair<Value, Value>> firstPlaceBest(const Value& rows) {
    for (int64_t i = 1;; ++i) {
        const Value row = rows.get(i);
        if (!row.isTable()) break;
        const std::optional<std::pair<int64_t, int64_t>> range = rangeOf(row);
        // Only the first row whose range is exactly 1 to 1 is judged. If none of its rewards has
        // an item row the result is empty, and later rows are not tried.
        if (!range || range->first != 1 || range->second != 1) continue;
        std::optional<std::pair<Value, Value>> best;
        int64_t bestQuality = 0;
        for (const auto& [id, count] : offers::rewardPairs(row.get(int64_t{5}))) {
            const Value item = tsv::commonRow("item", id);
            if (!item.isTable()) continue;
            const int64_t quality = wholeOf(item.get("itemQuality"), 0);
            // The test of `best` lets the first item in even at quality 0. The strict comparison
            // then keeps the earlier of equals: qualities 3, 5, 5 pick the second.
            if (!best || quality > bestQuality) {
                best = std::pair{id, count};
                bestQuality = quality;
            }
        }
        return best;
    }
    return std::nullopt;
}

Value namedItemId(const Value& rows) {
    return rows.get(int64_t{1}).get(int64_t{2});
}

}  // namespace rank_board
