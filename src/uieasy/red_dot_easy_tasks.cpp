// The task judgements over the player's data and the shown task lists (module red_dot_easy).

#include "config/daily_task.h"
#include "uieasy/host.h"
#include "uieasy/red_dot_easy.h"
#include "uieasy/screen_host.h"
#include "utils/easy/config.h"

namespace uieasy {

namespace {

// The numbered records the task rules read.
constexpr int64_t kMainTaskRecord = 10;
constexpr int64_t kDungeonRecord = 11;
constexpr int64_t kDailyTaskRecord = 14;
constexpr int64_t kFocusRecord = 17;
constexpr int64_t kWeaponRecord = 20;
constexpr int64_t kTowerRecord = 25;
constexpr int64_t kCompanionRecord = 31;
constexpr int64_t kOfficialRecord = 45;

// Without a player record the level is 0.
int64_t playerLevelOf() {
    return hostPlayer().getInt("level", 0);
}

// A record member of the wrong kind reads as absent.
Value tableOrEmpty(const Value& v) {
    return v.isTable() ? v : makeTable();
}

// Builds a fresh table with just the members the daily rules take. The three tables are always
// present, so the rules can index them; score is left out unless it is a number.
Value dailyRecord() {
    const Value record = hostModule(kDailyTaskRecord);
    if (!record.isTable()) return makeTable();
    Value out = makeTable();
    for (const char* key : {"record", "rewardLine", "scoreRewardLine"})
        out.set(key, tableOrEmpty(record.get(key)));
    if (record.get("score").isNumber()) out.set("score", record.get("score"));
    return out;
}

// Nil while the altered configs are not there; judgeMain then finds no row and answers not
// complete.
Value mainTasks() {
    return alterConfigs ? alterConfigs->task : Value();
}

// The counts are passed on only when the judge says they are to be shown, so an absent count
// differs from a count of 0.
TaskJudgement fromMain(const task_judgment::MainJudge& j) {
    TaskJudgement out{j.complete, std::nullopt, std::nullopt};
    if (j.showsProgress) {
        out.progress = j.progress;
        out.target = j.target;
    }
    return out;
}

TaskJudgement fromDaily(const task_judgment::DailyJudge& j) {
    return TaskJudgement{j.complete, j.progress, j.target};
}

}  // namespace

// Each record is replaced by an empty table when it is absent, so a missing record reads as no
// progress. The owned cards come from the kit's Host, whose hook may be empty.
task_judgment::MainTaskData mainTaskData() {
    task_judgment::MainTaskData d;
    d.playerLevel = playerLevelOf();
    const std::optional<Value> cards = host().ownedCards ? host().ownedCards() : std::nullopt;
    d.heroes = cards ? tableOrEmpty(*cards) : makeTable();
    d.dungeon = tableOrEmpty(hostModule(kDungeonRecord));
    d.weapons = tableOrEmpty(hostModule(kWeaponRecord));
    d.companions = tableOrEmpty(hostModule(kCompanionRecord));
    d.focus = tableOrEmpty(hostModule(kFocusRecord));
    d.tower = tableOrEmpty(hostModule(kTowerRecord));
    d.official = tableOrEmpty(hostModule(kOfficialRecord));
    return d;
}

// Reads just the level and the dungeon record, and so avoids gathering the whole of mainTaskData
// for a visibility test.
bool judgeMainCanShow(const Value& row) {
    return task_judgment::judgeMainCanShow(row, playerLevelOf(),
                                           tableOrEmpty(hostModule(kDungeonRecord)));
}

TaskJudgement judgeMain(const Value& row) {
    const Value type = row.get("type"), step = row.get("typeId");
    if (!type.isNumber() || !step.isNumber()) return {};
    // The given row supplies only the two keys: type 2 with typeId 5 is judged by task[2][5],
    // whatever else the caller's row holds.
    const Value own = mainTasks().get(type).get(step);
    if (!own.isTable() || own.get("type").isNil()) return {};
    return fromMain(task_judgment::judgeMain(own, mainTaskData()));
}

bool judgeDaliyCanShow(const Value& row) {
    if (!row.isTable() || !row.get("id").isNumber()) return false;
    return task_judgment::judgeDaliyCanShow(row.get("id").toInt(), row, playerLevelOf(),
                                            dailyRecord(),
                                            tableOrEmpty(hostModule(kDungeonRecord)));
}

// The id must be in the row itself; walkTasks adds it to the rows it hands out, so those can be
// judged here again.
TaskJudgement judgeDaily(const Value& row) {
    if (!row.get("id").isNumber()) return {};
    return fromDaily(task_judgment::judgeDaily(row.get("id").toInt(), row, dailyRecord()));
}

namespace {

// Walks the shown tasks, daily ones first; stops (true) when visit asks to.
template <class Visit>
bool walkTasks(Visit visit) {
    // The record and the dungeon data are read once, so the whole daily list is built from the
    // same data.
    const Value record = dailyRecord();
    const Value dungeon = tableOrEmpty(hostModule(kDungeonRecord));
    for (const daily_task::TaskEntry& e :
         daily_task::dailyTaskList(playerLevelOf(), record, dungeon)) {
        Value row = e.row;
        if (row.get("id").isNil()) {
            // The id is set on a copy, because writing it into the entry's own row could change a
            // table shared with the config.
            row = row.deepCopy();
            row.set("id", e.id);
        }
        if (visit(true, row, fromDaily(e.judge))) return true;
    }
    // Gathered after the daily tasks, so a walk that stops at one of those does not pay for
    // reading the main task data.
    const task_judgment::MainTaskData data = mainTaskData();
    const Value progress = tableOrEmpty(hostModule(kMainTaskRecord));
    for (const task_judgment::MainTaskEntry& e :
         task_judgment::mainTaskList(mainTasks(), progress, data)) {
        if (visit(false, e.row, fromMain(e.judge))) return true;
    }
    return false;
}

}  // namespace

// Row and judgement are pushed in the same visit, which keeps the parallel lists equal in length
// and index. Returning false makes the walk go to the end.
TaskLists getTaskData() {
    TaskLists lists;
    walkTasks([&](bool daily, const Value& row, const TaskJudgement& j) {
        (daily ? lists.dailyRows : lists.mainRows).push_back(row);
        (daily ? lists.dailyJudgements : lists.mainJudgements).push_back(j);
        return false;
    });
    return lists;
}

bool anyTaskClaimable() {
    // Stops at the first task that can be claimed; since daily tasks come first, one of those
    // spares judging the main chains.
    return walkTasks([](bool, const Value&, const TaskJudgement& j) { return j.complete; });
}

}  // namespace uieasy
