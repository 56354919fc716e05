/*
 * Keeps the formatted activities in step with record 8 after each merge: an update formats the
 * activities it carries, a delete drops them, and both raise the refresh flag.
 */
#include "models/server_ex_info.h"

#include "utils/easy/fmt_server_data.h"

ServerExInfo::ServerExInfo() : ModelBase(2), formatData_(makeTable()) {}

void ServerExInfo::handleAfterSync(const Value& record, SyncKind kind) {
    const int64_t list = recordNumber(ServerExRecord::activityListModule);
    if (!record.isTable() || !record.asTable().has(list)) return;
    Value activities = record.get(list);
    Value formatted = activityList();
    if (!formatted.isTable()) formatData_.set(list, formatted = makeTable());

    if (kind == SyncKind::Delete && !activities.isTable()) {
        // The whole record went: so do its formatted activities.
        formatData_.set(list, makeTable());
    } else if (const Table* t = activities.tablePtr()) {
        t->forEach([&](const Value& id, const Value& array) {
            // On a delete the ids only name what goes, so nil is stored and the array is not
            // formatted.
            formatted.set(id, kind == SyncKind::Delete ? Value() : formatServerActivityData(array));
        });
    }
    activityRefresh_ = true;
}

void ServerExInfo::setActivityRefresh(bool refresh) {
    // Without a formatted list the flag keeps its value.
    if (activityList().isTable()) activityRefresh_ = refresh;
}

bool ServerExInfo::getActivityRefresh() const {
    return activityList().isTable() && activityRefresh_;
}
