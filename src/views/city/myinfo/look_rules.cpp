/*
 * Decides who owns which head, frame and title by joining design table rows with the player's
 * records, and works out the numbers the profile shows. Rows are walked through eachRow, whose
 * ascending ids give the lists their base order. Picker functions split ids into owned and not
 * owned and drop entries that have run out, while the look functions list candidates with an
 * unlocked flag and keep the expiry. The functions hold no state; the caller passes in the levels,
 * the records and, where needed, the current time.
 */
#include "views/city/myinfo/look_rules.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "base/format.h"
#include "base/value_order.h"
#include "config/tsv.h"
#include "utils/easy/config.h"
#include "utils/langtool.h"

namespace myinfo {

namespace {

// The bound itself still means owned for good: 99999 has no expiry, 100000 is an expiry time.
constexpr double kTimedAbove = 99999;
constexpr double kDefaultLevelCap = 999;
constexpr int64_t kObtained = 3;
constexpr int64_t kSecondsPerDay = 86400;

// Keys that are not whole numbers give no id, and eachRow passes over them.
std::optional<int64_t> idOf(const Value& key) {
    if (!key.isIntegral()) return std::nullopt;
    return key.asInt();
}

// A numeric `condition`; absent (or of another kind) counts as 0.
double conditionOf(const Value& row) {
    const Value c = row.get("condition");
    return c.isNumber() ? c.asNumber() : 0;
}
// Tells an absent condition from one of 0, which conditionOf cannot do; the look lists open a row
// without a condition whatever the level.
bool hasCondition(const Value& row) {
    return row.get("condition").isNumber();
}

// Each id of the rows in ascending order with its row.
template <class F>
void eachRow(const Value& rows, F&& f) {
    const Table* t = rows.tablePtr();
    if (!t) return;
    for (const Value& key : sortedKeys(*t))
        if (std::optional<int64_t> id = idOf(key)) f(*id, t->get(key));
}

// The owned block of a picker: the rule entries, then the record's running entries replacing a
// rule entry of the same id.
PickerSets pickerSets(const Value& rows, const std::set<int64_t>& ruleOwned, const Value& record,
                      double now) {
    PickerSets sets;
    // Collected in a map so that the record's block comes out by ascending id.
    std::map<int64_t, LookEntry> fromRecord;
    eachRow(record, [&](int64_t id, const Value& stored) {
        const StoredOwnership own = readStored(stored);
        if (!own.owns) return;
        // An entry whose expiry equals `now` has already run out.
        if (own.expiry && *own.expiry - now <= 0) return;
        fromRecord[id] = LookEntry{id, own.expiry};
    });
    // With rule ids 1, 2, 5 and running record ids 2, 9 the owned list becomes 1, 5, 2, 9: id 2
    // moves to the record's block and carries its expiry.
    for (int64_t id : ruleOwned)
        if (!fromRecord.count(id)) sets.owned.push_back(LookEntry{id, std::nullopt});
    for (const auto& [id, entry] : fromRecord)
        sets.owned.push_back(entry);
    // An entry that has run out lands here again if its row exists and no rule grants it. An owned
    // record id needs no row.
    eachRow(rows, [&](int64_t id, const Value&) {
        if (!ruleOwned.count(id) && !fromRecord.count(id)) sets.notOwned.push_back(id);
    });
    return sets;
}

// Nothing means no item row, which headBefore ranks below an item of quality 0.
std::optional<int64_t> itemQuality(int64_t id) {
    const Value row = tsv::commonRow("item", Value(id));
    if (!row.isTable()) return std::nullopt;
    return row.getInt("itemQuality", 0);
}

// The picker and the look screen break ties of equal quality in opposite directions.
enum class IdOrder { LargerFirst, SmallerFirst };
// Higher item quality first; ids without an item row after those with one; then by id. A strict
// weak ordering for every pair of ids.
bool headBefore(int64_t a, int64_t b, IdOrder order) {
    const std::optional<int64_t> qa = itemQuality(a);
    const std::optional<int64_t> qb = itemQuality(b);
    if (qa.has_value() != qb.has_value()) return qa.has_value();
    // Two ids without item rows skip this line and are ordered by id alone.
    if (qa && *qa != *qb) return *qa > *qb;
    return order == IdOrder::LargerFirst ? a > b : a < b;
}

std::vector<LookCandidate> unlockedFirst(std::vector<LookCandidate> list) {
    std::stable_sort(list.begin(), list.end(), [](const LookCandidate& a, const LookCandidate& b) {
        if (a.unlocked != b.unlocked) return a.unlocked;
        return a.id < b.id;
    });
    return list;
}

// A candidate held by the record (`enableWay` 3): unlocked when the record owns it, timed by the
// stored expiry.
LookCandidate fromRecord(int64_t id, const Value& record) {
    const StoredOwnership own = readStored(record.get(Value(id)));
    return LookCandidate{id, own.owns, own.expiry};
}

}  // namespace

StoredOwnership readStored(const Value& stored) {
    // Only the kind of value and the bound count, so even a stored 0 owns the entry for good.
    if (!stored.isNumber()) return {};
    if (stored.asNumber() > kTimedAbove) return StoredOwnership{true, stored.asNumber()};
    return StoredOwnership{true, std::nullopt};
}

PickerSets pickerFrames(double vip, const Value& frameRecord, double now) {
    const Value rows = tsv::common("card_avatar_box");
    std::set<int64_t> rule;
    eachRow(rows, [&](int64_t id, const Value& row) {
        // A row without a condition counts as 0 and is owned from VIP 0 on. Rows of way 3 can only
        // come from the record.
        if (row.getInt("enableWay", 0) != kObtained && conditionOf(row) <= vip) rule.insert(id);
    });
    return pickerSets(rows, rule, frameRecord, now);
}

PickerSets pickerTitles(double officialLevel, double vip, const Value& titleRecord, double now) {
    const Value rows = tsv::common("card_title");
    std::set<int64_t> rule;
    eachRow(rows, [&](int64_t id, const Value& row) {
        const int64_t way = row.getInt("enableWay", 0);
        // Any other way, 3 included, grants nothing here and leaves the title to the record.
        if ((way == 1 && conditionOf(row) <= officialLevel) ||
            (way == 2 && conditionOf(row) <= vip))
            rule.insert(id);
    });
    return pickerSets(rows, rule, titleRecord, now);
}

std::vector<std::pair<int64_t, double>> attrPairs(const Value& cell) {
    std::vector<std::pair<int64_t, double>> pairs;
    const Table* list = cell.tablePtr();
    if (!list) return pairs;
    auto add = [&](const Value& id, const Value& value) {
        if (id.isIntegral() && value.isNumber()) pairs.emplace_back(id.asInt(), value.asNumber());
    };
    // A number in first place marks a single pair: {4, 100} gives (4, 100), while {{4, 100}, {5,
    // 20}} gives two pairs.
    if (list->get(1).isNumber()) {
        add(list->get(1), list->get(2));
        return pairs;
    }
    list->forEachIndex([&](int64_t, const Value& pair) { add(pair.get(1), pair.get(2)); });
    return pairs;
}

std::map<int64_t, double> frameAttrSums(double vip, const Value& frameRecord, double now) {
    // Ownership is taken from the picker so that sums and picker agree; a frame that has run out
    // adds nothing unless a rule still grants it.
    std::set<int64_t> owned;
    for (const LookEntry& e : pickerFrames(vip, frameRecord, now).owned)
        owned.insert(e.id);
    std::map<int64_t, double> sums;
    eachRow(tsv::common("card_avatar_box"), [&](int64_t id, const Value& row) {
        if (!owned.count(id)) return;
        // A new attribute starts at 0, so owned frames with (4, 100) and (4, 50) give 150 for
        // attribute 4.
        for (const auto& [attr, value] : attrPairs(row.get("frameAttrs")))
            sums[attr] += value;
    });
    return sums;
}

std::string countdownText(double remaining) {
    // Fractions are cut off and a negative remainder becomes 0, so a passed expiry reads
    // "00:00:00".
    const auto seconds = static_cast<int64_t>(std::max(0.0, std::floor(remaining)));
    // From one day on the hours are dropped: 90000 seconds show 1 day, while 86399 show
    // "23:59:59".
    if (seconds >= kSecondsPerDay)
        return formatText("%s%s", seconds / kSecondsPerDay, langtool::getStr("tian"));
    return formatText("%02d:%02d:%02d", seconds / 3600, seconds % 3600 / 60, seconds % 60);
}

std::vector<int64_t> pickerHeads(const std::vector<int64_t>& heroIds, const Value& skinRecord) {
    std::vector<int64_t> heads = heroIds;
    // A key in the skins record is enough here, whatever its value; lookHeads asks for a truthy
    // value.
    eachRow(skinRecord, [&](int64_t id, const Value&) { heads.push_back(id); });
    std::stable_sort(heads.begin(), heads.end(),
                     [](int64_t a, int64_t b) { return headBefore(a, b, IdOrder::LargerFirst); });
    return heads;
}

std::vector<LookCandidate> lookHeads(const std::vector<int64_t>& heroIds, const Value& skinRecord) {
    const std::set<int64_t> owned(heroIds.begin(), heroIds.end());
    std::vector<LookCandidate> list;
    eachRow(tsv::common("card_handbook"), [&](int64_t id, const Value& row) {
        if (row.getInt("isOpen", 0) != 0) list.push_back({id, owned.count(id) > 0, std::nullopt});
    });
    eachRow(tsv::common("card_skin"), [&](int64_t, const Value& row) {
        // The candidate's id is the row's `skinId`, not its key; a row without a positive one is
        // left out.
        const int64_t skin = row.getInt("skinId", 0);
        if (skin > 0) list.push_back({skin, skinRecord.get(Value(skin)).truthy(), std::nullopt});
    });
    std::stable_sort(list.begin(), list.end(), [](const LookCandidate& a, const LookCandidate& b) {
        if (a.unlocked != b.unlocked) return a.unlocked;
        return headBefore(a.id, b.id, IdOrder::SmallerFirst);
    });
    return list;
}

std::vector<LookCandidate> lookFrames(double vip, const Value& frameRecord) {
    std::vector<LookCandidate> list;
    eachRow(tsv::common("card_avatar_box"), [&](int64_t id, const Value& row) {
        if (row.getInt("enableWay", 0) == kObtained)
            list.push_back(fromRecord(id, frameRecord));
        else
            list.push_back({id, !hasCondition(row) || vip >= conditionOf(row), std::nullopt});
    });
    return unlockedFirst(std::move(list));
}

std::vector<LookCandidate> lookTitles(double officialLevel, double vip, const Value& titleRecord,
                                      const std::string& channel) {
    std::vector<LookCandidate> list;
    eachRow(tsv::common("card_title"), [&](int64_t id, const Value& row) {
        // A title whose channel column is absent or holds another value is not listed at all, even
        // if the player owns it.
        if (row.get(Value(channel)) != Value(1)) return;
        const int64_t way = row.getInt("enableWay", 0);
        if (way == kObtained) {
            list.push_back(fromRecord(id, titleRecord));
            return;
        }
        // Ways other than 1 and 2 stay locked here, with or without a condition.
        const bool open = (way == 1 && (!hasCondition(row) || conditionOf(row) <= officialLevel)) ||
                          (way == 2 && (!hasCondition(row) || vip >= conditionOf(row)));
        list.push_back({id, open, std::nullopt});
    });
    return unlockedFirst(std::move(list));
}

ExperienceLine experienceLine(double level, double exp) {
    const Value capSetting = easy::settingInForce("PLAYER_MAX_LEVEL");
    const double cap = capSetting.isNumber() ? capSetting.asNumber() : kDefaultLevelCap;
    const Value rows = tsv::common("levelup_exp");
    // A missing table, row or number all give 0, which the percentage below has to allow for.
    auto neededAt = [&](double lv) {
        const Value row = rows.isTable() ? rows.get(Value(static_cast<int64_t>(lv))) : Value();
        const Value need = row.get("player_exp");
        return need.isNumber() ? need.asNumber() : 0.0;
    };
    ExperienceLine line;
    if (level < cap) {
        // The row of the next level holds what the current one needs: level 10 below the cap reads
        // row 11.
        line.needed = neededAt(level + 1);
        line.shown = exp;
    } else {
        line.needed = neededAt(level);
        // Surplus experience at the cap is hidden: 5000 with 3000 needed shows 3000.
        line.shown = std::min(exp, line.needed);
    }
    // Keeps the percentage at 0 instead of dividing by a need of 0. Below the cap the shown
    // experience may exceed the need, so 1500 of 1000 is held at 100.
    if (line.shown > 0 && line.needed > 0)
        line.percent = std::min(100.0, line.shown / line.needed * 100);
    return line;
}

DuelRecord duelRecord(const Value& statRecord) {
    auto stat = [&](int64_t id) {
        const Value v = statRecord.isTable() ? statRecord.get(Value(id)) : Value();
        return v.isNumber() ? v.asNumber() : 0.0;
    };
    // Absent statistics count as 0. With 3 + 1 fought and 2 + 1 won the ratio is 3 / 4 * 100 = 75.
    const double fought = stat(45) + stat(51);
    const double won = stat(46) + stat(52);
    return DuelRecord{static_cast<int64_t>(fought), fought != 0 ? won / fought * 100 : 0};
}

}  // namespace myinfo
