/*
 * Turns loosely typed server and config values into plain structs, then works out from those
 * structs what the pass screen and its purchase panels show. The readers accept a value of any
 * kind and fall back to defaults, so the functions after them need no kind checks of their own.
 * Nothing here keeps state: every result depends on the arguments alone. Rows are numbered from 1
 * in the tables, the record and the returned positions, while the vectors holding them start at 0,
 * so row i sits at index i - 1.
 */
#include "views/activity/activity142_rules.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "base/number.h"

namespace activity142 {

namespace {

// A fraction is cut toward zero, so 2.9 reads as 2. NaN and the infinities count as no number,
// because casting them to an integer is undefined.
std::optional<int64_t> wholeOf(const Value& v) {
    const std::optional<double> n = numberOrNumericText(v);
    if (!n || !std::isfinite(*n)) return std::nullopt;
    return static_cast<int64_t>(*n);
}

int64_t intOr(const Value& v, int64_t def) {
    return wholeOf(v).value_or(def);
}

// Empty parts are kept: "1||2" gives "1", "" and "2", and an empty text gives one empty part. The
// parts are views into the text, which has to outlive them.
std::vector<std::string_view> split(std::string_view text, char sep) {
    std::vector<std::string_view> parts;
    size_t from = 0;
    while (true) {
        const size_t at = text.find(sep, from);
        parts.push_back(text.substr(from, at == std::string_view::npos ? at : at - from));
        if (at == std::string_view::npos) return parts;
        from = at + 1;
    }
}

// Brings ids to one form, so that 1 and "1" compare equal afterwards; alternativeBackground()
// relies on this. Anything that is not a number becomes nil, which the callers read as absent.
Value idOf(const Value& v) {
    const std::optional<int64_t> n = wholeOf(v);
    return n ? Value(*n) : Value();
}

Reward reward(const Value& row, const char* id, const char* count) {
    return {idOf(row.get(id)), row.get(count)};
}

// A map keyed by whole numbers; other keys are left out.
template <class F>
void forEachNumbered(const Value& map, F&& f) {
    if (!map.isTable()) return;
    map.asTable().forEach([&](const Value& key, const Value& v) {
        if (const std::optional<int64_t> k = wholeOf(key)) f(*k, v);
    });
}

// A value that is not a number still gets an entry, with count 0.
std::map<int64_t, int64_t> counts(const Value& map) {
    std::map<int64_t, int64_t> out;
    forEachNumbered(map, [&](int64_t k, const Value& v) { out[k] = intOr(v, 0); });
    return out;
}

}  // namespace

Price readPrice(const Value& cell) {
    Price p;
    if (cell.isString()) {
        const std::vector<std::string_view> parts = split(cell.asString(), ',');
        // Two or more parts mean payment by item: "10002,500" gives item 10002 and count 500, and
        // parts after the second are ignored. Text without a comma, such as "30", goes on to be
        // read as recharge row 30.
        if (parts.size() >= 2) {
            p.byItem = true;
            p.itemId = idOf(Value(parts[0]));
            p.count = intOr(Value(parts[1]), 0);
            return p;
        }
    }
    p.rechargeId = intOr(cell, 0);
    return p;
}

Settings readSettings(const Value& activityTask) {
    Settings s;
    if (!activityTask.isTable()) return s;
    const Value t = activityTask;
    s.premiumPrice = t.get(int64_t{1});
    s.levelPrice = t.get(int64_t{2});
    s.levelsPerPurchase = intOr(t.get(int64_t{3}), 0);
    const Value limits = t.get(int64_t{6});
    if (limits.isTable()) {
        s.refreshLimit[0] = intOr(limits.get(int64_t{1}), 0);
        s.refreshLimit[1] = intOr(limits.get(int64_t{2}), 0);
    }
    s.activeType = intOr(t.get(int64_t{8}), -1);
    s.premiumBackground = idOf(t.get(int64_t{11}));
    const Value items = t.get(int64_t{13});
    // Several ids come as text, "11|12|13", and a single one may be a plain number. Parts that are
    // not numbers are dropped, so premiumItems never holds nil.
    if (items.isString()) {
        for (std::string_view part : split(items.asString(), '|'))
            if (Value id = idOf(Value(part)); !id.isNil()) s.premiumItems.push_back(id);
    } else if (Value id = idOf(items); !id.isNil()) {
        s.premiumItems.push_back(id);
    }
    s.bigAward = idOf(t.get(int64_t{14}));
    return s;
}

int64_t refreshLimit(const Settings& s, int64_t taskType) {
    if (taskType == kDaily) return s.refreshLimit[0];
    if (taskType == kWeekly) return s.refreshLimit[1];
    return 0;
}

bool alternativeBackground(const Settings& s) {
    return !s.premiumBackground.isNil() && s.premiumBackground != Value(int64_t{1});
}

std::vector<LevelRow> readLevelRows(const Value& rows) {
    std::vector<LevelRow> out;
    if (!rows.isTable()) return out;
    // Stopping at the first gap keeps row i at out[i - 1]; levelShow(), previewRow() and
    // rewardsAhead() index the vector on that basis.
    for (int64_t i = 1;; ++i) {
        const Value row = rows.get(i);
        if (!row.isTable()) break;
        LevelRow r;
        // A row without its own level takes its position.
        r.level = intOr(row.get("level"), i);
        r.exp = intOr(row.get("exp"), 0);
        r.free = reward(row, "itemId1", "itemNum1");
        r.premium1 = reward(row, "vipItemId1", "vipItemNum1");
        r.premium2 = reward(row, "vipItemId2", "vipItemNum2");
        r.outstanding = intOr(row.get("outstanding"), 0) == 1;
        out.push_back(std::move(r));
    }
    return out;
}

// An absent type reads 0, which the task page treats as no refreshes left.
int64_t PassRecord::timesOf(int64_t type) const {
    const auto it = times.find(type);
    return it == times.end() ? 0 : it->second;
}

int64_t PassRecord::buyTimesOf(int64_t type) const {
    const auto it = buyTimes.find(type);
    return it == buyTimes.end() ? 0 : it->second;
}

PassRecord readRecord(const Value& record) {
    PassRecord r;
    if (!record.isTable()) return r;
    r.vip = record.get("vip");
    const Value level = record.get("level");
    // Kept apart from the level itself, since a missing level also reads 0 and checkChanged() must
    // not take that for a real one.
    r.hasLevel = wholeOf(level).has_value();
    r.level = intOr(level, 0);
    r.exp = intOr(record.get("exp"), 0);
    const Value line = record.get("rewardLine");
    if (line.isTable()) {
        // Both columns share one list, told apart by prefix: "vip_7" marks row 7 of the premium
        // column, 7 or "7" row 7 of the free one. A "vip_" entry without a number is dropped and
        // does not fall through to the free column.
        line.asTable().forEach([&](const Value&, const Value& entry) {
            if (entry.isString() && entry.asString().starts_with("vip_")) {
                if (const std::optional<int64_t> i = wholeOf(Value(entry.asString().substr(4))))
                    r.premiumClaimed.insert(*i);
            } else if (const std::optional<int64_t> i = wholeOf(entry)) {
                r.freeClaimed.insert(*i);
            }
        });
    }
    forEachNumbered(record.get("task"), [&](int64_t type, const Value& ids) {
        // Creates the type's map even when its ids are not a table, so the type is then present
        // with no tasks.
        std::map<int64_t, TaskEntry>& tasks = r.tasks[type];
        forEachNumbered(ids, [&](int64_t id, const Value& pair) {
            TaskEntry e;
            // The pair is {progress, done}. A shorter or different value still lists the task,
            // with progress 0 and not done.
            if (pair.isTable() && pair.asTable().length() >= 2) {
                e.progress = intOr(pair.get(int64_t{1}), 0);
                // Zero is tested separately, so a flag of 0 means not done whatever truthy() makes
                // of it.
                e.done = pair.get(int64_t{2}).truthy() && pair.get(int64_t{2}) != Value(0);
            }
            tasks[id] = e;
        });
    });
    r.times = counts(record.get("times"));
    r.buyTimes = counts(record.get("buyTimes"));
    return r;
}

// Claimed wins over everything else. A reached row without the premium pass gives a claimable free
// column and a locked premium one.
RowLook rowLook(bool reached, bool freeClaimed, bool premiumClaimed, bool premium) {
    RowLook look;
    look.free = freeClaimed ? ColumnState::Claimed
                            : (reached ? ColumnState::Claimable : ColumnState::Locked);
    look.premium = premiumClaimed
                       ? ColumnState::Claimed
                       : (reached && premium ? ColumnState::Claimable : ColumnState::Locked);
    return look;
}

RowLook rowLook(const PassRecord& r, int64_t index) {
    // A row is reached at its own number: level 5 opens rows 1 to 5.
    return rowLook(r.level >= index, r.freeClaimed.contains(index),
                   r.premiumClaimed.contains(index), r.premium());
}

std::string columnPicture(ColumnState state, bool premiumColumn) {
    const char* look = state == ColumnState::Locked      ? "d"
                       : state == ColumnState::Claimable ? "s"
                                                         : "n";
    return std::string("ui/Resources/activity_yq/duli/dl_142/tzl_jiangli_") + look + "_" +
           (premiumColumn ? "2" : "1") + ".astc";
}

std::optional<int> maskOpacity(ColumnState state) {
    if (state == ColumnState::Claimable) return std::nullopt;
    return state == ColumnState::Locked ? 150 : 70;
}

LevelShow levelShow(const std::vector<LevelRow>& rows, int64_t level, int64_t exp) {
    LevelShow s;
    // Index `level` is row level + 1, the one being worked towards. At level 4 with 50 exp and row
    // 5 asking for 200, need is 200 and percent 25. Past the last row both stay 0, which also
    // avoids dividing by zero.
    if (level >= 0 && static_cast<size_t>(level) < rows.size())
        s.need = rows[static_cast<size_t>(level)].exp;
    if (s.need > 0)
        s.percent = static_cast<int>(std::floor(static_cast<double>(exp) / s.need * 100));
    return s;
}

double listPercent(int64_t level, size_t rowCount) {
    if (level < 6 || rowCount == 0) return 0;
    return static_cast<double>(level) / static_cast<double>(rowCount) * 100;
}

// Compares the row's own level but returns its position from 1, which leaves 0 free to mean none.
int64_t previewRow(const std::vector<LevelRow>& rows, int64_t level) {
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].level > level && rows[i].outstanding) return static_cast<int64_t>(i + 1);
    return 0;
}

