#pragma once
// Rules of the task tables: the day's task list from `daily_task`, the activity chests of
// `daily_task_activity`, and the pass activity's offered tasks from `activity_task_lib`.

#include <cstdint>
#include <string>
#include <vector>

#include "base/value.h"
#include "config/task_judgment.h"

namespace daily_task {

struct TaskEntry {
    int64_t id = 0;
    Value row;
    task_judgment::DailyJudge judge;
};

// The tasks the daily list shows (the task judge decides each), complete ones first, then by
// task id ascending.
std::vector<TaskEntry> dailyTaskList(int64_t playerLevel, const Value& dailyRecord,
                                     const Value& dungeon);

// Whether an incomplete task of a condition type offers a go button: every type but spending a
// currency and counting the day's tasks has a screen to jump to.
bool hasGoButton(int64_t conditionType);

// The string keys of a task's name and description: the row's own `name` and `desc` when it has
// them, else "activity_task_name_" / "activity_task_desc_" followed by the condition type (the
// pass pool names it `recordType`). The description is formatted with the target.
std::string taskNameKey(const Value& row);
std::string taskDescKey(const Value& row);

enum class ChestState { Locked, Claimable, Claimed };

struct Chest {
    int64_t number = 0;  // 1..4 along the bar
    int64_t needNum = 0;
    double position = 0;  // per cent along the bar
    ChestState state = ChestState::Locked;
    Value reward;
};

struct ActivityBar {
    int64_t score = 0;
    int64_t maxNum = 0;  // the bar's full scale, from chest 1
    double filled = 0;   // 0..1; points beyond the scale leave the bar full
    std::vector<Chest> chests;
};

// The activity bar of the daily task record (`score`, `scoreRewardLine`).
ActivityBar activityBar(const Value& dailyRecord);

// The daily tab's red dot: a shown task is complete or a chest is claimable.
bool dailyRedDot(int64_t playerLevel, const Value& dailyRecord, const Value& dungeon);

struct PassTask {
    int64_t taskNumber = 0;
    Value row;
    int64_t recordType = 0;
    int64_t target = 0;  // `times`
    int64_t exp = 0;
    int64_t progress = 0;  // shown as the target once done
    bool complete = false;
};

// The pass activity's offered tasks of one list (1 daily, 2 weekly), given by the server as task
// number -> {progress, done}: incomplete first, then complete, each by task number. A task
// number without a pool row is left out.
std::vector<PassTask> passTasks(int64_t list, const Value& offered);

}  // namespace daily_task
