/*
 * Turns the loosely typed event record into values the draw screens can show. readConfig sorts the
 * reward rows into chest and rank indexes and collects the rate rows of the event's table; the
 * chest, bar and ranking functions then work from that EventConfig and the ranking record. Numbers
 * may arrive as numbers or as text, so fields and keys pass through the small converters at the
 * top. The wheel functions are plain geometry on slot numbers that count from 1.
 */
#include "views/activity/draw_event_rules.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

#include "base/number.h"
#include "utils/easy/uieasy_data.h"
#include "utils/foo/str.h"
#include "utils/langtool.h"

namespace draw_event {

namespace {

constexpr int kRewardPairs = 4;
constexpr double kFullTurn = 360;
constexpr double kTopAngle = 90;

// A member under a whole-number key, whether the key came as a number or as its text.
Value atIndex(const Value& t, int64_t k) {
    Value v = t.get(Value(k));
    if (v.isNil()) v = t.get(std::to_string(k));
    return v;
}

// Both 3 and "3" give 3, while 3.5 and text that is no number give nothing.
std::optional<int64_t> wholeOf(const Value& v) {
    const std::optional<double> n = numberOrNumericText(v);
    if (!n || std::floor(*n) != *n) return std::nullopt;
    return static_cast<int64_t>(*n);
}

// A whole number as an integer Value, so it keys tables as the server's numbers do.
Value numberValue(double n) {
    // Below 9e15 a double still holds each whole number exactly, so the conversion loses nothing;
    // larger or fractional values stay doubles.
    if (std::floor(n) == n && std::abs(n) < 9e15) return Value(static_cast<int64_t>(n));
    return Value(n);
}

bool emptyEntry(const Value& entry) {
    const ::Table* t = entry.tablePtr();
    return !t || t->size() == 0;
}

}  // namespace

Value tableMember(const Value& record, std::string_view key) {
    const Value v = record.isTable() ? record.get(key) : Value();
    return v.isTable() ? v : makeTable();
}

std::vector<RewardPair> rewardPairs(const Value& row) {
    std::vector<RewardPair> out;
    if (!row.isTable()) return out;
    for (int i = 1; i <= kRewardPairs; ++i) {
        const Value id = row.get("itemId" + std::to_string(i));
        const std::optional<double> n = numberOrNumericText(id);
        if (!n) continue;
        out.push_back({numberValue(*n), row.get("itemNum" + std::to_string(i))});
    }
    return out;
}

// A count that is missing or no number becomes 0, and an id that occurs twice keeps the count of
// its later pair.
Value rewardMap(const Value& row) {
    Value map = makeTable();
    for (const RewardPair& p : rewardPairs(row))
        map.set(p.itemId, numberValue(numberOrNumericText(p.count).value_or(0)));
    return map;
}

EventConfig readConfig(const Value& info) {
    EventConfig config;
    const Value cfg = tableMember(info, "trunTableConfig");
    config.rows = tableMember(cfg, "rewardTsvData");
    // Rows are read upwards from 1 up to the first index that holds no table, so rows 1, 2 and 4
    // would yield only 1 and 2. This order also keeps both index lists ascending.
    for (int64_t i = 1;; ++i) {
        const Value row = atIndex(config.rows, i);
        if (!row.isTable()) break;
        const std::optional<double> type = numberOrNumericText(row.get("rewardType"));
        (type && *type == 1 ? config.chestRows : config.rankRows).push_back(i);
    }
    config.tableId = wholeOf(cfg.get("tableId")).value_or(-1);
    config.ratioTable = makeTable();
    tableMember(cfg, "detalTsvData").asTable().forEach([&](const Value&, const Value& row) {
        // A row without a whole typeId yields an empty optional, which is unequal to any tableId,
        // even the fallback of -1.
        if (!row.isTable() || wholeOf(row.get("typeId")) != config.tableId) return;
        const std::optional<int64_t> group = wholeOf(row.get("groupId"));
        if (!group) return;
        const Value ids = row.get("itemId");
        // The text "101|102" becomes the list "101", "102", with empty pieces dropped and the ids
        // left as text. The list is written back into the row, so a second read of the same record
        // finds a table here and does not split again.
        if (!ids.isTable()) {
            Value list = makeTable();
            for (const std::string& id : string::split(textOrNumberText(ids), "|"))
                if (!id.empty()) list.asTable().append(Value(id));
            row.set("itemId", list);
        }
        config.ratioTable.set(Value(*group), row);
    });
    return config;
}

Value rewardRow(const EventConfig& config, int64_t index) {
    return atIndex(config.rows, index);
}

double chestNeed(const Value& row) {
    return numberOrNumericText(row.get("rank")).value_or(0);
}

ChestState chestState(int64_t rowIndex, const Value& row, const std::set<double>& claimed,
                      double points) {
    // Claimed is tested first, so a claimed chest stays claimed whatever the points are. Otherwise
    // reaching the need exactly is enough: 100 points open a chest that needs 100.
    if (claimed.contains(static_cast<double>(rowIndex))) return ChestState::Claimed;
    return chestNeed(row) <= points ? ChestState::Claimable : ChestState::Locked;
}

double barByChests(const std::vector<ChestState>& states) {
    if (states.empty()) return 0;
    // This is the position of the last chest that is not locked, not a count of such chests.
    // Claimed, Locked, Claimable, Locked gives 3 of 4, so 75 percent.
    size_t reached = 0;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i] != ChestState::Locked) reached = i + 1;
    return static_cast<double>(reached) / static_cast<double>(states.size()) * 100;
}