ChangeFound checkChanged(const PassRecord& record, const PassRecord& snapshot,
                         int64_t levelsPerPurchase) {
    // Purchases are tested first and end the search, so task progress arriving with one is not
    // reported. With 10 levels per purchase, going from 12 to 22 counts as BuyLevel.
    if (record.premium() && record.vip != snapshot.vip) return {Change::BuyVip};
    if (record.hasLevel && record.level - snapshot.level == levelsPerPurchase)
        return {Change::BuyLevel};
    ChangeFound found;
    for (const auto& [type, tasks] : record.tasks) {
        const auto old = snapshot.tasks.find(type);
        if (old == snapshot.tasks.end()) continue;
        for (const auto& [id, e] : tasks) {
            const auto before = old->second.find(id);
            // Only tasks known to both sides are compared, so one newly dealt by a refresh does
            // not count as progress. The comparison looks at progress alone; done is merely
            // collected from the tasks that moved.
            if (before == old->second.end() || before->second.progress == e.progress) continue;
            found.change = Change::Task;
            found.done = found.done || e.done;
        }
    }
    return found;
}

TaskDesign taskDesign(const Value& row) {
    TaskDesign d;
    if (!row.isTable()) return d;
    d.target = intOr(row.get("times"), 1);
    d.exp = intOr(row.get("exp"), 0);
    d.recordType = intOr(row.get("recordType"), 0);
    return d;
}

