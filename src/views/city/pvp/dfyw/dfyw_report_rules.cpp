/*
 * Turns the loosely typed tables of server replies and config into plain structs, lists and texts
 * for the peak arena's screens. Lookups go through `field` and `dfyw_rules::indexed`, which answer
 * nil when the record is no table, so nested reads chain without checks. Lists are gathered with
 * `forEach` and sorted afterwards where their order matters. Some results feed later calls:
 * `reportRow` goes to `changeText`, and `exchangeRows` to `costItemOf`, `exchangesLeft` and
 * `exchangeCount`. Nothing is kept between calls; the one side effect is a log warning for some of
 * the skipped entries.
 */
#include "views/city/pvp/dfyw/dfyw_report_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/format.h"
#include "base/log.h"
#include "config/peak_arena.h"
#include "views/city/pvp/dfyw/dfyw_rules.h"

namespace dfyw_report_rules {

namespace {

constexpr std::string_view kTag = "[PVP]";
constexpr int64_t kSecondsPerDay = 86400;

// NaN has to be refused here: it compares false both ways, so one NaN time would break the
// ordering `std::sort` relies on in `seasonReports`.
bool finite(const Value& v) {
    return v.isNumber() && std::isfinite(v.asNumber());
}

// Whole keys (numbers or their texts) before other texts; whole keys by value, texts by their
// bytes; anything else last, as equal.
bool keyBefore(const Value& a, const Value& b) {
    // Comparing by value puts "9" before "10", which byte order would reverse. 7 and "7" count as
    // equal, so their order between themselves is open.
    const std::optional<int64_t> na = wholeKey(a);
    const std::optional<int64_t> nb = wholeKey(b);
    auto rank = [](const Value& v, bool whole) { return whole ? 0 : v.isString() ? 1 : 2; };
    const int ra = rank(a, na.has_value());
    const int rb = rank(b, nb.has_value());
    // This test has to come before the dereferences below: rank 0 on both sides is what proves
    // that `na` and `nb` hold a value.
    if (ra != rb) return ra < rb;
    if (ra == 0) return *na < *nb;
    if (ra == 1) return a.asString() < b.asString();
    return false;
}

// A nil result can be passed straight back in as `record`, which is what the nested calls below
// rely on.
Value field(const Value& record, std::string_view name) {
    return record.isTable() ? record.get(Value(name)) : Value();
}

int64_t wholeOr0(const Value& v) {
    return dfyw_rules::isWhole(v) ? v.asInt() : 0;
}

// A limit: a number, or a text that reads wholly as one.
int64_t limitOf(const Value& v) {
    // Fractions are cut toward zero, so 5.9 gives 5.
    if (finite(v)) return static_cast<int64_t>(v.asNumber());
    if (!v.isString()) return 0;
    const std::string text(v.asString());
    if (text.empty()) return 0;
    char* end = nullptr;
    const double n = std::strtod(text.c_str(), &end);
    // `end` must reach the end of the text, so "12abc" gives 0 and not 12. Forms `strtod` knows,
    // such as "1e3", do count and give 1000.
    if (end != text.c_str() + text.size() || !std::isfinite(n)) return 0;
    return static_cast<int64_t>(n);
}

// The single entry of a one-entry map id -> amount.
std::optional<std::pair<int64_t, double>> onlyEntry(const Value& map) {
    std::optional<std::pair<int64_t, double>> found;
    if (const ::Table* t = map.tablePtr())
        t->forEach([&](const Value& key, const Value& amount) {
            const std::optional<int64_t> id = wholeKey(key);
            // `forEach` can't be left early, so once an entry is found the rest are passed over.
            // Entries without a whole key don't count as the one sought.
            if (found || !id) return;
            // A bad amount still keeps the id, with amount 0.
            found = std::pair{*id, finite(amount) ? amount.asNumber() : 0};
        });
    return found;
}

}  // namespace

// Two missing values are not the same number, so a record without an id never matches a missing
// season or player id.
bool sameNumber(const Value& a, const Value& b) {
    return finite(a) && finite(b) && a.asNumber() == b.asNumber();
}

std::optional<int64_t> wholeKey(const Value& key) {
    if (dfyw_rules::isWhole(key)) return key.asInt();
    // Eighteen characters hold at most 18 digits, which fit an int64_t, so `stoll` below can't
    // throw for range.
    if (!key.isString() || key.asString().empty() || key.asString().size() > 18)
        return std::nullopt;
    const std::string text(key.asString());
    size_t i = text[0] == '-' ? 1 : 0;
    // A lone "-" would pass the digit loop without a single check and make `stoll` throw.
    if (i == text.size()) return std::nullopt;
    for (; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    return std::stoll(text);
}

std::vector<Report> seasonReports(const Value& data, const Value& seasonId) {
    std::vector<Report> reports;
    const ::Table* t = data.tablePtr();
    if (!t || !finite(seasonId)) return reports;
    t->forEach([&](const Value& key, const Value& summary) {
        // Tested before the record check, so this expected member is dropped without a warning.
        if (key.isString() && key.asString() == "time") return;
        if (!summary.isTable()) {
            logf(LogLevel::Warn, kTag, "peak report {} is no record: skipped", key.describe());
            return;
        }
        if (!sameNumber(field(field(summary, "serverData"), "id"), seasonId)) return;
        reports.push_back({key, summary});
    });
    auto timeOf = [](const Report& r) { return field(field(r.summary, "serverData"), "time"); };
    // Example: keys 5, 1, 2 and 3 with times 300, 100, 300 and none come out as 2, 5, 1, 3.
    std::sort(reports.begin(), reports.end(), [&](const Report& a, const Report& b) {
        const Value ta = timeOf(a);
        const Value tb = timeOf(b);
        const bool hasA = finite(ta);
        const bool hasB = finite(tb);
        if (hasA != hasB) return hasA;
        // Past the line above both have a time or neither has, so testing `hasA` alone covers
        // both.
        if (hasA && ta.asNumber() != tb.asNumber()) return ta.asNumber() > tb.asNumber();
        return keyBefore(a.key, b.key);
    });
    return reports;
}

ReportRow reportRow(const Value& summary, const Value& playerId) {
    ReportRow row;
    const Value data = field(summary, "serverData");
    row.ownAttack = sameNumber(field(data, "playerId"), playerId);
    // `win` is told from the attacker's side. The number 0 is tested apart so that it counts as
    // lost whatever `truthy` makes of it.
    const bool attackerWon = field(data, "win").truthy() && !sameNumber(field(data, "win"), 0);
    // Equal flags mean the player won: attacked and the attacker won, or defended and the attacker
    // lost.
    row.won = row.ownAttack == attackerWon;
    const Value opponent = field(summary, row.ownAttack ? "playerData2" : "playerData1");
    row.opponent = opponent.isTable() ? opponent : makeTable();
    const Value update = field(data, "updateData");
    const Value points = field(update, "finalScoreChange");
    const Value score = field(update, "scoreChange");
    double change = 0;
    // Points are chosen by presence, even at 0, but score only when it isn't 0; stars are the
    // fallback. With no `finalScoreChange`, `scoreChange` 0 and `starChange` -1, the row gets
    // "dfyw_start_add" and a change of 1.
    if (!points.isNil()) {
        row.resultKey = "dfyw_points_add";
        change = finite(points) ? points.asNumber() : 0;
    } else if (finite(score) && score.asNumber() != 0) {
        row.resultKey = "dfyw_score_add";
        change = score.asNumber();
    } else {
        row.resultKey = "dfyw_start_add";
        const Value stars = field(update, "starChange");
        change = finite(stars) ? stars.asNumber() : 0;
    }
    // The sign is dropped here; `changeText` puts one back from `won`, not from the server's
    // number.
    row.change = static_cast<int64_t>(std::fabs(change));
    return row;
}

std::string changeText(const ReportRow& row, const std::string& noChange) {
    if (row.change == 0) return noChange;
    return (row.won ? "+" : "-") + std::to_string(row.change);
}

std::string playerName(const Value& player) {
    const Value name = field(player, "name");
    if (name.isString() && !name.asString().empty()) return std::string(name.asString());
    const Value id = field(player, "playerId");
    if (dfyw_rules::isWhole(id)) return std::to_string(id.asInt());
    if (id.isString() && !id.asString().empty()) return std::string(id.asString());
    return "??";
}

Play playOf(const Value& serverData, bool ownAttack) {
    // Conceding is tested first, so a conceded match that also has a `round` table still answers
    // as conceded.
    const Value conceded = field(serverData, "admitDefeat");
    if (conceded.truthy() && !sameNumber(conceded, 0))
        return ownAttack ? Play::ConcededAttack : Play::ConcededDefence;
    if (field(serverData, "round").isTable()) return Play::Rounds;
    return Play::NoReplay;
}

Value roundOf(const Value& serverData, int64_t index) {
    const Value round = dfyw_rules::indexed(field(serverData, "round"), index);
    return round.isTable() ? round : Value();
}

std::vector<Value> roundReplayIds(const Value& serverData) {
    std::vector<Value> ids;
    for (int64_t r = 1; r <= kRounds; ++r) {
        const Value id = field(roundOf(serverData, r), "replayId");
        // Rounds without an id leave no gap: ids in rounds 1 and 3 give a list of two, so a place
        // in the list doesn't tell the round.
        if (!id.isNil()) ids.push_back(id);
    }
    return ids;
}

int64_t firstBoard(int64_t place) {
    if (place <= 0) return 1;
    // Integer division rounded up: place 16 gives 31 / 16 = 1, place 17 gives 32 / 16 = 2, and
    // place 60 gives 4, cut to 3.
    return std::min(kBoards, (place + kBoardSize - 1) / kBoardSize);
}

bool hasBoard(const Value& finalRankList, int64_t board) {
    // An empty list still counts as present.
    return dfyw_rules::indexed(field(finalRankList, "list"), board).isTable();
}

std::vector<Value> boardEntries(const Value& finalRankList, int64_t board) {
    std::vector<Value> entries;
    const Value list = dfyw_rules::indexed(field(finalRankList, "list"), board);
    if (const ::Table* t = list.tablePtr())
        t->forEachIndex([&](int64_t, const Value& entry) {
            if (entry.isTable())
                entries.push_back(entry);
            else
                logf(LogLevel::Warn, kTag, "board {} entry {} is no record: skipped", board,
                     entry.describe());
        });
    return entries;
}

std::map<int64_t, Value> resultsByOpponent(const Value& replays, const Value& seasonId,
                                           bool seasonOver) {
    std::map<int64_t, Value> results;
    // A known season id wins over `seasonOver`: the filter is dropped only when there is no id to
    // filter by.
    const bool all = !finite(seasonId) && seasonOver;
    if (!all && !finite(seasonId)) return results;
    if (const ::Table* t = replays.tablePtr())
        t->forEach([&](const Value&, const Value& summary) {
            const Value data = field(summary, "serverData");
            if (!data.isTable()) return;
            if (!all && !sameNumber(field(data, "id"), seasonId)) return;
            const Value opponent = field(field(summary, "playerData2"), "playerId");
            // The opponent is read from `playerData2` alone. When several replays name the same
            // opponent, the one visited last stays.
            if (dfyw_rules::isWhole(opponent)) results[opponent.asInt()] = data;
        });
    return results;
}

std::string clockWithoutDays(double secondsLeft) {
    // Negative and NaN inputs both fail the test and show 00:00:00. 90061 seconds are one day and
    // 3661 seconds, shown as 01:01:01.
    const int64_t left = secondsLeft > 0 ? static_cast<int64_t>(secondsLeft) : 0;
    const int64_t inDay = left % kSecondsPerDay;
    return formatText("%02d:%02d:%02d", inDay / 3600, inDay % 3600 / 60, inDay % 60);
}

TierOffer tierOffer(const Value& peakStar, int64_t star, const Value& claimed) {
    const config::PeakTierReward r = config::peakTierReward(peakStar, star, claimed);
    TierOffer offer;
    offer.star = r.star;
    offer.claimable = r.star > 0 && r.claimable;
    // Star 0 has its own tip; a star that exists but can't be claimed yet gets the other.
    if (r.star == 0)
        offer.tip = "dfyw_no_awards_get_tip";
    else if (!offer.claimable)
        offer.tip = "dfyw_no_awards_get_tip2";
    return offer;
}

std::vector<ExchangeRow> exchangeRows(const Value& exchangeTsvData) {
    std::vector<ExchangeRow> rows;
    if (const ::Table* t = exchangeTsvData.tablePtr())
        t->forEach([&](const Value& key, const Value& entry) {
            const std::optional<int64_t> id = wholeKey(key);
            if (!id || !entry.isTable()) {
                logf(LogLevel::Warn, kTag, "exchange row {} skipped: {}", key.describe(),
                     entry.describe());
                return;
            }
            ExchangeRow row;
            row.id = *id;
            // An entry holds a cost map at 1, an item map at 2 and the limit at 3: {101: 50},
            // {2001: 1} and "5" give 50 of item 101 for one of item 2001, five times. A missing
            // map leaves the row's zeros.
            if (auto cost = onlyEntry(dfyw_rules::indexed(entry, 1))) {
                row.costItem = cost->first;
                row.cost = cost->second;
            }
            if (auto item = onlyEntry(dfyw_rules::indexed(entry, 2))) {
                row.item = item->first;
                row.count = item->second;
            }
            row.limit = limitOf(dfyw_rules::indexed(entry, 3));
            rows.push_back(row);
        });
    // `costItemOf` takes the first row with a cost, so this order decides which item it answers.
    std::sort(rows.begin(), rows.end(),
              [](const ExchangeRow& a, const ExchangeRow& b) { return a.id < b.id; });
    return rows;
}

int64_t costItemOf(const std::vector<ExchangeRow>& rows) {
    for (const ExchangeRow& row : rows)
        if (row.costItem != 0) return row.costItem;
    return 0;
}

int64_t exchangesLeft(const ExchangeRow& row, const Value& exchangeLine) {
    // A missing count reads as 0 and leaves the full limit. With limit 5, 2 done leave 3 and 7
    // done leave 0.
    const int64_t done = wholeOr0(dfyw_rules::indexed(exchangeLine, row.id));
    return std::max<int64_t>(0, row.limit - done);
}

std::string exchangeCount(const ExchangeRow& row, const Value& exchangeLine) {
    return formatText("(%s/%s)", exchangesLeft(row, exchangeLine), row.limit);
}

std::vector<std::pair<int64_t, double>> rewardItems(const Value& rewards) {
    std::vector<std::pair<int64_t, double>> items;
    const ::Table* t = rewards.tablePtr();
    if (!t) return items;
    // A list of (id, count) pairs when any entry is one; else a map id -> count.
    bool pairs = false;
    // The form must be known before the first entry is read, hence a pass of its own.
    t->forEach([&](const Value&, const Value& value) { pairs = pairs || value.isTable(); });
    t->forEach([&](const Value& key, const Value& value) {
        // In a list of pairs the key is only a position, so entries that aren't tables are dropped
        // rather than read as id and count.
        if (pairs) {
            const Value id = value.isTable() ? value.get(int64_t{1}) : Value();
            const Value count = value.isTable() ? value.get(int64_t{2}) : Value();
            if (dfyw_rules::isWhole(id))
                items.emplace_back(id.asInt(), finite(count) ? count.asNumber() : 0);
            return;
        }
        const std::optional<int64_t> id = wholeKey(key);
        if (id && *id != 0) items.emplace_back(*id, finite(value) ? value.asNumber() : 0);
    });
    // Pairs sort by id, then by count; repeated ids stay as separate entries. {"20": 5, "3": 1}
    // gives (3, 1), (20, 5).
    std::sort(items.begin(), items.end());
    return items;
}

}  // namespace dfyw_report_rules