int64_t barByPoints(double points, double maxScore) {
    if (maxScore <= 0) return 0;
    // 45 points of 200 are 22.5 percent and give 22; 250 of 200 would be 125 and is held at 100,
    // and negative points give 0.
    const double percent = std::floor(points / maxScore * 100);
    return static_cast<int64_t>(std::clamp(percent, 0.0, 100.0));
}

double maxChestScore(const EventConfig& config) {
    // Starting at 1 keeps the result usable as a divisor in barByPoints even when there are no
    // chest rows.
    double best = 1;
    for (int64_t i : config.chestRows)
        best = std::max(best, chestNeed(rewardRow(config, i)));
    return best;
}

std::optional<RankRange> rankRange(const Value& rank) {
    // A single rank such as 4 or "4" ends here as 4 to 4. Other texts are split, and only the
    // first and last pieces count, so "1,2,3" reads as 1 to 3.
    if (const std::optional<int64_t> single = wholeOf(rank)) return RankRange{*single, *single};
    if (!rank.isString()) return std::nullopt;
    const std::vector<std::string> parts = string::split(rank.asString(), ",");
    if (parts.empty()) return std::nullopt;
    const std::optional<int64_t> first = wholeOf(Value(parts.front()));
    const std::optional<int64_t> last = wholeOf(Value(parts.back()));
    if (!first || !last) return std::nullopt;
    return RankRange{*first, *last};
}

Standing standing(const Value& rankList) {
    Standing s;
    const Value my = tableMember(rankList, "my");
    s.score = numberOrNumericText(my.get("score")).value_or(0);
    const std::optional<int64_t> rank = wholeOf(my.get("rank"));
    // Ranks count from 0, so 0 is the first place and must be kept; myRankText adds 1 for display.
    if (rank && *rank >= 0) s.rank = rank;
    return s;
}

std::vector<RankLine> rankLines(const Value& rankList, const EventConfig& config) {
    std::vector<RankLine> lines;
    const Value list = tableMember(rankList, "list");
    for (int64_t i = 1; i <= kRankLines; ++i) {
        Value entry = atIndex(list, i);
        bool fromList = !emptyEntry(entry);
        if (!fromList) {
            const size_t at = static_cast<size_t>(i - 1);
            // An empty position borrows the rank reward row with the same ordinal. With rankRows
            // 4, 5, 6, position 2 takes row 5, and position 4 has no row to borrow.
            entry = at < config.rankRows.size() ? rewardRow(config, config.rankRows[at]) : Value();
        }
        if (!entry.isTable()) continue;
        const Value name = entry.get("name");
        const std::optional<double> mini = numberOrNumericText(entry.get("miniScore"));
        // Only an entry from the ranking itself can count as a player. A reward row, or a ranking
        // entry without a name, becomes a placeholder and needs a miniScore to be listed at all.
        const bool named = fromList && !name.isNil();
        if (!named && !mini) continue;
        RankLine line;
        line.position = i;
        line.placeholder = !named;
        line.playerId = entry.get("playerId");
        line.name = name;
        line.score = entry.get("score");
        line.miniScore = mini.value_or(0);
        lines.push_back(std::move(line));
    }
    return lines;
}