TaskShow taskShow(const TaskEntry& e, const TaskDesign& d) {
    TaskShow s;
    s.target = d.target;
    // A done task shows its full target even if the recorded progress is lower: 3 of 10 with done
    // set reads 10 of 10.
    s.progress = e.done ? d.target : e.progress;
    s.finished = e.done || e.progress >= d.target;
    if (d.target > 0)
        s.percent = static_cast<int>(
            std::clamp(std::floor(static_cast<double>(s.progress) / d.target * 100), 0.0, 100.0));
    return s;
}

std::optional<int64_t> refreshedTask(const std::map<int64_t, TaskEntry>& before,
                                     const std::map<int64_t, TaskEntry>& after, int64_t refreshed) {
    // The map runs by ascending id, so the lowest match wins. With 3 and 5 before, 3, 5 and 9
    // after, and 4 refreshed, the result is 9; if 4 itself came back, it is 4.
    for (const auto& [id, e] : after)
        if (id == refreshed || !before.contains(id)) return id;
    return std::nullopt;
}

int64_t refreshPriceId(int64_t taskType) {
    return taskType == kWeekly ? 31 : 30;
}

std::vector<Reward> rewardsAhead(const std::vector<LevelRow>& rows, int64_t level) {
    std::vector<Reward> out;
    // At level 4 this covers rows 5 to 15, or fewer when the table ends sooner.
    for (int64_t i = std::max<int64_t>(level, 0) + 1; i <= level + kRowsAhead; ++i) {
        if (static_cast<size_t>(i) > rows.size()) break;
        const LevelRow& row = rows[static_cast<size_t>(i - 1)];
        for (const Reward* r : {&row.free, &row.premium1, &row.premium2})
            if (!r->itemId.isNil()) out.push_back(*r);
    }
    return out;
}

Place premiumIconPlace(size_t k, double w) {
    if (k < 3) return {static_cast<double>(k) * (w + 78), 0};
    return {static_cast<double>(k - 3) * (w + 78), -(w + 37)};
}

double aheadIconX(size_t k, double iconWidth, double lineWidth) {
    // Icon 2 lands 13 left of the line's middle, with two icons on either side. For width 100 and
    // a line of 1200 the step is 230, icon 0 is at 127 and icon 2 at 587.
    const double step = iconWidth + 130;
    return lineWidth / 2 - 2 * step - 13 + static_cast<double>(k) * step;
}

}  // namespace activity142
