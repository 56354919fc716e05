/*
 * Reads reward rows, brackets, ranks, scores and weather from loosely typed reply data and answers
 * a missing or wrong kind with a fixed fallback: empty, nil, zero or nothing. No state is kept
 * between calls. The usual path starts at rewardRows, whose rows go to ownRow or firstPlaceReward;
 * the row that ownRow finds then goes to rewardPlaces, which accepts its nil as well.
 */
#include "views/city/pvp/fyyw_rules.h"

#include "base/format.h"
#include "base/log.h"

namespace fyyw_rules {

namespace {

constexpr std::string_view kTag = "[PVP]";

std::optional<int64_t> wholeNumber(const Value& v) {
    if (!v.isIntegral()) return std::nullopt;
    return v.asInt();
}

}  // namespace

std::vector<Reward> rewardPlaces(const Value& row, FreePlace rule) {
    std::vector<Reward> out;
    if (!row.isTable()) return out;
    for (int place = 1; place <= kRewardPlaces; ++place) {
        const Value id = row.get(formatText("rewardItemId%d", place));
        if (!id.isNumber()) {
            // Nil and an empty string are ordinary free places and pass silently; another kind is
            // logged, as it points to bad data.
            if (!id.isNil() && !(id.isString() && id.asString().empty()))
                logf(LogLevel::Warn, kTag, "reward place {} has no item id ({}): left out", place,
                     id.kindName());
            // With ids at places 1 and 3 and nothing at 2, Stop yields the first reward alone and
            // Skip yields both.
            if (rule == FreePlace::Stop) break;
            continue;
        }
        const Value count = row.get(formatText("rewardItemNum%d", place));
        // A place with an id but no usable count is kept with count 0, so the item still shows.
        out.emplace_back(id, count.isNumber() ? count : Value(0));
    }
    return out;
}

// A table without a single record gives an empty list, not nothing. Callers can use the difference
// to keep earlier rows when a reply carries no table.
std::optional<std::vector<Value>> rewardRows(const Value& reply) {
    const Value rows = reply.isTable() ? reply.get("rewardOriginalTsvData") : Value();
    const ::Table* t = rows.tablePtr();
    if (!t) return std::nullopt;
    std::vector<Value> out;
    t->forEach([&](const Value&, const Value& row) {
        if (row.isTable()) out.push_back(row);
    });
    return out;
}

Value ownRow(const std::vector<Value>& rows, int64_t rank) {
    Value found;
    for (const Value& row : rows) {
        const Value min = row.get("min");
        const Value max = row.get("max");
        if (!min.isNumber() || !max.isNumber()) continue;
        const double r = static_cast<double>(rank);
        // The loop runs on after a match, so a later row wins: with brackets 1-10 and 5-20, rank 7
        // gets the second. Both ends belong to the bracket.
        if (min.asNumber() <= r && r <= max.asNumber()) found = row;
    }
    return found;
}

std::optional<Reward> firstPlaceReward(const std::vector<Value>& rows) {
    for (const Value& row : rows) {
        const Value min = row.get("min");
        const Value max = row.get("max");
        if (!min.isNumber() || !max.isNumber() || min.asNumber() != 1 || max.asNumber() != 1)
            continue;
        const Value id = row.get("rewardItemId1");
        // The first row for 1 to 1 decides: without a number as its id the search ends and later
        // rows are not tried.
        if (!id.isNumber()) return std::nullopt;
        const Value count = row.get("rewardItemNum1");
        return Reward{id, count.isNumber() ? count : Value(0)};
    }
    return std::nullopt;
}

std::string bracketText(const Value& row) {
    const Value min = row.isTable() ? row.get("min") : Value();
    const Value max = row.isTable() ? row.get("max") : Value();
    const std::string lo = min.isNil() ? std::string() : min.describe();
    const std::string hi = max.isNil() ? std::string() : max.describe();
    // Two absent ends compare equal as well and give two blanks; with just max absent the text is
    // "4-".
    if (min == max) return " " + lo + " ";
    return lo + "-" + hi;
}

int64_t weatherId(const Value& status, const Value& line) {
    // A whole number in the status settles it, even 0; the line is read when the status has none.
    if (status.isTable())
        if (std::optional<int64_t> id = wholeNumber(status.get("weather"))) return *id;
    if (line.isTable())
        if (std::optional<int64_t> id = wholeNumber(line.get(4))) return *id;
    return 0;
}

std::vector<int64_t> limitCombo(const Value& line) {
    std::vector<int64_t> out;
    const Value combos = line.isTable() ? line.get(5) : Value();
    const ::Table* t = combos.tablePtr();
    if (!t) return out;
    t->forEachIndex([&](int64_t, const Value& id) {
        if (std::optional<int64_t> n = wholeNumber(id))
            out.push_back(*n);
        else
            logf(LogLevel::Warn, kTag, "combo id {} is no whole number: left out", id.describe());
    });
    return out;
}

int64_t myRank(const Value& my) {
    const Value rank = my.isTable() ? my.get("rank") : Value();
    if (!rank.isNumber()) return 0;
    // The stored rank counts from 0, so rank 0 becomes place 1 and -1 becomes 0.
    const double place = rank.asNumber() + 1;
    return place >= 1 ? static_cast<int64_t>(place) : 0;
}

double scoreOf(const Value& record) {
    const Value score = record.isTable() ? record.get("score") : Value();
    return score.isNumber() ? score.asNumber() : 0;
}

// Lets callers iterate over the result without testing its kind first.
Value tableOr(const Value& v) {
    return v.isTable() ? v : makeTable();
}

}  // namespace fyyw_rules