std::string lineName(const RankLine& line, ServerTag tag) {
    if (line.placeholder)
        return langtool::formatStr(Value("activity79_in_rank_score"), numberToText(line.miniScore));
    const std::string name = textOrNumberText(line.name);
    if (tag == ServerTag::No) return name;
    return uieasy::getActualServerIDString(line.playerId) + "-" + name;
}

std::string myRankText(const Standing& s) {
    if (!s.rank)
        return langtool::formatStr(Value("activity79_my_rank"),
                                   langtool::getStr(Value("activity79_no_rank")));
    return langtool::formatStr(Value("activity79_my_rank"), std::to_string(*s.rank + 1));
}

std::vector<DrawKind> drawKinds(const Value& itemTsvData) {
    // The ordered map sorts the kinds by number of draws, whatever order the table is walked in,
    // and keeps one kind per number.
    std::map<int64_t, DrawKind> kinds;
    if (!itemTsvData.isTable()) return {};
    itemTsvData.asTable().forEach([&](const Value& key, const Value& kind) {
        const std::optional<int64_t> times = wholeOf(key);
        if (!times || *times <= 0 || !kind.isTable()) return;
        DrawKind k;
        k.times = *times;
        k.score = kind.get("score");
        const Value cost = kind.get("cost");
        if (cost.isTable())
            cost.asTable().forEach([&](const Value& id, const Value& amount) {
                // Only one cost is kept per kind: the first whose id is numeric, in the order the
                // table is walked.
                if (!k.costItem.isNil()) return;
                if (const std::optional<double> n = numberOrNumericText(id)) {
                    k.costItem = numberValue(*n);
                    k.costCount = amount;
                }
            });
        if (k.costItem.isNil()) return;
        kinds[k.times] = std::move(k);
    });
    std::vector<DrawKind> out;
    for (auto& [times, kind] : kinds)
        out.push_back(std::move(kind));
    return out;
}

std::optional<Price> price(const Value& priceRow, std::string_view key) {
    const Value cell = priceRow.isTable() ? priceRow.get(key) : Value();
    if (!cell.isTable()) return std::nullopt;
    const std::optional<double> id = numberOrNumericText(cell.get(int64_t{1}));
    const std::optional<double> amount = numberOrNumericText(cell.get(int64_t{2}));
    if (!id || !amount) return std::nullopt;
    return Price{numberValue(*id), *amount};
}

double slotAngle(int64_t slot, int64_t slots) {
    if (slots <= 0) return kTopAngle;
    // With 8 slots a step is 45 degrees: slot 1 is at 90, slot 3 at 0 and slot 5 at -90.
    // slotPosition with radius 300 thus puts slot 3 at (300, 0).
    return kTopAngle - static_cast<double>(slot - 1) * kFullTurn / static_cast<double>(slots);
}

engine::Vec2 slotPosition(int64_t slot, int64_t slots, double radius) {
    const double rad = slotAngle(slot, slots) * std::numbers::pi / 180;
    return {radius * std::cos(rad), radius * std::sin(rad)};
}

double turnDelta(int64_t from, int64_t to, int64_t slots) {
    if (slots <= 0) return 0;
    const double step = kFullTurn / static_cast<double>(slots);
    // The wheel is taken to turn one way, so a target with a lower number is reached past the last
    // slot. From 7 to 2 of 8 slots takes 8 + 2 - 7 = 3 steps, or 135 degrees; equal slots give 0.
    const int64_t steps = from <= to ? to - from : slots + to - from;
    return static_cast<double>(steps) * step;
}

}  // namespace draw_event
