#pragma once
// The activity pass's rules over plain records: the pass settings of the opening reply
// (`activityTask`, read by position), the level rows, the pass record (modules record 39), the
// look of a track row, the preview row, what changed between the record and the screen's
// snapshot, the task lists and the purchase panels' prices and reward lines.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/value.h"

namespace activity142 {

inline constexpr int64_t kActivityId = 142;
inline constexpr int64_t kDaily = 1;
inline constexpr int64_t kWeekly = 2;
inline constexpr int64_t kGold = 10002;

// A price of the purchase panels: "item,count" pays with that currency or item, anything else
// is a recharge row id (0 when it is none).
struct Price {
    bool byItem = false;
    Value itemId;
    int64_t count = 0;
    int64_t rechargeId = 0;
};
Price readPrice(const Value& cell);

// `activityTask`, positions 1, 2, 3, 6, 8, 11, 13 and 14; not a list reads empty.
struct Settings {
    Value premiumPrice;                // 1
    Value levelPrice;                  // 2
    int64_t levelsPerPurchase = 0;     // 3
    int64_t refreshLimit[2] = {0, 0};  // 6: daily, weekly
    int64_t activeType = -1;           // 8
    Value premiumBackground;           // 11: nil or 1 for the standard one
    std::vector<Value> premiumItems;   // 13, split at "|"
    Value bigAward;                    // 14, nil when absent
};
Settings readSettings(const Value& activityTask);
// The refresh purchase limit of a task type (1 or 2); 0 for any other.
int64_t refreshLimit(const Settings& s, int64_t taskType);
// Whether position 11 asks for the alternative premium background.
bool alternativeBackground(const Settings& s);

struct Reward {
    Value itemId;  // nil when absent
    Value count;
};
// One row of `activityTaskRewardOriginal`.
struct LevelRow {
    int64_t level = 0;
    int64_t exp = 0;
    Reward free;
    Reward premium1;
    Reward premium2;
    bool outstanding = false;
};
// The rows from 1 up to the first gap.
std::vector<LevelRow> readLevelRows(const Value& rows);

struct TaskEntry {
    int64_t progress = 0;
    bool done = false;
};
// The pass record as the screen reads it; members of the wrong kind read empty.
struct PassRecord {
    Value vip;  // nil or false until the premium pass is bought
    bool hasLevel = false;
    int64_t level = 0;
    int64_t exp = 0;
    std::set<int64_t> freeClaimed;
    std::set<int64_t> premiumClaimed;
    std::map<int64_t, std::map<int64_t, TaskEntry>> tasks;  // type -> id -> entry
    std::map<int64_t, int64_t> times;
    std::map<int64_t, int64_t> buyTimes;

    bool premium() const { return vip.truthy(); }
    int64_t timesOf(int64_t type) const;
    int64_t buyTimesOf(int64_t type) const;
};
PassRecord readRecord(const Value& record);

// ---- The track

enum class ColumnState : int { Locked = 0, Claimable = 1, Claimed = 2 };
struct RowLook {
    ColumnState free = ColumnState::Locked;
    ColumnState premium = ColumnState::Locked;
    bool claimable() const {
        return free == ColumnState::Claimable || premium == ColumnState::Claimable;
    }
};
RowLook rowLook(bool reached, bool freeClaimed, bool premiumClaimed, bool premium);
// The look of row `index` (from 1) for the record.
RowLook rowLook(const PassRecord& r, int64_t index);
// The background picture of a column ("tzl_jiangli_{d,s,n}_{1,2}").
std::string columnPicture(ColumnState state, bool premiumColumn);
// A mask: hidden when claimable, else shown with opacity 150 (locked) or 70 (claimed).
std::optional<int> maskOpacity(ColumnState state);

struct LevelShow {
    int64_t need = 0;
    int percent = 0;
};
// The need is the `exp` of the row above the level (0 at the top).
LevelShow levelShow(const std::vector<LevelRow>& rows, int64_t level, int64_t exp);
// The list's start: 0 below level 6, else level / rows x 100.
double listPercent(int64_t level, size_t rowCount);
// The first `outstanding` row above the level; 0 for none.
int64_t previewRow(const std::vector<LevelRow>& rows, int64_t level);

// ---- Changes

enum class Change { None, BuyVip, BuyLevel, Task };
struct ChangeFound {
    Change change = Change::None;
    bool done = false;  // Task: a changed task is done in the record
};
ChangeFound checkChanged(const PassRecord& record, const PassRecord& snapshot,
                         int64_t levelsPerPurchase);

// ---- Tasks

struct TaskDesign {
    int64_t target = 1;
    int64_t exp = 0;
    int64_t recordType = 0;
};
// The row of `activity_task_lib` (type, id) given; target 1, exp 0, type 0 without one.
TaskDesign taskDesign(const Value& row);
struct TaskShow {
    int64_t progress = 0;  // the target once done
    int64_t target = 1;
    int percent = 0;
    bool finished = false;
};
TaskShow taskShow(const TaskEntry& e, const TaskDesign& d);
// Open tasks first, then done ones, each by id. designOf gives a task's design.
template <class DesignOf>
std::vector<int64_t> taskOrder(const std::map<int64_t, TaskEntry>& tasks, DesignOf designOf) {
    std::vector<int64_t> open, done;
    for (const auto& [id, e] : tasks)
        (taskShow(e, designOf(id)).finished ? done : open).push_back(id);
    open.insert(open.end(), done.begin(), done.end());
    return open;
}
// After a refresh: the first id of the new tasks not among the others of the old ones (the
// refreshed id when the server kept it); nothing when none is new.
std::optional<int64_t> refreshedTask(const std::map<int64_t, TaskEntry>& before,
                                     const std::map<int64_t, TaskEntry>& after, int64_t refreshed);
// The refresh price row of a task type: 30 daily, 31 weekly.
int64_t refreshPriceId(int64_t taskType);

// ---- Purchase panels

// The rewards of the eleven rows above the level: free, then the two premium rewards, each
// when present.
std::vector<Reward> rewardsAhead(const std::vector<LevelRow>& rows, int64_t level);
inline constexpr int64_t kRowsAhead = 11;
// The place of premium icon k (from 0) of width w: three on line 1, the rest on line 2.
struct Place {
    double x = 0;
    double y = 0;
};
Place premiumIconPlace(size_t k, double w);
// The x of icon k (0 to 4) on a line of width lineWidth.
double aheadIconX(size_t k, double iconWidth, double lineWidth);
inline constexpr size_t kIconsPerLine = 5;

}  // namespace activity142
