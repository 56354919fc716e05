/*
 * Joins the task tables with the player's records into lists ready to show. For the daily tab,
 * task_judgment decides which tasks appear and whether they are complete, while the chests depend
 * on the score and the claimed numbers alone; dailyRedDot runs both and looks for something to
 * collect. The pass activity takes a separate path, matching the server's offered tasks to pool
 * rows. Results are computed anew on each call.
 */
#include "config/daily_task.h"

#include <algorithm>

#include "config/records.h"
#include "config/tsv.h"

namespace daily_task {

using task_judgment::DailyCondition;

std::vector<TaskEntry> dailyTaskList(int64_t playerLevel, const Value& dailyRecord,
                                     const Value& dungeon) {
    std::vector<TaskEntry> out;
    Value table = tsv::common("daily_task");
    if (const Table* t = table.tablePtr()) {
        t->forEach([&](const Value& key, const Value& row) {
            if (!key.isInt()) return;
            int64_t id = key.asInt();
            if (!task_judgment::judgeDaliyCanShow(id, row, playerLevel, dailyRecord, dungeon)) {
                return;
            }
            out.push_back({id, row, task_judgment::judgeDaily(id, row, dailyRecord)});
        });
    }
    std::sort(out.begin(), out.end(), [](const TaskEntry& a, const TaskEntry& b) {
        // Complete tasks come first here, the reverse of passTasks; the id breaks ties so the
        // order does not depend on the table's.
        if (a.judge.complete != b.judge.complete) return a.judge.complete;
        return a.id < b.id;
    });
    return out;
}

bool hasGoButton(int64_t conditionType) {
    return conditionType != static_cast<int64_t>(DailyCondition::CostXCurrency) &&
           conditionType != static_cast<int64_t>(DailyCondition::DailyTaskCount);
}

namespace {

// The row's own key wins only if it is a string. Otherwise type is used, then recordType: type 3
// with the name prefix gives "activity_task_name_3".
std::string typedKey(const Value& row, const char* own, const char* prefix) {
    if (row.get(own).isString()) return row.getString(own);
    Value type = row.get("type");
    if (type.isNil()) type = row.get("recordType");
    return prefix + std::to_string(type.toInt());
}

}  // namespace

std::string taskNameKey(const Value& row) {
    return typedKey(row, "name", "activity_task_name_");
}
std::string taskDescKey(const Value& row) {
    return typedKey(row, "desc", "activity_task_desc_");
}

ActivityBar activityBar(const Value& dailyRecord) {
    ActivityBar bar;
    bar.score = dailyRecord.getInt("score");
    Value claimed = dailyRecord.get("scoreRewardLine");
    Value table = tsv::common("daily_task_activity");
    bar.maxNum = table.get(1).getInt("maxNum");
    // Without a positive scale the bar stays at 0 and the division is skipped. On a scale of 100,
    // a score of 50 fills 0.5 and a score of 120 is capped at 1.
    if (bar.maxNum > 0) {
        bar.filled = std::min(1.0, static_cast<double>(bar.score) / bar.maxNum);
    }
    if (const Table* t = table.tablePtr()) {
        t->forEachIndex([&](int64_t number, const Value& row) {
            Chest c;
            c.number = number;
            c.needNum = row.getInt("needNum");
            c.position = row.getNumber("postion");  // the table spells it so
            c.reward = row.get("reward");
            // Claimed is tested first because a claimed chest normally still has enough score and
            // would otherwise show as claimable again. A chest that meets neither test keeps its
            // default, Locked.
            if (records::containsId(claimed, number)) {
                c.state = ChestState::Claimed;
            } else if (bar.score >= c.needNum) {
                c.state = ChestState::Claimable;
            }
            bar.chests.push_back(std::move(c));
        });
    }
    return bar;
}

bool dailyRedDot(int64_t playerLevel, const Value& dailyRecord, const Value& dungeon) {
    for (const TaskEntry& e : dailyTaskList(playerLevel, dailyRecord, dungeon)) {
        if (e.judge.complete) return true;
    }
    for (const Chest& c : activityBar(dailyRecord).chests) {
        if (c.state == ChestState::Claimable) return true;
    }
    return false;
}

namespace {

Value poolRow(int64_t list, int64_t taskNumber) {
    Value found;
    if (const Table* t = tsv::common("activity_task_lib").tablePtr()) {
        t->forEach([&](const Value&, const Value& row) {
            // Task numbers are looked up within one list, so both columns must match; the first
            // such row is kept, and nil is returned if there is none.
            if (found.isNil() && row.getInt("id") == list && row.getInt("taskId") == taskNumber) {
                found = row;
            }
        });
    }
    return found;
}

// Accepts the flag either as a boolean or as a number, where anything but 0 counts as set.
bool flagSet(const Value& v) {
    return v.isBool() ? v.asBool() : v.toNumber() != 0;
}

}  // namespace

std::vector<PassTask> passTasks(int64_t list, const Value& offered) {
    std::vector<PassTask> out;
    if (const Table* t = offered.tablePtr()) {
        t->forEach([&](const Value& key, const Value& state) {
            if (!key.isIntegral()) return;
            PassTask task;
            task.taskNumber = key.toInt();
            task.row = poolRow(list, task.taskNumber);
            if (!task.row.isTable()) return;
            task.recordType = task.row.getInt("recordType");
            task.target = task.row.getInt("times");
            task.exp = task.row.getInt("exp");
            bool done = flagSet(state.get(2));
            // A done task shows its full target whatever the stored count: {2, true} with target 5
            // reads 5. An undone one keeps its count, so {7, false} reads 7 and is complete
            // because it reaches 5.
            task.progress = done ? task.target : state.getInt(1);
            task.complete = done || task.progress >= task.target;
            out.push_back(std::move(task));
        });
    }
    std::sort(out.begin(), out.end(), [](const PassTask& a, const PassTask& b) {
        // Unfinished tasks lead, so the player sees first what is left to do.
        if (a.complete != b.complete) return !a.complete;
        return a.taskNumber < b.taskNumber;
    });
    return out;
}

}  // namespace daily_task
